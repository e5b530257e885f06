#include "host/font/glyph_shape.h"

#include "gl11.h"
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <array>
#include <deque>
#include <memory>

#include "base/cp1252.h"
#include "base/values.h"
#include "host/font/font_prefetch.h"

namespace host::font {
namespace {

// Only glyphs some list was built from are flattened and filled; the
// records of the others come from the font alone.
struct Glyphs {
  std::map<std::pair<FT_UInt, double>, Shape> shapes;  // by glyph, tolerance
  std::map<FT_UInt, host::GLYPHMETRICSFLOAT> metrics;  // by glyph
};

// Faces are opened once and never move, so each is known by its address.
std::map<const Face*, Glyphs>& Faces() {
  // Never destroyed: a prefetch still running as the process exits may be
  // using it (font_prefetch.h).
  static auto* faces = new std::map<const Face*, Glyphs>();
  return *faces;
}

Glyphs& GlyphsOf(const Face& face) { return Faces()[&face]; }

// ---- flattening ---------------------------------------------------------------

// Segments enough that n equal chords of a curve whose second derivative
// never exceeds `bend` stay within `tolerance` of it: the chord error is at
// most bend / (8 n^2). The cap keeps an absurdly small tolerance from
// asking for millions of points.
int Segments(double bend, double tolerance) {
  constexpr int kMaxSegments = 256;
  const double n = std::ceil(std::sqrt(bend / (8.0 * tolerance)));
  if (!(n >= 1.0)) return 1;
  return n > kMaxSegments ? kMaxSegments : static_cast<int>(n);
}

struct Flattener {
  double tolerance;  // font units
  std::vector<std::vector<std::array<double, 2>>> contours;
  double cx = 0, cy = 0;

  void Add(double x, double y) {
    auto& c = contours.back();
    if (!c.empty() && c.back()[0] == x && c.back()[1] == y) return;
    c.push_back({x, y});
    cx = x;
    cy = y;
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->Add(static_cast<double>(to->x), static_cast<double>(to->y));
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    static_cast<Flattener*>(user)->Add(static_cast<double>(to->x), static_cast<double>(to->y));
    return 0;
  }
  static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const double x0 = f->cx, y0 = f->cy;
    const double x1 = static_cast<double>(c->x), y1 = static_cast<double>(c->y);
    const double x2 = static_cast<double>(to->x), y2 = static_cast<double>(to->y);
    // B'' = 2 (P0 - 2 P1 + P2); chord error <= |B''| / (8 n^2).
    const double bend = 2.0 * std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2);
    const int n = Segments(bend, f->tolerance);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, s = 1 - t;
      f->Add(s * s * x0 + 2 * s * t * x1 + t * t * x2, s * s * y0 + 2 * s * t * y1 + t * t * y2);
    }
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const double x0 = f->cx, y0 = f->cy;
    const double x1 = static_cast<double>(c1->x), y1 = static_cast<double>(c1->y);
    const double x2 = static_cast<double>(c2->x), y2 = static_cast<double>(c2->y);
    const double x3 = static_cast<double>(to->x), y3 = static_cast<double>(to->y);
    // |B''| <= 6 max(|P0 - 2 P1 + P2|, |P1 - 2 P2 + P3|).
    const double bend = 6.0 * std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                                       std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
    const int n = Segments(bend, f->tolerance);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, s = 1 - t;
      const double a = s * s * s, b = 3 * s * s * t, cc = 3 * s * t * t, d = t * t * t;
      f->Add(a * x0 + b * x1 + cc * x2 + d * x3, a * y0 + b * y1 + cc * y2 + d * y3);
    }
    return 0;
  }
};

// ---- filling ---------------------------------------------------------------------

struct Tess {
  std::deque<std::array<GLdouble, 3>> extra;  // vertices made at crossings
  std::vector<float>* out = nullptr;
  double scale = 1;
  bool failed = false;

