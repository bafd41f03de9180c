// Two ways for a scene behaviour to exist once: SingletonMono finds itself in the loaded scenes or makes itself on an
// object that outlives scene loads; MonoSingletonActivator is the creator that service registrations use.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace Detail {

void WarnSingletonAfterQuit(const std::string& typeName);
void ReportSingletonCount(const std::string& typeName, size_t count, const std::string& objectName);
void ReportSingletonFailure(const std::exception& error);
void ReportActivatorDuplicate(const std::string& typeName, size_t index, size_t count, const std::string& objectName);
void ReportActivatorSummary(const std::string& typeName);
void ReportActivatorCreating(const std::string& typeName);
/// Has `forget` run when the world is reset, as a new world has no singletons yet.
void ForgetOnReset(const std::string& typeName, std::function<void()> forget);

}  // namespace Detail

template <class T>
class SingletonMono : public Behaviour {
public:
    /// Finds or makes the one T. After it was destroyed, warns and creates nothing again.
    static Ref<T> Instance() {
        if (applicationIsQuitting) {
            Detail::WarnSingletonAfterQuit(TypeOf<T>().FullName());
            return instance.Lock();
        }
        const std::lock_guard lock(syncRoot);
        if (instanceInitilized) return instance.Lock();
        Detail::ForgetOnReset(TypeOf<T>().FullName(), &Forget);
        try {
            const auto found = SceneNode::FindAllAnywhere<T>(Inactive::Include);
            instance = found.empty() ? nullptr : found.front();
            instanceInitilized = !found.empty();
            if (!found.empty()) {
                Detail::ReportSingletonCount(TypeOf<T>().FullName(), found.size(), found.front()->GetName());
                return found.front();
            }
            const auto object = SceneObject::Create("(singleton) " + TypeOf<T>().FullName());
            object->KeepAcrossScenes();
            const Ref<T> created = object->template AddComponent<T>();
            instance = created;
            instanceInitilized = true;
            return created;
        } catch (const std::exception& error) {
            Detail::ReportSingletonFailure(error);
        }
        return instance.Lock();
    }
    /// Whether the stored instance still exists.
    static bool IsInstanced() { return instance.Lock() != nullptr; }

    /// The TC on the singleton's object, attached when it has none.
    template <class TC>
    Ref<TC> GetSingleComponent() {
        return GetSceneObject()->template GetOrAddComponent<TC>();
    }
    template <class TC>
    bool RemoveSingleComponent() {
        const Ref<TC> component = GetComponent<TC>();
        if (!component) return false;
        Destroy(component);
        return true;
    }

    /// Forgets the instance and the quitting mark, for a world that starts anew. A reset of the world does it.
    static void Forget() {
        const std::lock_guard lock(syncRoot);
        instance = nullptr;
        instanceInitilized = false;
        applicationIsQuitting = false;
    }

protected:
    /// When the object is created.
    virtual void SingletonMonoInit() {}
    /// When it is destroyed, after the quitting mark is set.
    virtual void OnDestroy() {}

    void OnCreated() final { SingletonMonoInit(); }
    void OnDestroyed() final {
        applicationIsQuitting = true;
        OnDestroy();
    }

private:
    static inline Weak<T> instance;
    static inline bool instanceInitilized = false;
    static inline std::recursive_mutex syncRoot;
    static inline bool applicationIsQuitting = false;
};

namespace MonoSingletonActivator {

/// The one T in the loaded scenes. Several are all destroyed and reported; with none or several, a new object
/// "[s] T" is made at the top of the hierarchy.
template <class T>
Ref<T> InstanceActivator() {
    const std::string name = TypeOf<T>().Name();
    const auto found = SceneNode::FindAllAnywhere<T>(Inactive::Include);
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
        for (size_t index = 0; index < found.size(); ++index) {
            Detail::ReportActivatorDuplicate(name, index, found.size(), found[index]->GetName());
            DestroyNow(found[index]->GetSceneObject() ? Ref<SceneObject>(found[index]->GetSceneObject()) : nullptr);
        }
        Detail::ReportActivatorSummary(name);
    } else {
        Detail::ReportActivatorCreating(name);
    }
    const auto object = SceneObject::Create("[s] " + name);
    return object->template AddComponent<T>();
}

}  // namespace MonoSingletonActivator
}  // namespace Quorvel
