// Types as run-time data. TypeOf<T>() gives the one TypeInfo of any T, which lives as long as the process. The JSON
// mapper, the content loader, template copying and the service container all work from these tables, on values they
// know only by address. An address always points at exactly the type that its TypeInfo describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

enum class TypeKind : uint8_t {
    Bool,
    Integer,
    Float,
    String,
    Enum,
    Optional,
    List,  // vector, deque, array: elements have addresses.
    Set,   // Sets and vector<bool>: elements can only be visited and added.
    Map,
    Reference,  // Ref<T>, Weak<T> or T*, where T is an Object.
    Struct,     // Any other value. A pair has the fields Item1 and Item2.
    Object,     // A class or interface derived from Object.
};

/// Who reads and writes a field.
enum class FieldFlags : uint16_t {
    None = 0,
    NotInJson = 1 << 0,
    KeepsInitial = 1 << 1,   // JSON that lacks it leaves the constructor's value.
    AlwaysWritten = 1 << 2,  // Written even when it holds its default.
    Required = 1 << 3,       // JSON and content must give it.
    MarkedItems = 1 << 4,    // A list whose items name their class in a last member, "poly_type".
    EnumAsName = 1 << 5,
    Injected = 1 << 6,       // Filled by the service container; never mapped, loaded or copied.
    ReadOnly = 1 << 7,       // A property without a setter.
    NeverNegative = 1 << 8,  // A count, level, amount or id that the game never saves below zero, nor its items.
};
ENUM_FLAGS(FieldFlags, None, NotInJson, KeepsInitial, AlwaysWritten, Required, MarkedItems, EnumAsName, Injected,
           ReadOnly, NeverNegative);

/// The members with which an object names its class in JSON.
enum class Discriminator : uint8_t {
    WhenNeeded,  // "$type", only where the class differs from the declared one.
    Type,        // "$type", always.
    TypeAndKind,
};

/// Stores a value in the form of another type, such as a date as text.
struct FormConverter {
    const TypeInfo* Form;
    void (*ToForm)(const void* value, void* form);
    void (*FromForm)(const void* form, void* value);
};

/// Marks a type or field that holds the id of a table row. Content gives the row's name instead.
struct RowReference {
    std::string Table;
};

/// Marks a type or field that holds the address of an asset, so that content can be checked.
struct HoldsAssetKey {};

/// Marks a field that holds the key of a text, so that content can be checked.
struct HoldsTextKey {};

namespace Detail {

struct AttributeNode {
    const std::type_info* Type;
    const void* Value;
    const AttributeNode* Next;
};
const void* FindAttribute(const AttributeNode* list, const std::type_info& type);

using Upcast = void* (*)(void*);

/// The way from a class to the base that declares a field.
struct CastStep {
    Upcast Cast;
    const CastStep* Next;
};

/// What the compiler knows of a type; one constant for each.
struct TypeShape {
    using GetType = const TypeInfo& (*)();
    using EntryVisitor = std::function<void(const void* key, void* value)>;

    const std::type_info* Id = nullptr;
    TypeKind Kind = TypeKind::Object;
    bool IsSigned = false;
    bool IsOwning = false;
    bool IsAbstract = false;
    uint32_t Size = 0;
    GetType Element = nullptr;
    GetType Key = nullptr;
    const EnumTable& (*Names)() = nullptr;
    void (*Describe)(TypeInfo&) = nullptr;

    Ref<Object> (*Create)() = nullptr;
    void* (*New)() = nullptr;
    void (*Delete)(void*) = nullptr;
    void (*Reset)(void*) = nullptr;
    void (*Assign)(const void* from, void* to) = nullptr;
    bool (*Equal)(const void*, const void*) = nullptr;

    size_t (*Count)(const void*) = nullptr;
    void (*Resize)(void*, size_t) = nullptr;
    void* (*At)(void*, size_t) = nullptr;
    void* (*Insert)(void*, const void* key) = nullptr;
    void (*ForEach)(void*, const EntryVisitor&) = nullptr;

    Ref<Object> (*Load)(const void*) = nullptr;
    void (*Store)(void* reference, void* target, Object* owner) = nullptr;
};

class TypeBuilderBase;
class TypeTable;
const TypeInfo& InternType(const TypeShape& shape);

}  // namespace Detail

/// A field or property of a described type.
struct FieldInfo {
    std::string_view Name;
    std::string_view JsonKey;
    const TypeInfo* Type = nullptr;
    FieldFlags Flags = FieldFlags::None;
    /// The declared default, a value of Type; null when it is the type's own.
    const void* DefaultValue = nullptr;
    /// Overrides the converter of Type.
    const FormConverter* OwnConverter = nullptr;

    // How the value is reached; use the operations below.
    ptrdiff_t Offset = 0;
    void (*Getter)(void* owner, void* value) = nullptr;
    void (*Setter)(void* owner, void* value) = nullptr;
    const Detail::CastStep* PathToOwner = nullptr;
    const Detail::AttributeNode* Attributes = nullptr;

