// The words the game and the advert front share: where a rewarded video or an
// interstitial is asked for (its value name is the placement name the SDK
// sees), and the answer a request gets.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/enum_table.h"

namespace lumi {

// Rewarded placements. Several are only set on offer components in level
// content; `Default` and `Restart_Level` are not used for videos.
LUMI_ENUM(AdPlacementName, Default = 0, Skin_Store = 1, Store_Gems = 2, Revive_RV = 3, Skip_Level_RV = 4,
          Unicorn_Juice = 5, End_Level_Winning = 6, Beauty_Shield = 7, Item_Progression_Boost = 8,
          Claim_Unlocked_Item = 9, Play_Special_Level = 10, Extra_Keys = 11, Ruin_Opponents_Outfit_Win = 12,
          Meta_Item_Upgrade = 13, Mini_Dragon_Helper = 14, Meta_Get_Money = 15, Restart_Level = 16,
          Sea_Horse_Juice = 17, Fairy_Helper = 18, MakeUp_Tool = 19, Dialog_Choice = 20, Help_Little_Girl = 21,
          Special_Gate = 22, Double_Special_Event_Items = 23, Pluss_5_Special_Event_Items = 24,
          Extend_Time_Special_Event = 25)

// Interstitial placements: only the restart of a level shows one.
LUMI_ENUM(InterstitialAdPlacementName, Default = 0, Restart_Level = 1)

LUMI_ENUM(AdResponseType, SUCCESS = 0, FAIL = 1)

// The answer to an advert request: the placement name it was asked with and
// whether the player earned what the advert pays for.
struct AdResponseData {
  std::string placement_name;
  AdResponseType adResponseType = AdResponseType::FAIL;

  AdResponseData() = default;
  AdResponseData(std::string placement, AdResponseType type)
      : placement_name(std::move(placement)), adResponseType(type) {}
  bool operator==(const AdResponseData&) const = default;
};

// One request's answer; an offer's button state when availability changes.
using AdResponseCallback = std::function<void(const AdResponseData& data)>;
using AdAvailabilityCallback = std::function<void(bool available)>;

}  // namespace lumi
