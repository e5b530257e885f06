/*
 * Builds small model files of many formats in memory, runs the importer on them and reads back the
 * world it wrote. The generators return a file's whole bytes as a string, so a test usually passes
 * one to WriteFile, gives the path to Import, and hands the output folder to LoadWorldIn. Binary
 * layouts are put together field by field with Put, and glTF buffers are then embedded as Base64
 * data URIs. Many counts, byte offsets and lengths are written out by hand in the text, so a
 * change to the data needs the same change there. LoadWorldIn works through the process's current
 * directory and a global list, so loads must not run side by side.
 */
#include "model_fixtures.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "command_line.h"

namespace import_fixtures {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, with no newline translation. A failed open leaves the
// stream in a failed state, so the one test after the write catches that as well as a failed
// write.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty string, not an exception, so a caller that searches
// the text sees a missing file as text not found.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The room is 5 x 2.5 x 5, so at scale 0.5 it is 2.5 across and at scale 100 it is 500 x 250 x
// 500. The pillar has four sides and no caps, as it runs from floor to ceiling. The ten quads make
// 20 triangles once split. The closing line and point elements have no surface and give a reader
// something to pass over.
std::string BoxRoomObj() {
  return "# a box room with a pillar\n"
         "o room\n"
         // 1-8: the room's corners; 9-16: the pillar's
         "v 0 0 0\nv 5 0 0\nv 5 0 5\nv 0 0 5\n"
         "v 0 2.5 0\nv 5 2.5 0\nv 5 2.5 5\nv 0 2.5 5\n"
         "v 2 0 2\nv 3 0 2\nv 3 0 3\nv 2 0 3\n"
         "v 2 2.5 2\nv 3 2.5 2\nv 3 2.5 3\nv 2 2.5 3\n"
         "f 1 2 3 4\nf 5 8 7 6\n"                         // floor, ceiling
         "f 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n"   // walls
         "o pillar\n"
         "f 9 10 14 13\nf 10 11 15 14\nf 11 12 16 15\nf 12 9 13 16\n"
         "l 1 2\np 3\n";
}

// The bits of i choose the corner: bit 0 is x, bit 1 is y and bit 2 is z. OBJ counts vertices from
// 1, so i = 5 is vertex 6, at (sx, 0, sz).
std::string BoxObj(double sx, double sy, double sz) {
  std::ostringstream s;
  for (int i = 0; i < 8; ++i)
    s << "v " << (i & 1 ? sx : 0) << ' ' << (i & 2 ? sy : 0) << ' ' << (i & 4 ? sz : 0) << '\n';
  // Six quads wound so that their normals point outward. The first, 1 3 4 2, is the z = 0 side and
  // faces towards -z.
  s << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
  return s.str();
}

namespace {

// Three bytes become four digits. A short last group is padded with '=', so the single byte 0x01
// gives n = 0x010000, digits 0 and 16, and the text "AQ==".
std::string Base64(const std::string& bytes) {
  static const char* digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char matters: a byte above 0x7F held in a signed char would be
    // sign-extended and spill ones into the higher bits of n.
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// Appends the value's bytes as they lie in memory. The type decides how many are written, which is
// why callers with a plain literal name it: Put<std::uint16_t>(out, 20) adds two bytes where an
// int would add four.
template <typename T>
void Put(std::string& out, T value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));  // little-endian, as glTF wants
  out.append(raw, sizeof(T));
}

}  // namespace

// Two instances of one triangle, (0,0,0) (1,0,0) (0,0,3), under a root turned -90 degrees about x,
// which takes z to y. The first is only moved along x and rises from 0 to 3. The second is doubled
// and then moved 5 along z, so its top corner goes 3, 6, 11. A reader that drops a parent's
// transform or applies scale after translation gets another height than 11.
std::string TransformedGltf() {
  std::string buffer;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 3.f}) Put(buffer, f);  // 36 bytes
  for (float f : {0.f, 0.f, 1.f, 0.f, 0.f, 1.f}) Put(buffer, f);                 // 24 bytes
  for (std::uint16_t i : {0, 1, 2}) Put(buffer, i);                              // 6 bytes
  // The views sit at 0, 36 and 60, the running sums of the 36, 24 and 6 bytes put above, and
  // byteLength 66 is their total.
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [
    {"name": "z-up", "rotation": [-0.70710678, 0, 0, 0.70710678], "children": [1, 2]},
    {"name": "moved", "translation": [10, 0, 0], "mesh": 0},
    {"name": "scaled", "translation": [0, 0, 5], "scale": [2, 2, 2], "mesh": 0}
  ],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2}]}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, 0], "max": [1, 0, 3]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 24},
    {"buffer": 0, "byteOffset": 60, "byteLength": 6}
  ],
  "buffers": [{"byteLength": 66, "uri": "data:application/octet-stream;base64,)" +
         Base64(buffer) + R"("}]
}
)";
}

