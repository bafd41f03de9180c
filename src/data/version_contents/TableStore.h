// Gets the player's table files to the disk safely. Files are written off the main thread in the order they were saved,
// each beside its target, flushed and then renamed. Files saved together are listed in a journal first, so that after
// a crash either all of them are new or none is.
#pragma once

#include <optional>
#include <string>

#include "runtime/Task.h"

namespace Quorvel {

/// While one lives, saves end at once and are held back; when the last one ends they are written together. The server
/// holds one for the length of each action.
class SaveBatch {
public:
    SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    ~SaveBatch();
};

namespace TableStore {

/// Ends when the text is on the disk, or at once within a SaveBatch. A write that fails is logged, fails the task,
/// and is tried again with the next.
Task<> Write(std::string path, std::string text);

/// The text last saved there, written yet or not; none when there is no such file. First completes what a crash
/// interrupted.
std::optional<std::string> Read(const std::string& path);

/// Writes everything that waits and is not held back, on the calling thread. Call it before the process ends.
void Flush();

/// Forgets what has not been written, before the files themselves are deleted.
void DiscardPending();

}  // namespace TableStore
}  // namespace Quorvel
