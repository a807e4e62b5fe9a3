// A streaming writer of pretty JSON text, keys in the order they are written.
// Floats are written in their shortest form that reads back to the same value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(int indent = 4) : indent_(indent) {}
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Null();
  void Bool(bool v);
  void Int(std::int64_t v);
  void UInt(std::uint64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);
  // An already formatted JSON value.
  void Raw(std::string_view json);

  const std::string& text() const { return out_; }
  std::string Take() { return std::move(out_); }
  void Reserve(std::size_t n) { out_.reserve(n); }

  static void AppendEscaped(std::string& out, std::string_view s);

 private:
  void BeforeValue();
  void NewLine();
  struct Level {
    bool is_object;
    bool empty;
  };
  std::string out_;
  std::vector<Level> levels_;
  int indent_;
  bool after_key_ = false;
};

}  // namespace lumi
