// The field reader's values: bools, numbers in their ranges, strings, vectors,
// colours, references, event arguments, layer masks and enumerations.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/event_list.h"
#include "platform/field_reader_frame.h"
#include "platform/fields.h"
#include "platform/json_value.h"

namespace lumi {

using Json = JsonValue;
using field_reading::Node;
using field_reading::TypeText;

namespace {

// Takes integers as well as fractions, so 3 is as good as 3.0 wherever a float is read.
bool NumberOf(const Json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}

// A number as a float; false when it lies beyond the largest float (the
// conversion would be undefined).
bool AsFloat(double d, float& out) {
  // The finite test comes first because a NaN would pass the size comparison: every ordered
  // comparison with it is false.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// Fills `n` adjacent floats from a list of exactly `n` numbers or from an object with the given
// member names. Names missing from the object leave their floats alone, so {"y": 5} over (1, 2)
// gives (1, 5). Floats converted before a bad one are already written when it returns false, so a
// caller that needs the old value whole passes a copy.
bool ReadFloats(const Json& j, const char* const* names, int n, float* out) {
  if (j.is_array()) {
    if (int(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      double v;
      if (!NumberOf(j[std::size_t(i)], v) || !AsFloat(v, out[i])) return false;
    }
    return true;
  }
  if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) continue;  // keep what the field had
      double v;
      if (!NumberOf(*it, v) || !AsFloat(v, out[i])) return false;
    }
    return true;
  }
  return false;
}

// A bound of a range as a reader would write it: whole numbers without a
// fraction.
std::string BoundText(double b) {
  if (std::isinf(b)) return b < 0 ? "-infinity" : "infinity";
  // The limit 9.2e18 lies just under 2^63 (about 9.223e18), which keeps the cast to a 64-bit
  // integer defined. 10.0 is written "10", 0.5 stays "0.5", and larger whole numbers fall through
  // to the double's own format.
  if (std::floor(b) == b && std::fabs(b) < 9.2e18) return fmt::format("{}", std::int64_t(b));
  return fmt::format("{}", b);
}

}  // namespace

void FieldReader::Read(bool& v) {
  const Json& j = Node(stack_);
  if (j.is_boolean()) {
    v = j.get<bool>();
  } else {
    // Numbers are not taken for bools: a 0 or 1 is an error and leaves `v` as it was.
    Error(fmt::format("expected a bool, found {}", TypeText(j)));
  }
}

namespace {
// A JSON number as an integer of type I; false when it is not whole or
// does not fit the type.
template <class I>
bool ReadInteger(const Json& j, I& v) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    if constexpr (std::is_signed_v<I>) {
      // Must come before the signed read below: an unsigned value above the signed 64-bit maximum
      // has no int64 equivalent, and could turn up there as a negative number that seems to fit.
      if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<I>::max())) {
        return false;
      }
      auto x = j.get<std::int64_t>();
      if (x < std::int64_t(std::numeric_limits<I>::min()) || x > std::int64_t(std::numeric_limits<I>::max())) {
        return false;
      }
      v = I(x);
    } else {
      if (j.is_number_integer() && j.get<std::int64_t>() < 0) return false;
      auto x = j.get<std::uint64_t>();
      if (x > std::uint64_t(std::numeric_limits<I>::max())) return false;
      v = I(x);
    }
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The type's largest value plus one is a power of two a double holds
    // exactly (the largest value itself would round up to it for 64 bits).
    const double above = std::ldexp(1.0, std::numeric_limits<I>::digits);
    // For int, `above` is 2^31, so 2147483647.0 passes and 2147483648.0 does not. A NaN fails the
    // floor comparison and an infinity fails one of the bounds, so the cast below sees only values
    // the type can hold.
    if (std::floor(d) != d || d < double(std::numeric_limits<I>::min()) || d >= above) {
      return false;
    }
    v = I(d);
    return true;
  }
  return false;
}

// Asks whether a number is whole, whatever its size. ReadWhole and ReadEnum use it to tell a wrong
// kind of value (2.5) from a whole number that is merely too large, which they report differently.
bool IsWholeNumber(const Json& j) {
  if (j.is_number_integer() || j.is_number_unsigned()) return true;
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  return std::isfinite(d) && std::floor(d) == d;
}
}  // namespace

// Notes are kept apart from errors_, with the pointer taken now, before the cursor moves on.
void FieldReader::Note(FieldNote::Kind kind, std::string message) {
  notes_.push_back({kind, Pointer(), std::move(message)});
}

// Decides how a value outside its range is reported: an error in strict reading, a note in
// lenient. It changes no field; the callers return without assigning, so the field keeps what it
// had.
void FieldReader::OutOfRange(std::string found, double min, double max) {
  if (mode_ == Mode::strict) {
    Error(fmt::format("{} is out of range: {} to {}", found, BoundText(min), BoundText(max)));
  } else {
    Note(FieldNote::Kind::out_of_range,
         fmt::format("{}, out of its range {} to {}", found, BoundText(min), BoundText(max)));
  }
}

