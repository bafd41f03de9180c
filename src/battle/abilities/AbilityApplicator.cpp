/*
 * Applies ability operations to a running battle: each operation calls back the Visit overload for
 * its kind, which edits stats records, entities or both. Paths in the operations select the
 * records; propertiesPathBuilder resolves them, and two caches keep the results. A second flow
 * runs through change events on the stats, where a new player multiplier rescales the records in
 * statsCache and, where entities hold their own copies, updates those too. The builder is set when
 * the stats cache reports that it is initialized, and path lookups throw before that. Spawns and
 * visual swaps are coroutines that are started without waiting, so they can finish after Apply has
 * returned.
 */
#include "battle/abilities/AbilityApplicator.h"

#include <numbers>

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/minions/GhostLogic.h"
#include "battle/combat/HitResolver.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "ecs/Queries.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

// Also serves as a path root: ProjectileRoot returns it for the player, and the path builder is
// given the player's stats under the same name.
constexpr const char* PlayerRootName = "<Player>";
constexpr const char* VampireLordFamily = "VampireLord";

// Each group pairs one name with a base property and its evolved variants, so that an operation
// can address the stages together. Minions need a table of their own because their properties are
// called ProjectileEvolved1 and 2, while hexes and the player use EvolvedProjectile1 and 2.
const PropertyGroups MinionGroups{{"Projectile", {"Projectile", "ProjectileEvolved1", "ProjectileEvolved2"}}};
const PropertyGroups HexGroups{{"Projectile", {"Projectile", "EvolvedProjectile1", "EvolvedProjectile2"}},
                               {"Aoe", {"Aoe", "EvolvedAoe1", "EvolvedAoe2"}}};
const PropertyGroups PlayerGroups{{"Projectile", {"Projectile", "EvolvedProjectile1", "EvolvedProjectile2"}}};
// Gathers the player's own value with the multipliers for minions and, for attack, hexes. A change
// to one of those multipliers then spreads through the hooks that OnPlayerAdded installs.
const PropertyGroups GlobalGroups{{"AttackMult", {"Attack", "MinionDamageMultiplier", "HexDamageMultiplier"}},
                                  {"HealthMult", {"Health", "MinionHealthMultiplier"}},
                                  {"SpeedMult", {"MovementSpeed", "MinionSpeedMultiplier"}}};

/// Ghosts and the vampire lord have no running count on the HUD.
bool IsCountedOnHud(const MinionStats& stats) {
    return !Is<GhostLogic>(stats.MinionLogic) && stats.FamilyName != VampireLordFamily;
}

// Copies a property's value out of a record. T must be exactly the property's type, because the
// stored pointer is cast without a check; callers compare with IsOfType or the type info first, or
// know the type from the path.
template <class T>
T ReadAs(const TargetContext& context, const RecordView& record) {
    // Reached for a missing default record as well, so a number operation on an int, byte or float
    // property fails here even if its calculation would ignore the default.
    if (!record)
        throw NullReferenceException("The default record of " + std::string(context.property->Name) + " is absent.");
    T value{};
    context.property->Read(record.Address, [&](const void* stored) { value = *static_cast<const T*>(stored); });
    return value;
}

template <class T>
void Write(const TargetContext& context, T value) {
    // The cast is unchecked here too, so T has to match the property's type exactly.
    context.property->Modify(context.target.Address, [&](void* stored) { *static_cast<T*>(stored) = value; });
}

bool IsOfType(const TargetContext& context, const TypeInfo& type) {
    return *context.property->Type == type;
}

/// Under the header of the operation's handler that calls it.
void LogNoProperty(const std::string& path, LogSite site = LogSite::Current()) {
    Log::Error("AbilityApplicator - Failed to find a property: " + path, {}, {}, site);
}

/// The path of an operation on a target's projectile upgrade.
std::string UpgradePath(const std::string& path) {
    // The question mark must stay the last character, because FindProperties looks for it only
    // there: "Bow?" becomes "Bow/ProjectileUpgradeDefinition?".
    if (!path.empty() && path.back() == '?') return path.substr(0, path.size() - 1) + "/ProjectileUpgradeDefinition?";
    return path + "/ProjectileUpgradeDefinition";
}

}  // namespace

// The applicator does its setup through events of the stats cache, so it has to exist before the
// cache announces the player, the minions and its own completion. If it is created later, the
// hooks are missing and path lookups throw. The pool manager and the hit resolver may be null, and
// the visual swaps check for that.
AbilityApplicator::AbilityApplicator(IRunContext& runContext, IStatsCache& statsCache, IEntityFactory& entityFactory,
                                     IPlayerLookup& playerLookup, IUIBattle& uiBattle,
                                     IUnitEventReactionFactory& reactionFactory,
                                     IUnitSpecialActionFactory& specialActionFactory, Ref<IHitResolver> hitResolver,
                                     Ref<IGamePoolManager> poolManager)
    : runContext(runContext),
      manager(runContext.Manager()),
      statsCache(statsCache),
      entityFactory(entityFactory),
      playerLookup(playerLookup),
      uiBattle(uiBattle),
      reactionFactory(reactionFactory),
      specialActionFactory(specialActionFactory),
      hitResolver(std::move(hitResolver)),
      poolManager(std::move(poolManager)) {
    calculations[NumericCalculation::Set] = [](float, float parameter, float) { return parameter; };
    calculations[NumericCalculation::Add] = [](float value, float parameter, float) { return value + parameter; };
    // Adds a percentage of the default and not of the current value, so repeated bonuses do not
    // compound. With a default of 100, a current value of 130 and a parameter of 20, the result is
    // 0.2 * 100 + 130 = 150.
    calculations[NumericCalculation::AddDefaultPercent] = [](float value, float parameter, float defaultValue) {
        const float share = parameter / 100;
        const float part = share * defaultValue;
        return part + value;
    };
    // Present in the table so that using it on a number fails with a clear message.
    calculations[NumericCalculation::Remove] = [](float, float, float) -> float {
        throw NotSupportedException("Remove is not a calculation on numbers.");
    };
    calculations[NumericCalculation::Multiply] = [](float value, float parameter, float) { return value * parameter; };
    calculations[NumericCalculation::Subtract] = [](float value, float parameter, float) { return value - parameter; };

    // The records that paths walk are known by their run-time class from here on.
    TypeOf<PlayerStats>();
    TypeOf<MinionStats>();
    TypeOf<HexStats>();
    TypeOf<ProjectileStats>();
    TypeOf<AoeStats>();
    TypeOf<AuraStats>();
    TypeOf<ProjectileUpgradeDefinition>();

    statsCache.OnPlayerAdded.Add(this, &AbilityApplicator::OnPlayerAdded);
    statsCache.OnMinionAdded.Add(this, &AbilityApplicator::OnMinionAdded);
    statsCache.OnCacheInitialized.Add(this, &AbilityApplicator::InitializePropertyPathBuilder);
}

