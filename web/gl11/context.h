// The GL 1.1 state the layer keeps itself, and the pieces the files of the
// layer share. One context at a time: the game makes one and keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "gl11.h"
#include "matrix.h"

namespace gl11 {

// GL 1.1 constants the layer handles that the game does not name.
inline constexpr GLenum kPoints = 0x0000;
inline constexpr GLenum kTriangleFan = 0x0006;
inline constexpr GLenum kLight0 = 0x4000;
inline constexpr GLenum kSpecular = 0x1202;
inline constexpr GLenum kSpotDirection = 0x1204;
inline constexpr GLenum kSpotExponent = 0x1205;
inline constexpr GLenum kSpotCutoff = 0x1206;
inline constexpr GLenum kConstantAttenuation = 0x1207;
inline constexpr GLenum kLinearAttenuation = 0x1208;
inline constexpr GLenum kQuadraticAttenuation = 0x1209;
inline constexpr GLenum kEyeLinear = 0x2400;
inline constexpr GLenum kTexture = 0x1702;
inline constexpr GLenum kCompileAndExecute = 0x1301;
inline constexpr GLenum kV3F = 0x2A21;
inline constexpr GLenum kT2F_N3F_V3F = 0x2A2B;
inline constexpr GLenum kCullFace = 0x0B44;
inline constexpr GLbitfield kEnableBit = 0x00002000;
inline constexpr int kLights = 8;

// One vertex as the shaders take it.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float texcoord[2];
};

// Which of a draw's attributes each vertex carries; the others come from
// the current values when it is drawn (a list's vertices name only what
// the list itself set).
enum Carried : unsigned { kNormal = 1, kColor = 2, kTexCoord = 4, kAll = 7 };

struct Light {
  std::array<float, 4> ambient{0, 0, 0, 1};
  std::array<float, 4> diffuse{0, 0, 0, 1};
  std::array<float, 4> specular{0, 0, 0, 1};
  std::array<float, 4> position{0, 0, 1, 0};  // eye coordinates
  std::array<float, 3> spotDirection{0, 0, -1};
  float spotExponent = 0, spotCutoff = 180;
  std::array<float, 3> attenuation{1, 0, 0};  // constant, linear, quadratic
};

struct Enables {
  bool texture2d = false, depthTest = false, blend = false, cullFace = false;
  bool lighting = false, colorMaterial = false, texGenS = false, texGenT = false;
  std::array<bool, kLights> light{};
};

struct ClientArrays {
  const unsigned char* vertex = nullptr;  // three floats
  const unsigned char* normal = nullptr;
  const unsigned char* texcoord = nullptr;  // two floats
  const unsigned char* color = nullptr;  // four floats
  int stride = 0;
};

struct Current {
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 4> color{1, 1, 1, 1};
  std::array<float, 2> texcoord{0, 0};
};

struct TexGen {
  GLenum mode = kEyeLinear;
  std::array<float, 4> objectPlane{};
  std::array<float, 4> eyePlane{};
};

struct TextureInfo {
  int width = 0, height = 0;  // of level 0; 0 before one is given
  unsigned levels = 0;        // bit i: level i given
  GLenum minFilter = 0x2702;  // GL_NEAREST_MIPMAP_LINEAR
};

struct State {
  Enables on;
  Current current;
  std::array<Light, kLights> lights;
  std::array<float, 4> modelAmbient{0.2f, 0.2f, 0.2f, 1};
  // The material's front and back; while colour material is on, its
  // ambient and diffuse follow the current colour instead, and keep the
  // last one when it goes off.
  std::array<float, 4> materialAmbient{0.2f, 0.2f, 0.2f, 1};
  std::array<float, 4> materialDiffuse{0.8f, 0.8f, 0.8f, 1};
  std::array<TexGen, 2> texGen;  // s, t
  GLuint listBase = 0;
  GLenum matrixMode = GL_MODELVIEW;
  // The game never pushes a matrix: each mode keeps just its top.
  Matrix modelview = Identity(), projection = Identity(), texture = Identity();
  ClientArrays arrays;
  GLuint boundTexture = 0;
  std::map<GLuint, TextureInfo> textures;
  struct SavedAttribs {
    GLbitfield mask;
    GLuint listBase;
    Enables on;
  };
  std::vector<SavedAttribs> attribStack;
  std::vector<ClientArrays> clientAttribStack;
};

State& S();

// Says once on the error stream that a call or value is beyond what the
// layer covers, and goes on without it.
void Unsupported(const char* what);

// The shaders and the one vertex array they read (shaders.cpp).
bool StartShaders();
void StopShaders();
// Draws `count` vertices of `buffer` from byte `offset` under the current
// state; the attributes not in `carried` come from the current values.
void DrawVertices(GLenum mode, GLuint buffer, long offset, int count, unsigned carried);

// The immediate-mode stream (immediate.cpp): draws what is batched.
void FlushPending();
// A new frame begins (glClear): the batches count from the first again.
void StartFrame();
void StartImmediate();
void StopImmediate();

// Lists (lists.cpp).
bool Compiling();
// The current values as the list being compiled sees them, and which of
// them it has set itself.
Current& ListValues();
unsigned ListCarried();
void NoteListSets(unsigned carried);
void RecordVertices(GLenum mode, const std::vector<Vertex>& vertices, unsigned carried);
void RecordMatrix(const Matrix& m);
void StopLists();
// Drops the lists without touching ES: their context is gone.
void ForgetLists();

// The current texture can be sampled as bound (textures.cpp).
bool TextureComplete();

// Multiplies the current matrix by `m` on the right (matrices.cpp).
void MultMatrix(const Matrix& m);
Matrix& CurrentMatrix();

}  // namespace gl11
