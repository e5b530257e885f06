#include "model_reader.h"

#include <sys/stat.h>

#include <array>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "import_error.h"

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
Transform UpAxisTurn(const aiScene& scene) {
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

bool Narrow(double value, float& out) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}

class Collector {
 public:
  Collector(const aiScene& scene, Model& model) : scene_(scene), model_(model) {}

  void Mesh(const aiMesh& mesh, const Transform& to) {
    const aiVector3D* uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;  // a point or a line
      OGLUtils::WorldTriangle triangle;
      bool usable = true;
      for (int c = 0; c < 3; ++c) {
        unsigned index = face.mIndices[c];
        if (index >= mesh.mNumVertices) {
          usable = false;
          break;
        }
        OGLUtils::WorldVertex& corner = triangle.Corners[c];
        std::array<double, 3> p = to.Apply(mesh.mVertices[index]);
        usable = usable && Narrow(p[0], corner.x) && Narrow(p[1], corner.y) &&
                 Narrow(p[2], corner.z);
        if (uv != nullptr) {
          corner.u = std::isfinite(uv[index].x) ? uv[index].x : 0.0f;
          corner.v = std::isfinite(uv[index].y) ? uv[index].y : 0.0f;
        }
      }
      if (!usable) {
        ++model_.unusable;
        continue;
      }
      if (model_.triangles.size() >= kMaxModelTriangles)
        throw ImportError("more than " + std::to_string(kMaxModelTriangles) +
                          " triangles, too many to import");
      model_.triangles.push_back(triangle);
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
        if (m < scene_.mNumMeshes && scene_.mMeshes[m] != nullptr) Mesh(*scene_.mMeshes[m], here);
      }
      for (unsigned i = node->mNumChildren; i-- > 0;) pending.emplace_back(node->mChildren[i], here);
    }
  }

 private:
  const aiScene& scene_;
  Model& model_;
};

}  // namespace

Model ReadModel(const std::filesystem::path& path) {
  const std::string name = Shown(path.string());
  // A folder, a pipe or a device is refused before a reader could wait on it.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    throw ImportError(name + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw ImportError(name + ": not a regular file");

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(
      path.string(), aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure);
  if (scene == nullptr || scene->mRootNode == nullptr) {
    std::string why = importer.GetErrorString();
    throw ImportError(name + ": cannot read the model" + (why.empty() ? "" : ": " + Shown(why)));
  }

  Model model;
  Collector(*scene, model).Nodes(scene->mRootNode, UpAxisTurn(*scene));
  if (model.triangles.empty())
    throw ImportError(name + ": the model has no triangles" +
                      (model.unusable > 0 ? " with finite corners" : ""));
  return model;
}

}  // namespace quorvale_import
