// The upright frames the Lumi runs through, usually two side by side: each
// carries one change (a bigger head, a hat, a skin colour, coins), shows it
// with an icon, a title and a number, and is tinted green or red by whether
// it suits the level's goal. The first character through it takes it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "character/body_part_ids.h"
#include "character/character_structure_build_data.h"
#include "character/mount_ids.h"
#include "character/standard_color.h"
#include "character/standard_color_data.h"
#include "flow/dress_up_mode.h"
#include "flow/level_instance_manager.h"
#include "keyitems/key_item_ids.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/event_list.h"
#include "platform/render/renderer.h"
#include "platform/ui/label.h"
#include "presentation/sprite_model_widget.h"
#include "track/choice_meta_data_widget.h"
#include "track/collection_record.h"
#include "track/gate_ids.h"
#include "track/passer.h"
#include "track/track_trigger_widget.h"

namespace lumi {

class CharacterStructureWidget;

// ---------------------------------------------------------- icon tables --
// Sprites are icon templates ("track/icons/head_up"), see SpriteModelWidget.

// The icon of a gate type: one for growing (add, multiply), one for
// shrinking (subtract, divide).
//   {"gate_type": "head", "positive_display_sprite": "track/icons/head_up",
//    "negative_display_sprite": "track/icons/head_down"}
struct DisplayData {
  GateType gate_type = GateType::none;
  TemplateRef positive_display_sprite;
  TemplateRef negative_display_sprite;

  template <class V>
  void Fields(V& v) {
    v("gate_type", gate_type, kFieldRequired);
    v("positive_display_sprite", positive_display_sprite);
    v("negative_display_sprite", negative_display_sprite);
  }
  // Null for `set` and `none`: those gates show no icon from this table.
  const TemplateRef* GetSprite(GateProcess process) const;
};

// A part's icon and, when not empty, the title its gates show.
//   {"bodyPartID": "santa_hat", "sprite": "track/icons/santa_hat", "custom_title_text": "Santa Hat"}
struct BodyPartDisplayData {
  BodyPartID bodyPartID = BodyPartID::none;
  TemplateRef sprite;
  std::string custom_title_text;

  template <class V>
  void Fields(V& v) {
    v("bodyPartID", bodyPartID, kFieldRequired);
    v("sprite", sprite);
    v("custom_title_text", custom_title_text);
  }
};

struct KeyItemDisplayData {
  KeyItemID keyItemID = KeyItemID::none;
  TemplateRef sprite;

  template <class V>
  void Fields(V& v) {
    v("keyItemID", keyItemID, kFieldRequired);
    v("sprite", sprite);
  }
};

struct MountDisplayData {
  MountID mountID = MountID::none;
  TemplateRef sprite;

  template <class V>
  void Fields(V& v) {
    v("mountID", mountID, kFieldRequired);
    v("sprite", sprite);
  }
};

struct MountPartDisplayData {
  MountPartID mountPartID = MountPartID::none;
  TemplateRef sprite;

  template <class V>
  void Fields(V& v) {
    v("mountPartID", mountPartID, kFieldRequired);
    v("sprite", sprite);
  }
};

// Icons other screens look up by a name of their own; the gate never does.
struct ExtraDisplayData {
  std::string id;
  TemplateRef sprite;

