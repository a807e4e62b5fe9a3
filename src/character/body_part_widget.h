// The part component on every part model (a hair style, an outfit, a hat):
// which slot it fills and which part it is. Every part kind derives from it.
#pragma once

#include "character/body_part_ids.h"
#include "platform/component.h"

namespace lumi {

class CharacterStructureWidget;

// On the root of a part model template, "parts/<type>/<id>":
//   {"type": "HairWidget", "bodyPartType": "hair", "bodyPartID": "bun_hair", ...}
// Both are required: the catalogue finds a model by them, and `lumi check`
// can only tell a model from a mistake by what it says it is.
//
// The catalogue's models are never-live originals; a character wears a
// copy, which `SetUp` ties to the character structure wearing it.
class BodyPartWidget : public Component {
  LUMI_COMPONENT(BodyPartWidget)
 public:
  BodyPartType bodyPartType = BodyPartType::none;
  BodyPartID bodyPartID = BodyPartID::none;

  template <class V>
  void Fields(V& v) {
    v("bodyPartType", bodyPartType, kFieldRequired);
    v("bodyPartID", bodyPartID, kFieldRequired);
  }

  // Remembers the character structure that wears this copy. The shoes kind
  // also binds its shoes to the wearer's feet.
  virtual void SetUp(Component* my_characterStructureWidget);
  // Undoes what the part attached to the character (gloves, shoes, smells
  // and body hair do); a plain part has nothing to undo.
  virtual void RemoveBodyPart() {}
  // Switches the part's object on; the smell kind also starts its effect.
  virtual void ShowBodyPart();

  // The character structure wearing this copy; null on a catalogue model or
  // once the wearer is gone. (Held as a component so this header need not
  // know the structure; the template resolves in the files that do.)
  template <class Structure = CharacterStructureWidget>
  Structure* my_characterStructureWidget() const {
    return dynamic_cast<Structure*>(my_characterStructureWidget_.get());
  }

 private:
  Ref<Component> my_characterStructureWidget_;
};

}  // namespace lumi
