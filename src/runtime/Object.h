// Things with identity, and the two ways to point at them: Ref<T> owns, Weak<T> observes.
// Interfaces, and classes that implement one, derive from Object virtually.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Quorvel {

class Object;
class TaskScope;
template <class T>
class Ref;
template <class T>
class Weak;

namespace Detail {

[[noreturn]] void ThrowNullReference();
[[noreturn]] void ThrowInvalidCast(const std::type_info& from, const std::type_info& to);
void FinishConstruction(Object& object);

struct WeakCell;

/// The untyped half of Weak<T>.
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(const Object* object);
    WeakHandle(const WeakHandle& other) noexcept;
    WeakHandle(WeakHandle&& other) noexcept : cell(std::exchange(other.cell, nullptr)) {}
    WeakHandle& operator=(WeakHandle other) noexcept {
        std::swap(cell, other.cell);
        return *this;
    }
    ~WeakHandle();

    /// The object with one count added for the caller, or null when it is freed or destroyed.
    Object* TryRetain() const noexcept;
    bool IsAlive() const noexcept;
    bool IsBound() const noexcept { return cell != nullptr; }
    bool operator==(const WeakHandle&) const = default;

private:
    WeakCell* cell = nullptr;
};

struct Adopt {};

}  // namespace Detail

/// Base of everything held by Ref<T>. The count starts at one, which Make<T> takes over: a constructor may
/// therefore hand out `this`, and an object on the stack or inside another is never freed by a Ref.
class Object {
public:
    Object() noexcept;
    /// A copy is a new identity: it shares no count and no weak references.
    Object(const Object&) noexcept : Object() {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    /// True after MarkDestroyed: every Ref and Weak to this object then reads as none.
    bool IsDestroyed() const noexcept { return destroyedFlag.load(std::memory_order_relaxed); }

    /// The scope that this object's member coroutines join; none by default.
    virtual TaskScope* GetTaskScope() const { return nullptr; }

    /// How many objects exist in the process, for leak tests.
    static int64_t LiveObjectCount() noexcept;

    /// For Ref<T> and code that stores an erased object; everything else holds a Ref.
    void RetainReference() const noexcept { referenceCount.fetch_add(1, std::memory_order_relaxed); }
    void ReleaseReference() const noexcept {
        if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeSelf();
    }
    int32_t ReferenceCount() const noexcept { return referenceCount.load(std::memory_order_relaxed); }

protected:
    /// Called by Make<T> once the whole object exists, so it may call virtual operations.
    virtual void OnConstructed() {}

    /// Ends the object for all who refer to it. Its memory stays until the last Ref goes.
    void MarkDestroyed() noexcept { destroyedFlag.store(true, std::memory_order_relaxed); }

private:
    friend class Detail::WeakHandle;
    friend void Detail::FinishConstruction(Object&);

    void FreeSelf() const noexcept;
    void DetachWeakCell() const noexcept;

    mutable std::atomic<Detail::WeakCell*> weakCell{nullptr};
    mutable std::atomic<int32_t> referenceCount{1};
    std::atomic<bool> destroyedFlag{false};
};

/// Something that is ended explicitly, whoever else still refers to it.
class IDisposable : public virtual Object {
public:
    virtual void Dispose() = 0;
};

/// An owning reference. T need only be complete where a Ref is made from a pointer or converted.
/// `->` and `*` throw NullReferenceException when it is empty or its object was destroyed.
template <class T>
class Ref {
public:
    using ElementType = T;

    constexpr Ref() noexcept = default;
    constexpr Ref(std::nullptr_t) noexcept {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) noexcept : pointer(target), object(const_cast<std::remove_const_t<U>*>(target)) {
        Retain();
    }
    /// Shares `owner` while pointing at `target`, which is one of its bases or members.
    Ref(T* target, Object* owner) noexcept : pointer(target), object(target ? owner : nullptr) { Retain(); }
    Ref(Detail::Adopt, T* target, Object* owner) noexcept : pointer(target), object(owner) {}

    Ref(const Ref& other) noexcept : pointer(other.pointer), object(other.object) { Retain(); }
    Ref(Ref&& other) noexcept : pointer(other.pointer), object(other.object) { other.Forget(); }
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) noexcept : pointer(other.pointer), object(other.object) {
        Retain();
    }
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(Ref<U>&& other) noexcept : pointer(other.pointer), object(other.object) {
        other.Forget();
    }
    ~Ref() {
        if (object) object->ReleaseReference();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(pointer, other.pointer);
        std::swap(object, other.object);
        return *this;
    }
    void Reset() noexcept { *this = nullptr; }