// One upright triangle whose material takes its base colour from the given image. The bytes go in
// as they are, labelled image/png, without a check that they are one.
std::string TexturedGltf(const std::string& png) {
  std::string buffer;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) Put(buffer, f);  // 36 bytes
  // glTF puts the texture origin at the upper left, so the corner at y = 0 takes v = 1 and the one
  // at y = 1 takes v = 0, which shows the image upright.
  for (float f : {0.f, 1.f, 1.f, 1.f, 0.f, 0.f}) Put(buffer, f);                 // 24 bytes
  for (std::uint16_t i : {0, 1, 2}) Put(buffer, i);                              // 6 bytes
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2,
                              "material": 0}]}],
  "materials": [{"name": "painted", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}],
  "images": [{"uri": "data:image/png;base64,)" + Base64(png) + R"("}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 24},
    {"buffer": 0, "byteOffset": 60, "byteLength": 6}
  ],
  "buffers": [{"byteLength": 66, "uri": "data:application/octet-stream;base64,)" +
         Base64(buffer) + R"("}]
}
)";
}

namespace {

// The library of one mesh `id`: `corners` corners (x y z each, in
// `positions`) and `triangles` triangles (three corner indices each).
std::string ColladaMesh(const std::string& id, int corners, const std::string& positions,
                        int triangles, const std::string& indices) {
  // The accessor counts corners while the float array counts single numbers: 8 corners give count
  // 8 here and 24 there. The inner ids are fixed, so a document can hold one such mesh without
  // repeating an id.
  const std::string n = std::to_string(corners);
  return R"(  <library_geometries>
    <geometry id=")" + id + R"("><mesh>
      <source id="pos"><float_array id="pos-a" count=")" + std::to_string(3 * corners) + R"(">)" +
         positions + R"(</float_array>
        <technique_common><accessor source="#pos-a" count=")" + n + R"(" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="verts"><input semantic="POSITION" source="#pos"/></vertices>
      <triangles count=")" + std::to_string(triangles) +
         R"("><input semantic="VERTEX" source="#verts" offset="0"/><p>)" + indices +
         R"(</p></triangles>
    </mesh></geometry>
  </library_geometries>
)";
}

// The visual scene "scene": one node holding the geometry `id`.
std::string ColladaSceneOf(const std::string& id) {
  return R"(  <library_visual_scenes>
    <visual_scene id="scene"><node id="n"><instance_geometry url="#)" + id +
         R"("/></node></visual_scene>
  </library_visual_scenes>
)";
}

// A COLLADA document: `asset` (its unit, its up axis), then `libraries`,
// which hold the visual scene "scene" it shows.
std::string ColladaDocument(const std::string& asset, const std::string& libraries) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset>)" + asset + R"(</asset>
)" + libraries + R"(  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

}  // namespace

// The triangle rises 3 along z, the declared up axis, and has no extent in y, so a reader that
// ignores up_axis leaves it lying flat.
std::string ZUpCollada() {
  return ColladaDocument(R"(<unit name="meter" meter="1"/><up_axis>Z_UP</up_axis>)",
                         ColladaMesh("tri", 3, "0 0 0 1 0 0 0 0 3", 1, "0 1 2") +
                             ColladaSceneOf("tri"));
}

// Chunks nest, and a chunk's length covers all it contains, so the innermost are built first. Here
// the vertex chunk is 6 + 38 = 44 bytes and the face chunk 6 + 10 = 16, which makes the mesh 66,
// the object with its two-byte name 74, and the whole file 96.
std::string ZUp3ds() {
  // A chunk: its id, its length with the six bytes of this header, its body.
  auto chunk = [](std::uint16_t id, const std::string& body) {
    std::string out;
    Put(out, id);
    Put(out, static_cast<std::uint32_t>(6 + body.size()));
    return out + body;
  };
  std::string vertices, faces, version;
  Put<std::uint16_t>(vertices, 3);
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 3.f}) Put(vertices, f);
  Put<std::uint16_t>(faces, 1);
  for (std::uint16_t i : {0, 1, 2, 0}) Put(faces, i);  // three corners and the face's flags
  Put<std::uint32_t>(version, 3);
  std::string mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
  // The length is passed so that the name's closing zero is kept; from the bare literal the string
  // would stop at "t".
  std::string object = chunk(0x4000, std::string("t\0", 2) + mesh);
  return chunk(0x4D4D, chunk(0x0002, version) + chunk(0x3D3D, object));
}

