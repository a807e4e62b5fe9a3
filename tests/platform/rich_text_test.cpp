// The game's rich text: which tags are understood and how, and where the
// characters of a label end up with the real DejaVu metrics: lines, widths,
// icons, bold, alignment, typing out, a missing font.
#include "platform/ui/rich_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_sprites.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A run as one short word: "text{style}", "sprite 0{style}" or "br".
std::string Describe(const TextRun& r) {
  // Each part of the style adds itself with a leading space, in a fixed order: colour, bold,
  // uppercase, size. The expected strings in the tables must follow that order, as in "{#FFD600FF
  // u}".
  std::string style;
  if (r.style.colored) style += " " + r.style.color.ToHex();
  if (r.style.bold) style += " b";
  if (r.style.uppercase) style += " u";
  if (r.style.absolute_size) style += fmt::format(" size {}", r.style.size);
  // A relative size is a factor on the label's size, so 0.7 prints as "size 70%". A factor of
  // exactly 1 prints nothing, so untouched text stays free of braces. An absolute size prints
  // without the percent sign.
  if (!r.style.absolute_size && r.style.size != 1.0f) style += fmt::format(" size {}%", r.style.size * 100);
  // substr(1) drops the space in front of the first part: " #FF0000FF b" becomes "{#FF0000FF b}".
  if (!style.empty()) style = "{" + style.substr(1) + "}";
  switch (r.kind) {
    case TextRun::Kind::text:
      return "\"" + std::string(r.text) + "\"" + style;
    case TextRun::Kind::sprite:
      return fmt::format("sprite {}", r.sprite) + style;
    case TextRun::Kind::line_break:
      return "br";
  }
  // Reached only if kind holds none of the three values above; a "?" in a result then shows up as
  // a mismatch.
  return "?";
}

// Turns the parsed runs into strings that gtest can compare and print as a whole list. The strings
// own their characters, so the result does not depend on text staying alive. bold is the label's
// own setting, the style the text has before any tag.
std::vector<std::string> Runs(std::string_view text, bool bold = false) {
  std::vector<TextRun> runs;
  RichText::Parse(text, bold, runs);
  std::vector<std::string> out;
  for (const auto& r : runs) out.push_back(Describe(r));
  return out;
}

// One row of the parser table. The runs are written in the notation of Describe, and name appears
// only in the failure message.
struct ParseCase {
  const char* name;
  const char* text;
  std::vector<std::string> runs;
};

TEST(RichText, TagsTheGameWritesBecomeStyledRuns) {
  // Details the rows pin down: a colour without alpha gets FF; a tag left open holds to the end of
  // the text; <size=70%> is relative while <size=120> is absolute. A rejected tag stays in one run
  // with the text around it, but a dropped closing tag still splits the text, so "a</color>b"
  // gives two runs.
  const ParseCase cases[] = {
      {"coin bubble", "<color=green>+10 <SPRITE=0>", {"\"+10 \"{#00FF00FF}", "sprite 0{#00FF00FF}"}},
      {"loss bubble", "<color=red>-3 <sprite=0>", {"\"-3 \"{#FF0000FF}", "sprite 0{#FF0000FF}"}},
      {"coin counter", "<sprite=0>120", {"sprite 0", "\"120\""}},
      {"multiplier title", "GET <size=70%>X</size>3", {"\"GET \"", "\"X\"{size 70%}", "\"3\""}},
      {"love answer", "<size=120><sprite=3></size>", {"sprite 3{size 120}"}},
      {"debug panel lines",
       "ABTestID:1<br>PLEASE RESTART GAME<br>",
       {"\"ABTestID:1\"", "br", "\"PLEASE RESTART GAME\"", "br"}},
      {"reward reveal",
       "REWARD<br><uppercase><color=#FFD600>NEW Pet</color></uppercase>",
       {"\"REWARD\"", "br", "\"NEW Pet\"{#FFD600FF u}"}},
      {"free item price", "<color=#ffb700><sprite=4> FREE", {"sprite 4{#FFB700FF}", "\" FREE\"{#FFB700FF}"}},
      {"bold", "<b>Bold</b> plain", {"\"Bold\"{b}", "\" plain\""}},
      {"nested colours return to the outer one",
       "<color=red>a<color=#0000FF>b</color>c</color>d",
       {"\"a\"{#FF0000FF}", "\"b\"{#0000FFFF}", "\"c\"{#FF0000FF}", "\"d\""}},
      {"colour with alpha, quoted name",
       "<color=#FF000080>x<color=\"yellow\">y",
       {"\"x\"{#FF000080}", "\"y\"{#FFFF00FF}"}},
      {"newline breaks like <br>", "one\ntwo", {"\"one\"", "br", "\"two\""}},
      {"tags in any case",
       "<COLOR=Green>a</Color><B>b</b><Size=50%>c</SIZE><BR><UpperCase>d",
       {"\"a\"{#00FF00FF}", "\"b\"{b}", "\"c\"{size 50%}", "br", "\"d\"{u}"}},
      {"unknown tags show as written", "<i>hi</i> <color=blurple>x", {"\"<i>hi</i> <color=blurple>x\""}},
      {"bad values show as written", "<size=0>a<size=big>b<sprite=x>c", {"\"<size=0>a<size=big>b<sprite=x>c\""}},
      {"lone angle brackets are text", "5 < 6 and 7 > 2 <", {"\"5 < 6 and 7 > 2 <\""}},
      {"a closing tag with nothing open is dropped", "a</color>b</b>", {"\"a\"", "\"b\""}},
      {"an icon the game lacks shows as written", "x<sprite=42>", {"\"x<sprite=42>\""}},
      {"empty text has no runs", "", {}},
  };
  // The whole list is compared, so an extra or missing run fails as well as a wrong one. EXPECT
  // lets the remaining rows run after a failure.
  for (const auto& c : cases) EXPECT_EQ(Runs(c.text), c.runs) << c.name;
}

