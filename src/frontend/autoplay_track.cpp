#include "frontend/autoplay_track.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "bot/bot_controller_widget.h"
#include "frontend/autoplay.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "player/camera_controller.h"
#include "player/jump_item_widget.h"
#include "player/lumi_character_controller_widget.h"
#include "player/rigidbody_mover_widget.h"
#include "track/alerted_enemy_widget.h"
#include "track/bomb_widget.h"
#include "track/choice_meta_data_widget.h"
#include "track/circular_conveyor_widget.h"
#include "track/enemy_widget.h"
#include "track/layout_widget.h"
#include "track/wand_gallery_section_widget.h"
#include "track/weapon_controller_widget.h"

namespace lumi {

namespace {

// Her body's half width, and the room she keeps beyond it when steering
// clear.
constexpr float kBodyRadius = 0.3f;
constexpr float kClearMargin = 0.2f;
// A creature comes at her: she keeps this much further from where it stands.
constexpr float kCreatureReach = 0.9f;
// She is past a hazard once her body is this far beyond its far side.
constexpr float kPastHazard = 0.6f;
// Hazards further ahead than this are not looked at yet.
constexpr float kLookAhead = 14.0f;
// Candidates for her sideways place, this far apart.
constexpr float kSteerStep = 0.05f;

// One hazard as the section sees it: where it will be across and along the
// section when she gets there.
struct Danger {
  float min_x, max_x, min_z, max_z;
  const GameObject* object;
};

void AddDanger(const Transform& frame, const Aabb& box, float pad, const GameObject& object,
               std::vector<Danger>& out) {
  Danger d{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           -std::numeric_limits<float>::max(), &object};
  for (float x : {box.min.x, box.max.x}) {
    for (float z : {box.min.z, box.max.z}) {
      const glm::vec3 local = frame.InverseTransformPoint({x, 0.0f, z});
      d.min_x = std::min(d.min_x, local.x - pad);
      d.max_x = std::max(d.max_x, local.x + pad);
      d.min_z = std::min(d.min_z, local.z - pad);
      d.max_z = std::max(d.max_z, local.z + pad);
    }
  }
  out.push_back(d);
}

Aabb Shifted(Aabb box, const glm::vec3& by) {
  box.min += by;
  box.max += by;
  return box;
}

// The hazards of `section` that can still touch the Lumi, `arrival`
// seconds from now.
std::vector<Danger> DangersOf(const GameObject& section, double arrival) {
  std::vector<Danger> out;
  const Transform& frame = section.transform();
  std::vector<EnemyWidget*> obstacles;
  section.GetComponentsInChildren<EnemyWidget>(obstacles, false);
  for (EnemyWidget* obstacle : obstacles) {
    const Collider* collider = obstacle->GetComponent<Collider>();
    if (obstacle->bot_mode || !collider || !collider->IsActiveAndEnabled()) continue;
    glm::vec3 shift(0.0f);
    // A moving obstacle is where its mover will have taken it.
    if (const RigidbodyMoverWidget* mover = obstacle->gameObject().GetComponentInParent<RigidbodyMoverWidget>()) {
      const Transform& body = mover->rigidbody_to_move ? *mover->rigidbody_to_move : mover->transform();
      shift = mover->PositionAfter(arrival) - body.Position();
    }
    AddDanger(frame, Shifted(BoundsOf(collider->ComputeWorldShape()), shift), 0.0f, obstacle->gameObject(), out);
  }
  std::vector<AlertedEnemyWidget*> creatures;
  section.GetComponentsInChildren<AlertedEnemyWidget>(creatures, false);
  for (AlertedEnemyWidget* creature : creatures) {
    const Collider* collider = creature->GetComponent<Collider>();
    if (creature->target_type != "Player" || !collider || !collider->IsActiveAndEnabled()) continue;
    AddDanger(frame, BoundsOf(collider->ComputeWorldShape()), kCreatureReach, creature->gameObject(), out);
  }
  std::vector<BombWidget*> bombs;
  section.GetComponentsInChildren<BombWidget>(bombs, false);
  for (BombWidget* bomb : bombs) {
    const Collider* collider = bomb->GetComponent<Collider>();
    if (bomb->triggered || !collider || !collider->IsActiveAndEnabled()) continue;
    AddDanger(frame, BoundsOf(collider->ComputeWorldShape()), 0.0f, bomb->gameObject(), out);
  }
  return out;
}

// How far `x` keeps her body's middle from the danger's sides (negative:
// inside it).
float Clearance(float x, const Danger& d) {
  if (x < d.min_x) return d.min_x - x;
  if (x > d.max_x) return x - d.max_x;
  return -std::min(x - d.min_x, d.max_x - x);
}

// Where to steer with `dangers` ahead: clear of all of them, as near to
// `preferred` as that allows (the farthest from them when nothing is
// clear); playing badly, into the nearest.
float TargetFor(const std::vector<Danger>& dangers, bool want_good, float preferred, float lo, float hi) {
  if (!want_good) {
    const Danger* nearest = &dangers.front();
    for (const Danger& d : dangers) {
      if (d.min_z < nearest->min_z) nearest = &d;
    }
    return std::clamp(0.5f * (nearest->min_x + nearest->max_x), lo, hi);
  }
  const float need = kBodyRadius + kClearMargin;
  float best = preferred, best_gap = std::numeric_limits<float>::max();
  float widest = preferred, widest_clearance = -std::numeric_limits<float>::max();
  for (float x = lo; x <= hi + 1e-4f; x += kSteerStep) {
    float clearance = std::numeric_limits<float>::max();
    for (const Danger& d : dangers) clearance = std::min(clearance, Clearance(x, d));
    if (clearance > widest_clearance) {
      widest_clearance = clearance;
      widest = x;
    }
    if (clearance >= need && std::abs(x - preferred) < best_gap) {
      best_gap = std::abs(x - preferred);
      best = x;
    }
  }
  return best_gap < std::numeric_limits<float>::max() ? best : widest;
}

// Seconds she takes to run `distance` at full speed.
double ArrivalSeconds(const LumiCharacterControllerWidget& runner, float distance) {
  const float speed = runner.GetMovementSpeed();
  return speed > 0.0f ? std::max(0.0, double(distance) / double(speed)) : 0.0;
}

// The option a turntable carries that she wants, and where it will be when
// she reaches it (in the section's frame).
TrackSteer TurntableSteer(const LumiCharacterControllerWidget& runner, const ChoiceMetaDataWidget& record,
                          const CircularConveyorWidget& turntable, bool want_good) {
  TrackSteer steer;
  const BotChoiceData* wanted = nullptr;
  for (const BotChoiceData& option : record.botChoicePair.botChoiceDatas) {
    if (option.is_good_choice == want_good && option.choice_point) {
      wanted = &option;
      break;
    }
  }
  if (!wanted) return steer;
  const Transform& frame = record.gameObject().transform();
  const float her_z = frame.InverseTransformPoint(runner.transform().Position()).z;
  const Transform& point = *wanted->choice_point;
  glm::vec3 at = point.Position();
  // Where it meets her depends on when: a few rounds of "where will it be
  // when I get to where it will be".
  for (int i = 0; i < 3; ++i) {
    const float ahead = frame.InverseTransformPoint(at).z - her_z;
    at = turntable.PositionAfter(point, float(ArrivalSeconds(runner, ahead)));
  }
  steer.active = true;
  steer.target = frame.InverseTransformPoint(at).x;
  steer.what = &point.gameObject();
  steer.how = "times a run into";
  return steer;
}

}  // namespace

TrackSteer SteerOnTrack(const LumiCharacterControllerWidget& runner, const LayoutWidget& layout, bool want_good,
                        const ChoiceMetaDataWidget* next_record, float next_target) {
  TrackSteer steer;
  const float lo = runner.x_lower_limit, hi = runner.x_upper_limit;
  if (next_record) {
    if (const CircularConveyorWidget* turntable =
            next_record->gameObject().GetComponentInChildren<CircularConveyorWidget>()) {
      return TurntableSteer(runner, *next_record, *turntable, want_good);
    }
  }
  const glm::vec3 her = runner.transform().Position();
  for (const auto& entry : layout.RAW_choiceMetaDataWidgets) {
    const ChoiceMetaDataWidget* record = entry.get();
    if (!record || record->is_bot_choice) continue;
    // The next choice comes first: it is the run's to steer for.
    if (next_record && record == next_record) break;
    if (next_record && record->percentage_pos > next_record->percentage_pos) break;
    const GameObject& section = record->gameObject();
    if (!section.active_in_hierarchy()) continue;
    const float her_z = section.transform().InverseTransformPoint(her).z;
    if (her_z < -kLookAhead) break;
    std::vector<Danger> dangers = DangersOf(section, ArrivalSeconds(runner, -her_z));
    std::erase_if(dangers, [her_z](const Danger& d) { return her_z > d.max_z + kBodyRadius + kPastHazard; });
    if (dangers.empty()) continue;
    steer.active = true;
    steer.target = TargetFor(dangers, want_good, next_record ? next_target : 0.0f, lo, hi);
    steer.what = &section;
    steer.how = want_good ? "steers clear of" : "runs into";
    return steer;
  }
  return steer;
}

// --------------------------------------------------------------- screens --

namespace {

// A jump item carries her: the finger stays down, so she runs on when she
// lands.
class JumpScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "a jump carries the Lumi"; }
  bool Showing(AutoplayContext&) override { return JumpItemWidget::CarryingLumi() != nullptr; }
  void Act(AutoplayContext&) override {}
};