// UpAxis 2 is z, and the triangle (0,0,0) (1,0,0) (0,2,3) rises 3 along it. A unit scale of 1
// means centimetres, so its real height is 0.03 m. In the index list the last corner of a polygon
// is stored as its bitwise complement, so -3 stands for corner 2. The connections hang geometry
// 100 on model 200 and the model on the root, 0.
std::string ZUpFbx() {
  return "; FBX 7.4.0 project file\n"
         "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n}\n"
         "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
         "\t\tP: \"UpAxis\", \"int\", \"Integer\", \"\",2\n"
         "\t\tP: \"UpAxisSign\", \"int\", \"Integer\", \"\",1\n"
         "\t\tP: \"FrontAxis\", \"int\", \"Integer\", \"\",1\n"
         "\t\tP: \"FrontAxisSign\", \"int\", \"Integer\", \"\",-1\n"
         "\t\tP: \"CoordAxis\", \"int\", \"Integer\", \"\",0\n"
         "\t\tP: \"CoordAxisSign\", \"int\", \"Integer\", \"\",1\n"
         "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",1\n"
         "\t}\n}\n"
         "Objects:  {\n"
         "\tGeometry: 100, \"Geometry::tri\", \"Mesh\" {\n"
         "\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,2,3\n\t\t}\n"
         "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n"
         "\t\tGeometryVersion: 124\n\t}\n"
         "\tModel: 200, \"Model::tri\", \"Mesh\" {\n\t\tVersion: 232\n\t}\n"
         "}\n"
         "Connections:  {\n\tC: \"OO\",200,0\n\tC: \"OO\",100,200\n}\n";
}

// A quad and a triangle, three triangles once the quad is split, with texture coordinates on the
// vertices. The rows carry no labels: they must follow the header's order and counts, five
// vertices and then two faces, each face beginning with its number of corners.
std::string TexturedPly() {
  return "ply\nformat ascii 1.0\n"
         "element vertex 5\n"
         "property float x\nproperty float y\nproperty float z\n"
         "property float s\nproperty float t\n"
         "element face 2\nproperty list uchar int vertex_indices\n"
         "end_header\n"
         "0 0 0 0 0\n1 0 0 0.25 0\n1 1 0 0.25 0.5\n0 1 0 0 0.5\n0.5 0.5 2 1 1\n"
         "4 0 1 2 3\n3 0 1 4\n";
}

// Gives 2 x quadsX x quadsZ triangles: 250 by 200 makes 100000, and 40 by 40 makes 3200.
// Neighbours name the same vertices, which gives a simplifier shared edges to collapse. The
// heights stay between 0 and 2.
std::string RippledGridObj(int quadsX, int quadsZ) {
  std::ostringstream s;
  for (int z = 0; z <= quadsZ; ++z)
    for (int x = 0; x <= quadsX; ++x)
      s << "v " << x << ' ' << 1 + std::sin(x * 0.05) * std::cos(z * 0.07) << ' ' << z << '\n';
  // The vertex number of a grid point, row by row and counted from 1. A row has quadsX + 1 points,
  // so with 250 quads across, point (0, 1) is vertex 252.
  auto at = [&](int x, int z) { return z * (quadsX + 1) + x + 1; };
  for (int z = 0; z < quadsZ; ++z)
    for (int x = 0; x < quadsX; ++x)
      s << "f " << at(x, z) << ' ' << at(x + 1, z) << ' ' << at(x + 1, z + 1) << '\n'
        << "f " << at(x, z) << ' ' << at(x + 1, z + 1) << ' ' << at(x, z + 1) << '\n';
  return s.str();
}

// Triangles one unit wide, placed two units apart on a square grid, so no two touch or share a
// vertex.
std::string LooseTrianglesObj(int count) {
  std::ostringstream s;
  // Rounding up leaves room for the whole count: 33000 gives 182 to a row. Triangle 200 then falls
  // in column 18 of row 1, at x = 36 and z = 2. With a count of 0 the side is 0 too, but the loop
  // that divides by it does not run.
  int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    double x = (i % side) * 2.0, z = (i / side) * 2.0;
    s << "v " << x << " 0 " << z << "\nv " << x + 1 << " 0 " << z << "\nv " << x << " 1 " << z
      << '\n';
  }
  // Triangle i owns the three vertices from 3 * i + 1 on, in the order they were written.
  for (int i = 0; i < count; ++i) s << "f " << 3 * i + 1 << ' ' << 3 * i + 2 << ' ' << 3 * i + 3 << '\n';
  return s.str();
}