// Each event hands over the old and the new value. The handlers can thus rescale by the ratio, or
// shift by the difference, and keep what abilities have already changed in the records.
void AbilityApplicator::OnPlayerAdded(const Ref<PlayerStats>& stats) {
    stats->OnMinionDamageMultiplierChanged.Add(this, &AbilityApplicator::UpdateMinionAttack);
    stats->OnMinionHealthMultiplierChanged.Add(this, &AbilityApplicator::UpdateMinionHealth);
    stats->OnMinionSpeedMultiplierChanged.Add(
        this, static_cast<void (AbilityApplicator::*)(float, float)>(&AbilityApplicator::UpdateMinionSpeed));
    stats->OnResurrectionDurationMultiplierChanged.Add(this, &AbilityApplicator::UpdateResurrectionSpeed);
    stats->OnHealthChanged.Add(this, &AbilityApplicator::UpdatePlayerMaxHealth);
    stats->OnHexAttackSpeedMultiplierChanged.Add(this, &AbilityApplicator::UpdateHexAttackSpeed);
    stats->OnHexDamageMultiplierChanged.Add(this, &AbilityApplicator::UpdateHexDamage);
    stats->OnArmorChanged.Add(this, &AbilityApplicator::UpdatePlayerArmor);
}

// Subscribes to the speed of each minion record. The cast picks the overload that takes a family
// name and a speed, which updates entities; the other overload is the one that raises this event.
void AbilityApplicator::OnMinionAdded(const Ref<MinionStats>& stats) {
    stats->OnSpeedChanged.Add(this, static_cast<void (AbilityApplicator::*)(const std::string&, float)>(
                                        &AbilityApplicator::UpdateMinionSpeed));
}

// Gives each cache to the builder together with its default records, which percentage calculations
// need. Minions are registered by family and by name, so a path can begin with either. The
// player's record is registered several times with different groups: "<Player>" for projectiles,
// "<Global>" for the shared multipliers, and once as the default object.
void AbilityApplicator::InitializePropertyPathBuilder() {
    auto& builder = propertiesPathBuilder.emplace();
    auto& cache = statsCache;
    builder.RegisterNamedObjectCache("<Minions>", cache.MinionsByFamilyName, cache.DefaultMinionsByFamilyName,
                                     MinionGroups);
    builder.RegisterNamedObjectCache("<Hexes>", cache.HexesByName, cache.DefaultHexesByName, HexGroups);
    builder.RegisterNamedObjectCache(PlayerRootName, cache.Player, cache.DefaultPlayer, PlayerGroups);
    builder.RegisterNamedObjectCache("<Global>", cache.Player, cache.DefaultPlayer, GlobalGroups);
    builder.RegisterObjectCache(cache.MinionsByFamilyName, cache.DefaultMinionsByFamilyName, MinionGroups);
    builder.RegisterObjectCache(cache.MinionsByName, cache.DefaultMinionsByName, MinionGroups);
    builder.RegisterObjectCache(cache.HexesByName, cache.DefaultHexesByName, HexGroups);
    builder.RegisterDefaultObjectCache(cache.Player, cache.DefaultPlayer, PlayerGroups);
}

void AbilityApplicator::Apply(const IAbilityDefinition& ability) {
    ApplyOperations(ability.Operations, ability.Name);
}

// Runs the operations in order and stops at the first one that throws. Nothing is rolled back: if
// the operation at index 2 of 5 fails, 0 and 1 stay applied and 3 and 4 are skipped. A handler
// that only logs a problem and returns does not stop the rest. Null entries are skipped.
void AbilityApplicator::ApplyOperations(const std::vector<Ref<IAbilityOperation>>& operations,
                                        const std::string& context) {
    for (size_t index = 0; index < operations.size(); ++index) {
        try {
            if (operations[index]) operations[index]->Accept(*this);
        } catch (...) {
            const auto error = std::current_exception();
            // Cancellation is not a fault of the ability, so it goes on to the caller without
            // being logged.
            if (IsCancellation(error)) throw;
            Log::Error(Format("AbilityApplicator - Failed to apply new {0}'s operation at index {1}: {2} \n {3}",
                              context, index, ErrorMessage(error), DescribeError(error)));
            return;
        }
    }
}

// Copies the contexts for handlers that run further operations inside their loop. Those look up
// other paths and add to the cache, and the copy keeps the loop independent of that.
bool AbilityApplicator::TryFindingProperties(std::string_view path, std::vector<TargetContext>& contexts) {
    const auto* found = FindProperties(path);
    if (found) contexts = *found;
    return found;
}

// Resolves a path to its properties, from the cache if it was resolved before. A trailing '?'
// marks the path as optional: it is cut off before the lookup, so "A/B" and "A/B?" share one
// entry, and it silences the messages logged here. Returns null on failure, which is not cached,
// so the next call parses again.
const std::vector<TargetContext>* AbilityApplicator::FindProperties(std::string_view path) {
    const bool optional = !path.empty() && path.back() == '?';
    if (optional) path.remove_suffix(1);
    if (const auto* cached = cachedPathContexts.Find(path)) return cached;
    if (!propertiesPathBuilder) throw InvalidOperationException("The stats are not ready for abilities yet.");

    const std::string key(path);
    const auto parsed = propertiesPathBuilder->Parse(key);
    try {
        if (parsed) return &(cachedPathContexts[key] = parsed->GetProperties());
        if (!optional) Log::Error("AbilityApplicator - Failed to find path for property " + key);
    } catch (const std::exception& error) {
        if (!optional) Log::Error("AbilityApplicator - Failed to find path for property " + key + ": " + error.what());
    }
    return nullptr;
}