  static void GLAPIENTRY Begin(GLenum, void*) {}
  static void GLAPIENTRY EdgeFlag(GLboolean, void*) {}
  static void GLAPIENTRY Vertex(void* vertex, void* user) {
    auto* t = static_cast<Tess*>(user);
    const auto* p = static_cast<const GLdouble*>(vertex);
    t->out->push_back(static_cast<float>(p[0] * t->scale));
    t->out->push_back(static_cast<float>(p[1] * t->scale));
  }
  static void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** result,
                                 void* user) {
    auto* t = static_cast<Tess*>(user);
    t->extra.push_back({coords[0], coords[1], coords[2]});
    *result = t->extra.back().data();
  }
  static void GLAPIENTRY Error(GLenum, void* user) { static_cast<Tess*>(user)->failed = true; }
};

template <class F>
_GLUfuncptr Callback(F f) {
  return reinterpret_cast<_GLUfuncptr>(f);
}

void Fill(const std::vector<std::vector<std::array<double, 3>>>& contours, bool evenOdd,
          double scale, std::vector<float>& out) {
  std::unique_ptr<GLUtesselator, decltype(&gluDeleteTess)> tess(gluNewTess(), &gluDeleteTess);
  if (!tess) base::Raise(base::ErrorKind::OutOfMemory, "glyph tessellator");
  Tess state;
  state.out = &out;
  state.scale = scale;
  gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, Callback(&Tess::Begin));
  // An edge-flag callback makes the tessellator hand out separate triangles
  // only, never fans or strips.
  gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, Callback(&Tess::EdgeFlag));
  gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, Callback(&Tess::Vertex));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, Callback(&Tess::Combine));
  gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, Callback(&Tess::Error));
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE,
                  evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess.get(), 0, 0, 1);
  gluTessBeginPolygon(tess.get(), &state);
  for (const auto& contour : contours) {
    if (contour.size() < 3) continue;
    gluTessBeginContour(tess.get());
    for (const auto& p : contour)
      gluTessVertex(tess.get(), const_cast<GLdouble*>(p.data()), const_cast<GLdouble*>(p.data()));
    gluTessEndContour(tess.get());
  }
  gluTessEndPolygon(tess.get());
  if (state.failed) out.clear();
  out.resize(out.size() - out.size() % 6);
  // Whatever order the tessellator chose, the front face winds
  // counter-clockwise seen from +z.
  for (std::size_t i = 0; i + 6 <= out.size(); i += 6) {
    const float ax = out[i], ay = out[i + 1];
    const float cross = (out[i + 2] - ax) * (out[i + 5] - ay) - (out[i + 3] - ay) * (out[i + 4] - ax);
    if (cross < 0) {
      std::swap(out[i + 2], out[i + 4]);
      std::swap(out[i + 3], out[i + 5]);
    }
  }
}

// One glyph loaded unscaled into the face's slot, thickened where the face
// has no bold of its own. `outline` is null for a glyph without one.
struct Loaded {
  FT_Outline* outline = nullptr;
  double advance = 0;  // font units
  bool loaded = false;
};

Loaded LoadGlyph(const Face& face, FT_UInt glyph) {
  Loaded g;
  FT_Face f = face.face;
  if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM) != 0) return g;
  g.loaded = true;
  g.advance = static_cast<double>(f->glyph->metrics.horiAdvance);
  if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return g;
  g.outline = &f->glyph->outline;
  if (face.embolden && g.outline->n_points > 0) {
    // Thicken it the way FreeType does.
    const FT_Pos strength = static_cast<FT_Pos>(f->units_per_EM / 24.0);
    FT_Outline_EmboldenXY(g.outline, strength, strength);
    g.advance += static_cast<double>(strength);
  }
  return g;
}

