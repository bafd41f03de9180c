// The descriptions and small operations of the bases, values and selections that definitions are made of.
#include <algorithm>
#include <cctype>

#include "data/version_contents/IVersionContent.h"
#include "data/version_contents/ValueTypes.h"
#include "data/version_contents/Versions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

/// IStageDefinition and StageDefinition share a table; IAPOffer is no interface.
std::string WithoutInterfacePrefix(std::string name) {
    // The cast is needed because std::isupper is undefined for negative char values. The length
    // check lets a name of one or two letters be tested without reading past its end.
    const auto isUpper = [&](size_t i) { return i < name.size() && std::isupper(static_cast<unsigned char>(name[i])); };
    // "Item" stays whole because its second letter is small. "IA" would become "A", as a missing
    // third letter counts as not upper.
    if (name.starts_with('I') && isUpper(1) && !isUpper(2)) name.erase(0, 1);
    return name;
}

}  // namespace

void SerializableObjectWithId::Describe(TypeBuilder<SerializableObjectWithId> type) {
    type.Fields(FIELD(Id).NeverNegative());
}

void VersionContentDefinition::Describe(TypeBuilder<VersionContentDefinition> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Name));
}

std::string VersionContentDefinition::DefinitionName() const {
    return GetDefinitionName(TypeOf(*this));
}

// Refuses a type of any kind but Object, then applies the prefix rule, so an interface and its
// class lead to the same table.
std::string VersionContentDefinition::GetDefinitionName(const TypeInfo& type) {
    if (type.Kind() != TypeKind::Object) throw InvalidOperationException(type.Name() + " cannot be a definition.");
    return WithoutInterfacePrefix(type.Name());
}

// Applies the same prefix rule as GetDefinitionName, but starts from the type_info of a pointer
// and does not check the kind.
std::string VersionContentDefinition::NameOfTable(const std::type_info& pointerType) {
    return WithoutInterfacePrefix(NameOfPointee(pointerType));
}

void SerializableObjectWithCallbacks::Describe(TypeBuilder<SerializableObjectWithCallbacks> type) {
    type.BeforeWrite<&SerializableObjectWithCallbacks::OnSerialize>()
        .AfterRead<&SerializableObjectWithCallbacks::OnDeserialize>();
}

// ---- Values ----

void AssetKeyDefinition::Describe(TypeBuilder<AssetKeyDefinition> type) {
    type.Fields(FIELD(AssetKey).AlwaysWritten().With(HoldsAssetKey{}));
}

void Asset2DKeyDefinition::Describe(TypeBuilder<Asset2DKeyDefinition> type) {
    type.Fields(FIELD(Asset2DKey).AlwaysWritten().With(HoldsAssetKey{}));
}

void Asset3DKeyDefinition::Describe(TypeBuilder<Asset3DKeyDefinition> type) {
    type.Fields(FIELD(Asset3DKey).AlwaysWritten().With(HoldsAssetKey{}));
}

void Vector2Serializable::Describe(TypeBuilder<Vector2Serializable> type) {
    type.Fields(FIELD(X), FIELD(Y));
}

void Vector3Serializable::Describe(TypeBuilder<Vector3Serializable> type) {
    type.Fields(FIELD(X), FIELD(Y), FIELD(Z));
}

void KeyframeSerializable::Describe(TypeBuilder<KeyframeSerializable> type) {
    type.Fields(FIELD(Time), FIELD(Value), FIELD(InTangent), FIELD(OutTangent), FIELD(TangentMode),
                FIELD(WeightedModeSerializable), FIELD(InWeight), FIELD(OutWeight));
}

void AnimationCurveSerializable::Describe(TypeBuilder<AnimationCurveSerializable> type) {
    type.Fields(FIELD(Keyframes));
}

// ---- Selections ----

void IDefinitionSelection::Describe(TypeBuilder<IDefinitionSelection> type) {
    type.Fields(FIELD(DefinitionId));
}

void SelectionField::Describe(TypeBuilder<SelectionField> type) {
    // This key starts with a small letter, while SelectionJsonConverter writes "DefinitionId". The
    // converter's Read accepts both, since it goes by position and not by name.
    type.Fields(FIELD(DefinitionId).Key("definitionId"));
}

