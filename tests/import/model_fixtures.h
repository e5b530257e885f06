// Models the importer's tests write for themselves, and running the tool
// on them in-process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "world/world.h"

namespace import_fixtures {

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// The little-endian 32-bit number at `at` in a file's bytes.
inline std::uint32_t At32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(
      base::LittleEndian32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
}

// A room 5 wide (x), 2.5 high (y) and 5 deep (z) with a corner at the
// origin: floor, ceiling and four walls as quads, and a square pillar of
// side 1 from (2, 2) to (3, 3) in x, z as four quads: 20 triangles of
// 110 square units in all. One line and one point, which are dropped.
std::string BoxRoomObj();

// A closed box from the origin to (sx, sy, sz): 12 triangles.
std::string BoxObj(double sx, double sy, double sz);

// glTF 2.0 with the buffer inline: one triangle (0,0,0) (1,0,0) (0,0,3)
// with u, v (0,0) (1,0) (0,1), authored z-up and set y-up by a root node
// rotated -90 degrees about x, which holds two instances: one moved by
// (10, 0, 0), one scaled by 2 and moved by (0, 0, 5).
std::string TransformedGltf();

// glTF 2.0 of one triangle (0,0,0) (1,0,0) (0,1,0) whose material's base
// colour is `png`, embedded as a data URI.
std::string TexturedGltf(const std::string& png);

// COLLADA declaring Z_UP, one triangle (0,0,0) (1,0,0) (0,0,3).
std::string ZUpCollada();

// Binary 3DS, z up as its editors write it: one triangle (0,0,0) (1,0,0)
// (0,0,3).
std::string ZUp3ds();

// ASCII FBX whose axis system is z up (front -y, right x), one triangle
// (0,0,0) (1,0,0) (0,2,3): its up axis arrives as scene metadata only.
std::string ZUpFbx();

// ASCII PLY: a unit quad in z = 0 and a triangle to the apex (0.5, 0.5, 2),
// each corner with s, t: 3 triangles.
std::string TexturedPly();

// A rippled grid of quadsX x quadsZ quads (2 triangles each) spanning
// 0..quadsX by 0..quadsZ, heights between 0 and 2.
std::string RippledGridObj(int quadsX, int quadsZ);

// `count` triangles sharing no corner, side by side on a grid.
std::string LooseTrianglesObj(int count);

// Binary STL of `count` triangles whose corners are points of a lattice,
// picked by a fixed pseudo-random sequence: the first anywhere in a cube
// `side` points wide, the other two less than `reach` points from it in
// x, y and z. A soup in which each corner is shared by many triangles
// across edges that belong to more than two, so that no edge collapses;
// clustering its corners on a grid keeps many of its triangles when they
// are small (a small reach), none when they are large.
std::string TangledSoupStl(int count, int side, int reach);

// ASCII STL of a closed box `sx` x `sy` x `sz` from the origin, made z up
// as CAD and printing write them (a tower when sz is the largest).
std::string BoxStl(double sx, double sy, double sz);

// COLLADA in centimetres, Z_UP: a closed box 50 x 40 (x, y) and 180 high.
std::string CentimetreCollada();

// glTF of one triangle with an animation whose only channel has no keys:
// Assimp's check of the scene refuses it unless the animation is dropped.
std::string AnimatedGltf();

// A PNG, a JPEG or a TGA of `width` x `height` pixels, all of one colour
// (red, green, blue), encoded by stb_image_write.
std::string Png(int width, int height, unsigned rgb);
std::string Jpeg(int width, int height, unsigned rgb);
std::string Tga(int width, int height, unsigned rgb);

// Hostile models, each small, for the reader's confinement and limits.
// COLLADA whose node instances itself: endless nesting.
std::string SelfInstancingCollada();
// COLLADA of `levels` library nodes, each instancing the one below twice:
// 2^levels triangles from a few kilobytes.
std::string DoublingCollada(int levels);
// A zip archive holding `bytes` as the file `name`, stored uncompressed:
// a .zae when it holds a COLLADA file.
std::string StoredZip(const std::string& name, const std::string& bytes);
// glTF of `count` primitives' worth of data from a few hundred bytes: a
// sparse accessor, which a reader fills with zeros but for the three
// values it gives. `mode` is glTF's (4 triangles, 5 a strip); `indexed`
// puts the count on the indices of three corners, else on the corners.
std::string SparseGltf(int mode, std::uint64_t count, bool indexed);
// An Irrlicht scene (.irr) of one mesh node for each of `meshes`, the
// file it names.
std::string IrrlichtScene(const std::vector<std::string>& meshes);
// A 3MF package (a zip of XML) whose model lists `triangles` (a multiple
// of 4096) triangles over three corners, deflated: 2^24 of them in about
// 1.6 MB, which unpack to some 570 MB of XML.
std::string ManyTriangles3mf(std::uint32_t triangles);
// glTF whose nodes form one chain `depth` deep, the last holding a triangle.
std::string DeepGltf(int depth);
// glTF of one triangle whose buffer is the file `uri` (any text).
std::string GltfWithBufferUri(const std::string& uri);
// The 60 bytes of that buffer: three corners and their indices.
std::string TriangleBuffer();
// GLB whose JSON chunk claims 0xFFFFFFF0 bytes.
std::string GlbWithHugeJsonLength();

struct Run {
  int status = -1;
  std::string out, err;
};
// quorvale-import with `args`, in-process, with the source tree's pictures
// as the shipped ones unless `shipped` is given.
Run Import(const std::vector<std::string>& args, const std::filesystem::path& shipped = {});

// The program's own loader run on FOLDER/data/world.txt.
std::vector<OGLUtils::WorldTriangle> LoadWorldIn(const std::filesystem::path& folder);

}  // namespace import_fixtures
