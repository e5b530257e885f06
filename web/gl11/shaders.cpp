// GL 1.1's vertex stage (transform, the lighting equations with the colour
// tracking the material, texture generation) and its texturing, in GLSL ES
// 3.00, worked per vertex as GL does.
#include <cstddef>
#include <cstdio>
#include <string>

#include "context.h"
#include "es.h"

namespace gl11 {
namespace {

// The attribute locations 0 to 3 must agree with the table in DrawVertices, and the light arrays
// hold 8, so kLights must not exceed that. The normal is not brought back to unit length after
// uNormalMatrix, so a scaling modelview also changes the brightness. For the sphere map, a surface
// straight ahead and facing the eye has u = (0, 0, -1) and normal (0, 0, 1), so r = (0, 0, 1), m =
// 4, and the coordinates come out at the middle, (0.5, 0.5).
constexpr const char* kVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;

uniform mat4 uModelview, uProjection, uTexture;
uniform mat3 uNormalMatrix;
uniform bool uLighting, uColorMaterial;
uniform vec4 uModelAmbient, uMaterialAmbient, uMaterialDiffuse;
uniform int uLightCount;
uniform vec4 uLightAmbient[8], uLightDiffuse[8], uLightPosition[8];
uniform vec3 uLightAttenuation[8], uSpotDirection[8];
uniform float uSpotExponent[8], uSpotCutoff[8];
// Per coordinate s, t: 0 as given, 1 object linear, 2 eye linear, 3 sphere map.
uniform int uTexGen[2];
uniform vec4 uObjectPlane[2], uEyePlane[2];

out vec4 vColor;
out vec4 vTexCoord;

// The colour of one vertex lit by the enabled lights; emission and the
// specular term are 0, as the material is never given them.
vec4 Lit(vec3 eye, vec3 normal, vec4 ambient, vec4 diffuse) {
  vec3 sum = uModelAmbient.rgb * ambient.rgb;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float factor = 1.0;
    if (uLightPosition[i].w != 0.0) {
      toLight = uLightPosition[i].xyz / uLightPosition[i].w - eye;
      float d = length(toLight);
      toLight /= d;
      factor = 1.0 / (uLightAttenuation[i].x + uLightAttenuation[i].y * d +
                      uLightAttenuation[i].z * d * d);
    } else {
      toLight = normalize(uLightPosition[i].xyz);
    }
    if (uSpotCutoff[i] != 180.0) {
      float c = dot(-toLight, normalize(uSpotDirection[i]));
      factor *= c >= cos(radians(uSpotCutoff[i])) ? pow(max(c, 0.0), uSpotExponent[i]) : 0.0;
    }
    float facing = max(dot(normal, toLight), 0.0);
    sum += factor * (uLightAmbient[i].rgb * ambient.rgb + facing * uLightDiffuse[i].rgb * diffuse.rgb);
  }
  return vec4(clamp(sum, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));
}

float Generated(int i, vec4 object, vec4 eye, vec2 sphere, float given) {
  if (uTexGen[i] == 1) return dot(uObjectPlane[i], object);
  if (uTexGen[i] == 2) return dot(uEyePlane[i], eye);
  if (uTexGen[i] == 3) return sphere[i];
  return given;
}

void main() {
  vec4 object = vec4(aPosition, 1.0);
  vec4 eye = uModelview * object;
  gl_Position = uProjection * eye;
  vec3 normal = uNormalMatrix * aNormal;
  vec3 at = eye.xyz / eye.w;

  vec4 color = clamp(aColor, 0.0, 1.0);
  if (uLighting) {
    vec4 ambient = uColorMaterial ? color : uMaterialAmbient;
    vec4 diffuse = uColorMaterial ? color : uMaterialDiffuse;
    color = Lit(at, normal, ambient, diffuse);
  }
  vColor = color;

  vec2 sphere = vec2(0.0);
  if (uTexGen[0] == 3 || uTexGen[1] == 3) {
    vec3 u = normalize(at);
    vec3 r = u - 2.0 * normal * dot(normal, u);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    sphere = r.xy / m + 0.5;
  }
  vec4 tex = vec4(Generated(0, object, eye, sphere, aTexCoord.s),
                  Generated(1, object, eye, sphere, aTexCoord.t), 0.0, 1.0);
  vTexCoord = uTexture * tex;
}
)";

// Texture environment GL_MODULATE.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform bool uTexturing;
uniform sampler2D uSampler;
in vec4 vColor;
in vec4 vTexCoord;
out vec4 fragColor;
void main() {
  fragColor = uTexturing ? vColor * textureProj(uSampler, vTexCoord) : vColor;
}
)";

// Where each uniform lives in the linked program. FindLocations fills this by position, so the
// order here and there must stay the same. A uniform the driver drops gets -1, which ES ignores
// when it is set.
struct Locations {
  int modelview, projection, texture, normalMatrix, lighting, colorMaterial, modelAmbient;
  int materialAmbient, materialDiffuse;
  int lightCount, lightAmbient, lightDiffuse, lightPosition, lightAttenuation, spotDirection,
      spotExponent, spotCutoff;
  int texGen, objectPlane, eyePlane, texturing, sampler;
};

