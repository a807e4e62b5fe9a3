/*
 * Turns JSON text into a tree of values, and looks up, compares and writes such trees.
 * JsonValue::Parse runs a Parser, whose Value reads one value and calls Object or Array, which
 * call Value again for what they hold; all levels share one cursor and one stack. A fault returns
 * false through every level, and Parse then empties the tree. Members of an object end up sorted
 * by key, which find needs for its binary search, unless keep_order leaves them as written and
 * find scans from the back.
 */
#include "platform/json_value.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/json_text.h"

namespace lumi {

// ----------------------------------------------------------------- parser --

// Recursive descent over the text, depth bounded. The first fault stops it
// with where and why.
class JsonValue::Parser {
 public:
  // Keeps pointers into the text and a reference to the options, so both must outlive the parser.
  Parser(std::string_view text, const JsonReadOptions& options, JsonSourceMap* source)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), options_(options), source_(source) {}

  bool Document(JsonValue& out) {
    // A byte order mark may open the text; it is not part of it.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    if (!Value(out, 0, 0)) return false;
    SkipSpace();
    // One value is the whole document: "1 2" fails here, at the 2.
    if (p_ != end_) return Fail("text after the value");
    return true;
  }

  // "line L, column C: what", counted in bytes from 1.
  std::string Error() const {
    std::size_t line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < fault_at_; ++c) {
      if (*c == '\n') {
        ++line;
        line_start = c + 1;
      }
    }
    return fmt::format("line {}, column {}: {}", line, std::size_t(fault_at_ - line_start) + 1, fault_);
  }

 private:
  bool Fail(const char* what) { return FailAt(p_, what); }
  // Takes a place of its own because the cursor has often moved on: a bad number or escape is
  // reported where it starts. The result is false so that callers can return it directly.
  bool FailAt(const char* at, const char* what) {
    if (!fault_) {
      fault_ = what;
      fault_at_ = at;
    }
    return false;
  }

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(const char* word, std::size_t n) {
    // The length is compared first, so a text ending in "tr" is not read past its end. What
    // follows the word is left to the caller: "truex" passes here and fails there at the x.
    if (std::size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return Fail("not a value");
    p_ += n;
    return true;
  }

  // The value at the cursor; `key_at` is where its member's key began.
  bool Value(JsonValue& out, int depth, std::size_t key_at) {
    if (p_ == end_) return Fail("the text ends where a value should be");
    // Numbers are given in the order values start, a parent before its children: in {"a":[1,2]}
    // the object is 0, the list 1 and the elements 2 and 3. JsonSourceMap::Of looks spans up by
    // this number, so exactly one span must be pushed for each number taken.
    out.index_ = next_index_++;
    std::size_t span = 0;
    if (source_) {
      // The end is known only after nested values have pushed spans of their own, so the place is
      // kept as an index, which that growth does not disturb.
      span = source_->spans_.size();
      source_->spans_.push_back({key_at, std::size_t(p_ - begin_), 0});
    }
    bool ok = false;
    switch (*p_) {
      case '{': ok = Object(out, depth + 1); break;
      case '[': ok = Array(out, depth + 1); break;
      case '"':
        out.type_ = value_t::string;
        ok = String(out.string_);
        break;
      case 't':
        out.type_ = value_t::boolean;
        out.boolean_ = true;
        ok = Literal("true", 4);
        break;
      case 'f':
        out.type_ = value_t::boolean;
        out.boolean_ = false;
        ok = Literal("false", 5);
        break;
      case 'n':
        out.type_ = value_t::null;
        ok = Literal("null", 4);
        break;
      default: ok = Number(out); break;
    }
    if (ok && source_) source_->spans_[span].end = std::size_t(p_ - begin_);
    return ok;
  }

  // Members and elements are gathered on one stack shared by every level,
  // so each object and list takes one block of its exact size.
  bool Object(JsonValue& out, int depth) {
    // The root is read at depth 0, so an outermost object counts as 1. Each level is another round
    // of recursion through Value, and the bound limits how much call stack that takes.
    if (depth > options_.max_depth) return Fail("nested more than 512 deep");
    ++p_;  // {
    out.type_ = value_t::object;
    // find picks its search by this flag, so it must agree with the order in which children_ is
    // filled below.
    out.sorted_ = !options_.keep_order;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    // Entries below base belong to outer objects and lists still being read. In
    // {"a":1,"b":{"c":2}} the outer object has base 0 and the inner one base 1, as a is already
    // stacked while b waits for its value.
    const std::size_t base = stack_.size();
    bool sorted = true;
    while (true) {
      SkipSpace();
      if (p_ == end_ || *p_ != '"') return Fail("expected a key in quotes");
      const std::size_t key_at = std::size_t(p_ - begin_);
      // Held in a local until its value is complete: nested levels push to stack_ as well, and a
      // reference into it could be left dangling when it grows.
      JsonMember m;
      if (!String(m.key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Fail("expected ':' after a key");
      ++p_;
      SkipSpace();
      if (!Value(m.value, depth, key_at)) return false;
      // The comparison is strict, so an equal key clears the flag too and sends the object to the
      // ordering step, where duplicates are dropped.
      if (stack_.size() > base && !(stack_.back().key < m.key)) sorted = false;
      stack_.push_back(std::move(m));
      SkipSpace();
      // A comma leads back to the demand for a key, so {"a":1,} is refused at the brace.
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ == end_ || *p_ != '}') return Fail("expected ',' or '}' after a member");
      ++p_;
      break;
    }
    // These members move over as they stand: either their keys already rise strictly, or the
    // written order is wanted, repeated keys included.
    if (sorted || options_.keep_order) {
      out.children_.assign(std::make_move_iterator(stack_.begin() + std::ptrdiff_t(base)),
                           std::make_move_iterator(stack_.end()));
    } else {
      // The members' places are put in key order (a stable sort: insertion
      // for the small objects content is made of), and each member moves
      // once, to its place.
      const std::size_t n = stack_.size() - base;
      // order_ is shared by all levels as well, but no nested value is read while it is in use.
      order_.resize(n);
      for (std::size_t i = 0; i < n; ++i) order_[i] = base + i;
      if (n > 24) {
        // Stability matters: equal keys must stay in written order so that the last given ends its
        // group, which the loop that fills children_ relies on.
        std::stable_sort(order_.begin(), order_.end(),
                         [this](std::size_t a, std::size_t b) { return stack_[a].key < stack_[b].key; });
      } else {
        for (std::size_t i = 1; i < n; ++i) {
          const std::size_t moving = order_[i];
          std::size_t j = i;
          // Stops at an equal key, which keeps this sort stable too. Keys b, a, b at places 0, 1,
          // 2 give the order 1, 0, 2.
          while (j > 0 && stack_[moving].key < stack_[order_[j - 1]].key) {
            order_[j] = order_[j - 1];
            --j;
          }
          order_[j] = moving;
        }
      }
      out.children_.reserve(n);
      // Looks ahead for an equal key, not back, because the members behind have already been moved
      // out. With the order 1, 0, 2 for b, a, b, place 1 is kept, place 0 is skipped for the b
      // after it, and place 2 is kept.
      for (std::size_t i = 0; i < n; ++i) {
        // Of a key given more than once, the last given stays.
        if (i + 1 < n && stack_[order_[i + 1]].key == stack_[order_[i]].key) continue;
        out.children_.push_back(std::move(stack_[order_[i]]));
      }
    }
    // Removes the moved-out entries of this level and leaves those of the outer levels in place.
    stack_.resize(base);
    return true;
  }

  // Elements are stored as members with an empty key, which lets lists share stack_ and children_
  // with objects. Their order is kept, and their key offset in the source map is 0.
  bool Array(JsonValue& out, int depth) {
    if (depth > options_.max_depth) return Fail("nested more than 512 deep");
    ++p_;  // [
    out.type_ = value_t::array;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    const std::size_t base = stack_.size();
    while (true) {
      SkipSpace();
      JsonMember m;
      if (!Value(m.value, depth, 0)) return false;
      stack_.push_back(std::move(m));
      SkipSpace();
      // A value must follow a comma: in [1,] the bracket reaches Number, which reports "not a
      // value".
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ == end_ || *p_ != ']') return Fail("expected ',' or ']' after an element");
      ++p_;
      break;
    }
    auto first = stack_.begin() + std::ptrdiff_t(base);
    out.children_.assign(std::make_move_iterator(first), std::make_move_iterator(stack_.end()));
    stack_.resize(base);
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Builds the code from the high digit down: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233. The
  // cursor moves only when all four digits are good.
  bool Hex4(unsigned& code) {
    if (end_ - p_ < 4) return Fail("\\u takes four hex digits");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return FailAt(p_ + i, "\\u takes four hex digits");
      code = code * 16 + unsigned(h);
    }
    p_ += 4;
    return true;
  }

  // The first byte holds the top bits and each following byte six more. For U+00E9, 0xE9 >> 6 is
  // 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9. Lone surrogates must be refused
  // beforehand, as String does, since they would be encoded like any other code.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence (no overlong forms, no surrogates, at
  // most U+10FFFF) starting at p_; its length, or 0.
  std::size_t Utf8Length() const {
    const auto* s = reinterpret_cast<const unsigned char*>(p_);
    const std::size_t left = std::size_t(end_ - p_);
    // The bounds test comes first, so a sequence cut off by the end of the text gives 0 and
    // nothing past it is read.
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return i < left && s[i] >= lo && s[i] <= hi;
    };
    const unsigned char c = s[0];
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to 0, as does a
    // continuation byte with no lead byte.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // A second byte below 0xA0 would encode a code that fits in two bytes.
    if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // A second byte from 0xA0 up would encode a surrogate: ED A0 80 would be U+D800.
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    // A second byte below 0x90 would encode a code that fits in three bytes.
    if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // A second byte of 0x90 would already mean U+110000, past the last code point.
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // Starts on the opening quote and leaves the cursor after the closing one. It appends without
  // clearing, so out must come in empty: Object and Array read into a new member each time, and
  // Parse resets the root.
  bool String(std::string& out) {
    ++p_;  // "
    while (true) {
      // A run of plain characters at once.
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        // Bytes from 0x80 up end the run so that each longer sequence is checked before it is
        // copied.
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, std::size_t(p_ - run));
      if (p_ == end_) return Fail("the text ends inside a string");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return Fail("a control character inside a string (write it as an escape)");
      if (c >= 0x80) {
        std::size_t n = Utf8Length();
        if (n == 0) return Fail("not UTF-8");
        out.append(p_, n);
        p_ += n;
        continue;
      }
      // An escape.
      const char* escape = p_++;
      if (p_ == end_) return Fail("the text ends inside a string");
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
              return FailAt(escape, "a high surrogate not followed by a low one");
            }
            p_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return FailAt(escape, "a high surrogate not followed by a low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return FailAt(escape, "a low surrogate with no high one before it");
          }
          AppendUtf8(out, code);
          break;
        }
        default: return FailAt(escape, "an unknown escape");
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Value sends every character that starts nothing else here, so a stray x is reported from here
  // as well. The grammar is checked by hand before any conversion, because the library functions
  // accept forms that JSON does not, such as 01 or inf.
  bool Number(JsonValue& out) {
    const char* start = p_;
    bool negative = false;
    if (*p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || !Digit(*p_)) return FailAt(start, "not a value");
    if (*p_ == '0') {
      ++p_;
      // A zero must stand alone before a point or exponent: 0, 0.5 and 0e1 pass, 01 does not.
      if (p_ != end_ && Digit(*p_)) return FailAt(start, "a number with a leading zero");
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    bool is_float = false;
    if (p_ != end_ && *p_ == '.') {
      is_float = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return FailAt(start, "a number with no digit after its point");
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      is_float = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return FailAt(start, "a number with no digit in its exponent");
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    // The sign chooses the type: 5 is stored as unsigned and -5 as signed, which SameNumber has to
    // allow for. 18446744073709551616 is one more than the unsigned type holds, so it goes on to
    // the floating point code.
    if (!is_float) {
      // Whole numbers that do not fit are read as floating point.
      if (negative) {
        std::int64_t v = 0;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec == std::errc() && ptr == p_) {
          out.type_ = value_t::number_integer;
          out.integer_ = v;
          return true;
        }
      } else {
        std::uint64_t v = 0;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec == std::errc() && ptr == p_) {
          out.type_ = value_t::number_unsigned;
          out.unsigned_ = v;
          return true;
        }
      }
    }
    // Correctly rounded, as strtod is. Out of range, from_chars stops:
    // strtod (on a copy of the number, as it needs it alone) has the word
    // then, since a number too small for a double reads as the nearest one
    // (zero or a subnormal); one too large for a double is refused. (The
    // web toolchain's standard library reads no fractions with from_chars:
    // strtod gives it the same values.)
#if defined(__cpp_lib_to_chars)
    {
      double d = 0;
      auto [ptr, ec] = std::from_chars(start, p_, d, std::chars_format::general);
      if (ec == std::errc() && ptr == p_ && std::isfinite(d)) {
        out.type_ = value_t::number_float;
        out.float_ = d;
        return true;
      }
    }
#endif
    number_.assign(start, p_);
    char* stop = nullptr;
    const double d = std::strtod(number_.c_str(), &stop);
    // strtod has to use up the whole number. It takes its decimal point from the C locale, so the
    // program must run with one that uses a point.
    if (stop != number_.c_str() + number_.size()) return FailAt(start, "not a number");
    // 1e999 becomes infinity and is refused, while 1e-999 becomes zero and passes.
    if (!std::isfinite(d)) return FailAt(start, "a number too large for a double");
    out.type_ = value_t::number_float;
    out.float_ = d;
    return true;
  }

  const char* begin_;
  const char* p_;
  // The text need not end in a zero byte, so p_ has to be compared with end_ before it is read.
  const char* end_;
  const JsonReadOptions& options_;
  // Null when the caller wants no source positions.
  JsonSourceMap* source_;
  std::uint32_t next_index_ = 0;
  // Null until the first fault, which is how FailAt knows to keep that one.
  const char* fault_ = nullptr;
  const char* fault_at_ = nullptr;
  std::vector<JsonMember> stack_;
  std::vector<std::size_t> order_;
  std::string number_;
};

