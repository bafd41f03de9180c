#include "services/framerate/Module.h"

#include "runtime/TypeInfo.h"
#include "services/framerate/FramerateManager.h"

namespace Quorvel {

void RegisterFramerate() {
    RegisterTypes<FramerateManager>();
}

}  // namespace Quorvel
