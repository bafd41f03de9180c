#include "framework/core/VersionInfo.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Quorvel {

bool VersionInfo::SetVersion(int32_t value) {
    if (std::ranges::count(versions, value) == 0) {
        Log::Warning(Format("Required version '{0}' doesn't supported!", value));
        return false;
    }
    currentVersion = value;
    return true;
}

}  // namespace Quorvel