// Reports a list that is too long but does not shorten it. Anything that is not a list passes
// silently here, as BeginList reports that.
void FieldReader::CheckListLength(std::size_t max_items) {
  const Json& node = Node(stack_);
  if (!node.is_array() || node.size() <= max_items) return;
  if (mode_ == Mode::strict) {
    Error(fmt::format("{} entries, more than the {} this list may hold", node.size(), max_items));
  } else {
    Note(FieldNote::Kind::long_list, fmt::format("{} entries, more than the {} it should", node.size(), max_items));
  }
}

// The shared reader of whole numbers. A value of the wrong kind is an error in both modes, while a
// whole number outside the type or the range goes through OutOfRange. Either way `v` is assigned
// only at the end, so a failure keeps the old value.
template <class I>
void FieldReader::ReadWhole(I& v, double min, double max) {
  const Json& j = Node(stack_);
  if (!IsWholeNumber(j)) {
    Error(j.is_number() ? fmt::format("expected a whole number, found {}", j.dump())
                        : fmt::format("expected {}, found {}",
                                      std::is_signed_v<I> ? "an integer" : "a non-negative integer", TypeText(j)));
    return;
  }
  // Narrowing the range to the type lets callers pass infinities for "no limit" and still gives
  // the message real bounds: 3000000000 for an int is reported against -2147483648 to 2147483647.
  min = std::max(min, double(std::numeric_limits<I>::min()));
  max = std::min(max, double(std::numeric_limits<I>::max()));
  I x{};
  // ReadInteger has to come first: when it fails, `x` is still 0 and would pass a range that
  // includes 0.
  if (!ReadInteger(j, x) || double(x) < min || double(x) > max) {
    OutOfRange(j.dump(), min, max);
    return;
  }
  v = x;
}

template <class F>
void FieldReader::ReadFraction(F& v, double min, double max) {
  const Json& j = Node(stack_);
  double d;
  if (!NumberOf(j, d)) {
    Error(fmt::format("expected a number, found {}", TypeText(j)));
    return;
  }
  min = std::max(min, double(std::numeric_limits<F>::lowest()));
  max = std::min(max, double(std::numeric_limits<F>::max()));
  // Written as a negated "inside" test so that a NaN, which compares false with both bounds, is
  // refused too. The bounds were first cut to the type's own, so for a float 1e39 ends here and
  // not in an undefined conversion.
  if (!(d >= min && d <= max)) {
    OutOfRange(j.dump(), min, max);
    return;
  }
  v = F(d);
}

