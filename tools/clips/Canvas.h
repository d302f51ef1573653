#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace clips {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..1
};
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, float t);

// Outline drawn around a shape, outside its edge.
struct Stroke {
  float width = 0;
  Rgb colour{0.08f, 0.06f, 0.08f};
};

// A small anti-aliased 2D painter for cartoon pictures: shapes are signed-distance functions
// drawn through an affine transform stack, painted over each other with alpha.
// Coordinates are pixels, y down.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return _width; }
  int height() const { return _height; }

  void Fill(Rgb c);
  void RadialGradient(Vec2 centre, float radius, Rgb inner, Rgb outer);
  // `count` wedges around `centre` alternating with the background, starting at `angle`.
  void Rays(Vec2 centre, int count, float angle, Rgb colour, float alpha);

  void Push();
  void Pop();
  void Translate(Vec2 t);
  void Rotate(float radians);
  void Scale(float sx, float sy);

  void Circle(Vec2 c, float r, Rgb fill, Stroke s = {}, float alpha = 1);
  void Ellipse(Vec2 c, Vec2 radii, Rgb fill, Stroke s = {}, float alpha = 1);
  void Capsule(Vec2 a, Vec2 b, float r, Rgb fill, Stroke s = {}, float alpha = 1);
  void Box(Vec2 c, Vec2 half, float corner, Rgb fill, Stroke s = {}, float alpha = 1);
  void Polygon(std::span<const Vec2> points, Rgb fill, Stroke s = {}, float alpha = 1);
  // A star of `points` tips between radii `inner` and `outer`.
  void Star(Vec2 c, int points, float inner, float outer, float angle, Rgb fill, Stroke s = {}, float alpha = 1);

  // 8-bit RGB, rows top down.
  void ToRgb(std::vector<uint8_t>& out) const;

 private:
  struct Affine {
    float a = 1, b = 0, c = 0;  // x' = a x + b y + c
    float d = 0, e = 1, f = 0;  // y' = d x + e y + f
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
  };
  using Sdf = std::function<float(Vec2)>;
  // Paints the shape `sdf` (negative inside, local units) bounded by the local box lo..hi.
  void Draw(Vec2 lo, Vec2 hi, const Sdf& sdf, Rgb fill, Stroke s, float alpha);
  void Blend(int x, int y, Rgb c, float coverage);

  int _width;
  int _height;
  std::vector<float> _rgb;
  std::vector<Affine> _stack;
};

}  // namespace clips
