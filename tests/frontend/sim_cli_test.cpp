// `lumi sim` and `lumi check` as a player or a tool meets them: repeatable
// runs, the demo's behaviour, and one clear message for each kind of bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::RunLumi;

// The finger stays down, steering right and then left, until the runner reaches the end of the
// path. The last wait is in real seconds because slow motion has by then almost stopped the game
// clock. The tests below look for log lines these steps lead to, so a changed step can break them.
const char* kDemoScript = R"({"steps": [
  {"call": "runner", "operation": "StartRun"},
  {"touch": "down", "finger": 0, "at": [0.5, 0.3]},
  {"wait_seconds": 2},
  {"touch": "move", "finger": 0, "at": [0.9, 0.3]},
  {"wait_seconds": 1},
  {"touch": "move", "finger": 0, "at": [0.2, 0.3]},
  {"wait_log": "reached the end of the path", "timeout_seconds": 60},
  {"touch": "up", "finger": 0},
  {"call": "timing", "operation": "StartSlowMotion"},
  {"wait_real_seconds": 10}
]})";

TEST(Sim, SameSeedAndScriptGiveByteIdenticalOutput) {
  test::TempDir dir;
  dir.Write("script.json", kDemoScript);
  // Each run gets a data folder of its own, so the second can't pick up anything the first one
  // stored. The seed and the time of day are fixed for the same reason. As the outputs must match,
  // neither may mention its folder's path.
  auto run = [&](const std::string& data) {
    return RunLumi({"sim", "--scene", "demo", "--seed", "5", "--now", "2026-12-23T10:00:00", "--script",
                    dir.File("script.json"), "--data-dir", dir.File(data), "--dump", dir.File(data + ".dump.json")});
  };
  auto a = run("a");
  auto b = run("b");
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  // Two empty outputs would also be equal, so there has to be something to compare.
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(dir.Read("a.dump.json"), dir.Read("b.dump.json"));
}

