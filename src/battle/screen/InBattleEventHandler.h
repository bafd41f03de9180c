// Opens the windows over a running battle: the skill choice, the skill chest, the boost wheel, the wave pause, the
// revive offer and the pause window. It pauses and resumes the battle around them and gives each window the callbacks
// that apply the player's choice. The battle screen state makes one for each showing of the screen.
#pragma once

#include "battle/screen/InBattleEvents.h"
#include "battle/windows/BattleWindowParameters.h"
#include "runtime/Task.h"

namespace Quorvel {
class IRandom;
}  // namespace Quorvel

namespace Tarnwick {

class BattleState;
struct CheatSkillsWindowParameters;
class BattleViewController;

class InBattleEventHandler final : public Object {
public:
    /// Presses of pause during a pause that resume the battle, for a player stuck under a window.
    static constexpr int32_t DebugUnpausePresses = 5;
    static constexpr size_t OfferedBoosts = 3;

    InBattleEventHandler(Weak<BattleState> battleState, Weak<BattleViewController> viewController);

    Task<> Pause();
    Task<> LevelUp(LevelUpInBattleEvent event);
    /// Hands a level-up's event the owned-ability tables that the skill window's record held before its last offer,
    /// for the event to fill in place: a battle's skills only grow, so that the tables keep their room and their trees'
    /// entries, while the window may still read the record's own until the event reaches it.
    void LendOwnedTables(LevelUpInBattleEvent& event);
    bool CanShowChestLevelUpWindow() const;
    Task<> ChestLevelUp(ChestLevelUpInBattleEvent event);
    Task<> PreBattleBoost(PreBattleBoostInBattleEvent event);
    void WavePaused(WavePauseInBattleEvent event);
    void PlayerDeath(PlayerDeathInBattleEvent event);
    /// A revive is offered only while its advertisement can be shown.
    bool CanOfferRevive(const Selection<IAdActivityDefinition>& revivalAd) const;
    /// The gem price of the next revive; none when the stage names no prices.
    static std::optional<int32_t> RevivePrice(const IStageDefinition& stage, int32_t reviveCount);
    /// For a level-up that offers nothing: the window of the one before goes.
    void CloseSkillWindow();

    // The debug tools.
    Task<> OpenCheatSkillsWindow();
    static void KillAll();
    static void IncreaseWaveTime();
    static Ref<CheatSkillsWindowParameters> GetCheatSkillsWindowParameters();

    bool IsLevelingUp = false;

private:
    Task<> Select(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability, bool nextLevelUp);
    /// The skill window's record, filled in place from each level-up's event once the window can take it.
    Ref<SkillWindowParameters> FillLevelUpRecord(LevelUpInBattleEvent& event);
    Task<> ResumeAfterSkill();
    /// The level that the offer of the tree named, for the analytics.
    static int32_t OfferedLevel(const std::vector<ClassicAbilityOffer>& offers, const Ref<IAbilityTree>& tree);
    /// Ends once the battle and its progression go on.
    Task<> OnSkillWindowClosed();
    Task<> Resume();
    /// The chest's window has gone, or could not open: its pause goes, and the next chest may open its own.
    void CloseChest();
    /// True when the window is registered, and so was opened.
    bool Open(const std::string& window, Ref<Object> parameters) const;

    Weak<BattleState> battleState;
    Weak<BattleViewController> viewController;
    Ref<IRandom> random;
    int32_t debugUnpauseCount = 0;
    bool skillWindowOpen = false;
    /// A chest's window holds one of the battle's pauses, until it goes.
    bool chestWindowOpen = false;
    /// The last level-up's offers of the older skill system.
    std::vector<ClassicAbilityOffer> offeredTrees;
    /// One record serves every level-up of the battle: its callbacks, set once, read the shown level-up's selector and
    /// reroll source from here.
    Ref<SkillWindowParameters> levelUpRecord;
    Ref<IAbilitySelector> levelUpSelector;
    RerollSource levelUpRerollSource = RerollSource::Default;
    OwnedAbilityList spareOwnedAbilities;
    AppliedAbilities spareOwnedDetails;
};

}  // namespace Tarnwick