    bool Has(FieldFlags flag) const { return HasFlag(Flags, flag); }
    /// True for what content may set and a copy carries over: neither injected nor read-only.
    bool IsState() const { return !Has(FieldFlags::Injected) && !Has(FieldFlags::ReadOnly); }

    /// Where the field lies in `owner`, which is of the type that listed it. Null for a property.
    void* Address(void* owner) const;
    const void* Address(const void* owner) const { return Address(const_cast<void*>(owner)); }
    /// Shows `use` the value of a field or property.
    void Read(const void* owner, const std::function<void(const void* value)>& use) const;
    /// Lets `change` alter the value; a property's setter then gets the result.
    void Modify(void* owner, const std::function<void(void* value)>& change) const;

    template <class A>
    const A* Attribute() const {
        return static_cast<const A*>(Detail::FindAttribute(Attributes, typeid(A)));
    }
};

class TypeInfo {
public:
    struct BaseInfo {
        const TypeInfo* Type;
        Detail::Upcast Cast;
    };
    using Value = std::unique_ptr<void, void (*)(void*)>;

    TypeInfo(const TypeInfo&) = delete;
    bool operator==(const TypeInfo& other) const { return this == &other; }

    /// "BurnDefinition", "Selection<StageDefinition>".
    const std::string& Name() const { return Described().name; }
    /// "Tarnwick.BurnDefinition".
    const std::string& FullName() const { return Described().fullName; }
    const std::type_info& Id() const { return *id; }
    TypeKind Kind() const { return Shape().Kind; }
    size_t Size() const { return Shape().Size; }
    bool IsSigned() const { return Shape().IsSigned; }
    bool IsAbstract() const { return Shape().IsAbstract; }
    /// False for a class met only through an object: all that is known of it is its name and its bases.
    bool IsKnown() const { return Shape().Id != nullptr; }

    /// True for the type itself and all its public bases and interfaces, whether described or not.
    bool IsA(const TypeInfo& base) const;
    /// The address of `object` as this type, or null when it is none or of another class.
    void* Cast(const Object* object) const;
    /// The way back, for the kind Object.
    Object* ObjectAt(const void* address) const;

    // ---- Descriptions: Struct and Object ----

    /// Those of the bases first, then its own.
    std::span<const FieldInfo> Fields() const { return Described().fields; }
    /// By name or JSON key, exactly.
    const FieldInfo* FindField(std::string_view name) const;
    /// The bases that the description names.
    std::span<const BaseInfo> Bases() const { return Described().bases; }
    const FormConverter* GetConverter() const { return Described().converter; }
    /// The class that a value declared as this type is read as: the bound one, or else itself.
    const TypeInfo& ReadType() const;
    /// Its own or that of a base.
    Discriminator GetDiscriminator() const { return Described().discriminator; }
    /// True for a struct that JSON leaves out while it holds its default, as it does a number.
    bool IsScalar() const { return Described().isScalar; }
    /// Run the hooks of the bases, then its own.
    void RunBeforeWrite(void* value) const;
    void RunAfterRead(void* value) const;

    /// The attribute on this type, or else on the first base that has one.
    template <class A>
    const A* Attribute() const {
        return static_cast<const A*>(FindAttribute(typeid(A)));
    }
    const void* FindAttribute(const std::type_info& attribute) const;
    const void* FindOwnAttribute(const std::type_info& attribute) const;

    // ---- Making ----

    bool CanCreate() const { return Shape().Create != nullptr; }
    /// Make<T>(). Throws InvalidOperationException for a type that has no such constructor.
    Ref<Object> Create() const;
    /// The services that the described constructor takes.
    std::span<const TypeInfo* const> Dependencies() const { return Described().dependencies; }
    /// Calls the described constructor with one object for each dependency; without one, Create.
    Ref<Object> Construct(std::span<const Ref<Object>> services) const;
    /// A value-initialised temporary of any kind but Object.
    Value NewValue() const;
    /// Gives `value` what NewValue holds: zero, empty, none.
    void Reset(void* value) const;

    // ---- Integer, Enum, Float. A Bool is a bool and a String a std::string. ----

    /// An unsigned 64-bit value comes back with the same bits.
    int64_t GetInteger(const void* value) const;
    /// False, with nothing changed, when the number does not fit.
    [[nodiscard]] bool SetInteger(void* value, __int128_t number) const;
    double GetFloat(const void* value) const;
    [[nodiscard]] bool SetFloat(void* value, double number) const;
    /// Null for an enumeration without ENUM_NAMES.
    const EnumTable* Names() const { return Shape().Names ? &Shape().Names() : nullptr; }

    // ---- Optional (a list of at most one), List, Set, Map. Reset empties them. ----

