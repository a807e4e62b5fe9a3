// A parsed JSON document: the text of a content file, a save or a record,
// read once by the game's JSON reader.
#pragma once

#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/json_text.h"
#include "platform/json_value.h"

namespace lumi {

class JsonDocument {
 public:
  // False with a message ("not valid JSON (line 3, column 7: ...)") when the
  // text is not JSON.
  bool Parse(std::string_view text, std::string& error);
  bool IsObject() const { return root_.is_object(); }
  bool IsNull() const { return root_.is_null(); }
  const JsonValue& root() const { return root_; }
  // A member of the root object, or null.
  const JsonValue* Member(std::string_view key) const;

 private:
  JsonValue root_;
};

// Reads a whole record from JSON text. Returns false when the text is not a
// JSON object or any field fails; `errors` lists what went wrong.
template <class T>
bool ReadRecordFromText(std::string_view text, T& record, FieldReader::Mode mode, const std::string& file,
                        std::vector<FieldError>& errors, std::vector<FieldNote>* notes = nullptr) {
  JsonDocument doc;
  std::string parse_error;
  if (!doc.Parse(text, parse_error)) {
    errors.push_back({file, "", parse_error});
    return false;
  }
  if (!doc.IsObject()) {
    errors.push_back({file, "", "the top level is not a JSON object"});
    return false;
  }
  FieldReader reader(doc.root(), mode, file);
  reader.Read(record);
  for (const auto& e : reader.errors()) errors.push_back(e);
  if (notes) *notes = reader.notes();
  return reader.ok();
}

// Writes a whole record as pretty JSON, keys in declaration order.
template <class T>
std::string WriteRecordToText(T& record, FieldWriter::Options options = {}, int indent = 4) {
  JsonTextWriter out(indent);
  out.Reserve(4096);
  FieldWriter writer(out, std::move(options));
  writer.WriteRecord(record);
  return out.Take();
}

}  // namespace lumi
