// A template with its bases, parameters, nested instances and overrides worked out: what is left is a plain tree of
// objects, each with the nodes that its components are read from.
#pragma once

#include "platform/assets/ContentNode.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

inline constexpr std::string_view TemplateFolder = "templates";

struct Blueprint {
    struct Part {
        const TypeInfo* Type = nullptr;
        ContentNode Fields;
    };

    /// The key must be that of a template.
    static Blueprint Of(std::string_view key);

    std::string Name;
    /// A map of the lower-case keys: what is said of the object and its transform.
    ContentNode Properties;
    /// By their keys, such as "Image" and "Image#2".
    OrderedMap<std::string, Part> Components;
    std::vector<Blueprint> Children;
};

}  // namespace Quorvel
