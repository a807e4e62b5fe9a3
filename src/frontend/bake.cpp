/*
 * Runs the authoring steps and brings their results into the text of the content files, or only
 * reports what differs. Each result names a file, a JSON pointer and some fields; the file is read
 * once into memory, and `SpliceJsonFields` edits that copy by character offsets, so untouched text
 * keeps its layout. A small scanner finds the offsets, and the JSON library decodes keys, compares
 * values and supplies the new text. Checking and baking share this path up to the end, where just
 * a bake writes the changed copies back.
 */
#include "frontend/bake.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/authoring.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace lumi {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Lines a baked value may fill before it is broken up, one element a line.
constexpr std::size_t kLineWidth = 110;

// A member of a JSON object in the text: where its key starts and where its
// value starts and ends.
struct MemberSpan {
  std::string key;
  std::size_t key_begin = 0;
  // The span is half-open: `value_end` is one past the last character. Offsets hold only until the
  // text is edited.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

// A small reader of JSON text that keeps positions, which the JSON library
// does not give.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}
  std::size_t pos() const { return i_; }
  void Seek(std::size_t at) { i_ = at; }
  void SkipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool At(char c) {
    SkipSpace();
    return i_ < s_.size() && s_[i_] == c;
  }
  bool Eat(char c) {
    if (!At(c)) return false;
    ++i_;
    return true;
  }
  // A string at the cursor; its decoded text in `out`.
  bool String(std::string* out) {
    SkipSpace();
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    // A backslash takes the next character along, so an escaped quote does not end the string. A
    // backslash at the very end steps past the text, which the bounds check after the loop
    // catches.
    const std::size_t begin = i_++;
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    if (i_ >= s_.size()) return false;
    ++i_;
    if (out) {
      Json decoded = Json::parse(s_.substr(begin, i_ - begin), nullptr, false);
      if (!decoded.is_string()) return false;
      *out = decoded.get<std::string>();
    }
    return true;
  }
  // Any value at the cursor.
  bool Value() {
    SkipSpace();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') return String(nullptr);
    if (c == '{') {
      ++i_;
      if (Eat('}')) return true;
      do {
        // A comma must be followed by another member: in `{"a": 1,}` the loop goes round again,
        // finds no string at the brace and fails.
        if (!String(nullptr) || !Eat(':') || !Value()) return false;
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++i_;
      if (Eat(']')) return true;
      do {
        if (!Value()) return false;
      } while (Eat(','));
      return Eat(']');
    }
    // A number or a literal: up to the next delimiter.
    const std::size_t begin = i_;
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ' && s_[i_] != '\n' &&
           s_[i_] != '\r' && s_[i_] != '\t') {
      ++i_;
    }
    return i_ > begin;
  }
  // The members of the object at the cursor; the cursor ends past it, and
  // `close` is where its closing brace is.
  bool Members(std::vector<MemberSpan>& members, std::size_t& close) {
    if (!Eat('{')) return false;
    if (At('}')) {
      close = i_++;
      return true;
    }
    do {
      MemberSpan m;
      SkipSpace();
      m.key_begin = i_;
      if (!String(&m.key) || !Eat(':')) return false;
      SkipSpace();
      m.value_begin = i_;
      if (!Value()) return false;
      // Taken before `Eat` skips any space, so text inserted at this offset lands right behind the
      // value and ahead of a line break.
      m.value_end = i_;
      members.push_back(std::move(m));
    } while (Eat(','));
    if (!At('}')) return false;
    close = i_++;
    return true;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// Splits a JSON pointer and undoes its escapes: "/a~1b/0" gives "a/b" and "0". An empty pointer
// gives no steps and means the whole document, while "/" gives one empty step, the member whose
// key is empty.
std::vector<std::string> PointerSteps(std::string_view pointer) {
  std::vector<std::string> steps;
  if (pointer.empty()) return steps;
  std::size_t at = 1;
  while (at <= pointer.size()) {
    std::size_t next = pointer.find('/', at);
    if (next == std::string_view::npos) next = pointer.size();
    std::string step;
    for (std::size_t i = at; i < next; ++i) {
      if (pointer[i] == '~' && i + 1 < next) {
        step += pointer[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        step += pointer[i];
      }
    }
    steps.push_back(std::move(step));
    at = next + 1;
  }
  return steps;
}

// Moves `scan` to the start of the value at `pointer`.
bool Descend(Scanner& scan, std::string_view pointer) {
  for (const std::string& step : PointerSteps(pointer)) {
    if (scan.At('{')) {
      scan.Eat('{');
      bool found = false;
      if (!scan.At('}')) {
        do {
          std::string key;
          if (!scan.String(&key) || !scan.Eat(':')) return false;
          if (key == step) {
            found = true;
            // The cursor is now past the colon, so the next step starts inside this member's
            // value.
            break;
          }
          if (!scan.Value()) return false;
        } while (scan.Eat(','));
      }
      if (!found) return false;
    } else if (scan.At('[')) {
      scan.Eat('[');
      std::size_t index = 0;
      try {
        index = std::stoul(step);
      } catch (...) {
        return false;
      }
      // Index 0 skips nothing below, so an empty array has to be refused here.
      if (scan.At(']')) return false;
      // Each skipped element needs a comma behind it. Index 2 of `[5, 6, 7]` passes 5 and 6 and
      // stops at 7; in `[5, 6]` the comma after 6 is missing and the step fails.
      for (std::size_t i = 0; i < index; ++i) {
        if (!scan.Value() || !scan.Eat(',')) return false;
      }
    } else {
      return false;
    }
    scan.SkipSpace();
  }
  scan.SkipSpace();
  return true;
}

// The library's compact `dump` puts no spaces after commas and colons, so containers are joined
// here: `{"a":[1,2]}` becomes `{"a": [1, 2]}`. The ordered type keeps the members in the order
// they were given.
std::string Inline(const OrderedJson& v) {
  if (v.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump() + ": " + Inline(it.value());
    }
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
    return out + "]";
  }
  return v.dump();
}

// The value as content is written: on one line when it fits from `column`,
// else one element or member a line, indented from `indent`.
std::string Format(const OrderedJson& v, std::size_t indent, std::size_t column) {
  std::string one = Inline(v);
  // A scalar or an empty container has nothing to break, so it stays on one line even past the
  // width.
  if (column + one.size() <= kLineWidth || !v.is_structured() || v.empty()) return one;
  const std::string inner(indent + 2, ' ');
  std::string out = v.is_object() ? "{\n" : "[\n";
  bool first = true;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string key = Json(it.key()).dump() + ": ";
      // The child's column counts its key. With an indent of 4, members start at 6; the key
      // `"size": ` takes 8 more, so the value starts at column 14 and stays inline up to 96
      // characters.
      out += (first ? "" : ",\n") + inner + key + Format(it.value(), indent + 2, indent + 2 + key.size());
      first = false;
    }
  } else {
    for (const auto& e : v) {
      out += (first ? "" : ",\n") + inner + Format(e, indent + 2, indent + 2);
      first = false;
    }
  }
  return out + "\n" + std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

std::size_t LineStart(std::string_view text, std::size_t at) {
  // Searching from `at - 1` leaves out a line break at `at` itself, which ends the current line.
  // In a text starting `{`, line break, two spaces, a key at offset 4 has its line start at 2.
  const std::size_t nl = text.rfind('\n', at == 0 ? 0 : at - 1);
  return nl == std::string_view::npos ? 0 : nl + 1;
}

std::size_t LeadingSpaces(std::string_view text, std::size_t line_start) {
  std::size_t n = 0;
  while (line_start + n < text.size() && text[line_start + n] == ' ') ++n;
  return n;
}

// An object written on one line that has grown past the line width is laid
// out again one member a line, from the column it starts at.
void BreakUpLongObject(std::string& text, std::string_view pointer) {
  std::size_t begin = 0, end = 0;
  if (!FindJsonValue(text, pointer, begin, end)) return;
  const std::string_view value = std::string_view(text).substr(begin, end - begin);
  if (value.find('\n') != std::string_view::npos) return;
  const std::size_t line = LineStart(text, begin);
  std::size_t line_end = text.find('\n', end);
  if (line_end == std::string::npos) line_end = text.size();
  // The whole line is measured, including what stands before and after the object.
  if (line_end - line <= kLineWidth) return;
  OrderedJson parsed = OrderedJson::parse(value, nullptr, false);
  if (parsed.is_discarded()) return;
  text.replace(begin, end - begin, Format(parsed, LeadingSpaces(text, line), begin - line));
}

}  // namespace

