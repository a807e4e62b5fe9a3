#include "platform/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace lumi {

namespace {

nlohmann::json ToGeneral(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::value_t::null: return nullptr;
    case JsonValue::value_t::boolean: return v.get<bool>();
    case JsonValue::value_t::number_integer: return v.get<std::int64_t>();
    case JsonValue::value_t::number_unsigned: return v.get<std::uint64_t>();
    case JsonValue::value_t::number_float: return v.get<double>();
    case JsonValue::value_t::string: return v.get_ref<const std::string&>();
    case JsonValue::value_t::array: {
      nlohmann::json out = nlohmann::json::array();
      for (const JsonValue& e : v) out.push_back(ToGeneral(e));
      return out;
    }
    case JsonValue::value_t::object: {
      nlohmann::json out = nlohmann::json::object();
      for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = ToGeneral(it.value());
      return out;
    }
  }
  return nullptr;
}

// Puts members in key order; a repeated key keeps its last value. Objects
// in content are small, so they are sorted in place by insertion.
template <class It>
It SortMembers(It first, It last) {
  if (last - first < 2) return last;
  if (last - first > 24) {
    std::stable_sort(first, last, [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
  } else {
    for (It i = first + 1; i < last; ++i) {
      if (!(i->key < (i - 1)->key)) continue;
      JsonMember moving = std::move(*i);
      It j = i;
      do {
        *j = std::move(*(j - 1));
        --j;
      } while (j != first && moving.key < (j - 1)->key);
      *j = std::move(moving);
    }
  }
  It out = first;
  for (It it = first; it != last;) {
    It end_of_run = it;
    while (end_of_run + 1 != last && (end_of_run + 1)->key == it->key) ++end_of_run;
    if (out != end_of_run) *out = std::move(*end_of_run);
    ++out;
    it = end_of_run + 1;
  }
  return out;
}

}  // namespace

// ----------------------------------------------------------------- parser --

// Recursive descent over the text. Anything it is unsure of fails, and the
// caller hands the text to the general library.
class JsonValue::Parser {
 public:
  Parser(std::string_view text, int max_depth)
      : p_(text.data()), end_(text.data() + text.size()), max_depth_(max_depth) {}

  bool Document(JsonValue& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(const char* word, std::size_t n) {
    if (std::size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"':
        out.type_ = value_t::string;
        return String(out.string_);
      case 't':
        out.type_ = value_t::boolean;
        out.boolean_ = true;
        return Literal("true", 4);
      case 'f':
        out.type_ = value_t::boolean;
        out.boolean_ = false;
        return Literal("false", 5);
      case 'n': out.type_ = value_t::null; return Literal("null", 4);
      default: return Number(out);
    }
  }

  // Members and elements are gathered on one stack shared by every level,
  // so each object and list takes one block of its exact size.
  bool Object(JsonValue& out, int depth) {
    if (depth > max_depth_) return false;
    ++p_;  // {
    out.type_ = value_t::object;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    const std::size_t base = stack_.size();
    bool sorted = true;
    while (true) {
      SkipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      JsonMember m;
      if (!String(m.key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      if (!Value(m.value, depth)) return false;
      if (stack_.size() > base && !(stack_.back().key < m.key)) sorted = false;
      stack_.push_back(std::move(m));
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      break;
    }
    if (sorted) {
      out.children_.assign(std::make_move_iterator(stack_.begin() + std::ptrdiff_t(base)),
                           std::make_move_iterator(stack_.end()));
    } else {
      // The members' places are put in key order (a stable sort: insertion
      // for the small objects content is made of), and each member moves
      // once, to its place.
      const std::size_t n = stack_.size() - base;
      order_.resize(n);
      for (std::size_t i = 0; i < n; ++i) order_[i] = base + i;
      if (n > 24) {
        std::stable_sort(order_.begin(), order_.end(),
                         [this](std::size_t a, std::size_t b) { return stack_[a].key < stack_[b].key; });
      } else {
        for (std::size_t i = 1; i < n; ++i) {
          const std::size_t moving = order_[i];
          std::size_t j = i;
          while (j > 0 && stack_[moving].key < stack_[order_[j - 1]].key) {
            order_[j] = order_[j - 1];
            --j;
          }
          order_[j] = moving;
        }
      }
      out.children_.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        // Of a key given more than once, the last given stays.
        if (i + 1 < n && stack_[order_[i + 1]].key == stack_[order_[i]].key) continue;
        out.children_.push_back(std::move(stack_[order_[i]]));
      }
    }
    stack_.resize(base);
    return true;
  }

  bool Array(JsonValue& out, int depth) {
    if (depth > max_depth_) return false;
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
      if (!Value(m.value, depth)) return false;
      stack_.push_back(std::move(m));
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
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

  bool Hex4(unsigned& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return false;
      code = code * 16 + unsigned(h);
    }
    p_ += 4;
    return true;
  }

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
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return i < left && s[i] >= lo && s[i] <= hi;
    };
    const unsigned char c = s[0];
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  bool String(std::string& out) {
    ++p_;  // "
    while (true) {
      // A run of plain characters at once.
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, std::size_t(p_ - run));
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        std::size_t n = Utf8Length();
        if (n == 0) return false;
        out.append(p_, n);
        p_ += n;
        continue;
      }
      // An escape.
      ++p_;
      if (p_ == end_) return false;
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
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
          }
          AppendUtf8(out, code);
          break;
        }
        default: return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Number(JsonValue& out) {
    const char* start = p_;
    bool negative = false;
    if (*p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || !Digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    bool is_float = false;
    if (p_ != end_ && *p_ == '.') {
      is_float = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      is_float = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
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
    // Correctly rounded, as strtod is; strtod (on a copy of the number,
    // as it needs it alone) has the word where this one stops short.
    // (The web toolchain's standard library reads no fractions with
    // from_chars; strtod below gives it the same values.)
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
    char buffer[64];
    const std::size_t n = std::size_t(p_ - start);
    if (n >= sizeof buffer) return false;
    std::memcpy(buffer, start, n);
    buffer[n] = '\0';
    char* stop = nullptr;
    const double d = std::strtod(buffer, &stop);
    if (stop != buffer + n || !std::isfinite(d)) return false;
    out.type_ = value_t::number_float;
    out.float_ = d;
    return true;
  }

  const char* p_;
  const char* end_;
  int max_depth_;
  std::vector<JsonMember> stack_;
  std::vector<std::size_t> order_;
};

bool JsonValue::ParseQuick(std::string_view text, int max_depth) {
  *this = JsonValue();
  Parser parser(text, max_depth);
  if (parser.Document(*this)) return true;
  *this = JsonValue();
  return false;
}

// ------------------------------------------------------------------ tree --

std::size_t JsonValue::size() const {
  switch (type_) {
    case value_t::null: return 0;
    case value_t::object:
    case value_t::array: return children_.size();
    default: return 1;
  }
}

JsonValue::const_iterator JsonValue::begin() const { return const_iterator(children_.data()); }
JsonValue::const_iterator JsonValue::end() const { return const_iterator(children_.data() + children_.size()); }

JsonValue::const_iterator JsonValue::find(std::string_view key) const {
  if (type_ != value_t::object) return end();
  auto it = std::lower_bound(children_.begin(), children_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.key) < k; });
  if (it == children_.end() || it->key != key) return end();
  return const_iterator(&*it);
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  auto it = find(key);
  if (it == end()) throw std::out_of_range("no such member");
  return *it;
}

