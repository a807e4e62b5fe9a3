// A parsed JSON value as the content readers walk it: the game's own quick
// reader for content files, the save and scripts' records.
//
// Opening a level reads a few hundred content files, and building a general
// JSON tree (a node and a map entry per member, strings grown a character
// at a time) was nearly half of a first opening's work. This tree holds an
// object's members in one block, sorted by key, and reads strings in runs.
// Its interface is the small part of the general library's tree that the
// readers use (`is_object`, `find`, `get<T>`, iteration with `key()`), so
// they read either the same way. Members are in key order, as there; a key
// given twice keeps its last value. Text this reader does not take (a byte
// order mark, an unusual escape, an error) goes to the general library,
// which has the last word and words the error, save one: text nested more
// than 512 deep is refused either way, so no file can exhaust the stack.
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

  // Parses `text`; false (and the tree null) when this reader does not take
  // it. `max_depth` bounds the nesting of objects and lists.
  bool ParseQuick(std::string_view text, int max_depth = kMaxDepth);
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

  // The value as compact JSON text, as the general library writes it.
  std::string dump() const;

  // Builders, for taking a tree over from the general library.
  static JsonValue MakeString(std::string s);
  static JsonValue MakeBool(bool b);
  static JsonValue MakeInteger(std::int64_t i);
  static JsonValue MakeUnsigned(std::uint64_t u);
  static JsonValue MakeFloat(double d);
  // Takes the members (in any order; a repeated key keeps its last value)
  // or the elements.
  static JsonValue MakeObject(std::vector<Member> members);
  static JsonValue MakeArray(std::vector<Member> elements);

 private:
  class Parser;

  value_t type_ = value_t::null;
  bool boolean_ = false;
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
