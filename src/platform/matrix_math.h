// The matrix arithmetic of transforms, four numbers at a time where the
// processor has SSE2, each result to the very bit of the general glm
// operation it stands for: the same products and sums in the same order in
// every lane, so a saved game, a replay or a log never tells which ran.
// Placing bones is most of a running frame, and almost all of that is these.
//
// Two rules make a lane match: a product or sum of two numbers is one IEEE
// operation whichever unit does it (the build never fuses a multiply into an
// add), and a × b is b × a to the bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LUMI_MATRIX_SSE2 1
#endif

namespace lumi::matrix {

// The one-number-at-a-time forms: what the fast ones are held to, and what
// a build without SSE2 runs.
namespace reference {
// translate(p) × mat4_cast(q) × scale(s), leaving out the products with
// the constant ones and the sums of the constant rows and columns, to the
// same bits. Those constants hold only for finite numbers (a product of
// zero and an infinity is not a number): false, and the caller multiplies
// the three matrices.
bool Compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s, glm::mat4& out);
}  // namespace reference

#if LUMI_MATRIX_SSE2

namespace detail {
inline __m128 Load(const glm::vec4& v) { return _mm_loadu_ps(&v[0]); }
inline void Store(glm::vec4& v, __m128 x) { _mm_storeu_ps(&v[0], x); }
template <int I>
inline __m128 Lane(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(I, I, I, I));
}
// ((a0 × b0 + a1 × b1) + a2 × b2) + a3 × b3: one column of glm's product.
inline __m128 Column(__m128 a0, __m128 a1, __m128 a2, __m128 a3, __m128 b) {
  __m128 sum = _mm_add_ps(_mm_mul_ps(a0, Lane<0>(b)), _mm_mul_ps(a1, Lane<1>(b)));
  sum = _mm_add_ps(sum, _mm_mul_ps(a2, Lane<2>(b)));
  return _mm_add_ps(sum, _mm_mul_ps(a3, Lane<3>(b)));
}
// Whether none of the four is infinite or not a number (all exponent bits set).
inline int NotFiniteLanes(__m128 v) {
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128i bits = _mm_and_si128(_mm_castps_si128(v), exponent);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(bits, exponent)));
}
}  // namespace detail

inline bool Compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s, glm::mat4& out) {
  using namespace detail;
  const glm::mat3 r = glm::mat3_cast(q);
  const __m128 r0 = _mm_setr_ps(r[0][0], r[0][1], r[0][2], 0.0f);
  const __m128 r1 = _mm_setr_ps(r[1][0], r[1][1], r[1][2], 0.0f);
  const __m128 r2 = _mm_setr_ps(r[2][0], r[2][1], r[2][2], 0.0f);
  const __m128 pv = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
  const __m128 sv = _mm_setr_ps(s.x, s.y, s.z, 0.0f);
  if (NotFiniteLanes(r0) | NotFiniteLanes(r1) | NotFiniteLanes(r2) | NotFiniteLanes(pv) | NotFiniteLanes(sv)) {
    return false;
  }
  const __m128 zero = _mm_setzero_ps();
  // The translation's column: a negative zero comes out positive.
  const __m128 t = _mm_add_ps(pv, zero);
  const __m128 t_zero = _mm_mul_ps(t, zero);
  // Translation × rotation, column c: ((r_c0 e0 + r_c1 e1) + r_c2 e2) + t 0,
  // e the identity's columns (r_c0 × 1 is r_c0, r_c1 × 0 is 0 × r_c1).
  const __m128 e0 = _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f);
  const __m128 e1 = _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f);
  const __m128 e2 = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
  auto turned = [&](__m128 rc) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(Lane<0>(rc), e0), _mm_mul_ps(Lane<1>(rc), e1));
    sum = _mm_add_ps(sum, _mm_mul_ps(Lane<2>(rc), e2));
    return _mm_add_ps(sum, t_zero);
  };
  const __m128 tr0 = turned(r0), tr1 = turned(r1), tr2 = turned(r2);
  // × scale: its column c is the scale of axis c in row c and zeros times
  // that scale elsewhere; the last row of column c is that zero.
  const __m128 rows012 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  auto scaled = [&](__m128 sc, int c) {
    const __m128 z = _mm_mul_ps(zero, sc);
    __m128 sum = _mm_add_ps(_mm_mul_ps(tr0, c == 0 ? sc : z), _mm_mul_ps(tr1, c == 1 ? sc : z));
    sum = _mm_add_ps(sum, _mm_mul_ps(tr2, c == 2 ? sc : z));
    sum = _mm_add_ps(sum, _mm_mul_ps(t, z));
    return _mm_or_ps(_mm_and_ps(rows012, sum), _mm_andnot_ps(rows012, z));
  };
  Store(out[0], scaled(Lane<0>(sv), 0));
  Store(out[1], scaled(Lane<1>(sv), 1));
  Store(out[2], scaled(Lane<2>(sv), 2));
  const __m128 one_last = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
  Store(out[3], _mm_or_ps(_mm_and_ps(rows012, t), one_last));
  return true;
}

inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) {
  using namespace detail;
  const __m128 a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]), a3 = Load(a[3]);
  glm::mat4 result;
  for (int c = 0; c < 4; ++c) Store(result[c], Column(a0, a1, a2, a3, Load(b[c])));
  return result;
}

inline glm::vec4 Multiply(const glm::mat4& m, const glm::vec4& v) {
  using namespace detail;
  // glm pairs this one's sums: (m0 v0 + m1 v1) + (m2 v2 + m3 v3).
  const __m128 x = Load(v);
  const __m128 low = _mm_add_ps(_mm_mul_ps(Load(m[0]), Lane<0>(x)), _mm_mul_ps(Load(m[1]), Lane<1>(x)));
  const __m128 high = _mm_add_ps(_mm_mul_ps(Load(m[2]), Lane<2>(x)), _mm_mul_ps(Load(m[3]), Lane<3>(x)));
  glm::vec4 result;
  Store(result, _mm_add_ps(low, high));
  return result;
}

inline glm::mat4 Inverse(const glm::mat4& m) {
  using namespace detail;
  const __m128 c0 = Load(m[0]), c1 = Load(m[1]), c2 = Load(m[2]), c3 = Load(m[3]);
  // Column pairs the cofactors use, as glm builds them.
  // Fac0: m22 m33 − m32 m23 (twice), m12 m33 − m32 m13, m12 m23 − m22 m13.
  const __m128 s33_23 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(3, 3, 3, 3));  // m33 m33 m23 m23
  const __m128 s32_22 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(2, 2, 2, 2));  // m32 m32 m22 m22
  const __m128 s31_21 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(1, 1, 1, 1));  // m31 m31 m21 m21
  const __m128 s30_20 = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(0, 0, 0, 0));  // m30 m30 m20 m20
  const __m128 s22_12 = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(2, 2, 2, 2));  // m22 m22 m12 m12
  const __m128 s23_13 = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(3, 3, 3, 3));  // m23 m23 m13 m13
  const __m128 s21_11 = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(1, 1, 1, 1));  // m21 m21 m11 m11
  const __m128 s20_10 = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(0, 0, 0, 0));  // m20 m20 m10 m10
  // (x x x y) from (x x y y).
  auto xxxy = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 0, 0, 0)); };
  const __m128 fac0 = _mm_sub_ps(_mm_mul_ps(s22_12, xxxy(s33_23)), _mm_mul_ps(xxxy(s32_22), s23_13));
  const __m128 fac1 = _mm_sub_ps(_mm_mul_ps(s21_11, xxxy(s33_23)), _mm_mul_ps(xxxy(s31_21), s23_13));
  const __m128 fac2 = _mm_sub_ps(_mm_mul_ps(s21_11, xxxy(s32_22)), _mm_mul_ps(xxxy(s31_21), s22_12));
  const __m128 fac3 = _mm_sub_ps(_mm_mul_ps(s20_10, xxxy(s33_23)), _mm_mul_ps(xxxy(s30_20), s23_13));
  const __m128 fac4 = _mm_sub_ps(_mm_mul_ps(s20_10, xxxy(s32_22)), _mm_mul_ps(xxxy(s30_20), s22_12));
  const __m128 fac5 = _mm_sub_ps(_mm_mul_ps(s20_10, xxxy(s31_21)), _mm_mul_ps(xxxy(s30_20), s21_11));
  // glm's (m1k, m0k, m0k, m0k) for k = 0..3.
  const __m128 t0 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(0, 0, 0, 0));  // m10 m10 m00 m00
  const __m128 t1 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 t2 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(2, 2, 2, 2));
  const __m128 t3 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(3, 3, 3, 3));
  auto xyyy = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 0)); };
  const __m128 v0 = xyyy(t0), v1 = xyyy(t1), v2 = xyyy(t2), v3 = xyyy(t3);
  const __m128 inv0 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v1, fac0), _mm_mul_ps(v2, fac1)), _mm_mul_ps(v3, fac2));
  const __m128 inv1 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v0, fac0), _mm_mul_ps(v2, fac3)), _mm_mul_ps(v3, fac4));
  const __m128 inv2 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v0, fac1), _mm_mul_ps(v1, fac3)), _mm_mul_ps(v3, fac5));
  const __m128 inv3 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v0, fac2), _mm_mul_ps(v1, fac4)), _mm_mul_ps(v2, fac5));
  const __m128 sign_a = _mm_setr_ps(1.0f, -1.0f, 1.0f, -1.0f);
  const __m128 sign_b = _mm_setr_ps(-1.0f, 1.0f, -1.0f, 1.0f);
  const __m128 i0 = _mm_mul_ps(inv0, sign_a), i1 = _mm_mul_ps(inv1, sign_b);
  const __m128 i2 = _mm_mul_ps(inv2, sign_a), i3 = _mm_mul_ps(inv3, sign_b);
  // The determinant: m's first column times the inverse's first row,
  // summed (x + y) + (z + w).
  const __m128 row0 = _mm_shuffle_ps(_mm_unpacklo_ps(i0, i1), _mm_unpacklo_ps(i2, i3), _MM_SHUFFLE(1, 0, 1, 0));
  const __m128 dot = _mm_mul_ps(c0, row0);
  const __m128 xy = _mm_add_ss(dot, Lane<1>(dot));
  const __m128 zw = _mm_add_ss(Lane<2>(dot), Lane<3>(dot));
  const __m128 one_over = Lane<0>(_mm_div_ss(_mm_set_ss(1.0f), _mm_add_ss(xy, zw)));
  glm::mat4 result;
  Store(result[0], _mm_mul_ps(i0, one_over));
  Store(result[1], _mm_mul_ps(i1, one_over));
  Store(result[2], _mm_mul_ps(i2, one_over));
  Store(result[3], _mm_mul_ps(i3, one_over));
  return result;
}

#else

inline bool Compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s, glm::mat4& out) {
  return reference::Compose(p, q, s, out);
}
inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) { return a * b; }
inline glm::vec4 Multiply(const glm::mat4& m, const glm::vec4& v) { return m * v; }
inline glm::mat4 Inverse(const glm::mat4& m) { return glm::inverse(m); }

#endif

// glm::vec3(glm::inverse(m) × (point, 1)).
inline glm::vec3 InversePoint(const glm::mat4& m, const glm::vec3& point) {
  return glm::vec3(Multiply(Inverse(m), glm::vec4(point, 1.0f)));
}

}  // namespace lumi::matrix