std::string JsonValue::dump() const { return ToGeneral(*this).dump(); }

JsonValue JsonValue::MakeString(std::string s) {
  JsonValue v;
  v.type_ = value_t::string;
  v.string_ = std::move(s);
  return v;
}
JsonValue JsonValue::MakeBool(bool b) {
  JsonValue v;
  v.type_ = value_t::boolean;
  v.boolean_ = b;
  return v;
}
JsonValue JsonValue::MakeInteger(std::int64_t i) {
  JsonValue v;
  v.type_ = value_t::number_integer;
  v.integer_ = i;
  return v;
}
JsonValue JsonValue::MakeUnsigned(std::uint64_t u) {
  JsonValue v;
  v.type_ = value_t::number_unsigned;
  v.unsigned_ = u;
  return v;
}
JsonValue JsonValue::MakeFloat(double d) {
  JsonValue v;
  v.type_ = value_t::number_float;
  v.float_ = d;
  return v;
}
JsonValue JsonValue::MakeObject(std::vector<Member> members) {
  JsonValue v;
  v.type_ = value_t::object;
  members.erase(SortMembers(members.begin(), members.end()), members.end());
  v.children_ = std::move(members);
  return v;
}
JsonValue JsonValue::MakeArray(std::vector<Member> elements) {
  JsonValue v;
  v.type_ = value_t::array;
  v.children_ = std::move(elements);
  return v;
}

}  // namespace lumi
