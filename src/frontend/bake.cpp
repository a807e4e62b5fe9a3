/*
 * Runs the registered authoring steps and puts their results into the content's JSON by splicing
 * characters, so that text outside the changed object keeps its layout. A text is parsed only to
 * learn where its values lie; the edit is made on the string, after which those positions no
 * longer hold and the text is parsed again. RunAuthoringSteps keeps a working copy of each file it
 * could read and passes it to SpliceJsonFields for one result after another. Files are written at
 * the end, and only when writing was asked for; a check goes the same way without that last step.
 */
#include "frontend/bake.h"

#include <fmt/format.h>

#include <map>

#include "platform/authoring.h"
#include "platform/json_text.h"
#include "platform/json_value.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace lumi {

namespace {

// Lines a baked value may fill before it is broken up, one element a line.
constexpr std::size_t kLineWidth = 110;

// A JSON text read as written, with where each of its values lies.
struct ReadText {
  JsonValue root;
  JsonSourceMap source;
  // A view, not a copy: the string given to Read must outlive this struct's use and stay
  // unchanged, since the spans in `source` are offsets into it.
  std::string_view text;
  bool Read(std::string_view t) {
    text = t;
    JsonReadOptions as_written;
    // Members stay in the order of the text. SpliceJsonFields counts on this when it takes the
    // last member visited as the last one written.
    as_written.keep_order = true;
    return root.Parse(t, nullptr, as_written, &source);
  }
  std::string_view TextOf(const JsonValue& v) const {
    const JsonSpan& span = source.Of(v);
    return text.substr(span.begin, span.end - span.begin);
  }
};

// Splits a JSON pointer at its slashes and undoes the escapes, ~1 for a slash and ~0 for a tilde:
// "/a~1b/0" gives "a/b" and "0". The empty pointer gives no steps, so Descend stays at the root,
// while "/" gives one empty step, the member whose key is empty.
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

// The value at `pointer`, or null when it names nothing. Of a key given
// twice, the last, which is the one the game reads.
const JsonValue* Descend(const JsonValue& root, std::string_view pointer) {
  const JsonValue* at = &root;
  for (const std::string& step : PointerSteps(pointer)) {
    if (at->is_object()) {
      auto it = at->find(step);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      // Digits only, and at most nine of them, so std::stoul can neither throw nor overflow.
      if (step.empty() || step.find_first_not_of("0123456789") != std::string::npos || step.size() > 9) return nullptr;
      const std::size_t index = std::stoul(step);
      if (index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
  }
  return at;
}

std::string QuotedKey(std::string_view key) {
  std::string out = "\"";
  JsonTextWriter::AppendEscaped(out, key);
  return out + "\": ";
}

// A value on one line; numbers, strings and literals as written.
std::string Inline(const JsonValue& v, const ReadText& from) {
  if (v.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += QuotedKey(it.key()) + Inline(it.value(), from);
    }
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i], from);
    return out + "]";
  }
  return std::string(from.TextOf(v));
}

// The value as content is written: on one line when it fits from `column`,
// else one element or member a line, indented from `indent`.
std::string Format(const JsonValue& v, const ReadText& from, std::size_t indent, std::size_t column) {
  // The one-line form is tried first: at column 20 a text of 90 characters just fits the 110, and
  // one of 91 is broken up. Scalars and empty containers stay whole however long they are. The
  // recursion repeats the test for each member, so the short ones inside a broken object still
  // take one line each.
  std::string one = Inline(v, from);
  const bool structured = v.is_object() || v.is_array();
  if (column + one.size() <= kLineWidth || !structured || v.size() == 0) return one;
  const std::string inner(indent + 2, ' ');
  std::string out = v.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string key = v.is_object() ? QuotedKey(it.key()) : "";
    out += (first ? "" : ",\n") + inner + key + Format(it.value(), from, indent + 2, indent + 2 + key.size());
    first = false;
  }
  return out + "\n" + std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

std::size_t LineStart(std::string_view text, std::size_t at) {
  // Searching from at - 1 counts a newline as part of the line it ends: in a text of "ab", a
  // newline and "cd", position 2 gives 0 and position 4 gives 3.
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
  ReadText read;
  if (!read.Read(text)) return;
  const JsonValue* object = Descend(read.root, pointer);
  if (!object) return;
  const JsonSpan span = read.source.Of(*object);
  if (read.TextOf(*object).find('\n') != std::string_view::npos) return;
  const std::size_t line = LineStart(text, span.begin);
  // Measured to the end of the line, so what follows the object, such as a comma, counts towards
  // the width too.
  std::size_t line_end = text.find('\n', span.end);
  if (line_end == std::string::npos) line_end = text.size();
  if (line_end - line <= kLineWidth) return;
  // Laid out in full before the replace, because `read` views the very text that is replaced.
  const std::string laid_out = Format(*object, read, LeadingSpaces(text, line), span.begin - line);
  text.replace(span.begin, span.end - span.begin, laid_out);
}

}  // namespace

