// A parsed JSON value as the content readers walk it: the one reader of
// JSON text in the game, for content files, the save, records, sim scripts
// and the bake's edits of content files.
//
// Opening a level reads a few hundred content files, and building a general
// JSON tree (a node and a map entry per member, strings grown a character
// at a time) was nearly half of a first opening's work. This tree holds an
// object's members in one block, sorted by key, and reads strings in runs.
// Its interface is the small part of the general library's tree that the
// readers use (`is_object`, `find`, `get<T>`, iteration with `key()`).
// Members are in key order; a key given twice keeps its last value. It
// takes exactly the texts the general library takes, to the same values of
// the same kinds, save two: text nested more than 512 deep is refused, so
// no file can exhaust the stack, and so is a NUL byte after a value (where
// the library stops reading and ignores the rest). A differential fuzz target holds it to
// that (`fuzz/json_reader_fuzz.cpp`).
//
// Tools that edit a file's text in place read it with `keep_order` (members
// as written, repeats kept) and a `JsonSourceMap`, which says where each
// value lies in the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lumi {

struct JsonMember;
class JsonSourceMap;

// How a text is read.
struct JsonReadOptions {
  // Objects and lists nest at most this deep.
  int max_depth = 512;
  // Objects keep their members in the order written, repeats included
  // (`find` gives the last); for tools that edit a file as it is laid out.
  bool keep_order = false;
};

class JsonValue {
 public:
  enum class value_t : std::uint8_t {
    null,
    object,
    array,
    string,
    boolean,
    number_integer,
    number_unsigned,
    number_float,
  };
  using Member = JsonMember;
  // Walks an object's members (key() and value()) or a list's elements.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonValue*;
    using reference = const JsonValue&;
    const_iterator() = default;
    explicit const_iterator(const Member* at) : at_(at) {}
    const JsonValue& operator*() const;
    const JsonValue* operator->() const;
    const std::string& key() const;
    const JsonValue& value() const { return **this; }
    const_iterator& operator++();
    const_iterator operator++(int);
    bool operator==(const const_iterator&) const = default;
    // How many members or elements lie between two places.
    difference_type operator-(const const_iterator& other) const;

   private:
    const Member* at_ = nullptr;
  };
  using iterator = const_iterator;

  // Defined below, once a member is a complete type.
  JsonValue();
  JsonValue(std::nullptr_t);  // NOLINT(google-explicit-constructor): reads as the null it is
  ~JsonValue();
  JsonValue(const JsonValue&);
  JsonValue(JsonValue&&) noexcept;
  JsonValue& operator=(const JsonValue&);
  JsonValue& operator=(JsonValue&&) noexcept;

  // Reads `text`. False (and the value null) when it is not JSON, with
  // `error` saying where and why ("line 3, column 7: expected ':' after a
  // key"). `source`, when given, learns where every value lies in the text.
  bool Parse(std::string_view text, std::string* error = nullptr, const JsonReadOptions& options = {},
             JsonSourceMap* source = nullptr);
  static constexpr int kMaxDepth = 512;

  value_t type() const { return type_; }
  bool is_null() const { return type_ == value_t::null; }
  bool is_object() const { return type_ == value_t::object; }
  bool is_array() const { return type_ == value_t::array; }
  bool is_string() const { return type_ == value_t::string; }
  bool is_boolean() const { return type_ == value_t::boolean; }
  bool is_number() const {
    return type_ == value_t::number_integer || type_ == value_t::number_unsigned || type_ == value_t::number_float;
  }
  bool is_number_integer() const { return type_ == value_t::number_integer || type_ == value_t::number_unsigned; }
  bool is_number_unsigned() const { return type_ == value_t::number_unsigned; }
  bool is_number_float() const { return type_ == value_t::number_float; }

  // Members of an object, elements of a list; 0 for null, 1 for a value.
  std::size_t size() const;
  const_iterator begin() const;
  const_iterator end() const;
  // A list's element.
  const JsonValue& operator[](std::size_t i) const;
  // An object's member by key; end() when absent or not an object.
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != end(); }
  // An object's member that must be there.
  const JsonValue& operator[](std::string_view key) const;

  // A number as T (cast as needed), a bool, or a string's copy; throws
  // std::domain_error for a value of another kind.
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, std::string>) {
      return get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (type_ != value_t::boolean) throw std::domain_error("not a bool");
      return boolean_;
    } else {
      static_assert(std::is_arithmetic_v<T>);
      switch (type_) {
        case value_t::number_unsigned: return static_cast<T>(unsigned_);
        case value_t::number_integer: return static_cast<T>(integer_);
        case value_t::number_float: return static_cast<T>(float_);
        case value_t::boolean: return static_cast<T>(boolean_);
        default: throw std::domain_error("not a number");
      }
    }
  }
  template <class T>
    requires std::is_same_v<T, const std::string&>
  const std::string& get_ref() const {
    if (type_ != value_t::string) throw std::domain_error("not a string");
    return string_;
  }

  // The value as compact JSON text.
  std::string dump() const;

  // Equal as JSON values: numbers by value whatever their kind, objects by
  // their members in key order (both read in key order).
  bool operator==(const JsonValue& other) const;

 private:
  class Parser;
  friend class JsonSourceMap;

  value_t type_ = value_t::null;
  bool boolean_ = false;
  // An object's members are sorted by key (not so when read with
  // keep_order).
  bool sorted_ = true;
  // The value's place among the values of its text, in the order written
  // (for a JsonSourceMap).
  std::uint32_t index_ = 0;
  union {
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_;
    double float_;
  };
  std::string string_;
  std::vector<Member> children_;
};

// An object's member, or a list's element (with an empty key).
struct JsonMember {
  std::string key;
  JsonValue value;
};

// Where each value of a text lies: its first character, one past its last,
// and for an object's member where its key begins.
struct JsonSpan {
  std::size_t key = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};
class JsonSourceMap {
 public:
  // The span of a value of the text the map was filled from.
  const JsonSpan& Of(const JsonValue& value) const;
  // Clears the map for another reading.
  void Reset() { spans_.clear(); }

 private:
  friend class JsonValue;
  std::vector<JsonSpan> spans_;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::~JsonValue() = default;
inline JsonValue::JsonValue(const JsonValue&) = default;
inline JsonValue::JsonValue(JsonValue&&) noexcept = default;
inline JsonValue& JsonValue::operator=(const JsonValue&) = default;
inline JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;

inline const JsonValue& JsonValue::const_iterator::operator*() const { return at_->value; }
inline const JsonValue* JsonValue::const_iterator::operator->() const { return &at_->value; }
inline const std::string& JsonValue::const_iterator::key() const { return at_->key; }
inline JsonValue::const_iterator& JsonValue::const_iterator::operator++() {
  ++at_;
  return *this;
}
inline JsonValue::const_iterator JsonValue::const_iterator::operator++(int) {
  const_iterator was = *this;
  ++at_;
  return was;
}
inline JsonValue::const_iterator::difference_type JsonValue::const_iterator::operator-(
    const const_iterator& other) const {
  return at_ - other.at_;
}
inline const JsonValue& JsonValue::operator[](std::size_t i) const { return children_[i].value; }

}  // namespace lumi
