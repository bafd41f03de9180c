// Registers the toast manager and the parts of a toast.
#pragma once

namespace Quorvel {

void RegisterToasts();

}  // namespace Quorvel
