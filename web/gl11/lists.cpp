// Display lists, recorded into buffers: a list is its vertices in one ES
// buffer and the steps that draw them and move the matrix.
#include <map>
#include <vector>

#include "context.h"
#include "es.h"

namespace gl11 {
namespace {

// One step of the replay: a draw of `count` vertices from vertex `first` of the list's buffer, or
// a product with `matrix`. The fields of the other kind keep their defaults.
struct Step {
  bool draw = true;  // else a matrix product
  GLenum mode = 0;
  int first = 0, count = 0;
  unsigned carried = 0;
  Vertex last{};  // what the current values are after it
  Matrix matrix{};
};

struct List {
  std::vector<Step> steps;
  unsigned buffer = 0;
};

std::map<GLuint, List> lists;  // every name given out, built or not

// The list between glNewList and glEndList. Nothing of it reaches `lists` before glEndList, so an
// older list under the same name stays whole until then.
struct Compilation {
  bool on = false;
  bool execute = false;
  GLuint name = 0;
  List list;
  std::vector<Vertex> vertices;
  Current values;
  unsigned sets = 0;
};

Compilation compiling;

void Free(List& list) {
  if (list.buffer != 0) es::DeleteBuffers(1, &list.buffer);
  list.buffer = 0;
}

// Replays a list's steps in order. An unknown name does nothing, and neither does a name given out
// but not built, as it has no steps.
void Execute(GLuint name) {
  const auto it = lists.find(name);
  if (it == lists.end()) return;
  // Vertices still held come before the list and belong under the matrix as it stands now.
  FlushPending();
  Current& current = S().current;
  for (const Step& step : it->second.steps) {
    if (!step.draw) {
      MultMatrix(step.matrix);
      continue;
    }
    DrawVertices(step.mode, it->second.buffer, static_cast<long>(step.first * sizeof(Vertex)),
                 step.count, step.carried);
    // What the step carried leaves its last vertex's value current. A later step that lacks the
    // attribute takes it from there.
    if (step.carried & kNormal)
      current.normal = {step.last.normal[0], step.last.normal[1], step.last.normal[2]};
    if (step.carried & kColor)
      current.color = {step.last.color[0], step.last.color[1], step.last.color[2], step.last.color[3]};
    if (step.carried & kTexCoord) current.texcoord = {step.last.texcoord[0], step.last.texcoord[1]};
  }
}

}  // namespace

bool Compiling() { return compiling.on; }
Current& ListValues() { return compiling.values; }
unsigned ListCarried() { return compiling.sets; }
void NoteListSets(unsigned carried) { compiling.sets |= carried; }

// `vertices` must not be empty, since its last element is read. `first` counts in the joined
// array: after runs of 4 and 6 vertices the third starts at 10.
void RecordVertices(GLenum mode, const std::vector<Vertex>& vertices, unsigned carried) {
  Step step;
  step.mode = mode;
  step.first = static_cast<int>(compiling.vertices.size());
  step.count = static_cast<int>(vertices.size());
  step.carried = carried;
  step.last = vertices.back();
  compiling.vertices.insert(compiling.vertices.end(), vertices.begin(), vertices.end());
  compiling.list.steps.push_back(step);
}

// Which matrix the product changes is settled at replay, by the matrix mode set then.
void RecordMatrix(const Matrix& m) {
  Step step;
  step.draw = false;
  step.matrix = m;
  compiling.list.steps.push_back(step);
}

void StopLists() {
  for (auto& [name, list] : lists) Free(list);
  ForgetLists();
}

// Makes no ES call: once a context is gone its buffer names mean nothing, and in the next one they
// could name other buffers. StopLists frees them first, while the context lives.
void ForgetLists() {
  lists.clear();
  compiling = Compilation{};
}

}  // namespace gl11

using namespace gl11;

extern "C" {

GLuint GLAPIENTRY glGenLists(GLsizei range) {
  if (range <= 0 || Compiling()) return 0;
  // The first run of `range` free names.
  GLuint first = 1;
  // The map runs in ascending order. With 1, 2 and 5 taken and a range of 2, `first` moves to 2,
  // then 3, and 5 >= 3 + 2 ends the search: 3 and 4 are given out.
  for (const auto& [name, list] : lists) {
    if (name >= first + static_cast<GLuint>(range)) break;
    if (name >= first) first = name + 1;
  }
  // Indexing the map makes an empty entry, which reserves the name.
  for (GLsizei i = 0; i < range; ++i) lists[first + static_cast<GLuint>(i)];
  return first;
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range) {
  if (Compiling()) return Unsupported("glDeleteLists inside a list");
  for (GLsizei i = 0; i < range; ++i) {
    const auto it = lists.find(list + static_cast<GLuint>(i));
    if (it == lists.end()) continue;
    Free(it->second);
    lists.erase(it);
  }
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
  if (Compiling() || list == 0) return Unsupported("glNewList inside a list or for list 0");
  FlushPending();
  compiling = Compilation{};
  compiling.on = true;
  compiling.execute = mode == kCompileAndExecute;
  compiling.name = list;
  compiling.values = S().current;
}

void GLAPIENTRY glEndList(void) {
  if (!Compiling()) return Unsupported("glEndList without glNewList");
  List& list = lists[compiling.name];
  // A name built before owns a buffer, and the assignment below overwrites its only handle.
  Free(list);
  list = std::move(compiling.list);
  if (!compiling.vertices.empty()) {
    es::GenBuffers(1, &list.buffer);
    es::BindBuffer(es::ARRAY_BUFFER, list.buffer);
    es::BufferData(es::ARRAY_BUFFER, static_cast<long>(compiling.vertices.size() * sizeof(Vertex)),
                   compiling.vertices.data(), es::STATIC_DRAW);
  }
  // Kept aside because the reset clears them. The reset must come before Execute, or MultMatrix
  // would record the list's products instead of applying them.
  const GLuint name = compiling.name;
  const bool execute = compiling.execute;
  compiling = Compilation{};
  if (execute) Execute(name);
}

void GLAPIENTRY glListBase(GLuint base) {
  if (Compiling()) return Unsupported("glListBase inside a list");
  S().listBase = base;
}

void GLAPIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* names) {
  if (Compiling()) return Unsupported("glCallLists inside a list");
  if (type != GL_UNSIGNED_BYTE) return Unsupported("list names other than bytes");
  const auto* codes = static_cast<const GLubyte*>(names);
  // With a list base of 1000 the byte 65 calls list 1065.
  for (GLsizei i = 0; i < n; ++i) Execute(S().listBase + codes[i]);
}

}  // extern "C"
