// The interface's text field: what each kind of field lets through, the
// player's entry that runs the field's calls, and the game's own filling
// that does not.
#include "platform/ui/text_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// One field is reused for all rows, so each row sets both the kind and the limit. A limit of 0
// means no limit. The rows show that line breaks are dropped even from standard text, and that an
// integer keeps a minus only in front: "1-2a3" becomes "123". The minus counts towards the limit,
// so "-12345" at 3 keeps "-12".
TEST(TextInput, KeepsWhatItsKindAndLimitLetThrough) {
  struct Case {
    TextContentType type;
    int limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {TextContentType::standard, 0, "Lumi 42!", "Lumi 42!"},
      {TextContentType::standard, 0, "two\nlines\r", "twolines"},
      {TextContentType::standard, 4, "abcdef", "abcd"},
      {TextContentType::integer_number, 0, "-120", "-120"},
      {TextContentType::integer_number, 0, "1-2a3", "123"},
      {TextContentType::integer_number, 0, " 4 5 ", "45"},
      {TextContentType::integer_number, 3, "-12345", "-12"},
      {TextContentType::integer_number, 0, "abc", ""},
  };
  TextInput input;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    input.content_type = c.type;
    input.character_limit = c.limit;
    EXPECT_EQ(input.Filtered(c.typed), c.kept);
  }
}

// The echo label's call carries the fixed argument "typed", not the entered text, so the label
// tells whether the calls ran and nothing about what was entered.
const char* kField = R"({"objects": [
  {"name": "ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "field", "components": [
      {"type": "TextInput", "text_label": "ui/field/text", "placeholder": "ui/field/hint", "content_type": "integer_number",
       "on_end_edit": [{"target": "ui/echo", "operation": "SetText", "argument": "typed"}]}],
     "children": [{"name": "text", "components": [{"type": "Label"}]},
                  {"name": "hint", "components": [{"type": "Label", "text": "coins"}]}]},
    {"name": "echo", "components": [{"type": "Label"}]}]}]})";

TEST(TextInput, ThePlayersEntryRunsItsCallsAndTheGamesFillingDoesNot) {
  test::TestContent content;
  content.Scene("field", kField);
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("field", LoadSceneMode::replace));
  auto* input = w->FindObject("ui/field")->GetComponent<TextInput>();
  auto* shown = w->FindObject("ui/field/text")->GetComponent<Label>();
  auto* echo = w->FindObject("ui/echo")->GetComponent<Label>();
  GameObject* hint = w->FindObject("ui/field/hint");
  EXPECT_TRUE(hint->active_self()) << "an empty field shows its placeholder";

  input->SetTextWithoutNotify("250");
  EXPECT_EQ(shown->text, "250");
  EXPECT_FALSE(hint->active_self());
  EXPECT_EQ(echo->text, "") << "the game's filling runs no calls";

  std::string error;
  // Entry by object path is filtered too: the field is an integer one, so "7x" is stored and shown
  // as "7".
  ASSERT_TRUE(w->Call("ui/field", "EnterText", EventArg{std::string("7x")}, error)) << error;
  EXPECT_EQ(input->text, "7");
  EXPECT_EQ(shown->text, "7");
  EXPECT_EQ(echo->text, "typed") << "the player's entry runs them";

  // Clearing the echo first makes a refused entry visible, since a leftover "typed" would look
  // like a call that ran.
  echo->SetText("");
  input->interactable = false;
  EXPECT_FALSE(input->EnterText("9"));
  EXPECT_EQ(input->text, "7") << "a field that takes no text keeps its own";
  EXPECT_EQ(echo->text, "");
  input->interactable = true;
  // Emptying the field counts as accepted entry, and it brings the placeholder back.
  EXPECT_TRUE(input->EnterText(""));
  EXPECT_TRUE(hint->active_self());
}

}  // namespace
}  // namespace lumi
