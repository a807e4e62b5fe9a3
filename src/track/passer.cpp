/*
 * Sorts a collider by the tag on its body, then delivers a record to a single receiver.
 * `HandToPasser` tries the runner first for the Lumi, and otherwise changes the character above
 * the body through `ApplyToCharacter`.
 */
#include "track/passer.h"

#include <fmt/format.h>

#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

Passer PasserOf(const Collider& other) {
  // Checked first because `body_object()` is read only for a collider with a body. `HandToPasser`
  // leans on this too, so its `passer` must come from the same collider.
  if (!other.attached_body()) return Passer::other;
  const GameObject& body = other.body_object();
  if (body.CompareTag("Player")) return Passer::lumi;
  if (body.CompareTag("Bot")) return Passer::bot;
  return Passer::other;
}

LumiCharacterControllerWidget* RunnerOf(const GameObject& body) {
  // The result can be null when neither exists, so callers must check it.
  if (auto* runner = body.GetComponentInParent<LumiCharacterControllerWidget>()) return runner;
  return LumiCharacterControllerWidget::instance;
}

void ApplyToCharacter(CharacterStructureWidget& character, const CollectionRecord& record) {
  switch (record.kind) {
    case CollectionKind::gate:
      character.GateCollected(record.change);
      break;
    case CollectionKind::body_parts:
      character.PartsItemWidgetCollected(record.body_parts);
      break;
    case CollectionKind::mount_parts:
      // With no active mount the parts are dropped silently.
      if (MountWidget* mount = character.active_mount()) mount->MountPartsItemWidgetCollected(record.mount_parts);
      break;
    case CollectionKind::key_item_ring:
      break;
  }
}

TakenBy HandToPasser(const Collider& other, Passer passer, const CollectionRecord& record) {
  if (passer == Passer::other) return TakenBy::nobody;
  const GameObject& body = other.body_object();
  if (passer == Passer::lumi) {
    // With no runner the Lumi falls through to the character lookup below.
    if (LumiCharacterControllerWidget* runner = RunnerOf(body)) {
      runner->Collect(record);
      return TakenBy::runner;
    }
  }
  if (CharacterStructureWidget* character = body.GetComponentInParent<CharacterStructureWidget>()) {
    ApplyToCharacter(*character, record);
    return TakenBy::character;
  }
  // The key holds the body's path, so two different bodies are each reported once.
  Log::Once(fmt::format("passer-without-character {}", body.Path()),
            fmt::format("{}: a body tagged \"{}\" with no character ran into something; it changes nobody",
                        body.Path(), body.tag()));
  return TakenBy::nobody;
}

}  // namespace lumi
