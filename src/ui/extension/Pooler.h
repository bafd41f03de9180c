// Copies of one component under one parent. An instance is free exactly while its object is inactive.
#pragma once

#include <algorithm>

#include "platform/scene/Transform.h"

namespace Quorvel {

template <class T>
class Pooler {
public:
    /// `useExisting` adopts, and deactivates, every T that is on or under the parent already.
    Pooler(Ref<Transform> parent, Ref<T> original, bool useExisting = false)
        : parent(std::move(parent)), original(std::move(original)) {
        if (useExisting) Instances = this->parent->template FindAllInChildren<T>(Inactive::Include);
        for (const Ref<T>& instance : Instances) instance->GetSceneObject()->SetActive(false);
    }

    Ref<T> Get() {
        std::erase(Instances, nullptr);
        const auto free = std::ranges::find_if_not(Instances, IsUsed);
        const Ref<T> instance = free != Instances.end() ? *free : Instances.emplace_back(Instantiate(original, parent));
        instance->GetSceneObject()->SetActive(true);
        return instance;
    }

    void Return(const Ref<T>& instance) {
        instance->GetSceneObject()->SetActive(false);
        instance->GetTransform()->SetParent(parent);
    }

    std::vector<Ref<T>> UsedInstances() const {
        std::vector<Ref<T>> used;
        std::ranges::copy_if(Instances, std::back_inserter(used), IsUsed);
        return used;
    }

    std::vector<Ref<T>> Instances;

private:
    static bool IsUsed(const Ref<T>& instance) { return instance && instance->GetSceneObject()->IsActiveSelf(); }

    Ref<Transform> parent;
    Ref<T> original;
};

}  // namespace Quorvel
