// Carries the operations of abilities out on the running battle: it changes the live stats records through the property
// paths, grows and shrinks the army, unlocks hexes and evolutions, and carries changed multipliers to the units that
// already exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/abilities/PropertiesPath.h"
#include "battle/combat/Fwd.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "runtime/Task.h"

namespace Tarnwick {

class AbilityApplicator final : public IAbilityApplicator, public IAbilityOperationVisitor {
public:
    /// The current value, the operation's parameter and the default record's value give the new value.
    using Calculation = std::function<float(float value, float parameter, float defaultValue)>;

    AbilityApplicator(IRunContext& runContext, IStatsCache& statsCache, IEntityFactory& entityFactory,
                      IPlayerLookup& playerLookup, IUIBattle& uiBattle, IUnitEventReactionFactory& reactionFactory,
                      IUnitSpecialActionFactory& specialActionFactory, Ref<IHitResolver> hitResolver,
                      Ref<IGamePoolManager> poolManager);

    void Apply(const IAbilityDefinition& ability) override;
    void ApplyOperations(const std::vector<Ref<IAbilityOperation>>& operations, const std::string& context) override;

    void Visit(const UnlockMinionsOperation& operation) override;
    void Visit(const UnlockMinionFamilyOperation& operation) override;
    void Visit(const AddMinionsOperation& operation) override;
    void Visit(const RemoveMinionOperation& operation) override;
    void Visit(const ForgetReactionOperation& operation) override;
    void Visit(const NumberAbilityOperation& operation) override;
    void Visit(const AddReactionOperation& operation) override;
    void Visit(const SetSpecialActionOperation& operation) override;
    void Visit(const EvolveMinionOperation& operation) override;
    void Visit(const AddToListOperation& operation) override;
    void Visit(const ClearListOperation& operation) override;
    void Visit(const PercentRegenAbilityOperation& operation) override;
    void Visit(const AddSpawnerOperation& operation) override;
    void Visit(const UnlockHexOperation& operation) override;
    void Visit(const AddProjectileOperation& operation) override;
    void Visit(const SwitchProjectileUpgradeOperation& operation) override;

    /// A trailing "?" makes a path optional: its failure is not logged. Found paths are kept for the battle.
    bool TryFindingProperties(std::string_view path, std::vector<TargetContext>& contexts);
    /// The same without a copy: the contexts kept for the path, which hold for the battle, or none.
    const std::vector<TargetContext>* FindProperties(std::string_view path);
    std::vector<Ref<Object>> TryFindingTargetOnly(const std::string& path);

    // The hooks that carry a changed stat to what was made from it.
    void UpdatePlayerMaxHealth(int32_t oldValue, int32_t newValue);
    void UpdateMinionAttack(float oldValue, float newValue);
    void UpdateMinionHealth(float oldValue, float newValue);
    void UpdateMinionSpeed(float oldValue, float newValue);
    void UpdateMinionSpeed(const std::string& familyName, float speed);
    void UpdateResurrectionSpeed(float oldValue, float newValue);
    void UpdateHexAttackSpeed(float oldValue, float newValue);
    void UpdateHexDamage(float oldValue, float newValue);
    void UpdatePlayerArmor(float oldValue, float newValue);

private:
    void InitializePropertyPathBuilder();
    void OnPlayerAdded(const Ref<PlayerStats>& stats);
    void OnMinionAdded(const Ref<MinionStats>& stats);

    Task<> SpawnMinions(Ref<MinionStats> minionStats, int32_t count);
    void DespawnMinions(const MinionStats& minionStats, int32_t count);
    void SpawnHex(const Ref<HexStats>& hexStats);
    Task<> ChangeWeaponVisuals();
    Task<> ChangeMinionVisuals(std::string minionFamilyName, bool dieFirst);
    Task<> SpawnAndAddVisual(Entity minion, Ref<MinionStats> stats, bool dieFirst);
    void CheckAura(Entity minion, const MinionStats& stats);

    /// The minion entities whose stats carry that name; their family's when `byFamily` is set.
    std::vector<Entity> MinionsNamed(const std::string& name, bool byFamily) const;
    /// The hero when the path is empty, else the minions of the family it names.
    std::vector<Entity> Receivers(const std::string& path) const;
    /// The upgrade's target: "<Player>", or a hex's or minion's name; none for another kind of record, logged under
    /// the header of the handler that asks.
    std::optional<std::string> ProjectileRoot(const TargetContext& context, bool& stop,
                                              LogSite site = LogSite::Current()) const;
    void DeleteAurasOwnedBy(Entity owner, const std::function<bool(const AuraSourceComponent&)>& matches) const;

    IRunContext& runContext;
    IEntityManager& manager;
    IStatsCache& statsCache;
    IEntityFactory& entityFactory;
    IPlayerLookup& playerLookup;
    IUIBattle& uiBattle;
    IUnitEventReactionFactory& reactionFactory;
    IUnitSpecialActionFactory& specialActionFactory;
    Ref<IHitResolver> hitResolver;
    Ref<IGamePoolManager> poolManager;

    OrderedMap<std::string, std::vector<TargetContext>> cachedPathContexts;
    OrderedMap<std::string, std::vector<Ref<Object>>> cachedPathTargets;
    std::optional<PropertiesPathBuilder> propertiesPathBuilder;
    OrderedMap<NumericCalculation, Calculation> calculations;
};

}  // namespace Tarnwick
