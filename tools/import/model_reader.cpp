#include "model_reader.h"

#include <unistd.h>

#include <array>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "confined_io.h"
#include "descriptor_io.h"
#include "import_error.h"
#include "known_formats.h"
#include "reader_child.h"
#include "scene_meshes.h"

namespace quorvale_import {
namespace {

// A row-major 4 x 4 transform in double precision, so that deep node chains
// do not pile up single-precision rounding.
struct Transform {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Transform From(const aiMatrix4x4& a) {
    return {{a.a1, a.a2, a.a3, a.a4, a.b1, a.b2, a.b3, a.b4,
             a.c1, a.c2, a.c3, a.c4, a.d1, a.d2, a.d3, a.d4}};
  }
  Transform operator*(const Transform& b) const {
    Transform r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += m[4 * i + k] * b.m[4 * k + j];
        r.m[4 * i + j] = s;
      }
    return r;
  }
  std::array<double, 3> Apply(const aiVector3D& p) const {
    std::array<double, 3> out;
    for (int i = 0; i < 3; ++i)
      out[i] = m[4 * i] * p.x + m[4 * i + 1] * p.y + m[4 * i + 2] * p.z + m[4 * i + 3];
    return out;
  }
};

// The turn that brings a model's declared axes to +y up. COLLADA's up_axis
// is already applied by Assimp to the root node; FBX's axis system arrives
// only as scene metadata (which axis, and its sign, points up, forward and
// right). glTF is y-up by definition, and OBJ, PLY and STL declare nothing.
Transform DeclaredTurn(const aiScene& scene) {
  const aiMetadata* meta = scene.mMetaData;
  std::int32_t up = 1, upSign = 1, front = 2, frontSign = 1, coord = 0, coordSign = 1;
  if (meta == nullptr || !meta->Get("UpAxis", up)) return {};
  meta->Get("UpAxisSign", upSign);
  meta->Get("FrontAxis", front);
  meta->Get("FrontAxisSign", frontSign);
  meta->Get("CoordAxis", coord);
  meta->Get("CoordAxisSign", coordSign);
  auto axis = [](std::int32_t a) { return a >= 0 && a <= 2; };
  auto sign = [](std::int32_t s) { return s == 1 || s == -1; };
  if (!axis(up) || !axis(front) || !axis(coord) || up == front || up == coord ||
      front == coord || !sign(upSign) || !sign(frontSign) || !sign(coordSign))
    return {};  // a contradictory axis system: take the model as it stands
  Transform t;
  t.m.fill(0);
  t.m[0 * 4 + coord] = coordSign;  // new x: the model's right
  t.m[1 * 4 + up] = upSign;        // new y: the model's up
  t.m[2 * 4 + front] = frontSign;  // new z: the model's front
  t.m[15] = 1;
  return t;
}

Transform FromTurn(const Turn& turn) {
  Transform t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[4 * i + j] = turn[3 * i + j];
  return t;
}

// One model unit in metres: glTF is in metres, COLLADA's unit Assimp has
// applied already, FBX gives its unit in centimetres as metadata, STL is
// taken in millimetres as CAD and printing write it; the rest in metres.
double MetresPerUnit(const aiScene& scene, const std::string& extension) {
  if (extension == "stl") return 0.001;
  if (extension == "fbx" && scene.mMetaData != nullptr) {
    double d = 0;
    float f = 0;
    if (scene.mMetaData->Get("UnitScaleFactor", d) && std::isfinite(d) && d > 0) return d / 100;
    if (scene.mMetaData->Get("UnitScaleFactor", f) && std::isfinite(f) && f > 0) return f / 100.0;
    return 0.01;
  }
  return 1;
}

bool Narrow(double value, float& out) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}

class Collector {
 public:
  Collector(const aiScene& scene, Model& model, LookReader& looks, const std::string& name)
      : scene_(scene), model_(model), looks_(looks), name_(name) {}