namespace {

// The 12 triangles of a closed box, outward faces wound counter-clockwise.
constexpr int kBoxFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                  {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

// The same corner numbering as BoxObj but from 0, which is what kBoxFaces indexes.
std::array<double, 3> BoxCorner(int i, double sx, double sy, double sz) {
  return {i & 1 ? sx : 0, i & 2 ? sy : 0, i & 4 ? sz : 0};
}

// The stb writers may hand over an image in several pieces, so this appends to the string behind
// `context` and does not assign.
void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `rgb` is packed as 0xRRGGBB, and each cast keeps the low eight bits: 0x336699 becomes 51, 102,
// 153. Rows follow one another without padding, so a row is width * 3 bytes.
std::vector<unsigned char> Pixels(int width, int height, unsigned rgb) {
  std::vector<unsigned char> p(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < p.size(); i += 3) {
    p[i] = static_cast<unsigned char>(rgb >> 16);
    p[i + 1] = static_cast<unsigned char>(rgb >> 8);
    p[i + 2] = static_cast<unsigned char>(rgb);
  }
  return p;
}

}  // namespace

// A binary STL: an 80-byte header, a count, then 50 bytes a triangle, which makes 2500084 bytes
// for 50000. Corners are whole numbers, the first in [0, side) on each axis and the other two up
// to reach - 1 beyond it. With side 20 there are only 8000 places for a first corner, so many
// triangles meet at points without forming a proper surface. Some come out flat or repeated, so a
// test must drop those before it counts. `side` and `reach` must be positive.
std::string TangledSoupStl(int count, int side, int reach) {
  // The zeroed header also keeps the file from starting with "solid", the word that opens a text
  // STL.
  std::string s(80, '\0');
  Put(s, static_cast<std::uint32_t>(count));
  std::uint32_t state = 12345;
  const auto next = [&](int below) {
    state = state * 1664525u + 1013904223u;  // a fixed sequence, the same on every machine
    // The low bits of such a generator repeat after short periods, so eight are dropped before the
    // remainder is taken. The result runs from 0 to below - 1.
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
  };
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < 3; ++k) Put(s, 0.0f);  // the normal, which readers work out
    // A braced list is evaluated from left to right, so the three draws go to x, y and z in a
    // fixed order. As arguments of a function call they could be drawn in another order by another
    // compiler.
    const int first[3] = {next(side), next(side), next(side)};
    for (int k = 0; k < 3; ++k) Put(s, static_cast<float>(first[k]));
    for (int corner = 1; corner < 3; ++corner)
      for (int k = 0; k < 3; ++k) Put(s, static_cast<float>(first[k] + next(reach)));
    Put(s, std::uint16_t{0});
  }
  return s;
}

