/*
 * Derives a type's readable names from the compiler's spelling of the function that made its key,
 * and numbers keys on demand.
 */
#include "ecs/TypeKey.h"

namespace Quorvel {

std::string TypeKey::FullName() const {
    constexpr std::string_view Opening = "[T = ";
    std::string_view spelling = signature;
    spelling.remove_prefix(spelling.find(Opening) + Opening.size());
    spelling.remove_suffix(1);

    std::string name(spelling);
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
    return name;
}

std::string TypeKey::Name() const {
    const std::string fullName = FullName();
    // Searching back from the first '<' skips dots inside template arguments: A.List<B.Item> gives
    // List<B.Item>. Without a '<' the whole name is searched.
    const size_t lastDot = fullName.rfind('.', fullName.find('<'));
    return lastDot == std::string::npos ? fullName : fullName.substr(lastDot + 1);
}

size_t TypeKey::AssignIndex() const {
    static size_t lastIndex = 0;
    // Counting starts at 1, because 0 marks a key that has no index yet.
    index = ++lastIndex;
    return index;
}

}  // namespace Quorvel
