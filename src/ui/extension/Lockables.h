// Components that switch an element between a locked and an unlocked look.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace Quorvel {

class ILockable : public virtual Object {
public:
    virtual bool IsUnlocked() const = 0;
    virtual void SetUnlocked(bool isUnlocked) = 0;
};

/// Unlocked exactly while its own object is active, whatever its parents are.
class OneStateLockable final : public Behaviour, public ILockable {
public:
    static void Describe(TypeBuilder<OneStateLockable> type);

    bool IsUnlocked() const override;
    void SetUnlocked(bool isUnlocked) override;
};

/// One object for each look.
class TwoStateLockable final : public Behaviour, public ILockable {
public:
    static void Describe(TypeBuilder<TwoStateLockable> type);

    bool IsUnlocked() const override { return isUnlocked; }
    void SetUnlocked(bool value) override;

private:
    bool isUnlocked = false;
    Ref<SceneObject> lockedGameObject;
    Ref<SceneObject> unlockedGameObject;
};

/// Lists of objects for each look.
class TwoStateLockables final : public Behaviour, public ILockable {
public:
    static void Describe(TypeBuilder<TwoStateLockables> type);

    bool IsUnlocked() const override { return isUnlocked; }
    void SetUnlocked(bool value) override;

private:
    bool isUnlocked = false;
    std::vector<Ref<SceneObject>> lockedGameObjects;
    std::vector<Ref<SceneObject>> unlockedGameObjects;
};

}  // namespace Quorvel
