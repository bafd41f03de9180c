/*
 * Keeps one TypeInfo for each C++ type and answers questions about values known only by address. A
 * type enters the table through its std::type_info alone or with a TypeShape, whose function
 * pointers do the typed work. Its description runs later, on the first call that needs it, and
 * fills in fields, bases and hooks through the builder functions. Two locks are involved: a
 * recursive one held while a description runs, and the table's own, which descriptions take
 * briefly when they look up other types. A description must therefore not be started while the
 * table's lock is held.
 */
#include "runtime/TypeInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <shared_mutex>
#include <unordered_map>

#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Guid.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// Stands in for the shape of a type met only by its std::type_info. Its null Id is what makes
// IsKnown false, and its null functions make CanCreate false.
constexpr Detail::TypeShape UnknownShape;

std::string DottedName(const std::type_info& id) {
    const char* mangled = id.name();
    // The demangler allocates with malloc, hence `free` as the deleter. It returns null on
    // failure, and the mangled name is used as it is.
    const std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), free);
    std::string name = text ? text.get() : mangled;
    // Has to come before "::" is replaced below, or the pattern would no longer match.
    name = Text::Replace(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
                         "string");
    name = Text::Replace(name, "(anonymous namespace)::", "");
    return Text::Replace(Text::Replace(name, "::", "."), " >", ">");
}

/// Drops every qualifier, also within template arguments.
std::string WithoutNamespaces(std::string_view dotted) {
    std::string name;
    for (char c : dotted) {
        if (c == '.') {
            // Erases back to the start of the current name. Without a delimiter find_last_of gives
            // npos, and npos + 1 wraps to 0, so everything goes.
            // "Tarnwick.Selection<Tarnwick.StageDefinition>" thus becomes
            // "Selection<StageDefinition>".
            name.erase(name.find_last_of("<, ") + 1);
        } else {
            name += c;
        }
    }
    return name;
}

/// Moves `address` from a `derived` to its `base`, as a catch clause would. A null address only asks whether it can.
bool Upcast(const std::type_info& derived, const std::type_info& base, void*& address) {
    // Part of the C++ runtime under the Itanium ABI. Like a catch clause, it accepts only public,
    // unambiguous bases, and it adjusts `address` when it succeeds.
    return base.__do_catch(&derived, &address, 1);
}

void* FollowPath(const Detail::CastStep* step, void* address) {
    for (; step; step = step->Next) address = step->Cast(address);
    return address;
}

template <class Signed>
int64_t LoadInteger(const void* address, bool isSigned) {
    Signed value;
    std::memcpy(&value, address, sizeof value);
    // The byte 0xFF gives -1 when signed and 255 when unsigned; the detour through the unsigned
    // type prevents sign extension.
    return isSigned ? value : static_cast<int64_t>(static_cast<std::make_unsigned_t<Signed>>(value));
}

}  // namespace

/// Owns every TypeInfo. It is never destroyed, so that types outlive all other statics.
class Detail::TypeTable {
public:
    static TypeTable& Instance() {
        static TypeTable& table = *new TypeTable();
        return table;
    }

    TypeInfo& Get(const std::type_info& id) {
        {
            // The common case needs only a shared lock. On a miss the lookup is repeated under the
            // exclusive lock, since another thread may have added the type in between.
            const std::shared_lock lock(mutex);
            if (const auto found = byAddress.find(&id); found != byAddress.end()) return *found->second;
        }
        const std::lock_guard lock(mutex);
        // std::type_index compares types rather than addresses, so two type_info objects for one
        // type lead to the same TypeInfo.
        TypeInfo*& info = byId[id];
        if (!info) info = new TypeInfo(id);
        byAddress[&id] = info;
        return *info;
    }

