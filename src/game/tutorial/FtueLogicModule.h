// The game's tutorial: its logic module with the game's blocks, the scripts those blocks are built from, and the
// factories that build them. A block's progress is its tutorial name in the onboarding API, finished as the block
// begins; the module stores nothing of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Asset.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/tutorial/Logic.h"

namespace Tarnwick::Ftue {

using namespace Quorvel::Ftue;

/// What starts a block besides its developer code.
enum class TutorialTrigger : int32_t { None, WindowTransitionIn, FeatureUnlock, PlayerLeveledUp };
ENUM_NAMES(TutorialTrigger, None, WindowTransitionIn, FeatureUnlock, PlayerLeveledUp);

/// A block's script as content, under its factory's name: its rules and its commands, in order.
class TutorialBlockScript final : public Asset {
public:
    static void Describe(TypeBuilder<TutorialBlockScript> type);
    void OnLoaded() override;

    /// The block's name, for the log.
    std::string Id;
    /// Finished as the block begins; a finished one skips the block. Empty for a block that records nothing.
    std::string TutorialName;
    /// Two characters, distinct for each block; empty for none.
    std::string DeveloperCode;
    TutorialTrigger Trigger = TutorialTrigger::None;
    /// The window whose opening starts it.
    std::string TriggerViewId;
    /// The level whose reaching starts it.
    int32_t TriggerLevel = 0;
    /// Marks the unlock scene that started it as seen.
    bool MarksCutsceneSeen = false;
    /// Copied for each block built.
    std::vector<Ref<ACommand>> Commands;
};

/// Builds a block from the script under `key`. `extraSkip`, when given, is asked after the finished name.
Ref<IBlock> BuildScriptedBlock(const std::string& key, ILogicModule& logic, int32_t tutorialVersion,
                               std::function<bool()> extraSkip = {});

// One factory for each block; the module registers each block under the factory's name, and unlock scenes name it so.
struct B00_GardenStartBlockFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B01_UpgradePathFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B02_GearEquipFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B03_ShopFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B04_IdleFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B05_HellFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B06_NarrativeFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
/// Built but not registered, so it never runs.
struct B06_GearMergeFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};
struct B08_BuildBaseFactory {
    static Ref<IBlock> Create(ILogicModule& logic, int32_t tutorialVersion);
};

/// The game's logic module. It also reports every window's changes to the tutorial.
class FtueLogicModule final : public ALogicModule {
public:
    static void Describe(TypeBuilder<FtueLogicModule> type);

    /// Handed to every factory, and so to every analytics step.
    static constexpr int32_t TutorialVersion = 3;

    /// Whether an unlock scene of this key would start a block just now: one is registered under it, an unlock
    /// starts it and its tutorial is not finished. Otherwise the scene counts as seen at once: a block skipped as
    /// finished (its name is recorded before its first command, so a quit midway leaves the scene unseen) would never
    /// mark it, and the next unlocks would wait behind it for ever.
    bool WouldPlayCutscene(const std::string& cutsceneAssetKey) const;
    /// Whether a window's change can start a block or reaches a running one: the rest are not worth a trigger's round,
    /// which asks every block, in each frame that opens or closes a window.
    bool IsHeard(WindowChange change, const std::string& viewKey) const;

protected:
    Task<int32_t> LoadBlockIndex() override { co_return 0; }
    Task<> SaveBlockIndex(int32_t index) override;
    Task<> OnInitialize(Ref<IFtueInternalContext> context) override;

private:
    /// The windows whose opening starts a block, with the name of the block's tutorial: a finished one skips.
    std::vector<std::pair<std::string, std::string>> openingTriggers;
};

}  // namespace Tarnwick::Ftue
