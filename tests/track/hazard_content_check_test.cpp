// What `lumi check` refuses in hazards, props, jumps and path pieces: values
// that would leave a prop standing for ever, a wait that never ends or a
// path that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// One row of the table below. The components text goes unchanged between the brackets of object
// "o"'s component list, so a row may hold several components separated by commas. The message is
// matched as a part of a fault's text.
struct Refusal {
  const char* name;
  const char* components;  // on one object of a scene
  const char* message;     // part of the fault's text; empty: none expected
};

// The rows marked fine pin down the border: a mover is refused at 0 and at -2 but accepted at 0.5,
// while a turntable is accepted at -1, since for it a negative speed is just the other direction.
// References name "o", the object that carries the components, so they lead to something that
// exists in the scene.
const Refusal kRefusals[] = {
    {"a mover of speed 0",
     R"({"type": "RigidbodyMoverWidget", "speed": 0, "point_1": "o", "point_2": "o"})",
     "\"speed\" 0 never gets it to the other end: above 0"},
    {"a mover going backwards",
     R"({"type": "RigidbodyMoverWidget", "speed": -2, "point_1": "o", "point_2": "o"})",
     "\"speed\" -2 never gets it to the other end: above 0"},
    {"a mover of speed 0.5 is fine",
     R"({"type": "RigidbodyMoverWidget", "speed": 0.5, "point_1": "o", "point_2": "o"})", ""},
    {"a creature that never moves", R"({"type": "AlertedEnemyWidget", "chase_speed": 0})",
     "\"chase_speed\" 0 would never reach her: above 0"},
    {"a turntable that never turns", R"({"type": "CircularConveyorWidget", "rotated_content_holder": "o", "speed": 0})",
     "\"speed\" 0 never turns the turntable"},
    {"a turntable turning back is fine",
     R"({"type": "CircularConveyorWidget", "rotated_content_holder": "o", "speed": -1})", ""},
    {"a hand with no slide for full speed",
     R"({"type": "RectLayout"}, {"type": "WeaponControllerWidget", "aim_indicator": "o", "RightHandRigidbody": "o",
         "MAX_FINGER_DISTANCE": 0})",
     "\"MAX_FINGER_DISTANCE\" 0 gives no slide for full speed: above 0"},
    {"a straight piece of one point",
     R"({"type": "PathBuilderDataWidget", "splineBuilderDataType": "stright_line", "curve_extraction_resolution": 1},
        {"type": "SplinePath"})",
     "\"curve_extraction_resolution\" 1 cannot make a path: 2 points or more"},
    {"a spiral with no tube",
     R"({"type": "BoxCollider", "is_trigger": true}, {"type": "JumpItemWidget", "jumpType": "spiral_run",
         "go_to_point": "o"})",
     "a spiral needs its tube"},
};

// A row gets a content root and a world of its own, so the faults of one scene cannot show up in
// the next.
TEST(HazardContent, CheckRefusesValuesThatWouldNeverEnd) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.name);
    test::TestContent content;
    content.Scene("s", std::string(R"({"objects": [{"name": "o", "components": [)") + r.components + "]}]}");
    test::TestWorld w(content.root());
    std::vector<std::string> faults;
    for (const FieldError& e : w->content().CheckAll()) faults.push_back(e.message);
    // The empty text needs its own branch: find("") succeeds in whatever string it searches, so
    // the search below could not tell "no fault expected" from "some fault found".
    const std::string expected = r.message;
    if (expected.empty()) {
      EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    } else {
      // One matching fault is enough here; further faults on the same scene do not fail the row.
      EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                              [&](const std::string& f) { return f.find(expected) != std::string::npos; }))
          << testing::PrintToString(faults);
    }
  }
}

}  // namespace
}  // namespace lumi
