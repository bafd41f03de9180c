// An object that describes its own serial form, in one method that serves writing and reading alike.
#pragma once

#include <string>

#include "runtime/Object.h"

namespace Quorvel {

class Serializer;

class ISerializable : public virtual Object {
public:
    /// The order of the calls is the order of the members in the text.
    virtual void OnSerialize(Serializer& serializer) = 0;
    virtual std::string ToString() const = 0;
};

}  // namespace Quorvel
