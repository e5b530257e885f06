/*
 * Works out how each triangle of a model is coloured and carries the result between processes as
 * bytes. LookReader starts an empty ModelLooks; Keep is then called once per kept triangle, finds
 * the mesh's look through Of (which reads and decodes a texture the first time it is needed), and
 * Finish shrinks the pictures and drops the lists if nothing was found. EncodeLooks then flattens
 * the result and DecodeLooks rebuilds it, checking each count and index. The two must agree field
 * by field, and MaxLooksBytes must cover what the encoder can write.
 */
#include "looks.h"

#include <unistd.h>

#include <algorithm>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "confined_io.h"
#include "descriptor_io.h"
#include "import_error.h"
#include "picture_decoder.h"

namespace quorvale_import {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNotes = 8;
constexpr std::size_t kMaxNoteBytes = 300;

// Maps 0..1 to 0..255, rounded to nearest with halves going up: 0.5 gives 127.5 and so 128. Values
// outside the range are clamped before the cast, which could not hold them.
std::uint8_t Byte(float value) {
  if (!(value > 0)) return 0;  // NaN too
  if (value >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

}  // namespace

// Scene, file access and result are held by reference, so all three must outlive the reader.
struct LookReader::Impl {
  const aiScene& scene;
  const ConfinedIOSystem& io;
  fs::path folder;
  ModelLooks& out;
  // Mesh index to index in out.looks, so a mesh drawn by several nodes is looked up once.
  std::map<unsigned, std::uint16_t> ofMesh;
  std::map<std::string, int> pictureOf;  // by the texture's name; -1: unusable

  void Note(const std::string& text) {
    // Notes past the eighth are dropped; DecodeLooks refuses an answer that holds more.
    if (out.notes.size() < kMaxNotes) out.notes.push_back(Shown(text, kMaxNoteBytes));
  }

  // The bytes of the texture `name` names: embedded in the model, or a
  // file inside the model's folder (tried where the name says, then by its
  // last part beside the model, as models made elsewhere often name
  // folders of their maker's machine).
  std::string Bytes(const std::string& name, Pixels* raw) {
    // Assimp marks an embedded picture that is still a compressed file with a height of 0, and its
    // width is then the length in bytes. Otherwise the texels are plain colours: they go straight
    // into raw without their alpha, and the empty string returned tells Picture that there is
    // nothing to decode.
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(name.c_str())) {
      if (embedded->mHeight == 0) {
        if (embedded->mWidth > kMaxTextureFileBytes) throw ImportError("larger than 64 MiB");
        return std::string(reinterpret_cast<const char*>(embedded->pcData), embedded->mWidth);
      }
      const std::uint64_t w = embedded->mWidth, h = embedded->mHeight;
      if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        throw ImportError("an embedded picture of " + std::to_string(w) + " x " + std::to_string(h));
      raw->width = static_cast<int>(w);
      raw->height = static_cast<int>(h);
      raw->rgb.resize(w * h * 3);
      for (std::uint64_t i = 0; i < w * h; ++i) {
        raw->rgb[3 * i] = embedded->pcData[i].r;
        raw->rgb[3 * i + 1] = embedded->pcData[i].g;
        raw->rgb[3 * i + 2] = embedded->pcData[i].b;
      }
      return {};
    }
    std::string relative = name;
    // With C:\art\wood.png the two places tried are C:/art/wood.png under the model's folder and
    // then wood.png beside the model.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.rfind("file://", 0) == 0) relative.erase(0, 7);
    std::string why, first;
    std::uint64_t size = 0;
    int fd = -1;
    for (const fs::path& tried : {folder / relative, folder / fs::path(relative).filename()}) {
      fd = io.OpenInside(tried.string(), why, &size);
      if (fd >= 0) break;
      // A refusal says more than a name not found where it was tried next.
      if (first.empty() || first == std::strerror(ENOENT)) first = why;
    }
    if (fd < 0) throw ImportError(first);
    if (size > kMaxTextureFileBytes) {
      ::close(fd);
      throw ImportError("larger than 64 MiB");
    }
    std::string bytes = ReadUpTo(fd, size);
    ::close(fd);
    return bytes;
  }

  // The picture of texture `name`, decoded and brought within the sizes a
  // look takes; -1 (said in a note) when it cannot be used.
  int Picture(const std::string& name) {
    // Failures are remembered as -1 too, so a bad texture shared by many meshes is tried and noted
    // once.
    auto found = pictureOf.find(name);
    if (found != pictureOf.end()) return found->second;
    int index = -1;
    if (out.pictures.size() >= kMaxLookPictures) {
      Note(name + ": more textures than a world's 16; its colour is used");
    } else {
      try {
        Pixels pixels;
        const std::string bytes = Bytes(name, &pixels);
        if (pixels.rgb.empty()) pixels = DecodePicture(bytes);
        // One picture may fill the whole budget by itself: 512 x 512 is 262144, the same as
        // kMaxLookPixels. Several together are brought down in Finish.
        ShrinkToFit(pixels, kMaxLookSide, static_cast<std::uint64_t>(kMaxLookSide) * kMaxLookSide);
        index = static_cast<int>(out.pictures.size());
        out.pictures.push_back({name, pixels.width, pixels.height, std::move(pixels.rgb)});
      } catch (const ImportError& e) {
        // Only ImportError costs the model just this texture; a failed allocation passes through
        // and ends the reading.
        Note(name + ": " + e.what() + "; its colour is used");
      }
    }
    pictureOf.emplace(name, index);
    return index;
  }

  // The order of preference is a usable texture, then vertex colours, then the material's plain
  // colour. A texture counts only if the mesh has coordinates for it, and one that fails to load
  // falls through to the other two.
  Look Find(const aiMesh& mesh) {
    Look look;
    const aiMaterial* material =
        mesh.mMaterialIndex < scene.mNumMaterials ? scene.mMaterials[mesh.mMaterialIndex] : nullptr;
    bool coloured = false;
    if (material != nullptr) {
      aiString name;
      // Assimp's stand-in for a model without materials says nothing of
      // the model's look.
      const bool standIn = material->Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS &&
                           std::strcmp(name.C_Str(), AI_DEFAULT_MATERIAL_NAME) == 0;
      aiString texture;
      if (!standIn && (material->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == aiReturn_SUCCESS ||
                       material->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == aiReturn_SUCCESS) &&
          texture.length > 0 && mesh.HasTextureCoords(0)) {
        const int picture = Picture(texture.C_Str());
        if (picture >= 0) {
          look.kind = Look::Kind::Picture;
          look.picture = static_cast<std::uint16_t>(picture);
          return look;
        }
      }
      aiColor4D colour;
      if (!standIn && (material->Get(AI_MATKEY_COLOR_DIFFUSE, colour) == aiReturn_SUCCESS ||
                       material->Get(AI_MATKEY_BASE_COLOR, colour) == aiReturn_SUCCESS)) {
        look.colour = {Byte(colour.r), Byte(colour.g), Byte(colour.b)};
        coloured = true;
      }
    }
    // Vertex colours, tinted by the material's colour as viewers draw them.
    if (mesh.HasVertexColors(0)) look.kind = Look::Kind::Corners;
    else if (coloured) look.kind = Look::Kind::Colour;
    return look;
  }

  // Gives equal looks one index, so neighbouring triangles from different meshes can share a run
  // in the materials file. Once kMaxLooks are held, a new look gets index 0 and its triangles wear
  // the world's picture.
  std::uint16_t Intern(const Look& look) {
    for (std::size_t i = 0; i < out.looks.size(); ++i) {
      const Look& l = out.looks[i];
      if (l.kind == look.kind && l.picture == look.picture && l.colour == look.colour)
        return static_cast<std::uint16_t>(i);
    }
    if (out.looks.size() >= kMaxLooks) return 0;  // the first look is always None
    out.looks.push_back(look);
    return static_cast<std::uint16_t>(out.looks.size() - 1);
  }
};

LookReader::LookReader(const aiScene& scene, const ConfinedIOSystem& io, const fs::path& folder,
                       ModelLooks& out)
    : impl_(new Impl{scene, io, folder, out, {}, {}}) {
  out = ModelLooks{};
  // This entry must come first, since Of and Intern return 0 to mean no look.
  out.looks.push_back(Look{});  // 0: none of its own
}

LookReader::~LookReader() { delete impl_; }

std::uint16_t LookReader::Of(unsigned index) {
  auto found = impl_->ofMesh.find(index);
  if (found != impl_->ofMesh.end()) return found->second;
  const aiMesh* mesh = index < impl_->scene.mNumMeshes ? impl_->scene.mMeshes[index] : nullptr;
  const std::uint16_t look = mesh == nullptr ? 0 : impl_->Intern(impl_->Find(*mesh));
  impl_->ofMesh.emplace(index, look);
  return look;
}

// Call this in the order the triangles are stored, once for each, because out.of is matched to
// them by position alone. The vertices are used unchecked and must lie within the mesh.
void LookReader::Keep(unsigned index, const unsigned vertices[3]) {
  ModelLooks& out = impl_->out;
  const std::uint16_t look = Of(index);
  // The reference is taken after Of, which may grow out.looks and move its elements.
  const Look& l = out.looks[look];
  // Corner colours are kept for every triangle from the first that has
  // them on (those before get none, as they are not Corners looks).
  std::array<std::uint8_t, 9> rgb{};
  if (l.kind == Look::Kind::Corners) {
    const aiMesh& mesh = *impl_->scene.mMeshes[index];
    for (int c = 0; c < 3; ++c) {
      const aiColor4D& v = mesh.mColors[0][vertices[c]];
      // A vertex red of 0.5 under a material red of 128 gives 0.5 * 128 / 255 = 0.251, stored as
      // 64.
      rgb[3 * c] = Byte(v.r * l.colour[0] / 255.0f);
      rgb[3 * c + 1] = Byte(v.g * l.colour[1] / 255.0f);
      rgb[3 * c + 2] = Byte(v.b * l.colour[2] / 255.0f);
    }
    // If ten triangles came before the first Corners one, ten black entries are put in here, so
    // that its own colours land at position 10 like its look.
    if (out.corners.size() < out.of.size()) out.corners.resize(out.of.size());
  }
  out.of.push_back(look);
  if (!out.corners.empty() || l.kind == Look::Kind::Corners) out.corners.push_back(rgb);
}

// Call this after the last Keep.
void LookReader::Finish() {
  ModelLooks& out = impl_->out;
  // The largest picture halved until all fit the program's bound.
  for (;;) {
    std::uint64_t pixels = 0;
    LookPicture* largest = nullptr;
    for (LookPicture& p : out.pictures) {
      pixels += static_cast<std::uint64_t>(p.width) * p.height;
      if (largest == nullptr || p.width * p.height > largest->width * largest->height) largest = &p;
    }
    // Four pictures of 512 x 512 hold 1048576 pixels. Each is the largest in turn and is cut to at
    // most 256 x 256, and 4 * 65536 is 262144, which fits.
    if (pixels <= kMaxLookPixels || largest == nullptr) break;
    Pixels px{largest->width, largest->height, std::move(largest->rgb)};
    ShrinkToFit(px, static_cast<std::uint64_t>(std::max(px.width, px.height) / 2),
                static_cast<std::uint64_t>(px.width) * px.height / 4);
    largest->width = px.width;
    largest->height = px.height;
    largest->rgb = std::move(px.rgb);
  }
  // A model whose meshes all came out without a look of their own keeps
  // the world's picture: nothing is written for it.
  const bool any = std::any_of(out.of.begin(), out.of.end(), [](std::uint16_t l) { return l != 0; });
  // Emptying out.of makes Any() false, while the notes stay, so the user still hears why textures
  // were left out.
  if (!any) {
    out.of.clear();
    out.corners.clear();
  } else if (!out.corners.empty()) {
    out.corners.resize(out.of.size());
  }
}

namespace {

// Copies the value's bytes in the machine's own order, as Taker reads them, so T must be trivially
// copyable. Callers cast counts to fixed widths first.
template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads values off the front of a byte string. A Take that finds too few bytes returns false and
// consumes nothing; the views it hands out point into the original bytes, which must stay alive.
class Taker {
 public:
  explicit Taker(std::string_view bytes) : rest_(bytes) {}
  template <typename T>
  bool Take(T& value) {
    if (rest_.size() < sizeof value) return false;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return true;
  }
  bool Take(std::size_t count, std::string_view& bytes) {
    if (rest_.size() < count) return false;
    bytes = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
  }
  bool Done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

std::string EncodeLooks(const ModelLooks& looks) {
  std::string out;
  Put(out, static_cast<std::uint32_t>(looks.looks.size()));
  Put(out, static_cast<std::uint32_t>(looks.pictures.size()));
  Put(out, static_cast<std::uint64_t>(looks.of.size()));
  Put(out, static_cast<std::uint64_t>(looks.corners.size()));
  Put(out, static_cast<std::uint32_t>(looks.notes.size()));
  // Written field by field, a look takes 1 + 2 + 3 = 6 bytes with no padding; MaxLooksBytes counts
  // on that.
  for (const Look& l : looks.looks) {
    Put(out, static_cast<std::uint8_t>(l.kind));
    Put(out, l.picture);
    Put(out, l.colour);
  }
  for (const LookPicture& p : looks.pictures) {
    Put(out, static_cast<std::uint32_t>(p.source.size()));
    out += p.source;
    Put(out, static_cast<std::int32_t>(p.width));
    Put(out, static_cast<std::int32_t>(p.height));
    out.append(reinterpret_cast<const char*>(p.rgb.data()), p.rgb.size());
  }
  out.append(reinterpret_cast<const char*>(looks.of.data()), looks.of.size() * sizeof(std::uint16_t));
  out.append(reinterpret_cast<const char*>(looks.corners.data()), looks.corners.size() * 9);
  for (const std::string& n : looks.notes) {
    Put(out, static_cast<std::uint32_t>(n.size()));
    out += n;
  }
  return out;
}

std::uint64_t MaxLooksBytes(std::size_t triangles) {
  // The 64 covers the 28 bytes of counts. A picture costs its name's length, up to 4096 bytes of
  // name and two sides, and a triangle costs 2 bytes of look plus 9 of corner colours.
  return 64 + kMaxLooks * 6 + kMaxLookPictures * (4 + 4096 + 8) + 3 * kMaxLookPixels +
         11ull * triangles + kMaxNotes * (4 + kMaxNoteBytes + 8);
}

// On false, looks may be partly filled and must be thrown away.
bool DecodeLooks(std::string_view bytes, std::size_t triangles, ModelLooks& looks) {
  looks = ModelLooks{};
  Taker t(bytes);
  std::uint32_t nLooks = 0, nPictures = 0, nNotes = 0;
  std::uint64_t nOf = 0, nCorners = 0;
  if (!t.Take(nLooks) || !t.Take(nPictures) || !t.Take(nOf) || !t.Take(nCorners) || !t.Take(nNotes))
    return false;
  // These checks come before any count sets a size or a loop. A list is either absent or complete,
  // and corners cannot come without looks.
  if (nLooks > kMaxLooks || nPictures > kMaxLookPictures || nNotes > kMaxNotes ||
      (nOf != 0 && nOf != triangles) || (nCorners != 0 && nCorners != nOf))
    return false;
  for (std::uint32_t i = 0; i < nLooks; ++i) {
    Look l;
    std::uint8_t kind = 0;
    if (!t.Take(kind) || !t.Take(l.picture) || !t.Take(l.colour) || kind > 3) return false;
    l.kind = static_cast<Look::Kind>(kind);
    if (l.kind == Look::Kind::Picture && l.picture >= nPictures) return false;
    looks.looks.push_back(l);
  }
  std::uint64_t pixels = 0;
  for (std::uint32_t i = 0; i < nPictures; ++i) {
    LookPicture p;
    std::uint32_t length = 0;
    std::int32_t w = 0, h = 0;
    std::string_view text, rgb;
    if (!t.Take(length) || length > 4096 || !t.Take(length, text) || !t.Take(w) || !t.Take(h))
      return false;
    // Sides are checked before they are multiplied, so a negative one cannot turn into a huge
    // size.
    if (w < 1 || h < 1 || w > kMaxLookSide || h > kMaxLookSide) return false;
    pixels += static_cast<std::uint64_t>(w) * h;
    if (pixels > kMaxLookPixels || !t.Take(static_cast<std::size_t>(w) * h * 3, rgb)) return false;
    p.source = text;
    p.width = w;
    p.height = h;
    p.rgb.assign(rgb.begin(), rgb.end());
    looks.pictures.push_back(std::move(p));
  }
  std::string_view of, corners;
  // Both blocks are taken before the vectors are resized, so memory is claimed only for bytes that
  // really arrived.
  if (!t.Take(nOf * sizeof(std::uint16_t), of) || !t.Take(nCorners * 9, corners)) return false;
  looks.of.resize(nOf);
  // An empty vector may give a null pointer, which memcpy does not accept even for zero bytes.
  if (!of.empty()) std::memcpy(looks.of.data(), of.data(), of.size());
  for (std::uint16_t l : looks.of)
    if (l >= nLooks) return false;
  looks.corners.resize(nCorners);
  if (!corners.empty()) std::memcpy(looks.corners.data(), corners.data(), corners.size());
  for (std::uint32_t i = 0; i < nNotes; ++i) {
    std::uint32_t length = 0;
    std::string_view text;
    if (!t.Take(length) || length > kMaxNoteBytes + 8 || !t.Take(length, text)) return false;
    looks.notes.emplace_back(text);
  }
  // Bytes left over also make the answer broken.
  return t.Done();
}

}  // namespace quorvale_import
