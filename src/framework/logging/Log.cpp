#include "framework/logging/Log.h"

#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"

namespace Quorvel {

bool Log::IsEnabled(std::string_view) {
    return false;
}

void Log::Write(LogMessageType type, std::string header, std::string_view message, std::string_view, LoggedError error,
                LogExtras) {
    header.append(": ").append(message);
    if (error.Error) header.append("\n").append(DescribeError(*error.Error));
    if (type == LogMessageType::Error) return Diagnostics::Error(header);
    if (type == LogMessageType::Warning) return Diagnostics::Warning(header);
    Diagnostics::Info(header);
}

}  // namespace Quorvel
