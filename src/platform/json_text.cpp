/*
 * Appends JSON to one string as the caller walks its data, placing commas, line breaks and
 * indentation by itself. A stack of open levels remembers whether each is still empty, and
 * after_key_ ties a value to the key before it. Begin and End calls must pair up, and Key needs an
 * open object, since both End and Key read the innermost level.
 */
#include "platform/json_text.h"

#include <fmt/format.h>

#include <cmath>

namespace lumi {

void JsonTextWriter::NewLine() {
  // A negative indent means compact text without line breaks.
  if (indent_ < 0) return;
  out_.push_back('\n');
  out_.append(levels_.size() * std::size_t(indent_), ' ');
}

void JsonTextWriter::BeforeValue() {
  // Key has already written the comma and the line break, so its value follows directly.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_.push_back(',');
  level.empty = false;
  NewLine();
}

void JsonTextWriter::BeginObject() {
  BeforeValue();
  out_.push_back('{');
  levels_.push_back({true, true});
}

void JsonTextWriter::EndObject() {
  bool empty = levels_.back().empty;
  levels_.pop_back();
  // The level is popped first, so the closing brace lines up with the line that opened the object;
  // an empty object stays {}.
  if (!empty) NewLine();
  out_.push_back('}');
}

void JsonTextWriter::BeginArray() {
  BeforeValue();
  out_.push_back('[');
  levels_.push_back({false, true});
}

void JsonTextWriter::EndArray() {
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) NewLine();
  out_.push_back(']');
}

void JsonTextWriter::Key(std::string_view key) {
  Level& level = levels_.back();
  if (!level.empty) out_.push_back(',');
  level.empty = false;
  NewLine();
  out_.push_back('"');
  AppendEscaped(out_, key);
  out_.append(indent_ < 0 ? "\":" : "\": ");
  after_key_ = true;
}

void JsonTextWriter::Null() {
  BeforeValue();
  out_.append("null");
}

void JsonTextWriter::Bool(bool v) {
  BeforeValue();
  out_.append(v ? "true" : "false");
}

void JsonTextWriter::Int(std::int64_t v) {
  BeforeValue();
  fmt::format_to(std::back_inserter(out_), "{}", v);
}

void JsonTextWriter::UInt(std::uint64_t v) {
  BeforeValue();
  fmt::format_to(std::back_inserter(out_), "{}", v);
}

// Formatting as a float keeps the digits short: 0.1f gives 0.1, while widened to double it would
// give 0.10000000149011612.
void JsonTextWriter::Float(float v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    out_.append("0.0");  // JSON has no NaN or infinity
    return;
  }
  // The search below starts here, so a point in earlier text does not count. A value printed as 3
  // becomes 3.0, while 1e+20 stays as it is.
  std::size_t start = out_.size();
  fmt::format_to(std::back_inserter(out_), "{}", v);
  // Keep a decimal point so the value reads back as a number with a fraction.
  if (out_.find_first_of(".eE", start) == std::string::npos) out_.append(".0");
}

void JsonTextWriter::Double(double v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    out_.append("0.0");
    return;
  }
  std::size_t start = out_.size();
  fmt::format_to(std::back_inserter(out_), "{}", v);
  if (out_.find_first_of(".eE", start) == std::string::npos) out_.append(".0");
}

void JsonTextWriter::String(std::string_view v) {
  BeforeValue();
  out_.push_back('"');
  AppendEscaped(out_, v);
  out_.push_back('"');
}

void JsonTextWriter::Raw(std::string_view json) {
  BeforeValue();
  out_.append(json);
}

void JsonTextWriter::AppendEscaped(std::string& out, std::string_view s) {
  static const char* kHex = "0123456789abcdef";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(ch);
        }
    }
  }
}

}  // namespace lumi
