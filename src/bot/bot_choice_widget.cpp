/*
 * Passes a turntable on to the live rival, which picks the item to hand over, then switches its
 * own object off whether or not a rival was there.
 */
#include "bot/bot_choice_widget.h"

#include "bot/bot_controller_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "track/parts_item_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BotChoiceWidget)

void BotChoiceWidget::Triggered(Collider& /*other*/, Passer /*passer*/) {
  if (BotControllerWidget* bot = BotControllerWidget::instance) {
    bot->BotChoiceWidgetCollected(this);
  } else {
    Log::Info("{}: entered by a bot, but the level has no rival to hand a pick-up to", gameObject().Path());
  }
  gameObject().SetActive(false);
}

}  // namespace lumi
