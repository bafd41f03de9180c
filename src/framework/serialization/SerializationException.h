// The error of the framework's own JSON writer and reader. It carries, as data, where the work stopped: the type and
// step that failed, the position, the version and, for a reader, the text or an excerpt around the stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Errors.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// What the error factories need of a JSON writer or reader.
class IJsonCursor {
public:
    virtual ~IJsonCursor() = default;
    /// -1 when there is no text.
    virtual int64_t Position() const = 0;
    virtual int32_t Version() const = 0;
    /// None for a writer.
    virtual const std::string* Text() const = 0;
};

class SerializationException : public Exception {
public:
    /// A shorter text is attached whole; a longer one as an excerpt of this many characters on each side of the stop.
    static constexpr int FullSizeThreshold = 500;
    static constexpr int PartialSizeThreshold = 100;

    explicit SerializationException(std::string message = "The value could not be serialized.",
                                    std::exception_ptr inner = nullptr,
                                    std::source_location site = std::source_location::current())
        : Exception(std::move(message), std::move(inner), site) {}

    /// `message` is finished text. The error is returned, for the caller to throw.
    static SerializationException Create(const IJsonCursor& cursor, const TypeInfo* type, std::string_view method,
                                         std::optional<std::string_view> propertyName, std::string message,
                                         std::source_location site = std::source_location::current());
};

}  // namespace Quorvel