    /// Called once for each type, inside the first TypeOf<T>, whose static it initialises: it must not wait for a
    /// description, which may be waiting for that same static on another thread. No description of the type can run
    /// before it, and one that runs after it sees its shape, set before the flag.
    const TypeInfo& Intern(const TypeShape& shape) {
        TypeInfo& info = Get(*shape.Id);
        info.shape.store(&shape, std::memory_order_release);
        // A type without a Describe function counts as described from the start, so RunDescription
        // never calls a null pointer for it.
        info.isDescribed.store(shape.Describe == nullptr, std::memory_order_release);
        return info;
    }

    void Register(const TypeInfo& type) {
        // Asked for before locking: Name may run the description, which looks up other types and
        // would wait forever for a lock held by its own thread.
        const std::string& name = type.Name();
        const std::lock_guard lock(mutex);
        auto& namesakes = byShortName[name];
        if (std::ranges::find(namesakes, &type) != namesakes.end()) return;
        namesakes.push_back(&type);
        registered.push_back(&type);
        // Any kept list might lack the new type.
        derivedOf.clear();
    }

    const TypeInfo* Find(std::string_view name, const TypeInfo* base) {
        const std::string dotted = Text::Replace(name, "::", ".");
        const std::string shortName = WithoutNamespaces(dotted);
        const std::shared_lock lock(mutex);
        const auto namesakes = byShortName.find(shortName);
        if (namesakes == byShortName.end()) return nullptr;

        // Counts the dots in the full name, so fewer dots mean an outer namespace.
        const auto depth = [](const TypeInfo* type) { return std::ranges::count(type->FullName(), '.'); };
        const TypeInfo* best = nullptr;
        for (const TypeInfo* type : namesakes->second) {
            if (base && !type->IsA(*base)) continue;
            // The added dots make the tail begin at a whole name: "Engine.Poolable" fits
            // "Quorvel.Engine.Poolable" but not "Quorvel.MyEngine.Poolable".
            if (dotted != shortName && !("." + type->FullName()).ends_with("." + dotted)) continue;
            // With equal depth, the type registered last wins.
            if (!best || depth(type) <= depth(best)) best = type;
        }
        return best;
    }

    std::vector<const TypeInfo*> Registered() {
        const std::shared_lock lock(mutex);
        return registered;
    }

    /// The registered types that are a `base`, kept until the next registration: a template asks for every object it
    /// builds, and the test walks each type's bases.
    std::vector<const TypeInfo*> RegisteredOf(const TypeInfo& base) {
        size_t seen = 0;
        std::vector<const TypeInfo*> types;
        {
            const std::shared_lock lock(mutex);
            if (const auto found = derivedOf.find(&base); found != derivedOf.end()) return found->second;
            // `registered` only ever grows, so an unchanged size later proves an unchanged list.
            // The IsA tests can then run without the lock.
            seen = registered.size();
            types = registered;
        }
        std::erase_if(types, [&](const TypeInfo* type) { return !type->IsA(base); });
        const std::lock_guard lock(mutex);
        // A type registered meanwhile is missing from the list: it is not kept.
        if (registered.size() == seen) derivedOf.emplace(&base, types);
        return types;
    }

    /// Held while a description runs, which may need those of its bases. Guards CastSteps.
    std::recursive_mutex DescriptionMutex;
    // A deque, because fields keep pointers to these steps and emplace_back leaves existing
    // elements where they are.
    std::deque<CastStep> CastSteps;

private:
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, TypeInfo*> byId;
    std::unordered_map<const std::type_info*, TypeInfo*> byAddress;  // Spares hashing the name.
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byShortName;
    std::vector<const TypeInfo*> registered;
    std::unordered_map<const TypeInfo*, std::vector<const TypeInfo*>> derivedOf;
};

using Detail::TypeTable;

const TypeInfo& Detail::InternType(const TypeShape& shape) {
    return TypeTable::Instance().Intern(shape);
}

const TypeInfo& TypeOf(const std::type_info& id) {
    return TypeTable::Instance().Get(id);
}

