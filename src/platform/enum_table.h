// Enumerations that know their value names, so content can name values
// ("hair", "BODY_PART_SELECT") while the save file keeps the numbers.
//
//   LUMI_ENUM(GateColor, green = 0, red = 1, blue)
//
// declares `enum class GateColor : int { green = 0, red = 1, blue }` and its
// name table. Values are given as integer literals or left implicit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lumi {

class EnumTable {
 public:
  struct Entry {
    std::int64_t value;
    std::string name;
  };
  EnumTable(std::string_view type_name, std::string_view declaration);
  const std::string& type_name() const { return type_name_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // Name of a value; empty when the value has no name.
  std::string_view NameOf(std::int64_t value) const;
  bool ValueOf(std::string_view name, std::int64_t& value) const;
  bool HasValue(std::int64_t value) const;

 private:
  std::string type_name_;
  std::vector<Entry> entries_;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { LumiEnumTable(e) } -> std::same_as<const EnumTable&>;
};

template <NamedEnum E>
const EnumTable& EnumTableOf() {
  return LumiEnumTable(E{});
}

template <NamedEnum E>
std::string_view EnumName(E e) {
  return LumiEnumTable(e).NameOf(static_cast<std::int64_t>(e));
}

// The name of a value, or its number when it has none.
template <NamedEnum E>
std::string EnumText(E e) {
  std::string_view name = EnumName(e);
  return name.empty() ? std::to_string(static_cast<std::int64_t>(e)) : std::string(name);
}

template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
  std::int64_t v = 0;
  if (!LumiEnumTable(E{}).ValueOf(name, v)) return false;
  out = static_cast<E>(v);
  return true;
}

}  // namespace lumi

#define LUMI_ENUM(Name, ...)                                                       \
  enum class Name : int { __VA_ARGS__ };                                           \
  inline const ::lumi::EnumTable& LumiEnumTable(Name) {                            \
    static const ::lumi::EnumTable table(#Name, #__VA_ARGS__);                     \
    return table;                                                                  \
  }

// For an enumeration declared inside a class.
#define LUMI_NESTED_ENUM(Name, ...)                                                \
  enum class Name : int { __VA_ARGS__ };                                           \
  friend const ::lumi::EnumTable& LumiEnumTable(Name) {                            \
    static const ::lumi::EnumTable table(#Name, #__VA_ARGS__);                     \
    return table;                                                                  \
  }
