// The result of an operation whose failure is an expected outcome: a value, or a kind of error with a message.
//
//     CmdResult<int, ReadError> Read() {
//         if (closed) return {ReadError::Closed, "The port is closed."};
//         return 7;
//     }
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/core/ExceptionExtensions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"

namespace Quorvel {

template <class TErrorEnum>
struct ResultError {
    static_assert(std::is_enum_v<TErrorEnum>);

    ResultError() = default;
    /// The kind's name serves as the message.
    explicit ResultError(TErrorEnum type) : Type(type), Message(ToText(type)) {}
    ResultError(TErrorEnum type, std::string message) : Type(type), Message(std::move(message)) {}

    bool Is(TErrorEnum value) const { return Type == value; }
    std::string ToString() const { return Message.empty() ? ToText(Type) : Format("{0} - {1}", Type, Message); }
    bool operator==(const ResultError&) const = default;

    void OnSerialize(auto& serializer) {
        serializer.Enum("type", Type);
        serializer.String("message", Message);
    }

    TErrorEnum Type{};
    std::string Message;
};

/// One made by default is an error of kind 0. The half that is not in use reads as its default.
template <class TResult, class TErrorEnum>
class CmdResult {
public:
    CmdResult() = default;
    /// Raises ValueIsNullException for an empty reference or optional.
    CmdResult(TResult value) : hasValue(true), result(std::move(value)) {
        if constexpr (IsRef<TResult> || std::is_pointer_v<TResult> || requires { TResult().has_value(); }) {
            if (!result) throw ValueIsNullException();
        }
    }
    CmdResult(TErrorEnum type, std::string message) : error(type, std::move(message)) {}
    CmdResult(ResultError<TErrorEnum> error) : error(std::move(error)) {}

    /// A success even when the value is empty.
    static CmdResult Unchecked(TResult value) {
        CmdResult success;
        success.hasValue = true;
        success.result = std::move(value);
        return success;
    }

    bool HasError() const { return !hasValue; }
    explicit operator bool() const { return hasValue; }
    const TResult& Value() const { return result; }
    TResult& Value() { return result; }
    const ResultError<TErrorEnum>& Error() const { return error; }

    std::string ToString() const { return hasValue ? ToText(result) : error.ToString(); }
    bool operator==(const CmdResult&) const = default;

    void OnSerialize(auto& serializer) {
        serializer.Boolean("state", hasValue);
        if (hasValue) {
            serializer.Value("result", result);
        } else {
            serializer.Entity("error", error);
        }
    }

private:
    bool hasValue = false;
    TResult result{};
    ResultError<TErrorEnum> error;
};

}  // namespace Quorvel
