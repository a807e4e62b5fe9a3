// A JSON picture of the loaded scenes: every object with its pose and every
// component with its described fields, for tests and for reading a run.
#pragma once

#include <string>

namespace lumi {

class World;

std::string DumpWorld(World& world);

}  // namespace lumi
