/*
 * Turns the text of an enumerator list into name and value pairs, then answers lookups in both
 * directions. The constructor fills the entries in declaration order, and the lookups scan them
 * from the front, so where two names share a value, the first declared is the one returned.
 */
#include "platform/enum_table.h"

#include <cctype>
#include <cstdlib>

namespace lumi {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

EnumTable::EnumTable(std::string_view type_name, std::string_view declaration) : type_name_(type_name) {
  // Numbering follows C++: in "green = 0, red = 1, blue", blue gets 2, and a first item without a
  // value gets 0.
  std::int64_t next = 0;
  while (!declaration.empty()) {
    std::size_t comma = declaration.find(',');
    std::string_view item = Trim(declaration.substr(0, comma));
    declaration = comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    std::string_view name = Trim(item.substr(0, eq));
    std::int64_t value = next;
    if (eq != std::string_view::npos) {
      std::string literal(Trim(item.substr(eq + 1)));
      // Base 0 accepts decimal, 0x hexadecimal and leading-zero octal, as C++ literals do.
      value = std::strtoll(literal.c_str(), nullptr, 0);
    }
    entries_.push_back({value, std::string(name)});
    next = value + 1;
  }
}

std::string_view EnumTable::NameOf(std::int64_t value) const {
  for (const auto& e : entries_) {
    if (e.value == value) return e.name;
  }
  return {};
}

bool EnumTable::ValueOf(std::string_view name, std::int64_t& value) const {
  for (const auto& e : entries_) {
    if (e.name == name) {
      value = e.value;
      return true;
    }
  }
  return false;
}

bool EnumTable::HasValue(std::int64_t value) const {
  for (const auto& e : entries_) {
    if (e.value == value) return true;
  }
  return false;
}

}  // namespace lumi
