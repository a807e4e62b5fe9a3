/*
 * Registers the reward asset type, whose fields and defaults sit in its header.
 */
#include "levelend/reward_item_so.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(RewardItem_SO)

}  // namespace lumi
