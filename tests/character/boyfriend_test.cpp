// The boyfriend at the finish: he follows the boyfriend chosen in the store,
// has a model of his own for every boyfriend the store sells, reacts with
// his sparkles and poses, and hides (but keeps following) where a level may
// not show boyfriend content.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "character/boyfriend_character_structure_widget.h"
#include "flow/boot_run.h"
#include "persistence/save_data_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "render/ui_icons.h"
#include "store/store_items_data_set.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A world of the shipped content with a live save, and the shipped
// boyfriend placed in it.
struct BoyfriendStage {
  // save is built from tw's world, so tw has to be constructed first. The member order below
  // guarantees it, whatever this list says.
  BoyfriendStage() : save(*tw.world) {
    // The save is loaded before the template is instantiated, so the boyfriend finds a filled
    // record when he wakes and looks up whom to show.
    save.loadGame();
    GameObject* o = tw->InstantiateTemplate("boyfriend/boyfriend");
    // Stays null when the template cannot be made or lacks the component.
    boyfriend = o ? o->GetComponent<BoyfriendCharacterStructureWidget>() : nullptr;
  }
  // Writes the choice into the save and nothing else. The model on show changes later, through
  // Refresh, the REFRESH_BOYFRIEND broadcast or switching him off and on.
  void Choose(ItemID item) { save.save_data.storeSaveData.SetActiveItem(ItemCategoryID::him, item); }
  // Collects the ids of the switched-on models in list order, skipping null entries. Returning a
  // list instead of one id lets a test catch two models showing at once, or none.
  std::vector<ItemID> ShownModels() const {
    std::vector<ItemID> shown;
    for (const auto& model : boyfriend->boyfriendVisualWidgets) {
      if (model && model->gameObject().active_self()) shown.push_back(model->itemID);
    }
    return shown;
  }
  // Gives ItemID::none when no model is active, so a comparison fails cleanly instead of
  // dereferencing null.
  ItemID Active() const { return boyfriend->ACTIVE_BOYFRIEND ? boyfriend->ACTIVE_BOYFRIEND->itemID : ItemID::none; }

  // Keep this order: members are built top to bottom and destroyed bottom to top, so the save
  // manager is made after its world and goes before it.
  test::TestWorld tw;
  SaveDataManager save;
  BoyfriendCharacterStructureWidget* boyfriend = nullptr;
};

// Reads the ids in catalogue order. A missing catalogue or a missing `him` category gives an empty
// list, which the caller's size check turns into a failure.
std::vector<ItemID> ShippedBoyfriendItems(World& world) {
  auto catalogue = world.content().GetAsset<StoreItemsDataSet_SO>("store/main_store_catalogue");
  std::vector<ItemID> items;
  if (!catalogue) return items;
  if (CategorizedItems* him = catalogue->GetCategorizedItems(ItemCategoryID::him)) {
    for (const auto& item : him->items) items.push_back(item->itemID);
  }
  return items;
}

TEST(Boyfriend, ShowsTheBoyfriendChosenInTheStore) {
  struct Case {
    const char* name;
    ItemID chosen;  // the save's active `him` item
    ItemID shown;
  };
  const Case cases[] = {
      {"a fresh save", ItemID::normal_boyfriend, ItemID::normal_boyfriend},
      {"nobody chosen", ItemID::none, ItemID::normal_boyfriend},
      {"a bought boyfriend", ItemID::santa_boyfriend, ItemID::santa_boyfriend},
      {"another", ItemID::waldo_boyfriend, ItemID::waldo_boyfriend},
      {"an item that is no boyfriend: the normal one stands in", ItemID::alpaca_mount, ItemID::normal_boyfriend},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoyfriendStage stage;
    ASSERT_NE(stage.boyfriend, nullptr);
    stage.Choose(c.chosen);
    stage.boyfriend->Refresh();
    EXPECT_EQ(stage.ShownModels(), std::vector<ItemID>{c.shown}) << "exactly one model shows";
    EXPECT_EQ(stage.Active(), c.shown);
    ASSERT_NE(stage.boyfriend->ActiveAnimator(), nullptr) << "the shown model is made, ready to animate";
  }
}