  void Mesh(const aiMesh& mesh, const Transform& to, unsigned index) {
    const aiVector3D* uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // a point or a line
      OGLUtils::WorldTriangle triangle;
      bool usable = true, number = true;
      for (int c = 0; c < 3; ++c) {
        unsigned index = face.mIndices[c];
        if (index >= mesh.mNumVertices) {
          usable = false;
          break;
        }
        OGLUtils::WorldVertex& corner = triangle.Corners[c];
        const aiVector3D& v = mesh.mVertices[index];
        std::array<double, 3> p = to.Apply(v);
        usable = usable && Narrow(p[0], corner.x) && Narrow(p[1], corner.y) &&
                 Narrow(p[2], corner.z);
        // As read, before the transform: a value too large for the file's
        // floats arrives as an infinity, which the transform's zeros make
        // NaN, and that is still a number too large, not a NaN in the file.
        number = number && !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
        if (uv != nullptr) {
          corner.u = std::isfinite(uv[index].x) ? uv[index].x : 0.0f;
          corner.v = std::isfinite(uv[index].y) ? uv[index].y : 0.0f;
        }
      }
      if (!usable) {
        ++model_.unusable;
        if (!number) ++model_.notANumber;
        continue;
      }
      if (model_.triangles.size() >= kMaxModelTriangles)
        throw ImportError(name_ + ": more than " + std::to_string(kMaxModelTriangles) +
                          " triangles, too many to import");
      model_.triangles.push_back(triangle);
      looks_.Keep(index, face.mIndices);
    }
  }

  // Every node, with its transform on top of its parents'; a list rather
  // than recursion, so a deep hierarchy cannot exhaust the stack.
  void Nodes(const aiNode* root, const Transform& top) {
    std::vector<std::pair<const aiNode*, Transform>> pending{{root, top}};
    while (!pending.empty()) {
      auto [node, parent] = std::move(pending.back());
      pending.pop_back();
      if (node == nullptr) continue;
      Transform here = parent * Transform::From(node->mTransformation);
      for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        unsigned m = node->mMeshes[i];
        if (m < scene_.mNumMeshes && scene_.mMeshes[m] != nullptr) Mesh(*scene_.mMeshes[m], here, m);
      }
      for (unsigned i = node->mNumChildren; i-- > 0;) pending.emplace_back(node->mChildren[i], here);
    }
  }

 private:
  const aiScene& scene_;
  Model& model_;
  LookReader& looks_;
  const std::string& name_;
};


bool Says(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// A known cause of Assimp's refusal in plain words, or nothing.
std::string PlainCause(const std::string& assimp, bool known) {
  if (Says(assimp, "No suitable reader"))
    return known ? "the file does not read as its kind: cut short or damaged"
                 : "not a model format the importer knows";
  if (Says(assimp, "end of file") || Says(assimp, "EOF") || Says(assimp, "unexpected end") ||
      Says(assimp, "too small") || Says(assimp, "truncated") || Says(assimp, "out of bounds") ||
      Says(assimp, "Unexpected end"))
    return "the file is cut short";
  if (Says(assimp, "no faces") || Says(assimp, "No faces") || Says(assimp, "no meshes"))
    return "the model has no faces (a file cut short says this too)";
  return {};
}

// An Irrlicht scene's meshes, each asked for through `io` as Assimp would
// ask (so a refused one is among its refusals, with why). Assimp's reader
// here loads none of them; the scene is then said to have no faces, and
// this says what else there was to know: the meshes that are there (which
// the user can import one by one) and those that are missing.
std::string SceneMeshesNotLoaded(const std::filesystem::path& scene, const std::filesystem::path& folder,
                                 const ConfinedIOSystem& io) {
  constexpr std::uint64_t kMaxSceneBytes = 16ull << 20;  // a scene is a page of XML
  constexpr std::size_t kMaxMeshes = 64;
  std::string why;
  const int fd = io.OpenInside(scene.string(), why);
  if (fd < 0) return {};
  const std::string xml = ReadUpTo(fd, kMaxSceneBytes);
  ::close(fd);
  std::string there, missing;
  std::size_t thereCount = 0, missingCount = 0;
  for (const std::string& name : IrrlichtMeshNames(xml, kMaxMeshes)) {
    const std::filesystem::path path = std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : folder / name;
    const int mesh = io.OpenInside(path.string(), why);
    if (mesh >= 0) {
      ::close(mesh);
      if (thereCount++ < 3) there += (there.empty() ? "" : ", ") + Shown(name);
    } else if (why == std::strerror(ENOENT)) {
      if (missingCount++ < 3) missing += (missing.empty() ? "" : ", ") + Shown(name);
    }
  }
  const auto more = [](std::size_t count) {
    return count > 3 ? " and " + std::to_string(count - 3) + " more" : std::string();
  };
  std::string out;
  if (thereCount > 0)
    out = "Assimp's reader of Irrlicht scenes loads none of the meshes a scene names; import " +
          std::string(thereCount == 1 ? "it" : "each") + " on its own: " + there + more(thereCount);
  if (missingCount > 0)
    out += (out.empty() ? "" : "; ") + std::string("not found: ") + missing + more(missingCount);
  return out;
}

// What the world cannot use; left out before Assimp checks the scene, so
// that a fault in it cannot refuse the model.
constexpr int kUnused = aiComponent_ANIMATIONS | aiComponent_BONEWEIGHTS | aiComponent_CAMERAS |
                        aiComponent_LIGHTS;

}  // namespace