bool FindJsonValue(std::string_view text, std::string_view pointer, std::size_t& begin, std::size_t& end) {
  Scanner scan(text);
  if (!Descend(scan, pointer)) return false;
  // Set before the value is known to be complete, so callers may use the offsets only when the
  // result is true.
  begin = scan.pos();
  if (!scan.Value()) return false;
  end = scan.pos();
  return true;
}

bool SpliceJsonFields(std::string& text, std::string_view pointer, std::string_view fields,
                      std::vector<std::string>& changed, std::string& error) {
  OrderedJson wanted = OrderedJson::parse(fields, nullptr, false);
  if (wanted.is_discarded() || !wanted.is_object()) {
    error = "the baked fields are not a JSON object";
    return false;
  }
  for (auto it = wanted.begin(); it != wanted.end(); ++it) {
    // Scanned anew for each field, because the edit before it may have moved every later offset.
    Scanner scan(text);
    std::vector<MemberSpan> members;
    std::size_t close = 0;
    if (!Descend(scan, pointer) || !scan.Members(members, close)) {
      error = fmt::format("no JSON object at \"{}\"", pointer);
      return false;
    }
    const MemberSpan* member = nullptr;
    for (const MemberSpan& m : members) {
      if (m.key == it.key()) member = &m;
    }
    if (member) {
      Json stored = Json::parse(
          std::string_view(text).substr(member->value_begin, member->value_end - member->value_begin), nullptr, false);
      // Both sides are compared as parsed values, so spacing, member order and spellings such as 1
      // and 1.0 make no difference and cause no rewrite.
      if (stored == Json::parse(it.value().dump())) continue;
      const std::size_t line = LineStart(text, member->key_begin);
      const std::string value = Format(it.value(), LeadingSpaces(text, line), member->value_begin - line);
      text.replace(member->value_begin, member->value_end - member->value_begin, value);
    } else {
      const std::string key = Json(it.key()).dump() + ": ";
      const std::size_t open = text.rfind('{', close);
      const bool multi_line = text.find('\n', open) < close;
      std::string insert;
      std::size_t at = close;
      if (members.empty()) {
        insert = key + Format(it.value(), 0, kLineWidth);
      } else if (multi_line) {
        const MemberSpan& last = members.back();
        const std::size_t indent = LeadingSpaces(text, LineStart(text, last.key_begin));
        insert = ",\n" + std::string(indent, ' ') + key + Format(it.value(), indent, indent + key.size());
        at = last.value_end;
      } else {
        // Goes in behind the last value, not at the brace: adding `b` to `{"a": 1}` inserts at
        // offset 7 and gives `{"a": 1, "b": 2}`.
        insert = ", " + key + Inline(it.value());
        at = members.back().value_end;
      }
      text.insert(at, insert);
    }
    changed.push_back(it.key());
  }
  // Left until all fields are in, so the line is judged at its final length.
  if (!changed.empty()) BreakUpLongObject(text, pointer);
  return true;
}

