// Decides when the player's table files are handed to the disk: what one server action saved goes together or not at
// all. Files::Flush finishes the writes that are under way.
#pragma once

#include <optional>
#include <string>

#include "runtime/Task.h"

namespace Quorvel {

/// While one lives, saves end at once and are held back; when the last one ends they are written together. If that
/// fails it is logged, and they go with the next batch. The server holds one for the length of each action.
class SaveBatch {
public:
    SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    ~SaveBatch();
};

namespace TableStore {

/// Ends when the text is on the disk, or at once within a SaveBatch.
Task<> Write(const std::string& path, std::string text);

/// The text last saved there, written yet or not; none when there is no such file.
std::optional<std::string> Read(const std::string& path);

/// Forgets what is held back, before the files themselves are deleted.
void DiscardPending();

}  // namespace TableStore
}  // namespace Quorvel