// Boldness from the label is the base style, not an opened tag, so </b> finds nothing to close.
// The tag itself still disappears and splits the text into two bold runs.
TEST(RichText, ABoldLabelStaysBoldPastAStrayClosingTag) {
  EXPECT_EQ(Runs("x</b>y", true), (std::vector<std::string>{"\"x\"{b}", "\"y\"{b}"}));
}

TEST(RichText, AnUnknownIconIsLoggedOnce) {
  // Starts the once-only messages afresh, so the count below does not depend on what was logged
  // earlier in the same process.
  Log::ResetOnce();
  LogCapture log;
  // The runs are thrown away; the two parses matter only for what they log.
  Runs("<sprite=77>");
  Runs("<sprite=77>");
  EXPECT_EQ(log.Count("<sprite=77>, an icon the game does not have"), 1);
}

// ------------------------------------------------------------------ layout --

TextLayout Lay(std::string_view text, TextSettings s) {
  TextLayout layout;
  layout.Build(text, s);
  return layout;
}

// Settings for measuring text at its natural width: without wrapping only a line break starts a
// new line. At the default size of 100, widths read as hundredths of an em.
TextSettings Unbounded(float size = 100) {
  TextSettings s;
  s.font_size = size;
  s.wrap = false;
  return s;
}

// Measures with the same layout code that the tests check, so expectations built on it are
// relative. The fixed numbers in RealMetricsOfDejaVuSans tie them to the real font.
float WidthOf(std::string_view text, float size = 100, bool bold = false) {
  TextSettings s = Unbounded(size);
  s.bold = bold;
  return Lay(text, s).width;
}