// A text STL, which repeats the coordinates of every corner and names neither a unit nor an up
// axis, so the importer has to settle both. The zero normals leave the facing to the winding.
std::string BoxStl(double sx, double sy, double sz) {
  std::ostringstream s;
  s << "solid box\n";
  for (const auto& f : kBoxFaces) {
    s << "facet normal 0 0 0\nouter loop\n";
    for (int c : f) {
      auto p = BoxCorner(c, sx, sy, sz);
      s << "vertex " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
    s << "endloop\nendfacet\n";
  }
  s << "endsolid box\n";
  return s.str();
}

// A box of 50 x 40 x 180 with z up and a unit of 0.01 m, so it stands 1.8 m tall at real size. Its
// 8 corners and 12 triangles must match the counts passed to ColladaMesh.
std::string CentimetreCollada() {
  std::ostringstream pos, idx;
  for (int i = 0; i < 8; ++i) {
    auto p = BoxCorner(i, 50, 40, 180);
    pos << p[0] << ' ' << p[1] << ' ' << p[2] << ' ';
  }
  for (const auto& f : kBoxFaces) idx << f[0] << ' ' << f[1] << ' ' << f[2] << ' ';
  return ColladaDocument(R"(<unit name="centimeter" meter="0.01"/><up_axis>Z_UP</up_axis>)",
                         ColladaMesh("box", 8, pos.str(), 12, idx.str()) + ColladaSceneOf("box"));
}

std::string Png(int width, int height, unsigned rgb) {
  std::string out;
  auto p = Pixels(width, height, rgb);
  // The last argument is the length of a row in bytes, which matches the unpadded rows of Pixels.
  stbi_write_png_to_func(AppendToString, &out, width, height, 3, p.data(), width * 3);
  return out;
}

// JPEG is lossy even at quality 95, so a decoded pixel may differ a little from `rgb` and should
// be compared with a tolerance.
std::string Jpeg(int width, int height, unsigned rgb) {
  std::string out;
  auto p = Pixels(width, height, rgb);
  stbi_write_jpg_to_func(AppendToString, &out, width, height, 3, p.data(), 95);
  return out;
}

std::string Tga(int width, int height, unsigned rgb) {
  std::string out;
  auto p = Pixels(width, height, rgb);
  stbi_write_tga_to_func(AppendToString, &out, width, height, 3, p.data());
  return out;
}

namespace {

// A y-up document of one triangle "tri" and `body`, which holds the scene.
std::string Collada(const std::string& body) {
  return ColladaDocument("<up_axis>Y_UP</up_axis>",
                         ColladaMesh("tri", 3, "0 0 0 1 0 0 0 1 0", 1, "0 1 2") + body);
}

}  // namespace

// Node a holds the triangle and instances b, and b instances a again, so the scene has no finite
// expansion. A reader that follows instances must notice the cycle to come to an end.
std::string SelfInstancingCollada() {
  return Collada(R"(  <library_nodes>
    <node id="a"><instance_geometry url="#tri"/><instance_node url="#b"/></node>
    <node id="b"><instance_node url="#a"/></node>
  </library_nodes>
  <library_visual_scenes>
    <visual_scene id="scene"><node id="top"><instance_node url="#a"/></node></visual_scene>
  </library_visual_scenes>
)");
}

// Each level instances the one below twice, once in place and once moved by 1 along x, so the file
// grows by one line a level while the triangles double: 20 levels stand for 1048576. Level 0 is a
// single triangle. Moves add up alike on different paths, so at level 2 the copies lie at 0, 1, 1
// and 2.
std::string DoublingCollada(int levels) {
  std::ostringstream s;
  s << "  <library_nodes>\n    <node id=\"n0\"><instance_geometry url=\"#tri\"/></node>\n";
  for (int i = 1; i <= levels; ++i)
    s << "    <node id=\"n" << i << "\"><instance_node url=\"#n" << i - 1
      << "\"/><node><translate>1 0 0</translate><instance_node url=\"#n" << i - 1
      << "\"/></node></node>\n";
  s << "  </library_nodes>\n  <library_visual_scenes>\n    <visual_scene id=\"scene\"><node>"
       "<instance_node url=\"#n" << levels << "\"/></node></visual_scene>\n"
       "  </library_visual_scenes>\n";
  return Collada(s.str());
}

namespace {

// `nodes` is the JSON inside the node array; its first entry is the scene's root, and some node
// must name mesh 0. The declared 42 bytes are those of TriangleBuffer. AnimatedGltf finds pieces
// of this text by exact match, spaces included, so the two must be changed together.
std::string GltfTriangle(const std::string& nodes, const std::string& uri) {
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [)" + nodes + R"(],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 6}
  ],
  "buffers": [{"byteLength": 42, "uri": ")" + uri + R"("}]
}
)";
}

}  // namespace

// One accessor declares `count` elements but stores only three, as a sparse accessor without a
// base view, whose other elements are zero by the glTF rules. The file thus stays small however
// large the count: a million positions are three stored ones and 999997 implied. With `indexed`
// the sparse accessor is the index list, otherwise the positions. The three sparse entries need a
// count of at least 3.
std::string SparseGltf(int mode, std::uint64_t count, bool indexed) {
  // Three corners and three indices; the sparse accessor's indices and
  // values both come from them.
  std::string buffer;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) Put(buffer, f);
  // These are 32-bit because the sparse accessor reads view 1 as component type 5125. That makes
  // 36 + 12 = 48 bytes.
  for (std::uint32_t i : {0u, 1u, 2u}) Put(buffer, i);
  const std::string n = std::to_string(count);
  // Left open after the values' bufferView, so each use adds its view number and closes the
  // values, the sparse object and the accessor.
  const std::string sparse =
      R"("sparse": {"count": 3, "indices": {"bufferView": 1, "componentType": 5125}, "values": {"bufferView": )";
  const std::string accessors =
      indexed ? R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"componentType": 5125, "count": )" + n + R"(, "type": "SCALAR", )" + sparse + "1}}}"
              : R"({"componentType": 5126, "count": )" + n +
                    R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0], )" + sparse + "0}}}";
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, )" +
         (indexed ? std::string(R"("indices": 1, )") : std::string()) + R"("mode": )" +
         std::to_string(mode) + R"(}]}],
  "accessors": [
    )" + accessors + R"(
  ],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 12}
  ],
  "buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,)" + Base64(buffer) +
         R"("}]
}
)";
}

// The scene holds no geometry, only one mesh node for each path given. The paths go into XML
// attributes unescaped, so they must be free of quotes, ampersands and angle brackets.
std::string IrrlichtScene(const std::vector<std::string>& meshes) {
  std::string s = "<?xml version=\"1.0\"?>\n<irr_scene>\n"
                  "  <attributes><string name=\"Name\" value=\"root\"/></attributes>\n";
  for (const std::string& mesh : meshes)
    s += "  <node type=\"mesh\">\n    <attributes>\n"
         "      <string name=\"Name\" value=\"part\"/>\n"
         "      <vector3d name=\"Position\" value=\"0.000000, 0.000000, 0.000000\"/>\n"
         "      <string name=\"Mesh\" value=\"" + mesh + "\"/>\n"
         "    </attributes>\n  </node>\n";
  return s + "</irr_scene>\n";
}

