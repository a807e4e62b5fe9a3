// What `lumi bake` and `lumi check` know of levels: every level data set
// lists levels that exist, and every level's own parts lists are up to date
// with its builds and track.
#pragma once

#include <vector>

#include "platform/authoring.h"

namespace lumi {

class World;

// Faults of the level catalogue a game would meet only at run time: a data
// set without levels, an entry without a level instance scene, a level
// whose root object is not named like its entry.
void CheckLevelCatalogues(World& world, AuthoringOutput& out);

// The body parts every level instance can need
// (`LevelInstanceManager::LEVEL_REQUIRED_BODY_PARTS_Collections`), worked out
// from the catalogue and the must-include builds of the container scene
// "level_0"'s `LevelManager`, the level's starting build and its track.
void BakeLevelRequiredBodyParts(World& world, AuthoringOutput& out);

}  // namespace lumi
