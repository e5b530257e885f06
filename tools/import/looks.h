// A model's own looks as the importer keeps them: each mesh's diffuse
// texture (decoded in the reading child, through the model's confined
// files), else its diffuse colour, and its vertex colours where it has no
// texture. The world's materials file is written from these
// (materials_writer.h).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct aiMesh;
struct aiScene;

namespace quorvale_import {

class ConfinedIOSystem;

// What a world's own looks may hold, as the program takes them: at most
// 16 pictures, each no more than 512 a side and 256 Ki pixels in all (the
// largest are halved until they fit).
constexpr std::size_t kMaxLookPictures = 16;
constexpr int kMaxLookSide = 512;
constexpr std::uint64_t kMaxLookPixels = 1ull << 18;
// No texture file larger than this is read.
constexpr std::uint64_t kMaxTextureFileBytes = 64ull << 20;
// Distinct looks kept; a model of more gives the rest the world's picture.
constexpr std::size_t kMaxLooks = 4096;

struct Look {
  enum class Kind : std::uint8_t { None, Picture, Colour, Corners };
  Kind kind = Kind::None;
  std::uint16_t picture = 0;                        // Picture
  std::array<std::uint8_t, 3> colour{255, 255, 255};  // Colour
};

struct LookPicture {
  std::string source;  // the texture as the model names it
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
};

struct ModelLooks {
  std::vector<Look> looks;
  std::vector<LookPicture> pictures;
  // For each triangle of the model, its look (an index into `looks`);
  // empty when no mesh has a look of its own.
  std::vector<std::uint16_t> of;
  // For each triangle, R G B at its corners; empty unless a look is
  // Corners.
  std::vector<std::array<std::uint8_t, 9>> corners;
  // Textures that could not be used, and why, for the import's line.
  std::vector<std::string> notes;

  bool Any() const { return !of.empty(); }
};

// Finds each mesh's look, reading and decoding its texture when it has
// one. Used in the child that reads the model.
class LookReader {
 public:
  LookReader(const aiScene& scene, const ConfinedIOSystem& io,
             const std::filesystem::path& folder, ModelLooks& out);
  ~LookReader();
  LookReader(const LookReader&) = delete;
  LookReader& operator=(const LookReader&) = delete;

  // The look of mesh `index` of the scene, read once.
  std::uint16_t Of(unsigned index);
  // Records the look of a triangle just kept: mesh `index`, corners
  // `vertices` of that mesh.
  void Keep(unsigned index, const unsigned vertices[3]);
  // Brings the pictures within kMaxLookPixels in all; once, at the end.
  void Finish();

 private:
  struct Impl;
  Impl* impl_;
};

// The looks as bytes after the triangles of the child's answer, and back.
// Decode is false for bytes that do not make whole looks for `triangles`.
std::string EncodeLooks(const ModelLooks& looks);
bool DecodeLooks(std::string_view bytes, std::size_t triangles, ModelLooks& looks);
// The most bytes EncodeLooks gives for a model of `triangles`.
std::uint64_t MaxLooksBytes(std::size_t triangles);

}  // namespace quorvale_import