// Nine floats and three 16-bit indices, 36 + 6 = 42 bytes, laid out as the views of GltfTriangle
// expect.
std::string TriangleBuffer() {
  std::string buffer;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) Put(buffer, f);
  for (std::uint16_t i : {0, 1, 2}) Put(buffer, i);
  return buffer;
}

// The address goes in unchecked and unescaped, so a test can point the buffer at whatever it wants
// the reader to meet.
std::string GltfWithBufferUri(const std::string& uri) {
  return GltfTriangle(R"({"mesh": 0})", uri);
}

// A chain in which each node's only child is the next and the last holds the mesh. Depth 3 gives
// children [1], children [2], mesh 0. Depth must be at least 1, since the scene names node 0.
std::string DeepGltf(int depth) {
  std::string nodes;
  for (int i = 0; i < depth; ++i)
    nodes += (i ? ",\n" : "") +
             (i + 1 < depth ? R"({"children": [)" + std::to_string(i + 1) + "]}" : R"({"mesh": 0})");
  return GltfTriangle(nodes, "data:application/octet-stream;base64," + Base64(TriangleBuffer()));
}

// Edits the text of GltfTriangle to add an animation whose key times and values are accessors 2
// and 3, both with a count of 0. If a searched piece is no longer found, find returns npos and
// replace throws std::out_of_range, so a mismatch with GltfTriangle stops the test.
std::string AnimatedGltf() {
  std::string buffer = TriangleBuffer();
  // The 42 bytes become 44, so that the floats of the new view start aligned; with two of them the
  // buffer ends at the 52 bytes declared below.
  buffer += std::string(2, '\0');  // to a multiple of four
  for (float f : {0.f, 1.f}) Put(buffer, f);  // 44: the key times (none used)
  const std::string nodes = R"({"mesh": 0, "name": "moving"})";
  std::string gltf = GltfTriangle(nodes, "data:application/octet-stream;base64," + Base64(buffer));
  // The buffer grew, and a sampler of no keys joins it.
  const std::string length = R"("byteLength": 42, "uri")";
  gltf.replace(gltf.find(length), length.size(), R"("byteLength": 52, "uri")");
  // Searched from the back, since the animations belong before the brace that closes the whole
  // document.
  const std::string end = "\n}\n";
  gltf.replace(gltf.rfind(end), end.size(), R"(,
  "animations": [{"channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}],
                  "samplers": [{"input": 2, "output": 3}]}]
}
)");
  const std::string views = R"({"buffer": 0, "byteOffset": 36, "byteLength": 6})";
  gltf.replace(gltf.find(views), views.size(), std::string(views) + R"(,
    {"buffer": 0, "byteOffset": 44, "byteLength": 8})");
  const std::string accessors = R"({"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"})";
  gltf.replace(gltf.find(accessors), accessors.size(), std::string(accessors) + R"(,
    {"bufferView": 2, "componentType": 5126, "count": 0, "type": "SCALAR", "min": [0], "max": [1]},
    {"bufferView": 2, "componentType": 5126, "count": 0, "type": "VEC3"})");
  return gltf;
}

// An archive of one uncompressed entry: local header, data, central directory, end record. A
// 5-letter name with 10 bytes puts the directory at 30 + 5 + 10 = 45, makes it 46 + 5 = 51 long,
// and ends the file at 118 with the 22-byte end record.
std::string StoredZip(const std::string& name, const std::string& bytes) {
  const auto crc = static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  const auto size = static_cast<std::uint32_t>(bytes.size());
  // The run of fields that the local and the central header share in the same order. The size is
  // written twice, as packed and as unpacked, because stored data has the same length in both.
  auto common = [&](std::string& out) {
    Put<std::uint16_t>(out, 20);  // version needed
    Put<std::uint16_t>(out, 0);   // flags
    Put<std::uint16_t>(out, 0);   // stored
    Put<std::uint16_t>(out, 0);   // time
    Put<std::uint16_t>(out, 0x21);  // date: 1980-01-01
    Put(out, crc);
    Put(out, size);
    Put(out, size);
    Put(out, static_cast<std::uint16_t>(name.size()));
    Put<std::uint16_t>(out, 0);  // extra
  };
  std::string zip;
  Put<std::uint32_t>(zip, 0x04034b50u);
  common(zip);
  zip += name + bytes;
  // Taken before the directory's first byte is added, as the end record must give its offset; its
  // length is the difference once the name is in.
  const auto central = static_cast<std::uint32_t>(zip.size());
  Put<std::uint32_t>(zip, 0x02014b50u);
  Put<std::uint16_t>(zip, 20);  // made by
  common(zip);
  Put<std::uint16_t>(zip, 0);  // comment
  Put<std::uint16_t>(zip, 0);  // disk
  Put<std::uint16_t>(zip, 0);  // internal attributes
  Put<std::uint32_t>(zip, 0);  // external attributes
  Put<std::uint32_t>(zip, 0);  // offset of the local header
  zip += name;
  const auto centralSize = static_cast<std::uint32_t>(zip.size()) - central;
  Put<std::uint32_t>(zip, 0x06054b50u);
  // Two disk numbers, then the number of entries on this disk and in total.
  Put<std::uint16_t>(zip, 0);
  Put<std::uint16_t>(zip, 0);
  Put<std::uint16_t>(zip, 1);
  Put<std::uint16_t>(zip, 1);
  Put(zip, centralSize);
  Put(zip, central);
  Put<std::uint16_t>(zip, 0);
  return zip;
}

