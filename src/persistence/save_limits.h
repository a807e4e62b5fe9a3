// The valid values of the save's numbers and the most entries of its lists.
// Wide enough for any amount of play, narrow enough that nothing worked out
// from them (a level number, a sum of coins) can overflow, and small enough
// that a record with every list full still fits in a save file. A number
// outside its range in a file takes its default; a longer list is kept.
#pragma once

#include <cstddef>

#include "platform/enum_table.h"
#include "platform/fields.h"

namespace lumi::save_limits {

// Coins, chest keys and event items. Spending code checks the balance, so
// a count may dip below zero, never far.
inline constexpr int kMaxCount = 1'000'000'000;
// Levels passed (and level numbers, which are one more): a hundred million
// levels of half a minute each is a lifetime of play.
inline constexpr int kMaxLevels = 100'000'000;
// 23:59:59.9999999 on the last day of year 9999, in 100 ns ticks.
inline constexpr double kMaxTicks = 3155378975999999999.0;
// A version of a home object or a group of the A/B test.
inline constexpr int kMaxSmallNumber = 1'000'000;
// A list whose meaning gives no smaller bound.
inline constexpr std::size_t kMaxEntries = 10'000;

inline constexpr FieldSpec kCount = InRange(-kMaxCount, kMaxCount);
inline constexpr FieldSpec kLevels = InRange(0, kMaxLevels);
// -1 for "none yet".
inline constexpr FieldSpec kLevelOrNone = InRange(-1, kMaxLevels);
inline constexpr FieldSpec kTicks = InRange(0, kMaxTicks);
inline constexpr FieldSpec kEntries = AtMost(kMaxEntries);

// A list that holds each value of an enumeration at most once.
template <NamedEnum E>
FieldSpec OnePerValueOf() {
  return AtMost(EnumTableOf<E>().entries().size());
}

}  // namespace lumi::save_limits
