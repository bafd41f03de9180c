// Counts every allocation of the program that links it, so that a benchmark can show what a pass allocates. Linking
// it replaces the global operator new; a program may hold only one such replacement.
#pragma once

#include <cstdint>

namespace Quorvel {

/// How many times operator new has run so far, on any thread.
int64_t AllocationCount();

}  // namespace Quorvel
