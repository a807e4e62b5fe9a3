// Templates, copies, scenes and data assets.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/data_asset.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A piece that points at a part of itself and at something outside.
class LinkWidget : public Component {
  LUMI_COMPONENT(LinkWidget)
 public:
  // In content this is a path from the object that holds the component, and an empty text names
  // that object itself.
  Ref<Transform> inside;
  Ref<GameObject> outside;
  // Shows that references inside a list are remapped one by one, like single ones.
  std::vector<Ref<GameObject>> many;
  int value = 0;
  template <class V>
  void Fields(V& v) {
    // These names are the keys the JSON in the tests uses, so renaming one here breaks the scenes
    // and templates below.
    v("inside", inside);
    v("outside", outside);
    v("many", many);
    v("value", value);
  }
};
// Registration lets content name the component by text, as in "type": "LinkWidget".
LUMI_REGISTER_COMPONENT(LinkWidget)

class PaletteAsset : public DataAsset {
  LUMI_DATA_ASSET(PaletteAsset)
 public:
  std::vector<Color> colors;
  std::string title;
  template <class V>
  void Fields(V& v) {
    v("colors", colors);
    v("title", title);
  }
};
LUMI_REGISTER_DATA_ASSET(PaletteAsset)

class PaletteUserWidget : public Component {
  LUMI_COMPONENT(PaletteUserWidget)
 public:
  // Content gives the asset's name, and components that name the same asset share one object.
  Asset<PaletteAsset> palette;
  // Names a template by text, which gives CheckAll something to look up and report when no such
  // template exists.
  TemplateRef spawn;
  template <class V>
  void Fields(V& v) {
    v("palette", palette);
    v("spawn", spawn);
  }
};
LUMI_REGISTER_COMPONENT(PaletteUserWidget)

TEST(Templates, CopyRemapsReferencesInsideAndKeepsThoseOutside) {
  test::TestWorld w;
  // Stands outside the piece that gets copied, so references to it must come through unchanged.
  GameObject& world_thing = w->CreateObject("world_thing");
  GameObject& original = w->CreateObject("piece");
  GameObject& part = w->CreateObject("part", &original.transform());
  auto& link = original.AddComponent<LinkWidget>();
  link.inside = &part.transform();
  link.outside = &world_thing;
  // One entry inside the piece and one outside it, so both rules are tested within the same list.
  link.many = {Ref<GameObject>(&part), Ref<GameObject>(&world_thing)};
  link.value = 4;
  GameObject* copy = w->Instantiate(original);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<LinkWidget>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->value, 4);
  // Without the remapping the copy would point at the original's part, and the two would no longer
  // be independent.
  EXPECT_EQ(copied->inside.get(), &copy->FindChild("part")->transform()) << "inside points at the copy";
  EXPECT_EQ(copied->outside.get(), &world_thing) << "outside stays";
  EXPECT_EQ(copied->many[0].get(), copy->FindChild("part"));
  EXPECT_EQ(copied->many[1].get(), &world_thing);
}

TEST(Templates, InstancesWithOverridesNestedInsideTemplates) {
  test::TestContent content;
  content.Template("post", R"({"name": "post", "components": [{"type": "LinkWidget", "value": 1, "inside": ""}]})");
  // The keys in "set" say what to change: a component's name for the instance itself, or a child
  // path before it. Here the right post's value goes from 1 to 2.
  content.Template("pair", R"({"name": "pair", "children": [
      {"template": "post", "name": "left", "position": [-1, 0, 0]},
      {"template": "post", "name": "right", "position": [1, 0, 0], "set": {"LinkWidget": {"value": 2}}}]})");
  // These overrides lie on top of the template's own: left goes from 1 to 5 and right is switched
  // off, in pair_a only. "marker" is an object of the scene, which the template itself knows
  // nothing of.
  content.Scene("track", R"({"objects": [
      {"name": "marker"},
      {"template": "pair", "name": "pair_a", "position": [0, 0, 10],
       "set": {"left/LinkWidget": {"value": 5, "outside": "marker"}, "right": {"active": false}}},
      {"template": "pair", "name": "pair_b"}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("track", LoadSceneMode::replace));
  GameObject* left_a = w->FindObject("pair_a/left");
  ASSERT_NE(left_a, nullptr);
  auto* link = left_a->GetComponent<LinkWidget>();
  EXPECT_EQ(link->value, 5);
  EXPECT_EQ(link->outside.get(), w->FindObject("marker"));
  EXPECT_EQ(link->inside.get(), &left_a->transform()) << "the template's own reference follows each copy";
  // The left post keeps its local (−1, 0, 0) and adds the pair's (0, 0, 10).
  EXPECT_EQ(left_a->transform().Position(), glm::vec3(-1, 0, 10));
  EXPECT_FALSE(w->FindObject("pair_a/right")->active_self());
  EXPECT_EQ(w->FindObject("pair_b/right")->GetComponent<LinkWidget>()->value, 2);
  EXPECT_EQ(w->FindObject("pair_b/left")->GetComponent<LinkWidget>()->value, 1) << "overrides touch one instance";
  // And at run time, by name.
  GameObject* spawned = w->InstantiateTemplate("pair");
  ASSERT_NE(spawned, nullptr);
  // Made without a scene, the instance has just the template's own override, so right is 2.
  EXPECT_EQ(spawned->FindChild("right")->GetComponent<LinkWidget>()->value, 2);
}