unsigned program = 0, vertexArray = 0;
Locations at{};

// Returns the shader's name, or 0 after printing the driver's log; a failed shader is deleted
// here, so the caller has nothing to free for it.
unsigned Compile(unsigned type, const char* source) {
  const unsigned shader = es::CreateShader(type);
  es::ShaderSource(shader, 1, &source, nullptr);
  es::CompileShader(shader);
  int ok = 0;
  es::GetShaderiv(shader, es::COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    es::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "gl11: a shader does not compile: %s\n", log);
    es::DeleteShader(shader);
    return 0;
  }
  return shader;
}

void FindLocations() {
  // Reads the global `program`, which must be linked by now.
  auto u = [](const char* name) { return es::GetUniformLocation(program, name); };
  at = {u("uModelview"),      u("uProjection"),      u("uTexture"),      u("uNormalMatrix"),
        u("uLighting"),       u("uColorMaterial"),   u("uModelAmbient"),
        u("uMaterialAmbient"), u("uMaterialDiffuse"), u("uLightCount"),
        u("uLightAmbient"),   u("uLightDiffuse"),    u("uLightPosition"), u("uLightAttenuation"),
        u("uSpotDirection"),  u("uSpotExponent"),    u("uSpotCutoff"),   u("uTexGen"),
        u("uObjectPlane"),    u("uEyePlane"),        u("uTexturing"),    u("uSampler")};
}

// The numbers are those the vertex shader's Generated() tests. A mode that is neither object
// linear nor eye linear counts as the sphere map.
int TexGenCode(bool on, GLenum mode) {
  if (!on) return 0;
  if (mode == GL_OBJECT_LINEAR) return 1;
  if (mode == kEyeLinear) return 2;
  return 3;
}

// Sends the layer's state to the program before each draw, so the GL calls that change matrices,
// lights or materials need only write to State. The program must be current, as StartShaders
// leaves it.
void SetUniforms() {
  const State& s = S();
  // The 0 means no transposing: the matrices are already stored column after column.
  es::UniformMatrix4fv(at.modelview, 1, 0, s.modelview.data());
  es::UniformMatrix4fv(at.projection, 1, 0, s.projection.data());
  es::UniformMatrix4fv(at.texture, 1, 0, s.texture.data());
  // Worked out anew from the modelview at each draw, so it cannot fall behind a matrix change.
  es::UniformMatrix3fv(at.normalMatrix, 1, 0, NormalMatrix(s.modelview).data());
  es::Uniform1i(at.lighting, s.on.lighting);
  es::Uniform1i(at.colorMaterial, s.on.colorMaterial);
  es::Uniform4fv(at.modelAmbient, 1, s.modelAmbient.data());
  es::Uniform4fv(at.materialAmbient, 1, s.materialAmbient.data());
  es::Uniform4fv(at.materialDiffuse, 1, s.materialDiffuse.data());
  // With lighting off the shader reads none of the light uniforms, so what an earlier draw left in
  // them does no harm.
  if (s.on.lighting) {
    // The enabled lights, packed to the front.
    float ambient[kLights][4], diffuse[kLights][4], position[kLights][4];
    float attenuation[kLights][3], direction[kLights][3], exponent[kLights], cutoff[kLights];
    int n = 0;
    // The shader loops over the first `n` slots without asking which lights are on. With lights 0
    // and 3 enabled, light 3 goes to slot 1 and `n` ends at 2.
    for (int i = 0; i < kLights; ++i) {
      if (!s.on.light[i]) continue;
      const Light& l = s.lights[i];
      for (int k = 0; k < 4; ++k)
        ambient[n][k] = l.ambient[k], diffuse[n][k] = l.diffuse[k], position[n][k] = l.position[k];
      for (int k = 0; k < 3; ++k)
        attenuation[n][k] = l.attenuation[k], direction[n][k] = l.spotDirection[k];
      exponent[n] = l.spotExponent;
      cutoff[n] = l.spotCutoff;
      ++n;
    }
    es::Uniform1i(at.lightCount, n);
    // With no light enabled the arrays were never filled. The shader's loop then does not run, and
    // only the model's ambient light is left.
    if (n > 0) {
      // The rows lie one after another in memory, so the first float's address serves for all `n`
      // vectors.
      es::Uniform4fv(at.lightAmbient, n, &ambient[0][0]);
      es::Uniform4fv(at.lightDiffuse, n, &diffuse[0][0]);
      es::Uniform4fv(at.lightPosition, n, &position[0][0]);
      es::Uniform3fv(at.lightAttenuation, n, &attenuation[0][0]);
      es::Uniform3fv(at.spotDirection, n, &direction[0][0]);
      es::Uniform1fv(at.spotExponent, n, exponent);
      es::Uniform1fv(at.spotCutoff, n, cutoff);
    }
  }
  // An incomplete texture counts as texturing switched off, which is GL 1.1's rule. ES would
  // sample it as black and darken the surface instead.
  const bool texturing = s.on.texture2d && TextureComplete();
  es::Uniform1i(at.texturing, texturing);
  // Without a texture the fragment shader takes the colour alone, so the texture coordinates do
  // not matter.
  if (texturing) {
    const int modes[2] = {TexGenCode(s.on.texGenS, s.texGen[0].mode),
                          TexGenCode(s.on.texGenT, s.texGen[1].mode)};
    es::Uniform1iv(at.texGen, 2, modes);
    // The planes for s and t side by side, as the shader's two-element vec4 arrays expect them.
    const float object[8] = {s.texGen[0].objectPlane[0], s.texGen[0].objectPlane[1],
                             s.texGen[0].objectPlane[2], s.texGen[0].objectPlane[3],
                             s.texGen[1].objectPlane[0], s.texGen[1].objectPlane[1],
                             s.texGen[1].objectPlane[2], s.texGen[1].objectPlane[3]};
    const float eye[8] = {s.texGen[0].eyePlane[0], s.texGen[0].eyePlane[1],
                          s.texGen[0].eyePlane[2], s.texGen[0].eyePlane[3],
                          s.texGen[1].eyePlane[0], s.texGen[1].eyePlane[1],
                          s.texGen[1].eyePlane[2], s.texGen[1].eyePlane[3]};
    es::Uniform4fv(at.objectPlane, 2, object);
    es::Uniform4fv(at.eyePlane, 2, eye);
  }
}

}  // namespace