// The log filtered by severity: the default prints every line; with
// --log-level only the lines of that severity or worse, word for word, in
// the same order; lumi.log keeps them all. The demo runs, and its prop's
// animator is asked for a trigger it has not (a warning).
TEST(Sim, LogLevelLeavesOutTheLinesBelowIt) {
  test::TempDir dir;
  dir.Write("script.json", R"({"steps": [{"wait_frames": 2}, {"press": "start_button"},
    {"call": "prop", "operation": "SetTrigger", "argument": "no_such_trigger"}, {"wait_frames": 10}]})");
  // The runs differ only in the data folder and the extra arguments, so a difference in the output
  // comes from the log level.
  auto run = [&](const std::string& data, std::vector<std::string> extra) {
    std::vector<std::string> args = {"sim", "--scene", "demo", "--script", dir.File("script.json"), "--data-dir",
                                     dir.File(data)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunLumi(args);
  };
  // Splits text into lines without their newlines. A newline at the very end adds no empty last
  // line, and a last line without one is still kept: "a\nb" gives a and b.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t nl = text.find('\n', at);
      out.push_back(text.substr(at, nl - at));
      // When no newline is left, at jumps to the end of the text and the loop stops; npos + 1
      // would wrap to 0 and start over.
      at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
  };
  auto all = run("all", {});
  auto info = run("info", {"--log-level", "info"});
  auto warnings = run("warnings", {"--log-level", "warning"});
  auto errors = run("errors", {"--log-level", "error"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  // Asking for info equals the default, so the default leaves nothing out.
  EXPECT_EQ(info.out, all.out);
  EXPECT_NE(all.out.find("Runner runner starts"), std::string::npos);
  EXPECT_EQ(warnings.out.find("Runner runner starts"), std::string::npos) << "an info line left out";
  EXPECT_NE(warnings.out.find("has no parameter \"no_such_trigger\""), std::string::npos) << "a warning kept";
  EXPECT_EQ(errors.out, "") << "the demo has no error";
  // What is kept is a part of the whole, in order.
  const std::vector<std::string> whole = lines(all.out);
  // The position in the whole log only moves forward, so a kept line that stands earlier in the
  // whole log than the line before it is not found, and next runs to the end.
  std::size_t next = 0;
  for (const std::string& line : lines(warnings.out)) {
    while (next < whole.size() && whole[next] != line) ++next;
    EXPECT_LT(next, whole.size()) << "not in the whole log, or out of order: " << line;
  }
  // Compares the file of a filtered run with that of the unfiltered one: the level affects what is
  // printed, not what is stored.
  EXPECT_EQ(dir.Read("warnings/lumi.log"), dir.Read("all/lumi.log")) << "the file keeps every line";
}

TEST(Sim, DemoRunsTheTrackAndSlowMotionHoldsTheGameClock) {
  test::TempDir dir;
  dir.Write("script.json", kDemoScript);
  auto r = RunLumi({"sim", "--scene", "demo", "--script", dir.File("script.json"), "--data-dir", dir.File("d")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Along the winding track, steering right and then left: every gate fires once.
  for (int g = 1; g <= 20; ++g) {
    // The text after the number keeps gate 1 from matching gates 10 to 19.
    EXPECT_NE(r.out.find("Trigger gate " + std::to_string(g) + " entered by runner (Player)"), std::string::npos)
        << "gate " << g;
  }
  // Searches again from one character past the first hit, so any hit here is a second report.
  EXPECT_EQ(r.out.find("Trigger gate 1 entered", r.out.find("Trigger gate 1 entered") + 1), std::string::npos)
      << "a trigger reports once";
  EXPECT_NE(r.out.find("Real-time wait of 2 s passed"), std::string::npos);
  EXPECT_EQ(r.out.find("Game-clock second passed"), std::string::npos)
      << "ten real seconds at time scale 0.0001 are a thousandth of a second of game clock";
  EXPECT_NE(dir.Read("d/lumi.log").find("Runner runner starts"), std::string::npos) << "the log file is written";
  EXPECT_NE(r.out.find("Camera to the finish shot"), std::string::npos);
  // Seeing the blend at 0.00 but not at 1.00 shows that it began and was still unfinished when the
  // script's ten real seconds ran out.
  EXPECT_NE(r.out.find("Camera blend 0.00"), std::string::npos) << "the finish shot blends in";
  EXPECT_EQ(r.out.find("Camera blend 1.00"), std::string::npos) << "a game-time blend waits out the slow motion";
}

// One refused or failing call of lumi sim. The args follow the word sim, and the test adds a data
// folder and the script where they are needed.
struct BadInput {
  const char* name;
  std::vector<std::string> args;
  const char* script;  // written to script.json when set
  // In the table, 2 goes with input that is refused before the run, such as a bad option or an
  // unreadable script, and 1 with a valid script whose step fails while running.
  int exit_code;
  // A part of the error output, not the whole of it.
  const char* message;
};

TEST(Sim, BadInputGivesOneClearMessageAndANonZeroExit) {
  test::TempDir dir;
  dir.Write("a_file", "x");
  // The malformed script shows how places are counted, from 1: in its third line two spaces, the
  // brace, the quoted key, the colon and a space fill columns 1 to 10, so the o of oops is column
  // 11.
  const BadInput cases[] = {
      {"unknown scene", {"--scene", "nowhere"}, nullptr, 2, "no scene \"nowhere\""},
      {"data folder is a file", {"--scene", "demo", "--data-dir", dir.File("a_file")}, nullptr, 2, "is a file"},
      {"missing script", {"--scene", "demo", "--script", dir.File("none.json")}, nullptr, 2, "cannot read the script"},
      {"malformed script", {"--scene", "demo"}, R"({"steps": [)", 2, "not valid JSON"},
      {"unknown step", {"--scene", "demo"}, R"([{"jump": 1}])", 2, "script.json:/0/jump: unknown key"},
      {"bad touch", {"--scene", "demo"}, R"({"steps": [{"touch": "poke"}]})", 2,
       "script.json:/steps/0/touch: \"poke\" is not a SimTouchPhase"},
      {"call to nothing", {"--scene", "demo"}, R"([{"call": "ghost", "operation": "Boo"}])", 1, "No object \"ghost\""},
      {"log never comes", {"--scene", "demo"}, R"([{"wait_log": "never", "timeout_seconds": 1}])", 1,
       "no log line with \"never\""},
      {"bad now", {"--scene", "demo", "--now", "soon"}, nullptr, 2, "--now"},
      {"bad log level", {"--scene", "demo", "--log-level", "loud"}, nullptr, 2,
       "--log-level \"loud\" is not info, warning or error"},
      {"missing content", {"--scene", "demo", "--content", dir.File("nothing")}, nullptr, 2, "no content folder"},
      {"a malformed script says where", {"--scene", "demo"}, "{\"steps\": [\n  {\"wait_frames\": 1},\n  {\"log\": oops}\n]}", 2,
       "line 3, column 11"},
      {"seconds not a number", {"--scene", "demo", "--seconds", "nan"}, nullptr, 2, "not a number of seconds"},
      {"endless seconds", {"--scene", "demo", "--seconds", "inf"}, nullptr, 2, "not a number of seconds"},
      {"negative seconds", {"--scene", "demo", "--seconds", "-5"}, nullptr, 2, "not a number of seconds"},
      {"negative frames", {"--scene", "demo", "--frames", "-7"}, nullptr, 2, "--frames"},
      {"a screen past any number", {"--scene", "demo", "--screen", "99999999999x1"}, nullptr, 2,
       "is not a size like 450x800"},
      {"a screen of nothing", {"--scene", "demo", "--screen", "0x800"}, nullptr, 2, "is not a size like 450x800"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"sim"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A case that tests the data folder brings its own --data-dir, which must not be followed by a
    // second one.
    bool has_data_dir = std::find(c.args.begin(), c.args.end(), "--data-dir") != c.args.end();
    if (!has_data_dir) {
      args.push_back("--data-dir");
      args.push_back(dir.File("data"));
    }
    // A null script means that none is passed. The missing-script case relies on this, since it
    // names its own file in args.
    if (c.script) {
      dir.Write("script.json", c.script);
      args.push_back("--script");
      args.push_back(dir.File("script.json"));
    }
    auto r = RunLumi(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
  }
}

// The test itself holds the lock while the commands run, then gives it up and repeats the first
// command to show that the lock alone was in the way.
TEST(Sim, ADataFolderInUseIsRefusedAndLookingAtTheSaveTakesNoLock) {
  test::TempDir dir;
  Storage storage(dir.File("data"));
  std::string error;
  // The folder is prepared before it is locked, and both steps must succeed or the refusals below
  // would prove nothing.
  ASSERT_TRUE(storage.Prepare(error)) << error;
  DataFolderLock held;
  ASSERT_TRUE(storage.Lock(held, error)) << error;

  auto second = RunLumi({"sim", "--scene", "demo", "--frames", "1", "--data-dir", dir.File("data")});
  EXPECT_EQ(second.exit_code, 2);
  EXPECT_NE(second.err.find("the data folder " + dir.File("data") + " is in use by another Lumi"), std::string::npos)
      << second.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/lumi.log"))) << "its log does not mix into the first one's";
  // Without DISPLAY no X window can open, so the test needs no screen, and the message must still
  // be about the folder in use.
  auto play = RunLumi({"play", "--frames", "1", "--data-dir", dir.File("data")}, {"env", "-u", "DISPLAY"});
  EXPECT_EQ(play.exit_code, 2);
  EXPECT_NE(play.err.find("is in use by another Lumi"), std::string::npos) << play.err;
  // Showing the save gets past the held lock: it reports that there is no save file, not that the
  // folder is in use.
  auto show = RunLumi({"save", "show", "--data-dir", dir.File("data")});
  EXPECT_NE(show.err.find("there is no save file"), std::string::npos) << "read-only: " << show.err;
  // A reset changes the folder, so it does need the lock. It exits with 1 here, where sim and play
  // exit with 2.
  auto reset = RunLumi({"save", "reset", "--yes", "--data-dir", dir.File("data")});
  EXPECT_EQ(reset.exit_code, 1);
  EXPECT_NE(reset.err.find("is in use by another Lumi; close it first"), std::string::npos) << reset.err;

  // Assigning an empty lock lets go of the one held, so the same folder can be used by the next
  // run.
  held = DataFolderLock();
  auto after = RunLumi({"sim", "--scene", "demo", "--frames", "1", "--data-dir", dir.File("data")});
  EXPECT_EQ(after.exit_code, 0) << after.err;
}

// Waits far longer than any run are held at the longest time the clock
// counts, never wrapped round into the past.
TEST(Sim, AWaitOfAnyLengthNeitherOverflowsNorEndsEarly) {
  test::TempDir dir;
  // 1e300 seconds is far beyond what a 64-bit count of any usual clock unit can hold. If the end
  // of the wait wrapped into the past, the log step would run at once and its line would appear in
  // the output.
  dir.Write("script.json", R"({"steps": [{"wait_seconds": 1e300}, {"log": "after the wait"}]})");
  auto r = RunLumi({"sim", "--scene", "demo", "--frames", "3", "--script", dir.File("script.json"), "--data-dir",
                    dir.File("d")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("after the wait"), std::string::npos);
  // The same length as a timeout. One that wrapped would expire at once and end the run with exit
  // code 1, as a log line that never comes does in the table above; here the three frames simply
  // run out.
  dir.Write("script.json", R"({"steps": [{"wait_log": "never", "timeout_seconds": 1e300}]})");
  r = RunLumi({"sim", "--scene", "demo", "--frames", "3", "--script", dir.File("script.json"), "--data-dir",
               dir.File("d")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(Sim, ASceneThatCannotBeLoadedFailsTheRunWithItsFaults) {
  test::TestContent content;
  // A sound scene to start from, so the failure comes from the load_scene step and not from
  // starting up.
  content.Scene("first", R"({"objects": [{"name": "here"}]})");
  // One scene breaks off inside a string and isn't JSON at all; the next one parses but names a
  // template that does not exist. Both have to end the run in the same way.
  content.Scene("cut_short", R"({"objects": [{"name": "th)");
  content.Scene("missing_template", R"({"objects": [{"template": "nowhere/nothing"}]})");
  test::TempDir dir;
  for (const char* scene : {"cut_short", "missing_template"}) {
    SCOPED_TRACE(scene);
    // The doubled braces are how fmt writes a single one. The 600 frames of waiting give the run
    // time to sit through if a failed load did not end it.
    dir.Write("script.json", fmt::format(R"({{"steps": [{{"load_scene": "{}"}}, {{"wait_frames": 600}}]}})", scene));
    auto r = RunLumi({"sim", "--content", content.root(), "--scene", "first", "--script", dir.File("script.json"),
                      "--data-dir", dir.File("d")});
    EXPECT_EQ(r.exit_code, 1) << "the run does not sit on a scene that never comes";
    EXPECT_NE(r.err.find(fmt::format("the scene \"{}\" cannot be loaded:", scene)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(scene + std::string(".json")), std::string::npos) << "the fault names the file: " << r.err;
  }
}

TEST(Check, ShippedContentIsCleanAndBrokenContentIsListed) {
  auto ok = RunLumi({"check"});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  test::TempDir content;
  // Holds two faults, a name that is a number and an unknown component type. With the cut-off
  // template below they make the three counted at the end, so check must go on after the first
  // fault in a file and on to other files.
  content.Write("scenes/broken.json", R"({"objects": [{"name": 3, "components": [{"type": "Nope"}]}]})");
  content.Write("templates/half.json", R"({"components": [)");
  auto bad = RunLumi({"check", "--content", content.path()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("broken.json:/objects/0/name: expected a string"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("unknown component type \"Nope\""), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("half.json"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("3 faults"), std::string::npos) << bad.err;

  // A name that is not a file is a fault of its own, not a clean scene.
  test::TempDir odd;
  odd.Write("scenes/fine.json", R"({"objects": []})");
  std::filesystem::create_directories(odd.File("scenes/a_folder.json"));
  // Reading /dev/null gives an empty text, so the entry has to be told apart by its kind and not
  // by its contents. The link shows that what it points to is what counts.
  std::filesystem::create_symlink("/dev/null", odd.File("scenes/a_device.json"));
  auto listed = RunLumi({"check", "--content", odd.path()});
  EXPECT_EQ(listed.exit_code, 1);
  EXPECT_NE(listed.err.find("a_folder.json: is a folder, not a content file"), std::string::npos) << listed.err;
  EXPECT_NE(listed.err.find("a_device.json: is a pipe, a device or a socket"), std::string::npos) << listed.err;

  // A number far past what a field can mean is refused with its range.
  test::TempDir huge;
  // 1e308 still fits in a double, so it parses as a number and it is the field's own range, 0 to
  // 1000, that refuses it.
  huge.Write("scenes/fast.json",
             R"({"objects": [{"name": "label", "components": [{"type": "Label", "font_size": 1e308}]}]})");
  auto ranged = RunLumi({"check", "--content", huge.path()});
  EXPECT_EQ(ranged.exit_code, 1);
  EXPECT_NE(ranged.err.find("fast.json:/objects/0/components/0/font_size: 1e+308 is out of range: 0 to 1000"),
            std::string::npos)
      << ranged.err;
}

}  // namespace
}  // namespace lumi

namespace lumi {
namespace {

// The demo wires the engine's models together: a button starts the run, a
// trigger changes an animator's state, an advert is asked for and answered.
// The demo's START button starts the run and is gone from then on.
TEST(Sim, TheDemosStartButtonGoesOnceTheRunStarts) {
  test::TempDir dir;
  // The second press comes one frame after the first, so the button has to be gone by then. That
  // press is meant to fail, which is why the run is expected to exit with 1.
  dir.Write("script.json", R"({"steps": [{"wait_frames": 2}, {"press": "start_button"}, {"wait_frames": 1},
                                        {"press": "start_button"}]})");
  auto r = RunLumi({"sim", "--scene", "demo", "--script", dir.File("script.json"), "--data-dir", dir.File("d")});
  EXPECT_NE(r.out.find("Runner runner starts"), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_code, 1) << "the second press finds no button to press";
  // The script gives just the button's name; the message adds its full path, and says the button
  // is inactive, not unknown.
  EXPECT_NE(r.err.find("the button \"start_button\" (hud/start_button) is inactive"), std::string::npos) << r.err;
}

TEST(Sim, DemoButtonsAnimatorAndAdvertAnswerAsTheSettingsSay) {
  test::TempDir dir;
  // The last press names no button on purpose. As a failing step ends the run, an error about
  // nothing_here shows that the steps before it went through, the wait for the advert's answer
  // included.
  dir.Write("script.json", R"({"steps": [
    {"wait_frames": 2},
    {"press": "start_button"},
    {"call": "prop", "operation": "SetTrigger", "argument": "pop"},
    {"press": "advert_button"},
    {"wait_log": "Advert answered", "timeout_seconds": 10},
    {"press": "hud/nothing_here"}]})");
  // Closing early and failing are different outcomes for the SDK settings but give the game the
  // same answer: no reward.
  const std::pair<const char*, const char*> outcomes[] = {
      {"rewarded", "Advert answered: rewarded"},
      {"closed_early", "Advert answered: not rewarded"},
      {"failed", "Advert answered: not rewarded"},
  };
  for (auto& [outcome, line] : outcomes) {
    // The settings file is rewritten for each outcome, while the data folder is a new one each
    // time so that no run starts from another's data.
    dir.Write("sdk.json", std::string(R"({"rewarded": {"outcome": ")") + outcome + R"("}})");
    auto r = test::RunLumi({"sim", "--scene", "demo", "--script", dir.File("script.json"), "--sdk",
                            dir.File("sdk.json"), "--data-dir", dir.File(std::string("d_") + outcome)});
    EXPECT_EQ(r.exit_code, 1) << "the last press names no button";
    EXPECT_NE(r.err.find("nothing_here"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Runner runner starts"), std::string::npos) << outcome;
    EXPECT_NE(r.out.find("prop: pops"), std::string::npos) << "the trigger moved the animator to its pop state";
    // The word right after the colon tells the answers apart: the rewarded line is not a part of
    // the "not rewarded" one.
    EXPECT_NE(r.out.find(line), std::string::npos) << outcome << "\n" << r.out;
  }
}

}  // namespace
}  // namespace lumi
