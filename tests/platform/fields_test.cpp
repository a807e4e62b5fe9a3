// The field description: JSON in and out in declaration order, the lenient
// reading of the save and the strict reading of content.
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/json_document.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// plum has no number of its own and follows pear, so its value is 4 while its place in the list is
// 2. The gap lets a test tell a written value from a written position.
LUMI_ENUM(Fruit, apple = 0, pear = 3, plum)

struct Inner {
  int count = 1;
  std::vector<std::string> names;
  // One template serves both ways: a writer or a reader comes in as v and is handed each key with
  // its member. The order of the calls is the order of the keys in the written text. A member
  // without a line here is neither saved nor loaded, though operator== still compares it.
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("names", names);
  }
  bool operator==(const Inner&) const = default;
};

struct Record {
  // Several defaults here differ from zero, so a test can tell a field that kept its default from
  // one that was cleared.
  std::string title = "untitled";
  int zeta = 5;
  float alpha = 0.5f;
  bool flag = false;
  std::int64_t ticks = 0;
  double ratio = 0.25;
  Fruit fruit = Fruit::apple;
  glm::vec3 where{1, 2, 3};
  Color tint{1, 0, 0, 1};
  Inner inner;
  std::vector<Inner> list;
  std::vector<int> numbers;
  template <class V>
  void Fields(V& v) {
    // title, zeta, alpha is not alphabetical order, which is what lets the round-trip test tell
    // declaration order from sorted keys.
    v("title", title);
    v("zeta", zeta);
    v("alpha", alpha);
    v("flag", flag);
    v("ticks", ticks);
    v("ratio", ratio);
    v("fruit", fruit);
    v("where", where);
    v("tint", tint);
    v("inner", inner);
    v("list", list);
    v("numbers", numbers);
  }
  // Compares each member exactly, floats included, so a round trip passes only if the text holds
  // enough digits to give the same value back.
  bool operator==(const Record&) const = default;
};

TEST(Fields, RecordRoundTripsWithKeysInDeclarationOrder) {
  Record r;
  r.title = "Lumi \"quoted\"\n";
  r.zeta = -7;
  // Neither 0.1f nor 1.0 / 3.0 below has a short exact decimal form, so rounding in the writer
  // would show up in the final comparison.
  r.alpha = 0.1f;
  r.flag = true;
  // Far above 2147483647, so it survives only if the field is handled as 64 bits all the way.
  r.ticks = 638000000000000000LL;
  r.ratio = 1.0 / 3.0;
  r.fruit = Fruit::plum;
  r.where = {0.5f, -1, 1e-7f};
  r.inner.count = 9;
  r.inner.names = {"a", "b"};
  r.list = {Inner{2, {"x"}}, Inner{3, {}}};
  r.numbers = {1, 2, 3};
  std::string text = WriteRecordToText(r);
  // Keys appear in the order the fields are declared, not sorted.
  std::size_t t = text.find("\"title\""), z = text.find("\"zeta\""), a = text.find("\"alpha\"");
  // find gives npos, the largest size_t, for a missing key. A missing title fails this check and a
  // missing zeta the next one; a missing alpha would pass both, but then back keeps 0.5 and the
  // comparison with r fails.
  EXPECT_LT(t, z);
  EXPECT_LT(z, a);
  EXPECT_NE(text.find("\"fruit\": 4"), std::string::npos) << "the save keeps enumeration numbers";
  Record back;
  std::vector<FieldError> errors;
  ASSERT_TRUE(ReadRecordFromText(text, back, FieldReader::Mode::lenient, "mem", errors));
  EXPECT_EQ(back, r);
  FieldWriter::Options named;
  // The same record now gives the name "plum" where the default options gave 4.
  named.enums_as_names = true;
  EXPECT_NE(WriteRecordToText(r, named).find("\"fruit\": \"plum\""), std::string::npos);
}

// Values under keys the designer picks, as a material's named colours.
struct Palette {
  // Each pair is one member of a JSON object: first is the key, second the value. The tests index
  // into the list, so the order of entries matters. The value can be a plain one, as here, or a
  // whole record, as in parts.
  std::vector<std::pair<std::string, Color>> colors;
  std::vector<std::pair<std::string, Inner>> parts;
  template <class V>
  void Fields(V& v) {
    v("colors", colors);
    v("parts", parts);
  }
  bool operator==(const Palette&) const = default;
};

