// The game's JSON reader must read exactly what the general library reads:
// the same values of the same kinds, members in key order, and refuse the
// same texts, saying where the fault is. A file read as written keeps its
// members' order and says where each value lies.
#include "platform/json_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/json_reader_check.h"
#include "platform/json_document.h"
#include "support/sim_output.h"

namespace lumi {
namespace {

using fuzz::CheckJsonReader;

// Each text goes to the library first, because a text the library itself refuses would show
// nothing about agreement. CheckJsonReader then reads it both ways and returns an empty string
// when it finds no difference.
TEST(JsonReader, ReadsWhatTheGeneralLibraryReads) {
  // The text is a std::string because some cases are built by joining, such as the ones with 70 or
  // 400 repeated digits.
  struct Case {
    const char* name;
    std::string text;
  };
  // The whole numbers sit on the edges where the kind changes: 9223372036854775807 is the largest
  // signed 64-bit value, 18446744073709551615 the largest unsigned one, and 18446744073709551616,
  // one more, has to become floating point. 1e-400 is too small for a double and is still
  // accepted, whereas 1e999 is refused in the next test.
  const Case cases[] = {
      {"an object's members in key order", R"({"name": "gate", "active": true, "components": [], "b": null})"},
      {"a key given twice keeps its last value", R"({"a": 1, "b": 2, "a": [3]})"},
      {"many members, out of order", R"({"z":1,"y":2,"x":3,"w":4,"v":5,"u":6,"t":7,"s":8,"r":9,"q":10,"p":11,
        "o":12,"n":13,"m":14,"l":15,"k":16,"j":17,"i":18,"h":19,"g":20,"f":21,"e":22,"d":23,"c":24,"b":25,"a":26,
        "z":0,"a":-1})"},
      {"whole numbers: unsigned, signed, minus zero",
       R"([0, 7, -7, -0, 9223372036854775807, -9223372036854775808, 18446744073709551615])"},
      {"whole numbers too big are floating point", R"([18446744073709551616, -9223372036854775809])"},
      {"fractions and exponents", R"([0.5, -1.25, 1e3, 1E-3, 2.5e+2, 0.1, 3.14159265358979323846, 1e-400, -0.0])"},
      {"escapes", R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00e9\u4e2d", "\ud83d\ude00", "\u0000"])"},
      {"UTF-8 as it is", "[\"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80\"]"},
      {"top-level values", "  \"just text\"  "},
      {"nesting", R"({"a": {"b": {"c": [[], {}, [{"d": false}]]}}})"},
      {"white space of every kind", "\t{\r\n \"a\" :\t[ 1 , 2 ]\n}\n"},
      {"a byte order mark", "\xEF\xBB\xBF{\"a\": 1}"},
      {"a number with many digits", "[1." + std::string(80, '5') + "]"},
      {"a whole number with many digits", "[" + std::string(70, '9') + "]"},
      {"a tiny number with many digits", "[0." + std::string(400, '0') + "1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With false as its last argument the library returns a discarded value instead of throwing,
    // so a refused case fails here under its own name.
    ASSERT_FALSE(fuzz::General::parse(c.text, nullptr, false).is_discarded()) << "the library refuses the case";
    EXPECT_EQ(CheckJsonReader(c.text), "");
  }
}

// Refused as the library refuses them, each with the line and column of the
// fault (counted from 1, in bytes) and what is wrong.
TEST(JsonReader, RefusesWhatTheGeneralLibraryRefusesSayingWhere) {
  // A std::string with an explicit length carries the case that has a zero byte in its middle; a
  // plain C string would end at that byte and test "[1," instead.
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1, column 1: the text ends where a value should be"},
      {"   ", "line 1, column 4: the text ends where a value should be"},
      {"{", "line 1, column 2: expected a key in quotes"},
      {"{\n  \"a\": 1,\n}", "line 3, column 1: expected a key in quotes"},
      {"[1, 2,]", "line 1, column 7: not a value"},
      {R"({"a" 1})", "line 1, column 6: expected ':' after a key"},
      {R"({a: 1})", "line 1, column 2: expected a key in quotes"},
      {R"({"a": 1 "b": 2})", "line 1, column 9: expected ',' or '}' after a member"},
      {"[1 2]", "line 1, column 4: expected ',' or ']' after an element"},
      {"[01]", "line 1, column 2: a number with a leading zero"},
      {"[1.]", "line 1, column 2: a number with no digit after its point"},
      {"[.5]", "line 1, column 2: not a value"},
      {"[-]", "line 1, column 2: not a value"},
      {"[1e]", "line 1, column 2: a number with no digit in its exponent"},
      {"[+1]", "line 1, column 2: not a value"},
      {"[1e999]", "line 1, column 2: a number too large for a double"},
      {"[-1e999]", "line 1, column 2: a number too large for a double"},
      {"[nul]", "line 1, column 2: not a value"},
      {"[True]", "line 1, column 2: not a value"},
      {"// a comment\n{}", "line 1, column 1: not a value"},
      {"{} {}", "line 1, column 4: text after the value"},
      {"[\"tab\there\"]", "line 1, column 6: a control character inside a string (write it as an escape)"},
      {"[\"\\x41\"]", "line 1, column 3: an unknown escape"},
      {"[\"\\ud800\"]", "line 1, column 3: a high surrogate not followed by a low one"},
      {"[\"\\udc00\"]", "line 1, column 3: a low surrogate with no high one before it"},
      {"[\"\\ud800\\u0041\"]", "line 1, column 3: a high surrogate not followed by a low one"},
      {"[\"\\u12G4\"]", "line 1, column 7: \\u takes four hex digits"},
      {"[\"unterminated]", "line 1, column 16: the text ends inside a string"},
      {"[\"\xC3\"]", "line 1, column 3: not UTF-8"},
      {"[\"\xC0\xAF\"]", "line 1, column 3: not UTF-8"},
      {"[\"\xED\xA0\x80\"]", "line 1, column 3: not UTF-8"},
      {"[\"\xF4\x90\x80\x80\"]", "line 1, column 3: not UTF-8"},
      {"[\"\xFF\"]", "line 1, column 3: not UTF-8"},
      {std::string("[1,\0 2]", 7), "line 1, column 4: not a value"},
      {"\xEF\xBB\xBF", "line 1, column 4: the text ends where a value should be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(fuzz::General::parse(c.text, nullptr, false).is_discarded()) << "the library takes the case";
    EXPECT_EQ(CheckJsonReader(c.text), "");
    JsonValue v;
    std::string error;
    EXPECT_FALSE(v.Parse(c.text, &error));
    // A failed read must leave null and not a partly filled value: "[1 2]" has already passed the
    // 1 when it meets the fault.
    EXPECT_TRUE(v.is_null());
    EXPECT_EQ(error, c.error);
    JsonDocument doc;
    EXPECT_FALSE(doc.Parse(c.text, error));
    EXPECT_EQ(error, std::string("not valid JSON (") + c.error + ")");
  }
}

// Exactly kMaxDepth nested lists are read and one more is refused. The expected message spells out
// 512, so changing the constant means changing that text too.
TEST(JsonReader, NestingIsBounded) {
  const int deep = JsonValue::kMaxDepth;
  const std::string fits = std::string(std::size_t(deep), '[') + std::string(std::size_t(deep), ']');
  JsonValue v;
  EXPECT_TRUE(v.Parse(fits));
  const std::string too_deep = "[" + fits + "]";
  std::string error;
  EXPECT_FALSE(v.Parse(too_deep, &error));
  // The text has deep + 1 opening brackets in a row, and the fault lies at the last of them: with
  // a limit of 512 that is column 513.
  EXPECT_EQ(error, fmt::format("line 1, column {}: nested more than 512 deep", deep + 1));
  EXPECT_EQ(CheckJsonReader(too_deep), "");
}

// The keys are written b, a, c, so the dump matches the library's only if the members come out
// sorted, and the quote and newline in "s" only if they are escaped again.
TEST(JsonReader, LooksUpMembersAndWritesThemBack) {
  JsonValue v;
  const std::string text = R"({"b": [1, 2.5, "x", -3, 1e+20], "a": {"k": true, "s": "t\"ab\n"}, "c": null})";
  ASSERT_TRUE(v.Parse(text));
  ASSERT_NE(v.find("b"), v.end());
  // size() counts elements for a list, and further down it is 0 for null.
  EXPECT_EQ(v.find("b")->size(), 5u);
  EXPECT_EQ(v["b"][1].get<float>(), 2.5f);
  EXPECT_EQ(v["b"][0].get<double>(), 1.0) << "a whole number read as a fraction";
  EXPECT_TRUE(v["a"]["k"].get<bool>());
  EXPECT_EQ(v.find("missing"), v.end());
  EXPECT_FALSE(v["b"].contains("x")) << "a list has no members";
  EXPECT_EQ(v.find("c")->size(), 0u);
  // Asking a string for a number throws and does not yield a default; the cast to void only
  // discards the unused result.
  EXPECT_THROW((void)v["b"][2].get<int>(), std::domain_error);
  EXPECT_EQ(v.dump(), fuzz::General::parse(text).dump()) << "compact text, members in key order";
  // Reading the dump back has to give an equal value, which catches a number or an escape that
  // loses something when written.
  JsonValue again;
  ASSERT_TRUE(again.Parse(v.dump()));
  EXPECT_EQ(again, v);
}

