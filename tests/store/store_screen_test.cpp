// The store screen as the player meets it on the first level's start screen:
// the tabs it builds, buying with coins or a video and choosing what she
// owns (each case checked against the save file and the SDK record), the
// not-enough-money indicator, the 400-coin video and its flight, and what
// a catalogue left behind by an earlier save may not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/level_manager.h"
#include "levelend/after_level_run.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_service.h"
#include "store/store_manager.h"
#include "store/store_save_data.h"
#include "store/store_ui_widget.h"

namespace lumi {
namespace {

struct StoreRun : test::AfterLevelRun {
  explicit StoreRun(const std::function<void(LocalSdkSettings&)>& settings = {}) : AfterLevelRun(settings) {}

  // Boots the first level from `seed` and opens the store with its button.
  void OpenStore(const std::function<void(SaveData&)>& seed = {}) {
    Open(seed);
    ASSERT_TRUE(Press("store_button")) << last_error;
    Frames(2);
    std::vector<StoreManager*> stores;
    w->FindAll<StoreManager>(stores, true);
    ASSERT_EQ(stores.size(), 1u);
    store = stores.front();
    screen = store->storeUIWidget.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(store->is_open());
  }
  int TabOf(ItemCategoryID category) const {
    for (const TabContentData& tab : screen->tabs) {
      if (tab.category() == category) return tab.tab_index;
    }
    return -1;
  }
  StoreItemButtonWidget* Item(ItemID id) {
    for (const TabContentData& tab : screen->tabs) {
      for (const Ref<StoreItemButtonWidget>& b : tab.buttons) {
        if (b && b->meta_data && b->meta_data->itemID == id) return b.get();
      }
    }
    return nullptr;
  }
  // Shows the item's tab and taps its button.
  bool Tap(ItemID id) {
    StoreItemButtonWidget* button = Item(id);
    if (!button) return false;
    const int tab = TabOf(button->meta_data->itemCategoryID);
    if (!Press(screen->tabs[std::size_t(tab)].tabButtonWidget->my_button.get())) return false;
    return Press(button->my_button.get());
  }
  static const CategorizedItemsSaveData* Record(const SaveData& s, ItemCategoryID category) {
    for (const CategorizedItemsSaveData& r : s.storeSaveData.categorized_saved_items) {
      if (r.category == category) return &r;
    }
    return nullptr;
  }
  static bool Owns(const SaveData& s, ItemCategoryID category, ItemID id) {
    return s.storeSaveData.IsItemPurchased(category, id);
  }

