// The library's service, as the server holds it. It offers nothing beyond its actions.
#pragma once

#include "runtime/Object.h"

namespace Tarnwick {

class IDataLibraryService : public virtual Object {};

}  // namespace Tarnwick