// The tree and the source map are reset before reading and again on failure, so the caller is not
// left with half a result. The text must not view a string held by this value, as the reset comes
// before the reading. The error is written only on failure and may be null.
bool JsonValue::Parse(std::string_view text, std::string* error, const JsonReadOptions& options,
                      JsonSourceMap* source) {
  *this = JsonValue();
  if (source) source->Reset();
  // Each value takes at least one byte of text, so this bound keeps the 32-bit value numbers from
  // wrapping.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    if (error) *error = "the text is larger than 4 GiB";
    return false;
  }
  Parser parser(text, options, source);
  if (parser.Document(*this)) return true;
  *this = JsonValue();
  if (source) source->Reset();
  if (error) *error = parser.Error();
  return false;
}

// ------------------------------------------------------------------ tree --

std::size_t JsonValue::size() const {
  switch (type_) {
    case value_t::null: return 0;
    case value_t::object:
    case value_t::array: return children_.size();
    // A string counts as one value, whatever its length.
    default: return 1;
  }
}

// The range runs over children_ in stored order. A scalar has no children, so its range is empty
// although size gives 1.
JsonValue::const_iterator JsonValue::begin() const { return const_iterator(children_.data()); }
JsonValue::const_iterator JsonValue::end() const { return const_iterator(children_.data() + children_.size()); }