TEST(Fields, NamedValuesAreAnObjectOfTheDesignersKeys) {
  Palette p;
  std::vector<FieldError> errors;
  ASSERT_TRUE(ReadRecordFromText(
      R"({"colors": {"_Color": "#FF0000", "// note": "skipped", "_SkinColor": [0, 0, 1]}, "parts": {"hat": {"count": 2}}})",
      p, FieldReader::Mode::strict, "palette.json", errors));
  ASSERT_EQ(p.colors.size(), 2u) << "a \"//\" key is a comment";
  // Neither the hex text nor the list of three numbers gives an alpha, and both come out with
  // alpha 1.
  EXPECT_EQ(p.colors[0], (std::pair<std::string, Color>{"_Color", Color(1, 0, 0, 1)}));
  EXPECT_EQ(p.colors[1], (std::pair<std::string, Color>{"_SkinColor", Color(0, 0, 1, 1)}));
  EXPECT_EQ(p.parts[0].second.count, 2);
  Palette back;
  ASSERT_TRUE(ReadRecordFromText(WriteRecordToText(p), back, FieldReader::Mode::strict, "again.json", errors));
  EXPECT_EQ(back, p) << "written as an object and read back the same";

  // A bad value is named by its key; a list where an object belongs is a fault.
  Palette bad;
  // The count and the indexes below are meant for this read alone, so the list starts empty.
  errors.clear();
  EXPECT_FALSE(ReadRecordFromText(R"({"colors": {"_Color": "red"}, "parts": [1]})", bad, FieldReader::Mode::strict,
                                  "bad.json", errors));
  // One read reports both faults, in the order Fields visits them: colors, then parts. The
  // assertion also guards the indexing below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].pointer, "/colors/_Color");
  EXPECT_EQ(errors[1].pointer, "/parts");
}

TEST(Fields, LenientReadingKeepsDefaultsForMissingKeysAndTakesNullRecords) {
  Record r;
  std::vector<FieldError> errors;
  std::vector<FieldNote> notes;
  ASSERT_TRUE(ReadRecordFromText(R"({"zeta": 8, "unknown": 1, "inner": null, "list": null})", r,
                                 FieldReader::Mode::lenient, "save", errors, &notes));
  EXPECT_EQ(r.zeta, 8);
  EXPECT_EQ(r.title, "untitled");
  EXPECT_EQ(r.where, glm::vec3(1, 2, 3));
  EXPECT_EQ(r.inner, Inner{});
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].pointer, "/inner");
  EXPECT_EQ(notes[1].pointer, "/list");
  EXPECT_EQ(notes[1].kind, FieldNote::Kind::null_value);
  // A value of the wrong type is a fault even when reading leniently.
  Record bad;
  errors.clear();
  EXPECT_FALSE(ReadRecordFromText(R"({"zeta": "eight"})", bad, FieldReader::Mode::lenient, "save", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].pointer, "/zeta");
}

