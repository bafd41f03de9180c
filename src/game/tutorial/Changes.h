// The changes through which the game's screens tell the tutorial that a window moved, a feature was unlocked, the
// player levelled up or a purchase ended. Each is made whole and read-only afterwards.
#pragma once

#include "ui/tutorial/Logic.h"

namespace Tarnwick {
struct UnlockableDefinition;
}

namespace Tarnwick::Ftue {

using namespace Quorvel::Ftue;

/// A window's transition in starts; the skill-unlock overlay reports "SkillUnlockPanel".
class WindowTransitionInChange final : public AChange {
public:
    explicit WindowTransitionInChange(std::string viewId) : ViewId(std::move(viewId)) {}
    const std::string ViewId;
};

/// Raised after the window register has recorded it.
class WindowTransitionInFinishedChange final : public AChange {
public:
    explicit WindowTransitionInFinishedChange(std::string viewId) : ViewId(std::move(viewId)) {}
    const std::string ViewId;
};

class WindowTransitionOutChange final : public AChange {
public:
    explicit WindowTransitionOutChange(std::string viewId) : ViewId(std::move(viewId)) {}
    const std::string ViewId;
};

class WindowFocusGainedFinishedChange final : public AChange {
public:
    explicit WindowFocusGainedFinishedChange(std::string viewId) : ViewId(std::move(viewId)) {}
    const std::string ViewId;
};

/// A feature's unlock scene has played; the key names the one block that may start.
class FeatureUnlockFinishedChange final : public AChange {
public:
    FeatureUnlockFinishedChange(std::string cutsceneAssetKey, Ref<UnlockableDefinition> unlockableDefinition);
    ~FeatureUnlockFinishedChange() override;

    const std::string CutsceneAssetKey;
    Ref<UnlockableDefinition> UnlockableDefinition;
};

/// The highest level just reached.
class PlayerLeveledUpChange final : public AChange {
public:
    explicit PlayerLeveledUpChange(int32_t level) : Level(level) {}
    const int32_t Level;
};

/// Under the name of the bought store item's definition.
class ProductPurchasedChange final : public AChange {
public:
    explicit ProductPurchasedChange(std::string productId) : ProductId(std::move(productId)) {}
    const std::string ProductId;
};

class ProductPurchaseFailed final : public AChange {
public:
    explicit ProductPurchaseFailed(std::string productId) : ProductId(std::move(productId)) {}
    const std::string ProductId;
};

}  // namespace Tarnwick::Ftue
