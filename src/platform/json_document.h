// A parsed JSON document held behind a small interface, so only a few files
// of the engine see the JSON library.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/json_text.h"

namespace lumi {

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  // False with a message ("line 3, column 7: ...") when the text is not JSON.
  bool Parse(std::string_view text, std::string& error);
  bool IsObject() const;
  bool IsNull() const;
  // The opaque root handed to FieldReader.
  const void* root() const;
  // A member of the root object as an opaque node, or null.
  const void* Member(std::string_view key) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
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
