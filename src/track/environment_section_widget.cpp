/*
 * Plays a splash and its sound when the Lumi enters a water section.
 */
#include "track/environment_section_widget.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(EnvironmentSectionWidget)

namespace {
constexpr float kSplashVolume = 0.3f;
}

void EnvironmentSectionWidget::Triggered(Collider& other, Passer /*passer*/) {
  // The trigger rules do not look at the type, so touches on normal sections arrive here too and
  // end here.
  if (environmentType != EnvironmentType::water) return;
  Log::Info("{}: splash", gameObject().Path());
  VFXManager::Play(&VFXManager::water_splash, other.transform().Position());
  SoundsManager::Play(&SoundsManager::water_splash_sound, kSplashVolume);
}

}  // namespace lumi