JsonValue::const_iterator JsonValue::find(std::string_view key) const {
  // Gives end for anything but an object, so callers can look up a key without checking the type
  // first.
  if (type_ != value_t::object) return end();
  if (!sorted_) {
    // As written: the last of a key given more than once.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      if (it->key == key) return const_iterator(&*it);
    }
    return end();
  }
  // Works only while the keys are in the order Object gave them, by the same comparison.
  auto it = std::lower_bound(children_.begin(), children_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.key) < k; });
  // The search stops at the first key not less than the one asked for: b among a and c lands on c,
  // so the key must still be compared.
  if (it == children_.end() || it->key != key) return end();
  return const_iterator(&*it);
}

// Throws for a missing key and for a value that is not an object; find suits keys that may be
// absent.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  auto it = find(key);
  if (it == end()) throw std::out_of_range("no such member");
  return *it;
}

namespace {

void WriteValue(JsonTextWriter& out, const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::value_t::null: out.Null(); break;
    case JsonValue::value_t::boolean: out.Bool(v.get<bool>()); break;
    case JsonValue::value_t::number_integer: out.Int(v.get<std::int64_t>()); break;
    case JsonValue::value_t::number_unsigned: out.UInt(v.get<std::uint64_t>()); break;
    case JsonValue::value_t::number_float: out.Double(v.get<double>()); break;
    case JsonValue::value_t::string: out.String(v.get_ref<const std::string&>()); break;
    case JsonValue::value_t::array:
      out.BeginArray();
      for (const JsonValue& e : v) WriteValue(out, e);
      out.EndArray();
      break;
    case JsonValue::value_t::object:
      out.BeginObject();
      // Members go out in stored order, so an object read with keep_order writes a repeated key
      // each time it was given.
      for (auto it = v.begin(); it != v.end(); ++it) {
        out.Key(it.key());
        WriteValue(out, it.value());
      }
      out.EndObject();
      break;
  }
}

