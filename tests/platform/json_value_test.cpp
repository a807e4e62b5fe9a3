// The quick JSON reader must read exactly what the general library reads:
// the same values of the same kinds, members in the same order, and the
// same texts refused with the same words.
#include "platform/json_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/json_document.h"
#include "support/sim_output.h"

namespace lumi {
namespace {

using General = nlohmann::json;

// Empty when the trees agree in kind, value and member order; else where
// they part.
std::string Compare(const JsonValue& ours, const General& general, const std::string& at = "") {
  // Translates the general library's kinds into ours so that the two can be compared. A kind
  // without a counterpart here, such as binary, falls to null.
  auto kind = [](General::value_t t) {
    switch (t) {
      case General::value_t::null: return JsonValue::value_t::null;
      case General::value_t::object: return JsonValue::value_t::object;
      case General::value_t::array: return JsonValue::value_t::array;
      case General::value_t::string: return JsonValue::value_t::string;
      case General::value_t::boolean: return JsonValue::value_t::boolean;
      case General::value_t::number_integer: return JsonValue::value_t::number_integer;
      case General::value_t::number_unsigned: return JsonValue::value_t::number_unsigned;
      case General::value_t::number_float: return JsonValue::value_t::number_float;
      default: return JsonValue::value_t::null;
    }
  };
  // The kinds are settled first, so each get below asks both sides for the type they hold. An
  // integer and a float of equal value already count as different.
  if (ours.type() != kind(general.type())) return at + ": another kind";
  switch (ours.type()) {
    case JsonValue::value_t::boolean:
      return ours.get<bool>() == general.get<bool>() ? "" : at + ": another bool";
    case JsonValue::value_t::number_integer:
      return ours.get<std::int64_t>() == general.get<std::int64_t>() ? "" : at + ": another integer";
    case JsonValue::value_t::number_unsigned:
      return ours.get<std::uint64_t>() == general.get<std::uint64_t>() ? "" : at + ": another integer";
    case JsonValue::value_t::number_float: {
      // The very same double, bit for bit.
      const auto a = std::bit_cast<std::uint64_t>(ours.get<double>());
      // Comparing the bits also tells -0.0 from 0.0, which == would call equal.
      const auto b = std::bit_cast<std::uint64_t>(general.get<double>());
      return a == b ? "" : at + ": another number";
    }
    case JsonValue::value_t::string:
      return ours.get_ref<const std::string&>() == general.get_ref<const std::string&>() ? "" : at + ": another string";
    case JsonValue::value_t::array:
    case JsonValue::value_t::object: {
      // The loop below stops only at our end, so equal sizes are what keep g from running past its
      // own.
      if (ours.size() != general.size()) return at + ": another size";
      auto g = general.begin();
      std::size_t i = 0;
      // The general library keeps an object's members sorted by key, so walking both in step also
      // requires ours to be in key order, whatever order the text had.
      for (auto o = ours.begin(); o != ours.end(); ++o, ++g, ++i) {
        std::string step = ours.is_object() ? o.key() : std::to_string(i);
        if (ours.is_object() && o.key() != g.key()) return at + "/" + step + ": another key";
        // Adds one step to the path for each level, so a difference in the second item of member b
        // is reported at "/b/1". The first difference found ends the walk.
        std::string inner = Compare(*o, *g, at + "/" + step);
        if (!inner.empty()) return inner;
      }
      return "";
    }
    case JsonValue::value_t::null: return "";
  }
  return at + ": unknown";
}

// What a document read from `text` holds, as our tree, or the error.
struct Read {
  bool ok = false;
  std::string error;
  // Points into doc below. That is why a Read is filled in place through a reference: in a copy,
  // the pointer would still lead to the first one's document.
  const JsonValue* tree = nullptr;
  JsonDocument doc;
};
void ReadDocument(const std::string& text, Read& r) {
  r.ok = r.doc.Parse(text, r.error);
  // Set whether or not the text was taken, because the refusal test looks at the tree of a failed
  // read too.
  r.tree = static_cast<const JsonValue*>(r.doc.root());
}

TEST(JsonReader, ReadsWhatTheGeneralLibraryReads) {
  struct Case {
    const char* name;
    std::string text;
    // When false, the quick reader must refuse the text and JsonDocument must still read it.
    bool quick;  // the quick reader takes it itself
  };
  // The number cases sit at the edges. Whole numbers without a minus are of the unsigned kind up
  // to 18446744073709551615, which is 2^64 - 1, and one more turns them into floating point; on
  // the negative side the same happens one below -2^63. 1e-400 is too small for a double and is
  // taken all the same. A repeated key leaves one member, so {"a": 1, "b": 2, "a": [3]} has size
  // 2.
  const Case cases[] = {
      {"an object's members in key order", R"({"name": "gate", "active": true, "components": [], "b": null})", true},
      {"a key given twice keeps its last value", R"({"a": 1, "b": 2, "a": [3]})", true},
      {"many members, out of order", R"({"z":1,"y":2,"x":3,"w":4,"v":5,"u":6,"t":7,"s":8,"r":9,"q":10,"p":11,
        "o":12,"n":13,"m":14,"l":15,"k":16,"j":17,"i":18,"h":19,"g":20,"f":21,"e":22,"d":23,"c":24,"b":25,"a":26,
        "z":0,"a":-1})",
       true},
      {"whole numbers: unsigned, signed, minus zero",
       R"([0, 7, -7, -0, 9223372036854775807, -9223372036854775808, 18446744073709551615])", true},
      {"whole numbers too big are floating point", R"([18446744073709551616, -9223372036854775809])", true},
      {"fractions and exponents", R"([0.5, -1.25, 1e3, 1E-3, 2.5e+2, 0.1, 3.14159265358979323846, 1e-400])", true},
      {"escapes", R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00e9\u4e2d", "\ud83d\ude00"])", true},
      {"UTF-8 as it is", "[\"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80\"]", true},
      {"top-level values", "  \"just text\"  ", true},
      {"nesting", R"({"a": {"b": {"c": [[], {}, [{"d": false}]]}}})", true},
      {"white space of every kind", "\t{\r\n \"a\" :\t[ 1 , 2 ]\n}\n", true},
      {"a byte order mark", "\xEF\xBB\xBF{\"a\": 1}", false},
      {"a number with many digits", "[1." + std::string(80, '5') + "]", true},
      {"a whole number with many digits", "[" + std::string(70, '9') + "]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const General general = General::parse(c.text);
    JsonValue quick;
    EXPECT_EQ(quick.ParseQuick(c.text), c.quick);
    if (c.quick) {
      EXPECT_EQ(Compare(quick, general), "");
    }
    Read r;
    // Runs for each case, including the one that the quick reader leaves alone, so callers of
    // JsonDocument get the same tree either way.
    ReadDocument(c.text, r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Compare(*r.tree, general), "");
  }
}

TEST(JsonReader, RefusesWhatTheGeneralLibraryRefusesWithItsWords) {
  // 1e999 is refused for being too large, though 1e-400 is accepted above. Half of a surrogate
  // pair is refused as an escape, alone or followed by an ordinary character. The last text is
  // given its length of 7 because it holds a zero character, at which a plain C string would end
  // after three.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      R"({"a": 1,})",
      R"([1, 2,])",
      R"({"a" 1})",
      R"({a: 1})",
      "[01]",
      "[1.]",
      "[.5]",
      "[-]",
      "[1e]",
      "[+1]",
      "[1e999]",
      "[-1e999]",
      "[nul]",
      "[True]",
      "// a comment\n{}",
      "{} {}",
      "[\"tab\there\"]",
      "[\"\\x41\"]",
      "[\"\\ud800\"]",
      "[\"\\udc00\"]",
      "[\"\\ud800\\u0041\"]",
      "[\"\\u12G4\"]",
      "[\"unterminated]",
      "[\"\xC3\"]",
      "[\"\xC0\xAF\"]",
      "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]",
      "[\"\xFF\"]",
      std::string("[1,\0 2]", 7),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    JsonValue quick;
    EXPECT_FALSE(quick.ParseQuick(text));
    // A refused text leaves null behind and not the part that was read before the fault.
    EXPECT_TRUE(quick.is_null());
    std::string general_error;
    try {
      const General taken = General::parse(text);
      // Reaching the next line means that parse did not throw, so the case does not belong in this
      // list.
      ADD_FAILURE() << "the general library takes it";
    } catch (const General::exception& e) {
      // The document's error is the library's own message in this frame, so the comparison below
      // is word for word, including the position the library reports.
      general_error = fmt::format("not valid JSON ({})", e.what());
    }
    Read r;
    ReadDocument(text, r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, general_error);
    EXPECT_TRUE(r.tree->is_null());
  }
}

