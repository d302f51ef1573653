/*
 * Paints antialiased shapes in software into a buffer of float RGB values. Each shape method
 * describes itself by a box and a signed distance function in local coordinates and hands both to
 * Draw, which maps pixels back through the top of the transform stack and blends stroke and fill.
 * Fill, RadialGradient and Rays work directly in pixels and ignore that stack. Nothing is sorted,
 * so the order of calls is the order of painting, and ToRgb turns the result into bytes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace clips {

namespace {
constexpr float kPi = 3.14159265358979f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Signed distance to a closed polygon (negative inside), even-odd rule.
float PolygonSdf(std::span<const Vec2> v, Vec2 p) {
  // Squared distances are compared until the end, so one square root is enough. The first vertex
  // is read at once, so the polygon must not be empty; Polygon sees to that.
  float d = Dot(p - v[0], p - v[0]);
  float sign = 1;
  // j trails i by one and starts at the last vertex, which brings in the closing edge.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // When all three tests agree, a horizontal ray from p crosses this edge and the sign flips. An
    // even number of crossings leaves p outside.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}
}  // namespace

// Red is the highest of the three bytes: 0xFF8000 gives 1, 128/255 and 0.
Rgb Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The cast comes first so that the product is computed in size_t and not in int. The stack starts
// with one transform because the drawing code reads its top without checking.
Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _rgb(static_cast<size_t>(width) * height * 3, 0.0f), _stack(1) {}

void Canvas::Fill(Rgb c) {
  for (size_t i = 0; i < _rgb.size(); i += 3) {
    _rgb[i] = c.r;
    _rgb[i + 1] = c.g;
    _rgb[i + 2] = c.b;
  }
}

void Canvas::RadialGradient(Vec2 centre, float radius, Rgb inner, Rgb outer) {
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      float t = Clamp01(Length(Vec2{x + 0.5f, y + 0.5f} - centre) / radius);
      // Squaring t keeps the inner colour wide: halfway out only a quarter of the outer colour is
      // mixed in. Beyond the radius t stays at 1.
      Rgb c = Mix(inner, outer, t * t);
      float* p = &_rgb[(static_cast<size_t>(y) * _width + x) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
}

void Canvas::Rays(Vec2 centre, int count, float angle, Rgb colour, float alpha) {
  // Rays and gaps are equally wide: 12 rays make 24 wedges of 15 degrees.
  const float wedge = 2 * kPi / static_cast<float>(count * 2);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      Vec2 d = Vec2{x + 0.5f, y + 0.5f} - centre;
      float r = Length(d);
      // Close to the centre the direction changes too sharply from pixel to pixel, so that spot is
      // left unpainted.
      if (r < 1) continue;
      float a = std::atan2(d.y, d.x) - angle;
      a = a - std::floor(a / (2 * wedge)) * (2 * wedge);  // 0..2 wedges
      // Distance in pixels from the wedge's edges, for a soft edge.
      float edge = std::min(a, wedge - a) * r;
      // The first wedge of each pair is the ray and the second is the gap. On the ray's edge the
      // coverage is one half, and it is full half a pixel further in.
      if (a > wedge) continue;
      Blend(x, y, colour, alpha * Clamp01(edge + 0.5f));
    }
}

void Canvas::Push() { _stack.push_back(_stack.back()); }
// The last transform is never removed, so a surplus Pop does nothing and back() stays valid.
void Canvas::Pop() {
  if (_stack.size() > 1) _stack.pop_back();
}

// The step is taken along the current local axes: under a scale of 2, moving by 5 shifts the
// drawing by 10 pixels.
void Canvas::Translate(Vec2 t) {
  Affine& m = _stack.back();
  m.c += m.a * t.x + m.b * t.y;
  m.f += m.d * t.x + m.e * t.y;
}

void Canvas::Rotate(float radians) {
  Affine& m = _stack.back();
  float cs = std::cos(radians), sn = std::sin(radians);
  // Each new entry needs the old values, so they are built in a copy. The copy also keeps the
  // translation in c and f.
  Affine r = m;
  r.a = m.a * cs + m.b * sn;
  r.b = -m.a * sn + m.b * cs;
  r.d = m.d * cs + m.e * sn;
  r.e = -m.d * sn + m.e * cs;
  m = r;
}

// Only the axes change and the origin stays. A zero factor makes the determinant zero, and Draw
// then paints nothing.
void Canvas::Scale(float sx, float sy) {
  Affine& m = _stack.back();
  m.a *= sx;
  m.d *= sx;
  m.b *= sy;
  m.e *= sy;
}

void Canvas::Circle(Vec2 c, float r, Rgb fill, Stroke s, float alpha) {
  Draw(
      c - Vec2{r, r}, c + Vec2{r, r}, [c, r](Vec2 p) { return Length(p - c) - r; }, fill, s, alpha);
}

void Canvas::Ellipse(Vec2 c, Vec2 radii, Rgb fill, Stroke s, float alpha) {
  // Distance approximated by scaling the unit circle's distance by the smaller radius.
  float k = std::min(radii.x, radii.y);
  Draw(
      c - radii, c + radii,
      [c, radii, k](Vec2 p) {
        // The edge itself is exact, but distances fall short along the longer axis: with radii 20
        // and 10, a point 2 beyond the long end gives (1.1 - 1) * 10 = 1. A stroke therefore looks
        // wider there.
        Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        return (Length(q) - 1) * k;
      },
      fill, s, alpha);
}

void Canvas::Capsule(Vec2 a, Vec2 b, float r, Rgb fill, Stroke s, float alpha) {
  Vec2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
  Vec2 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
  Draw(
      lo, hi,
      [a, b, r](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // h is the place of the nearest point between a and b. The lower limit avoids a division
        // by zero when both ends coincide, which leaves a circle.
        float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
        return Length(pa - ba * h) - r;
      },
      fill, s, alpha);
}

void Canvas::Box(Vec2 c, Vec2 half, float corner, Rgb fill, Stroke s, float alpha) {
  Draw(
      c - half, c + half,
      [c, half, corner](Vec2 p) {
        // The box is shrunk by the corner radius and the distance grown back by it: with half 10
        // and corner 3, a point on the middle of a side gives q = 3 and the distance 3 - 3 = 0.
        Vec2 q{std::fabs(p.x - c.x) - half.x + corner, std::fabs(p.y - c.y) - half.y + corner};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - corner;
      },
      fill, s, alpha);
}

void Canvas::Polygon(std::span<const Vec2> points, Rgb fill, Stroke s, float alpha) {
  if (points.size() < 3) return;
  Vec2 lo = points[0], hi = points[0];
  for (Vec2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  std::vector<Vec2> v(points.begin(), points.end());
  Draw(
      lo, hi, [v](Vec2 p) { return PolygonSdf(v, p); }, fill, s, alpha);
}

void Canvas::Star(Vec2 c, int points, float inner, float outer, float angle, Rgb fill, Stroke s, float alpha) {
  std::vector<Vec2> v;
  // Vertices alternate between the outer and inner radius, starting with an outer one at angle:
  // five points give ten vertices 36 degrees apart. Zero points give an empty list, which Polygon
  // ignores.
  for (int i = 0; i < points * 2; ++i) {
    float a = angle + kPi * static_cast<float>(i) / static_cast<float>(points);
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  Polygon(v, fill, s, alpha);
}

void Canvas::Draw(Vec2 lo, Vec2 hi, const Sdf& sdf, Rgb fill, Stroke s, float alpha) {
  const Affine& m = _stack.back();
  float det = m.a * m.e - m.b * m.d;
  // A transform that flattens the plane has no inverse, and the divisions below need one.
  if (std::fabs(det) < 1e-9f || alpha <= 0) return;
  // Local distances become pixels through the transform's mean scale.
  float scale = std::sqrt(std::fabs(det));
  Affine inv;
  inv.a = m.e / det;
  inv.b = -m.b / det;
  inv.d = -m.d / det;
  inv.e = m.a / det;
  inv.c = -(inv.a * m.c + inv.b * m.f);
  inv.f = -(inv.d * m.c + inv.e * m.f);

  // The world box of the local box, grown by the stroke and a pixel of blur.
  float grow = s.width / scale + 2 / scale;
  // The stroke width is in pixels while this box is local, hence the division by scale: a width of
  // 4 at scale 2 grows it by 2 + 1 = 3.
  Vec2 corners[4] = {
      {lo.x - grow, lo.y - grow}, {hi.x + grow, lo.y - grow}, {lo.x - grow, hi.y + grow}, {hi.x + grow, hi.y + grow}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 k : corners) {
    Vec2 w = m.Apply(k);
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  // Clamping keeps Blend inside the buffer, as it does no check of its own. A shape wholly off the
  // canvas gives an empty range.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  int ix1 = std::min(_width - 1, static_cast<int>(std::ceil(x1))),
      iy1 = std::min(_height - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      float d = sdf(inv.Apply({x + 0.5f, y + 0.5f})) * scale;
      // The stroke is painted as a larger shape and the fill goes over it, so at full alpha it
      // shows only outside the edge. With a lower alpha it shines through the fill.
      if (s.width > 0) Blend(x, y, s.colour, alpha * Clamp01(0.5f - (d - s.width)));
      Blend(x, y, fill, alpha * Clamp01(0.5f - d));
    }
}

void Canvas::Blend(int x, int y, Rgb c, float coverage) {
  if (coverage <= 0) return;
  float* p = &_rgb[(static_cast<size_t>(y) * _width + x) * 3];
  p[0] += (c.r - p[0]) * coverage;
  p[1] += (c.g - p[1]) * coverage;
  p[2] += (c.b - p[2]) * coverage;
}

void Canvas::ToRgb(std::vector<uint8_t>& out) const {
  out.resize(_rgb.size());
  // Clamping comes first because a value above 1 would not fit a byte. Rounding is to the nearest,
  // so 0.5 becomes 128.
  for (size_t i = 0; i < _rgb.size(); ++i) out[i] = static_cast<uint8_t>(std::lround(Clamp01(_rgb[i]) * 255.0f));
}

}  // namespace clips
