#include "platform/scene/Footprint.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace Quorvel {
namespace {

constexpr uintptr_t LineBytes = 64;

}  // namespace

void Footprint::Note(const SceneObject& root) {
    lines.clear();
    NoteObject(root);
}

void Footprint::AskFor() const {
    for (const uintptr_t line : lines) __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
}

bool Footprint::Covers(const void* address) const {
    return std::ranges::find(lines, reinterpret_cast<uintptr_t>(address) & ~(LineBytes - 1)) != lines.end();
}

void Footprint::NoteObject(const SceneObject& object) {
    NoteWhole(object);
    const auto& components = object.GetAllComponents();
    NoteSpan(components.data(), components.size() * sizeof(components[0]), MaxLines);
    // The transform comes first among them.
    for (const auto& component : components) NoteWhole(*component.GetEvenIfDestroyed());
    const auto& children = object.GetTransform()->GetChildren();
    NoteSpan(children.data(), children.size() * sizeof(children[0]), MaxLines);
    for (const auto& child : children) {
        const Transform& transform = *child.GetEvenIfDestroyed();
        const SceneObject& below = *transform.GetSceneObject();
        if (below.IsActiveSelf()) {
            NoteObject(below);
        } else {
            // A child that is switched off stays off: of it, what tells so is read, and the poses below it, which
            // moving the tree marks stale.
            NoteWhole(below);
            NotePoses(transform);
        }
    }
}

void Footprint::NotePoses(const Transform& transform) {
    NoteWhole(transform);
    const auto& children = transform.GetChildren();
    NoteSpan(children.data(), children.size() * sizeof(children[0]), MaxLines);
    for (const auto& child : children) NotePoses(*child.GetEvenIfDestroyed());
}

void Footprint::NoteWhole(const Object& node) {
    // The count of a node lies in its Object, the virtual base, which the layout puts at the far end of the whole
    // node: from the node's start to the end of that lies every field of it.
    const auto* start = static_cast<const char*>(dynamic_cast<const void*>(&node));
    const auto* end = reinterpret_cast<const char*>(&node) + sizeof(Object);
    NoteSpan(start, static_cast<size_t>(std::max(end - start, ptrdiff_t{1})), MaxComponentLines);
}

void Footprint::NoteSpan(const void* start, size_t bytes, size_t maxLines) {
    if (!start || bytes == 0) return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(start) & ~(LineBytes - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(start) + bytes - 1) & ~(LineBytes - 1);
    for (uintptr_t line = first; line <= last && maxLines > 0 && lines.size() < MaxLines;
         line += LineBytes, --maxLines) {
        lines.push_back(line);
    }
}

}  // namespace Quorvel