TEST(JsonReader, NestingIsBounded) {
  const int deep = JsonValue::kMaxDepth;
  // Exactly kMaxDepth lists inside one another, which is still accepted; the extra pair of
  // brackets below goes one over.
  const std::string fits = std::string(std::size_t(deep), '[') + std::string(std::size_t(deep), ']');
  JsonValue quick;
  EXPECT_TRUE(quick.ParseQuick(fits));
  const std::string too_deep = "[" + fits + "]";
  EXPECT_FALSE(quick.ParseQuick(too_deep));
  Read r;
  ReadDocument(too_deep, r);
  EXPECT_FALSE(r.ok);
  // The document refuses such text as well, and its error has to speak of the nesting.
  EXPECT_NE(r.error.find("nested"), std::string::npos) << r.error;
}

TEST(JsonReader, LooksUpMembersAndWritesThemBack) {
  JsonValue v;
  ASSERT_TRUE(v.ParseQuick(R"({"b": [1, 2.5, "x"], "a": {"k": true}, "c": null})"));
  ASSERT_NE(v.find("b"), v.end());
  EXPECT_EQ(v.find("b")->size(), 3u);
  // 2.5 is exact as a float, so plain equality is enough.
  EXPECT_EQ(v["b"][1].get<float>(), 2.5f);
  EXPECT_EQ(v["b"][0].get<double>(), 1.0) << "a whole number read as a fraction";
  EXPECT_TRUE(v["a"]["k"].get<bool>());
  EXPECT_EQ(v.find("missing"), v.end());
  EXPECT_FALSE(v["b"].contains("x")) << "a list has no members";
  EXPECT_EQ(v.find("c")->size(), 0u);
  // Asking a string for a number throws and does not give zero. The cast marks the result as
  // unused on purpose.
  EXPECT_THROW((void)v["b"][2].get<int>(), std::domain_error);
  // The text names b first, but both sides write the members in key order, so the two dumps agree
  // character for character.
  EXPECT_EQ(v.dump(), General::parse(R"({"b": [1, 2.5, "x"], "a": {"k": true}, "c": null})").dump());
}

// Every file the game ships is read by the quick reader, to the tree the
// general library gives.
TEST(JsonReader, ReadsEveryShippedContentFileItself) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(LUMI_CONTENT_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    const std::string text = test::ReadText(entry.path().string());
    JsonValue quick;
    // A refused file ends the test at once, while a differing tree is only recorded and the walk
    // goes on to the next file.
    ASSERT_TRUE(quick.ParseQuick(text));
    EXPECT_EQ(Compare(quick, General::parse(text)), "");
  }
  // Without a lower limit, an empty or wrong directory would pass with nothing checked.
  EXPECT_GT(files, 200);
}

}  // namespace
}  // namespace lumi
