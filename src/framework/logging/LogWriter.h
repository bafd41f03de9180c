// How the logger's members make and hand on a record, shared by the two files of the logger and seen by no one else:
// the header and the values of a write are made in texts that the writing thread keeps with their room.
#pragma once

#include <string>
#include <string_view>

#include "framework/logging/Log.h"

namespace Quorvel::LogWriter {

/// Makes the record of a write and hands it on, as Log::Write describes; never throws.
void Write(LogMessageType type, std::string_view header, std::string_view message, std::string_view trace,
           LoggedError error, LogExtras extras);

/// The header that Log::GetHeader answers, made in `header` in its own room.
void MakeHeader(std::string& header, std::string_view callerName, std::string_view callerFile,
                std::string_view headerSuffix);

}  // namespace Quorvel::LogWriter
