// The one description of a type's fields. Every component and plain record
// lists its fields once, in declaration order, with their persisted names:
//
//   template <class V> void Fields(V& v) {
//     v("coin_count", coin_count);
//     v("gate_type", gate_type, kFieldRequired);
//   }
//
// The same list loads content (strict) and the save (lenient), writes the
// save and state dumps, copies templates and remaps their references.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/enum_table.h"
#include "platform/layers.h"
#include "platform/ref.h"

namespace lumi {

enum FieldFlags : unsigned {
  kFieldDefault = 0,
  // Strict reading reports a missing key as an error.
  kFieldRequired = 1u << 0,
  // Written for whoever reads the file, never read back (the save's test
  // hook).
  kFieldWriteOnly = 1u << 1,
};

// What a field's description says beyond its type: its flags, the valid
// values of a number and the most entries a list may hold.
//
//   v("coin_count", coin_count, InRange(-kMaxCoins, kMaxCoins));
//   v("requested_objects_to_unlock", requested_objects_to_unlock, AtMost(10'000));
//
// Strict reading reports a value out of its range as an error; lenient
// reading (the save) gives the field its default and notes it. A list
// longer than its bound is an error when strict, and kept but noted when
// lenient: what a player's file holds is never cut.
struct FieldSpec {
  unsigned flags = kFieldDefault;
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  std::size_t max_items = std::numeric_limits<std::size_t>::max();

  constexpr FieldSpec() = default;
  // Flags alone read as they always have: v("gate_type", gate_type, kFieldRequired).
  constexpr FieldSpec(unsigned field_flags) : flags(field_flags) {}  // NOLINT(google-explicit-constructor)
  constexpr bool HasRange() const {
    return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
  }
  constexpr bool HasItemBound() const { return max_items != std::numeric_limits<std::size_t>::max(); }
};

constexpr FieldSpec InRange(double min, double max, unsigned flags = kFieldDefault) {
  FieldSpec spec(flags);
  spec.min = min;
  spec.max = max;
  return spec;
}

constexpr FieldSpec AtMost(std::size_t items, unsigned flags = kFieldDefault) {
  FieldSpec spec(flags);
  spec.max_items = items;
  return spec;
}

// Ranges content fields share, wide enough for any level and narrow enough
// that nothing worked out from them overflows a float: speeds (world units,
// or a clip's seconds, a second; a negative one runs backwards), distances
// in the world, sizes in interface units, font sizes.
inline constexpr FieldSpec kSpeedRange = InRange(-1000, 1000);
inline constexpr FieldSpec kDistanceRange = InRange(0, 1'000'000);
inline constexpr FieldSpec kInterfaceSizeRange = InRange(-100'000, 100'000);
inline constexpr FieldSpec kFontSizeRange = InRange(0, 1000);

// Something lenient reading let pass: a null record or list and a value out
// of its range (both keep their defaults), or a list longer than its bound
// (kept whole).
struct FieldNote {
  enum class Kind { null_value, out_of_range, long_list } kind = Kind::null_value;
  std::string pointer;
  std::string message;  // what was found, for the log; empty for a null
};

class DataAsset;
class JsonValue;
struct EventArg;

// A reference to a shared data asset by name ("body_parts_database").
class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;
  AssetRefBase() = default;
  AssetRefBase(const AssetRefBase&) = default;
  AssetRefBase& operator=(const AssetRefBase&) = default;
  const std::string& name() const { return name_; }
  // Takes `asset` if it has the referenced type; false if not.
  virtual bool Bind(std::string name, std::shared_ptr<DataAsset> asset) = 0;
  virtual const char* TypeName() const = 0;
  virtual bool IsSet() const = 0;

 protected:
  std::string name_;
};

// A template by name, copied at run time ("gate_pair_money").
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

// What a reader needs from the content library: data assets and templates.
class ContentResolver {
 public:
  virtual ~ContentResolver() = default;
  virtual std::shared_ptr<DataAsset> FindAsset(std::string_view name, std::string& error) = 0;
  virtual bool HasTemplate(std::string_view name) = 0;
};

// A key as a step of a JSON pointer ("a/b" → "a~1b").
std::string EscapeJsonPointer(std::string_view key);