// Takes the id of T* because typeid needs a complete class, whereas a pointer to an incomplete one
// will do. The last character removed is the "*".
std::string NameOfPointee(const std::type_info& pointerType) {
    std::string name = WithoutNamespaces(DottedName(pointerType));
    name.pop_back();
    return name;
}

void RegisterType(const TypeInfo& type) {
    TypeTable::Instance().Register(type);
}

const TypeInfo* FindType(std::string_view name, const TypeInfo* base) {
    return TypeTable::Instance().Find(name, base);
}

std::vector<const TypeInfo*> RegisteredTypes(const TypeInfo* base) {
    return base ? TypeTable::Instance().RegisteredOf(*base) : TypeTable::Instance().Registered();
}

void BindType(const TypeInfo& declared, const TypeInfo& concrete) {
    // Described comes first, so that a description still to run cannot touch the binding
    // afterwards.
    const_cast<TypeInfo&>(declared.Described()).readType = &concrete;
}

const void* Detail::FindAttribute(const AttributeNode* list, const std::type_info& type) {
    for (; list; list = list->Next) {
        if (*list->Type == type) return list->Value;
    }
    return nullptr;
}

// ---- Building ----

void Detail::TypeBuilderBase::AddBase(const TypeInfo& base, Upcast cast) {
    info->bases.push_back({&base, cast});
    // Depends on the order of Discriminator: the more explicit form wins, whether it comes from a
    // base or from the type itself.
    info->discriminator = std::max(info->discriminator, base.GetDiscriminator());
    // Fields runs the base's description if necessary. FindField below asks the type still being
    // described, which works because RunDescription returns at once on re-entry.
    for (FieldInfo field : base.Fields()) {
        if (info->FindField(field.Name)) continue;  // A shared base is reached more than once.
        // Puts the new step in front of the base's own path. If C derives from B and B from A, a
        // field of A has the path B to A in B's list, and C to B to A here.
        field.PathToOwner = &TypeTable::Instance().CastSteps.emplace_back(CastStep{cast, field.PathToOwner});
        info->fields.push_back(field);
    }
}

void Detail::TypeBuilderBase::AddFields(std::initializer_list<const FieldInfo*> fields) {
    for (const FieldInfo* field : fields) {
        // A field that repeats an inherited name replaces it in the same position, so the order of
        // the fields stays.
        const auto inherited = std::ranges::find(info->fields, field->Name, &FieldInfo::Name);
        if (inherited == info->fields.end()) {
            info->fields.push_back(*field);
        } else {
            *inherited = *field;
        }
    }
}

void Detail::TypeBuilderBase::SetName(std::string_view name) {
    // Finds the last dot before any template arguments. Naming
    // "Tarnwick.Selection<Tarnwick.StageDefinition>" "Choice" gives "Tarnwick.Choice"; without a
    // dot, npos + 1 is 0 and the whole name is replaced.
    const size_t qualifierEnd = info->fullName.rfind('.', info->fullName.find('<'));
    info->fullName = info->fullName.substr(0, qualifierEnd + 1).append(name);
    info->name = name;
}

void Detail::TypeBuilderBase::SetConstructor(std::initializer_list<const TypeInfo*> services,
                                             Ref<Object> (*construct)(const Ref<Object>*)) {
    info->dependencies = services;
    info->construct = construct;
}

// ---- Fields ----

void* FieldInfo::Address(void* owner) const {
    // Offset counts from the class that declares the field, so the path must be followed first.
    return Getter ? nullptr : static_cast<char*>(FollowPath(PathToOwner, owner)) + Offset;
}

void FieldInfo::Read(const void* owner, const std::function<void(const void*)>& use) const {
    if (!Getter) return use(Address(owner));
    const auto value = Type->NewValue();
    Getter(FollowPath(PathToOwner, const_cast<void*>(owner)), value.get());
    // A property's value is a temporary that dies on return; `use` must not keep its address.
    use(value.get());
}