    /// What it holds or refers to; a map's value.
    const TypeInfo& Element() const { return Shape().Element(); }
    /// A map's key or a set's element.
    const TypeInfo& Key() const { return Shape().Key(); }
    size_t Count(const void* container) const { return Shape().Count(container); }
    /// Optional and List. False when the size is fixed at another.
    bool Resize(void* container, size_t count) const;
    void* At(void* container, size_t index) const { return Shape().At(container, index); }
    const void* At(const void* container, size_t index) const { return At(const_cast<void*>(container), index); }
    /// Set and Map. Adds the key unless present; a map answers with the value under it.
    void* Insert(void* container, const void* key) const { return Shape().Insert(container, key); }
    /// Set and Map, in their order. A set has no values.
    void ForEach(const void* container, const Detail::TypeShape::EntryVisitor& visit) const {
        Shape().ForEach(const_cast<void*>(container), visit);
    }

    // ---- Reference ----

    /// True for Ref<T>.
    bool IsOwning() const { return Shape().IsOwning; }
    Ref<Object> GetObject(const void* reference) const { return Shape().Load(reference); }
    /// Throws InvalidCastException when the object is not an Element.
    void SetObject(void* reference, const Ref<Object>& object) const;

    const Detail::TypeShape& Shape() const { return *shape.load(std::memory_order_acquire); }

private:
    friend class Detail::TypeBuilderBase;
    friend class Detail::TypeTable;

    explicit TypeInfo(const std::type_info& id);
    /// Descriptions are run on first use, so that types may refer to each other.
    const TypeInfo& Described() const {
        if (!isDescribed.load(std::memory_order_acquire)) RunDescription();
        return *this;
    }
    void RunDescription() const;

    const std::type_info* id;
    std::atomic<const Detail::TypeShape*> shape;
    mutable std::atomic<bool> isDescribed{false};
    mutable bool isBeingDescribed = false;

    std::string name;
    std::string fullName;
    std::vector<FieldInfo> fields;
    std::vector<BaseInfo> bases;
    std::vector<const TypeInfo*> dependencies;
    Ref<Object> (*construct)(const Ref<Object>* services) = nullptr;
    const FormConverter* converter = nullptr;
    std::atomic<const TypeInfo*> readType{nullptr};
    const Detail::AttributeNode* attributes = nullptr;
    void (*beforeWrite)(void*) = nullptr;
    void (*afterRead)(void*) = nullptr;
    Discriminator discriminator = Discriminator::WhenNeeded;
    bool isScalar = false;

    friend void BindType(const TypeInfo& declared, const TypeInfo& concrete);
};

template <class T>
const TypeInfo& TypeOf();

/// The type with this id; see TypeInfo::IsKnown.
const TypeInfo& TypeOf(const std::type_info& id);

/// The run-time class of an object.
inline const TypeInfo& TypeOf(const Object& object) {
    return TypeOf(typeid(object));
}

/// Where the object lies as its run-time class: the address that goes with TypeOf(object).
inline void* AddressOf(const Object& object) {
    return const_cast<void*>(dynamic_cast<const void*>(&object));
}

/// The short name of a type that may be only declared.
std::string NameOfPointee(const std::type_info& pointerType);
template <class T>
const std::string& NameOf() {
    static const std::string name = NameOfPointee(typeid(T*));
    return name;
}

// ---- The registry. Only a type that is named in JSON or content, or met as a run-time class, needs to be in it. ----

/// Registering twice does no harm.
void RegisterType(const TypeInfo& type);
template <class... T>
void RegisterTypes() {
    for (const TypeInfo* type : {&TypeOf<T>()...}) RegisterType(*type);
}

/// By short name, full name or any tail of it ("Engine.Poolable"), among the types that are a `base`. Of two with
/// one short name, that in the outer namespace is taken. Null when there is none.
const TypeInfo* FindType(std::string_view name, const TypeInfo* base = nullptr);
/// In the order of registration.
std::vector<const TypeInfo*> RegisteredTypes(const TypeInfo* base = nullptr);

/// Values declared exactly as `declared` are from now on read as `concrete`.
void BindType(const TypeInfo& declared, const TypeInfo& concrete);

// ---- Copying and comparing by description ----

/// Chooses what a copied reference points at; `isOwning` is true for a Ref. It is not asked about empty ones.
using ReferenceMap = std::function<Ref<Object>(const Ref<Object>& original, bool isOwning)>;

/// Copies a value of any kind; of an Object, the described fields. Without `map`, references are shared.
void CopyValue(const TypeInfo& type, const void* from, void* to, const ReferenceMap& map = {});

/// References are equal when they point at one object; an Object is compared by its described fields.
bool ValuesEqual(const TypeInfo& type, const void* a, const void* b);

/// A copy of the object and of everything it owns. Sharing and back references within it are kept.
Ref<Object> CloneObject(const Object& object);
/// A new object of the same class whose fields refer to the same objects.
Ref<Object> ShallowCloneObject(const Object& object);

template <class T>
Ref<T> Clone(const Ref<T>& object) {
    return object ? Cast<T>(CloneObject(*object.GetObject())) : nullptr;
}
template <class T>
Ref<T> ShallowClone(const Ref<T>& object) {
    return object ? Cast<T>(ShallowCloneObject(*object.GetObject())) : nullptr;
}

}  // namespace Quorvel

// TypeOf<T> runs descriptions, so it is defined with the builder.
#include "runtime/TypeBuilder.h"
