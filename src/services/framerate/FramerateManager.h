// Caps how often the game is drawn, and remembers the player's choice. It is one of the root's managers.
#pragma once

#include <set>
#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

class IFramerateManager : public virtual Object {
public:
    /// The smooth rate holds while anybody asks for it, and the low one otherwise. Asking twice counts once.
    virtual void RequestSmoothMode(const Object* source) = 0;
    virtual void ReleaseSmoothMode(const Object* source) = 0;

    virtual bool IsLimitingEnabled() const = 0;
    /// Switching it off restores the base rates, which take effect with the next request or release.
    virtual void SetLimitingEnabled(bool value) = 0;

    virtual int32_t LowFramerate() const = 0;
    virtual int32_t SmoothFramerate() const = 0;
    /// Frames a second; -1 for no cap.
    virtual void SetFramerate(int32_t smooth, int32_t low) = 0;
};

class FramerateManager final : public Behaviour, public IFramerateManager, public IManager {
public:
    static void Describe(TypeBuilder<FramerateManager> type);

    Task<> Initialize() override;
    void RequestSmoothMode(const Object* source) override;
    void ReleaseSmoothMode(const Object* source) override;
    bool IsLimitingEnabled() const override { return isLimitingEnabled; }
    void SetLimitingEnabled(bool value) override;
    int32_t LowFramerate() const override { return lowFramerate; }
    int32_t SmoothFramerate() const override { return smoothFramerate; }
    void SetFramerate(int32_t smooth, int32_t low) override;

private:
    void Apply() const;

    int32_t smoothFramerate = 0;
    int32_t lowFramerate = 0;
    bool isLimitingEnabled = false;
    std::set<const Object*> smoothSources;
};

}  // namespace Quorvel
