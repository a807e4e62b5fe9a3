// What `lumi bake` works out for tracks: the settings each gate pair writes
// into its gates, and in levels with an opponent the bot's options at every
// section. `lumi check` fails when what is stored is stale.
#pragma once

#include "platform/authoring.h"

namespace lumi {

class World;

// Every gate pair (`DualGatesWidget`) authored or overridden in a template or
// a scene: its settings as its gates must carry them, written where that
// file authors each gate. A level that overrides a pair's settings must
// give each of its gates an override too ("set": {"gate_L/GateWidget": {}}),
// or the step names the gate.
void BakeGatePairSettings(World& world, AuthoringOutput& out);

// Every level instance with an opponent: its track laid out, each section's
// bot options (`botChoicePair`, `mark_as_useable_choice_by_bot`) worked out
// from the level's required build, written where the level authors the
// section's choice record ("set": {"ChoiceMetaDataWidget": {}} on a section
// that comes from a template).
void BakeBotChoiceListing(World& world, AuthoringOutput& out);

// Every turntable (`CircularConveyorWidget`) whose rival's choice volume a
// file authors: the part pick-ups standing directly under its placement
// points, in point order, written into the volume's `partsItemWidgets`.
void BakeTurntableChoices(World& world, AuthoringOutput& out);

}  // namespace lumi
