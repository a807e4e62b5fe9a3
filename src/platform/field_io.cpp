// The field reader's way through parsed JSON: keys, list items, records and
// the pointer its faults name (values: field_reader_values.cpp; the writer:
// field_writer.cpp).
#include <fmt/format.h>


#include "platform/field_reader_frame.h"
#include "platform/fields.h"
#include "platform/json_document.h"
#include "platform/json_text.h"
#include "platform/json_value.h"

namespace lumi {

using Json = JsonValue;
using field_reading::Node;
using field_reading::TypeText;

// Turns one key into a JSON Pointer segment (RFC 6901), where "/" separates segments and so may
// not appear bare inside one. "a/b~c" becomes "a~1b~0c". The single pass over the input matters: a
// "~" written as part of "~1" is not itself escaped again.
std::string EscapeJsonPointer(std::string_view key) {
  if (key.find_first_of("~/") == std::string_view::npos) return std::string(key);
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FieldError::ToString() const {
  // An empty pointer names the document's root, so the message then follows the file name
  // directly.
  if (pointer.empty()) return fmt::format("{}: {}", file, message);
  return fmt::format("{}:{}: {}", file, pointer, message);
}

// ------------------------------------------------------------- document --

bool JsonDocument::Parse(std::string_view text, std::string& error) {
  // The fault goes to a local first, so `error` keeps its old content when parsing succeeds.
  std::string fault;
  if (root_.Parse(text, &fault)) return true;
  error = fmt::format("not valid JSON ({})", fault);
  return false;
}

// The result points into root_ and is null for an absent key; a key that is present with the value
// null gives a non-null pointer.
const JsonValue* JsonDocument::Member(std::string_view key) const {
  auto it = root_.find(key);
  return it == root_.end() ? nullptr : &*it;
}

// --------------------------------------------------------------- reader --

FieldReader::FieldReader(const JsonValue& json, Mode mode, std::string file, std::string base_pointer)
    : stack_(new std::vector<Frame>()), mode_(mode), file_(std::move(file)), base_pointer_(std::move(base_pointer)) {
  // The root frame, which stays below the others so that Node() has a back() to look at. It holds
  // the address of `json`, so the document must outlive the reader.
  stack_->push_back(Frame{&json});
}

FieldReader::~FieldReader() { delete stack_; }

// Builds the path from the frames now on the stack, so it must be asked for while the faulty value
// is still entered. Frame 0 is skipped because base_pointer_ already stands for it: with base
// "/level", a key "items" and index 2, the result is "/level/items/2".
std::string FieldReader::Pointer() const {
  std::string p = base_pointer_;
  for (std::size_t i = 1; i < stack_->size(); ++i) {
    const Frame& f = (*stack_)[i];
    p += '/';
    if (f.is_index) {
      p += std::to_string(f.index);
    } else {
      p += EscapeJsonPointer(f.key);
    }
  }
  return p;
}

void FieldReader::Error(std::string message) { errors_.push_back({file_, Pointer(), std::move(message)}); }

// Pushes a frame only when it returns true, so Leave() must be called after a true result and not
// after a false one.
bool FieldReader::EnterKey(std::string_view name, unsigned flags) {
  Frame& top = stack_->back();
  const Json& node = *top.node;
  if (!node.is_object()) return false;
  auto it = node.find(name);
  if (it == node.end()) {
    if (mode_ == Mode::strict && (flags & kFieldRequired) && !partial_) {
      // The absent field has no frame of its own, so its name is added to the record's pointer by
      // hand.
      errors_.push_back({file_, Pointer() + "/" + EscapeJsonPointer(name), "missing required field"});
    }
    return false;
  }
  // Only strict reading looks for keys nobody read.
  if (mode_ == Mode::strict) top.Visit(std::size_t(it - node.begin()));
  Frame f{&*it};
  f.key = name;
  stack_->push_back(std::move(f));
  return true;
}

// The caller keeps `i` below the count BeginList gave; no check is made here.
void FieldReader::EnterIndex(std::size_t i) {
  const Json& node = Node(stack_);
  Frame f{&node[i]};
  f.is_index = true;
  f.index = i;
  stack_->push_back(std::move(f));
}

void FieldReader::Leave() { stack_->pop_back(); }

bool FieldReader::IsNull() const { return Node(stack_).is_null(); }

// Sets `n` only when it returns true. A null is noted and passed over in lenient reading, but is
// an error in strict reading.
bool FieldReader::BeginList(std::size_t& n) {
  const Json& node = Node(stack_);
  if (node.is_array()) {
    n = node.size();
    return true;
  }
  if (node.is_null() && mode_ == Mode::lenient) {
    Note(FieldNote::Kind::null_value, {});
    return false;
  }
  Error(fmt::format("expected a list, found {}", TypeText(node)));
  return false;
}

// Appends to `keys` without clearing it, in the object's own order.
bool FieldReader::BeginKeyedList(std::vector<std::string>& keys) {
  const Json& node = Node(stack_);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key().rfind("//", 0) != 0) keys.push_back(it.key());  // a designer's comment
    }
    return true;
  }
  if (node.is_null() && mode_ == Mode::lenient) {
    Note(FieldNote::Kind::null_value, {});
    return false;
  }
  Error(fmt::format("expected an object of named values, found {}", TypeText(node)));
  return false;
}

// `key` must be one that BeginKeyedList gave for this same node, as the result of find is
// dereferenced unchecked. The frame keeps a view of it, so the string must stay put until Leave().
void FieldReader::EnterKeyedEntry(const std::string& key) {
  Frame f{&*Node(stack_).find(key)};
  f.key = key;
  stack_->push_back(std::move(f));
}

bool FieldReader::BeginRecord() {
  Frame& top = stack_->back();
  const Json& node = *top.node;
  if (node.is_object()) {
    top.is_record = true;
    // Marks from an earlier pass over the same frame are dropped, so a record read twice is judged
    // by its latest pass.
    top.visited_bits = 0;
    top.visited_more.clear();
    return true;
  }
  if (node.is_null() && mode_ == Mode::lenient) {
    Note(FieldNote::Kind::null_value, {});
    return false;
  }
  Error(fmt::format("expected an object, found {}", TypeText(node)));
  return false;
}

void FieldReader::EndRecord() {
  Frame& top = stack_->back();
  if (mode_ != Mode::strict) return;
  const Json& node = *top.node;
  // `place` counts in the same iteration order as the offset EnterKey passes to Visit, which is
  // what lets the two be compared. With members "a" and "b" and only "a" entered, place 1 is
  // unmarked and "b" is reported.
  std::size_t place = 0;
  for (auto it = node.begin(); it != node.end(); ++it, ++place) {
    const std::string& key = it.key();
    if (key.rfind("//", 0) == 0) continue;  // a designer's comment
    if (!top.Visited(place)) errors_.push_back({file_, Pointer() + "/" + EscapeJsonPointer(key), "unknown key"});
  }
}

}  // namespace lumi