// A field error: the file, the JSON pointer of the value, and what is wrong.
struct FieldError {
  std::string file;
  std::string pointer;
  std::string message;
  std::string ToString() const;
};

template <class T, class V>
concept HasFields = requires(T& t, V& v) { t.Fields(v); };

// A std::vector or a type derived from one (an event list).
template <class T>
concept VectorLike = requires { typename T::value_type; } &&
                     std::is_base_of_v<std::vector<typename T::value_type>, T>;

// ---------------------------------------------------------------- reading --

class FieldReader {
 public:
  enum class Mode {
    // The save: missing keys keep defaults, unknown keys are ignored, a null
    // record or list keeps the value it had (its fresh default, since the
    // save is read into a fresh record) and is noted. A value of the wrong
    // type fails.
    lenient,
    // Content: unknown keys, wrong types, missing required fields and
    // dangling references are each an error naming file and pointer.
    strict,
  };
  // Reads from `json`, a value of a parsed document (json_document.h) whose
  // JSON pointer within its file is `base_pointer`.
  FieldReader(const JsonValue& json, Mode mode, std::string file, std::string base_pointer = {});
  ~FieldReader();
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  void SetResolver(ContentResolver* resolver) { resolver_ = resolver; }
  // References are collected as paths; the loader resolves them afterwards.
  struct PendingRef {
    RefBase* ref;
    std::string path;
    std::string pointer;
  };
  std::vector<PendingRef>& pending_refs() { return pending_refs_; }
  const std::vector<FieldError>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  // What lenient reading let pass (nulls, values out of range, long lists).
  const std::vector<FieldNote>& notes() const { return notes_; }
  Mode mode() const { return mode_; }
  // When set, keys are allowed to be missing even when required (overrides).
  void SetPartial(bool partial) { partial_ = partial; }
  void Error(std::string message);

