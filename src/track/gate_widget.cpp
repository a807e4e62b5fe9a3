/*
 * Judges, draws and hands over the gates of the track, and configures pairs of them. On the first
 * frame a gate may take its colour from the level's required build, and RefreshDisplay then
 * derives tint, icon, title and number from its settings. When somebody passes, Triggered packs
 * those settings into a record, hands it over and switches the gate off. SetUpGates writes a
 * pair's lists into its gates and refreshes each one. Since the look is derived only on a refresh,
 * code that changes a gate's settings must call RefreshDisplay afterwards.
 */
#include "track/gate_widget.h"

#include <fmt/format.h>

#include "character/body_parts_database.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/material.h"
#include "presentation/vfx_manager.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GateWidget)
LUMI_REGISTER_COMPONENT(DualGatesWidget)

// ------------------------------------------------------------ helpers --

const TemplateRef* DisplayData::GetSprite(GateProcess process) const {
  // A null result, as for set, means there is no sprite for the process, and RefreshDisplay then
  // leaves the icon as it was.
  switch (process) {
    case GateProcess::add:
    case GateProcess::multiply:
      return &positive_display_sprite;
    case GateProcess::subtract:
    case GateProcess::divide:
      return &negative_display_sprite;
    default:
      return nullptr;
  }
}

Color GateTint(GateColor color) {
  switch (color) {
    case GateColor::blue:
      return {0.0f, 218.0f / 255.0f, 1.0f, 1.0f};
    case GateColor::red:
      return {1.0f, 0.0f, 0.0f, 1.0f};
    case GateColor::green:
      return {0.0f, 1.0f, 0.0f, 1.0f};
    case GateColor::gold:
      return {254.0f / 255.0f, 194.0f / 255.0f, 25.0f / 255.0f, 1.0f};
  }
  // The switch covers all four colours, so white appears only for a value outside the enumeration.
  return Color::White();
}

std::string GateNumberText(float value) {
  // Seven significant digits: an amount of 0.3 shows "30" when multiplied
  // by a hundred, never the float's "30.000002".
  return fmt::format("{:.7g}", value);
}

// --------------------------------------------------------------- gate --

void GateWidget::Operations(OperationTable<GateWidget>& ops) {
  ops.Add("RefreshDisplay", &GateWidget::RefreshDisplay);
  ops.Add("Die", &GateWidget::Die);
}

void GateWidget::CheckContent(std::vector<std::string>& problems) const {
  if (glass_alpha < 0.0f || glass_alpha > 1.0f)
    problems.push_back(fmt::format("glass_alpha {} is outside 0..1", glass_alpha));
  // An id of none passes, because such a gate names no part that could fail to fit.
  if (gateType == GateType::BODY_PART_SELECT && bodyPartID != BodyPartID::none && !FitsSlot(bodyPartType, bodyPartID)) {
    problems.push_back(fmt::format("a {} gate cannot put on {}", EnumText(bodyPartType), EnumText(bodyPartID)));
  }
}

// The build may be null: judging is then skipped, but the display is still refreshed.
void GateWidget::OnFirstFrame() { UpdateGateVisual(TrackLevel::RequiredBuild()); }

// An empty result means "no verdict" and differs from false: false turns the gate red, while an
// empty result leaves its colour alone.
std::optional<bool> GateWidget::Judge(const GateWidget& gate, const CharacterStructureBuildData_SO& build,
                                      DressUpMode dress_up_mode) {
  switch (gate.gateType) {
    case GateType::torso_select:
      return build.IsCorrect(BodyPartType::torso, gate.bodyPartID, dress_up_mode);
    case GateType::skin:
      return build.IsCorrect(gate.extra_info_standardColor);
    case GateType::BODY_PART_SELECT:
      return build.IsCorrect(gate.bodyPartType, gate.bodyPartID, dress_up_mode);
    case GateType::key_item:
    case GateType::MONEY:
      // Only gains count as good, so set and none are judged bad along with subtract and divide.
      return gate.gateProcess == GateProcess::add || gate.gateProcess == GateProcess::multiply;
    case GateType::mount:
      return std::nullopt;
    case GateType::MOUNT_PART_SELECT:
      return true;
    default:
      // Body sizes, water, shaver and outfit gates only say what they do;
      // a designer who wants them good authors the colour.
      return false;
  }
}