std::string SelectionBase::ToString() const {
    return Format("Selection {{ DefinitionId = {0}, IsEmpty = {1}, DataVersion = {2}, DataVariant = {3} }}",
                  DefinitionId, IsEmpty(), DataVersion, DataVariant);
}

// Only DefinitionId takes part in the lookup; DataVersion and DataVariant do not narrow it. The
// row comes from whichever IVersionContent the InstanceProvider gives at the time of the call.
Ref<Object> SelectionBase::FindIn(const std::string& table) const {
    return InstanceProvider::Get<IVersionContent>()->FindRow(table, DefinitionId);
}

void SelectionBase::LogMissing(const std::string& typeName) const {
    Log::Error(Format("Failed to access a definition {0} for type {1}", ToString(), typeName), {}, {},
               {"TryGet", "SelectionExtensions"});
}

// An id of 0 stands for no selection and is written as {}, which Read turns back into 0. An id of
// 42 becomes an object whose one member, DefinitionId, is 42.
JsonValue SelectionJsonConverter::Write(int64_t definitionId) {
    JsonValue json = JsonValue::NewObject();
    if (definitionId != 0) json.Set("DefinitionId", definitionId);
    return json;
}

// Looks only at the first member, whatever its name, so the id must come first. An empty object or
// a null gives 0, and both 42 and "42" give 42.
int64_t SelectionJsonConverter::Read(const JsonValue& json) {
    const auto& members = json.AsObject();
    if (members.empty() || members.front().Value.IsNull()) return 0;
    const JsonValue& id = members.front().Value;
    return id.IsString() ? Parse<int64_t>(id.AsString()) : id.AsInteger();
}

// ---- Versions ----

std::string IContentVersion::CacheKey() const {
    // DefinitionName "Stage" with version 3 and variant 1 gives "content_version_Stage_3_1". The
    // hash is left out, so contents that differ only in their hash share a key.
    return Format("content_version_{0}_{1}_{2}", DefinitionName, DataVersion, DataVariant);
}

// The Id is not compared. GetHashCode must use the same four fields, or equal versions could get
// different hash codes.
bool IContentVersion::IsSameAs(const IContentVersion& other) const {
    return DefinitionName == other.DefinitionName && DataVersion == other.DataVersion &&
           DataVariant == other.DataVariant && Hash == other.Hash;
}

size_t IContentVersion::GetHashCode() const {
    const std::tuple parts(DefinitionName, DataVersion, DataVariant, Hash);
    // As parts is declared const, decltype gives a const tuple type; the const is stripped so that
    // DefaultHash is chosen for the plain tuple.
    return DefaultHash<std::remove_const_t<decltype(parts)>>()(parts);
}

void IContentVersion::Describe(TypeBuilder<IContentVersion> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(DefinitionName), FIELD(DataVersion), FIELD(DataVariant),
                                                 FIELD(Hash));
}

void IVersion::Describe(TypeBuilder<IVersion> type) {
    type.Fields(FIELD(ClientVersion), FIELD(ContentVersion), FIELD(Author), FIELD(CreateTime));
}

// The test runs one way: a version with contents A and B contains one with only A, but not the
// reverse. When the client and content versions match, an empty list in other is always contained.
bool ISupportedVersion::ContainsVersion(const ISupportedVersion& other) const {
    if (ClientVersion != other.ClientVersion || ContentVersion != other.ContentVersion) return false;
    return std::ranges::all_of(other.ContentVersions, [&](const Ref<IContentVersion>& wanted) {
        return std::ranges::any_of(ContentVersions, [&](const auto& own) { return own->IsSameAs(*wanted); });
    });
}

void ISupportedVersion::Describe(TypeBuilder<ISupportedVersion> type) {
    type.Base<SerializableObjectWithId, IVersion>().Fields(FIELD(ContentVersions));
}

void IDefinitionEntity::Describe(TypeBuilder<IDefinitionEntity> type) {
    type.Fields(FIELD(Version), FIELD(Variant));
}

}  // namespace Quorvel
