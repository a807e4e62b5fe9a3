// What shows the item in use beside the store: a turning stage with the
// chosen boyfriend or the Lumi dancing the chosen dance, or, for a screen
// another game opened, whatever that game does with the item.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "character/body_parts_database.h"
#include "character/character_structure_build_data.h"
#include "platform/animation/animator.h"
#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "store/placeable_widget.h"
#include "store/store_items_data_set.h"

namespace lumi {

class BoyfriendCharacterStructureWidget;
class CharacterStructureWidget;

// The base of every preview: the store calls SetUp with each item chosen.
class StoreSelectionDisplayWidget : public Component {
 public:
  virtual void SetUp(const StoreItemMetaData_SO& item_meta_data) = 0;
};

// The store's own preview, a small stage far from the level that a camera
// films for the store screen's picture (paths below it):
//   "item_holder": "turntable",        turned all the time by `rotation`
//   "rotation": [0, 180, 0],           degrees a second about its own axes
//   "heroine_template": "lumi",        the Lumi who dances; made under
//   "heroine_holder": "turntable/heroine",   this on creation, dressed in
//       the level's starting build (`heroine_build` outside a level)
//   "heroine_build": "builds/lumi_default",
//   "heroine_parts": "body_parts_database",
//   "character_animator": null,        the heroine's animator (found on her
//                                      body when not given)
//   "boyfriendCharacterStructureWidget": "turntable/boyfriend",
//   "my_camera": "camera", "preview_image": path of the store's image,
//   "picture_size": [816, 432],        the picture's pixels (the image's shape)
//   "placeableWidgetsDataSet_SO": "store/placeables"   models of items
// A boyfriend shows the boyfriend in use (he re-reads the save), a dance
// the Lumi dancing it; other items show nothing on the stage.
class Item3DDisplayWidget : public StoreSelectionDisplayWidget {
  LUMI_COMPONENT(Item3DDisplayWidget)
 public:
  Ref<Transform> item_holder;
  glm::vec3 rotation{0.0f, 180.0f, 0.0f};
  TemplateRef heroine_template{"lumi"};
  Ref<Transform> heroine_holder;
  Asset<CharacterStructureBuildData_SO> heroine_build;
  Asset<BodyPartsDatabase_SO> heroine_parts;
  Ref<Animator> character_animator;
  Ref<BoyfriendCharacterStructureWidget> boyfriendCharacterStructureWidget;
  Ref<Camera> my_camera;
  Ref<Image> preview_image;
  glm::vec2 picture_size{512.0f, 512.0f};
  Asset<PlaceableWidgetsDataSet_SO> placeableWidgetsDataSet_SO;

  template <class V>
  void Fields(V& v) {
    v("item_holder", item_holder);
    v("rotation", rotation);
    v("heroine_template", heroine_template);
    v("heroine_holder", heroine_holder);
    v("heroine_build", heroine_build);
    v("heroine_parts", heroine_parts);
    v("character_animator", character_animator);
    v("boyfriendCharacterStructureWidget", boyfriendCharacterStructureWidget);
    v("my_camera", my_camera);
    v("preview_image", preview_image);
    v("picture_size", picture_size);
    v("placeableWidgetsDataSet_SO", placeableWidgetsDataSet_SO);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  static constexpr const char* kDanceTrigger = "dance";
  static constexpr const char* kSelectedDanceParameter = "selected_dance";

  void SetUp(const StoreItemMetaData_SO& item_meta_data) override;
  // A copy of the first model of the list standing for the item, under
  // `parent`; null when the list has none.
  GameObject* GetPlaceableAsset(ItemID item, Transform* parent = nullptr);

  CharacterStructureWidget* heroine() const { return heroine_.get(); }
  // What the stage shows now: the category of the last item set up.
  ItemCategoryID showing() const { return showing_; }

  void OnCreate() override;
  void OnDestroy() override;
  void Tick() override;

 private:
  void MakeHeroine();
  void DressHeroine();
  void ShowHeroine(bool show);
  void ShowBoyfriend(bool show);

  Ref<CharacterStructureWidget> heroine_;
  bool heroine_dressed_ = false;
  std::shared_ptr<RenderTexture> picture_;
  ItemCategoryID showing_ = ItemCategoryID::none;
};

// A preview that hands each chosen item to whoever connected to it (the
// makeup game paints with the chosen colour set).
class RelayStoreSelectionDisplayWidget : public StoreSelectionDisplayWidget {
  LUMI_COMPONENT(RelayStoreSelectionDisplayWidget)
 public:
  using StoreItemMetaDataCallback = std::function<void(const StoreItemMetaData_SO&)>;

  void Connect(StoreItemMetaDataCallback callback) { storeItemMetaDataCallback = std::move(callback); }
  void SetUp(const StoreItemMetaData_SO& item_meta_data) override;

  StoreItemMetaDataCallback storeItemMetaDataCallback;
};

class StoreItemButtonWidget;

// A 3D model shown inside an item button: it hangs under the button and
// takes one pose while its item is in use and another otherwise.
class StoreButtonVisualInsertWidget : public Component {
 public:
  // Stores the button and places the insert on it.
  void SetUp(StoreItemButtonWidget& button);
  virtual void AttachAndLayout() = 0;
  virtual void ReactToButtonState() = 0;

  StoreItemButtonWidget* my_button() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Ref<StoreItemButtonWidget> my_button_;

 private:
  void Listen();
  void StopListening();
  int listener_ = 0;
  Ref<StoreItemButtonWidget> listening_to_;
};

//   "internal_mesh_holder": "mesh", "internal_renderer": "mesh/model",
//   "unselected_positioning_transform": "poses/unselected",
//   "selected_positioning_transform": "poses/selected"
class MeshVisualInsertWidget : public StoreButtonVisualInsertWidget {
  LUMI_COMPONENT(MeshVisualInsertWidget)
 public:
  Ref<Transform> internal_mesh_holder;
  Ref<Renderer> internal_renderer;
  Ref<Transform> unselected_positioning_transform;
  Ref<Transform> selected_positioning_transform;

  template <class V>
  void Fields(V& v) {
    v("internal_mesh_holder", internal_mesh_holder);
    v("internal_renderer", internal_renderer);
    v("unselected_positioning_transform", unselected_positioning_transform);
    v("selected_positioning_transform", selected_positioning_transform);
  }

  // Under the button at its origin, unscaled and unturned, shown, then posed.
  void AttachAndLayout() override;
  // The selected or unselected pose onto the mesh holder.
  void ReactToButtonState() override;
};

}  // namespace lumi