namespace {

// Raw deflate of `bytes` from a fresh compressor, ended by a full flush
// but not as the last block: such pieces, each free of what came before,
// make one stream when put one after the other and closed by an empty
// last block.
std::string DeflatedPiece(const std::string& bytes) {
  // Without this an empty head or tail would still add a flush marker to the stream.
  if (bytes.empty()) return {};
  z_stream z{};
  // Negative window bits ask for raw deflate without the zlib header and checksum, which is how
  // zip entries store it.
  if (::deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // The bound is for a stream finished in one call; the 64 spare bytes leave room for the flush
  // marker.
  std::string out(::deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // A full flush ends on a byte boundary and forgets earlier data, so a piece can be copied behind
  // another, even behind itself.
  const int status = ::deflate(&z, Z_FULL_FLUSH);
  out.resize(out.size() - z.avail_out);
  ::deflateEnd(&z);
  // Z_OK is the success here, as the stream is not finished and Z_STREAM_END does not come. The
  // compressor is released before the throw, so a failure does not leak it.
  if (status != Z_OK || z.avail_in != 0) throw std::runtime_error("deflate failed");
  return out;
}

// `crc` and `size` describe the unpacked bytes; the packed size is the length of `deflated`.
struct ZipEntry {
  std::string name;
  std::string deflated;
  std::uint32_t crc = 0, size = 0;
};

// `head`, `chunk` `times` over, then `tail`, deflated, without ever
// holding what it unpacks to.
ZipEntry Repeating(const std::string& name, const std::string& head, const std::string& chunk,
                   std::uint32_t times, const std::string& tail) {
  const auto crcOf = [](const std::string& b) {
    return ::crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size()));
  };
  ZipEntry e{name, DeflatedPiece(head), static_cast<std::uint32_t>(crcOf(head)),
             static_cast<std::uint32_t>(head.size())};
  // The chunk is compressed once and its piece copied, so the cost in time and memory follows the
  // packed size.
  const std::string piece = times > 0 ? DeflatedPiece(chunk) : std::string();
  const uLong chunkCrc = crcOf(chunk);
  uLong crc = e.crc;
  for (std::uint32_t i = 0; i < times; ++i) {
    e.deflated += piece;
    // Joins the checksum so far with the chunk's own, given the chunk's length, without going
    // through its bytes again.
    crc = ::crc32_combine(crc, chunkCrc, static_cast<z_off_t>(chunk.size()));
  }
  e.deflated += DeflatedPiece(tail);
  crc = ::crc32_combine(crc, crcOf(tail), static_cast<z_off_t>(tail.size()));
  e.deflated += std::string("\x03\x00", 2);  // the last block, empty
  e.crc = static_cast<std::uint32_t>(crc);
  // The product is formed in 64 bits, but zip's field has 32, so the unpacked total must stay
  // below 4 GiB.
  e.size = static_cast<std::uint32_t>(head.size() + std::uint64_t{chunk.size()} * times + tail.size());
  return e;
}

// The directory is gathered alongside the entries and added after the last one, since it must
// follow all their data.
std::string DeflatedZip(const std::vector<ZipEntry>& entries) {
  std::string zip, central;
  for (const ZipEntry& e : entries) {
    auto common = [&](std::string& out) {
      Put<std::uint16_t>(out, 20);    // version needed
      Put<std::uint16_t>(out, 0);     // flags
      Put<std::uint16_t>(out, 8);     // deflated
      Put<std::uint16_t>(out, 0);     // time
      Put<std::uint16_t>(out, 0x21);  // date: 1980-01-01
      Put(out, e.crc);
      Put(out, static_cast<std::uint32_t>(e.deflated.size()));
      Put(out, e.size);
      Put(out, static_cast<std::uint16_t>(e.name.size()));
      Put<std::uint16_t>(out, 0);  // extra
    };
    // Taken before the entry's signature is written; its directory record uses it to point back to
    // the local header.
    const auto offset = static_cast<std::uint32_t>(zip.size());
    Put<std::uint32_t>(zip, 0x04034b50u);
    common(zip);
    zip += e.name + e.deflated;
    Put<std::uint32_t>(central, 0x02014b50u);
    Put<std::uint16_t>(central, 20);  // made by
    common(central);
    Put<std::uint16_t>(central, 0);  // comment
    Put<std::uint16_t>(central, 0);  // disk
    Put<std::uint16_t>(central, 0);  // internal attributes
    Put<std::uint32_t>(central, 0);  // external attributes
    Put(central, offset);
    central += e.name;
  }
  const auto at = static_cast<std::uint32_t>(zip.size());
  zip += central;
  Put<std::uint32_t>(zip, 0x06054b50u);
  Put<std::uint16_t>(zip, 0);
  Put<std::uint16_t>(zip, 0);
  Put(zip, static_cast<std::uint16_t>(entries.size()));
  Put(zip, static_cast<std::uint16_t>(entries.size()));
  Put(zip, static_cast<std::uint32_t>(central.size()));
  Put(zip, at);
  Put<std::uint16_t>(zip, 0);
  return zip;
}

}  // namespace

