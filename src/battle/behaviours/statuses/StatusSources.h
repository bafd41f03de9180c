// What puts each kind of status on a unit and takes its effects back. A source keeps nothing about any one unit: that
// is in the component it adds. The kinds that no other code names are private to StatusSources.cpp.
#pragma once

#include <string>

#include "battle/behaviours/Fwd.h"
#include "battle/model/UnitStrategies.h"
#include "battle/model/components/StatusComponents.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick {

/// The shared effect that a status of the definition shows on the unit it is put on; empty for one that shows none.
/// The battle's loading copies it onto every body that can take the status.
std::string EffectShownBy(const IStatusDefinition& status);

class AStatusSource : public IStatusSource {
public:
    explicit AStatusSource(const AStatusDefinition& definition) { Duration = definition.Duration; }

    using IStatusSource::AddSelfToEntity;
    /// It keeps this source alive.
    std::function<void(Entity)> RemoveAction() final;

protected:
    /// The part that every status component starts from.
    IStatusComponent Timed() { return {RemoveAction(), Duration}; }
    virtual void OnRemoved(Entity) {}
};

/// The carrier passes `ChainStatus` on to the units near it.
class ChainSource final : public AStatusSource {
public:
    /// Builds the source of the status it passes on, as it is itself built with the battle.
    ChainSource(Ref<ChainStatusDefinition> definition, IStatusFactory& statusFactory);

    void AddSelfToEntity(Entity target) override;
    void AddSelfToEntity(Entity target, Entity source) override;
    bool PassesOnLightning() const;

    float AttackTiming;
    float Range;
    Ref<IStatusDefinition> ChainStatus;
    uint8_t BounceCount;
    int32_t TargetCount;
    int32_t TargetingSide;
    float ChainExclusionTime;

private:
    ChainComponent NewChain();
    void OnRemoved(Entity entity) override;

    Ref<IStatusSource> chainSource;
};

/// Lightning that jumps on from its carrier. It needs a causer; one that is under way is left alone.
class ChainLightningSource final : public AStatusSource {
public:
    explicit ChainLightningSource(Ref<ChainLightningStatusDefinition> definition);

    void AddSelfToEntity(Entity) override {}
    void AddSelfToEntity(Entity target, Entity source) override;

    float Range;
    float DamageMultiplier;
    int32_t Side;
    float ChainExclusionTime;
    Ref<IStatusDefinition> ChainStatus;  // Its own definition.

private:
    void OnRemoved(Entity entity) override;
};

class CriticalBonusSource final : public AStatusSource {
public:
    explicit CriticalBonusSource(Ref<CriticalBonusStatusDefinition> definition);

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;

    float BonusAdd;
    float BonusMult;
    bool ApplyAll;
};

/// Makes its carrier burst on death. It needs a causer.
class CurseSource final : public AStatusSource {
public:
    CurseSource(Ref<CurseStatusDefinition> definition, IStatsCache& statsCache);

    void AddSelfToEntity(Entity) override {}
    void AddSelfToEntity(Entity target, Entity source) override;

    std::string EffectName;
    bool TargetingIgnoresCurseComponent;
    int64_t Type;  // The mark's evolution.

private:
    Ref<IUnitEventReaction> PrepareExplosion() const;
    void OnRemoved(Entity entity) override;

    IStatsCache& statsCache;
};

class GradualSpeedupSource final : public AStatusSource {
public:
    explicit GradualSpeedupSource(Ref<GradualSpeedupStatusDefinition> definition);

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;

    float SpeedupMultiplier;
    float SpeedupMultiplierCap;
    float Tick;

private:
    void OnRemoved(Entity entity) override;
};

/// Rates with the same `Source` add up.
class HealthRegenSource final : public AStatusSource {
public:
    explicit HealthRegenSource(Ref<HealthRegenStatusDefinition> definition);

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;

    float RegenPerTick;  // A fraction of the maximum health.
    std::string Source;
};

class InvulnerabilitySource final : public AStatusSource {
public:
    InvulnerabilitySource(Ref<InvulnerabilityStatusDefinition> definition, IUIBattle& hud);

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;

private:
    void OnRemoved(Entity entity) override;
    void ShowOnHero(Entity entity, bool invulnerable) const;

    IUIBattle& hud;
};

/// The newest slow replaces an older one.
class SlowSource final : public AStatusSource {
public:
    explicit SlowSource(Ref<SlowStatusDefinition> definition);

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;

    float Amount;  // Percent.

private:
    void OnRemoved(Entity entity) override;
};

/// Only the Winter set registers it, since only then is there a list for its component.
class FrostBiteSource final : public AStatusSource {
public:
    explicit FrostBiteSource(Ref<FrostBiteStatusDefinition> definition) : AStatusSource(*definition) {}

    using AStatusSource::AddSelfToEntity;
    void AddSelfToEntity(Entity target) override;
};

/// Stuns are kept off props.
bool IsStunSource(const Ref<IStatusSource>& status);

void RegisterStatusSources(IStatusFactory& factory);

}  // namespace Tarnwick
