// A picture on a gate or a pick-up, drawn as a small model: the icon of a
// hat, a head with an arrow, a coin. The game ships no picture files, so a
// sprite is a template of primitives that this component copies, fits into
// its box and tints.
#pragma once

#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace lumi {

// On an empty object where the picture goes (it faces the object's −z, as
// world text does):
//   "sprite": "track/icons/head_up"   a template name; empty shows nothing
//   "color": "#FFFFFF"                multiplies every colour of the model
//   "fit_size": 0.9                   the model is scaled so its largest side
//                                     is this long and centred on the object
//                                     (0: its authored size and place)
// The sprite is built when the component is first created and whenever
// `SetSprite` names another one; copies of the object keep the built model.
class SpriteModelWidget : public Component {
  LUMI_COMPONENT(SpriteModelWidget)
 public:
  TemplateRef sprite;
  Color color = Color::White();
  float fit_size = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("fit_size", fit_size);
    v("built_sprite", built_sprite_, kFieldWriteOnly);
    v("model", model_, kFieldWriteOnly);
    v("base_colors", base_colors_, kFieldWriteOnly);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnCreate() override;

  // Shows another picture (the same one again changes nothing); an empty
  // name takes the picture away.
  void SetSprite(const std::string& sprite_name);
  // Tints the model: each renderer's own colour times `tint`.
  void SetColor(const Color& tint);
  // The model now shown; null with none.
  GameObject* model() const { return model_.get(); }
  const std::string& built_sprite() const { return built_sprite_; }

 private:
  void Build();
  void Fit(GameObject& model) const;
  void ApplyColor();

  std::string built_sprite_;
  Ref<GameObject> model_;
  // The model's own colours ("_Color" of every renderer's slots, in the
  // order the renderers are found), kept so tints never compound.
  std::vector<Color> base_colors_;
};

}  // namespace lumi
