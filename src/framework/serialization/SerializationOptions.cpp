#include "framework/serialization/SerializationOptions.h"

#include "framework/serialization/CustomTable.h"

namespace Quorvel {

bool Detail::IsContainerType(const TypeInfo& type) {
    switch (type.Kind()) {
        case TypeKind::List:
        case TypeKind::Set:
        case TypeKind::Map: return true;
        default: return type.IsA(TypeOf<CustomTable>()) || type.IsA(TypeOf<CustomList>());
    }
}

const Ref<SerializationOptions>& SerializationOptions::Default() {
    static const Ref<SerializationOptions> options = Make<SerializationOptions>(false, false, true, false);
    return options;
}

bool SerializationOptions::TryGetConvertor(const TypeInfo& type, Ref<IConvertorRegister>& convertor) const {
    const auto found = convertors.find(std::type_index(type.Id()));
    if (found == convertors.end()) return false;
    convertor = found->second;
    return true;
}

void SerializationOptions::Add(const TypeInfo& type, Ref<IConvertorRegister> convertor) {
    if (Detail::IsContainerType(type)) {
        throw ApplicationException("Type '" + type.FullName() +
                                   "' is derivered from IList or IDictionary witch is not supported!");
    }
    if (!convertors.try_emplace(std::type_index(type.Id()), std::move(convertor)).second) {
        throw ArgumentException("An item with the same key has already been added. Key: " + type.FullName());
    }
}

}  // namespace Quorvel
