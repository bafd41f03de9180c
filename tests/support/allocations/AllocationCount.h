// Counts every allocation of the program that links it, so that a benchmark can show what a pass allocates. Linking
// it replaces the global operator new; a program may hold only one such replacement. Under the thread sanitizer, whose
// runtime keeps operator new for itself, it counts through the runtime's allocation hook instead: every block of
// operator new and of malloc alike.
#pragma once

#include <cstdint>

namespace Quorvel {

/// How many times operator new has run so far, on any thread; under the thread sanitizer, how many heap blocks have
/// been taken by either operator new or malloc.
int64_t AllocationCount();

}  // namespace Quorvel
