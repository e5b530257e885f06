// Capabilities, buffers, lights and the attribute stacks.
#include <cstdio>
#include <set>
#include <string>

#include "context.h"
#include "es.h"
#include "layer.h"

namespace gl11 {
namespace {

// Gives the flag of a capability the shaders act out, or null for one that is not the layer's. ES
// 3.0 knows none of these, so they must not be passed on to es::Enable.
bool* LayerCapability(GLenum cap) {
  Enables& on = S().on;
  switch (cap) {
    case GL_TEXTURE_2D: return &on.texture2d;
    case GL_LIGHTING: return &on.lighting;
    case GL_COLOR_MATERIAL: return &on.colorMaterial;
    case GL_TEXTURE_GEN_S: return &on.texGenS;
    case GL_TEXTURE_GEN_T: return &on.texGenT;
    default:
      // Lights are numbered in a row: kLight0 + 2 is light[2].
      if (cap >= kLight0 && cap < kLight0 + kLights) return &on.light[cap - kLight0];
      return nullptr;
  }
}

// Capabilities ES keeps too: the layer's copy and ES's move together.
bool* SharedCapability(GLenum cap) {
  Enables& on = S().on;
  switch (cap) {
    case GL_DEPTH_TEST: return &on.depthTest;
    case GL_BLEND: return &on.blend;
    case kCullFace: return &on.cullFace;
    default: return nullptr;
  }
}

void SetCapability(GLenum cap, bool value) {
  if (Compiling()) return Unsupported("glEnable or glDisable inside a list");
  // Held vertices were given under the old setting and must be drawn with it.
  FlushPending();
  if (bool* own = LayerCapability(cap)) {
    State& s = S();
    // While colour material is on, the shader takes the material from the vertex colour and the
    // stored one is not kept up. Switching it off stores the current colour, so the material stays
    // as last tracked.
    if (cap == GL_COLOR_MATERIAL && s.on.colorMaterial && !value)
      s.materialAmbient = s.materialDiffuse = s.current.color;
    *own = value;
  } else if (bool* shared = SharedCapability(cap)) {
    *shared = value;
    (value ? es::Enable : es::Disable)(cap);
  } else {
    Unsupported("a capability");
  }
}

// Brings ES in line after the flags were replaced as a whole, in Start and glPopAttrib, where
// SetCapability was passed by.
void ApplySharedCapabilities() {
  for (GLenum cap : {GLenum{GL_DEPTH_TEST}, GLenum{GL_BLEND}, kCullFace})
    (*SharedCapability(cap) ? es::Enable : es::Disable)(cap);
}

}  // namespace

// Built on first use and never moved: Start and Stop assign new contents to the same object, so
// references to it stay valid.
State& S() {
  static State state;
  return state;
}

// Prints each message once, however often the call comes, so a call made in every frame does not
// flood the output. It returns nothing, which lets a GL function that returns void leave with
// `return Unsupported(...)`.
void Unsupported(const char* what) {
  static std::set<std::string> said;
  if (said.insert(what).second) std::fprintf(stderr, "gl11: %s is not covered\n", what);
}

// The order matters: the ES functions must be loaded before the first call through them, and the
// state must be at its initial values before it is applied to ES at the end.
bool Start(es::ProcLoader load, std::string* error) {
  const char* missing = nullptr;
  if (!es::Load(load, &missing)) {
    if (error != nullptr) *error = std::string("no ") + (missing ? missing : "GL") + " in this context";
    return false;
  }
  // Whatever a context before this one held went with it.
  ForgetLists();
  State& s = S();
  s = State{};
  // In GL light 0 alone starts with white diffuse and specular light.
  s.lights[0].diffuse = {1, 1, 1, 1};
  s.lights[0].specular = {1, 1, 1, 1};
  // With these planes object linear generation gives s = x and t = y: a vertex at (3, 5, 0) gets
  // (3, 5).
  s.texGen[0].objectPlane = s.texGen[0].eyePlane = {1, 0, 0, 0};
  s.texGen[1].objectPlane = s.texGen[1].eyePlane = {0, 1, 0, 0};
  if (!StartShaders()) {
    if (error != nullptr) *error = "the layer's shaders would not build";
    return false;
  }
  StartImmediate();
  ApplySharedCapabilities();
  return true;
}

void Flush() { FlushPending(); }

// The context must still be current, since the lists' buffers, the program and the vertex array
// are deleted in it.
void Stop() {
  StopLists();
  StopImmediate();
  StopShaders();
  S() = State{};
}

}  // namespace gl11

using namespace gl11;