GateColor GateWidget::ColorOfVerdict(GateType type, bool good) {
  if (!good) return GateColor::red;
  return type == GateType::MOUNT_PART_SELECT ? GateColor::blue : GateColor::green;
}

bool GateWidget::ColorFromBuild(const GateWidget& gate, const CharacterStructureBuildData_SO& build,
                                DressUpMode dress_up_mode, GateColor& out) {
  const std::optional<bool> good = Judge(gate, build, dress_up_mode);
  // Without a verdict the caller's colour is left untouched, so it must be initialised before the
  // call or the return value checked.
  if (good) out = ColorOfVerdict(gate.gateType, *good);
  return good.has_value();
}

void GateWidget::UpdateGateVisual(const CharacterStructureBuildData_SO* build) {
  // A mount gate keeps its authored colour. Its look is still refreshed: it
  // is what the gate's own settings give (the mount's name and icon), the
  // same as a designer sees when authoring it, never a stale "head".
  if (AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS && build) {
    if (std::optional<bool> good = Judge(*this, *build, TrackLevel::DressUpModeForChecks())) {
      judged_ = good;
      // The colour must be settled before RefreshDisplay runs, because the tint is computed from
      // it there.
      gateColor = ColorOfVerdict(gateType, *good);
    }
  }
  RefreshDisplay();
}

// The first matching entry wins. The pointer leads into the gate's own lists, so it must not be
// kept across a change to them.
const TemplateRef* GateWidget::IconSprite() const {
  switch (gateType) {
    case GateType::BODY_PART_SELECT:
      for (const auto& entry : bodyPartDisplayDatas) {
        if (entry.bodyPartID == bodyPartID) return &entry.sprite;
      }
      return nullptr;
    case GateType::key_item:
      for (const auto& entry : keyItemDisplayDatas) {
        if (entry.keyItemID == keyItemID) return &entry.sprite;
      }
      return nullptr;
    case GateType::mount:
      for (const auto& entry : mountDisplayDatas) {
        if (entry.mountID == mountID) return &entry.sprite;
      }
      return nullptr;
    case GateType::MOUNT_PART_SELECT:
      for (const auto& entry : mountPartDisplayDatas) {
        if (entry.mountPartID == mountPartID) return &entry.sprite;
      }
      return nullptr;
    default:
      for (const auto& entry : display_data_list) {
        // Here the process picks the sprite as well: a legs gate shows its positive sprite for add
        // and its negative one for divide. The cases above ignore the process.
        if (entry.gate_type == gateType) return entry.GetSprite(gateProcess);
      }
      return nullptr;
  }
}

bool GateWidget::TitleText(std::string& out) const {
  switch (gateType) {
    case GateType::BODY_PART_SELECT:
      for (const auto& entry : bodyPartDisplayDatas) {
        if (entry.bodyPartID != bodyPartID) continue;
        // A blank custom title falls back to the gate type's text.
        out = entry.custom_title_text.empty() ? EnumText(gateType) : entry.custom_title_text;
        return true;
      }
      // A part with no display entry reports no title, and the label keeps the text it already
      // had.
      return false;
    case GateType::mount:
      out = EnumText(mountID);
      return true;
    default:
      out = EnumText(gateType);
      return true;
  }
}