  template <class V>
  void Fields(V& v) {
    v("id", id, kFieldRequired);
    v("sprite", sprite);
  }
};

// The tint of each gate colour, as the player sees the frame.
Color GateTint(GateColor color);
// A gate's number as the player reads it: at most seven significant
// digits, no trailing zeros ("50", "2.5", "0.25").
std::string GateNumberText(float value);

// ---------------------------------------------------------------- gate --

// On a gate's root object, beside its trigger volume (a BoxCollider with
// "is_trigger"; the object on the "Choice" layer so the shield finds it).
//   "player_only_gate": false           the bot runs through without effect
//   "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": true   colour from the
//                                       level's required build at start
//   "gateType": "head", "gateProcess": "add", "amount": 0.5,
//   "bodyPartType", "bodyPartID", "keyItemID", "mountID", "mountPartID",
//   "extra_info_standardColor": the change it carries (which count depends
//                                       on the type)
//   "USE_HIDDEN_AMOUNT": false, "HIDDEN_AMOUNT": -1   apply this instead of
//                                       the amount it shows
//   "title_banner": "banner"            a renderer behind the title
//   "title_text": "banner/title", "body_text": "number"   world-text labels
//   "main_sprite_renderer": "icon"      a SpriteModelWidget
//   "gate_glass_renderer": "glass"      the see-through pane, tinted like the
//                                       frame at "glass_alpha" (0.35)
//   "center_point": "center"            where its effect plays
//   "gate_color_renderer": "frame"      the frame, tinted by the gate colour
//   "standardColor_SO": "standard_colors"   the icon's tint table
//   "display_data_list", "bodyPartDisplayDatas", "keyItemDisplayDatas",
//   "mountDisplayDatas", "mountPartDisplayDatas", "extraDisplayDatas": icons
//   "show_image_only": false, "gateDisplayMode": "normal"
//   "gateColor": "blue"
//   "die_event": [...]                  called when the dragon helper burns it
// "choiceMetaDataWidget" is its section's record, given by the layout.
class GateWidget : public TrackTriggerWidget, public IDetectionInfo, public ILevelBodyPartsSource {
  LUMI_COMPONENT(GateWidget)
 public:
  bool player_only_gate = false;
  bool AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS = true;
  GateProcess gateProcess = GateProcess::add;
  GateType gateType = GateType::none;
  BodyPartType bodyPartType = BodyPartType::none;
  BodyPartID bodyPartID = BodyPartID::none;
  KeyItemID keyItemID = KeyItemID::none;
  MountID mountID = MountID::none;
  MountPartID mountPartID = MountPartID::none;
  StandardColor extra_info_standardColor = StandardColor::none;
  float amount = 1.0f;
  bool USE_HIDDEN_AMOUNT = false;
  float HIDDEN_AMOUNT = -1.0f;
  Ref<Renderer> title_banner;
  Ref<Label> title_text;
  Ref<Label> body_text;
  Ref<SpriteModelWidget> main_sprite_renderer;
  Ref<Transform> center_point;
  Ref<Renderer> gate_color_renderer;
  Ref<Renderer> gate_glass_renderer;
  float glass_alpha = 0.35f;
  Asset<StandardColorData_SO> standardColor_SO;
  std::vector<DisplayData> display_data_list;
  std::vector<BodyPartDisplayData> bodyPartDisplayDatas;
  std::vector<KeyItemDisplayData> keyItemDisplayDatas;
  std::vector<MountDisplayData> mountDisplayDatas;
  std::vector<MountPartDisplayData> mountPartDisplayDatas;
  std::vector<ExtraDisplayData> extraDisplayDatas;
  bool show_image_only = false;
  GateDisplayMode gateDisplayMode = GateDisplayMode::normal;
  GateColor gateColor = GateColor::blue;
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;
  EventList die_event;

