// Who ran into something on the track, and handing them what they took:
// the one place that finds the Lumi's runner or a character for a body.
#pragma once

#include "track/collection_record.h"

namespace lumi {

class CharacterStructureWidget;
class Collider;
class GameObject;
class LumiCharacterControllerWidget;

// What a passing character is: the Lumi (her body tagged "Player"), the
// rival ("Bot"), or anything else (another tag, a volume with no body).
enum class Passer { lumi, bot, other };
Passer PasserOf(const Collider& other);

// The Lumi's runner for her body: the one above it, else the level's
// (`LumiCharacterControllerWidget::instance`).
LumiCharacterControllerWidget* RunnerOf(const GameObject& body);

// Who took a record handed over.
enum class TakenBy { runner, character, nobody };

// Hands `record` once to the character whose body is `other`:
// - the Lumi: her runner reacts (flash, sound, coins, bubble) and changes
//   her; a Lumi with no runner (a workbench scene) is changed directly;
// - the rival: her character is changed, with no feedback and no coins.
// Nobody takes it from anything else, or from a body with no character
// (logged once).
TakenBy HandToPasser(const Collider& other, Passer passer, const CollectionRecord& record);

// What a record changes on a character with no runner in between: a gate's
// change, a part pick-up's parts, a mount-part pick-up's parts on the mount
// she rides. A ring needs the runner and changes nothing here.
void ApplyToCharacter(CharacterStructureWidget& character, const CollectionRecord& record);

}  // namespace lumi