TEST(Boyfriend, FollowsTheStoreWhenItClosesAndAPreviewMayShowAnyBoyfriend) {
  BoyfriendStage stage;
  EXPECT_EQ(stage.Active(), ItemID::normal_boyfriend) << "shown when he wakes";
  stage.Choose(ItemID::elf_boyfriend);
  EXPECT_EQ(stage.Active(), ItemID::normal_boyfriend) << "nothing changes before the store closes";
  BoyfriendCharacterStructureWidget::REFRESH_BOYFRIEND.Invoke();
  EXPECT_EQ(stage.Active(), ItemID::elf_boyfriend);
  // Passing an id shows that model without touching the save, where elf_boyfriend is still the
  // choice.
  stage.boyfriend->Refresh(ItemID::pilgrim_boyfriend);  // a reward presenting a newly won boyfriend
  EXPECT_EQ(stage.ShownModels(), std::vector<ItemID>{ItemID::pilgrim_boyfriend});

  // Switching him off ends the preview: he returns to the saved choice, still elf_boyfriend at
  // this moment. That is why the check below expects elf and not pilgrim, and why this must come
  // before santa is chosen.
  stage.boyfriend->gameObject().SetActive(false);
  stage.Choose(ItemID::santa_boyfriend);
  BoyfriendCharacterStructureWidget::REFRESH_BOYFRIEND.Invoke();
  EXPECT_EQ(stage.Active(), ItemID::elf_boyfriend) << "a switched-off boyfriend no longer listens";
  // No broadcast follows here. Being switched on is enough to make him read the save again.
  stage.boyfriend->gameObject().SetActive(true);
  EXPECT_EQ(stage.Active(), ItemID::santa_boyfriend) << "and catches up when shown again";
}

TEST(Boyfriend, EveryBoyfriendTheStoreSellsHasAModelOfHisOwn) {
  BoyfriendStage stage;
  const std::vector<ItemID> items = ShippedBoyfriendItems(*stage.tw);
  // Also guards the loop below, which would pass without checking anything on an empty list.
  // Adding a boyfriend to the catalogue means raising this count.
  ASSERT_EQ(items.size(), 17u);
  // Holds one text signature per model seen so far, so a new model is compared with those before
  // it through a single insert.
  std::set<std::string> looks;
  const render::UiIcons icons;
  for (ItemID item : items) {
    SCOPED_TRACE(EnumText(item));
    // Previewing by id lets one stage walk through the whole list with the save left alone.
    stage.boyfriend->Refresh(item);
    // Must stop the test on failure, because the next line dereferences ACTIVE_BOYFRIEND.
    ASSERT_EQ(stage.Active(), item);
    BoyfriendVisualWidget& model = *stage.boyfriend->ACTIVE_BOYFRIEND;
    EXPECT_TRUE(model.mesh_loaded());
    ASSERT_NE(model.my_animator.get(), nullptr);
    ASSERT_NE(model.main_skin_renderer.get(), nullptr);
    // What tells them apart: the outfit's and skin's materials, and the
    // hair, hats and trims with theirs.
    std::string look;
    // An empty slot writes "-," so that position counts: a material in slot 0 with slot 1 empty
    // gives "a,-,", and the reverse gives "-,a,".
    for (const auto& slot : model.main_skin_renderer->shared_materials()) look += slot ? slot->asset_name() + "," : "-,";
    auto* parts = model.GetComponentInChildren<BoyfriendModelWidget>();
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->assembled());
    for (const BoneAttachmentData& a : parts->attachments) {
      ASSERT_TRUE(a.part) << a.bone;
      // A part without a parent is compared as an empty name, so it fails the check rather than
      // crashing on null.
      EXPECT_EQ(a.part->parent() ? a.part->parent()->gameObject().name() : "", a.bone) << "worn on its bone";
      // An attachment adds its bone and its number of children: a part on a bone named head with
      // two children adds "|head:2".
      look += "|" + a.bone + ":" + std::to_string(a.part->gameObject().children().size());
    }
    // insert reports false in second when the same signature is already in the set, meaning two
    // boyfriends could not be told apart.
    EXPECT_TRUE(looks.insert(look).second) << "looks like another boyfriend: " << look;
    render::IconArea area;
    EXPECT_TRUE(icons.Find(stage.boyfriend->ConvoSprite("convo/boyfriend"), area))
        << "his portrait in conversations is painted: " << stage.boyfriend->ConvoSprite("");
    // The sprite name comes from the shown item's enum text: santa_boyfriend gives
    // "convo/santa_boyfriend".
    EXPECT_EQ(stage.boyfriend->ConvoSprite(""), "convo/" + std::string(EnumText(item)));
  }
}

