/*
 * Reads the program's name and the registered version into a BuildInfo, whose fields Describe
 * lists with their keys, and separately cuts a query text into its where and orderby parts.
 */
#include "framework/logging/ProcessHelper.h"

#include <cerrno>

#include "framework/core/Principal.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void BuildInfo::Describe(TypeBuilder<BuildInfo> type) {
    type.Fields(FIELD(Name).Key("name"), FIELD(Version).Key("version"), FIELD(FileVersion).Key("fileVersion"),
                FIELD(Guid).Key("guid"), FIELD(Debug).Key("debug"));
}

BuildInfo ProcessHelper::GetBuildInfo() {
    BuildInfo info{.Name = program_invocation_short_name};
    if (const auto config = CommonLocator::TryGet<IBuildConfig>()) {
        info.FileVersion = config->BuildVersion();
        // Keeps what stands before the '+': "1.2.3+abc" gives "1.2.3", and a version without a '+'
        // stays whole.
        info.Version = info.FileVersion.substr(0, info.FileVersion.find('+'));
    }
#ifndef __OPTIMIZE__
    info.Debug = true;
#endif
    return info;
}

bool ProcessHelper::TryParseQuery(std::string_view value, std::optional<std::string>& where,
                                  std::optional<std::string>& orderBy) {
    constexpr std::string_view Where = "where";
    constexpr std::string_view OrderBy = "orderby";
    where.reset();
    orderBy.reset();

    const size_t orderAt = Text::FindIgnoreCase(value, OrderBy);
    if (Text::Contains(value, Where)) {
        const size_t start = Text::FindIgnoreCase(value, Where) + Where.size();
        // In "where a > 1 orderby b", start is 5 and orderAt is 12, so the seven characters
        // between them trim to "a > 1".
        if (orderAt < start) throw ArgumentOutOfRangeException("value");
        where = Text::Trim(value.substr(start, orderAt - start));
    }
    if (Text::Contains(value, OrderBy)) orderBy = Text::Trim(value.substr(orderAt + OrderBy.size()));
    return where || orderBy;
}

}  // namespace Quorvel
