/*
 * Keeps the layer names in a list where a name's position is its number, so names are only added
 * and numbers stay valid.
 */
#include "platform/scene/Layers.h"

#include <algorithm>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel::Layers {
namespace {

std::vector<std::string> names{"Default"};

}  // namespace

int Find(std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

int Define(std::string_view name) {
    if (Find(name) < 0) {
        // Only a new name can fail; known ones are still found when the list is full.
        if (names.size() == Count) throw InvalidOperationException("All 32 layers are taken.");
        names.emplace_back(name);
    }
    return Find(name);
}

std::string NameOf(int layer) {
    return layer >= 0 && layer < std::ssize(names) ? names[layer] : "";
}

}  // namespace Quorvel::Layers