// Two numbers of any kinds, by value.
bool SameNumber(const JsonValue& a, const JsonValue& b) {
  using T = JsonValue::value_t;
  if (a.type() == b.type()) {
    switch (a.type()) {
      case T::number_integer: return a.get<std::int64_t>() == b.get<std::int64_t>();
      case T::number_unsigned: return a.get<std::uint64_t>() == b.get<std::uint64_t>();
      default: return a.get<double>() == b.get<double>();
    }
  }
  // The whole number is compared as a double, so a large one is rounded first: 9007199254740993
  // equals 9007199254740992.0.
  if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
  // One signed, one unsigned: equal only when the signed one is not
  // negative.
  const JsonValue& s = a.type() == T::number_integer ? a : b;
  const JsonValue& u = a.type() == T::number_integer ? b : a;
  // The sign is tested before the cast, since -1 would turn into 18446744073709551615 and equal
  // that number.
  return s.get<std::int64_t>() >= 0 && std::uint64_t(s.get<std::int64_t>()) == u.get<std::uint64_t>();
}

}  // namespace

std::string JsonValue::dump() const {
  JsonTextWriter out(-1);
  WriteValue(out, *this);
  return out.Take();
}

bool JsonValue::operator==(const JsonValue& other) const {
  // Numbers come before the type check so that 1, stored as unsigned, equals 1.0, stored as
  // floating point.
  if (is_number() && other.is_number()) return SameNumber(*this, other);
  if (type_ != other.type_) return false;
  switch (type_) {
    case value_t::null: return true;
    case value_t::boolean: return boolean_ == other.boolean_;
    case value_t::string: return string_ == other.string_;
    case value_t::array:
      if (children_.size() != other.children_.size()) return false;
      for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!(children_[i].value == other.children_[i].value)) return false;
      }
      return true;
    case value_t::object: {
      // Every key's value (the last given) is the other's, and the other
      // has no key of its own.
      std::size_t keys = 0;
      for (const Member& m : children_) {
        // Comparing addresses tells whether m is the member find settles on. In {"a":1,"a":2} kept
        // as written, the first a is skipped and keys ends at 1.
        if (&*find(m.key) != &m.value) continue;  // a key given again later
        ++keys;
        auto there = other.find(m.key);
        if (there == other.end() || !(m.value == *there)) return false;
      }
      std::size_t other_keys = 0;
      for (const Member& m : other.children_) {
        if (&*other.find(m.key) == &m.value) ++other_keys;
      }
      // Each key counted here was found in the other, so equal counts mean the other has no extra
      // key. Order plays no part: a sorted object can equal one kept as written.
      return keys == other_keys;
    }
    default: return false;
  }
}

const JsonSpan& JsonSourceMap::Of(const JsonValue& value) const {
  // Static, so that a reference to it stays valid after the return. The number is all that ties a
  // value to its span, so the map must come from the same parse as the value; a value from another
  // tree could get an unrelated span.
  static const JsonSpan kNowhere;
  return value.index_ < spans_.size() ? spans_[value.index_] : kNowhere;
}

}  // namespace lumi
