// The special object the Lumi carries in a key-item level (an egg, big ears,
// a sunflower...): good rings grow it, bad rings and gates shrink it, and at
// the finish the scenario reads how far it grew.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/mount_ids.h"
#include "keyitems/key_item_ids.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "track/gate_ids.h"

namespace lumi {

class CharacterStructureWidget;

// On each key item a character can be given (its `key_items` list); only the
// active one is shown. When first active it sets itself up and starts at
// `start_progress` of `max_score`. Authored fields:
//   "keyItemID": "dragon_egg",
//   "visual_holder": "egg",               what grows
//   "max_score": 100, "start_progress": 0.1,
//   "min_ref_point": "egg_small", "max_ref_point": "egg_big"
//       the visual's local position and scale at score 0 and at max_score
//   "display_renderer": "egg/shell",      flashes good or bad (optional)
//   "MY_MAIN_COLOR": "#FFFFFF", "good_overlay_color": "#3CFF5A", "bad_overlay_color": "#FF3030",
//   "contained_mount": "dragon",          what hatches from it at the finish
//   "flash_increment": true               plain ring increments flash too
// The score never leaves 0..max_score; the visual follows it within 0.25 s.
class KeyItemWidget : public Component {
  LUMI_COMPONENT(KeyItemWidget)
 public:
  KeyItemID keyItemID = KeyItemID::none;
  Ref<Transform> visual_holder;
  float max_score = 100.0f;
  float total_score = 0.0f;
  float start_progress = 0.1f;
  Ref<Transform> min_ref_point;
  Ref<Transform> max_ref_point;
  Ref<Renderer> display_renderer;
  Color MY_MAIN_COLOR = Color::White();
  Color good_overlay_color{0.0f, 1.0f, 0.0f, 1.0f};
  Color bad_overlay_color{1.0f, 0.0f, 0.0f, 1.0f};
  MountID contained_mount = MountID::none;
  bool flash_increment = true;

  template <class V>
  void Fields(V& v) {
    v("keyItemID", keyItemID);
    v("visual_holder", visual_holder);
    v("max_score", max_score);
    v("total_score", total_score);
    v("displayed_score", displayed_score, kFieldWriteOnly);
    v("start_progress", start_progress);
    v("min_ref_point", min_ref_point);
    v("max_ref_point", max_ref_point);
    v("display_renderer", display_renderer);
    v("MY_MAIN_COLOR", MY_MAIN_COLOR);
    v("good_overlay_color", good_overlay_color);
    v("bad_overlay_color", bad_overlay_color);
    v("contained_mount", contained_mount);
    v("flash_increment", flash_increment);
  }
  static void Operations(OperationTable<KeyItemWidget>& ops);
  // The operations every key item offers content, for the variants' own
  // tables.
  template <class T>
  static void AddKeyItemOperations(OperationTable<T>& ops) {
    ops.Add("Increment", &KeyItemWidget::Increment);
    ops.Add("SetCurrentProgress", &KeyItemWidget::SetCurrentProgress);
    ops.Add("IndicateFlash", &KeyItemWidget::IndicateFlash);
    ops.Add("Disable", &KeyItemWidget::Disable);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The animated score the visual shows, catching up with `total_score`.
  float displayed_score = 0.0f;
  // The renderer's own material copy that flashes; null without a renderer.
  std::shared_ptr<Material> material_instance;

  // ---- what variants override, in this order.
  // Takes the flash material and tints it like the level's first ring kind.
  virtual void SetUp();
  // Adds to the score (negative takes away), within 0..max_score; flashes
  // good for amount ≥ 0, bad below, when `flash_increment` is set.
  virtual void Increment(float amount);
  // Restarts the display routine from the score shown now.
  virtual void UpdateVisual();
  // Moves the shown score to the true one over 0.25 s, one step a frame.
  virtual Routine UpdateVisualRoutine();

  // A key-item gate: add and subtract increment, multiply and divide scale
  // the score (and always flash); a divide by 0, set and none do nothing.
  void ApplyScoreManipulation(GateProcess process, float amount);
  // total_score ÷ max_score: what the podium and egg scenarios judge.
  float GetCurrentProgress() const;
  // Both scores at once to `progress` × max_score, no animation.
  void SetCurrentProgress(float progress);
  // Flash good or bad and refresh.
  void IndicateFlash(bool good);
  void FlashColor(bool is_good);
  // Freezes the item for the finish: every routine stops, the component
  // switches off.
  void Disable();

  // The character carrying it, set when it is handed out.
  CharacterStructureWidget* my_characterStructureWidget() const { return owner_.get(); }
  void SetOwner(CharacterStructureWidget* owner);
  bool display_routine_running() const { return display_routine_.IsRunning(); }
  bool flash_routine_running() const { return flash_routine_.IsRunning(); }

  void OnFirstFrame() override;

 protected:
  // What the item shows of its score, called at every step of the display
  // routine and when the score is set at once. The base: the visual's local
  // position and scale blended from the small reference pose to the big one.
  // Items that grow the Lumi herself show their score every frame instead,
  // and leave this empty.
  virtual void ShowDisplayedScore();
  // The displayed score within 0..1 of the top (p), and the true one (q).
  float DisplayedShare() const;
  float ScoreShare() const;
  // The display routine forgets itself when it ends.
  void DisplayRoutineEnded() { display_routine_.Reset(); }
  void SetOverlay(const Color& color, float alpha);
  // The owner, when the item has one; a variant that needs her says once
  // that it has none and does nothing.
  CharacterStructureWidget* OwnerOrSayOnce(const char* what) const;

 private:
  Routine FlashRoutine(Color overlay);

  Ref<CharacterStructureWidget> owner_;
  RoutineHandle display_routine_;
  RoutineHandle flash_routine_;
};

}  // namespace lumi
