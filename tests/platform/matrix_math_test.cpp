// The transforms' matrix arithmetic gives the bits of glm's general
// operations, also for signed zeros, tiny and huge numbers and what is not
// finite: a world pose worked out faster must be the same world pose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <random>

#include "platform/matrix_math.h"

namespace lumi {
namespace {

// Bit for bit, but a NaN only as a NaN: which NaN comes out depends on the
// order the compiler gives a product's operands.
bool SameBits(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return false;
  }
  return true;
}

class Numbers {
 public:
  explicit Numbers(unsigned seed) : random_(seed) {}
  // Mostly ordinary numbers, often one of the awkward ones.
  float Next() {
    static const float kSpecial[] = {0.0f,   -0.0f, 1.0f,   -1.0f, 0.5f, -2.0f,
                                     1e-30f, -1e-40f, 3e20f, 1e-45f, -7e37f};
    const int i = pick_(random_);
    return i < int(std::size(kSpecial)) ? kSpecial[i] : any_(random_);
  }
  // Now and then an infinity or a NaN.
  float NextWithNonFinite() {
    const int i = rare_(random_);
    if (i == 0) return std::numeric_limits<float>::infinity();
    if (i == 1) return -std::numeric_limits<float>::infinity();
    if (i == 2) return std::nanf("");
    return Next();
  }
  glm::mat4 Matrix(bool non_finite) {
    glm::mat4 m;
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) m[c][k] = non_finite ? NextWithNonFinite() : Next();
    }
    return m;
  }
  // A transform's matrix: a turn, a place and a size (its last row 0 0 0 1).
  glm::mat4 Pose() {
    const glm::quat q = glm::normalize(glm::quat(any_(random_), Next(), Next(), Next()));
    return glm::translate(glm::mat4(1.0f), {Next(), Next(), Next()}) * glm::mat4_cast(q) *
           glm::scale(glm::mat4(1.0f), {Next(), Next(), Next()});
  }

 private:
  std::mt19937 random_;
  std::uniform_real_distribution<float> any_{-50.0f, 50.0f};
  std::uniform_int_distribution<int> pick_{0, 40};
  std::uniform_int_distribution<int> rare_{0, 60};
};

TEST(MatrixMath, ProductsInversesAndPointsMatchGlmBitForBit) {
  Numbers numbers(7);
  int mismatches = 0;
  for (int round = 0; round < 20000; ++round) {
    const bool non_finite = round % 10 == 9;
    // Transform poses as the game makes them, and any sixteen numbers.
    const glm::mat4 a = round % 2 ? numbers.Pose() : numbers.Matrix(non_finite);
    const glm::mat4 b = round % 3 ? numbers.Pose() : numbers.Matrix(non_finite);
    const glm::vec4 v{numbers.Next(), numbers.Next(), numbers.Next(), round % 4 ? 1.0f : numbers.Next()};

    const glm::mat4 product = matrix::Multiply(a, b), want_product = a * b;
    mismatches += !SameBits(&product[0][0], &want_product[0][0], 16);
    const glm::vec4 moved = matrix::Multiply(a, v), want_moved = a * v;
    mismatches += !SameBits(&moved[0], &want_moved[0], 4);
    const glm::mat4 inverse = matrix::Inverse(a), want_inverse = glm::inverse(a);
    mismatches += !SameBits(&inverse[0][0], &want_inverse[0][0], 16);
    const glm::vec3 back = matrix::InversePoint(a, glm::vec3(v));
    const glm::vec3 want_back = glm::vec3(glm::inverse(a) * glm::vec4(glm::vec3(v), 1.0f));
    mismatches += !SameBits(&back[0], &want_back[0], 3);
  }
  EXPECT_EQ(mismatches, 0) << "of 80,000 results";
}

// The local matrix: the general product of translation, rotation and scale,
// and the same as the one-number-at-a-time form, or refused (for the caller
// to multiply) when anything in it is not finite.
TEST(MatrixMath, ALocalMatrixIsTheGeneralProductOrRefused) {
  Numbers numbers(3);
  int mismatches = 0, refused = 0, wrongly_refused = 0;
  for (int round = 0; round < 20000; ++round) {
    const bool non_finite = round % 7 == 6;
    auto next = [&] { return non_finite ? numbers.NextWithNonFinite() : numbers.Next(); };
    const glm::vec3 p{next(), next(), next()};
    const glm::vec3 s{next(), next(), next()};
    glm::quat q(next(), next(), next(), next());
    if (round % 2) q = glm::normalize(q);
    glm::mat4 fast(2.0f), slow(3.0f);
    const bool fast_done = matrix::Compose(p, q, s, fast);
    const bool slow_done = matrix::reference::Compose(p, q, s, slow);
    if (fast_done != slow_done) {
      ++wrongly_refused;
      continue;
    }
    if (!fast_done) {
      ++refused;
      continue;
    }
    const glm::mat4 general =
        glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
    mismatches += !SameBits(&fast[0][0], &slow[0][0], 16);
    mismatches += !SameBits(&fast[0][0], &general[0][0], 16);
  }
  EXPECT_EQ(wrongly_refused, 0);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(refused, 100) << "the rounds with an infinity or a NaN are refused";
}

}  // namespace
}  // namespace lumi