  template <class T>
  void operator()(std::string_view name, T& field, const FieldSpec& spec = {}) {
    if (spec.flags & kFieldWriteOnly) return;
    if (!EnterKey(name, spec.flags)) return;
    if constexpr ((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, glm::vec2> ||
                  std::is_same_v<T, glm::vec3>) {
      if (spec.HasRange()) {
        ReadInRange(field, spec.min, spec.max);
      } else {
        Read(field);
      }
    } else if constexpr (VectorLike<T>) {
      if (spec.HasItemBound()) CheckListLength(spec.max_items);
      Read(field);
    } else {
      Read(field);
    }
    Leave();
  }

  // Reads an object at the cursor with a visitor of its keys; false (and an
  // error) when the value is not an object.
  template <class F>
  bool ReadObject(F&& visit) {
    if (!BeginRecord()) return false;
    visit(*this);
    EndRecord();
    return true;
  }

  // Reads the value at the cursor.
  void Read(bool& v);
  void Read(int& v);
  void Read(unsigned& v);
  void Read(std::int64_t& v);
  void Read(std::uint64_t& v);
  void Read(float& v);
  void Read(double& v);
  void Read(std::string& v);
  void Read(glm::vec2& v);
  void Read(glm::vec3& v);
  void Read(glm::vec4& v);
  void Read(glm::quat& v);
  void Read(Color& v);
  void Read(RefBase& v);
  void Read(AssetRefBase& v);
  void Read(TemplateRef& v);
  void Read(EventArg& v);
  // A list of layer names, or the mask as a number.
  void Read(LayerMask& v);
  // An enumeration's valid values are its named ones.
  template <NamedEnum E>
  void Read(E& v) {
    std::int64_t value = static_cast<std::int64_t>(v);
    if (ReadEnum(value, LumiEnumTable(v))) v = static_cast<E>(value);
  }
  // A number that must lie in [min, max] (and in its type's range).
  void ReadInRange(int& v, double min, double max);
  void ReadInRange(unsigned& v, double min, double max);
  void ReadInRange(std::int64_t& v, double min, double max);
  void ReadInRange(std::uint64_t& v, double min, double max);
  void ReadInRange(float& v, double min, double max);
  void ReadInRange(double& v, double min, double max);
  // Each component in [min, max] (a rect's size, a scale).
  void ReadInRange(glm::vec2& v, double min, double max);
  void ReadInRange(glm::vec3& v, double min, double max);
  template <class T>
  void Read(std::vector<T>& list) {
    static_assert(!std::is_same_v<T, bool>, "use std::vector<char> or a record for flags");
    std::size_t n = 0;
    if (!BeginList(n)) return;
    list.clear();
    list.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      EnterIndex(i);
      Read(list[i]);
      Leave();
    }
  }
  // A JSON object whose keys the designer chooses ({"_Color": ..., "_Tint":
  // ...}), kept as (key, value) pairs.
  template <class T>
  void Read(std::vector<std::pair<std::string, T>>& entries) {
    std::vector<std::string> keys;
    if (!BeginKeyedList(keys)) return;
    entries.clear();
    entries.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      entries[i].first = keys[i];
      EnterKeyedEntry(keys[i]);
      Read(entries[i].second);
      Leave();
    }
  }
  template <class T>
    requires HasFields<T, FieldReader>
  void Read(T& record) {
    if (!BeginRecord()) return;
    record.Fields(*this);
    EndRecord();
  }
  // An optional record or value: null empties it.
  template <class T>
  void Read(std::optional<T>& v) {
    if (IsNull()) {
      v.reset();
      return;
    }
    if (!v) v.emplace();
    Read(*v);
  }

 private:
  bool EnterKey(std::string_view name, unsigned flags);
  void EnterIndex(std::size_t i);
  void Leave();
  bool BeginList(std::size_t& n);
  bool BeginKeyedList(std::vector<std::string>& keys);
  void EnterKeyedEntry(const std::string& key);
  bool BeginRecord();
  void EndRecord();
  // False when the value is not taken (an error, or a note when lenient).
  bool ReadEnum(std::int64_t& value, const EnumTable& table);
  template <class I>
  void ReadWhole(I& v, double min, double max);
  template <class F>
  void ReadFraction(F& v, double min, double max);
  template <class Vec>
  void ReadVectorInRange(Vec& v, double min, double max);
  // A value that is a number of the right kind but out of its range.
  void OutOfRange(std::string found, double min, double max);
  void CheckListLength(std::size_t max_items);
  void Note(FieldNote::Kind kind, std::string message);
  bool IsNull() const;
  std::string Pointer() const;


 public:
  struct Frame;  // the cursor's path through the document (field_reader_frame.h)

 private:
  std::vector<Frame>* stack_;
  Mode mode_;
  std::string file_;
  std::string base_pointer_;
  ContentResolver* resolver_ = nullptr;
  std::vector<FieldError> errors_;
  std::vector<FieldNote> notes_;
  std::vector<PendingRef> pending_refs_;
  bool partial_ = false;
};

// ---------------------------------------------------------------- writing --

class JsonTextWriter;

class FieldWriter {
 public:
  struct Options {
    // The save keeps enumeration numbers; dumps show names.
    bool enums_as_names = false;
    // {"x":..,"y":..,"z":..} rather than [x, y, z].
    bool vectors_as_objects = false;
    // How a reference is written (a path for dumps); null when unset.
    std::function<std::string(const RefBase&)> ref_text;
  };
  FieldWriter(JsonTextWriter& out, Options options);

  template <class T>
  void operator()(std::string_view name, T& field, const FieldSpec& = {}) {
    Key(name);
    Write(field);
  }

