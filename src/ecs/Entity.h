// The handle of an entity: a slot of its manager and the generation of that slot. It is a plain value that owns
// nothing and must not be used after its world has ended. This header is enough to store and compare handles; the
// component operations are defined in ComponentList.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ecs/Fwd.h"
#include "ecs/TypeKey.h"
#include "runtime/Object.h"

namespace Quorvel {

/// Any copyable struct is a component, and so is any class derived from Object.
template <class T>
concept IComponent = std::is_class_v<T> && !IsRef<T>;

/// Merges another value of its type into itself.
template <class T>
concept ICombinableComponent = requires(T stored, const T& addition) { stored.Combine(addition); };

/// What the list of a component type holds: the struct itself, or a Ref to the object.
template <IComponent T>
using Stored = std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T>;

/// Marks an entity that the next trash step deletes.
struct DestroyedComponent {};

class Entity {
public:
    static const Entity None;
    /// Gives the text of ToString and of error messages.
    static std::function<std::string(Entity)> customDescriptionGetter;
    static std::string DefaultDescriptionGetter(Entity entity);

    /// None.
    constexpr Entity() = default;
    constexpr Entity(int32_t entityId, int32_t entityVersion, IEntityManager* manager)
        : id(entityId), version(entityVersion), manager(manager) {}

    constexpr bool operator==(const Entity& other) const { return id == other.id && version == other.version; }
    constexpr bool IsNone() const { return id == -1; }
    /// False once the entity is deleted, even when its slot has a new occupant.
    bool Exists() const;
    /// Throws for None.
    IEntityManager& EntityManager() const;
    std::string ToString() const;

    /// The entity lives on until the trash step.
    Entity MarkForDeletion() const;

    // The component operations go by id alone, so check Exists on a handle kept from an earlier frame. All throw for
    // None. Those that take a value deduce its type; name it for an object of a derived class, or for a marker.

    /// A reference is good until the next removal from the list. Throws KeyNotFoundException when there is none.
    template <class T>
    auto& Get() const {
        auto* stored = List<T>().Find(id);
        if (!stored) ThrowMissing(TypeKey::Of<T>());
        return *stored;
    }
    /// Null when there is none.
    template <class T>
    T* TryGet() const {
        return List<T>().TryGet(id);
    }
    template <class T>
    bool Has() const {
        return List<T>().Contains(id);
    }
    /// Gives an accessor that stays good while other entities come and go.
    template <class T>
    bool TryGetComponentRef(RefAccess<T>& component) const {
        auto& list = List<T>();
        const bool found = list.Contains(id);
        component = found ? RefAccess<T>(id, list) : RefAccess<T>();
        return found;
    }

    template <class T = void, class Value = Stored<T>>
    Entity Add(Value value = {}) const {
        ListFor<T, Value>().Add(*this, std::move(value));
        return *this;
    }
    /// Replacing raises no event and is allowed during a pass.
    template <class T = void, class Value = Stored<T>>
    Entity AddOrReplace(Value newValue = {}) const {
        auto& list = ListFor<T, Value>();
        if (auto* stored = list.Find(id)) {
            *stored = std::move(newValue);
        } else {
            list.Add(*this, std::move(newValue));
        }
        return *this;
    }
    /// True when it combined, false when it added.
    template <ICombinableComponent T>
    bool TryAddOrCombine(T newValue) const {
        auto& list = List<T>();
        if (T* stored = list.Find(id)) {
            stored->Combine(newValue);
            return true;
        }
        list.Add(*this, std::move(newValue));
        return false;
    }
    template <ICombinableComponent T>
    Entity AddOrCombine(T newValue) const {
        TryAddOrCombine(std::move(newValue));
        return *this;
    }

    template <class T>
    Entity Remove() const {
        List<T>().Remove(*this);
        return *this;
    }
    /// Runs `callback` before removing. False when there is nothing to remove, as for None.
    template <class T>
    bool TryRemove(const std::function<void()>& callback = {}) const {
        return TryRemoveByKey(TypeKey::Of<T>(), callback);
    }

    // For the types that the running pass walks: the change is made when the pass ends.

    template <class T = void, class Value = Stored<T>>
    Entity LateAdd(Value value = {}) const {
        ListFor<T, Value>().LateAdd(*this, std::move(value));
        return *this;
    }
    template <class T>
    Entity LateRemove() const {
        List<T>().LateRemove(*this);
        return *this;
    }

    int32_t id = -1;
    /// Wraps within 16 bits.
    int32_t version = 0;

private:
    IComponentList& ListByKey(const TypeKey& type) const;
    bool TryRemoveByKey(const TypeKey& type, const std::function<void()>& callback) const;
    [[noreturn]] void ThrowMissing(const TypeKey& type) const;

    template <class T>
    ComponentList<T>& List() const {
        return static_cast<ComponentList<T>&>(ListByKey(TypeKey::Of<T>()));
    }
    template <class Named, class Value>
    auto& ListFor() const {
        if constexpr (!std::is_void_v<Named>) {
            return List<Named>();
        } else if constexpr (IsRef<Value>) {
            return List<typename Value::ElementType>();
        } else {
            return List<Value>();
        }
    }

    IEntityManager* manager = nullptr;
};

inline constexpr Entity Entity::None;

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::Entity> {
    size_t operator()(const Quorvel::Entity& entity) const noexcept {
        return static_cast<size_t>(entity.id) << 16 | static_cast<uint16_t>(entity.version);
    }
};