// Infinite bounds mean no limit beyond the type's own, which ReadWhole and ReadFraction put in
// their place.
void FieldReader::Read(int& v) { ReadWhole(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::Read(unsigned& v) { ReadWhole(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::Read(std::int64_t& v) { ReadWhole(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::Read(std::uint64_t& v) { ReadWhole(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::Read(float& v) { ReadFraction(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::Read(double& v) { ReadFraction(v, -HUGE_VAL, HUGE_VAL); }
void FieldReader::ReadInRange(int& v, double min, double max) { ReadWhole(v, min, max); }
void FieldReader::ReadInRange(unsigned& v, double min, double max) { ReadWhole(v, min, max); }
void FieldReader::ReadInRange(std::int64_t& v, double min, double max) { ReadWhole(v, min, max); }
void FieldReader::ReadInRange(std::uint64_t& v, double min, double max) { ReadWhole(v, min, max); }
void FieldReader::ReadInRange(float& v, double min, double max) { ReadFraction(v, min, max); }
void FieldReader::ReadInRange(double& v, double min, double max) { ReadFraction(v, min, max); }
void FieldReader::ReadInRange(glm::vec2& v, double min, double max) { ReadVectorInRange(v, min, max); }
void FieldReader::ReadInRange(glm::vec3& v, double min, double max) { ReadVectorInRange(v, min, max); }

template <class Vec>
void FieldReader::ReadVectorInRange(Vec& v, double min, double max) {
  // Read into a copy, so a vector with one component out of range leaves the field untouched as a
  // whole. The copy starts from the field's value because an object may name just some components.
  Vec read = v;
  const std::size_t errors_before = errors_.size();
  Read(read);
  // Read returns nothing, so a grown error list is the sign that it failed; the fault is already
  // reported and needs no second message about the range.
  if (errors_.size() != errors_before) return;
  for (int i = 0; i < Vec::length(); ++i) {
    if (!(double(read[i]) >= min && double(read[i]) <= max)) {
      // The whole vector is quoted, not the component at fault, and the first one outside ends the
      // check.
      OutOfRange(Node(stack_).dump(), min, max);
      return;
    }
  }
  v = read;
}

void FieldReader::Read(std::string& v) {
  const Json& j = Node(stack_);
  if (j.is_string()) {
    v = j.get_ref<const std::string&>();
  } else if (j.is_null()) {
    // Null means an empty string in both modes, unlike the numbers, for which it is an error.
    v.clear();
  } else {
    Error(fmt::format("expected a string, found {}", TypeText(j)));
  }
}

void FieldReader::Read(glm::vec2& v) {
  static const char* const kNames[] = {"x", "y"};
  // The floats are written through the address of `x`, which relies on the components lying next
  // to each other in order.
  if (!ReadFloats(Node(stack_), kNames, 2, &v.x)) Error("expected [x, y]");
}

void FieldReader::Read(glm::vec3& v) {
  static const char* const kNames[] = {"x", "y", "z"};
  const Json& j = Node(stack_);
  if (j.is_number()) {  // a single number means all three, as for scales
    float f = 0;
    // Checked before the conversion, so a number too large for a float leaves all three components
    // as they were.
    if (!AsFloat(j.get<double>(), f)) {
      Error(fmt::format("{} is out of range for a scale", j.dump()));
      return;
    }
    v = glm::vec3(f);
    return;
  }
  if (!ReadFloats(j, kNames, 3, &v.x)) Error("expected [x, y, z]");
}

void FieldReader::Read(glm::vec4& v) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  if (!ReadFloats(Node(stack_), kNames, 4, &v.x)) Error("expected [x, y, z, w]");
}

void FieldReader::Read(glm::quat& v) {
  const Json& j = Node(stack_);
  if (j.is_object() && j.contains("euler")) {
    static const char* const kNames[] = {"x", "y", "z"};
    // Angles start at zero, not at the field's present rotation, so {"euler": {"y": 90}} is a
    // quarter turn about y and nothing else.
    glm::vec3 e(0);
    if (!ReadFloats(j["euler"], kNames, 3, &e.x)) {
      Error("expected {\"euler\": [x, y, z]} in degrees");
      return;
    }
    glm::vec3 r = glm::radians(e);
    // Turn about z, then x, then y: the order the editor shows angles in.
    v = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
        glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return;
  }
  static const char* const kNames[] = {"x", "y", "z", "w"};
  // A working copy in the order x, y, z, w, so that a bad component leaves the field whole and an
  // object may name just some of them.
  float q[4] = {v.x, v.y, v.z, v.w};
  if (!ReadFloats(j, kNames, 4, q)) {
    Error("expected a quaternion [x, y, z, w] or {\"euler\": [x, y, z]}");
    return;
  }
  // The constructor takes w first, while the file and `q` hold it last.
  v = glm::quat(q[3], q[0], q[1], q[2]);
}

void FieldReader::Read(Color& v) {
  const Json& j = Node(stack_);
  if (j.is_string()) {
    if (!Color::FromHex(j.get_ref<const std::string&>(), v)) Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  if (j.is_array() && j.size() == 3) {
    static const char* const kNames[] = {"r", "g", "b"};
    if (!ReadFloats(j, kNames, 3, &v.r)) Error("expected a colour [r, g, b, a]");
    // A list of three carries no alpha, so the colour becomes opaque. The object form differs:
    // {"r": 1} keeps the alpha the field had.
    v.a = 1;
    return;
  }
  static const char* const kNames[] = {"r", "g", "b", "a"};
  if (!ReadFloats(j, kNames, 4, &v.r)) Error("expected a colour [r, g, b, a]");
}

void FieldReader::Read(RefBase& v) {
  const Json& j = Node(stack_);
  if (j.is_null()) {
    v.Clear();
  } else if (j.is_string()) {
    // A path is not looked up here but queued with the field's address, so the field must not move
    // or die before the queue is worked through. The pointer is stored as text because the cursor
    // will have moved on when a fault is found.
    pending_refs_.push_back({&v, j.get<std::string>(), Pointer()});
  } else {
    Error(fmt::format("expected a reference path, found {}", TypeText(j)));
  }
}

void FieldReader::Read(AssetRefBase& v) {
  const Json& j = Node(stack_);
  // Null leaves the present binding alone, whereas for an object reference it clears the field.
  if (j.is_null()) return;
  if (!j.is_string()) {
    Error(fmt::format("expected a data asset name, found {}", TypeText(j)));
    return;
  }
  const std::string& name = j.get_ref<const std::string&>();
  // Tested after the null case, so a reader without a resolver still accepts a null and refuses
  // any name.
  if (!resolver_) {
    Error("data assets cannot be named here");
    return;
  }
  std::string error;
  auto asset = resolver_->FindAsset(name, error);
  if (!asset) {
    // The resolver's own explanation is preferred when it gives one; the general message fills in
    // otherwise.
    Error(error.empty() ? fmt::format("no data asset \"{}\"", name) : error);
    return;
  }
  // Bind is where the type is checked: an asset that exists but is of another type is refused, and
  // the reference keeps its earlier binding.
  if (!v.Bind(name, std::move(asset))) Error(fmt::format("data asset \"{}\" is not a {}", name, v.TypeName()));
}

void FieldReader::Read(TemplateRef& v) {
  const Json& j = Node(stack_);
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) {
    Error(fmt::format("expected a template name, found {}", TypeText(j)));
    return;
  }
  v.name = j.get<std::string>();
  // The name is stored before this check, so it stays in the field even when an error is added.
  // Lenient reading, or a reader without a resolver, accepts a name unchecked.
  if (mode_ == Mode::strict && resolver_ && !resolver_->HasTemplate(v.name)) {
    Error(fmt::format("no template \"{}\"", v.name));
  }
}

// The JSON type picks the alternative the argument holds: 2 becomes an int and 2.5 a float.
// Integers are tested before fractions, and a number that fits neither an int nor a float leaves
// the old argument in place.
void FieldReader::Read(EventArg& v) {
  const Json& j = Node(stack_);
  if (j.is_null()) {
    v.value = std::monostate{};
  } else if (j.is_boolean()) {
    v.value = j.get<bool>();
  } else if (j.is_number_integer() || j.is_number_unsigned()) {
    int i = 0;
    if (!ReadInteger(j, i)) {
      Error(fmt::format("{} is out of range for an argument: {} to {}", j.dump(), std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()));
      return;
    }
    v.value = i;
  } else if (j.is_number_float()) {
    float f = 0;
    if (!AsFloat(j.get<double>(), f)) {
      Error(fmt::format("{} is out of range for an argument", j.dump()));
      return;
    }
    v.value = f;
  } else if (j.is_string()) {
    v.value = j.get<std::string>();
  } else {
    Error(fmt::format("expected an argument (bool, number or string), found {}", TypeText(j)));
  }
}

void FieldReader::Read(LayerMask& v) {
  const Json& j = Node(stack_);
  std::uint32_t bits = 0;
  // A whole number is taken as the mask itself. Names are the other form: a list naming layers 0
  // and 3 gives 1 | 8 = 9.
  if (ReadInteger(j, bits)) {
    v.bits = bits;
    return;
  }
  if (!j.is_array()) {
    Error(fmt::format("expected a list of layer names, found {}", TypeText(j)));
    return;
  }
  for (const Json& item : j) {
    int layer = item.is_string() ? LayerFromName(item.get_ref<const std::string&>()) : -1;
    if (layer < 0) {
      Error(fmt::format("unknown layer {}", item.dump()));
      // Goes on after an unknown layer so that each bad entry is reported in one pass; the known
      // ones still count towards the mask.
      continue;
    }
    bits |= 1u << layer;
  }
  v.bits = bits;
}

// Returns true only when `value` has been set from a name or number in the table, so the caller
// may convert it to the enumeration just in that case. An unknown name is an error in both modes,
// while an unlisted number is only a note in lenient reading.
bool FieldReader::ReadEnum(std::int64_t& value, const EnumTable& table) {
  const Json& j = Node(stack_);
  if (j.is_string()) {
    if (!table.ValueOf(j.get_ref<const std::string&>(), value)) {
      // A short list of names is worth giving the designer at once.
      std::string names;
      if (table.entries().size() <= 12) {
        // The first name opens the bracket and later ones add a comma, giving for example "
        // (green, red, blue)".
        for (const EnumTable::Entry& e : table.entries()) names += (names.empty() ? " (" : ", ") + e.name;
        names += ")";
      }
      Error(fmt::format("\"{}\" is not a {}{}", j.get<std::string>(), table.type_name(), names));
      return false;
    }
    return true;
  }
  if (!IsWholeNumber(j)) {
    Error(fmt::format("expected a {} name, found {}", table.type_name(), j.is_number() ? j.dump() : TypeText(j)));
    return false;
  }
  // Only the named values are valid: a number beyond them would otherwise
  // wrap into one of them and be saved back as that.
  std::int64_t v = 0;
  // Two ways to fail share one report: the number does not fit 64 bits, or it fits but has no
  // entry in the table.
  if (!ReadInteger(j, v) || !table.HasValue(v)) {
    if (mode_ == Mode::strict) {
      Error(fmt::format("{} is not a {}", j.dump(), table.type_name()));
    } else {
      Note(FieldNote::Kind::out_of_range, fmt::format("{}, which is not a {}", j.dump(), table.type_name()));
    }
    return false;
  }
  value = v;
  return true;
}

}  // namespace lumi
