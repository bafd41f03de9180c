/*
 * Registers an effect's key as a field that a template can set.
 */
#include "battle/visuals/effects/IVFXPlayer.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AVFXPlayer::Describe(TypeBuilder<AVFXPlayer> type) {
    type.Base<Behaviour>().Fields(FIELD(key));
}

}  // namespace Tarnwick