void GateWidget::RefreshDisplay() {
  const Color tint = GateTint(gateColor);
  if (Renderer* frame = gate_color_renderer.get()) {
    for (int slot = 0; slot < frame->material_count(); ++slot) {
      if (Material* m = frame->material(slot)) m->SetColor(tint);
    }
  }
  if (Renderer* glass = gate_glass_renderer.get()) {
    for (int slot = 0; slot < glass->material_count(); ++slot) {
      // The glass takes the frame's hue but its own alpha, so it can stay see-through while the
      // frame is solid.
      if (Material* m = glass->material(slot)) m->SetColor({tint.r, tint.g, tint.b, glass_alpha});
    }
  }

  SpriteModelWidget* icon = main_sprite_renderer.get();
  if (const TemplateRef* sprite = IconSprite(); sprite && icon) icon->SetSprite(sprite->name);

  std::string title;
  if (Label* label = title_text.get(); label && TitleText(title)) label->SetText(title);

  if (Label* number = body_text.get()) {
    // For set and none the label is not written. Its existing text survives, and NumberText later
    // reads it back for the record.
    if (std::optional<std::string> text = ProcessNumberText()) number->SetText(*text);
  }

  // This applies to every gate type and not just skin, so the extra colour also tints the icons of
  // other gates.
  if (icon && standardColor_SO) icon->SetColor(standardColor_SO->GetColor(extra_info_standardColor));
  ApplyVisibility();
}

// Add and subtract show hundredths as whole numbers, while multiply and divide show the plain
// factor: 0.5 with add gives "+50", 2 with multiply gives "x2".
std::optional<std::string> GateWidget::ProcessNumberText() const {
  switch (gateProcess) {
    case GateProcess::add:
      return "+" + GateNumberText(amount * 100.0f);
    case GateProcess::multiply:
      return "x" + GateNumberText(amount);
    case GateProcess::subtract:
      return "-" + GateNumberText(amount * 100.0f);
    case GateProcess::divide:
      return "<sprite=1>" + GateNumberText(amount);
    default:
      return std::nullopt;
  }
}

std::string GateWidget::NumberText() const {
  if (std::optional<std::string> text = ProcessNumberText()) return *text;
  const Label* number = body_text.get();
  return number ? number->text : std::string();
}

CollectionRecord GateWidget::Record() const {
  CollectionRecord record;
  record.kind = CollectionKind::gate;
  record.good = IsGood();
  // The values are matched by position, so their order must follow GateChangeData. With amount
  // 0.5, HIDDEN_AMOUNT 0.2 and the hidden amount in use, an add gate applies 0.2 but still reports
  // 0.5 and "+50" as shown.
  record.change = {gateType,      gateProcess, USE_HIDDEN_AMOUNT ? HIDDEN_AMOUNT : amount,
                   bodyPartType,  bodyPartID,  mountID,
                   mountPartID,   extra_info_standardColor};
  record.shown_amount = amount;
  record.number_text = NumberText();
  return record;
}

void GateWidget::ApplyVisibility() {
  bool banner = false, number = false, title = false, image = false;
  // The image-only switch overrides the display mode entirely. With it off, a skin gate in
  // main_text_only mode shows none of the four parts, since its number is hidden below.
  if (show_image_only) {
    image = true;
  } else {
    switch (gateDisplayMode) {
      case GateDisplayMode::normal:
        banner = number = title = image = true;
        break;
      case GateDisplayMode::main_image_only:
        image = true;
        break;
      case GateDisplayMode::main_image_and_title_bar_with_text:
        banner = title = image = true;
        break;
      case GateDisplayMode::main_image_and_main_text_only:
        number = image = true;
        break;
      case GateDisplayMode::main_text_only:
        number = true;
        break;
      case GateDisplayMode::none:
        break;
    }
  }
  // A skin gate's colour says it all.
  if (gateType == GateType::skin) number = false;
  auto show = [](auto& ref, bool on) {
    // Unset parts are skipped, and SetActive is called only when the state really changes.
    if (auto* c = ref.get(); c && c->gameObject().active_self() != on) c->gameObject().SetActive(on);
  };
  show(title_banner, banner);
  show(body_text, number);
  show(title_text, title);
  show(main_sprite_renderer, image);
}

glm::vec3 GateWidget::EffectPosition() const {
  if (const Transform* centre = center_point.get()) return centre->Position();
  return transform().Position();
}

TriggerRules GateWidget::Rules() const {
  return {.lumi = true, .rival = !player_only_gate, .once = true, .burst = &VFXManager::gate_collected_good};
}

void GateWidget::Triggered(Collider& other, Passer passer) {
  Log::Write(passer == Passer::lumi ? "Gate Collected Player" : "Gate Collected Bot");
  // The record is built from the gate's current settings and handed over before the object is
  // switched off.
  HandToPasser(other, passer, Record());
  // Spent for everybody.
  gameObject().SetActive(false);
}

