#include "framework/serialization/Serializable.h"

#include "framework/serialization/JsonSerializer.h"

namespace Quorvel {

std::string Serializable::ToString() const {
    Serializer serializer;
    return serializer.SerializeValue(*this, 0, false, JsonSerializer::Resolve(nullptr));
}

void Serializable::OnSerialize(Serializer&) {
    throw NotSupportedException();
}

}  // namespace Quorvel
