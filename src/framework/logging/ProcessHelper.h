// Facts about the running program, and a splitter for the queries of diagnostic tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/TypeFwd.h"

namespace Quorvel {

struct BuildInfo {
    std::string Name;
    std::string Version;
    std::string FileVersion;
    std::string Guid;
    bool Debug = false;

    static void Describe(TypeBuilder<BuildInfo> type);
};

namespace ProcessHelper {

/// The versions come from the registered IBuildConfig. A program file has no Guid here, so that stays empty.
BuildInfo GetBuildInfo();

/// Splits "where a > 1 orderby b"; false when it has neither clause. In the other order they are an out-of-range error.
bool TryParseQuery(std::string_view value, std::optional<std::string>& where, std::optional<std::string>& orderBy);

}  // namespace ProcessHelper
}  // namespace Quorvel