void GateWidget::Die() {
  // Listeners are called while the gate's object has not yet been switched off by this method. No
  // record is handed over, so nobody receives the gate's change.
  die_event.Invoke();
  gameObject().SetActive(false);
}

void GateWidget::ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const {
  if (gateType == GateType::BODY_PART_SELECT && bodyPartID != BodyPartID::none)
    parts.emplace_back(bodyPartType, bodyPartID);
}

// ---------------------------------------------------------- gate pair --

void DualGatesWidget::Operations(OperationTable<DualGatesWidget>& ops) {
  ops.Add("SetUpGates", &DualGatesWidget::SetUpGates);
}

std::string DualGatesWidget::PairName() const {
  // Body part pairs are named after their slot, others after their gate type, as in
  // "DualGatesWidget-key_item".
  if (gateType == GateType::BODY_PART_SELECT) return fmt::format("DualGatesWidget-BPS-{}", EnumText(bodyPartType));
  return fmt::format("DualGatesWidget-{}", EnumText(gateType));
}

void DualGatesWidget::SetUpGates() {
  gameObject().SetName(PairName());
  if (gateType == GateType::skin) {
    if (skin_colors.size() > gates.size()) {
      Log::Info("{}: {} skin colours for {} gates; the extra colours have no gate", gameObject().Path(),
                skin_colors.size(), gates.size());
    }
    // The shorter list sets the limit: with two colours and three gates, the third gate is not
    // touched at all.
    for (std::size_t i = 0; i < skin_colors.size() && i < gates.size(); ++i) {
      GateWidget* gate = gates[i].get();
      if (!gate) continue;
      gate->gateType = GateType::skin;
      gate->extra_info_standardColor = skin_colors[i];
      // Add is what makes IconSprite choose the positive sprite; with none it would find no
      // sprite. The "+" number it produces stays hidden on skin gates.
      gate->gateProcess = GateProcess::add;
      gate->bodyPartID = BodyPartID::none;
      gate->show_image_only = show_images_only;
      gate->gateDisplayMode = gateDisplayMode;
      gate->RefreshDisplay();
    }
    return;
  }
  for (std::size_t i = 0; i < gates.size(); ++i) {
    GateWidget* gate = gates[i].get();
    if (!gate) continue;
    gate->AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS = AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS;
    // Authored colours apply only when automatic colouring is off. A gate beyond the end of the
    // list keeps the colour it has.
    if (!AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS && i < gateColors.size()) gate->gateColor = gateColors[i];
    gate->gateType = gateType;
    gate->bodyPartType = bodyPartType;
    // With the single id A, gate 0 takes it here and gate 1 takes it through i - 1. A third gate
    // would look for index 1, find nothing and keep its own id.
    if (i < bodyPartIDs.size()) {
      gate->bodyPartID = bodyPartIDs[i];
    } else if (i >= 1 && i - 1 < bodyPartIDs.size()) {
      // One id for the pair gives it to both gates.
      gate->bodyPartID = bodyPartIDs[i - 1];
    } else if (!bodyPartIDs.empty()) {
      Log::Info("{}: {} part ids for {} gates; gate {} keeps {}", gameObject().Path(), bodyPartIDs.size(), gates.size(),
                i, EnumText(gate->bodyPartID));
    }
    gate->extra_info_standardColor =
        i < gate_main_sprite_colors.size() ? gate_main_sprite_colors[i] : StandardColor::none;
    // Unlike ids and colours, a missing amount or process is reset, to 0 and none, so values set
    // directly on the gate do not survive.
    gate->amount = i < amounts.size() ? amounts[i] : 0.0f;
    gate->gateProcess = i < gate_processes.size() ? gate_processes[i] : GateProcess::none;
    gate->show_image_only = show_images_only;
    gate->gateDisplayMode = gateDisplayMode;
    // This draws the gate in its current colour; judging against the build happens in
    // UpdateGateVisual, not here.
    gate->RefreshDisplay();
  }
}

}  // namespace lumi