// The source characters of each line (plain ASCII text: characters are bytes).
std::vector<std::string> LineTexts(const TextLayout& layout, std::string_view text) {
  // Lines store only where they start, so a line ends where the next begins. "Collect the coins"
  // broken before "coins" has starts 0 and 12; characters 0 to 11 are "Collect the " and the
  // trailing space is then cut off.
  std::vector<std::string> out;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    int from = layout.lines[l].first_character;
    // The last line has no successor and ends at the character count. After a trailing <br> its
    // start equals that count, which gives an empty string.
    int to = l + 1 < layout.lines.size() ? layout.lines[l + 1].first_character : layout.character_count;
    std::string line(text.substr(std::size_t(from), std::size_t(to - from)));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

TEST(TextLayout, RealMetricsOfDejaVuSans) {
  // ASSERT stops here if a face did not load, since the numbers below hold only for the real
  // fonts.
  ASSERT_TRUE(Fonts::Regular().loaded()) << Fonts::Regular().path();
  ASSERT_TRUE(Fonts::Bold().loaded()) << Fonts::Bold().path();
  // The em square is the font size; DejaVu Sans's "M" is 0.863 em wide.
  EXPECT_NEAR(WidthOf("M"), 86.3f, 0.1f);
  // Both values are fractions of the font size, and descent is a positive distance below the
  // baseline, so their sum is the height of a line without its gap.
  EXPECT_NEAR(Fonts::Regular().ascent() + Fonts::Regular().descent(), 1.164f, 0.001f);
  EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V")) << "kerning pulls A and V together";
  EXPECT_GT(WidthOf("Lumi runs", 100, true), WidthOf("Lumi runs") * 1.05f) << "bold is wider";
  EXPECT_NEAR(WidthOf("ab", 50), WidthOf("ab", 100) / 2, 0.01f) << "widths scale with the size";
}

TEST(TextLayout, IconsTakeTheirWidthAtTheTextSize) {
  // The icon's measures are fractions of the text size, hence the factor 50 below. The advance
  // moves the pen and sets the line's width, while width is the size of the drawn quad.
  const InlineSprite& coin = *InlineSprites::Find(0);
  TextLayout one = Lay("<sprite=0>", Unbounded(50));
  ASSERT_EQ(one.quads.size(), 1u);
  EXPECT_EQ(one.quads[0].sprite, 0);
  EXPECT_FLOAT_EQ(one.width, coin.advance * 50);
  EXPECT_FLOAT_EQ(one.quads[0].max.x - one.quads[0].min.x, coin.width * 50);
  // y grows upwards: origin lies on the baseline, and the quad's lower edge is below it by
  // below_baseline.
  EXPECT_FLOAT_EQ(one.quads[0].origin.y - one.quads[0].min.y, coin.below_baseline * 50) << "sits on the baseline";

  // 250% of 50 is 125, the size the icon is measured at. Quad 0 is the "x", quad 1 the icon.
  TextLayout big = Lay("x<size=250%><sprite=0></size>", Unbounded(50));
  EXPECT_FLOAT_EQ(big.quads[1].max.x - big.quads[1].min.x, coin.width * 125) << "a size tag scales the icon";
  EXPECT_FLOAT_EQ(big.width, WidthOf("x", 50) + coin.advance * 125);

  // Trailing spaces are left out of a line's width, but these two are followed by an icon and so
  // must be counted.
  TextLayout price = Lay("$40  <sprite=0>", Unbounded(50));
  float space = Fonts::Regular().GlyphFor(' ').advance * 50;
  EXPECT_NEAR(price.width, WidthOf("$40", 50) + 2 * space + coin.advance * 50, 0.01f) << "spaces before an icon count";
}

struct WrapCase {
  const char* name;
  const char* text;
  const char* fits;  // the rect is just wider than this text
  bool wrap;
  std::vector<std::string> lines;
};

TEST(TextLayout, LinesBreakAtSpacesWithinTheRect) {
  const WrapCase cases[] = {
      {"fits on one line", "Collect the coins", "Collect the coins", true, {"Collect the coins"}},
      {"last word moves down", "Collect the coins", "Collect the", true, {"Collect the", "coins"}},
      {"each word its own line", "Collect the coins", "Collect", true, {"Collect", "the", "coins"}},
      {"runs of spaces vanish at a break", "Yes!     No!", "Yes!", true, {"Yes!", "No!"}},
      {"<br> breaks even when it fits", "Opens at<br>level 9", "Opens at level 9", true, {"Opens at", "level 9"}},
      {"a trailing <br> leaves an empty line", "ABTestID:1<br>", "ABTestID:1", true, {"ABTestID:1", ""}},
      {"no wrapping: one line however narrow", "Collect the coins", "C", false, {"Collect the coins"}},
  };
  for (const auto& c : cases) {
    TextSettings s;
    s.font_size = 40;
    // The half unit of slack keeps rounding from pushing the fitting text onto another line, and
    // is too little to let the next word in.
    s.width = WidthOf(c.fits, 40) + 0.5f;
    s.height = 1000;
    s.wrap = c.wrap;
    s.horizontal = HorizontalAlignment::left;
    TextLayout layout = Lay(c.text, s);
    // <br> is not a character: compare against the text without it.
    std::string plain = c.text;
    // Removing the tag keeps indexes in step with the layout's character numbers: "Opens
    // at<br>level 9" becomes "Opens atlevel 9", whose second line starts at 8. The loop's step
    // does the erasing, so every <br> goes.
    for (std::size_t at; (at = plain.find("<br>")) != std::string::npos;) plain.erase(at, 4);
    EXPECT_EQ(LineTexts(layout, plain), c.lines) << c.name;
    // The row without wrapping is meant to be wider than its rect, so the width limit applies only
    // to the others.
    if (c.wrap) {
      for (const auto& line : layout.lines) EXPECT_LE(line.width, s.width) << c.name;
    }
  }
}

TEST(TextLayout, AWordLongerThanTheLineBreaksInside) {
  TextSettings s;
  s.font_size = 40;
  // Room for seven of the word's twenty letters, so at least three lines are needed. The exact
  // break points are left open; the checks ask only that the pieces join up to the word and stay
  // within the width.
  s.width = WidthOf("Superca", 40);
  s.height = 1000;
  const std::string word = "Supercalifragilistic";
  TextLayout layout = Lay(word, s);
  std::vector<std::string> lines = LineTexts(layout, word);
  EXPECT_GE(lines.size(), 3u);
  std::string joined;
  for (const auto& l : lines) joined += l;
  EXPECT_EQ(joined, word) << "nothing lost or doubled";
  for (const auto& line : layout.lines) EXPECT_LE(line.width, s.width + 0.01f);
}

TEST(TextLayout, AlignmentPlacesLinesInTheRect) {
  TextSettings s;
  s.font_size = 40;
  s.width = 800;
  s.height = 400;
  s.wrap = false;
  const FontFace& f = Fonts::Regular();
  // Distance between two baselines at size 40: descent and gap of the upper line plus ascent of
  // the lower.
  float line = (f.ascent() + f.descent() + f.line_gap()) * 40;
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
    float x;         // where the first line starts
    float baseline;  // of the first line
  };
  // The rect is 800 by 400 with y measured up from its bottom. At the top, the first baseline is
  // one ascent below 400. At the bottom, the last baseline is one descent above 0 and the first a
  // line higher. In the middle, the two-line block, one line step plus an ascent and a descent
  // high, is centred on 200.
  const Case cases[] = {
      {HorizontalAlignment::left, VerticalAlignment::top, 0, 400 - f.ascent() * 40},
      {HorizontalAlignment::center, VerticalAlignment::middle, (800 - WidthOf("Yes!", 40)) / 2,
       200 + (line + f.ascent() * 40 + f.descent() * 40) / 2 - f.ascent() * 40},
      {HorizontalAlignment::right, VerticalAlignment::bottom, 800 - WidthOf("Yes!", 40), line + f.descent() * 40},
  };
  for (const auto& c : cases) {
    s.horizontal = c.h;
    s.vertical = c.v;
    TextLayout layout = Lay("Yes!  <br>No", s);  // trailing spaces do not count
    // ASSERT, because the checks below index both lines.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_NEAR(layout.lines[0].x, c.x, 0.01f) << EnumText(c.h);
    EXPECT_NEAR(layout.lines[0].baseline, c.baseline, 0.01f) << EnumText(c.v);
    EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline, line, 0.01f) << "one line apart";
  }
}

