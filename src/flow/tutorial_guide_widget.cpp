/*
 * Holds the run back while the tutorial is open: `Activate` shows the object and keeps the camera
 * it switched off, and `CloseSystem` undoes that, starts the run and hides the object last.
 */
#include "flow/tutorial_guide_widget.h"

#include "flow/assets_manager.h"
#include "flow/game_play_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TutorialGuideWidget)
LUMI_REGISTER_COMPONENT(TutorialIndicationWidget)

void TutorialGuideWidget::Operations(OperationTable<TutorialGuideWidget>& ops) {
  ops.Add("CloseSystem", &TutorialGuideWidget::CloseSystem);
}

void TutorialGuideWidget::Activate(Camera* requirements_camera) {
  is_open_ = true;
  gameObject().SetActive(true);
  requirements_camera_ = requirements_camera;
  if (requirements_camera) requirements_camera->SetEnabled(false);
}

void TutorialGuideWidget::CloseSystem() {
  // A second close must do nothing, or the run would be started twice.
  if (!is_open_) return;
  is_open_ = false;
  if (SaveDataManager* save = SaveDataManager::saveDataManager) {
    save->save_data.main_tutorial_given = true;
    save->saveGame();
  }
  if (AssetsManager* assets = AssetsManager::MyAssets; assets && assets->main_canvas) {
    assets->main_canvas->SetEnabled(true);
  }
  if (requirements_camera_) requirements_camera_->SetEnabled(true);
  if (GamePlayManager* flow = GamePlayManager::instance) {
    flow->ActuallStartGamePlay();
  } else {
    Log::Write("TutorialGuideWidget: no level flow to start the run");
  }
  gameObject().SetActive(false);
}

void TutorialIndicationWidget::OnFirstFrame() {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  // The stored index counts from 0: index 2 is level 3 and keeps the label, index 3 is level 4 and
  // hides it. Without a save the level counts as 1.
  const int level_number = (save ? save->save_data.fake_current_level_index : 0) + 1;
  if (level_number > 3) gameObject().SetActive(false);
}

}  // namespace lumi