TEST(Templates, ATemplateThatContainsItselfIsAnError) {
  test::TestContent content;
  content.Template("loop", R"({"children": [{"template": "loop"}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  // The cycle must end in a null result and an error instead of building copies without end.
  EXPECT_EQ(w->content().Prototype("loop", &errors), nullptr);
  bool found = false;
  for (auto& e : errors) found |= e.message.find("cannot be made") != std::string::npos;
  EXPECT_TRUE(found);
}

class Scenes : public ::testing::Test {
 protected:
  // Runs before each test that uses the fixture, so the files exist before the test builds its
  // world on them.
  void SetUp() override {
    content.Scene("one", R"({"objects": [{"name": "a"}, {"name": "keeper"}]})");
    content.Scene("two", R"({"objects": [{"name": "b"}]})");
    content.Scene("extra", R"({"objects": [{"name": "c"}]})");
  }
  test::TestContent content;
};

TEST_F(Scenes, ReplaceUnloadsAddKeepsAndKeptObjectsSurvive) {
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->IsSceneRegistered("one"));
  EXPECT_FALSE(w->IsSceneRegistered("three"));
  ASSERT_TRUE(w->LoadSceneNow("one", LoadSceneMode::replace));
  EXPECT_EQ(w->ActiveSceneName(), "one");
  // Marks only this object: its neighbour "a" from the same scene goes with the next replacing
  // load.
  w->KeepAliveAcrossLoads(*w->FindObject("keeper"));
  // LoadScene only puts the load in line, unlike LoadSceneNow, so nothing may have changed until a
  // frame has run.
  w->LoadScene("extra", LoadSceneMode::add);
  EXPECT_NE(w->FindObject("a"), nullptr) << "loads wait for the end of the frame";
  w.Frames(1);
  EXPECT_NE(w->FindObject("a"), nullptr);
  EXPECT_NE(w->FindObject("c"), nullptr);
  EXPECT_EQ(w->ActiveSceneName(), "one") << "an added scene does not become active";
  // With no mode given the load replaces: it clears the active scene and the added one as well.
  w->LoadScene("two");
  w.Frames(1);
  EXPECT_EQ(w->ActiveSceneName(), "two");
  EXPECT_EQ(w->FindObject("a"), nullptr);
  EXPECT_EQ(w->FindObject("c"), nullptr);
  EXPECT_NE(w->FindObject("b"), nullptr);
  EXPECT_NE(w->FindObject("keeper"), nullptr) << "kept alive across loads";
  w->LoadScene("nope");
  w.Frames(1);
  EXPECT_EQ(w->ActiveSceneName(), "two") << "an unknown scene changes nothing";
}