bool FindJsonValue(std::string_view text, std::string_view pointer, std::size_t& begin, std::size_t& end) {
  ReadText read;
  if (!read.Read(text)) return false;
  const JsonValue* v = Descend(read.root, pointer);
  if (!v) return false;
  begin = read.source.Of(*v).begin;
  end = read.source.Of(*v).end;
  return true;
}

bool SpliceJsonFields(std::string& text, std::string_view pointer, std::string_view fields,
                      std::vector<std::string>& changed, std::string& error) {
  ReadText wanted;
  if (!wanted.Read(fields) || !wanted.root.is_object()) {
    error = "the baked fields are not a JSON object";
    return false;
  }
  for (auto it = wanted.root.begin(); it != wanted.root.end(); ++it) {
    // Parsed again for each member: the splice before it may have moved the positions and changed
    // the text the last parse viewed.
    ReadText read;
    const JsonValue* object = read.Read(text) ? Descend(read.root, pointer) : nullptr;
    if (!object || !object->is_object()) {
      error = fmt::format("no JSON object at \"{}\"", pointer);
      return false;
    }
    const JsonValue* stored = nullptr;
    if (auto there = object->find(it.key()); there != object->end()) stored = &*there;
    if (stored) {
      if (*stored == it.value()) continue;
      const JsonSpan& at = read.source.Of(*stored);
      // The indent is that of the line the key stands on, so a value that is broken up closes in
      // line with it. The column is where the value itself starts, so the key's width is already
      // taken off the room it has.
      const std::size_t line = LineStart(text, at.key);
      const std::string value = Format(it.value(), wanted, LeadingSpaces(text, line), at.begin - line);
      text.replace(at.begin, at.end - at.begin, value);
    } else {
      const std::string key = QuotedKey(it.key());
      const JsonSpan& span = read.source.Of(*object);
      const std::size_t close = span.end - 1;
      const bool multi_line = read.TextOf(*object).find('\n') != std::string_view::npos;
      std::string insert;
      std::size_t at = close;
      if (object->size() == 0) {
        // Passing the full width as the column leaves no room, so a container with content is
        // always broken up here; a scalar or an empty container comes back on one line.
        insert = key + Format(it.value(), wanted, 0, kLineWidth);
      } else {
        const JsonValue* last_value = nullptr;
        for (auto m = object->begin(); m != object->end(); ++m) last_value = &*m;
        const JsonSpan& last_span = read.source.Of(*last_value);
        if (multi_line) {
          const std::size_t indent = LeadingSpaces(text, LineStart(text, last_span.key));
          insert = ",\n" + std::string(indent, ' ') + key + Format(it.value(), wanted, indent, indent + key.size());
        } else {
          insert = ", " + key + Inline(it.value(), wanted);
        }
        // Straight after the last value, not before the closing brace, so the comma follows the
        // value and the brace keeps its own line and indent.
        at = last_span.end;
      }
      text.insert(at, insert);
    }
    changed.push_back(it.key());
  }
  if (!changed.empty()) BreakUpLongObject(text, pointer);
  return true;
}

BakeReport RunAuthoringSteps(World& world, bool write, std::string_view only_step) {
  BakeReport report;
  AuthoringOutput output;
  for (const AuthoringStep& step : AuthoringSteps::All()) {
    if (only_step.empty() || step.name == only_step) step.run(world, output);
  }
  report.problems = std::move(output.problems);

  FileOperations& ops = world.storage().ops();
  std::map<std::string, std::string> texts;  // by file, as changed so far
  std::map<std::string, bool> dirty;
  for (const BakedValue& value : output.values) {
    // Later results for the same file are spliced into the text the earlier ones left, so their
    // pointers are looked up in the changed text and nothing already spliced is lost.
    auto it = texts.find(value.file);
    if (it == texts.end()) {
      std::string text, error;
      if (!ops.ReadAll(value.file, text, error)) {
        report.failures.push_back({value.file, "", fmt::format("cannot read: {}", error)});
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
      report.changed.push_back(
          {value.file, value.pointer + "/" + EscapeJsonPointer(member),
           write ? fmt::format("{}: written", value.what) : fmt::format("{} is stale: run lumi bake", value.what)});
    }
    if (!members.empty()) dirty[value.file] = true;
  }
  if (write) {
    // Reached even when steps found problems or some results failed: the files with changes are
    // still written. Their entries in `changed` were made before this, so a file that cannot be
    // written appears there and in `failures`.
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
