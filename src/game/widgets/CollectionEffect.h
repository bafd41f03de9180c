// The fly-to-counter effects: when the player gains gold, gems or experience on a meta screen, a burst of icons flies
// from where the gain happened to the counter that holds the amount, and the counter steps once for each icon that
// lands. Effects and landing points find each other by id through a registry that follows their enabled state.
//
//     co_await CollectionEffect::PlayAtOnce(0, {{CollectionEffectIds::MainViewGoldCollectionEffect, gold, {}}});
//
// The number of icons is that of the burst on the effect's emitter (count times cycles); the amount only decides where
// the count starts. Everything runs on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/particles/InterfaceParticles.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"

namespace Quorvel {
class Label;
class SfxTrigger;
}  // namespace Quorvel

namespace Tarnwick {

class NumberToTextFormatter;

namespace CollectionEffectIds {
inline constexpr std::string_view MainViewXpCollectionEffect = "mainViewXpCollectionEffect";
inline constexpr std::string_view MainViewGoldCollectionEffect = "mainViewGoldCollectionEffect";
inline constexpr std::string_view ElementalDungeonsViewXpCollectionEffect = "elementalDungeonsViewXpCollectionEffect";
inline constexpr std::string_view ElementalDungeonsViewGoldCollectionEffect =
    "elementalDungeonsViewGoldCollectionEffect";
}  // namespace CollectionEffectIds

/// The ids of the top bar's landing points.
namespace CollectionTargetIds {
inline constexpr std::string_view TopBarXpTarget = "topBarXpTarget";
inline constexpr std::string_view TopBarGoldTarget = "topBarGoldTarget";
inline constexpr std::string_view TopBarGemTarget = "topBarGemTarget";
}  // namespace CollectionTargetIds

/// Errors and warnings of the effects, with the object they concern.
namespace InternalLogger {
void LogError(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
}  // namespace InternalLogger

/// A text counter that moves from a start value to a final one in as many steps as icons are on their way.
class UpdatableCounter final : public Behaviour {
public:
    enum class Mode : int32_t { WholeNumber, SlashDelimiter, PercentageSuffix };

    static constexpr std::string_view DELIMITER_CHARACTER = "/";
    static constexpr std::string_view SUFFIX_CHARACTER = "%";

    static void Describe(TypeBuilder<UpdatableCounter> type);

    /// Steps still pending from a running count carry over. A start of -1 reads the number shown. The text does not
    /// change until the first step.
    void Prepare(int32_t numberOfUpdates, int32_t finalValue, int32_t start = -1);
    /// One icon has landed; the last one always shows the final value. Bound to the arrivals of the target.
    void OnCollected();

    bool SetNumber(int32_t number);
    std::optional<int32_t> GetNumber() const;

    int32_t RemainingUpdates() const { return remainingUpdates; }
    int32_t TargetCount() const { return targetCount; }
    int32_t StartValue() const { return startValue; }

    Mode mode = Mode::WholeNumber;
    Ref<NumberToTextFormatter> numberToTextFormatter;
    Ref<Label> label;
    /// Told every number shown, before the text changes: the top bar moves its XP bar with it.
    std::function<void(int32_t)> OnNumberUpdate;

protected:
    void OnCreated() override;

private:
    int32_t numberOfUpdates = 0;
    int32_t targetCount = 0;
    int32_t remainingUpdates = 0;
    int32_t startValue = 0;
};
ENUM_NAMES(UpdatableCounter::Mode, WholeNumber, SlashDelimiter, PercentageSuffix);

/// An attractor that several plays of one emitter may share: it lets go of the emitter when the last play ends.
class CollectionParticleAttractor final : public ParticleAttractor {
public:
    static void Describe(TypeBuilder<CollectionParticleAttractor> type);

    /// A disabled copy on the same object, attracting nothing.
    Ref<CollectionParticleAttractor> CreateInstance() const;
    void SetParticleSystem(Ref<ParticleEmitter> emitter);
    void Release();

    int32_t usesCount = 0;
};

/// Where icons land: the attractors on its object, and the counter that their arrivals step.
class CollectionTarget final : public Behaviour {
public:
    static void Describe(TypeBuilder<CollectionTarget> type);

    const std::string& Id() const { return id; }
    /// Binds an attractor to the emitter, cloning the first one when none attracts it yet, and prepares the counter.
    /// Gives the attractor's index for Release.
    int32_t Prepare(const Ref<ParticleEmitter>& emitter, int32_t finalValue, int32_t particles, int32_t start);
    void Release(int32_t index);

