// How many coroutines of the whole process are suspended, waiting for a task or a frame. A piece of the game that has
// been torn down should leave none of its own behind, which a test can check by comparing counts.
#pragma once

namespace Quorvel {

int SuspendedTaskCount();

}  // namespace Quorvel