// Whole numbers written as fractions are taken when the field's type holds
// them and refused otherwise, right at the edges of 32- and 64-bit types
// (2^63 is one past the largest 64-bit value, though that value rounds to it).
// Content refuses a number out of range; the save gives the field its
// default and notes it. A fraction in a whole-number field is the wrong kind
// of value either way.
TEST(Fields, WholeNumbersInFractionFormFitTheirFieldOrAreRefused) {
  enum Outcome { taken, out_of_range, wrong_kind };
  struct Case {
    const char* text;
    Outcome outcome;
  };
  const Case cases[] = {
      {R"({"ticks": 9223372036854774784.0})", taken},  // the largest double below 2^63
      {R"({"ticks": 9223372036854775808.0})", out_of_range},
      {R"({"ticks": -9223372036854775808.0})", taken},
      {R"({"ticks": 1e300})", out_of_range},
      {R"({"zeta": 2147483647.0})", taken},
      {R"({"zeta": 2147483648.0})", out_of_range},
      {R"({"zeta": -2147483648.0})", taken},
      {R"({"zeta": -2147483649.0})", out_of_range},
      {R"({"zeta": 2.5})", wrong_kind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Record strict;
    std::vector<FieldError> errors;
    EXPECT_EQ(ReadRecordFromText(c.text, strict, FieldReader::Mode::strict, "content", errors), c.outcome == taken);
    if (c.outcome == out_of_range) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].message.find("is out of range"), std::string::npos) << errors[0].message;
    }
    Record lenient;
    errors.clear();
    std::vector<FieldNote> notes;
    EXPECT_EQ(ReadRecordFromText(c.text, lenient, FieldReader::Mode::lenient, "save", errors, &notes),
              c.outcome != wrong_kind);
    EXPECT_EQ(notes.size(), c.outcome == out_of_range ? 1u : 0u);
    if (c.outcome == out_of_range) {
      EXPECT_EQ(lenient.zeta, Record{}.zeta) << "the default stands";
      EXPECT_EQ(lenient.ticks, Record{}.ticks);
    }
  }
}

// A field's range and a list's bound, as content and the save read them.
struct Bounded {
  int level = 3;
  float speed = 1;
  std::vector<int> picks;
  template <class V>
  void Fields(V& v) {
    v("level", level, InRange(0, 100));
    v("speed", speed, InRange(0, 50, kFieldRequired));
    v("picks", picks, AtMost(2));
  }
};

TEST(Fields, RangesAndListBoundsAreErrorsInContentAndNotesInTheSave) {
  const std::string text = R"({"level": 101, "speed": 1e308, "picks": [1, 2, 3]})";
  Bounded strict;
  std::vector<FieldError> errors;
  EXPECT_FALSE(ReadRecordFromText(text, strict, FieldReader::Mode::strict, "level.json", errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].ToString(), "level.json:/level: 101 is out of range: 0 to 100");
  EXPECT_EQ(errors[1].ToString(), "level.json:/speed: 1e+308 is out of range: 0 to 50");
  EXPECT_EQ(errors[2].ToString(), "level.json:/picks: 3 entries, more than the 2 this list may hold");

  Bounded lenient;
  errors.clear();
  std::vector<FieldNote> notes;
  ASSERT_TRUE(ReadRecordFromText(text, lenient, FieldReader::Mode::lenient, "save", errors, &notes));
  EXPECT_EQ(lenient.level, 3);
  EXPECT_EQ(lenient.speed, 1.0f);
  EXPECT_EQ(lenient.picks, (std::vector<int>{1, 2, 3})) << "kept whole, never cut";
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].kind, FieldNote::Kind::out_of_range);
  EXPECT_EQ(notes[0].message, "101, out of its range 0 to 100");
  EXPECT_EQ(notes[2].kind, FieldNote::Kind::long_list);
  EXPECT_EQ(notes[2].pointer, "/picks");
}

// Optional records write null when empty; write-only fields are never read
// back; a null record read into a record that already holds values keeps
// them (the save reads into a fresh record, so null means "its default").
struct SaveLike {
  std::optional<Inner> maybe;
  std::string hook = "in memory";
  // Differs from a default Inner, which has count 1 and no names, so the test can tell a record
  // left alone from one that was reset.
  Inner inner{4, {"kept"}};
  template <class V>
  void Fields(V& v) {
    v("maybe", maybe);
    v("hook", hook, kFieldWriteOnly);
    v("inner", inner);
  }
};

TEST(Fields, OptionalsWriteOnlyFieldsAndNullsInTheSave) {
  SaveLike empty;
  std::string text = WriteRecordToText(empty);
  EXPECT_NE(text.find("\"maybe\": null"), std::string::npos);
  EXPECT_NE(text.find("\"hook\": \"in memory\""), std::string::npos) << "written";
  SaveLike back;
  back.hook = "other";
  std::vector<FieldError> errors;
  std::vector<FieldNote> notes;
  ASSERT_TRUE(ReadRecordFromText(R"({"maybe": {"count": 2}, "hook": "from file", "inner": null})", back,
                                 FieldReader::Mode::lenient, "save", errors, &notes));
  ASSERT_TRUE(back.maybe.has_value());
  EXPECT_EQ(back.maybe->count, 2);
  EXPECT_EQ(back.hook, "other") << "never read back";
  EXPECT_EQ(back.inner, (Inner{4, {"kept"}}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].pointer, "/inner");
  ASSERT_TRUE(ReadRecordFromText(R"({"maybe": null})", back, FieldReader::Mode::lenient, "save", errors));
  EXPECT_FALSE(back.maybe.has_value());
}