extern "C" {

void GLAPIENTRY glEnable(GLenum cap) { SetCapability(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { SetCapability(cap, false); }

// Every ES implementation interpolates in perspective already.
void GLAPIENTRY glHint(GLenum, GLenum) {}

void GLAPIENTRY glShadeModel(GLenum mode) {
  if (mode != GL_SMOOTH) Unsupported("flat shading");
}

void GLAPIENTRY glDepthFunc(GLenum func) {
  if (Compiling()) return Unsupported("glDepthFunc inside a list");
  // ES applies the new test to whatever is drawn next, so the held vertices must go out under the
  // old one.
  FlushPending();
  es::DepthFunc(func);
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (Compiling()) return Unsupported("glClearColor inside a list");
  // Needs no flush: the colour affects later clears, not vertices.
  es::ClearColor(red, green, blue, alpha);
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
  if (Compiling()) return Unsupported("glClearDepth inside a list");
  es::ClearDepthf(static_cast<float>(depth));
}

void GLAPIENTRY glClear(GLbitfield mask) {
  if (Compiling()) return Unsupported("glClear inside a list");
  // Vertices given before the clear must be drawn before it, or they would show up on top of the
  // cleared picture.
  FlushPending();
  StartFrame();
  es::Clear(mask);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Compiling()) return Unsupported("glViewport inside a list");
  FlushPending();
  es::Viewport(x, y, width, height);
}

// The values asked for (the largest texture, the bound one) are ES's own.
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) {
  FlushPending();
  es::GetIntegerv(pname, params);
}

void GLAPIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  if (Compiling()) return Unsupported("glLightfv inside a list");
  if (light < kLight0 || light >= kLight0 + kLights) return Unsupported("a light");
  FlushPending();
  Light& l = S().lights[light - kLight0];
  // A light set at (0, 0, 0, 1) under a modelview that moves by -5 in z is stored at (0, 0, -5,
  // 1). Later changes to the modelview do not move it, so the view has to be in place before this
  // call.
  const Matrix& eye = S().modelview;
  switch (pname) {
    case GL_AMBIENT: l.ambient = {params[0], params[1], params[2], params[3]}; break;
    case GL_DIFFUSE: l.diffuse = {params[0], params[1], params[2], params[3]}; break;
    case kSpecular: l.specular = {params[0], params[1], params[2], params[3]}; break;
    // Position and direction are kept in eye coordinates, under the
    // modelview matrix of the moment.
    case GL_POSITION: l.position = Transform(eye, {params[0], params[1], params[2], params[3]}); break;
    case kSpotDirection: {
      // The w of 0 leaves out the translation: a direction is turned by the modelview but not
      // moved.
      const auto d = Transform(eye, {params[0], params[1], params[2], 0});
      l.spotDirection = {d[0], d[1], d[2]};
      break;
    }
    // From here on a parameter is a single number, and `params` need point to no more than one
    // float.
    case kSpotExponent: l.spotExponent = params[0]; break;
    case kSpotCutoff: l.spotCutoff = params[0]; break;
    case kConstantAttenuation: l.attenuation[0] = params[0]; break;
    case kLinearAttenuation: l.attenuation[1] = params[0]; break;
    case kQuadraticAttenuation: l.attenuation[2] = params[0]; break;
    default: Unsupported("a light parameter");
  }
}

// The groups kept are the list base and the capabilities.
void GLAPIENTRY glPushAttrib(GLbitfield mask) {
  if (Compiling()) return Unsupported("glPushAttrib inside a list");
  // Other groups are reported but the push still happens, so the matching glPopAttrib takes this
  // entry and not an older one.
  if ((mask & ~(GL_LIST_BIT | kEnableBit)) != 0) Unsupported("an attribute group");
  State& s = S();
  // Both groups are saved whatever the mask says; the mask decides at the pop which of them come
  // back.
  s.attribStack.push_back({mask, s.listBase, s.on});
}

void GLAPIENTRY glPopAttrib(void) {
  if (Compiling()) return Unsupported("glPopAttrib inside a list");
  State& s = S();
  // A pop without a push changes nothing.
  if (s.attribStack.empty()) return;
  FlushPending();
  // A copy, as pop_back destroys the entry.
  const State::SavedAttribs saved = s.attribStack.back();
  s.attribStack.pop_back();
  if (saved.mask & GL_LIST_BIT) s.listBase = saved.listBase;
  if (saved.mask & kEnableBit) {
    s.on = saved.on;
    // The assignment changed only the layer's flags; depth test, blending and culling must also be
    // set in ES.
    ApplySharedCapabilities();
  }
}

void GLAPIENTRY glPushClientAttrib(GLbitfield mask) {
  // There is no test for Compiling() here or in the pop: GL carries out client state calls at once
  // and does not put them in lists.
  if (mask != GL_CLIENT_VERTEX_ARRAY_BIT) Unsupported("a client attribute group");
  S().clientAttribStack.push_back(S().arrays);
}

void GLAPIENTRY glPopClientAttrib(void) {
  State& s = S();
  // As with glPopAttrib, an empty stack leaves the state as it is.
  if (s.clientAttribStack.empty()) return;
  s.arrays = s.clientAttribStack.back();
  s.clientAttribStack.pop_back();
}

}  // extern "C"
