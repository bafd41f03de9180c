#include "framework/core/VersionHelper.h"

#include "framework/texts/StringExtensions.h"

namespace Quorvel::VersionHelper {
namespace {

bool Is(Result expected, std::string_view lhs, std::string_view rhs, bool returnIfHasError) {
    const auto comparison = Compare(lhs, rhs);
    return comparison ? comparison.Value() == expected : returnIfHasError;
}

}  // namespace

CmdResult<Result, Error> Compare(std::string_view lhs, std::string_view rhs) {
    if (lhs.empty()) return {Error::NullOrEmpty, "LHS version is null or empty"};
    if (rhs.empty()) return {Error::NullOrEmpty, "RHS version is null or empty"};
    if (lhs == rhs) return Result::Equal;

    SeparatedStringEnumerator leftPieces(lhs, '.');
    SeparatedStringEnumerator rightPieces(rhs, '.');
    for (std::string_view leftText, rightText;;) {
        const bool more = leftPieces.TryNext(leftText);
        if (more != rightPieces.TryNext(rightText)) {
            return {Error::InvalidFormat, "Compared versions are not of the same format"};
        }
        if (!more) return Result::Equal;

        const auto left = TryParse<int32_t>(leftText);
        const auto right = TryParse<int32_t>(rightText);
        if (!left) return {Error::InvalidCharacters, "LHS contains invalid characters"};
        if (!right) return {Error::InvalidCharacters, "RHS contains invalid characters"};
        if (left != right) return left < right ? Result::Lesser : Result::Greater;
    }
}

bool IsLesser(std::string_view lhs, std::string_view rhs, bool returnIfHasError) {
    return Is(Result::Lesser, lhs, rhs, returnIfHasError);
}

bool IsEqual(std::string_view lhs, std::string_view rhs, bool returnIfHasError) {
    return Is(Result::Equal, lhs, rhs, returnIfHasError);
}

bool IsGreater(std::string_view lhs, std::string_view rhs, bool returnIfHasError) {
    return Is(Result::Greater, lhs, rhs, returnIfHasError);
}

}  // namespace Quorvel::VersionHelper
