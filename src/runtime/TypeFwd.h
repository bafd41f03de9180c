// What a header needs to say that its type has a description:
//     static void Describe(TypeBuilder<BurnDefinition> type);
// The description itself goes into the .cpp, which includes "runtime/TypeInfo.h".
#pragma once

namespace Quorvel {

class TypeInfo;
template <class T>
class TypeBuilder;

}  // namespace Quorvel

namespace Tarnwick {
using namespace Quorvel;
}
