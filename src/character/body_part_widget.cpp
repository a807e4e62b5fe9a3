/*
 * Gives the part kinds their shared defaults: remembering the wearer and switching the part's own
 * object on.
 */
#include "character/body_part_widget.h"

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BodyPartWidget)

void BodyPartWidget::SetUp(Component* my_characterStructureWidget) {
  my_characterStructureWidget_ = my_characterStructureWidget;
}

void BodyPartWidget::ShowBodyPart() { gameObject().SetActive(true); }

}  // namespace lumi