TEST(JsonReader, ValuesCompareAsJson) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
  };
  // The pair -1 and 18446744073709551615 has the same 64 bits, so comparing after a plain cast to
  // unsigned would wrongly call them equal.
  const Case cases[] = {
      {"numbers by value, whatever their kind", "[1, -2, 3]", "[1.0, -2.0, 3e0]", true},
      {"a negative whole number is no unsigned one", "-1", "18446744073709551615", false},
      {"objects whatever the order written", R"({"a": 1, "b": [true]})", R"({"b": [true], "a": 1})", true},
      {"an object's repeated key counts once, with its last value", R"({"a": 0, "a": 1})", R"({"a": 1})", true},
      {"a missing member", R"({"a": 1})", R"({"a": 1, "b": null})", false},
      {"strings are not numbers", R"(["1"])", "[1]", false},
      {"lists in order", "[1, 2]", "[2, 1]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JsonReadOptions keep;
    keep.keep_order = true;
    // Only a is also read as written; b is always read the default way. With keep_order, {"a": 0,
    // "a": 1} holds two members and {"a": 1} one, and they must still be equal, so equality cannot
    // rest on comparing raw member counts.
    for (const bool as_written : {false, true}) {
      JsonValue a, b;
      ASSERT_TRUE(a.Parse(c.a, nullptr, as_written ? keep : JsonReadOptions{}));
      ASSERT_TRUE(b.Parse(c.b));
      EXPECT_EQ(a == b, c.equal);
      // Both directions are checked because the two sides may store their members differently.
      EXPECT_EQ(b == a, c.equal);
    }
  }
}

