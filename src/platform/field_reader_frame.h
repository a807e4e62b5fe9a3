// The field reader's cursor through a parsed document, shared by its
// navigation (field_io.cpp) and its readers of values (field_reader_values.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/json_value.h"

namespace lumi {

struct FieldReader::Frame {
  const JsonValue* node;
  // The field's name, alive for as long as the frame (the caller's
  // argument); empty with is_index for list elements.
  std::string_view key;
  std::size_t index = 0;
  bool is_index = false;
  bool is_record = false;
  // The members of a record read so far, by their place in the object
  // (strict reading reports the others): the first 64 as bits, as nearly
  // every record has fewer.
  std::uint64_t visited_bits = 0;
  std::vector<std::size_t> visited_more;
  void Visit(std::size_t place) {
    if (place < 64) {
      visited_bits |= std::uint64_t(1) << place;
    } else {
      visited_more.push_back(place);
    }
  }
  bool Visited(std::size_t place) const {
    if (place < 64) return (visited_bits >> place) & 1u;
    return std::find(visited_more.begin(), visited_more.end(), place) != visited_more.end();
  }
};

namespace field_reading {

inline const JsonValue& Node(const std::vector<FieldReader::Frame>* stack) { return *stack->back().node; }

// What a value is, for a fault that says what was found instead.
inline const char* TypeText(const JsonValue& j) {
  switch (j.type()) {
    case JsonValue::value_t::null: return "null";
    case JsonValue::value_t::object: return "an object";
    case JsonValue::value_t::array: return "a list";
    case JsonValue::value_t::string: return "a string";
    case JsonValue::value_t::boolean: return "a bool";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned: return "an integer";
    case JsonValue::value_t::number_float: return "a number";
    default: return "something else";
  }
}

}  // namespace field_reading
}  // namespace lumi