// The record of a loaded glyph: its advance and the box of its outline,
// both taken from the font alone, so they need no flattening.
host::GLYPHMETRICSFLOAT MetricsOf(const Loaded& g, double scale) {
  host::GLYPHMETRICSFLOAT m;
  if (!g.loaded) return m;
  m.gmfCellIncX = static_cast<float>(g.advance * scale);
  if (g.outline == nullptr) return m;
  FT_BBox box{};
  if (g.outline->n_points > 0) FT_Outline_Get_BBox(g.outline, &box);
  m.gmfBlackBoxX = static_cast<float>((box.xMax - box.xMin) * scale);
  m.gmfBlackBoxY = static_cast<float>((box.yMax - box.yMin) * scale);
  m.gmfptGlyphOriginX = static_cast<float>(box.xMin * scale);
  m.gmfptGlyphOriginY = static_cast<float>(box.yMax * scale);
  m.gmfCellIncY = 0;
  return m;
}

Shape MakeShape(const Face& face, FT_UInt glyph, double tolerance) {
  Shape shape;
  const double em = face.face->units_per_EM;
  const double scale = 1.0 / em;
  const Loaded g = LoadGlyph(face, glyph);
  shape.metrics = MetricsOf(g, scale);
  if (g.outline == nullptr) return shape;
  FT_Outline* outline = g.outline;

  Flattener flat{tolerance * em, {}};
  FT_Outline_Funcs funcs{};
  funcs.move_to = &Flattener::MoveTo;
  funcs.line_to = &Flattener::LineTo;
  funcs.conic_to = &Flattener::ConicTo;
  funcs.cubic_to = &Flattener::CubicTo;
  FT_Outline_Decompose(outline, &funcs, &flat);

  // Closed loops without the repeated start point; the tessellator wants
  // three coordinates per vertex.
  std::vector<std::vector<std::array<double, 3>>> loops;
  for (auto& c : flat.contours) {
    if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    if (c.size() < 2) continue;
    auto& loop = loops.emplace_back();
    loop.reserve(c.size());
    for (const auto& p : c) loop.push_back({p[0], p[1], 0.0});
  }

  const bool evenOdd = (outline->flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
  Fill(loops, evenOdd, scale, shape.front);

  // TrueType outlines run clockwise around filled areas (fill on the
  // right), PostScript ones counter-clockwise; outward is away from the fill.
  const bool fillOnRight = FT_Outline_Get_Orientation(outline) == FT_ORIENTATION_TRUETYPE;
  for (const auto& loop : loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const auto& a = loop[i];
      const auto& b = loop[(i + 1) % loop.size()];
      const double dx = b[0] - a[0], dy = b[1] - a[1];
      const double len = std::hypot(dx, dy);
      if (len == 0) continue;
      const double nx = fillOnRight ? -dy / len : dy / len;
      const double ny = fillOnRight ? dx / len : -dx / len;
      shape.edges.push_back({static_cast<float>(a[0] * scale), static_cast<float>(a[1] * scale),
                             static_cast<float>(b[0] * scale), static_cast<float>(b[1] * scale),
                             static_cast<float>(nx), static_cast<float>(ny)});
    }
  }

  return shape;
}

void Put(std::vector<float>& v, float nx, float ny, float nz, float x, float y, float z) {
  v.insert(v.end(), {nx, ny, nz, x, y, z});
}