// The wand gallery: a finger down away from the hand, slid so the wand's
// tip comes onto the bubble of the kind wanted; then lifted, so the run
// takes a fresh finger.
class WandGalleryScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the wand gallery"; }
  bool Showing(AutoplayContext&) override { return WandGallerySectionWidget::Running() != nullptr || aiming_; }

  void Act(AutoplayContext& c) override {
    WandGallerySectionWidget* gallery = WandGallerySectionWidget::Running();
    if (!gallery) {
      if (c.hands.holding()) c.hands.Lift();
      aiming_ = false;
      return;
    }
    WeaponControllerWidget* hand = gallery->weaponControllerWidget.get();
    const WandTargetWidget* target = Wanted(*gallery, c.mode == AutoplayMode::good);
    Camera* camera = CameraController::instance ? CameraController::instance->my_camera.get() : nullptr;
    if (!camera) camera = Camera::Main(c.world);
    if (!hand || !target || !camera) return;
    if (!aiming_) {
      // A finger the run left down belongs to her touch layer, not the hand.
      if (c.hands.holding()) {
        c.hands.Lift();
        return;
      }
      start_ = c.hands.FreePoint({0.5f, 0.15f});
      c.hands.Hold(start_);
      aiming_ = true;
      c.Say(fmt::format("aims the wand at {} ({})", target->gameObject().Path(), target->IsGood() ? "good" : "bad"));
      return;
    }
    // Slide as far from where the finger went down as the tip is from the
    // bubble (times a gain), so the hand eases in and stops on it.
    const glm::vec3 screen = camera->WorldToScreenPoint(target->transform().Position());
    const glm::vec2 gap = glm::vec2(screen) - hand->AimScreenPoint();
    const glm::vec2 size = c.world.input().ScreenSize();
    const glm::vec2 to = glm::clamp(start_ + gap * kGain, glm::vec2(1.0f), size - 1.0f);
    c.hands.MoveTo(to);
  }

 private:
  static const WandTargetWidget* Wanted(const WandGallerySectionWidget& gallery, bool want_good) {
    const WandTargetWidget* first = nullptr;
    for (const auto& entry : gallery.targets) {
      const WandTargetWidget* t = entry.get();
      if (!t || !t->gameObject().active_in_hierarchy()) continue;
      if (!first) first = t;
      if (t->IsGood() == want_good) return t;
    }
    return first;
  }
  static constexpr float kGain = 0.5f;
  bool aiming_ = false;
  glm::vec2 start_{0.0f};
};

}  // namespace

void AddTrackScreens(std::vector<std::unique_ptr<AutoplayScreen>>& screens) {
  screens.push_back(std::make_unique<WandGalleryScreen>());
  screens.push_back(std::make_unique<JumpScreen>());
}

}  // namespace lumi
