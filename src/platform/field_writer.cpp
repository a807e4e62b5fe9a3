// Writing fields as JSON text, through the streaming writer, in the order
// the fields are described.
#include <variant>

#include "platform/event_list.h"
#include "platform/fields.h"
#include "platform/json_text.h"

namespace lumi {

// --------------------------------------------------------------- writer --

FieldWriter::FieldWriter(JsonTextWriter& out, Options options) : out_(out), options_(std::move(options)) {}

// The header only forward-declares JsonTextWriter, so its templates for lists, records and keyed
// entries reach the writer through these out-of-line calls.
void FieldWriter::BeginObject() { out_.BeginObject(); }
void FieldWriter::EndObject() { out_.EndObject(); }
void FieldWriter::BeginArray() { out_.BeginArray(); }
void FieldWriter::EndArray() { out_.EndArray(); }
void FieldWriter::Key(std::string_view name) { out_.Key(name); }
void FieldWriter::WriteNull() { out_.Null(); }

void FieldWriter::Write(const bool& v) { out_.Bool(v); }
void FieldWriter::Write(const int& v) { out_.Int(v); }
void FieldWriter::Write(const unsigned& v) { out_.UInt(v); }
void FieldWriter::Write(const std::int64_t& v) { out_.Int(v); }
void FieldWriter::Write(const std::uint64_t& v) { out_.UInt(v); }
void FieldWriter::Write(const float& v) { out_.Float(v); }
void FieldWriter::Write(const double& v) { out_.Double(v); }
void FieldWriter::Write(const std::string& v) { out_.String(v); }

namespace {
// `v` must point at n floats in a row, and `names` at n names, which are read only for the object
// form. For a vec2 of 1 and 2 the object form pairs "x" with 1 and "y" with 2, while the array
// form keeps just the order.
void WriteFloats(JsonTextWriter& out, bool as_object, const char* const* names, const float* v, int n) {
  if (as_object) {
    out.BeginObject();
    for (int i = 0; i < n; ++i) {
      out.Key(names[i]);
      out.Float(v[i]);
    }
    out.EndObject();
    return;
  }
  out.BeginArray();
  for (int i = 0; i < n; ++i) out.Float(v[i]);
  out.EndArray();
}
}  // namespace

void FieldWriter::Write(const glm::vec2& v) {
  static const char* const kNames[] = {"x", "y"};
  // Passing &v.x relies on the components lying one after another in memory.
  WriteFloats(out_, options_.vectors_as_objects, kNames, &v.x, 2);
}
void FieldWriter::Write(const glm::vec3& v) {
  static const char* const kNames[] = {"x", "y", "z"};
  WriteFloats(out_, options_.vectors_as_objects, kNames, &v.x, 3);
}
void FieldWriter::Write(const glm::vec4& v) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  WriteFloats(out_, options_.vectors_as_objects, kNames, &v.x, 4);
}
void FieldWriter::Write(const glm::quat& v) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  // GLM can be configured to store w first, so the parts are copied by name to keep the order x,
  // y, z, w in both forms.
  float q[4] = {v.x, v.y, v.z, v.w};
  WriteFloats(out_, options_.vectors_as_objects, kNames, q, 4);
}
void FieldWriter::Write(const Color& v) {
  static const char* const kNames[] = {"r", "g", "b", "a"};
  WriteFloats(out_, options_.vectors_as_objects, kNames, &v.r, 4);
}

// An unset reference and a set one without ref_text both become null, so the key keeps a value but
// the text does not tell the two cases apart.
void FieldWriter::Write(const RefBase& v) {
  if (!v.IsSet()) {
    out_.Null();
  } else if (options_.ref_text) {
    out_.String(options_.ref_text(v));
  } else {
    out_.Null();
  }
}

void FieldWriter::Write(const AssetRefBase& v) {
  // The name decides here, not IsSet(), so a reference that has a name but no bound asset still
  // keeps that name in the text.
  if (v.name().empty()) {
    out_.Null();
  } else {
    out_.String(v.name());
  }
}

void FieldWriter::Write(const TemplateRef& v) {
  if (v.name.empty()) {
    out_.Null();
  } else {
    out_.String(v.name);
  }
}

void FieldWriter::Write(const EventArg& v) {
  // The branch is picked at compile time for each alternative. The last one takes whatever the
  // others don't name, so a new alternative needs its own branch unless String accepts it.
  std::visit(
      [this](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>) {
          out_.Null();
        } else if constexpr (std::is_same_v<X, bool>) {
          out_.Bool(x);
        } else if constexpr (std::is_same_v<X, int>) {
          out_.Int(x);
        } else if constexpr (std::is_same_v<X, float>) {
          out_.Float(x);
        } else {
          out_.String(x);
        }
      },
      v.value);
}

void FieldWriter::Write(const LayerMask& v) { out_.UInt(v.bits); }

// A value without a name in the table falls through to its number even when names are asked for,
// so an unnamed 7 is written as 7.
void FieldWriter::WriteEnum(std::int64_t value, const EnumTable& table) {
  if (options_.enums_as_names) {
    std::string_view name = table.NameOf(value);
    if (!name.empty()) {
      out_.String(name);
      return;
    }
  }
  out_.Int(value);
}

}  // namespace lumi