// The solid: front face at z = 0, back face at z = -extrusion, and a band
// of two triangles for every contour edge between them.
std::vector<float> MakeSolid(const Shape& shape, float extrusion) {
  std::vector<float> v;
  const std::size_t corners = shape.front.size() / 2;
  v.reserve((extrusion > 0 ? 2 * corners + 6 * shape.edges.size() : corners) * 6);
  for (std::size_t i = 0; i < shape.front.size(); i += 2)
    Put(v, 0, 0, 1, shape.front[i], shape.front[i + 1], 0);
  if (extrusion <= 0) return v;
  const float z = -extrusion;
  for (std::size_t i = 0; i < shape.front.size(); i += 6) {
    // Seen from -z the back face must wind counter-clockwise too.
    Put(v, 0, 0, -1, shape.front[i], shape.front[i + 1], z);
    Put(v, 0, 0, -1, shape.front[i + 4], shape.front[i + 5], z);
    Put(v, 0, 0, -1, shape.front[i + 2], shape.front[i + 3], z);
  }
  for (const auto& e : shape.edges) {
    // Corners A (a, 0), B (b, 0), C (b, -e), D (a, -e): A B C and A C D wind
    // counter-clockwise seen from outside when the outward normal is
    // (-dy, dx); the other way round otherwise.
    const bool leftOut = e.nx * -(e.y1 - e.y0) + e.ny * (e.x1 - e.x0) > 0;
    if (leftOut) {
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, 0);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, 0);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, z);
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, 0);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, z);
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, z);
    } else {
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, 0);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, z);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, 0);
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, 0);
      Put(v, e.nx, e.ny, 0, e.x0, e.y0, z);
      Put(v, e.nx, e.ny, 0, e.x1, e.y1, z);
    }
  }
  return v;
}

const host::GLYPHMETRICSFLOAT& MetricsFor(const Face& face, std::uint8_t code) {
  const FT_UInt glyph = FT_Get_Char_Index(face.face, Cp1252ToUnicode(code));
  auto& metrics = GlyphsOf(face).metrics;
  auto it = metrics.find(glyph);
  if (it == metrics.end())
    it = metrics.emplace(glyph, MetricsOf(LoadGlyph(face, glyph), 1.0 / face.face->units_per_EM))
             .first;
  return it->second;
}

}  // namespace

double ToleranceEm(const Face& face, float deviation) {
  return deviation > 0 ? static_cast<double>(deviation) : 1.0 / face.face->units_per_EM;
}

Shape& ShapeFor(const Face& face, std::uint8_t code, double tolerance) {
  const FT_UInt glyph = FT_Get_Char_Index(face.face, Cp1252ToUnicode(code));
  const auto key = std::make_pair(glyph, tolerance);
  auto& shapes = GlyphsOf(face).shapes;
  auto it = shapes.find(key);
  if (it == shapes.end()) it = shapes.emplace(key, MakeShape(face, glyph, tolerance)).first;
  return it->second;
}

const std::vector<float>& SolidFor(Shape& shape, float extrusion) {
  auto it = shape.solids.find(extrusion);
  if (it == shape.solids.end()) it = shape.solids.emplace(extrusion, MakeSolid(shape, extrusion)).first;
  return it->second;
}

char32_t Cp1252ToUnicode(std::uint8_t byte) { return base::Cp1252ToUnicode(byte); }

GlyphMesh OutlineGlyph(const host::FontRequest& font, std::uint8_t code, float deviation,
                       float extrusion) {
  const Face& face = FaceFor(font);
  Shape& shape = ShapeFor(face, code, ToleranceEm(face, ValidSize(deviation) ? deviation : 0));
  return GlyphMesh{shape.metrics, SolidFor(shape, ValidSize(extrusion) ? extrusion : 0)};
}

std::size_t TessellatedGlyphs() {
  AwaitFontPrefetch();
  std::size_t n = 0;
  for (const auto& [face, glyphs] : Faces()) n += glyphs.shapes.size();
  return n;
}

int OutlineMetrics(const host::FontRequest& font, std::uint32_t first, std::uint32_t count,
                   host::GLYPHMETRICSFLOAT* metrics) {
  if (static_cast<std::uint64_t>(first) + count > 256 || metrics == nullptr) return 0;
  if (count == 0) return 1;
  const Face& face = FaceFor(font);
  for (std::uint32_t i = 0; i < count; ++i)
    metrics[i] = MetricsFor(face, static_cast<std::uint8_t>(first + i));
  return 1;
}

}  // namespace host::font