// Resolves a path to the objects it names and not to a property of them. Here the path is used as
// it stands, without special treatment of '?'. An unknown root throws, which ends the ability's
// remaining operations when the call comes through ApplyOperations.
std::vector<Ref<Object>> AbilityApplicator::TryFindingTargetOnly(const std::string& path) {
    if (const auto* cached = cachedPathTargets.Find(path)) return *cached;
    if (!propertiesPathBuilder) throw InvalidOperationException("The stats are not ready for abilities yet.");
    const auto parsed = propertiesPathBuilder->Parse(path);
    if (!parsed) throw InvalidOperationException("No root matches the path " + path);
    return cachedPathTargets[path] = parsed->GetTargets();
}

// ---- Numbers and lists ----

void AbilityApplicator::Visit(const NumberAbilityOperation& operation) {
    // Applies one calculation to each matching property. The arithmetic is done in float, and the
    // result is converted back to the property's own type.
    const auto* contexts = FindProperties(operation.Path);
    if (!contexts) return LogNoProperty(operation.Path);
    const Calculation& calculate = calculations.at(operation.Operation);

    for (const auto& context : *contexts) {
        if (IsOfType(context, TypeOf<int32_t>())) {
            const auto value = static_cast<float>(ReadAs<int32_t>(context, context.target));
            const auto defaultValue = static_cast<float>(ReadAs<int32_t>(context, context.defaultTarget));
            Write(context, Numeric::ToInt<int32_t>(calculate(value, operation.Value, defaultValue)));
        } else if (IsOfType(context, TypeOf<uint8_t>())) {
            const auto value = static_cast<float>(ReadAs<uint8_t>(context, context.target));
            const auto defaultValue = static_cast<float>(ReadAs<uint8_t>(context, context.defaultTarget));
            const auto result = Numeric::ToInt<int64_t>(calculate(value, operation.Value, defaultValue));
            // Keeps the low eight bits, so the result wraps instead of stopping at the limits: 250
            // plus 10 gives 260, which is stored as 4.
            Write(context, static_cast<uint8_t>(static_cast<uint64_t>(result) & 0xFF));
        } else if (IsOfType(context, TypeOf<bool>())) {
            const bool value = ReadAs<bool>(context, context.target);
            // Booleans do not go through the calculation table. Set stores true for a value within
            // 0.01 of 1 and false otherwise. The other calculations flip the flag when the value
            // is not close to zero and leave it alone when it is.
            const bool result = operation.Operation == NumericCalculation::Set
                                    ? std::abs(operation.Value - 1) < 0.01f
                                    : (std::abs(operation.Value) >= 0.01f ? !value : value);
            Write(context, result);
        } else if (IsOfType(context, TypeOf<float>())) {
            const float value = ReadAs<float>(context, context.target);
            const float defaultValue = ReadAs<float>(context, context.defaultTarget);
            Write(context, calculate(value, operation.Value, defaultValue));
        } else {
            // Properties handled before this one keep their new values; the exception ends the
            // loop and, through ApplyOperations, the ability.
            throw InvalidOperationException(Format("The property {0} is of the type {1}, which holds no number.",
                                                   context.property->Name, context.property->Type->Name()));
        }
    }
}

// Appends one element to each matching list. A property that is no list ends the operation, while
// a list with an unsupported element type is logged and the loop goes on.
void AbilityApplicator::Visit(const AddToListOperation& operation) {
    const auto* contexts = FindProperties(operation.Path);
    if (!contexts) return LogNoProperty(operation.Path);
    for (const auto& context : *contexts) {
        const TypeInfo& type = *context.property->Type;
        if (type.Kind() != TypeKind::List) {
            Log::Error("AbilityApplicator - Target " + operation.Path + " is not a list");
            return;
        }
        if (type == TypeOf<std::vector<float>>()) {
            auto list = ReadAs<std::vector<float>>(context, context.target);
            // With AddOnEnd the value counts from the last element: adding 0.2 to a list that ends
            // in 0.5 appends 0.7. Without it, or on an empty list, the value itself is appended.
            const float base = !list.empty() && operation.AddOnEnd ? list.back() : 0;
            list.push_back(base + operation.Value);
            Write(context, std::move(list));
        } else if (type == TypeOf<std::vector<int32_t>>()) {
            auto list = ReadAs<std::vector<int32_t>>(context, context.target);
            const int32_t base = !list.empty() && operation.AddOnEnd ? list.back() : 0;
            list.push_back(base + Numeric::ToInt<int32_t>(operation.Value));
            Write(context, std::move(list));
        } else if (type == TypeOf<std::vector<bool>>()) {
            auto list = ReadAs<std::vector<bool>>(context, context.target);
            // Booleans have no running sum, so AddOnEnd plays no part; a value of 1 or more
            // appends true.
            list.push_back(operation.Value >= 1);
            Write(context, std::move(list));
        } else {
            Log::Error("AbilityApplicator - Unsupported type of the list (target " + operation.Path);
        }
    }
}

void AbilityApplicator::Visit(const ClearListOperation& operation) {
    const auto* contexts = FindProperties(operation.Path);
    if (!contexts) return LogNoProperty(operation.Path);
    for (const auto& context : *contexts) {
        const TypeInfo& type = *context.property->Type;
        if (type.Kind() != TypeKind::List) {
            Log::Error("AbilityApplicator - Target is not list: " + operation.Path);
            return;
        }
        // Works through the type info, so no case for each element type is needed as in the append
        // above.
        context.property->Modify(context.target.Address, [&](void* list) { type.Resize(list, 0); });
    }
}

// ---- Reactions and special actions ----