TEST(Boyfriend, ReactsWithSparklesAndPoses) {
  BoyfriendStage stage;
  BoyfriendCharacterStructureWidget& bf = *stage.boyfriend;
  struct Case {
    ReactionParticlesType type;
    bool happy, sad;
  };
  for (Case c : {Case{ReactionParticlesType::happy, true, false}, Case{ReactionParticlesType::sad, false, true},
                 Case{ReactionParticlesType::none, false, false}}) {
    SCOPED_TRACE(EnumText(c.type));
    // Happy and sad are both requested before the case's own type. This shows that starting one
    // kind stops the other, and that none stops whichever was playing.
    bf.SetReactionParticles(ReactionParticlesType::happy);
    bf.SetReactionParticles(ReactionParticlesType::sad);
    bf.SetReactionParticles(c.type);
    EXPECT_EQ(bf.happy_particles->IsPlaying(), c.happy);
    EXPECT_EQ(bf.sad_particles->IsPlaying(), c.sad);
  }

  // Every reaction the finish's scenarios fire is a pose of his.
  Animator& animator = *bf.ActiveAnimator();
  // These strings serve twice, as the trigger that is fired and as the state the animator must
  // then be in.
  for (const char* reaction : {"hug_victory", "carry", "couple_reaction", "dance", "cry", "idle"}) {
    bf.SetTrigger(reaction);
    // The trigger is taken up when frames run, so the state is read after two of them and not
    // straight after SetTrigger.
    stage.tw.Frames(2);
    EXPECT_TRUE(animator.IsInState(reaction)) << reaction << " left him in " << animator.CurrentStateName();
  }

  bf.SetReactionParticles(ReactionParticlesType::happy);
  bf.SetTrigger("hug_victory");
  // No frame runs between the trigger and this call, so hug_victory is still waiting. Unless it is
  // cleared here, the two frames below would play it.
  bf.StopAllReactions();
  stage.tw.Frames(2);
  EXPECT_FALSE(bf.happy_particles->IsPlaying());
  EXPECT_TRUE(animator.IsInState("idle")) << "a reaction fired and not yet played is forgotten";
}

TEST(Boyfriend, AModelThatCannotBeMadeIsLoggedAndSkipped) {
  test::TestWorld tw;
  LogCapture log;
  GameObject& root = tw->CreateObject("boyfriend");
  GameObject& stub = tw->CreateObject("santa", &root.transform());
  auto& visual = stub.AddComponent<BoyfriendVisualWidget>();
  visual.itemID = ItemID::santa_boyfriend;
  // The model is to be loaded by reference, and the name set below matches no content, so the load
  // fails when Refresh asks for it.
  visual.use_asset_reference = true;
  visual.main_mesh_asset_ref.name = "boyfriend/no_such_model";
  auto& bf = root.AddComponent<BoyfriendCharacterStructureWidget>();
  bf.boyfriendVisualWidgets.push_back(Ref<BoyfriendVisualWidget>(&visual));
  bf.Refresh(ItemID::santa_boyfriend);
  EXPECT_TRUE(log.Contains("LoadMainMeshComplete FAILED! santa_boyfriend"));
  EXPECT_EQ(bf.ActiveAnimator(), nullptr);
  // With no model there is no animator to set, so SetTrigger has to log and return.
  bf.SetTrigger("hug_victory");
  bf.SetTrigger("idle");
  EXPECT_EQ(log.Count("boyfriend: no boyfriend is shown to play \"hug_victory\""), 1) << "said once, then quiet";
}

TEST(Boyfriend, WhereBoyfriendContentIsOffHeIsInvisibleButStillFollowsTheStore) {
  // The test rewrites a level file, so it works on a copy and leaves the shipped content as it is
  // for other tests.
  test::ShippedContentCopy content;
  {
    const std::string path = content.root() + "/data/levels/character_changes.json";
    std::ifstream in(path);
    std::string set((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"type\": \"LevelIndexDataSet_SO\",";
    // Needed before the replace: std::string::replace throws when given npos as its position.
    ASSERT_NE(set.find(key), std::string::npos);
    // The new field goes right after the type field, with its own trailing comma, so the JSON
    // stays valid whatever field comes next.
    set.replace(set.find(key), key.size(), key + " \"allow_player_select_game_goal_censored\": true,");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the run below reads it.
    std::ofstream(path) << set;
  }
  test::BootRun run(content.root());
  // The save and the settings are put in place before Start, so the boot already finds them.
  test::SeedSave(run.w.data.path(), [](SaveData& s) {
    s.player_selected_game_goal_censored = SaveData::PlayerSelectedGameGoal::fun_and_fashion;
    s.storeSaveData.SetActiveItem(ItemCategoryID::him, ItemID::woody_boyfriend);
  });
  run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
  run.Start();
  ASSERT_TRUE(run.RunUntilLogged("Level container scene \"level_0\" opened", 300));
  // Made after the level has opened, so that level's rule on boyfriend content is already in force
  // when he wakes.
  GameObject* o = run.w->InstantiateTemplate("boyfriend/boyfriend");
  auto* bf = o->GetComponent<BoyfriendCharacterStructureWidget>();
  // He is hidden by a zero scale and not by being switched off, since a switched-off boyfriend
  // stops listening to the store.
  EXPECT_EQ(o->transform().local_scale(), glm::vec3(0.0f));
  ASSERT_TRUE(bf->ACTIVE_BOYFRIEND);
  EXPECT_EQ(bf->ACTIVE_BOYFRIEND->itemID, ItemID::woody_boyfriend);
  EXPECT_NE(bf->ActiveAnimator(), nullptr) << "scenarios may still animate him";
}

}  // namespace
}  // namespace lumi
