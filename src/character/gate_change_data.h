// What a gate changes on the character who passes it: its kind, process and
// payload, with the amount it applies. The character reads only this, so a
// gate, a build's showcase or a test change her the same way.
#pragma once

#include "character/body_part_ids.h"
#include "character/mount_ids.h"
#include "character/standard_color.h"
#include "platform/fields.h"
#include "track/gate_ids.h"

namespace lumi {

// `amount` is what the change applies (a gate that hides its amount hands
// the hidden one; see GateWidget::Record).
struct GateChangeData {
  GateType gateType = GateType::none;
  GateProcess gateProcess = GateProcess::none;
  float amount = 1.0f;
  BodyPartType bodyPartType = BodyPartType::none;
  BodyPartID bodyPartID = BodyPartID::none;
  MountID mountID = MountID::none;
  MountPartID mountPartID = MountPartID::none;
  StandardColor extra_info_standardColor = StandardColor::none;

  // Authored where content changes a character as a gate would:
  //   {"gateType": "legs", "gateProcess": "add", "amount": 1}
  //   {"gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat"}
  template <class V>
  void Fields(V& v) {
    v("gateType", gateType, kFieldRequired);
    v("gateProcess", gateProcess);
    v("amount", amount);
    v("bodyPartType", bodyPartType);
    v("bodyPartID", bodyPartID);
    v("mountID", mountID);
    v("mountPartID", mountPartID);
    v("extra_info_standardColor", extra_info_standardColor);
  }
};

}  // namespace lumi