// Leaves the program in use, texture unit 0 active and the vertex array bound. DrawVertices sets
// none of these itself, so other code in the context must not leave them changed.
bool StartShaders() {
  const unsigned vs = Compile(es::VERTEX_SHADER, kVertexShader);
  const unsigned fs = Compile(es::FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) return false;
  program = es::CreateProgram();
  es::AttachShader(program, vs);
  es::AttachShader(program, fs);
  es::LinkProgram(program);
  // The shaders are still attached, so ES only marks them and frees them together with the
  // program, whether or not it linked.
  es::DeleteShader(vs);
  es::DeleteShader(fs);
  int ok = 0;
  es::GetProgramiv(program, es::LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    es::GetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "gl11: the shaders do not link: %s\n", log);
    es::DeleteProgram(program);
    program = 0;
    return false;
  }
  es::UseProgram(program);
  FindLocations();
  // A uniform is set on the program in use, so this has to follow UseProgram. Unit 0 is the one
  // made active on the next line.
  es::Uniform1i(at.sampler, 0);
  es::ActiveTexture(es::TEXTURE0);
  es::GenVertexArrays(1, &vertexArray);
  es::BindVertexArray(vertexArray);
  return true;
}

// The names go back to 0, so a second call, or one after a failed start, deletes nothing.
void StopShaders() {
  if (vertexArray != 0) es::DeleteVertexArrays(1, &vertexArray);
  if (program != 0) es::DeleteProgram(program);
  vertexArray = program = 0;
}

// Draws `count` vertices that start `offset` bytes into `buffer`. `carried` tells which attributes
// the vertices bring themselves; the others take the current value for the whole draw. `mode` goes
// to ES as it is, so it must be one ES can draw, which quads and polygons are not.
void DrawVertices(GLenum mode, GLuint buffer, long offset, int count, unsigned carried) {
  if (count <= 0) return;
  SetUniforms();
  const Current& current = S().current;
  // Must come before the pointers below: VertexAttribPointer ties an attribute to the buffer bound
  // at that moment.
  es::BindBuffer(es::ARRAY_BUFFER, buffer);
  struct Attribute {
    unsigned index;
    int size;
    long at;
    unsigned flag;
    const float* value;
  };
  // VertexAttrib4fv reads four floats, but the current normal has three and the texture coordinate
  // two, so both are filled up here.
  const float normal[4] = {current.normal[0], current.normal[1], current.normal[2], 0};
  const float tex[4] = {current.texcoord[0], current.texcoord[1], 0, 1};
  const Attribute attributes[] = {
      {0, 3, offsetof(Vertex, position), kAll, nullptr},
      {1, 3, offsetof(Vertex, normal), kNormal, normal},
      {2, 4, offsetof(Vertex, color), kColor, current.color.data()},
      {3, 2, offsetof(Vertex, texcoord), kTexCoord, tex},
  };
  for (const Attribute& a : attributes) {
    // kAll marks the position, which has no current value to fall back on and is read from the
    // buffer whatever `carried` says.
    if (a.flag == kAll || (carried & a.flag) != 0) {
      es::EnableVertexAttribArray(a.index);
      es::VertexAttribPointer(a.index, a.size, es::FLOAT, 0, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset + a.at));
    } else {
      // With its array off, an attribute has the one value set below for every vertex. The array
      // must be switched off explicitly, as the last draw may have left it on.
      es::DisableVertexAttribArray(a.index);
      es::VertexAttrib4fv(a.index, a.value);
    }
  }
  // Starts at vertex 0 because `offset` is already part of the pointers; passing the first vertex
  // here too would count it twice.
  es::DrawArrays(mode, 0, count);
}

}  // namespace gl11