void AbilityApplicator::Visit(const AddReactionOperation& operation) {
    // A null target ends the operation, while a target without the wanted event list is logged and
    // skipped. Targets that were handled earlier keep their new reaction.
    for (const auto& target : TryFindingTargetOnly(operation.Path)) {
        if (!target) {
            Log::Error("AbilityApplicator - Failed to find a target " + operation.Path);
            return;
        }
        auto* reactive = As<AReactiveStats>(target.Get());
        ReactionList* list = reactive ? reactive->GetEventList(operation.ReactionEvent) : nullptr;
        if (!list) {
            Log::Error("AbilityApplicator - Target " + operation.Path +
                       " for adding a reaction isn't IUnitReactions compatible");
            continue;
        }
        // The factory is called once for each target, and a null result is not added to the list.
        if (auto reaction = reactionFactory.Create(operation.Reaction)) list->push_back(std::move(reaction));
    }
}

void AbilityApplicator::Visit(const ForgetReactionOperation& operation) {
    for (const auto& target : TryFindingTargetOnly(operation.Path)) {
        if (!target) {
            Log::Error("AbilityApplicator - Failed to find a target " + operation.Path);
            return;
        }
        // The check below looks for the tag as a part of each reaction's tag. An empty text is
        // found in any string, so it would remove every tagged reaction in the list.
        if (operation.TagToDelete.empty()) {
            Log::Error(
                "AbilityApplicator - Forget operation requires a tag to select specific reactions to avoid "
                "deleting unrelated reactions. Tag: " +
                operation.TagToDelete + ", path: " + operation.Path);
            return;
        }
        auto* reactive = As<AReactiveStats>(target.Get());
        if (!reactive) {
            Log::Error("AbilityApplicator - Target for adding a reaction isn't IUnitReactions compatible. Path: " +
                       operation.Path);
            continue;
        }
        ReactionList* list = reactive->GetEventList(operation.ReactionEvent);
        if (!list) {
            Log::Error("AbilityApplicator - Failed to match a reaction list. Path: " + operation.Path);
            continue;
        }
        // Matches by substring: "Burn" also removes a reaction tagged "BurnStrong". Null entries
        // and reactions without a tag stay.
        std::erase_if(*list, [&](const Ref<IUnitEventReaction>& reaction) {
            return reaction && !reaction->Tag.empty() && reaction->Tag.find(operation.TagToDelete) != std::string::npos;
        });
    }
}

void AbilityApplicator::Visit(const SetSpecialActionOperation& operation) {
    // Here the path is simply a family name, looked up in the cache without the path builder.
    const auto* found = statsCache.MinionsByFamilyName.Find(operation.Path);
    if (!found) {
        Log::Error("AbilityApplicator - Failed to find a minion " + operation.Path);
        return;
    }
    const Ref<MinionStats> stats = *found;
    std::vector<Entity> minions;
    // The entities are collected first and changed afterwards, so no component is added while the
    // query is running. They are matched by the stats object that they share, not by name.
    Queries::ForEach<MinionBehaviourComponent>(manager, [&](int32_t id, MinionBehaviourComponent& behaviour) {
        if (behaviour.stats == stats) minions.push_back(manager.GetEntity(id));
    });

    // Running actions are cancelled while the entities still hold the old component and its data,
    // before anything is replaced.
    if (stats->SpecialAction) {
        for (const Entity minion : minions) {
            if (const auto* action = minion.TryGet<UnitSpecialActionComponent>(); action && action->data)
                action->actionLogic->Cancel(minion, *action->data);
        }
    }
    stats->SpecialAction = specialActionFactory.Create(operation.Action);
    if (!stats->SpecialAction) return;
    for (const Entity minion : minions) minion.AddOrReplace(UnitSpecialActionComponent(stats->SpecialAction));
}

// ---- Regeneration and spawners ----

std::vector<Entity> AbilityApplicator::MinionsNamed(const std::string& name, bool byFamily) const {
    std::vector<Entity> minions;
    Queries::ForEach<MinionBehaviourComponent>(manager, [&](int32_t id, MinionBehaviourComponent& behaviour) {
        // Entities without stats are passed over. The flag chooses between the family name and the
        // minion's own name for the comparison.
        if (behaviour.stats && (byFamily ? behaviour.stats->FamilyName : behaviour.stats->Name) == name)
            minions.push_back(manager.GetEntity(id));
    });
    return minions;
}

// An empty path means the player. Otherwise it is a family name, which is turned into the minion's
// own name to find the living entities. An unknown family gives an empty list, so the callers then
// do nothing.
std::vector<Entity> AbilityApplicator::Receivers(const std::string& path) const {
    if (path.empty()) return {playerLookup.Entity()};
    const auto* family = statsCache.MinionsByFamilyName.Find(path);
    return family ? MinionsNamed((*family)->Name, false) : std::vector<Entity>{};
}

void AbilityApplicator::Visit(const PercentRegenAbilityOperation& operation) {
    HealthRegenerationComponent regeneration;
    // The percentage is stored as a fraction, so a value of 5 becomes 0.05. The fixed key
    // separates this source from other regenerations in the component.
    regeneration.Regenerations["AbilityRegen"] = {600, operation.Value / 100};
    regeneration.NextTickTime = runContext.TotalTime();
    for (const Entity receiver : Receivers(operation.Path)) receiver.AddOrCombine(regeneration);
}

void AbilityApplicator::Visit(const AddSpawnerOperation& operation) {
    for (const Entity receiver : Receivers(operation.Path))
        receiver.AddOrCombine(MinionSpawnerComponent(operation.Definition));
}

// ---- Projectiles ----

std::optional<std::string> AbilityApplicator::ProjectileRoot(const TargetContext& context, bool& stop,
                                                             LogSite site) const {
    // Finds the name with which follow-up operations address the owner of an upgrade. There are
    // two ways to return nothing: a minion or player without a projectile or upgrade is just
    // skipped, while an owner of an unknown kind also sets stop, which makes the caller end the
    // operation. The path builder knows each of the returned names as a root.
    const Ref<Object>& owner = context.target.Owner;
    if (const auto* hex = As<HexStats>(owner.Get())) return hex->Name;
    if (const auto* minion = As<MinionStats>(owner.Get())) {
        if (!minion->Projectile || !minion->ProjectileUpgradeDefinition) return {};
        return minion->Name;
    }
    if (const auto* player = As<PlayerStats>(owner.Get())) {
        if (!player->Projectile || !player->ProjectileUpgradeDefinition) return {};
        return std::string(PlayerRootName);
    }
    Log::Error("AbilityApplicator - Invalid target of AddProjectileOperation, type " +
                   (owner ? TypeOf(*owner).Name() : std::string("none")),
               {}, {}, site);
    stop = true;
    return {};
}