  StoreManager* store = nullptr;
  StoreUIWidget* screen = nullptr;
};

// Every row taps one item once (and a second time where it says), then
// compares the save file, the active item and the SDK's record with what a
// player would expect. Prices are the shipped catalogue's: Prince Charming
// 1000 coins, the Beach Boy 2500; the Desert Prince and the Rainbow palette
// are free for a video.
struct PurchaseCase {
  const char* name;
  int coins;     // the player's coins at the start
  ItemID owned;  // an item she owns already (none: nothing)
  ItemID tapped;
  RewardedOutcome video;  // how a video asked for ends
  bool second_tap;
  bool bought;  // owned and in use afterwards
  int coins_after;
  const char* placement;  // the video asked for ("" when none)
  bool short_of_coins;    // the not-enough-money indicator runs
};

TEST(StorePurchases, EachWayOfBuyingOrChoosingAsTheSaveAndTheSdkRecordIt) {
  const PurchaseCase cases[] = {
      {"priced exactly at her coins", 1000, ItemID::none, ItemID::prince_charming_boyfriend, RewardedOutcome::rewarded,
       false, true, 0, "", false},
      {"one coin short, tapped twice", 999, ItemID::none, ItemID::prince_charming_boyfriend, RewardedOutcome::rewarded,
       true, false, 999, "", true},
      {"a video item, the video watched", 50, ItemID::none, ItemID::aladdin_boyfriend, RewardedOutcome::rewarded, false,
       true, 50, "Skin_Store", false},
      {"a makeup set for a video", 50, ItemID::none, ItemID::rainbow_makeup, RewardedOutcome::rewarded, false, true, 50,
       "MakeUp_Tool", false},
      {"a video item, the video closed early", 50, ItemID::none, ItemID::aladdin_boyfriend,
       RewardedOutcome::closed_early, false, false, 50, "Skin_Store", false},
      {"an owned item chosen without paying", 10, ItemID::ken_boyfriend, ItemID::ken_boyfriend,
       RewardedOutcome::rewarded, false, true, 10, "", false},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRun run([&](LocalSdkSettings& s) { s.rewarded.outcome = c.video; });
    run.OpenStore([&](SaveData& s) {
      s.coin_count = c.coins;
      if (c.owned != ItemID::none) s.storeSaveData.PurchaseItem(ItemCategoryID::him, c.owned, false);
    });
    StoreItemButtonWidget* button = run.Item(c.tapped);
    ASSERT_NE(button, nullptr);
    const ItemCategoryID category = button->meta_data->itemCategoryID;
    const int videos_before = run.SdkLines("\"call\":\"ShowRewardedVideo\"");

    ASSERT_TRUE(run.Tap(c.tapped));
    run.Frames(10);
    RectLayout* indicator = run.screen->not_enough_money_copy();
    if (c.second_tap) {
      // The indicator has risen a little by now; a second tap starts it
      // again from the panel instead of a second one beside it.
      ASSERT_NE(indicator, nullptr);
      EXPECT_GT(indicator->anchored_position.y, 0.0f);
      ASSERT_TRUE(run.Press(button->my_button.get()));
      EXPECT_EQ(run.screen->not_enough_money_copy(), indicator);
      EXPECT_EQ(indicator->anchored_position.y, 0.0f);
      EXPECT_EQ(run.screen->indications_panel->transform().ChildCount(), 1) << "one indicator, reused";
    }
    EXPECT_EQ(run.screen->indicating_not_enough_money(), c.short_of_coins);
    EXPECT_EQ(run.Count("Can NOTT Afford it"), c.short_of_coins ? (c.second_tap ? 2 : 1) : 0);
    run.Frames(120);  // any video plays to its end (a second)

    const SaveData disk = run.OnDisk();
    EXPECT_EQ(disk.coin_count, c.coins_after);
    EXPECT_EQ(StoreRun::Owns(disk, category, c.tapped), c.bought);
    const CategorizedItemsSaveData* record = StoreRun::Record(disk, category);
    ASSERT_NE(record, nullptr);
    if (c.bought) {
      EXPECT_EQ(record->active_item, c.tapped) << "the item is the one in use";
      EXPECT_TRUE(button->meta_data->selected);
      EXPECT_FALSE(button->price_text->gameObject().active_self()) << "an owned item shows no price";
    } else {
      EXPECT_NE(record->active_item, c.tapped);
      EXPECT_TRUE(button->price_text->gameObject().active_self());
    }
    const bool paid_in_coins = c.bought && c.owned == ItemID::none && c.placement[0] == '\0';
    EXPECT_EQ(run.Count("Can Afford it"), paid_in_coins ? 1 : 0);
    const int videos = run.SdkLines("\"call\":\"ShowRewardedVideo\"") - videos_before;
    if (c.placement[0]) {
      EXPECT_EQ(videos, 1);
      EXPECT_EQ(run.SdkLines(std::string("\"call\":\"ShowRewardedVideo\",\"placement\":\"") + c.placement + "\""), 1);
      EXPECT_EQ(run.SdkLines(std::string("\"event\":\"RewardedVideoRewarded\",\"placement\":\"") + c.placement + "\""),
                c.bought ? 1 : 0);
      EXPECT_EQ(run.screen->ITEM_TO_PURCHASE_BUTTON.get() == button, !c.bought)
          << "a failed video leaves the item waiting";
    } else {
      EXPECT_EQ(videos, 0);
    }
  }
}

TEST(StorePurchases, AWaitingVideoItemIsBoughtByALaterCoinVideoWhichAlsoPaysItsCoins) {
  StoreRun run([](LocalSdkSettings& s) {
    s.rewarded.outcome = RewardedOutcome::rewarded;
    s.rewarded.placements.push_back({"Skin_Store", RewardedOutcome::failed});
  });
  run.OpenStore([](SaveData& s) { s.coin_count = 20; });
  ASSERT_TRUE(run.Tap(ItemID::aladdin_boyfriend));
  run.Frames(30);
  EXPECT_EQ(run.screen->ITEM_TO_PURCHASE_BUTTON.get(), run.Item(ItemID::aladdin_boyfriend));
  ASSERT_TRUE(run.Press(run.screen->get_game_currency_rv_button->my_button.get()));
  run.Frames(120);
  const SaveData disk = run.OnDisk();
  EXPECT_TRUE(StoreRun::Owns(disk, ItemCategoryID::him, ItemID::aladdin_boyfriend));
  EXPECT_EQ(disk.coin_count, 20 + StoreUIWidget::CURRENCY_RV_REWARD_AMOUNT);
  EXPECT_EQ(run.screen->ITEM_TO_PURCHASE_BUTTON.get(), nullptr);
}

// The 400 coins are the player's when the video pays: closing the store
// while they fly loses none, and the counter shows them all at once.
TEST(StoreCoinVideo, ClosingTheStoreWhileTheCoinsFlyKeepsAllFourHundred) {
  StoreRun run;
  run.OpenStore([](SaveData& s) { s.coin_count = 35; });
  EXPECT_EQ(run.screen->get_game_currency_rv_button->main_text->text, "<sprite=0>400");
  ASSERT_TRUE(run.Press(run.screen->get_game_currency_rv_button->my_button.get()));
  ASSERT_TRUE(run.RunUntil([&] { return run.Find("Coins granted: 400 (store video)") != nullptr; }, 200));
  EXPECT_EQ(run.SdkLines("\"event\":\"RewardedVideoRewarded\",\"placement\":\"Store_Gems\""), 1);
  EXPECT_EQ(run.OnDisk().coin_count, 435) << "saved before a single coin has landed";
  EXPECT_EQ(run.Count("VideoAdRewardedListener Store_Gems , SUCCESS"), 1);
  EXPECT_TRUE(run.screen->genericIndicationWidget->IsShowing());
  EXPECT_EQ(run.screen->genericIndicationWidget->main_text->text, "REWARD +<sprite=0>400");

  run.Frames(30);  // the pieces are up, none has landed
  MoneyCountDisplayWidget* counter = run.screen->moneyCountDisplayWidget.get();
  ASSERT_EQ(run.screen->coinParticleSystem->flights_in_progress(), 1);
  EXPECT_EQ(counter->shown_count(), 35) << "the counter holds the flying coins back";
  ASSERT_TRUE(run.Press(run.screen->close_button.get()));
  EXPECT_FALSE(run.store->is_open());
  EXPECT_EQ(run.OnDisk().coin_count, 435);
  EXPECT_EQ(counter->coins_arriving(), 0);
  EXPECT_EQ(counter->shown_count(), 435);

  // Opened again, nothing is paid twice.
  ASSERT_TRUE(run.Press("store_button"));
  run.Frames(200);
  EXPECT_EQ(run.OnDisk().coin_count, 435);
  EXPECT_EQ(run.CountStartingWith("Coins granted: "), 1);
}

TEST(StoreCoinVideo, AFlightThatLandsCountsTheCounterUpToTheSavedTotal) {
  StoreRun run;
  run.OpenStore([](SaveData& s) { s.coin_count = 0; });
  ASSERT_TRUE(run.Press(run.screen->get_game_currency_rv_button->my_button.get()));
  ASSERT_TRUE(run.RunUntil([&] { return run.Find("Coins granted: 400 (store video)") != nullptr; }, 200));
  run.Frames(200);
  EXPECT_EQ(run.screen->coinParticleSystem->flights_in_progress(), 0);
  EXPECT_EQ(run.screen->moneyCountDisplayWidget->shown_count(), 400);
  EXPECT_EQ(run.OnDisk().coin_count, 400);
}

// Boyfriend content may be off (a player who chose fun and fashion): the
// store leaves his tab out and numbers the others from 0 without a gap.
TEST(StoreTabs, TheBoyfriendTabOnlyWhereHeMayBeShownAndTheIndicesStayConsecutive) {
  for (const bool boyfriend : {true, false}) {
    SCOPED_TRACE(boyfriend ? "boyfriend content on" : "boyfriend content off");
    StoreRun run;
    run.Open([&](SaveData& s) {
      s.player_selected_game_goal_censored =
          boyfriend ? SaveData::PlayerSelectedGameGoal::boyfriend : SaveData::PlayerSelectedGameGoal::fun_and_fashion;
    });
    LevelManager* levels = LevelManager::instance;
    ASSERT_NE(levels, nullptr);
    auto set = std::make_shared<LevelIndexDataSet_SO>(*levels->levelIndexDataSet_SO);
    set->allow_player_select_game_goal_censored = true;
    levels->levelIndexDataSet_SO.Reset(set);
    ASSERT_TRUE(run.Press("store_button"));
    run.Frames(2);
    std::vector<StoreManager*> stores;
    run.w->FindAll<StoreManager>(stores, true);
    run.store = stores.front();
    run.screen = run.store->storeUIWidget.get();

    std::vector<ItemCategoryID> shown;
    for (std::size_t i = 0; i < run.screen->tabs.size(); ++i) {
      const TabContentData& tab = run.screen->tabs[i];
      EXPECT_EQ(tab.tab_index, int(i));
      EXPECT_EQ(tab.tabButtonWidget->tab_index, int(i));
      shown.push_back(tab.category());
    }
    std::vector<ItemCategoryID> expected = {ItemCategoryID::dance, ItemCategoryID::color, ItemCategoryID::character,
                                            ItemCategoryID::mount, ItemCategoryID::meta_item};
    if (boyfriend) expected.insert(expected.begin(), ItemCategoryID::him);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(run.screen->active_tab_index(), 0);
    // Tab 0's item in use is chosen again at every opening, and saved.
    EXPECT_NE(run.Find("Do something with already purchased item"), nullptr);
  }
}

// The catalogue is shared by every level: flags an earlier save left on it
// (bought before a data reset) never show as owned.
TEST(StoreOwnership, OnlyTheSaveInUseOwnsItemsAndHiddenOnesShowOnceOwned) {
  StoreRun run;
  run.Open([](SaveData& s) {
    s.coin_count = 0;
    s.storeSaveData.PurchaseItem(ItemCategoryID::him, ItemID::elf_boyfriend, false);
  });
  std::vector<StoreManager*> stores;
  run.w->FindAll<StoreManager>(stores, true);
  ASSERT_EQ(stores.size(), 1u);
  CategorizedItems* him = stores.front()->storeItemsDataSet_SO->GetCategorizedItems(ItemCategoryID::him);
  ASSERT_NE(him, nullptr);
  StoreItemMetaData_SO* ken = him->GetItemMetaData(ItemID::ken_boyfriend);
  ken->purchased = true;
  ken->selected = true;

  ASSERT_TRUE(run.Press("store_button"));
  run.Frames(2);
  run.store = stores.front();
  run.screen = run.store->storeUIWidget.get();
  EXPECT_FALSE(ken->purchased);
  EXPECT_FALSE(ken->selected);
  StoreItemButtonWidget* ken_button = run.Item(ItemID::ken_boyfriend);
  EXPECT_TRUE(ken_button->price_text->gameObject().active_self());
  EXPECT_FALSE(ken_button->item_selected_image->gameObject().active_self());
  EXPECT_EQ(ken_button->price_text->text, "$2500  <sprite=0>");

  // Hidden and blacked-out items have no button until they are owned; the
  // elf is owned, so he shows with his picture alone.
  EXPECT_FALSE(run.Item(ItemID::santa_boyfriend)->gameObject().active_self());
  EXPECT_FALSE(run.Item(ItemID::mario_boyfriend)->gameObject().active_self());
  StoreItemButtonWidget* elf = run.Item(ItemID::elf_boyfriend);
  EXPECT_TRUE(elf->gameObject().active_self());
  EXPECT_TRUE(elf->icon_only_image->gameObject().active_self());
  EXPECT_FALSE(elf->price_text->gameObject().active_self());
  EXPECT_EQ(run.Item(ItemID::aladdin_boyfriend)->price_text->text, "<color=#ffb700><sprite=4> FREE");
}

TEST(StoreOwnership, WithNoVideoToShowFreeItemsAndTheCoinVideoAreOff) {
  StoreRun run([](LocalSdkSettings& s) { s.rewarded.available = false; });
  run.OpenStore();
  run.Frames(5);
  StoreItemButtonWidget* free_item = run.Item(ItemID::aladdin_boyfriend);
  EXPECT_FALSE(free_item->my_button->IsInteractable());
  EXPECT_FLOAT_EQ(free_item->price_text->color.a, 0.5f);
  EXPECT_FALSE(run.screen->get_game_currency_rv_button->my_button->IsInteractable());
  EXPECT_TRUE(run.Item(ItemID::ken_boyfriend)->my_button->IsInteractable()) << "coin items stay on";
}

// The grid scrolls under a finger: a drag that starts on an item moves the
// page and buys nothing.
TEST(StoreScroll, AFingerDraggingTheGridScrollsItAndBuysNothing) {
  StoreRun run;
  run.OpenStore([](SaveData& s) { s.coin_count = 100000; });
  run.Frames(2);
  ScrollView* page = run.screen->active_tab()->scroll_view.get();
  StoreItemButtonWidget* item = run.Item(ItemID::prince_charming_boyfriend);
  UiLocation where;
  ASSERT_TRUE(run.w->Service<UiService>().Locate(item->gameObject(), where));
  glm::vec2 finger = where.element.ScreenRect().center();
  Input& input = run.w->input();
  input.FingerDown(0, finger);
  run.Frames(1);
  for (int i = 0; i < 20; ++i) {
    finger.y += 20.0f;  // the thumb pushes the grid up
    input.FingerMove(0, finger);
    run.Frames(1);
  }
  input.FingerUp(0, finger);
  run.Frames(5);
  EXPECT_GT(page->ScrolledFraction().y, 0.0f);
  EXPECT_EQ(run.Count("ItemButtonClicked item_prince_charming_boyfriend"), 0);
  EXPECT_EQ(run.OnDisk().coin_count, 100000);
  EXPECT_FALSE(item->meta_data->purchased);
}

// A catalogue is checked as it is loaded: prices are whole coins, and a
// store needs something to show.
TEST(StorePreview, ADragAcrossThePictureTurnsTheStage) {
  // Half the screen's width is a half turn: 270 of 1080 px to the left is a
  // quarter turn (against a store left alone as long, as the stage turns
  // by itself).
  double yaw[2] = {0.0, 0.0};
  for (const bool drag : {false, true}) {
    StoreRun run;
    run.OpenStore();
    World& world = *run.w.world;
    const std::string store = run.store->gameObject().Path();
    GameObject* picture = world.FindObject(store + "/canvas/screen/preview/picture");
    ASSERT_NE(picture, nullptr);
    const glm::vec2 middle = picture->GetComponent<RectLayout>()->ScreenRect().center();
    if (drag) {
      world.input().FingerDown(3, middle);
      run.Frames(1);
      world.input().FingerMove(3, middle - glm::vec2(135.0f, 0.0f));
      run.Frames(1);
      world.input().FingerMove(3, middle - glm::vec2(270.0f, 0.0f));
      run.Frames(1);
      world.input().FingerUp(3, middle - glm::vec2(270.0f, 0.0f));
      run.Frames(1);
    } else {
      run.Frames(4);
    }
    yaw[drag] = world.FindObject(store + "/stage/turntable")->transform().LocalEulerAngles().y;
    EXPECT_TRUE(run.store->is_open()) << "the drag taps nothing";
  }
  EXPECT_NEAR(std::remainder(yaw[1] - yaw[0], 360.0), 90.0, 0.5);
}

TEST(StoreContent, AFractionalPriceAndACatalogueWithNothingToShowAreContentFaults) {
  test::TestContent content;
  content.Data("store/categories/dance", R"({"type": "ItemCategoryMetaData_SO", "itemCategoryID": "dance"})");
  content.Data("store/items/half", R"({"type": "StoreItemMetaData_SO", "itemCategoryID": "dance",
      "itemID": "robot_dance", "purchaseMethod": "game_currency", "price": 99.5})");
  content.Data("store/items/whole", R"({"type": "StoreItemMetaData_SO", "itemCategoryID": "dance",
      "itemID": "chicken_dance", "purchaseMethod": "game_currency", "price": 300})");
  content.Data("store/hidden_catalogue", R"({"type": "StoreItemsDataSet_SO", "categorizedItems": [
      {"itemCategoryMetaData_SO": "store/categories/dance", "items": ["store/items/whole"],
       "show_in_the_store": false}]})");
  content.Data("store/empty_catalogue", R"({"type": "StoreItemsDataSet_SO", "categorizedItems": [
      {"itemCategoryMetaData_SO": "store/categories/dance", "items": []}]})");
  content.Data("store/good_catalogue", R"({"type": "StoreItemsDataSet_SO", "categorizedItems": [
      {"itemCategoryMetaData_SO": "store/categories/dance", "items": ["store/items/whole"]}]})");
  test::TestWorld w(content.root());
  std::vector<std::string> faults;
  for (const FieldError& e : w->content().CheckAll()) faults.push_back(e.file + ": " + e.message);
  auto faulted = [&](const std::string& file, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return f.find(file) != std::string::npos && f.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(faulted("items/half", "\"price\" 99.5 is not a whole number of coins"));
  EXPECT_TRUE(faulted("hidden_catalogue", "the store would show only its close button"));
  EXPECT_TRUE(faulted("empty_catalogue", "the store would show only its close button"));
  EXPECT_FALSE(faulted("good_catalogue", ""));
  EXPECT_FALSE(faulted("items/whole", ""));
}

}  // namespace
}  // namespace lumi
