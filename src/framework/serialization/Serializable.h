// The usual base of a class that describes its serial form: it prints as its JSON text, and a class that forgets to
// describe its members fails at its first write or read.
#pragma once

#include "framework/serialization/ISerializable.h"

namespace Quorvel {

class Serializable : public virtual ISerializable {
public:
    /// With version 0 and the shared default options.
    std::string ToString() const override;
    void OnSerialize(Serializer& serializer) override;
};

}  // namespace Quorvel