void AbilityApplicator::Visit(const AddProjectileOperation& operation) {
    std::vector<TargetContext> contexts;
    // Ends without a message of its own, so an optional path that matches nothing stays silent.
    if (!TryFindingProperties(UpgradePath(operation.Path), contexts)) return;

    for (const auto& context : contexts) {
        const auto upgrade = ReadAs<Ref<ProjectileUpgradeDefinition>>(context, context.target);
        if (!upgrade) continue;
        bool stop = false;
        const auto root = ProjectileRoot(context, stop);
        if (stop) return;
        if (!root) continue;

        // Fan upgrades put more bullets into one shot: 2 steps with a fan step of 1 raise the
        // bullet count by 2. For a hex the projectile is checked here, because ProjectileRoot
        // tests it only for minions and the player.
        if (upgrade->FanProjectilesStep > 0) {
            const auto* hex = As<HexStats>(context.target.Owner.Get());
            if (hex && !hex->Projectile) {
                Log::Warning("AbilityApplicator - Can't apply projectiles to fan for " + *root);
            } else {
                NumberAbilityOperation bullets;
                bullets.Path = *root + "/Projectile/bulletCount";
                bullets.Operation = NumericCalculation::Add;
                bullets.Value = static_cast<float>(operation.StepsNumber * upgrade->FanProjectilesStep);
                Visit(bullets);
            }
        }
        // Sequence upgrades add shots over time. Each new timing counts from the one before it:
        // from a list that ends in 0.5, a relative timing of 0.2 and two added shots give 0.7 and
        // 0.9.
        if (upgrade->SequenceProjectilesStep > 0) {
            AddToListOperation timing;
            timing.Path = *root + "/AttackTimings";
            timing.AddOnEnd = true;
            timing.Value = upgrade->AttackTimingRelative;
            for (int32_t i = 0; i < operation.StepsNumber * upgrade->SequenceProjectilesStep; ++i) Visit(timing);
        }
        // The extra operations run once for each step through this same visitor, so an additive
        // one with 3 steps takes effect three times.
        if (!upgrade->ExtraOperations.empty()) {
            for (int32_t step = 0; step < operation.StepsNumber; ++step) {
                for (const auto& extra : upgrade->ExtraOperations) {
                    if (extra) extra->Accept(*this);
                }
            }
        }
    }
}

// Replaces the upgrade definition and converts the projectiles already gained to the new pattern.
// The new definition is written first, because the AddProjectileOperation at the end reads it to
// learn its steps.
void AbilityApplicator::Visit(const SwitchProjectileUpgradeOperation& operation) {
    std::vector<TargetContext> contexts;
    if (!TryFindingProperties(UpgradePath(operation.Path), contexts)) return;

    for (const auto& context : contexts) {
        if (!ReadAs<Ref<ProjectileUpgradeDefinition>>(context, context.target)) continue;
        bool stop = false;
        const auto root = ProjectileRoot(context, stop);
        if (stop) return;
        if (!root) continue;

        auto* attack = As<IAttackStats>(context.target.Owner.Get());
        auto* hex = As<HexStats>(context.target.Owner.Get());
        auto& timings = hex ? hex->AttackTimings : attack->AttackTimings;
        Ref<ProjectileStats> projectile =
            hex ? hex->Projectile : As<AUnitStats>(context.target.Owner.Get())->Projectile;

        int32_t steps = 0;
        switch (operation.FlipDirection) {
            case ProjectileUpgradeDirection::ToFan:
                // Each timing becomes one bullet of the fan: three timings turn into a bullet
                // count of 3 and an empty list. The steps stay 0, so the rebuild below adds no
                // further bullets.
                Write(context, CopyOf(operation.NewValues));
                if (projectile) projectile->BulletCount = static_cast<int32_t>(timings.size());
                timings.clear();
                break;
            case ProjectileUpgradeDirection::ToSequence: {
                Write(context, CopyOf(operation.NewValues));
                // Read before the count is overwritten on the next line, since the old number
                // decides how many steps are rebuilt.
                const int32_t bullets = projectile ? projectile->BulletCount : 0;
                if (projectile) projectile->BulletCount = operation.SequenceBulletCount;
                timings.clear();
                const int32_t perStep = operation.NewValues ? operation.NewValues->SequenceProjectilesStep : 0;
                // Whole-number division: 6 bullets with 2 per step give 3 steps, which the rebuild
                // turns into 6 timings. The lower limit of 1 prevents a division by zero when the
                // new definition has no sequence step.
                steps = bullets / std::max(1, perStep);
                break;
            }
        }
        AddProjectileOperation rebuild;
        rebuild.Path = operation.Path;
        rebuild.StepsNumber = steps;
        Visit(rebuild);
    }
}

// ---- The army ----

void AbilityApplicator::Visit(const UnlockMinionsOperation& operation) {
    const auto definition = operation.MinionDefinition.Get();
    if (!definition) throw ArgumentNullException("MinionDefinition");
    // The lookup is expected to succeed: an id that the cache does not hold is an error here and
    // not a silent miss.
    const Ref<MinionStats> stats = statsCache.Minions.at(definition->Id);
    SpawnMinions(stats, stats->MaxCount);
    // Families without a running count are still announced on the HUD, with 0 as their number.
    uiBattle.UnlockMinions(stats->MinionIconAssetKey, stats->Id, IsCountedOnHud(*stats) ? stats->MaxCount : 0);
}

void AbilityApplicator::Visit(const UnlockMinionFamilyOperation& operation) {
    const auto family = operation.MinionFamily.Get();
    if (!family) throw ArgumentNullException("MinionFamily");
    const Ref<MinionStats> stats = statsCache.MinionsByFamilyId.at(family->Id);
    SpawnMinions(stats, stats->MaxCount);
    uiBattle.UnlockMinions(stats->MinionIconAssetKey, stats->Id, IsCountedOnHud(*stats) ? stats->MaxCount : 0);
}