TEST(TextLayout, ABiggerSizeMakesItsLineTaller) {
  TextLayout even = Lay("a<br>b<br>c", Unbounded(40));
  TextLayout tall = Lay("a<br><size=200%>b</size><br>c", Unbounded(40));
  float even_step = even.lines[0].baseline - even.lines[1].baseline;
  float tall_step = tall.lines[0].baseline - tall.lines[1].baseline;
  // The step between the first two baselines contains the ascent of the lower line. For "b" that
  // is taken at 80 instead of 40, so the step grows by the ascent times 40.
  EXPECT_NEAR(tall_step - even_step, Fonts::Regular().ascent() * 40, 0.01f);
  EXPECT_GT(tall.height, even.height);
}

TEST(TextLayout, CharactersAreCountedForTypingOut) {
  // "Hi " + coin + " there" + (line break) + "x": 11 characters, spaces included.
  TextLayout layout = Lay("Hi <sprite=0> there<br>x", Unbounded(40));
  EXPECT_EQ(layout.character_count, 11);
  std::vector<int> characters;
  for (const auto& q : layout.quads) characters.push_back(q.character);
  // Numbers 2 and 4 are the spaces around the coin, which itself is number 3. The line break takes
  // no number, so "x" follows the last "e" at 10.
  EXPECT_EQ(characters, (std::vector<int>{0, 1, 3, 5, 6, 7, 8, 9, 10})) << "spaces have no quad but a number";
  EXPECT_EQ(layout.quads.back().line, 1);
}

TEST(TextLayout, UppercaseAndBoldChooseGlyphsAndFace) {
  TextLayout layout = Lay("<uppercase>new é</uppercase> <b>b</b>", Unbounded(40));
  std::vector<std::uint32_t> codes;
  for (const auto& q : layout.quads) codes.push_back(q.codepoint);
  // Uppercasing works on code points, not bytes: "é" becomes U+00C9, "É". The two spaces produce
  // no quads and so do not appear.
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{'N', 'E', 'W', 0xC9, 'b'}));
  EXPECT_TRUE(layout.quads.back().bold);
  EXPECT_FALSE(layout.quads.front().bold);
}

