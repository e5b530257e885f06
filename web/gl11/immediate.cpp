// glBegin/glEnd and vertex arrays. Outside a list the vertices of
// consecutive triangles (or lines) wait in one batch and are drawn together
// at the next change of state; inside one they go to the list.
//
// The game sends its whole world again every frame, unchanged while the
// world stands still. So the batches of a frame (counted from glClear)
// each have a buffer that keeps what it last held, and a batch equal to
// it is drawn without being sent again.
#include <cstring>
#include <vector>

#include "context.h"
#include "es.h"

namespace gl11 {
namespace {

struct Stream {
  bool inBegin = false;
  GLenum mode = 0;
  std::vector<Vertex> primitive;  // since glBegin
  GLenum batchMode = 0;
  std::vector<Vertex> batch;  // waiting to be drawn
  struct Sent {
    unsigned buffer = 0;
    std::vector<Vertex> vertices;  // what the buffer holds
  };
  std::vector<Sent> sent;  // by the batch's place in the frame
  std::size_t place = 0;
};

// A frame with more batches than this shares the last buffer among them.
constexpr std::size_t kKeptBatches = 16;

Stream stream;

// The values a vertex takes: the context's, or while a list is compiled
// the list's own (what it set, over the context's at compile time).
Current& Values() { return Compiling() ? ListValues() : S().current; }

// Separate primitives can share a draw; strips and fans cannot.
bool Batchable(GLenum mode) { return mode == GL_TRIANGLES || mode == GL_LINES || mode == kPoints; }

void Take(GLenum mode, const std::vector<Vertex>& vertices, unsigned carried) {
  if (vertices.empty()) return;
  if (mode > kTriangleFan) return Unsupported("quads and polygons");
  if (Compiling()) return RecordVertices(mode, vertices, carried);
  if (stream.batchMode != mode || !Batchable(mode)) FlushPending();
  stream.batchMode = mode;
  stream.batch.insert(stream.batch.end(), vertices.begin(), vertices.end());
  if (!Batchable(mode)) FlushPending();
}

Vertex At(const float* position) {
  const Current& c = Values();
  Vertex v;
  std::memcpy(v.position, position, sizeof v.position);
  std::memcpy(v.normal, c.normal.data(), sizeof v.normal);
  std::memcpy(v.color, c.color.data(), sizeof v.color);
  std::memcpy(v.texcoord, c.texcoord.data(), sizeof v.texcoord);
  return v;
}

}  // namespace

void FlushPending() {
  if (stream.batch.empty()) return;
  const std::size_t place = stream.place < kKeptBatches ? stream.place++ : kKeptBatches - 1;
  if (place == stream.sent.size()) {
    stream.sent.emplace_back();
    es::GenBuffers(1, &stream.sent.back().buffer);
  }
  Stream::Sent& sent = stream.sent[place];
  const std::size_t bytes = stream.batch.size() * sizeof(Vertex);
  const bool same = sent.vertices.size() == stream.batch.size() &&
                    std::memcmp(sent.vertices.data(), stream.batch.data(), bytes) == 0;
  if (!same) {
    es::BindBuffer(es::ARRAY_BUFFER, sent.buffer);
    es::BufferData(es::ARRAY_BUFFER, static_cast<long>(bytes), stream.batch.data(), es::STATIC_DRAW);
    sent.vertices.swap(stream.batch);
  }
  stream.batch.clear();
  DrawVertices(stream.batchMode, sent.buffer, 0, static_cast<int>(sent.vertices.size()), kAll);
}

void StartFrame() { stream.place = 0; }

void StartImmediate() { stream = Stream{}; }

void StopImmediate() {
  for (Stream::Sent& sent : stream.sent) es::DeleteBuffers(1, &sent.buffer);
  stream = Stream{};
}

}  // namespace gl11

using namespace gl11;

extern "C" {

void GLAPIENTRY glBegin(GLenum mode) {
  if (stream.inBegin) return Unsupported("glBegin inside glBegin");
  stream.inBegin = true;
  stream.mode = mode;
  stream.primitive.clear();
}

void GLAPIENTRY glEnd(void) {
  if (!stream.inBegin) return Unsupported("glEnd without glBegin");
  stream.inBegin = false;
  Take(stream.mode, stream.primitive, Compiling() ? ListCarried() : kAll);
}

void GLAPIENTRY glVertex3fv(const GLfloat* v) {
  if (!stream.inBegin) return Unsupported("glVertex outside glBegin");
  stream.primitive.push_back(At(v));
}

void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  const float v[3] = {x, y, z};
  glVertex3fv(v);
}

void GLAPIENTRY glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz) {
  Values().normal = {nx, ny, nz};
  if (Compiling()) NoteListSets(kNormal);
}

void GLAPIENTRY glTexCoord2fv(const GLfloat* v) {
  Values().texcoord = {v[0], v[1]};
  if (Compiling()) NoteListSets(kTexCoord);
}

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
  Values().color = {red, green, blue, 1};
  if (Compiling()) NoteListSets(kColor);
}

// Client state: it acts at once, also while a list is compiled.
void GLAPIENTRY glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer) {
  const auto* p = static_cast<const unsigned char*>(pointer);
  ClientArrays& a = S().arrays;
  a = ClientArrays{};
  switch (format) {
    case kV3F: a.vertex = p; a.stride = 12; break;
    case GL_N3F_V3F: a.normal = p; a.vertex = p + 12; a.stride = 24; break;
    case kT2F_N3F_V3F: a.texcoord = p; a.normal = p + 8; a.vertex = p + 20; a.stride = 32; break;
    case GL_C4F_N3F_V3F: a.color = p; a.normal = p + 16; a.vertex = p + 28; a.stride = 40; break;
    default: return Unsupported("an interleaved array format");
  }
  if (stride != 0) a.stride = stride;
}

// The arrays are read now, into the batch or the list being compiled.
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (stream.inBegin) return Unsupported("glDrawArrays inside glBegin");
  const ClientArrays& a = S().arrays;
  if (a.vertex == nullptr || count <= 0 || first < 0) return;
  std::vector<Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(count));
  for (GLsizei i = first; i < first + count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(a.stride);
    float position[3];
    std::memcpy(position, a.vertex + at, sizeof position);
    Vertex v = At(position);
    if (a.normal != nullptr) std::memcpy(v.normal, a.normal + at, sizeof v.normal);
    if (a.texcoord != nullptr) std::memcpy(v.texcoord, a.texcoord + at, sizeof v.texcoord);
    if (a.color != nullptr) std::memcpy(v.color, a.color + at, sizeof v.color);
    vertices.push_back(v);
  }
  unsigned carried = kAll;
  if (Compiling())
    carried = ListCarried() | (a.normal != nullptr ? kNormal : 0u) |
              (a.texcoord != nullptr ? kTexCoord : 0u) | (a.color != nullptr ? kColor : 0u);
  Take(mode, vertices, carried);
}

}  // extern "C"