void FieldInfo::Modify(void* owner, const std::function<void(void*)>& change) const {
    if (!Getter) return change(Address(owner));
    if (!Setter) throw InvalidOperationException("The property '" + std::string(Name) + "' has no setter.");
    owner = FollowPath(PathToOwner, owner);
    const auto value = Type->NewValue();
    // `change` starts from the current value, so whatever it leaves alone goes back through the
    // setter unchanged.
    Getter(owner, value.get());
    change(value.get());
    Setter(owner, value.get());
}

// ---- Types ----

TypeInfo::TypeInfo(const std::type_info& id) : id(&id), shape(&UnknownShape), isDescribed(true) {
    fullName = DottedName(id);
    name = WithoutNamespaces(fullName);
}

void TypeInfo::RunDescription() const {
    const std::lock_guard lock(TypeTable::Instance().DescriptionMutex);
    // Checked again under the lock. Either another thread has finished meanwhile, or this thread
    // is already inside this description and gets the partly filled type.
    if (isDescribed || std::exchange(isBeingDescribed, true)) return;
    Shape().Describe(const_cast<TypeInfo&>(*this));
    // Set last, so that a thread which sees it also sees the complete description.
    isDescribed = true;
}

bool TypeInfo::IsA(const TypeInfo& base) const {
    void* none = nullptr;
    return this == &base || Upcast(*id, *base.id, none);
}

void* TypeInfo::Cast(const Object* object) const {
    if (!object) return nullptr;
    // The search starts from the whole object, so it also reaches interfaces that are unrelated to
    // the static type of `object`.
    void* address = AddressOf(*object);
    return Upcast(typeid(*object), *id, address) ? address : nullptr;
}

Object* TypeInfo::ObjectAt(const void* address) const {
    void* object = const_cast<void*>(address);
    return Upcast(*id, typeid(Object), object) ? static_cast<Object*>(object) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : Fields()) {
        if (field.Name == fieldName || field.JsonKey == fieldName) return &field;
    }
    return nullptr;
}

const TypeInfo& TypeInfo::ReadType() const {
    const TypeInfo* bound = Described().readType;
    // Follows one binding only; one made for the bound type itself is not considered.
    return bound ? *bound : *this;
}

void TypeInfo::RunBeforeWrite(void* value) const {
    // Each hook expects an address of its own type, hence the cast for every base.
    for (const BaseInfo& base : Bases()) base.Type->RunBeforeWrite(base.Cast(value));
    if (beforeWrite) beforeWrite(value);
}

void TypeInfo::RunAfterRead(void* value) const {
    for (const BaseInfo& base : Bases()) base.Type->RunAfterRead(base.Cast(value));
    if (afterRead) afterRead(value);
}

const void* TypeInfo::FindOwnAttribute(const std::type_info& attribute) const {
    return Detail::FindAttribute(Described().attributes, attribute);
}

const void* TypeInfo::FindAttribute(const std::type_info& attribute) const {
    if (const void* own = FindOwnAttribute(attribute)) return own;
    // `bases` can be read directly because FindOwnAttribute has already run the description.
    for (const BaseInfo& base : bases) {
        if (const void* inherited = base.Type->FindAttribute(attribute)) return inherited;
    }
    return nullptr;
}

Ref<Object> TypeInfo::Create() const {
    if (CanCreate()) return Shape().Create();
    throw InvalidOperationException(
        "Could not create an instance of type " + FullName() + ": it is " +
        (IsKnown() ? "abstract or has no constructor without arguments." : "not registered."));
}

Ref<Object> TypeInfo::Construct(std::span<const Ref<Object>> services) const {
    // The constructor function receives a bare pointer without a length, so the count has to be
    // right beforehand.
    if (services.size() != Dependencies().size()) {
        throw ArgumentException("The constructor of " + FullName() + " takes another number of services.", "services");
    }
    return construct ? construct(services.data()) : Create();
}