Model ReadModel(const std::filesystem::path& path, std::optional<Axis> up) {
  const std::string name = Shown(path.string());
  const std::string extension = ExtensionOf(path.string());
  const UpChoice choice = ChooseUp(extension, up);
  // A model reached through a symbolic link is read where the link leads:
  // the files it names lie beside the file itself, and that folder is the
  // one it is confined to. Links inside that folder are still not followed
  // out of it.
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  const std::filesystem::path& read = ec ? path : real;
  std::filesystem::path folder = read.parent_path();
  if (folder.empty()) folder = ".";
  auto owned = std::make_unique<ConfinedIOSystem>(folder);
  const ConfinedIOSystem& io = *owned;
  std::string why;
  std::uint64_t size = 0;
  int fd = io.OpenInside(read.string(), why, &size);
  if (fd < 0) throw ImportError(name + ": " + why);
  const std::string head = ReadUpTo(fd, 4096);
  ::close(fd);
  if (size == 0) throw ImportError(name + ": the file is empty");
  const std::string refused = NotReadHere(extension, head, [](std::string_view ext) {
    std::string dotted(1, '.');
    dotted.append(ext);
    return Assimp::Importer().IsExtensionSupported(dotted);
  });
  if (!refused.empty()) throw ImportError(name + ": " + refused);

  Assimp::Importer importer;
  importer.SetIOHandler(owned.release());  // the importer owns it from here
  importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_IGNORE_UP_DIRECTION, choice.ignoreDeclared);
  importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, kUnused);
  const aiScene* scene = importer.ReadFile(read.string(), 0);
  const std::string sceneMeshes =
      extension == "irr" ? SceneMeshesNotLoaded(read, folder, io) : "";
  if (scene != nullptr) scene = importer.ApplyPostProcessing(aiProcess_RemoveComponent);
  if (scene != nullptr)
    scene = importer.ApplyPostProcessing(aiProcess_ValidateDataStructure | aiProcess_Triangulate |
                                         aiProcess_SortByPType);
  if (scene == nullptr || scene->mRootNode == nullptr) {
    std::string assimp = importer.GetErrorString();
    // Assimp turns a failed allocation into its error text while reading,
    // into nothing at all while post-processing, and a parser's failed
    // malloc into a scene it then finds broken.
    if (assimp == "std::bad_alloc" || MemoryRanOutInChild()) throw std::bad_alloc();
    if (std::exception_ptr e = importer.GetException()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (...) {
      }
    }
    const std::string refused = io.Refusals();
    std::string cause = refused.empty()
                            ? PlainCause(assimp, importer.IsExtensionSupported("." + extension))
                        : refused == io.FirstRefusal() ? "a file it names is not read, " + refused
                                                       : "files it names are not read, " + refused;
    throw ImportError(name + ": " + (cause.empty() ? "cannot read the model" : cause) +
                      (sceneMeshes.empty() ? "" : "; " + sceneMeshes) +
                      (assimp.empty() ? "" : " (Assimp: " + Shown(assimp) + ")"));
  }

  Model model;
  model.metresPerUnit = MetresPerUnit(*scene, extension);
  model.up = choice.why;
  Transform top = FromTurn(choice.turn);
  if (!choice.ignoreDeclared) top = top * DeclaredTurn(*scene);
  // Files it names that were refused: the model is read without them, as
  // Assimp goes on, but the user is told which (the meshes of a scene
  // file, a material library). Taken before the looks are read, whose own
  // refusals are said with the look they leave out.
  model.notRead = io.Refusals();
  const std::string firstRefusal = io.FirstRefusal();
  LookReader looks(*scene, io, folder, model.looks);
  Collector(*scene, model, looks, name).Nodes(scene->mRootNode, top);
  looks.Finish();
  if (model.triangles.empty()) {
    if (MemoryRanOutInChild()) throw std::bad_alloc();  // what was read is what fitted
    const bool scene = extension == "irr" && (!model.notRead.empty() || !sceneMeshes.empty());
    std::string why = scene                 ? "the scene has no faces of its own"
                      : model.unusable == 0 ? "the model has no faces (a file cut short says this too)"
                      : model.notANumber == model.unusable
                          ? "the model has no triangles with corners that are numbers"
                          : "the model has no triangles with finite corners";
    if (!model.notRead.empty())
      why += (model.notRead == firstRefusal ? "; a file it names is not read, "
                                            : "; files it names are not read, ") +
             model.notRead;
    if (!sceneMeshes.empty()) why += "; " + sceneMeshes;
    throw ImportError(name + ": " + why);
  }
  return model;
}