// A content file with a fault, and the error it must give.
struct BadContentCase {
  const char* name;
  const char* scene;
  // The whole scene text. Only the first error is compared, so each scene carries a single fault.
  const char* pointer;
  // Looked for as a part of the error's message, while the pointer must match in full.
  const char* message;
};

TEST(Fields, StrictReadingNamesFileAndPointerForEachFault) {
  const BadContentCase cases[] = {
      {"unknown key", R"({"objects": [{"name": "a", "colour": 1}]})", "/objects/0/colour", "unknown key"},
      {"wrong type", R"({"objects": [{"name": "a", "components": [{"type": "SphereCollider", "radius": "big"}]}]})",
       "/objects/0/components/0/radius", "expected a number"},
      {"unknown field", R"({"objects": [{"components": [{"type": "SphereCollider", "radiuss": 1}]}]})",
       "/objects/0/components/0/radiuss", "unknown key"},
      {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type \"Nope\""},
      {"missing required", R"({"objects": [{"components": [{"type": "SplinePath"}]}]})",
       "/objects/0/components/0/points", "missing required field"},
      {"dangling reference", R"({"objects": [{"components": [{"type": "PathRefWidget", "target": "ghost"}]}]})",
       "/objects/0/components/0/target", "no object \"ghost\""},
      {"bad enum name", R"({"objects": [{"components": [{"type": "PathRefWidget", "fruit": "kiwi"}]}]})",
       "/objects/0/components/0/fruit", "\"kiwi\" is not a Fruit"},
      {"unknown template", R"({"objects": [{"template": "missing/thing"}]})", "/objects/0/template",
       "template \"missing/thing\" cannot be made"},
      {"bad layer", R"({"objects": [{"layer": "Nowhere"}]})", "/objects/0/layer", "expected a layer name"},
      {"not json", R"({"objects": [)", "", "not valid JSON"},
  };
  test::TestWorld w;
  for (const auto& c : cases) {
    Content::OwnedObjects roots;
    SceneSettings settings;
    std::vector<FieldError> errors;
    EXPECT_FALSE(w->content().BuildSceneFromText(c.scene, "bad.json", roots, settings, errors)) << c.name;
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors[0].file, "bad.json") << c.name;
    EXPECT_EQ(errors[0].pointer, c.pointer) << c.name;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.name << ": " << errors[0].message;
  }
}

TEST(Fields, StrictReadingReportsEveryFaultNotJustTheFirst) {
  test::TestWorld w;
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> errors;
  w->content().BuildSceneFromText(
      R"({"objects": [{"x": 1}, {"components": [{"type": "SphereCollider", "radius": false, "y": 2}]}], "z": 0})",
      "many.json", roots, settings, errors);
  EXPECT_EQ(errors.size(), 4u);
}

}  // namespace

// A component with a reference and an enumeration, for the table above.
class PathRefWidget : public Component {
  LUMI_COMPONENT(PathRefWidget)
 public:
  // Content gives a reference as an object's name, and "ghost" in the table names none.
  Ref<GameObject> target;
  Fruit fruit = Fruit::apple;
  template <class V>
  void Fields(V& v) {
    // The bad fruit case leaves target out and still expects its first error at fruit, though
    // target is visited first, so an absent reference must not count as a fault.
    v("target", target);
    v("fruit", fruit);
  }
};
// The tests name this class only inside JSON text, so registration is what lets it be found.
// Without it the two cases that use it would get the unknown component error instead of their own.
LUMI_REGISTER_COMPONENT(PathRefWidget)

}  // namespace lumi