// Scenes are parsed once and built again from the parsed text on every
// load, so each load must see the file as it is now and start from it.
TEST(SceneLoads, EveryLoadSeesTheFileAsItIsNow) {
  test::TestContent content;
  // Doubled braces are how fmt writes a literal brace. The tests pass names of three letters and
  // values of one digit, so their texts come out equally long.
  auto scene = [](const char* name, int value) {
    return fmt::format(R"({{"objects": [{{"name": "{}", "components": [{{"type": "LinkWidget", "value": {}}}]}}]}})",
                       name, value);
  };
  content.Scene("level", scene("aaa", 5));
  for (const char* other : {"o1", "o2", "o3", "o4", "o5"}) content.Scene(other, scene(other, 1));
  test::TestWorld w(content.root());
  // −1 stands for a missing object or component; no scene here uses it as a value.
  auto value_of = [&](const char* path) {
    GameObject* o = w->FindObject(path);
    return o && o->GetComponent<LinkWidget>() ? o->GetComponent<LinkWidget>()->value : -1;
  };

  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  ASSERT_EQ(value_of("aaa"), 5);
  // Changes only the live object, so finding 99 after the next load would mean the load had reused
  // it or what it was built from.
  w->FindObject("aaa")->GetComponent<LinkWidget>()->value = 99;
  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  EXPECT_EQ(value_of("aaa"), 5) << "a load starts from the file, not from the last load's objects";

  // A change noticed by file size alone would be missed here, and the old "aaa" would come back.
  content.Scene("level", scene("bbb", 7));  // the same length
  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  EXPECT_EQ(value_of("aaa"), -1);
  EXPECT_EQ(value_of("bbb"), 7) << "an edit of the same length is seen";

  // Cut off in the middle, so it can't be parsed. The load has to fail with one error and not fall
  // back on the text parsed before.
  content.Scene("level", R"({"objects": [)");
  std::vector<FieldError> errors;
  EXPECT_FALSE(w->LoadSceneNow("level", LoadSceneMode::replace, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);

  // A failed load must leave nothing behind that keeps the mended file from loading.
  content.Scene("level", scene("ccc", 8));
  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  EXPECT_EQ(value_of("ccc"), 8);
  // More scenes than are kept parsed, then the first again.
  for (const char* other : {"o1", "o2", "o3", "o4", "o5"}) {
    ASSERT_TRUE(w->LoadSceneNow(other, LoadSceneMode::replace));
    EXPECT_EQ(value_of(other), 1);
  }
  // Edited again after five other scenes were loaded, so the new text must be found even if the
  // old one is no longer kept.
  content.Scene("level", scene("ddd", 9));
  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  EXPECT_EQ(value_of("ddd"), 9);
  ASSERT_TRUE(w->LoadSceneNow("o5", LoadSceneMode::replace));
  EXPECT_EQ(value_of("o5"), 1);
}

TEST(DataAssets, LoadedOnceSharedAndCopiedOnRequest) {
  test::TestContent content;
  // A colour may be a hex text or a list of numbers. The list of three leaves alpha out, which
  // gives 1 in the check below.
  content.Data("palettes/warm", R"({"type": "PaletteAsset", "title": "warm", "colors": ["#FF0000", [0, 1, 0]]})");
  content.Scene("s", R"({"objects": [
      {"name": "x", "components": [{"type": "PaletteUserWidget", "palette": "palettes/warm"}]},
      {"name": "y", "components": [{"type": "PaletteUserWidget", "palette": "palettes/warm"}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  auto* x = w->FindObject("x")->GetComponent<PaletteUserWidget>();
  auto* y = w->FindObject("y")->GetComponent<PaletteUserWidget>();
  // Checked before the asset is read through below.
  ASSERT_TRUE(x->palette);
  EXPECT_EQ(x->palette.get(), y->palette.get()) << "one shared asset";
  EXPECT_EQ(x->palette->colors[1], Color(0, 1, 0, 1));
  // The clone is an object of its own, so a game can change it freely, but it keeps the name of
  // the asset it came from.
  auto copy = CloneAsset(*x->palette);
  copy->title = "changed";
  EXPECT_EQ(x->palette->title, "warm") << "a level's copy leaves the shared asset alone";
  EXPECT_EQ(copy->asset_name(), "palettes/warm");
}

TEST(DataAssets, FaultsAreReportedByCheck) {
  test::TestContent content;
  content.Data("bad_type", R"({"type": "NoSuchAsset"})");
  // A plain number is no colour. The expected report gives the file and then the place within it,
  // with list entries counted from 0.
  content.Data("bad_field", R"({"type": "PaletteAsset", "colors": [1]})");
  content.Scene("s", R"({"objects": [{"components": [{"type": "PaletteUserWidget", "palette": "missing", "spawn": "nothing"}]}]})");
  test::TestWorld w(content.root());
  // Goes through the content without loading a scene and gathers faults from all three files in
  // one pass.
  std::vector<FieldError> errors = w->content().CheckAll();
  std::string all;
  for (auto& e : errors) all += e.ToString() + "\n";
  EXPECT_NE(all.find("unknown data asset type"), std::string::npos) << all;
  EXPECT_NE(all.find("bad_field.json:/colors/0"), std::string::npos) << all;
  EXPECT_NE(all.find("no data asset \"missing\""), std::string::npos) << all;
  EXPECT_NE(all.find("no template \"nothing\""), std::string::npos) << all;
}

TEST(EventListsInContent, CheckFindsUnknownOperationsAndBadArguments) {
  test::TestContent content;
  // The first call is a valid one and must give no error, which is why exactly two are expected
  // from three calls.
  content.Scene("s", R"({"objects": [
      {"name": "runner", "components": [{"type": "DemoRunnerWidget", "waypoints": [[0,0,0],[0,0,1]]}]},
      {"name": "wiring", "components": [{"type": "EventHolderWidget", "calls": [
          {"target": "runner", "operation": "StartRun"},
          {"target": "runner", "operation": "Fly"},
          {"target": "runner", "operation": "SetSpeed", "argument": "fast"}]}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors = w->content().CheckAll();
  // Stops here on a wrong count, because the lines below read both entries.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].message.find("no operation \"Fly\""), std::string::npos);
  // Positions count from 0, so this is the second object, its first component and the second call.
  EXPECT_EQ(errors[0].pointer, "/objects/1/components/0/calls/1");
  EXPECT_NE(errors[1].message.find("takes a number, given a text"), std::string::npos);
}

}  // namespace

// Holds an event list so that content can wire calls to other objects. The test above names it
// only as text inside JSON, so the class can come after it.
class EventHolderWidget : public Component {
  LUMI_COMPONENT(EventHolderWidget)
 public:
  EventList calls;
  template <class V>
  void Fields(V& v) {
    // This key is part of the error path the test above expects, "/calls/1".
    v("calls", calls);
  }
};
LUMI_REGISTER_COMPONENT(EventHolderWidget)

}  // namespace lumi