void AbilityApplicator::Visit(const AddMinionsOperation& operation) {
    const auto* found = statsCache.MinionsByFamilyName.Find(operation.Path);
    if (!found) {
        Log::Error("AbilityApplicator - Failed to find a minion " + operation.Path);
        return;
    }
    const Ref<MinionStats> stats = *found;
    // Multiplying adds only the difference: a factor of 3 with a maximum of 4 spawns (3 - 1) * 4 =
    // 8 more and raises the maximum to 12. Without it, 3 raises the maximum to 7.
    const int32_t extra = operation.Multiply ? (operation.MinionsAdded - 1) * stats->MaxCount : operation.MinionsAdded;
    stats->MaxCount += extra;
    SpawnMinions(stats, extra);
    if (IsCountedOnHud(*stats)) uiBattle.AddMinions(stats->Id, extra);
}

void AbilityApplicator::Visit(const RemoveMinionOperation& operation) {
    const auto* found = statsCache.MinionsByFamilyName.Find(operation.Path);
    if (!found) {
        Log::Error("AbilityApplicator - Failed to find a minion " + operation.Path);
        return;
    }
    MinionStats& stats = **found;
    // Held between 0 and the current maximum, so asking for 5 out of 3 removes 3 and a negative
    // number removes none. The maximum, the entities and the HUD then work with the same number.
    const int32_t removed = std::max(0, std::min(operation.MinionsRemoved, stats.MaxCount));
    stats.MaxCount -= removed;
    DespawnMinions(stats, removed);
    if (IsCountedOnHud(stats)) uiBattle.AddMinions(stats.Id, -removed);
}

// Places the minions one after another on a circle around the player. The stats are taken by
// value, as the coroutine can outlive the caller's reference. A count of 0 spawns nothing.
Task<> AbilityApplicator::SpawnMinions(Ref<MinionStats> minionStats, int32_t count) {
    constexpr float FullCircle = 2 * std::numbers::pi_v<float>;
    for (int32_t i = 0; i < count; ++i) {
        const float angle = GlobalRandom.Value() * FullCircle;
        const float distance = minionStats->KeepDistanceFromOwner;
        // The player's position is read again for each minion, so those that spawn after a wait
        // appear around where the hero is by then. The circle is flat: the height is the hero's.
        const Vector3 position =
            playerLookup.Position() + Vector3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
        co_await entityFactory.CreateMinion(minionStats, {position, UnitTools::RandomYaw()}, playerLookup.Entity());
    }
}

void AbilityApplicator::DespawnMinions(const MinionStats& minionStats, int32_t count) {
    for (const Entity minion : MinionsNamed(minionStats.Name, false)) {
        // Stops once enough are marked or the minions run out. With a count of 2 the third entity
        // ends the loop.
        if (count-- <= 0) break;
        minion.MarkForDeletion();
    }
}

void AbilityApplicator::Visit(const UnlockHexOperation& operation) {
    const auto definition = operation.HexDefinition.Get();
    if (!definition) throw ArgumentNullException("HexDefinition");
    const Ref<HexStats> hex = statsCache.Hexes.at(definition->Id);
    // The hex joins the player's list before its source entity is created, so the list already
    // holds it when the factory runs.
    statsCache.Player->HexStats.push_back(hex);
    SpawnHex(hex);
    uiBattle.UnlockHex(hex->HexIconAssetKey, hex->Id);
}

void AbilityApplicator::SpawnHex(const Ref<HexStats>& hexStats) {
    entityFactory.CreateHexesSourceEntity(playerLookup.Entity(), hexStats);
}

// The path decides what evolves: empty means the player's weapon, then minion families are tried,
// then hexes. A name found in none of them changes nothing. The evolution is written before a
// visual swap starts, because the swap takes its asset keys from the same stats.
void AbilityApplicator::Visit(const EvolveMinionOperation& operation) {
    const EvolutionType evolution = operation.SecondEvolution ? EvolutionType::Evolution2 : EvolutionType::Evolution1;
    const bool second = operation.SecondEvolution;
    if (operation.Path.empty()) {
        const auto& player = playerLookup.Stats();
        player->Evolution = evolution;
        ChangeWeaponVisuals();
        uiBattle.EvolveHex(
            second ? player->WeaponSecondEvolutionIconAssetKey : player->WeaponFirstEvolutionIconAssetKey, 0);
    } else if (const auto* minion = statsCache.MinionsByFamilyName.Find(operation.Path)) {
        MinionStats& stats = **minion;
        stats.Evolution = evolution;
        ChangeMinionVisuals(stats.FamilyName, operation.DieOnEvolve);
        uiBattle.EvolveMinions(second ? stats.MinionIconAssetKeyEvolved2 : stats.MinionIconAssetKeyEvolved, stats.Id);
    } else if (const auto* hex = statsCache.HexesByName.Find(operation.Path)) {
        HexStats& stats = **hex;
        stats.Evolution = evolution;
        uiBattle.EvolveHex(second ? stats.HexIconAssetKeyEvolved2 : stats.HexIconAssetKeyEvolved, stats.Id);
    }
}

// ---- Visual swaps ----

void AbilityApplicator::DeleteAurasOwnedBy(Entity owner,
                                           const std::function<bool(const AuraSourceComponent&)>& matches) const {
    // Marks an owner's auras that pass the given test. They are collected first, so nothing is
    // marked while the query is running.
    std::vector<Entity> auras;
    Queries::ForEach<AuraSourceComponent, OwnerComponent>(
        manager, [&](int32_t id, AuraSourceComponent& aura, OwnerComponent& auraOwner) {
            if (auraOwner.owner == owner && matches(aura)) auras.push_back(manager.GetEntity(id));
        });
    for (const Entity aura : auras) aura.MarkForDeletion();
}