// A tool that edits a file in place reads it as written: members in the
// order of the text, repeats kept, and where each value and key lies.
TEST(JsonReader, ReadAsWrittenSaysWhereEachValueLies) {
  const std::string text = "{\n  \"z\": [1, {\"k\": \"v\"}],\n  \"a\": 2,\n  \"z\": true\n}";
  JsonValue v;
  JsonSourceMap source;
  JsonReadOptions keep;
  keep.keep_order = true;
  ASSERT_TRUE(v.Parse(text, nullptr, keep, &source));
  std::vector<std::string> keys;
  // Walking the members is how both "z" entries are reached, since a lookup by key finds just the
  // last one.
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "z"}));
  EXPECT_TRUE(v["z"].is_boolean()) << "a repeated key finds its last value";
  // A span holds byte offsets into the text, with end one past the last byte: the value of "a"
  // runs from 33 to 34, which cuts out "2".
  auto text_of = [&](const JsonValue& x) {
    const JsonSpan& s = source.Of(x);
    return text.substr(s.begin, s.end - s.begin);
  };
  EXPECT_EQ(text_of(v), text);
  // begin() is the first "z", the list; v["z"] would give the span of true.
  EXPECT_EQ(text_of(v.begin().value()), R"([1, {"k": "v"}])");
  // The span of a string includes its quotes.
  EXPECT_EQ(text_of(v.begin().value()[1]["k"]), "\"v\"");
  EXPECT_EQ(text_of(v["a"]), "2");
  // The key's offset is that of its opening quote, here 28, five bytes before its value.
  EXPECT_EQ(source.Of(v["a"]).key, text.find("\"a\""));
  EXPECT_EQ(CheckJsonReader(text), "");
}

// Every file the game ships, and the save of a player 300 levels in, read
// as the library reads them.
TEST(JsonReader, ReadsEveryShippedContentFileAsTheLibraryDoes) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(LUMI_CONTENT_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    ++files;
    // The trace names the file, since the check on its own line would not say which one differs.
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(CheckJsonReader(test::ReadText(entry.path().string())), "");
  }
  // Without a lower bound the loop would pass on a folder that holds no JSON files at all.
  EXPECT_GT(files, 200);
  EXPECT_EQ(CheckJsonReader(test::ReadText(std::string(LUMI_SOURCE_DIR) + "/bench/save_300_levels.json")), "");
}

}  // namespace
}  // namespace lumi
