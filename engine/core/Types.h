/*
 * Supplies the arithmetic for points, colours, rectangles and affine matrices, nearly all of it
 * inline. Vector equality allows a small distance while Color equality is exact, so rounding error
 * affects the two differently. Affine2 is built by TRS, chained with operator*, and then maps
 * points with Apply.
 */
#pragma once
// Small value types shared by every module: vectors, colours, rectangles.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Saves the square root, so a threshold has to be squared too: a distance of 1e-5 becomes the
  // 1e-10f below.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // Equality as a mainstream engine has it: closer than 1e-5.
  bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
  // Editor data of (0, 0) stands for "absent".
  bool IsZero() const { return SqrMagnitude() < 1e-10f; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed where a Vector3 is expected; z becomes 0, whatever
  // depth the target had.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector2 xy() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // Depth counts: points equal in x and y but apart in z differ.
  bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

// Colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA (with alpha when hasAlpha).
  static constexpr Color Hex(uint32_t rgb, float a = 1) {
    // 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0. Alpha comes from the second argument
    // alone; bits above the low 24 are masked off.
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  // All four edges are inclusive, so a point on the border shared by two rectangles lies in both.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

// A 2D affine transform: world = M * local.  | a c tx |
//                                            | b d ty |
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales, then rotates, then translates: t (5, 0), 90 degrees and s (2, 1) take (1, 0) to (2,
  // 0), (0, 2) and finally (5, 2).
  static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
  Affine2 operator*(const Affine2& o) const;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // For directions and offsets: leaves out the translation that Apply adds.
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const;
};

constexpr float kDeg2Rad = 3.14159265358979f / 180.f;

}  // namespace engine
