// Compares dotted version texts, number by number.
#pragma once

#include <string_view>

#include "framework/core/CmdResult.h"
#include "runtime/Enum.h"

namespace Quorvel::VersionHelper {

enum class Result { Lesser, Equal, Greater };
ENUM_NAMES(Result, Lesser, Equal, Greater);

enum class Error { Unknown, NullOrEmpty, InvalidCharacters, InvalidFormat };
ENUM_NAMES(Error, Unknown, NullOrEmpty, InvalidCharacters, InvalidFormat);

/// The first numbers that differ decide. Versions that agree until one of them ends, as 2.0 and 2.0.1, are an error.
CmdResult<Result, Error> Compare(std::string_view lhs, std::string_view rhs);

bool IsLesser(std::string_view lhs, std::string_view rhs, bool returnIfHasError = false);
bool IsEqual(std::string_view lhs, std::string_view rhs, bool returnIfHasError = false);
bool IsGreater(std::string_view lhs, std::string_view rhs, bool returnIfHasError = false);

}  // namespace Quorvel::VersionHelper