    const std::vector<Ref<CollectionParticleAttractor>>& Attractors() const { return attractors; }

    std::string id;
    Ref<UpdatableCounter> updatableCounter;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Bind(const Ref<CollectionParticleAttractor>& attractor);
    void Arrived();

    std::vector<Ref<CollectionParticleAttractor>> attractors;
};

class ICollectionEffect : public virtual Object {
public:
    virtual const std::string& Id() const = 0;
    virtual Task<> Play(int32_t changeAmount, std::optional<int32_t> finalValue) = 0;
    virtual Task<> Play(int32_t changeAmount, std::optional<int32_t> finalValue, Ref<CollectionTarget> target) = 0;
};

/// A burst of icons from Position to a target. The emitter is the one of the interface particles on its object.
class CollectionEffect : public Behaviour, public ICollectionEffect {
public:
    struct Entry {
        std::string EffectId;
        int32_t NumberOfChanges = 0;
        std::optional<int32_t> FinalValue;
    };

    /// Emits the waves of the emitter's first burst: an invisible first particle, then count - 1, then count a wave.
    class ParticleBurstPlayer {
    public:
        static Task<> Play(Ref<ParticleEmitter> emitter, Vector3 position);
    };

    static void Describe(TypeBuilder<CollectionEffect> type);

    /// Each entry with changes starts `delay` seconds after the one before; entries without changes take no slot.
    static Task<> PlayAtOnce(float delayBetween, std::vector<Entry> entries);
    /// From the effect's own place to its target.
    static Task<> Play(std::string effectId, int32_t numberOfChanges, std::optional<int32_t> finalValue);
    /// To the target of that id, from where the effect was last told to start.
    static Task<> Play(std::string effectId, std::string targetId, int32_t numberOfChanges,
                       std::optional<int32_t> finalValue);

    const std::string& Id() const override { return id; }
    Task<> Play(int32_t changeAmount, std::optional<int32_t> finalValue) override;
    /// Ends when the icons have landed, or at the next frame after Reset.
    Task<> Play(int32_t changeAmount, std::optional<int32_t> finalValue, Ref<CollectionTarget> target) override;
    /// The value the counter ends at when no final value is given.
    virtual Task<int32_t> GetTargetValue();
    /// Lets running plays stop waiting.
    void Reset() { isPlaying = false; }
    bool IsPlaying() const { return isPlaying; }

    const Ref<CollectionTarget>& CollectionTargetRef() const { return collectionTargetRef; }
    const std::string& CollectionTargetId() const { return collectionTargetId; }
    Ref<ParticleEmitter> Emitter() const;

    /// Where the icons start, in the world.
    Vector3 Position;
    std::string id;
    Ref<CollectionTarget> collectionTargetRef;
    std::string collectionTargetId;
    Ref<SfxTrigger> collectionSFX;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<CollectionTarget> FindTarget() const;

    Ref<InterfaceParticles> particleHost;
    bool isPlaying = false;
};

/// The counter ends at what the wallet holds of its currency.
class CurrencyCollectionEffect final : public CollectionEffect {
public:
    static void Describe(TypeBuilder<CurrencyCollectionEffect> type);

    int64_t CurrencyId() const { return currency.DefinitionId; }
    Task<int32_t> GetTargetValue() override;

    Selection<ICurrencyDefinition> currency;
};

/// The counter ends at the player's experience in percent of the level.
class XpCollectionEffect final : public CollectionEffect {
public:
    static void Describe(TypeBuilder<XpCollectionEffect> type);

    Task<int32_t> GetTargetValue() override;
};

/// Calls StopAction when the emitter on its object has stopped and its last particle is gone.
class ParticleSystemStopCallback final : public Behaviour {
public:
    static void Describe(TypeBuilder<ParticleSystemStopCallback> type);

    std::function<void()> StopAction;

protected:
    void OnCreated() override;
};

/// The enabled effects and targets. The latest registration of an id wins.
class CollectionEffectRegistry {
public:
    static void Register(const Ref<CollectionEffect>& effect);
    static void Unregister(const Ref<CollectionEffect>& effect);
    static void Register(const Ref<CollectionTarget>& target);
    static void Unregister(const Ref<CollectionTarget>& target);
    static Ref<CollectionEffect> FindCollectionEffect(std::string_view id);
    static Ref<CollectionTarget> FindCollectionTarget(std::string_view id);

private:
    static std::vector<Weak<CollectionEffect>>& Effects();
    static std::vector<Weak<CollectionTarget>>& Targets();
};

}  // namespace Tarnwick
