/*
 * Registers the sound clip type as a data asset.
 */
#include "platform/audio/sound_clip.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(SoundClip_SO)

}  // namespace lumi
