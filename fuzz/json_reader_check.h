// The game's JSON reader held against the general library on one text: it
// must take exactly what the library takes (nested at most 512 deep, and no
// NUL byte, where the library stops reading), to the
// same values of the same kinds, members in key order, and a file read as
// written must say where each of its values lies. Used by the fuzz target
// and by the reader's tests.
#pragma once

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/json_value.h"

namespace lumi::fuzz {

using General = nlohmann::json;

// Empty when the trees agree in kind, value and member order; else where
// they part.
inline std::string CompareWithGeneral(const JsonValue& ours, const General& general, const std::string& at = "") {
  auto kind = [](General::value_t t) {
    switch (t) {
      case General::value_t::null: return JsonValue::value_t::null;
      case General::value_t::object: return JsonValue::value_t::object;
      case General::value_t::array: return JsonValue::value_t::array;
      case General::value_t::string: return JsonValue::value_t::string;
      case General::value_t::boolean: return JsonValue::value_t::boolean;
      case General::value_t::number_integer: return JsonValue::value_t::number_integer;
      case General::value_t::number_unsigned: return JsonValue::value_t::number_unsigned;
      case General::value_t::number_float: return JsonValue::value_t::number_float;
      default: return JsonValue::value_t::null;
    }
  };
  if (ours.type() != kind(general.type())) return at + ": another kind";
  switch (ours.type()) {
    case JsonValue::value_t::boolean: return ours.get<bool>() == general.get<bool>() ? "" : at + ": another bool";
    case JsonValue::value_t::number_integer:
      return ours.get<std::int64_t>() == general.get<std::int64_t>() ? "" : at + ": another integer";
    case JsonValue::value_t::number_unsigned:
      return ours.get<std::uint64_t>() == general.get<std::uint64_t>() ? "" : at + ": another integer";
    case JsonValue::value_t::number_float: {
      // The very same double, bit for bit.
      const auto a = std::bit_cast<std::uint64_t>(ours.get<double>());
      const auto b = std::bit_cast<std::uint64_t>(general.get<double>());
      return a == b ? "" : at + ": another number";
    }
    case JsonValue::value_t::string:
      return ours.get_ref<const std::string&>() == general.get_ref<const std::string&>() ? "" : at + ": another string";
    case JsonValue::value_t::array:
    case JsonValue::value_t::object: {
      if (ours.size() != general.size()) return at + ": another size";
      auto g = general.begin();
      std::size_t i = 0;
      for (auto o = ours.begin(); o != ours.end(); ++o, ++g, ++i) {
        std::string step = ours.is_object() ? o.key() : std::to_string(i);
        if (ours.is_object() && o.key() != g.key()) return at + "/" + step + ": another key";
        std::string inner = CompareWithGeneral(*o, *g, at + "/" + step);
        if (!inner.empty()) return inner;
      }
      return "";
    }
    case JsonValue::value_t::null: return "";
  }
  return at + ": unknown";
}

inline int GeneralDepth(const General& j) {
  if (!j.is_structured()) return 0;
  int deepest = 0;
  for (const General& e : j) deepest = std::max(deepest, GeneralDepth(e));
  return deepest + 1;
}

// Every value of a text read as written lies where its span says: the
// span's text reads back to the same value, and a member's key starts with
// a quote before it.
inline std::string CheckSpans(std::string_view text, const JsonValue& v, const JsonSourceMap& source,
                              const std::string& at = "") {
  const JsonSpan& span = source.Of(v);
  if (span.begin > span.end || span.end > text.size()) return at + ": a span outside the text";
  JsonValue again;
  if (!again.Parse(text.substr(span.begin, span.end - span.begin)) || !(again == v)) {
    return at + ": the span's text is another value";
  }
  std::size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    std::string step = v.is_object() ? it.key() : std::to_string(i);
    if (v.is_object()) {
      const std::size_t key = source.Of(*it).key;
      if (key < span.begin || key >= source.Of(*it).begin || text[key] != '"') return at + "/" + step + ": the key is elsewhere";
    }
    std::string inner = CheckSpans(text, *it, source, at + "/" + step);
    if (!inner.empty()) return inner;
  }
  return "";
}

// Empty when the reader and the library agree about `text`; else how they
// part.
inline std::string CheckJsonReader(std::string_view text) {
  JsonValue ours;
  std::string error;
  const bool taken = ours.Parse(text, &error);
  const General general = General::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (general.is_discarded()) {
    if (taken) return "the reader takes a text the library refuses";
    if (error.empty()) return "a refusal with no reason";
    return "";
  }
  if (GeneralDepth(general) > JsonValue::kMaxDepth) {
    if (taken) return "the reader takes a text nested past its limit";
    return error.find("nested") == std::string::npos ? "a text nested too deep refused for another reason: " + error
                                                      : "";
  }
  if (!taken) {
    // The library ends a text at a NUL byte and ignores what follows; the
    // reader refuses a NUL anywhere.
    if (text.find('\0') != std::string_view::npos) return "";
    return "the reader refuses a text the library takes: " + error;
  }
  std::string differs = CompareWithGeneral(ours, general);
  if (!differs.empty()) return "another value" + differs;

  // Read as written, the same text is taken too, and every value is where
  // its span says.
  JsonValue as_written;
  JsonSourceMap source;
  JsonReadOptions keep;
  keep.keep_order = true;
  if (!as_written.Parse(text, &error, keep, &source)) return "read as written, the text is refused: " + error;
  if (!(as_written == ours)) return "read as written, the text is another value";
  return CheckSpans(text, as_written, source);
}

}  // namespace lumi::fuzz