namespace {

// The child's answer on the pipe: a header, the texts, the triangles.
struct ReplyHeader {
  std::uint64_t triangles = 0, unusable = 0, notANumber = 0;
  double metresPerUnit = 1;
  std::uint32_t upBytes = 0, errorBytes = 0, notReadBytes = 0;
};
constexpr std::size_t kMaxReplyText = 4096;

int Answer(int fd, const Model& model, std::string error) {
  std::string up = model.up.substr(0, kMaxReplyText);
  std::string notRead = model.notRead.substr(0, kMaxReplyText);
  error.resize(std::min(error.size(), kMaxReplyText));
  ReplyHeader h;
  h.triangles = model.triangles.size();
  h.unusable = model.unusable;
  h.notANumber = model.notANumber;
  h.metresPerUnit = model.metresPerUnit;
  h.upBytes = static_cast<std::uint32_t>(up.size());
  h.errorBytes = static_cast<std::uint32_t>(error.size());
  h.notReadBytes = static_cast<std::uint32_t>(notRead.size());
  bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, up.data(), up.size()) &&
            WriteAll(fd, error.data(), error.size()) &&
            WriteAll(fd, notRead.data(), notRead.size()) &&
            WriteAll(fd, model.triangles.data(), model.triangles.size() * sizeof(OGLUtils::WorldTriangle));
  if (ok && error.empty()) {
    const std::string looks = EncodeLooks(model.looks);
    ok = WriteAll(fd, looks.data(), looks.size());
  }
  return ok ? 0 : kWorkFailed;
}

}  // namespace

Model ReadModelConfined(const std::filesystem::path& path, std::optional<Axis> up) {
  const std::string reply = RunInChild(
      path.string(), ChildLimits{},
      sizeof(ReplyHeader) + 3 * kMaxReplyText + kMaxModelTriangles * sizeof(OGLUtils::WorldTriangle) +
          MaxLooksBytes(kMaxModelTriangles),
      [&](int fd) {
        try {
          return Answer(fd, ReadModel(path, up), {});
        } catch (const ImportError& e) {
          return Answer(fd, Model{}, e.what());
        }
      });
  ReplyHeader h;
  const auto broken = [&] {
    return ImportError(Shown(path.string()) + ": could not be read: the reader's answer is broken");
  };
  if (reply.size() < sizeof h) throw broken();
  std::memcpy(&h, reply.data(), sizeof h);
  std::size_t at = sizeof h;
  if (h.upBytes > kMaxReplyText || h.errorBytes > kMaxReplyText ||
      h.notReadBytes > kMaxReplyText || h.triangles > kMaxModelTriangles ||
      reply.size() < at + h.upBytes + h.errorBytes + h.notReadBytes +
                         h.triangles * sizeof(OGLUtils::WorldTriangle))
    throw broken();
  Model model;
  model.up.assign(reply, at, h.upBytes);
  at += h.upBytes;
  std::string error(reply, at, h.errorBytes);
  at += h.errorBytes;
  if (!error.empty()) throw ImportError(error);
  model.notRead.assign(reply, at, h.notReadBytes);
  at += h.notReadBytes;
  model.unusable = h.unusable;
  model.notANumber = h.notANumber;
  model.metresPerUnit = h.metresPerUnit;
  model.triangles.resize(h.triangles);
  std::memcpy(model.triangles.data(), reply.data() + at, h.triangles * sizeof(OGLUtils::WorldTriangle));
  at += h.triangles * sizeof(OGLUtils::WorldTriangle);
  if (!DecodeLooks(std::string_view(reply).substr(at), model.triangles.size(), model.looks))
    throw broken();
  return model;
}

}  // namespace quorvale_import