// A 3MF package whose triangles all name the same three vertices. They come in chunks of 4096 and
// the division rounds down, so 10000 gives 2 chunks, 8192 triangles, and fewer than 4096 gives
// none. A line is 33 bytes and a chunk 135168, so the 4 GiB limit is met at some 130 million
// triangles.
std::string ManyTriangles3mf(std::uint32_t triangles) {
  constexpr std::uint32_t kChunk = 4096;
  std::string chunk;
  for (std::uint32_t i = 0; i < kChunk; ++i) chunk += "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n";
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?>
<model unit="millimeter" xml:lang="en-US" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">
<resources><object id="1" type="model"><mesh><vertices>
<vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/><vertex x="0" y="1" z="0"/>
</vertices><triangles>
)";
  const std::string tail =
      "</triangles></mesh></object></resources><build><item objectid=\"1\"/></build></model>\n";
  const std::string types = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/></Types>)";
  const std::string rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Target="/3D/3dmodel.model" Id="rel0" Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>)";
  // The two package parts are plain text, so they go through Repeating with no repeats.
  return DeflatedZip({Repeating("[Content_Types].xml", types, "", 0, ""),
                      Repeating("_rels/.rels", rels, "", 0, ""),
                      Repeating("3D/3dmodel.model", head, chunk, triangles / kChunk, tail)});
}

// The header's total is true, 12 + 8 + 28 = 48 bytes, while the chunk claims 0xFFFFFFF0. Adding
// the 20 bytes before it in 32 bits wraps round to 4, so a reader has to compare the length with
// the bytes that are left.
std::string GlbWithHugeJsonLength() {
  std::string json = R"({"asset":{"version":"2.0"}})";
  while (json.size() % 4) json += ' ';
  std::string glb = "glTF";
  Put<std::uint32_t>(glb, 2);
  Put<std::uint32_t>(glb, static_cast<std::uint32_t>(12 + 8 + json.size()));
  Put<std::uint32_t>(glb, 0xFFFFFFF0u);  // the chunk's length: a lie
  Put<std::uint32_t>(glb, 0x4E4F534Au);  // "JSON"
  return glb + json;
}

// Runs the importer inside the test process with its output caught in strings. An empty `shipped`
// stands for the data folder of the source tree.
Run Import(const std::vector<std::string>& args, const fs::path& shipped) {
  std::vector<const char*> argv{"quorvale-import"};
  // Taken by reference because argv keeps pointers into the strings of `args`; pointers into a
  // loop copy would dangle.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Run run;
  run.status = quorvale_import::Main(static_cast<int>(argv.size()), argv.data(),
                                     shipped.empty() ? fs::path(QUORVALE_SOURCE_DIR) / "data" : shipped,
                                     out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// LoadWorld takes no path and reads from the current directory, so that is switched to `folder`
// and put back on both ways out; otherwise a failed load would leave later relative paths
// resolving in the wrong place. The triangles are returned as a copy of the global list, so a
// second load does not change the first result.
std::vector<OGLUtils::WorldTriangle> LoadWorldIn(const fs::path& folder) {
  fs::path back = fs::current_path();
  fs::current_path(folder);
  try {
    OGLUtils::LoadWorld();
  } catch (...) {
    fs::current_path(back);
    throw;
  }
  fs::current_path(back);
  return OGLUtils::WorldTriangles;
}

}  // namespace import_fixtures