  void Write(const bool& v);
  void Write(const int& v);
  void Write(const unsigned& v);
  void Write(const std::int64_t& v);
  void Write(const std::uint64_t& v);
  void Write(const float& v);
  void Write(const double& v);
  void Write(const std::string& v);
  void Write(const glm::vec2& v);
  void Write(const glm::vec3& v);
  void Write(const glm::vec4& v);
  void Write(const glm::quat& v);
  void Write(const Color& v);
  void Write(const RefBase& v);
  void Write(const AssetRefBase& v);
  void Write(const TemplateRef& v);
  void Write(const EventArg& v);
  void Write(const LayerMask& v);
  template <NamedEnum E>
  void Write(const E& v) {
    WriteEnum(static_cast<std::int64_t>(v), LumiEnumTable(v));
  }
  template <class T>
  void Write(const std::optional<T>& v) {
    if (v) {
      Write(*v);
    } else {
      WriteNull();
    }
  }
  template <class T>
  void Write(const std::vector<T>& list) {
    BeginArray();
    for (const T& item : list) Write(item);
    EndArray();
  }
  template <class T>
  void Write(const std::vector<std::pair<std::string, T>>& entries) {
    BeginObject();
    for (const auto& [key, value] : entries) {
      Key(key);
      Write(value);
    }
    EndObject();
  }
  template <class T>
    requires HasFields<T, FieldWriter>
  void Write(const T& record) {
    BeginObject();
    const_cast<T&>(record).Fields(*this);
    EndObject();
  }
  // A whole record at the top level.
  template <class T>
  void WriteRecord(T& record) {
    Write(record);
  }
  void BeginObject();
  void EndObject();
  void Key(std::string_view name);
  void WriteNull();

 private:
  void BeginArray();
  void EndArray();
  void WriteEnum(std::int64_t value, const EnumTable& table);

  JsonTextWriter& out_;
  Options options_;
};

// ------------------------------------------------------------- references --

// Visits every reference in a type's fields, nested records and lists
// included: template copies remap them, `lumi check` validates them.
class RefVisitor {
 public:
  explicit RefVisitor(std::function<void(RefBase&)> on_ref, std::function<void(struct EventCall&)> on_event = {})
      : on_ref_(std::move(on_ref)), on_event_(std::move(on_event)) {}

  template <class T>
  void operator()(std::string_view, T& field, const FieldSpec& = {}) {
    Visit(field);
  }
  void Visit(RefBase& ref) { on_ref_(ref); }
  void Visit(struct EventCall& call);
  template <class T>
  void Visit(std::vector<T>& list) {
    if constexpr (MayHoldRefs<T>()) {
      for (T& item : list) Visit(item);
    }
  }
  template <class T>
  void Visit(std::pair<std::string, T>& entry) {
    Visit(entry.second);
  }
  template <class T>
    requires HasFields<T, RefVisitor>
  void Visit(T& record) {
    record.Fields(*this);
  }
  template <class T>
    requires(!std::is_base_of_v<RefBase, T> && !HasFields<T, RefVisitor> && !VectorLike<T>)
  void Visit(T&) {}

 private:
  template <class T>
  static constexpr bool MayHoldRefs() {
    return std::is_base_of_v<RefBase, T> || std::is_class_v<T>;
  }
  std::function<void(RefBase&)> on_ref_;
  std::function<void(struct EventCall&)> on_event_;
};

// --------------------------------------------------------------- copying --

namespace detail {
// First pass of a copy: the destination's field addresses, in order. Kept
// on the stack for the usual few dozen fields, since a level's opening
// copies thousands of components.
class FieldAddressCollector {
 public:
  template <class T>
  void operator()(std::string_view, T& field, const FieldSpec& = {}) {
    if (count_ < kInline) {
      inline_[count_] = &field;
    } else {
      overflow_.push_back(&field);
    }
    ++count_;
  }
  void* at(std::size_t i) const { return i < kInline ? inline_[i] : overflow_[i - kInline]; }

 private:
  static constexpr std::size_t kInline = 48;
  void* inline_[kInline];
  std::size_t count_ = 0;
  std::vector<void*> overflow_;
};
// Second pass: assigns each source field to the address collected for it.
// Both passes walk the same type, so each address has the field's type.
class FieldAssigner {
 public:
  explicit FieldAssigner(const FieldAddressCollector& addresses) : addresses_(addresses) {}
  template <class T>
  void operator()(std::string_view, T& field, const FieldSpec& = {}) {
    *static_cast<T*>(addresses_.at(next_++)) = field;
  }

 private:
  const FieldAddressCollector& addresses_;
  std::size_t next_ = 0;
};
}  // namespace detail

// Copies the described fields of `from` into `to` (same type).
template <class T>
void CopyFields(T& to, const T& from) {
  detail::FieldAddressCollector collector;
  to.Fields(collector);
  detail::FieldAssigner assigner(collector);
  const_cast<T&>(from).Fields(assigner);
}

}  // namespace lumi