BakeReport RunAuthoringSteps(World& world, bool write) {
  BakeReport report;
  AuthoringOutput output;
  for (const AuthoringStep& step : AuthoringSteps::All()) step.run(world, output);
  report.problems = std::move(output.problems);

  FileOperations& ops = world.storage().ops();
  std::map<std::string, std::string> texts;  // by file, as changed so far
  std::map<std::string, bool> dirty;
  // Results for the same file build on one another: each pointer is looked up in the text as the
  // earlier results left it, in a check as well.
  for (const BakedValue& value : output.values) {
    auto it = texts.find(value.file);
    if (it == texts.end()) {
      std::string text, error;
      if (!ops.ReadAll(value.file, text, error)) {
        report.failures.push_back({value.file, "", fmt::format("cannot read: {}", error)});
        // Nothing is cached after a failed read, so a further result for this file tries again and
        // reports its own failure.
        continue;
      }
      it = texts.emplace(value.file, std::move(text)).first;
    }
    std::vector<std::string> members;
    std::string error;
    if (!SpliceJsonFields(it->second, value.pointer, value.fields, members, error)) {
      report.failures.push_back({value.file, value.pointer, error});
      continue;
    }
    for (const std::string& member : members) {
      // The name is escaped so that a slash in it is not taken for another pointer step.
      report.changed.push_back(
          {value.file, value.pointer + "/" + EscapeJsonPointer(member),
           write ? fmt::format("{}: written", value.what) : fmt::format("{} is stale: run lumi bake", value.what)});
    }
    if (!members.empty()) dirty[value.file] = true;
  }
  if (write) {
    // Each changed file is written once, with all its results in. A failure is recorded and the
    // remaining files are still written.
    for (const auto& [file, changed] : dirty) {
      std::string error;
      if (changed && !ops.WriteAtomic(file, texts[file], error)) {
        report.failures.push_back({file, "", fmt::format("cannot write: {}", error)});
      }
    }
  }
  return report;
}

}  // namespace lumi