// Swaps the weapons in the hero's hands, then the sound, particles and aura. The new weapons are
// loaded before the old ones are touched, so the hero is not left empty-handed while assets load.
Task<> AbilityApplicator::ChangeWeaponVisuals() {
    const Ref<PlayerStats> stats = statsCache.Player;
    const Entity player = playerLookup.Entity();
    if (!poolManager || !player.Exists()) co_return;

    const auto weapon = co_await poolManager->SpawnAsync<WeaponVisual>(stats->GetEvolvedWeaponPrefabAssetKey(), {});
    Ref<WeaponVisual> offhand;
    if (!stats->GetEvolvedOffhandWeaponPrefabAssetKey().empty())
        offhand = co_await poolManager->SpawnAsync<WeaponVisual>(stats->GetEvolvedOffhandWeaponPrefabAssetKey(), {});
    if (!player.Exists()) co_return;
    const auto visual = Cast<PlayerVisualComponent>(player.Get<AVisualComponent>());
    if (!visual) co_return;

    if (const auto attack = visual->FindInChildren<IAttackVisual>()) {
        attack->SetEvolved(true);
    } else {
        Log::Error("AbilityApplicator - The player has no attack visual");
    }
    // The staff's effect is the only one that the switcher knows; the hero's figure carries it for every weapon.
    if (const auto staffEffect = visual->GetComponent<EvolvedVFXSwitcher>();
        staffEffect && stats->Weapon == WeaponType::Staff)
        staffEffect->SetEvolved();

    // The old weapons leave their scale to the new ones.
    const auto takeOld = [this](const Ref<Transform>& place) {
        // Zero stands for "no old weapon found". The hold function below then leaves the new
        // weapon at its own scale.
        Vector3 scale{};
        if (!place) return scale;
        for (const auto& child : place->GetChildren()) {
            const auto old = child->GetComponent<WeaponVisual>();
            if (!old) continue;
            scale = child->GetLocalScale();
            // Detached before it goes back to the pool, so that it no longer hangs on the hand.
            // The loop stops right after, because the list of children has just changed.
            child->SetParent(nullptr);
            poolManager->Despawn(old);
            break;
        }
        return scale;
    };
    const Vector3 mainScale = takeOld(visual->HandPlace());
    const Vector3 offhandScale = takeOld(visual->OffHandPlace());

    co_await visual->SetupAttackSound(stats->GetAttackSoundAddressable());
    const auto hold = [](const Ref<WeaponVisual>& held, Vector3 scale, const Ref<Transform>& place) {
        if (!held) return;
        // The tiny limit tells the zero of an empty hand from a real scale without comparing
        // floats for equality.
        if (scale.LengthSquared() >= 1e-10f) held->GetTransform()->SetLocalScale(scale);
        held->ResetPosition(place);
    };
    hold(weapon, mainScale, visual->HandPlace());
    hold(offhand, offhandScale, visual->OffHandPlace());
    visual->SearchForSpecialParticles();

    // Removes the auras that belong to the weapon and spares those from other sources. An aura
    // counts as the weapon's if its base visual matches one of the three stages, or if it has none
    // at all.
    if (stats->AuraStats) {
        const auto keyOf = [](const Ref<AuraStats>& aura) {
            return aura ? std::string(aura->BaseVisual) : std::string();
        };
        const std::string keys[] = {keyOf(stats->AuraStats), keyOf(stats->EvoAuraStats1), keyOf(stats->EvoAuraStats2)};
        DeleteAurasOwnedBy(player, [&](const AuraSourceComponent& aura) {
            const std::string key = keyOf(aura.AuraStats);
            return key.empty() || std::ranges::count(keys, key) > 0;
        });
    }
    // Created after the clean-up, which would otherwise match the new aura as well and mark it.
    if (const auto aura = stats->GetAuraStats()) entityFactory.CreateAuraEntity(aura, player);
}

// Gives a whole family its new look, optionally killing it first. The name is taken by value
// because it is used again after the wait.
Task<> AbilityApplicator::ChangeMinionVisuals(std::string minionFamilyName, bool dieFirst) {
    const auto* found = statsCache.MinionsByFamilyName.Find(minionFamilyName);
    if (!found) co_return;
    const Ref<MinionStats> stats = *found;
    if (dieFirst) {
        for (const Entity minion : MinionsNamed(minionFamilyName, true)) {
            // Deals damage equal to the current health, so the death runs through the usual damage
            // handling.
            if (const auto* health = minion.TryGet<HealthComponent>())
                minion.AddOrCombine(DamageSufferedComponent{health->health, Entity::None, false});
        }
        // Waits until the bodies have had their time: 1.5 seconds become 1500 milliseconds.
        co_await ScaledDelayMs(Numeric::ToInt<int32_t>(stats->DeadBodyDuration * 1000));
    }
    // Queried again, because minions may have come or gone during the wait. The visuals are
    // started without waiting, so they load side by side.
    for (const Entity minion : MinionsNamed(minionFamilyName, true)) {
        SpawnAndAddVisual(minion, stats, dieFirst);
        CheckAura(minion, *stats);
    }
}

Task<> AbilityApplicator::SpawnAndAddVisual(Entity minion, Ref<MinionStats> stats, bool dieFirst) {
    const std::string assetKey = stats->GetPrefabAssetKey();
    if (assetKey.empty() || !poolManager || !minion.Exists()) co_return;
    const Placement placement{minion.Get<PlacementComponent>().position, minion.Get<PlacementComponent>().orientation};

    // The old visual stays on the entity until the new one can take its place.
    const auto visual = co_await poolManager->SpawnAsync<MinionVisualComponent>(assetKey, placement.position);
    if (!visual) co_return;
    // The minion may have been removed while the asset was loading; the unused visual then goes
    // back to the pool.
    if (!minion.Exists()) {
        poolManager->Despawn(visual);
        co_return;
    }
    if (const auto old = minion.Get<AVisualComponent>()) {
        // The agent is stopped only while it stands on the navigation mesh, since stopping it
        // elsewhere is an error.
        if (old->NavAgent && old->NavAgent->IsOnMesh()) old->NavAgent->IsStopped = true;
        poolManager->Despawn(old);
    }
    // The agent is set up before it is enabled. Its own turning is off, as the entity's
    // orientation decides where the minion faces.
    if (visual->NavAgent) {
        visual->NavAgent->Speed = stats->MovementSpeed;
        visual->NavAgent->UpdateRotation = false;
        visual->NavAgent->SetEnabled(true);
    }
    // A minion's orientation is the way it faces, as the factory binds it.
    visual->SetEntity(minion, placement, true);
    if (visual->HurtBox && hitResolver) visual->HurtBox->SetHitResolver(*hitResolver);
    // After a death the new figure starts hidden.
    if (dieFirst) visual->GetSceneObject()->SetActive(false);
    minion.AddOrReplace<AVisualComponent>(visual);
}

