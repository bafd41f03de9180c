// The word that says how a payload is stored: its serialization in the high byte, its compression in the low one.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

namespace Quorvel {

enum class CommunicationMessageFormat : uint16_t {
    None = 0,
    Gzip = 1,
    Brotli = 2,
    Json = 256,
    Bson = 512,          // Reserved; refused.
    MessagePack = 1024,  // Reserved; refused.
};
ENUM_FLAGS(CommunicationMessageFormat, None, Gzip, Brotli, Json, Bson, MessagePack);

namespace CommunicationMessageFormatExtensions {

CommunicationMessageFormat GetCompressionPart(CommunicationMessageFormat format);
CommunicationMessageFormat GetSerializationPart(CommunicationMessageFormat format);
bool HasCompression(CommunicationMessageFormat format);
bool HasMessage(CommunicationMessageFormat format);
/// "J", "JB", "_G".
std::string ToShortString(CommunicationMessageFormat format);

}  // namespace CommunicationMessageFormatExtensions
}  // namespace Quorvel
