#include "services/geometry/Module.h"

#include "runtime/TypeInfo.h"
#include "services/geometry/HermiteSpline.h"

namespace Quorvel {

void RegisterGeometry() {
    RegisterTypes<HermiteSpline>();
}

}  // namespace Quorvel