TypeInfo::Value TypeInfo::NewValue() const {
    if (!Shape().New) throw InvalidOperationException("Could not create a value of type " + FullName() + ".");
    return {Shape().New(), Shape().Delete};
}

void TypeInfo::Reset(void* value) const {
    if (Shape().Reset) return Shape().Reset(value);
    for (const FieldInfo& field : Fields()) {
        // IsState excludes read-only properties, for which Modify would throw.
        if (field.IsState()) field.Modify(value, [&](void* member) { field.Type->Reset(member); });
    }
}

int64_t TypeInfo::GetInteger(const void* value) const {
    switch (Size()) {
        case 1: return LoadInteger<int8_t>(value, IsSigned());
        case 2: return LoadInteger<int16_t>(value, IsSigned());
        case 4: return LoadInteger<int32_t>(value, IsSigned());
        default: return LoadInteger<int64_t>(value, IsSigned());
    }
}

bool TypeInfo::SetInteger(void* value, __int128_t number) const {
    // A signed byte gives 1 << 7, so -128 to 127 fit; an unsigned one gives 1 << 8, so 0 to 255
    // fit. In 128 bits the limit for unsigned 64-bit values can be represented too.
    const __int128_t limit = __int128_t{1} << (Size() * 8 - IsSigned());
    if (number >= limit || number < (IsSigned() ? -limit : 0)) return false;
    static_assert(std::endian::native == std::endian::little);
    // The low bytes come first in little-endian order, so the first Size() bytes are the number in
    // the narrower type.
    std::memcpy(value, &number, Size());
    return true;
}

double TypeInfo::GetFloat(const void* value) const {
    return Size() == sizeof(float) ? *static_cast<const float*>(value) : *static_cast<const double*>(value);
}

bool TypeInfo::SetFloat(void* value, double number) const {
    if (Size() != sizeof(float)) {
        *static_cast<double*>(value) = number;
        return true;
    }
    // The shortest text of the largest float lies a little above it, and rounds back down.
    constexpr double RoundsToInfinity = 0x1.ffffffp127;
    // Infinities and NaN skip the range check and are stored as such.
    if (std::isfinite(number)) {
        // This bound lies halfway between FLT_MAX and 2^128. Thus 3.5e38 is refused, while
        // 3.4028235e38, just above FLT_MAX, is clamped to it.
        if (std::abs(number) >= RoundsToInfinity) return false;
        number = std::clamp<double>(number, -FLT_MAX, FLT_MAX);
    }
    *static_cast<float*>(value) = static_cast<float>(number);
    return true;
}

bool TypeInfo::Resize(void* container, size_t count) const {
    if (Shape().Resize) Shape().Resize(container, count);
    // Read back from the container, so an array of 3 accepts 3 and refuses 4.
    return Count(container) == count;
}

void TypeInfo::SetObject(void* reference, const Ref<Object>& object) const {
    Object* owner = object.Get();
    void* target = Element().Cast(owner);
    // An empty reference also gives a null target, which is no error; only an existing object of
    // the wrong class throws.
    if (owner && !target) Detail::ThrowInvalidCast(typeid(*owner), Element().Id());
    Shape().Store(reference, target, owner);
}

// Both directions go through text and have to agree, as Parse must read what ToIsoString wrote.
// The two descriptions below follow the same pattern.
void Describe(TypeBuilder<DateTime> type) {
    type.Scalar().Convert([](DateTime value) { return value.ToIsoString(); },
                          [](const std::string& text) { return DateTime::Parse(text); });
}

void Describe(TypeBuilder<TimeSpan> type) {
    type.Scalar().Convert([](TimeSpan value) { return value.ToString(); },
                          [](const std::string& text) { return TimeSpan::Parse(text); });
}

void Describe(TypeBuilder<Guid> type) {
    type.Scalar().Convert([](Guid value) { return value.ToString(); },
                          [](const std::string& text) { return Guid::Parse(text); });
}

}  // namespace Quorvel