  template <class V>
  void Fields(V& v) {
    v("player_only_gate", player_only_gate);
    v("AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS", AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS);
    v("gateProcess", gateProcess);
    v("gateType", gateType);
    v("bodyPartType", bodyPartType);
    v("bodyPartID", bodyPartID);
    v("keyItemID", keyItemID);
    v("mountID", mountID);
    v("mountPartID", mountPartID);
    v("extra_info_standardColor", extra_info_standardColor);
    v("amount", amount);
    v("USE_HIDDEN_AMOUNT", USE_HIDDEN_AMOUNT);
    v("HIDDEN_AMOUNT", HIDDEN_AMOUNT);
    v("title_banner", title_banner);
    v("title_text", title_text);
    v("body_text", body_text);
    v("main_sprite_renderer", main_sprite_renderer);
    v("center_point", center_point);
    v("gate_color_renderer", gate_color_renderer);
    v("gate_glass_renderer", gate_glass_renderer);
    v("glass_alpha", glass_alpha);
    v("standardColor_SO", standardColor_SO);
    v("display_data_list", display_data_list);
    v("bodyPartDisplayDatas", bodyPartDisplayDatas);
    v("keyItemDisplayDatas", keyItemDisplayDatas);
    v("mountDisplayDatas", mountDisplayDatas);
    v("mountPartDisplayDatas", mountPartDisplayDatas);
    v("extraDisplayDatas", extraDisplayDatas);
    v("show_image_only", show_image_only);
    v("gateDisplayMode", gateDisplayMode);
    v("gateColor", gateColor);
    v("choiceMetaDataWidget", choiceMetaDataWidget);
    v("die_event", die_event);
  }
  static void Operations(OperationTable<GateWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Colours itself from the level's required build and shows what it does.
  void OnFirstFrame() override;

  // Judges itself by `build` (when colouring itself), takes the colour of
  // its verdict and refreshes the display. The layout calls it too while
  // listing the bot's options.
  void UpdateGateVisual(const CharacterStructureBuildData_SO* build);
  // Whether `build` makes this gate a good choice, or nothing when it does
  // not judge the gate (mount gates keep the verdict authored for them).
  // `dress_up_mode` is the level's.
  static std::optional<bool> Judge(const GateWidget& gate, const CharacterStructureBuildData_SO& build,
                                   DressUpMode dress_up_mode);
  // The colour of a verdict: green or red (a mount-part gate is blue).
  static GateColor ColorOfVerdict(GateType type, bool good);
  // The colour `build` gives this gate, and whether it gives one at all.
  static bool ColorFromBuild(const GateWidget& gate, const CharacterStructureBuildData_SO& build,
                             DressUpMode dress_up_mode, GateColor& out);
  // Tint, icon, title, number and what shows, from the gate's settings.
  void RefreshDisplay();
  // The number the gate shows: "+50" for add 0.5, "x2", "-30",
  // "<sprite=1>2.5"; a set or none gate keeps the number it was authored
  // with.
  std::string NumberText() const;
  // What passing it does, as whoever passes reads it: the change with the
  // amount it applies (the hidden amount when it uses one), the verdict,
  // and the amount and number it shows.
  CollectionRecord Record() const;

  // ---- the detection interface. Good: what the gate judged from the
  // required build, else the designer's verdict, written as the colour
  // authored for it (blue and green are good, red and gold bad).
  bool IsGood() const override { return judged_ ? *judged_ : (gateColor == GateColor::blue || gateColor == GateColor::green); }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  void Die() override;

  // ---- what `lumi bake` lists: the part a part gate puts on.
  Kind body_parts_source_kind() const override { return Kind::body_part_gate; }
  void ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const override;

  // Where its effects play: the centre point, or the gate itself.
  glm::vec3 EffectPosition() const;

 protected:
  // The Lumi, and the rival unless it is a player-only gate; once; the
  // gate burst at its centre.
  TriggerRules Rules() const override;
  glm::vec3 BurstPosition() const override { return EffectPosition(); }
  // Hands its record to the passer; then it is spent for everybody.
  void Triggered(Collider& other, Passer passer) override;

 private:
  std::optional<std::string> ProcessNumberText() const;
  const TemplateRef* IconSprite() const;
  bool TitleText(std::string& out) const;
  void ApplyVisibility();
  std::optional<bool> judged_;
};

// ----------------------------------------------------------- gate pair --

// An authoring component on a pair (or row) of gates: it writes the pair's
// shared settings into each gate whenever the pair is edited (`lumi bake`,
// `SetUpGates`); in play the gates keep what was written.
//   "gates": ["gate_L", "gate_R"], "gateType": "BODY_PART_SELECT",
//   "skin_colors": [...]              skin pairs: one colour per gate
//   "bodyPartType": "hat", "bodyPartIDs": ["santa_hat", "halo_hat"]
//                                     one id per gate, or one for all
//   "gate_main_sprite_colors": [...]  the icons' tints, per gate
//   "amounts": [0.5, 0.5], "gate_processes": ["add", "subtract"]
//   "show_images_only": true, "gateDisplayMode": "normal",
//   "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": true,
//   "gateColors": [...]               per gate, when not colouring itself
class DualGatesWidget : public Component {
  LUMI_COMPONENT(DualGatesWidget)
 public:
  std::vector<Ref<GateWidget>> gates;
  GateType gateType = GateType::none;
  std::vector<StandardColor> skin_colors;
  BodyPartType bodyPartType = BodyPartType::none;
  std::vector<BodyPartID> bodyPartIDs;
  std::vector<StandardColor> gate_main_sprite_colors;
  std::vector<float> amounts;
  std::vector<GateProcess> gate_processes;
  bool show_images_only = true;
  GateDisplayMode gateDisplayMode = GateDisplayMode::normal;
  bool AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS = true;
  std::vector<GateColor> gateColors;

  template <class V>
  void Fields(V& v) {
    v("gates", gates);
    v("gateType", gateType);
    v("skin_colors", skin_colors);
    v("bodyPartType", bodyPartType);
    v("bodyPartIDs", bodyPartIDs);
    v("gate_main_sprite_colors", gate_main_sprite_colors);
    v("amounts", amounts);
    v("gate_processes", gate_processes);
    v("show_images_only", show_images_only);
    v("gateDisplayMode", gateDisplayMode);
    v("AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS", AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS);
    v("gateColors", gateColors);
  }
  static void Operations(OperationTable<DualGatesWidget>& ops);

  // The pair's name ("DualGatesWidget-BPS-hat", "DualGatesWidget-MONEY")
  // for the pair's settings.
  std::string PairName() const;
  // Renames the pair and writes its settings into every gate, then
  // refreshes each gate's display. Lists shorter than the gates give what
  // the rules say (the last id, amount 0, process none); a skin list longer
  // than the gates stops at the last gate.
  void SetUpGates();
};

}  // namespace lumi
