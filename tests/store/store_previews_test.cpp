// What the store shows beside its buttons: the preview a mini-game connects
// in place of the turning stage (it hears every item chosen, a makeup set
// bought with the makeup placement), a model inside an item button that
// takes its selected pose while its item is in use, and the two poses of a
// placeable model.
#include <gtest/gtest.h>

#include <vector>

#include "levelend/after_level_run.h"
#include "platform/game_object.h"
#include "store/placeable_widget.h"
#include "store/store_manager.h"
#include "store/store_selection_display_widget.h"
#include "store/store_ui_widget.h"

namespace lumi {
namespace {

// Checks that what the store shows beside its buttons follows the item in use. Two tests boot a
// level, open the store through its button and act by real presses, using ButtonOf to find an
// item's button; the last needs only a bare world and one model. Opening the store already reports
// an item, so a preview that should hear it has to be connected before OpenStore runs. OpenStore
// gives null when the world holds no StoreManager, which callers assert on before going further.
StoreManager* OpenStore(test::AfterLevelRun& run) {
  EXPECT_TRUE(run.Press("store_button")) << run.last_error;
  run.Frames(2);
  std::vector<StoreManager*> stores;
  run.w->FindAll<StoreManager>(stores, true);
  return stores.empty() ? nullptr : stores.front();
}

// Searches the tabs in order and returns the first button whose item matches, or null if no tab
// has it. The tabs must already be built, so call it only after the store has opened.
StoreItemButtonWidget* ButtonOf(StoreUIWidget& screen, ItemID id) {
  for (const TabContentData& tab : screen.tabs) {
    for (const Ref<StoreItemButtonWidget>& b : tab.buttons) {
      if (b->meta_data->itemID == id) return b.get();
    }
  }
  return nullptr;
}

TEST(StorePreviews, AConnectedPreviewHearsEachItemChosenAndAMakeupSetAsksForTheMakeupVideo) {
  test::AfterLevelRun run;
  // Gold costs 400 of these 700 coins and leaves 300. Rainbow is paid for by a video, so 300 is
  // also the final balance on the disk.
  run.Open([](SaveData& s) { s.coin_count = 700; });
  std::vector<StoreManager*> stores;
  run.w->FindAll<StoreManager>(stores, true);
  ASSERT_EQ(stores.size(), 1u);
  GameObject& relay_object = run.w->CreateObject("makeup_preview");
  auto& relay = relay_object.AddComponent<RelayStoreSelectionDisplayWidget>();
  std::vector<ItemID> heard;
  relay.Connect([&](const StoreItemMetaData_SO& item) { heard.push_back(item.itemID); });
  // Set before the store opens; connected later, the preview would miss the boyfriend reported at
  // the opening and heard would start one item short.
  stores.front()->item3DDisplayWidget = &relay;

  StoreManager* store = OpenStore(run);
  ASSERT_NE(store, nullptr);
  StoreUIWidget& screen = *store->storeUIWidget;
  ASSERT_EQ(heard, std::vector<ItemID>{ItemID::normal_boyfriend}) << "tab 0's item in use, at the opening";
  // The tab is looked up by category because its index isn't fixed: the tabs are numbered without
  // gaps, so leaving out the boyfriend tab moves the makeup tab down by one.
  const int makeup = int(std::find_if(screen.tabs.begin(), screen.tabs.end(),
                                      [](const TabContentData& t) { return t.category() == ItemCategoryID::color; }) -
                         screen.tabs.begin());
  // Showing a tab reports its item in use, which is why default_makeup is heard although no test
  // line presses its button.
  ASSERT_TRUE(run.Press(screen.tabs[std::size_t(makeup)].tabButtonWidget->my_button.get()));
  ASSERT_TRUE(run.Press(ButtonOf(screen, ItemID::gold_makeup)->my_button.get()));  // 400 coins
  ASSERT_TRUE(run.Press(ButtonOf(screen, ItemID::rainbow_makeup)->my_button.get()));
  // Gives the video time to finish, since the rainbow set is paid for by its reward and not at the
  // tap.
  run.Frames(120);
  EXPECT_EQ(run.SdkLines("\"call\":\"ShowRewardedVideo\",\"placement\":\"MakeUp_Tool\""), 1);
  const std::vector<ItemID> expected = {ItemID::normal_boyfriend, ItemID::default_makeup, ItemID::gold_makeup,
                                        ItemID::rainbow_makeup};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(run.OnDisk().coin_count, 300);
  // The game closes the store as its close button would.
  screen.CloseClicked();
  EXPECT_FALSE(store->is_open());
}

TEST(StorePreviews, AModelInsideAButtonTakesTheSelectedPoseWhileItsItemIsInUse) {
  test::AfterLevelRun run;
  run.Open();
  StoreManager* store = OpenStore(run);
  ASSERT_NE(store, nullptr);
  StoreUIWidget& screen = *store->storeUIWidget;
  StoreItemButtonWidget* normal = ButtonOf(screen, ItemID::normal_boyfriend);
  StoreItemButtonWidget* ken = ButtonOf(screen, ItemID::ken_boyfriend);

  GameObject& insert_object = run.w->CreateObject("insert");
  GameObject& mesh = run.w->CreateObject("mesh", &insert_object.transform());
  GameObject& selected = run.w->CreateObject("selected", &insert_object.transform());
  GameObject& unselected = run.w->CreateObject("unselected", &insert_object.transform());
  // The two poses differ in both height and scale (10 and 1.2 against -5 and 0.8), so the checks
  // below can tell which one the mesh took.
  selected.transform().SetLocalPose({0, 10, 0}, glm::quat(glm::radians(glm::vec3(0, 30, 0))), glm::vec3(1.2f));
  unselected.transform().SetLocalPose({0, -5, 0}, glm::quat(1, 0, 0, 0), glm::vec3(0.8f));
  auto& insert = insert_object.AddComponent<MeshVisualInsertWidget>();
  insert.internal_mesh_holder = &mesh.transform();
  insert.selected_positioning_transform = &selected.transform();
  insert.unselected_positioning_transform = &unselected.transform();

  // SetUp moves the insert under the button at local zero and poses the mesh at once from the
  // button's present state. Only the mesh takes the selected or unselected pose; the insert itself
  // stays at the button's origin.
  insert.SetUp(*normal);
  EXPECT_EQ(insert_object.transform().parent(), &normal->transform());
  EXPECT_EQ(insert_object.transform().local_position(), glm::vec3(0.0f));
  EXPECT_EQ(mesh.transform().local_position(), glm::vec3(0, 10, 0)) << "the boyfriend in use";
  EXPECT_FLOAT_EQ(mesh.transform().local_scale().x, 1.2f);

  // Another boyfriend chosen: this button redraws unselected, and the
  // model follows.
  run.Save().storeSaveData.PurchaseItem(ItemCategoryID::him, ItemID::ken_boyfriend, false);
  // The store is already open, so the catalogue's flag is set by hand along with the save's
  // record. The press below then chooses ken as an owned item instead of trying to buy him.
  ken->meta_data->purchased = true;
  ASSERT_TRUE(run.Press(ken->my_button.get()));
  EXPECT_EQ(mesh.transform().local_position(), glm::vec3(0, -5, 0));
  EXPECT_FLOAT_EQ(mesh.transform().local_scale().x, 0.8f);

  // Switched off, it stops listening; on again, it reacts again.
  insert_object.SetActive(false);
  // This makes normal the item in use again, yet the mesh keeps its unselected height of -5
  // because the insert is switched off.
  ASSERT_TRUE(run.Press(normal->my_button.get()));
  EXPECT_EQ(mesh.transform().local_position(), glm::vec3(0, -5, 0));
  insert_object.SetActive(true);
  // Normal is already in use from the press made while the insert was off, so ken is chosen first
  // to make the next press a real change for normal's button.
  ASSERT_TRUE(run.Press(ken->my_button.get()));
  ASSERT_TRUE(run.Press(normal->my_button.get()));
  EXPECT_EQ(mesh.transform().local_position(), glm::vec3(0, 10, 0));
}

TEST(StorePreviews, APlaceableTakesAndRecordsItsStoreAndWorldPoses) {
  test::TestWorld w;
  auto data = std::make_shared<PlaceableData_SO>();
  data->item_id = ItemID::lava_lamp;
  data->storePlacementData = {{0, 0.2f, 0}, {0, 30, 0}, glm::vec3(1.5f)};
  data->world_placement_data = {{2, 0, 1}, {0, 90, 0}, glm::vec3(1.0f)};
  GameObject& model = w->CreateObject("lava_lamp");
  auto& placeable = model.AddComponent<PlaceableWidget>();
  // The widget shares this data object with the test, so what SetPlacementData records can be read
  // back through data.
  placeable.placeableData_SO.Reset(data);

  placeable.ApplyPlacementData(PlacementType::store);
  EXPECT_EQ(StorePlacementData::Of(model.transform()).local_position, glm::vec3(0, 0.2f, 0));
  EXPECT_FLOAT_EQ(model.transform().local_scale().x, 1.5f);
  // Applied over the store pose, so the scale must go from 1.5 back to 1.0; nothing of the earlier
  // pose may remain.
  placeable.ApplyPlacementData(PlacementType::world);
  EXPECT_EQ(model.transform().local_position(), glm::vec3(2, 0, 1));
  EXPECT_FLOAT_EQ(model.transform().local_scale().x, 1.0f);

  // Moved by hand and recorded as the store pose; the world pose stays.
  model.transform().SetLocalPosition({0, 1, 0});
  // Works the other way from ApplyPlacementData: the model's present position (0, 1, 0) replaces
  // the (0, 0.2, 0) held in the store half of the data.
  placeable.SetPlacementData(PlacementType::store);
  EXPECT_EQ(data->storePlacementData.local_position, glm::vec3(0, 1, 0));
  EXPECT_EQ(data->world_placement_data.local_position, glm::vec3(2, 0, 1));
}

}  // namespace
}  // namespace lumi
