// The memory that switching a resting tree of objects on reads: its objects, transforms and components and the lists
// that join them, noted while the tree is at hand so that it can be asked for all at once before the tree wakes. A
// pooled figure that rested out of the cache is then fetched in a few overlapping waits, where walking it down from
// its root waits once for every part. Main thread only; each pooled object keeps its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Fwd.h"
#include "runtime/Object.h"

namespace Quorvel {

class Footprint {
public:
    /// Notes the lines of the tree under `root` that switching it on reads, in the order it reads them, in place of
    /// what was noted before: all of its parts that are switched on, and of those switched off only their poses. Takes
    /// memory only when the tree grew past what any earlier note of it held.
    void Note(const SceneObject& root);
    /// Asks for every noted line, and returns at once. The lines are only addresses: a part that left the tree or was
    /// destroyed since is asked for for nothing, and harms nothing.
    void AskFor() const;
    size_t LineCount() const { return lines.size(); }
    /// Whether the byte at that address lies in a noted line.
    bool Covers(const void* address) const;

    /// The most lines noted for one component: past them lies what its callbacks seldom read.
    static constexpr size_t MaxComponentLines = 8;
    /// The most lines noted for a tree, so that a large one asks for no more than the cache keeps at hand.
    static constexpr size_t MaxLines = 256;

private:
    void NoteObject(const SceneObject& object);
    void NotePoses(const Transform& transform);
    void NoteSpan(const void* start, size_t bytes, size_t maxLines);
    void NoteWhole(const Object& node);

    std::vector<uintptr_t> lines;
};

}  // namespace Quorvel