    /// The object, or null when there is none or it was destroyed.
    T* Get() const noexcept { return object && !object->IsDestroyed() ? pointer : nullptr; }
    /// For clean-up code that must reach an object after it was destroyed.
    T* GetEvenIfDestroyed() const noexcept { return pointer; }
    /// Get() as an Object; needs no complete T.
    Object* GetObject() const noexcept { return object && !object->IsDestroyed() ? object : nullptr; }
    /// What equality and hashing go by. It does not change when the object is destroyed.
    const Object* Identity() const noexcept { return object; }

    T* operator->() const {
        if (!object || object->IsDestroyed()) [[unlikely]]
            Detail::ThrowNullReference();
        return pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return object && !object->IsDestroyed(); }

    bool operator==(std::nullptr_t) const noexcept { return !*this; }
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return object == other.object;
    }
    template <class U>
    bool operator==(const U* other) const noexcept {
        return other ? object == static_cast<const Object*>(other) : !*this;
    }

private:
    template <class>
    friend class Ref;
    template <class>
    friend class Weak;

    void Retain() const noexcept {
        if (object) object->RetainReference();
    }
    void Forget() noexcept {
        pointer = nullptr;
        object = nullptr;
    }

    T* pointer = nullptr;
    Object* object = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

/// A back reference: it keeps nothing alive, and reads as none once its object is freed or destroyed.
template <class T>
class Weak {
public:
    using ElementType = T;

    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(U* target) : pointer(target), handle(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Ref<U>& target) : pointer(target.pointer), handle(target.object) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Weak(const Weak<U>& other) : Weak(other.Lock()) {}

    Ref<T> Lock() const noexcept {
        Object* object = handle.TryRetain();
        return Ref<T>(Detail::Adopt{}, object ? pointer : nullptr, object);
    }
    /// The object or null, without holding it: only for the thread that owns it.
    T* Get() const noexcept { return handle.IsAlive() ? pointer : nullptr; }
    void Reset() noexcept { *this = Weak(); }

    /// Holds the object for the length of the expression; throws NullReferenceException when it is gone.
    Ref<T> operator->() const noexcept { return Lock(); }
    explicit operator bool() const noexcept { return handle.IsAlive(); }

    bool operator==(std::nullptr_t) const noexcept { return !*this; }
    bool operator==(const Weak& other) const noexcept { return handle == other.handle; }
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return Lock() == other.GetObject();
    }
    template <class U>
    bool operator==(const U* other) const noexcept {
        return Lock() == other;
    }

private:
    T* pointer = nullptr;
    Detail::WeakHandle handle;
};

template <class T>
Weak(T*) -> Weak<T>;
template <class T>
Weak(const Ref<T>&) -> Weak<T>;

/// Creates a T and calls its OnConstructed.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
    T* created = new T(std::forward<Args>(args)...);
    Ref<T> result(Detail::Adopt{}, created, created);
    Detail::FinishConstruction(*created);
    return result;
}

/// The object as a T, or none when it is not one.
template <class T, class U>
Ref<T> As(const Ref<U>& source) {
    Object* object = source.GetObject();
    return Ref<T>(dynamic_cast<T*>(object), object);
}
template <class T, class U>
auto As(U* source) {
    return dynamic_cast<std::conditional_t<std::is_const_v<U>, const T, T>*>(source);
}

template <class T, class U>
bool Is(const Ref<U>& source) {
    return dynamic_cast<const T*>(source.GetObject()) != nullptr;
}
template <class T, class U>
bool Is(const U* source) {
    return dynamic_cast<const T*>(source) != nullptr;
}

/// The object as a T. None stays none; an object of another type throws InvalidCastException.
template <class T, class U>
Ref<T> Cast(const Ref<U>& source) {
    Ref<T> result = As<T>(source);
    if (Object* object = source.GetObject(); object && !result) Detail::ThrowInvalidCast(typeid(*object), typeid(T));
    return result;
}
template <class T, class U>
auto Cast(U* source) {
    auto* result = As<T>(source);
    if (source && !result) Detail::ThrowInvalidCast(typeid(*source), typeid(T));
    return result;
}

template <class T>
inline constexpr bool IsRef = false;
template <class T>
inline constexpr bool IsRef<Ref<T>> = true;

}  // namespace Quorvel

/// The game sees everything reusable without qualification.
namespace Tarnwick {
using namespace Quorvel;
}

template <class T>
struct std::hash<Quorvel::Ref<T>> {
    size_t operator()(const Quorvel::Ref<T>& ref) const noexcept {
        return reinterpret_cast<uintptr_t>(ref.Identity()) / alignof(Quorvel::Object);
    }
};