TEST(TextLayout, AutoSizeFindsTheLargestSizeThatFits) {
  TextSettings s;
  s.width = 300;
  s.height = 100;
  s.auto_size = true;
  s.font_size_min = 10;
  s.font_size_max = 80;
  TextLayout roomy = Lay("$5", s);
  EXPECT_FLOAT_EQ(roomy.font_size, 80) << "short text takes the largest size";
  TextLayout tight = Lay("Would you like to get DOUBLE for 15 minutes?", s);
  EXPECT_LT(tight.font_size, 80);
  EXPECT_GT(tight.font_size, 10);
  EXPECT_LE(tight.height, 100.01f);
  EXPECT_LE(tight.width, 300.01f);
  // Equal limits force one exact size, two above the one found. That it overflows the height shows
  // the search stopped less than two units short of the largest fitting size.
  s.font_size_max = tight.font_size + 2;
  s.font_size_min = tight.font_size + 2;
  EXPECT_GT(Lay("Would you like to get DOUBLE for 15 minutes?", s).height, 100) << "a little larger does not fit";
}

TEST(TextLayout, NonsenseSettingsSetNothingWrong) {
  struct Case {
    const char* name;
    float size, width, height;
    bool auto_size;
  };
  // Each row spoils one setting. The last gives auto sizing a rect in which no size can fit, so
  // the search has to end without a match.
  const Case cases[] = {
      {"zero size", 0, 300, 100, false},
      {"negative size", -20, 300, 100, false},
      {"not a number", std::nanf(""), 300, 100, false},
      {"negative width", 40, -300, 100, false},
      {"auto size in no room", 40, 0.001f, 0.001f, true},
  };
  for (const auto& c : cases) {
    TextSettings s;
    s.font_size = c.size;
    s.width = c.width;
    s.height = c.height;
    s.auto_size = c.auto_size;
    TextLayout layout = Lay("Collect <sprite=0> now<br>ok", s);
    EXPECT_TRUE(std::isfinite(layout.width) && std::isfinite(layout.height)) << c.name;
    // 8 for "Collect ", 1 for the icon, 4 for " now" and 2 for "ok" make 15: bad settings may
    // change positions but must not lose characters.
    EXPECT_EQ(layout.character_count, 15) << c.name;
    for (const auto& q : layout.quads) EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y)) << c.name;
  }
}

TEST(TextLayout, AMissingFontIsLoggedAndTextStillLaysOut) {
  test::TempDir empty;
  // The font directory is shared by the whole process, so it is kept here and put back at the end.
  // The checks in this test use EXPECT, which carries on after a failure and still reaches that
  // step.
  std::string before = Fonts::Directory();
  LogCapture log;
  Fonts::SetDirectory(empty.path());
  TextLayout layout = Lay("<b>Still</b> here", Unbounded(40));
  EXPECT_FALSE(Fonts::Regular().loaded());
  EXPECT_TRUE(log.Contains("DejaVuSans.ttf is missing or unreadable; text is measured with a stand-in metric"));
  EXPECT_GT(layout.width, 0);
  // Five letters of "Still" and four of "here"; the space has no quad.
  EXPECT_EQ(layout.quads.size(), 9u);

  // Only the bold face missing: bold text is set in the regular face.
  test::TempDir regular_only;
  std::filesystem::copy_file(before + "/DejaVuSans.ttf", regular_only.File("DejaVuSans.ttf"));
  Fonts::SetDirectory(regular_only.path());
  // loaded() is true although no bold file was copied, because the regular face takes its place;
  // the log line checked next reports this.
  EXPECT_TRUE(Fonts::Bold().loaded());
  EXPECT_TRUE(log.Contains("Bold text uses"));

  test::TempDir junk;
  // The file exists but cannot be parsed, which is reported with a different message from a
  // missing one.
  junk.Write("DejaVuSans.ttf", "not a font at all");
  Fonts::SetDirectory(junk.path());
  EXPECT_FALSE(Fonts::Regular().loaded());
  EXPECT_TRUE(log.Contains("is not a TrueType font"));

  // Restores the fonts for later tests, and the check after it shows that earlier failed loads do
  // not stick.
  Fonts::SetDirectory(before);
  EXPECT_TRUE(Fonts::Regular().loaded());
}

}  // namespace
}  // namespace lumi
