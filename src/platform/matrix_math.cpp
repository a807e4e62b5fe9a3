#include "platform/matrix_math.h"

#include <cstdint>
#include <cstring>
#include <glm/mat3x3.hpp>

namespace lumi::matrix::reference {

namespace {
// Whether none of the numbers is infinite or not a number (all exponent
// bits set).
template <int N>
bool AllFinite(const float* v) {
  std::uint32_t any = 0;
  for (int i = 0; i < N; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &v[i], sizeof bits);
    any |= (bits & 0x7f800000u) + 0x00800000u;
  }
  return (any & 0x80000000u) == 0;
}
}  // namespace

// Every product with one of the constant zeros is still worked out (it is a
// zero whose sign counts); the products with the constant ones and the sums
// of the constant rows and columns are not.
bool Compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s, glm::mat4& local) {
  const glm::mat3 r = glm::mat3_cast(q);
  if (!AllFinite<9>(&r[0][0]) || !AllFinite<3>(&p[0]) || !AllFinite<3>(&s[0])) return false;
  // The translation's column: a negative zero comes out positive.
  const glm::vec3 t = p + 0.0f;
  // Translation × rotation, column c, rows 0..2 (its last row is zero and
  // its last column the translation's).
  glm::vec3 tr[3];
  for (int c = 0; c < 3; ++c) {
    const glm::vec3& rc = r[c];
    tr[c][0] = ((rc[0] + 0.0f * rc[1]) + 0.0f * rc[2]) + t[0] * 0.0f;
    tr[c][1] = ((0.0f * rc[0] + rc[1]) + 0.0f * rc[2]) + t[1] * 0.0f;
    tr[c][2] = ((0.0f * rc[0] + 0.0f * rc[1]) + rc[2]) + t[2] * 0.0f;
  }
  // × scale: its column c is the scale of axis c in row c and zeros times
  // that scale elsewhere.
  for (int c = 0; c < 3; ++c) {
    const float sc = s[c];
    const float z = 0.0f * sc;
    const float e0 = c == 0 ? sc : z, e1 = c == 1 ? sc : z, e2 = c == 2 ? sc : z;
    for (int k = 0; k < 3; ++k) local[c][k] = ((tr[0][k] * e0 + tr[1][k] * e1) + tr[2][k] * e2) + t[k] * z;
    local[c][3] = z;
  }
  local[3] = glm::vec4(t, 1.0f);
  return true;
}

}  // namespace lumi::matrix::reference
