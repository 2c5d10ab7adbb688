/*
 * Does the arithmetic under the scene code. Vectors are small structs of floats, and a Quat turns
 * degrees into rotations that can be chained or undone. Mat4::TRS packs a translation, a unit
 * quaternion and a scale into one matrix. Products of quaternions and of matrices read right to
 * left: in a * b, b acts first.
 */
#pragma once
// Small value types shared by every engine layer: vectors, quaternions, colours.
#include <cmath>
#include <cstring>

namespace wh {

/// True when two values are the same bit for bit: a setter that keeps a cache calls a value
/// "unchanged" only then (unlike ==, a zero's sign counts and NaN equals itself).
template <class T>
bool SameBits(const T& a, const T& b) {
    // Padding bytes would be compared too, so T must be trivially copyable and have no gaps
    // between its fields, like the all-float structs here.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z part of the 3D cross product: (1,0) with (0,1) gives 1, and swapping the two gives -1.
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    /// Unit vector in the same direction; the zero vector stays zero (never NaN).
    Vec2 Normalized() const {
        float l = Length();
        // The threshold also catches lengths that are merely tiny: a vector of length 1e-10
        // becomes zero as well.
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 Cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

/// Rotation quaternion (x, y, z, w); identity by default.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    /// Rotation about the z axis by degrees, counter-clockwise positive.
    static Quat FromZ(float degrees) {
        // A quaternion holds half the angle: 90 degrees gives h of about 0.785, so z and w are
        // both about 0.707.
        float h = degrees * DEG2RAD * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    static Quat FromEuler(Vec3 degrees);  // applied z, then x, then y (the usual game order)
    /// The angle about z in degrees, in (-180, 180]; exact for pure z rotations.
    float ZDegrees() const { return 2.0f * std::atan2(z, w) * RAD2DEG; }
    // Not commutative: rotating by the product equals rotating by b first and then by this one.
    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Needs a unit quaternion. For 90 degrees about z and v = (1,0,0), t is about (0,1.414,0), t *
    // w adds (0,1,0) and q.Cross(t) adds (-1,0,0), which leaves (0,1,0).
    Vec3 Rotate(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = q.Cross(v) * 2.0f;
        return v + t * w + q.Cross(t);
    }
    // This is the conjugate, which equals the inverse only at unit length, as nothing here divides
    // by the squared norm.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

inline Quat Quat::FromEuler(Vec3 d) {
    Quat qx{std::sin(d.x * DEG2RAD * 0.5f), 0, 0, std::cos(d.x * DEG2RAD * 0.5f)};
    Quat qy{0, std::sin(d.y * DEG2RAD * 0.5f), 0, std::cos(d.y * DEG2RAD * 0.5f)};
    return qy * qx * FromZ(d.z);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // t is not clamped: 0 gives p, 1 gives q, and 1.5 runs past q.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
};

inline float Clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged, so test with IsFinite where that
    // matters.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace wh

namespace wh {

/// Column-major 4×4 matrix (m[col*4+row]), as OpenGL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
        Mat4 o;
        float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
        float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
        float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
        // Elements 0 to 2, 4 to 6 and 8 to 10 are the rotated x, y and z axes, each stretched by
        // its own scale. So scaling acts first, then rotation, then the translation in 12 to 14. r
        // must have unit length.
        o.m[0] = (1 - 2 * (yy + zz)) * s.x;
        o.m[1] = (2 * (xy + wz)) * s.x;
        o.m[2] = (2 * (xz - wy)) * s.x;
        o.m[3] = 0;
        o.m[4] = (2 * (xy - wz)) * s.y;
        o.m[5] = (1 - 2 * (xx + zz)) * s.y;
        o.m[6] = (2 * (yz + wx)) * s.y;
        o.m[7] = 0;
        o.m[8] = (2 * (xz + wy)) * s.z;
        o.m[9] = (2 * (yz - wx)) * s.z;
        o.m[10] = (1 - 2 * (xx + yy)) * s.z;
        o.m[11] = 0;
        o.m[12] = t.x;
        o.m[13] = t.y;
        o.m[14] = t.z;
        o.m[15] = 1;
        return o;
    }
    Mat4 operator*(const Mat4& b) const {
        Mat4 o;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float v = 0;
                for (int k = 0; k < 4; ++k) v += m[k * 4 + r] * b.m[c * 4 + k];
                o.m[c * 4 + r] = v;
            }
        return o;
    }
    // Assumes a bottom row of 0, 0, 0, 1, as TRS builds it: there is no division by w, so
    // perspective matrices do not fit.
    Vec3 TransformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Leaves out the translation, for directions and offsets. Scale still applies, so a unit
    // vector may come back with another length.
    Vec3 TransformVector(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                m[2] * p.x + m[6] * p.y + m[10] * p.z};
    }
};

}  // namespace wh
