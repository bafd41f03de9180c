// How a type describes itself, once, in its .cpp:
//     void BurnDefinition::Describe(TypeBuilder<BurnDefinition> type) {
//         type.Base<AStatusDefinition>().Fields(FIELD(Duration), FIELD(Stacks).Default(1), PROPERTY(Tint));
//     }
// A class without a Describe of its own has the description of its base. For a type that cannot be given a member,
// declare a free `void Describe(TypeBuilder<T> type)` beside it.
#pragma once

#include <array>
#include <optional>
#include <tuple>
#include <utility>

#include "runtime/TypeInfo.h"

/// A data member. The builder must be called `type`.
#define FIELD(name) type.Field(#name, &decltype(type)::Self::name)

/// A value read through GetName(), Name() or the data member Name, and written through SetName(value), if any.
#define PROPERTY(name)                                        \
    type.Property(                                            \
        #name,                                                \
        [](auto& self) {                                      \
            if constexpr (requires { self.Get##name(); }) {   \
                return self.Get##name();                      \
            } else if constexpr (requires { self.name(); }) { \
                return self.name();                           \
            } else {                                          \
                return self.name;                             \
            }                                                 \
        },                                                    \
        [](auto& self, auto& value) -> decltype(void(self.Set##name(value))) { self.Set##name(value); })

namespace Quorvel {

class DateTime;
class Guid;
class TimeSpan;
void Describe(TypeBuilder<DateTime> type);
void Describe(TypeBuilder<Guid> type);
void Describe(TypeBuilder<TimeSpan> type);

namespace Detail {

template <class From, class To>
void* UpcastTo(void* address) {
    return static_cast<To*>(static_cast<From*>(address));
}

template <class A>
const AttributeNode* PrependAttribute(A attribute, const AttributeNode* list) {
    return new AttributeNode{&typeid(A), new A(std::move(attribute)), list};
}

template <class T, class ToForm, class FromForm>
const FormConverter* NewConverter() {
    using Form = std::remove_cvref_t<std::invoke_result_t<ToForm, const T&>>;
    return new FormConverter{
        &TypeOf<Form>(),
        [](const void* value, void* form) { *static_cast<Form*>(form) = ToForm{}(*static_cast<const T*>(value)); },
        [](const void* form, void* value) { *static_cast<T*>(value) = FromForm{}(*static_cast<const Form*>(form)); }};
}

/// The part of TypeBuilder that is compiled once.
class TypeBuilderBase {
public:
    explicit TypeBuilderBase(TypeInfo& info) : info(&info) {}

protected:
    void AddBase(const TypeInfo& base, Upcast cast);
    void AddFields(std::initializer_list<const FieldInfo*> fields);
    void SetName(std::string_view name);
    void SetConverter(const FormConverter* converter) { info->converter = converter; }
    void SetDiscriminator(Discriminator discriminator) { info->discriminator = discriminator; }
    void SetScalar() { info->isScalar = true; }
    void SetBeforeWrite(void (*hook)(void*)) { info->beforeWrite = hook; }
    void SetAfterRead(void (*hook)(void*)) { info->afterRead = hook; }
    void SetConstructor(std::initializer_list<const TypeInfo*> services, Ref<Object> (*construct)(const Ref<Object>*));
    const AttributeNode*& Attributes() { return info->attributes; }

    TypeInfo* info;
};

}  // namespace Detail

/// A field of type M on its way into a description.
template <class M>
struct FieldBuilder {
    FieldInfo Info;

    /// Its name in JSON, where that differs.
    FieldBuilder& Key(std::string_view literal) {
        Info.JsonKey = literal;
        return *this;
    }
    /// JSON leaves this value out, and a missing member reads as it. Otherwise that holds for zero, false and none.
    FieldBuilder& Default(M value) {
        Info.DefaultValue = new M(std::move(value));
        return *this;
    }
    FieldBuilder& KeepsInitial() { return Flag(FieldFlags::KeepsInitial); }
    FieldBuilder& AlwaysWritten() { return Flag(FieldFlags::AlwaysWritten); }
    FieldBuilder& NotInJson() { return Flag(FieldFlags::NotInJson); }
    FieldBuilder& Required() { return Flag(FieldFlags::Required); }
    FieldBuilder& MarkedItems() { return Flag(FieldFlags::MarkedItems); }
    FieldBuilder& EnumAsName() { return Flag(FieldFlags::EnumAsName); }
    /// A file that only the game writes, such as a saved table, is refused when it holds the value below zero.
    FieldBuilder& NeverNegative() { return Flag(FieldFlags::NeverNegative); }
    FieldBuilder& Injected() { return Flag(FieldFlags::Injected | FieldFlags::NotInJson); }

    /// Stores it in another form, given by two lambdas without captures.
    template <class ToForm, class FromForm>
    FieldBuilder& Convert(ToForm, FromForm) {
        Info.OwnConverter = Detail::NewConverter<M, ToForm, FromForm>();
        return *this;
    }
    template <class A>
    FieldBuilder& With(A attribute) {
        Info.Attributes = Detail::PrependAttribute(std::move(attribute), Info.Attributes);
        return *this;
    }

private:
    FieldBuilder& Flag(FieldFlags flag) {
        Info.Flags |= flag;
        return *this;
    }
};

template <class T>
class TypeBuilder : Detail::TypeBuilderBase {
public:
    using Self = T;
    using TypeBuilderBase::TypeBuilderBase;

    /// Takes over the fields, hooks and attributes of bases. Casts work without it.
    template <class... B>
    TypeBuilder& Base() {
        (AddBase(TypeOf<B>(), &Detail::UpcastTo<T, B>), ...);
        return *this;
    }

    /// A field replaces an inherited one of the same name.
    template <class... F>
    TypeBuilder& Fields(const F&... fields) {
        AddFields({&fields.Info...});
        return *this;
    }

    template <class M, class Owner>
    static FieldBuilder<M> Field(std::string_view literal, M Owner::* member) {
        static_assert(!std::is_function_v<M>, "An accessor is described with PROPERTY.");
        // A pointer to a data member is its offset.
        FieldInfo field{.Name = literal, .JsonKey = literal, .Type = &TypeOf<M>()};
        field.Offset = __builtin_bit_cast(ptrdiff_t, member);
        if constexpr (!std::is_same_v<Owner, T>) {
            static constexpr Detail::CastStep step{&Detail::UpcastTo<T, Owner>, nullptr};
            field.PathToOwner = &step;
        }
        return {field};
    }

    /// From lambdas without captures: (T&) giving the value, and (T&, value). Without the second it is read-only.
    template <class Get, class Set = std::nullptr_t>
    static auto Property(std::string_view literal, Get, Set = {}) {
        using M = std::remove_cvref_t<std::invoke_result_t<Get, T&>>;
        FieldInfo field{.Name = literal, .JsonKey = literal, .Type = &TypeOf<M>()};
        field.Getter = [](void* owner, void* value) { *static_cast<M*>(value) = Get{}(*static_cast<T*>(owner)); };
        if constexpr (std::is_invocable_v<Set, T&, M&>) {
            field.Setter = [](void* owner, void* value) { Set{}(*static_cast<T*>(owner), *static_cast<M*>(value)); };
        } else {
            field.Flags = FieldFlags::ReadOnly;
        }
        return FieldBuilder<M>{field};
    }

    /// Replaces the compiler's name for the type.
    TypeBuilder& Named(std::string_view name) {
        SetName(name);
        return *this;
    }

    /// Every class derived from this one names itself in JSON, wherever it is written.
    TypeBuilder& Polymorphic(Discriminator discriminator = Discriminator::Type) {
        SetDiscriminator(discriminator);
        return *this;
    }

    /// A value declared as this interface is read as one class.
    template <std::derived_from<T> Concrete>
    TypeBuilder& ReadAs() {
        BindType(*info, TypeOf<Concrete>());
        return *this;
    }

    /// Stores the value in another form, given by two lambdas without captures. The form may be a JsonValue.
    template <class ToForm, class FromForm>
    TypeBuilder& Convert(ToForm, FromForm) {
        SetConverter(Detail::NewConverter<T, ToForm, FromForm>());
        return *this;
    }

    /// JSON leaves the value out while it is the default, as it does a number.
    TypeBuilder& Scalar() {
        SetScalar();
        return *this;
    }

    template <auto Method>
    TypeBuilder& BeforeWrite() {
        SetBeforeWrite([](void* self) { (static_cast<T*>(self)->*Method)(); });
        return *this;
    }
    /// Runs once all members are read; it may throw to refuse them.
    template <auto Method>
    TypeBuilder& AfterRead() {
        SetAfterRead([](void* self) { (static_cast<T*>(self)->*Method)(); });
        return *this;
    }

    /// The constructor that the service container calls, which takes a Ref to each of these.
    template <class... Service>
    TypeBuilder& Constructor() {
        SetConstructor({&TypeOf<Service>()...}, [](const Ref<Object>* services) {
            return [&]<size_t... I>(std::index_sequence<I...>) -> Ref<Object> {
                return Make<T>(Cast<Service>(services[I])...);
            }(std::index_sequence_for<Service...>());
        });
        return *this;
    }

    template <class A>
    TypeBuilder& With(A attribute) {
        Attributes() = Detail::PrependAttribute(std::move(attribute), Attributes());
        return *this;
    }
};

template <class A, class B>
void Describe(TypeBuilder<std::pair<A, B>> type) {
    type.Fields(type.Field("Item1", &std::pair<A, B>::first), type.Field("Item2", &std::pair<A, B>::second));
}

namespace Detail {

template <class T, template <class...> class Template>
inline constexpr bool IsInstanceOf = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool IsInstanceOf<Template<Arguments...>, Template> = true;

/// The class whose Describe T has, its own or inherited.
template <class Owner>
Owner* OwnerOfDescription(void (*)(TypeBuilder<Owner>));

template <class T>
concept HasMemberDescription = requires { OwnerOfDescription(&T::Describe); };
template <class T>
concept HasFreeDescription = requires(TypeBuilder<T> type) { Describe(type); };
template <class T>
concept MapLike = requires(T map, typename T::key_type key) {
    typename T::mapped_type;
    map[key];
};
template <class T>
concept ListLike = requires(T list) {
    list.size();
    { list[0] } -> std::same_as<typename T::value_type&>;
};
template <class T>
concept SetLike =
    std::same_as<T, std::vector<bool>> || requires(T set, typename T::value_type item) { set.insert(item); };

template <class T>
T& At(const void* address) {
    return *static_cast<T*>(const_cast<void*>(address));
}

template <class T>
void RunDescription(TypeInfo& info) {
    TypeBuilder<T> type(info);
    if constexpr (HasFreeDescription<T>) {
        Describe(type);
    } else if constexpr (requires { T::Describe(type); }) {
        T::Describe(type);
    } else {
        type.template Base<std::remove_pointer_t<decltype(OwnerOfDescription(&T::Describe))>>();
    }
}

template <class T, class Target>
constexpr void ShapeReference(TypeShape& shape) {
    static_assert(sizeof(Target) > 0, "Include the header of the class that this field refers to.");
    shape.Kind = TypeKind::Reference;
    shape.IsOwning = IsRef<T>;
    shape.Element = &TypeOf<std::remove_const_t<Target>>;
    shape.Load = [](const void* reference) -> Ref<Object> {
        if constexpr (IsRef<T>) {
            return At<T>(reference).GetObject();
        } else if constexpr (std::is_pointer_v<T>) {
            return const_cast<std::remove_const_t<Target>*>(At<T>(reference));
        } else {
            return At<T>(reference).Lock().GetObject();
        }
    };
    shape.Store = [](void* reference, void* target, [[maybe_unused]] Object* owner) {
        if constexpr (std::is_pointer_v<T>) {
            At<T>(reference) = static_cast<Target*>(target);
        } else {
            At<T>(reference) = Ref<Target>(static_cast<Target*>(target), owner);
        }
    };
}

template <class T>
constexpr void ShapeOptional(TypeShape& shape) {
    shape.Kind = TypeKind::Optional;
    shape.Element = &TypeOf<typename T::value_type>;
    shape.Count = [](const void* optional) -> size_t { return At<T>(optional).has_value(); };
    shape.At = [](void* optional, size_t) -> void* { return std::addressof(*At<T>(optional)); };
    shape.Resize = [](void* optional, size_t count) {
        if (count == 0) At<T>(optional).reset();
        if constexpr (std::is_default_constructible_v<typename T::value_type>) {
            if (count == 1 && !At<T>(optional).has_value()) At<T>(optional).emplace();
        }
    };
}

template <class T>
constexpr void ShapeList(TypeShape& shape) {
    shape.Kind = TypeKind::List;
    shape.Element = &TypeOf<typename T::value_type>;
    shape.Count = [](const void* list) -> size_t { return At<T>(list).size(); };
    shape.At = [](void* list, size_t index) -> void* { return std::addressof(At<T>(list)[index]); };
    if constexpr (std::is_default_constructible_v<typename T::value_type> && requires(T list) { list.resize(0); }) {
        shape.Resize = [](void* list, size_t count) { At<T>(list).resize(count); };
    }
}

template <class T>
constexpr void ShapeSet(TypeShape& shape) {
    using Item = typename T::value_type;
    shape.Kind = TypeKind::Set;
    shape.Element = shape.Key = &TypeOf<Item>;
    shape.Count = [](const void* set) -> size_t { return At<T>(set).size(); };
    shape.Insert = [](void* set, const void* item) -> void* {
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
            At<T>(set).push_back(At<Item>(item));
        } else {
            At<T>(set).insert(At<Item>(item));
        }
        return nullptr;
    };
    shape.ForEach = [](void* set, const TypeShape::EntryVisitor& visit) {
        for (const Item& item : At<const T>(set)) visit(&item, nullptr);
    };
}

template <class T>
constexpr void ShapeMap(TypeShape& shape) {
    using Key = typename T::key_type;
    shape.Kind = TypeKind::Map;
    shape.Key = &TypeOf<Key>;
    shape.Element = &TypeOf<typename T::mapped_type>;
    shape.Count = [](const void* map) -> size_t { return At<T>(map).size(); };
    shape.Insert = [](void* map, const void* key) -> void* { return std::addressof(At<T>(map)[At<const Key>(key)]); };
    shape.ForEach = [](void* map, const TypeShape::EntryVisitor& visit) {
        for (auto&& [key, value] : At<T>(map)) visit(std::addressof(key), std::addressof(value));
    };
}

template <class T>
constexpr void ShapeValue(TypeShape& shape) {
    constexpr bool isDescribed = HasMemberDescription<T> || HasFreeDescription<T>;
    if constexpr (std::is_default_constructible_v<T>) {
        shape.New = []() -> void* { return new T(); };
        shape.Delete = [](void* value) { std::default_delete<T>()(static_cast<T*>(value)); };
        shape.Reset = [](void* value) {
            std::destroy_at(static_cast<T*>(value));
            new (value) T();
        };
    }
    if constexpr (std::is_same_v<T, bool>) {
        shape.Kind = TypeKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        shape.Kind = TypeKind::Integer;
        shape.IsSigned = std::is_signed_v<T>;
    } else if constexpr (std::is_floating_point_v<T>) {
        shape.Kind = TypeKind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        shape.Kind = TypeKind::String;
    } else if constexpr (std::is_enum_v<T>) {
        shape.Kind = TypeKind::Enum;
        shape.IsSigned = std::is_signed_v<std::underlying_type_t<T>>;
        if constexpr (NamedEnum<T>) shape.Names = []() -> const EnumTable& { return EnumTableOf(T{}); };
    } else if constexpr (IsRef<T> || IsInstanceOf<T, Weak>) {
        ShapeReference<T, typename T::ElementType>(shape);
    } else if constexpr (std::is_convertible_v<T, const Object*> && std::is_pointer_v<T>) {
        ShapeReference<T, std::remove_pointer_t<T>>(shape);
    } else if constexpr (IsInstanceOf<T, std::optional>) {
        ShapeOptional<T>(shape);
    } else if constexpr (!isDescribed && MapLike<T>) {
        ShapeMap<T>(shape);
    } else if constexpr (!isDescribed && SetLike<T>) {
        ShapeSet<T>(shape);
    } else if constexpr (!isDescribed && ListLike<T>) {
        ShapeList<T>(shape);
    } else {
        shape.Kind = TypeKind::Struct;
        // Whether any other struct can be copied or compared shows only on trying, which may not compile.
        if constexpr ((isDescribed || std::is_trivially_copyable_v<T>) && !IsInstanceOf<T, std::pair>) {
            if constexpr (std::is_copy_assignable_v<T>) {
                shape.Assign = [](const void* from, void* to) { At<T>(to) = At<const T>(from); };
            }
            if constexpr (std::equality_comparable<T>) {
                shape.Equal = [](const void* a, const void* b) -> bool { return At<const T>(a) == At<const T>(b); };
            }
        }
    }
}

template <class T>
constexpr TypeShape ShapeOf() {
    TypeShape shape{.Id = &typeid(T), .IsAbstract = std::is_abstract_v<T>, .Size = sizeof(T)};
    if constexpr (HasMemberDescription<T> || HasFreeDescription<T>) shape.Describe = &RunDescription<T>;
    if constexpr (!std::is_base_of_v<Object, T>) {
        ShapeValue<T>(shape);
    } else if constexpr (std::is_default_constructible_v<T>) {
        shape.Create = [] {
            T* created = new T();
            Ref<Object> result(Adopt{}, created, created);
            FinishConstruction(*created);
            return result;
        };
    }
    return shape;
}

}  // namespace Detail

template <class T>
const TypeInfo& TypeOf() {
    if constexpr (!std::is_same_v<T, std::remove_cvref_t<T>>) {
        return TypeOf<std::remove_cvref_t<T>>();
    } else if constexpr (std::is_void_v<T>) {
        return TypeOf(typeid(void));
    } else {
        static constexpr Detail::TypeShape shape = Detail::ShapeOf<T>();
        static const TypeInfo& info = Detail::InternType(shape);
        return info;
    }
}

}  // namespace Quorvel
