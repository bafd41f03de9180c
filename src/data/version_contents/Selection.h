// A reference to a definition by its id, as a value. Its definition type need only be declared, except where it is
// resolved. Where "none" differs from "empty", a field is a std::optional of it.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "data/version_contents/SerializableObject.h"
#include "runtime/JsonValue.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// The id, without the kind of definition.
struct IDefinitionSelection {
    /// 0 stands for no definition.
    int64_t DefinitionId = 0;

    bool IsEmpty() const { return DefinitionId == 0; }
    operator int64_t() const { return DefinitionId; }
    int32_t GetHashCode() const { return static_cast<int32_t>(DefinitionId ^ (DefinitionId >> 32)); }

    static void Describe(TypeBuilder<IDefinitionSelection> type);
};

/// What all selections share.
struct SelectionBase : IDefinitionSelection {
    // Where the reference was taken from. They are carried along, but never compared, stored or interpreted.
    int64_t DataVersion = -1;
    std::string DataVariant;

    std::string ToString() const;

protected:
    /// Looks in the version content that InstanceProvider holds now.
    Ref<Object> FindIn(const std::string& table) const;
    void LogMissing(const std::string& typeName) const;
};

/// {"DefinitionId":7}, or {} for no definition.
namespace SelectionJsonConverter {
JsonValue Write(int64_t definitionId);
/// Takes the first member, whatever its name.
int64_t Read(const JsonValue& json);
}  // namespace SelectionJsonConverter

template <class TDefinition>
struct Selection : SelectionBase {
    Selection() = default;
    Selection(int64_t definitionId) { DefinitionId = definitionId; }

    /// The definition, or none.
    Ref<TDefinition> GetOrDefault() const {
        return As<TDefinition>(FindIn(VersionContentDefinition::GetDefinitionName<TDefinition>()));
    }
    /// The definition; when there is none, an error is logged.
    Ref<TDefinition> Get() const {
        Ref<TDefinition> definition = GetOrDefault();
        if (!definition) LogMissing(NameOf<TDefinition>());
        return definition;
    }
    bool TryGet(Ref<TDefinition>& definition) const {
        definition = Get();
        return definition != nullptr;
    }

    bool operator==(const Selection& other) const { return DefinitionId == other.DefinitionId; }
    bool operator==(std::integral auto definitionId) const { return DefinitionId == definitionId; }

    static void Describe(TypeBuilder<Selection> type) {
        type.template Base<IDefinitionSelection>()
            .With(RowReference{VersionContentDefinition::GetDefinitionName<TDefinition>()})
            .Convert([](const Selection& selection) { return SelectionJsonConverter::Write(selection.DefinitionId); },
                     [](const JsonValue& json) { return Selection(SelectionJsonConverter::Read(json)); });
    }
};

/// An id in a component of a template. `FIELD(currency).With(SelectionTypeAttribute<CurrencyDefinition>())` says
/// whose, so that content can name the row.
struct SelectionField : IDefinitionSelection {
    SelectionField() = default;
    SelectionField(int64_t definitionId) { DefinitionId = definitionId; }

    static void Describe(TypeBuilder<SelectionField> type);
};

template <class TDefinition>
RowReference SelectionTypeAttribute() {
    return {VersionContentDefinition::GetDefinitionName<TDefinition>()};
}

}  // namespace Quorvel

template <class TDefinition>
struct std::hash<Quorvel::Selection<TDefinition>> {
    size_t operator()(const Quorvel::Selection<TDefinition>& selection) const { return selection.GetHashCode(); }
};
