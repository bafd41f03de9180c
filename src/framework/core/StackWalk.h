// The walk of the calling thread's stack behind the call stacks that logs and dispatch take as addresses. It follows
// the same call frame information as the system's unwinder and gives the same return addresses, but works out each
// return address's rule once and keeps it, so that a stack taken again through the same places costs a table look-up
// a frame instead of a search and a run of the frame's rule program. A frame that it cannot follow that way (a signal
// frame, a rule given as an expression, a machine other than x86-64) hands the whole walk to the system's unwinder.
#pragma once

namespace Quorvel {

/// Writes up to `capacity` return addresses, from the one in the caller's own function outwards, and returns how
/// many: what backtrace() gives from its second entry on. Any thread may call it; the rules it keeps
/// live in a table of fixed size, so that it takes no memory from the heap.
int WalkStack(void** frames, int capacity);

/// The same walk by the system's unwinder alone, the one that WalkStack must agree with.
int WalkStackBySystem(void** frames, int capacity);

}  // namespace Quorvel