void AbilityApplicator::CheckAura(Entity minion, const MinionStats& stats) {
    // Unlike the player's swap this clears all auras that the minion owns, but only if its stats
    // have a base aura. The aura for the current stage is then created anew.
    if (stats.AuraStats) DeleteAurasOwnedBy(minion, [](const AuraSourceComponent&) { return true; });
    if (const auto aura = stats.GetAuraStats()) entityFactory.CreateAuraEntity(aura, minion);
}

// ---- Hooks ----

void AbilityApplicator::UpdatePlayerMaxHealth(int32_t oldValue, int32_t newValue) {
    // Gear bonuses change the stats before the hero exists.
    const Entity player = playerLookup.Entity();
    if (player.IsNone() || !player.Exists()) return;
    auto* health = player.TryGet<HealthComponent>();
    if (!health) return;
    // Current and maximum health move by the same amount, so the damage taken stays the same: 70
    // of 100 becomes 90 of 120 when the maximum rises by 20.
    health->health += newValue - oldValue;
    health->maxHealth += newValue - oldValue;
}

// Rescales the current attack by the ratio of the multipliers, which keeps earlier ability
// bonuses: an attack of 26 goes to 39 when the multiplier rises from 1 to 1.5. The records come
// first, because the entities below copy their damage from them.
void AbilityApplicator::UpdateMinionAttack(float oldValue, float newValue) {
    for (const auto& [id, stats] : statsCache.Minions)
        stats->Attack = Numeric::ToInt<int32_t>(static_cast<float>(stats->Attack) / oldValue * newValue);

    std::vector<std::pair<int32_t, Ref<MinionStats>>> minions;
    Queries::ForEach<MinionBehaviourComponent, DamagingComponent>(
        manager, [&](int32_t id, MinionBehaviourComponent& behaviour, DamagingComponent& damaging) {
            damaging.damage = behaviour.stats->Attack;
            const auto& stats = *behaviour.stats;
            // Only minions that can have an aura are remembered, which keeps the search in the
            // second query short.
            if (stats.AuraStats || stats.EvoAuraStats1 || stats.EvoAuraStats2)
                minions.emplace_back(id, behaviour.stats);
        });
    if (minions.empty()) return;
    // Auras are entities of their own with their own damage, so they are matched to their minion
    // by the owner's id and given its new attack.
    Queries::ForEach<AuraSourceComponent, DamagingComponent, OwnerComponent>(
        manager, [&](int32_t, AuraSourceComponent&, DamagingComponent& damaging, OwnerComponent& owner) {
            for (const auto& [minionId, stats] : minions) {
                if (owner.owner.id == minionId) damaging.damage = stats->Attack;
            }
        });
}

void AbilityApplicator::UpdateMinionHealth(float oldValue, float newValue) {
    for (const auto& [id, stats] : statsCache.Minions)
        stats->Health = Numeric::ToInt<int32_t>(static_cast<float>(stats->Health) / oldValue * newValue);
    Queries::ForEach<MinionBehaviourComponent, HealthComponent>(
        manager, [](int32_t, MinionBehaviourComponent& behaviour, HealthComponent& health) {
            const int32_t maximum = behaviour.stats->Health;
            // Keeps the damage already taken but never kills: with the maximum going from 100 to
            // 80, a minion at 15 would land on -5 and is left with 1.
            health.health = std::max(1, maximum - health.maxHealth + health.health);
            health.maxHealth = maximum;
        });
}

void AbilityApplicator::UpdateMinionSpeed(float oldValue, float newValue) {
    for (const auto& [id, stats] : statsCache.Minions) {
        stats->MovementSpeed = stats->MovementSpeed / oldValue * newValue;
        // Raised by hand after the change. It leads to the other overload, which brings the new
        // speed to the walking animation of that family's entities.
        stats->OnSpeedChanged(stats->FamilyName, stats->MovementSpeed);
    }
}

// Receives the event that OnMinionAdded subscribes to. It takes a final speed and not a
// multiplier, so it stores the value as it is.
void AbilityApplicator::UpdateMinionSpeed(const std::string& familyName, float speed) {
    Queries::ForEach<MinionBehaviourComponent, AnimationSpeedComponent>(
        manager, [&](int32_t, MinionBehaviourComponent& behaviour, AnimationSpeedComponent& animation) {
            if (behaviour.stats->FamilyName == familyName) animation.walkSpeed = speed;
        });
}

// The length follows the multiplier directly: from 1 to 0.5, a resurrection of 4 seconds takes 2.
void AbilityApplicator::UpdateResurrectionSpeed(float oldValue, float newValue) {
    for (const auto& [id, stats] : statsCache.Minions)
        stats->ResurrectionLength = stats->ResurrectionLength / oldValue * newValue;
}

// The ratio is turned round, because a faster attack means a shorter duration: from 1 to 1.25, a
// duration of 2 seconds drops to 1.6.
void AbilityApplicator::UpdateHexAttackSpeed(float oldValue, float newValue) {
    for (const auto& [id, hex] : statsCache.Hexes) hex->AttackDuration = hex->AttackDuration * oldValue / newValue;
}

// Damage grows with the multiplier, so the ratio is the usual way up: from 1 to 1.5, an attack of
// 40 becomes 60.
void AbilityApplicator::UpdateHexDamage(float oldValue, float newValue) {
    for (const auto& [id, hex] : statsCache.Hexes) hex->Attack = hex->Attack * newValue / oldValue;
}

void AbilityApplicator::UpdatePlayerArmor(float oldValue, float newValue) {
    Queries::ForEach<PlayerBehaviourComponent, DamageResistanceComponent>(
        manager, [&](int32_t, PlayerBehaviourComponent&, DamageResistanceComponent& resistance) {
            // Takes out the old armor's factor and puts in the new one, leaving other influences
            // on the value in place. With 0.9 stored and armor going from 0.1 to 0.2, the result
            // is 0.9 * 0.8 / 0.9 = 0.8.
            resistance.DamageResistance = resistance.DamageResistance * (1 - newValue) / (1 - oldValue);
        });
}

}  // namespace Tarnwick
