/*
 * Plays a burst of particles that fly from an effect to a target while the target's counter climbs
 * to its new value. Effects and targets with an id enter a registry while enabled, and the static
 * Play calls find them there. Play works out how many particles will come, has the target prepare
 * its counter and an attractor for the emitter, emits the burst, waits until the particles are
 * gone and releases the attractor. On the way each arrival reported by an attractor moves the
 * counter one step. Subclasses supply the final value when the caller gives none.
 */
#include "game/widgets/CollectionEffect.h"
#include "runtime/TypeInfo.h"

#include <charconv>
#include <cmath>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/scene/ComponentExtensions.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"
#include "services/audio/Triggers.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

std::string NameOf(const Component& component) {
    return component.GetSceneObject()->GetName();
}

/// The object's place in the scene, for log lines.
std::string DescriptionOf(const Object* context) {
    // A null context, or one that is not a component, adds nothing to the log line.
    const auto* component = dynamic_cast<const Component*>(context);
    if (!component) return {};
    return " (" + SceneObjectExtensions::GetHierarchyPath(component->GetSceneObject()) + ")";
}

// The whole text has to be a plain integer: "12" gives 12, while "12a", "+5", an empty text and a
// number beyond int32_t give none.
std::optional<int32_t> ParseNumber(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Text without the delimiter comes back as a single part, and "3/10" split at a slash as "3" and
// "10". The parts are views, so the text has to outlive them. The delimiter must not be empty, as
// the search would then never move on.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view delimiter) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Searches from the newest entry back, so of two live objects with the same id the one registered
// last answers; once it leaves, the older one is found again. Entries whose object is gone are
// skipped.
template <class T>
Ref<T> LastWithId(const std::vector<Weak<T>>& entries, std::string_view id) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto found = entry->Lock();
        if (found && found->id == id) return found;
    }
    return nullptr;
}

// Entries with the same id are accepted side by side, since LastWithId decides between them. An
// empty id is refused with an error.
template <class T>
void Append(std::vector<Weak<T>>& entries, const Ref<T>& entry, std::string_view refusal) {
    if (!entry) return;
    if (entry->id.empty()) {
        Log::Error(std::string(refusal) + NameOf(*entry) + ", Id must not be empty," + DescriptionOf(entry.Get()));
        return;
    }
    entries.emplace_back(entry);
}

// Clears out entries whose object no longer exists, then removes one entry of this very object. It
// compares objects and not ids, so another one with the same id stays registered.
template <class T>
void RemoveFirst(std::vector<Weak<T>>& entries, const Ref<T>& entry) {
    if (!entry) return;
    std::erase_if(entries, [](const Weak<T>& weak) { return !weak.Lock(); });
    const auto found = std::ranges::find_if(entries, [&](const Weak<T>& weak) { return weak.Lock() == entry; });
    if (found != entries.end()) entries.erase(found);
}

// The entry is taken by value, so it stays valid through the delay.
Task<> PlayAfter(float delay, CollectionEffect::Entry entry) {
    if (delay > 0) co_await ScaledDelaySeconds(delay);
    co_await CollectionEffect::Play(entry.EffectId, entry.NumberOfChanges, entry.FinalValue);
}

}  // namespace

void InternalLogger::LogError(std::string_view message, const Object* context) {
    Log::Error(std::string(message) + DescriptionOf(context));
}

void InternalLogger::LogWarning(std::string_view message, const Object* context) {
    Log::Warning(std::string(message) + DescriptionOf(context));
}

// The counter.

void UpdatableCounter::Describe(TypeBuilder<UpdatableCounter> type) {
    type.Base<Behaviour>().Fields(FIELD(mode), FIELD(numberToTextFormatter), FIELD(label));
}

void UpdatableCounter::OnCreated() {
    if (!label) label = GetComponent<Label>();
}

// Updates still outstanding from an earlier burst are added to the new ones. If 6 of the previous
// arrivals are still to come and 5 are announced, both counts become 11, and progress starts from
// zero towards the new final value. A start of -1 means that the number on the label is the start.
void UpdatableCounter::Prepare(int32_t updates, int32_t finalValue, int32_t start) {
    numberOfUpdates = Numeric::SaturatingAdd(updates, remainingUpdates);
    remainingUpdates = numberOfUpdates;
    targetCount = finalValue;
    if (start != -1) {
        startValue = start;
        return;
    }
    if (const auto shown = GetNumber()) {
        startValue = *shown;
    } else {
        // The earlier startValue stays in use when the label cannot be read.
        InternalLogger::LogError("Cannot set starting value of updatable text on " + NameOf(*this), this);
    }
}

// Places the number on a straight line between start and target by the share of updates that have
// arrived. With 4 updates from 100 to 200, the first arrival gives 0.25 and shows 125, the fourth
// shows 200.
void UpdatableCounter::OnCollected() {
    --remainingUpdates;
    float progress = static_cast<float>(numberOfUpdates - remainingUpdates) / static_cast<float>(numberOfUpdates);
    if (progress < 0) progress = 0;
    // The last arrival takes the target itself, free of float rounding. Arrivals beyond those
    // prepared end here too: they give a progress above 1, or infinity when none were prepared.
    if (std::isnan(progress) || progress >= 1) {
        SetNumber(targetCount);
        return;
    }
    const float value = progress * static_cast<float>(targetCount - startValue) + static_cast<float>(startValue);
    SetNumber(Numeric::ToInt<int32_t>(value));
}

// Listeners hear the number first, even if the label then cannot take it. On false the label keeps
// its text.
bool UpdatableCounter::SetNumber(int32_t number) {
    if (OnNumberUpdate) OnNumberUpdate(number);
    std::string text;
    switch (mode) {
        case Mode::WholeNumber:
            text = numberToTextFormatter ? numberToTextFormatter->Format(number) : std::string();
            // Plain digits stand in when there is no formatter or it returns nothing.
            if (text.empty()) text = std::to_string(number);
            break;
        case Mode::SlashDelimiter: {
            const std::string current = label ? label->GetText() : std::string();
            const auto parts = SplitAt(current, DELIMITER_CHARACTER);
            if (parts.size() != 2) {
                InternalLogger::LogError(Format("Cannot set updatable value using delimiter, delimiter character {0} "
                                                "not found on {1}, ",
                                                DELIMITER_CHARACTER, NameOf(*this)),
                                         this);
                return false;
            }
            // Only the part before the delimiter changes; "3/10" with the number 4 becomes "4/10".
            // A label without exactly one delimiter is refused, as there is no second part to
            // keep.
            text = std::to_string(number) + std::string(DELIMITER_CHARACTER) + std::string(parts[1]);
            break;
        }
        case Mode::PercentageSuffix: text = std::to_string(number) + std::string(SUFFIX_CHARACTER); break;
        default:
            InternalLogger::LogError(Format("Unsupported mode {0}", static_cast<int32_t>(mode)), this);
            return false;
    }
    if (label) SetLocalized(label, text);
    return true;
}

// Reads back what SetNumber wrote for the same mode. A text the formatter has shortened, such as
// "1.2K", is not a plain integer and gives none.
std::optional<int32_t> UpdatableCounter::GetNumber() const {
    const std::string text = label ? label->GetText() : std::string();
    switch (mode) {
        case Mode::WholeNumber: return ParseNumber(text);
        case Mode::SlashDelimiter: {
            const auto parts = SplitAt(text, DELIMITER_CHARACTER);
            if (parts.size() != 2) {
                InternalLogger::LogError(Format("Cannot get updatable value using delimiter, delimiter character {0} "
                                                "not found on {1}, ",
                                                DELIMITER_CHARACTER, NameOf(*this)),
                                         this);
                return std::nullopt;
            }
            return ParseNumber(parts[0]);
        }
        case Mode::PercentageSuffix: {
            if (!text.ends_with(SUFFIX_CHARACTER)) {
                InternalLogger::LogError(Format("Suffix {0} not found found on {1}, ", SUFFIX_CHARACTER, NameOf(*this)),
                                         this);
                return std::nullopt;
            }
            // Reads the digits before the first suffix, having made sure that the text ends with
            // one.
            return ParseNumber(std::string_view(text).substr(0, text.find(SUFFIX_CHARACTER)));
        }
        default:
            InternalLogger::LogError(Format("Unsupported mode {0}", static_cast<int32_t>(mode)), this);
            return std::nullopt;
    }
}

// The attractor and the target.

void CollectionParticleAttractor::Describe(TypeBuilder<CollectionParticleAttractor> type) {
    type.Base<ParticleAttractor>();
}

// The clone sits on the same scene object as its model. It starts without emitter or uses and
// disabled, whatever the model holds, so that it attracts nothing until CollectionTarget::Prepare
// gives it an emitter.
Ref<CollectionParticleAttractor> CollectionParticleAttractor::CreateInstance() const {
    const auto copy = ComponentExtensions::CloneComponent(
        Ref<CollectionParticleAttractor>(const_cast<CollectionParticleAttractor*>(this)), GetSceneObject());
    copy->Emitter = nullptr;
    copy->usesCount = 0;
    copy->SetEnabled(false);
    return copy;
}

void CollectionParticleAttractor::SetParticleSystem(Ref<ParticleEmitter> emitter) {
    Emitter = std::move(emitter);
    // Counts the plays that share this attractor, as overlapping bursts of one emitter do; the
    // emitter is let go when the last of them releases it.
    ++usesCount;
}

void CollectionParticleAttractor::Release() {
    --usesCount;
    if (usesCount <= 0) {
        // A surplus release must not leave a negative count, or the next use would not be counted
        // as one.
        usesCount = 0;
        Emitter = nullptr;
    }
}

void CollectionTarget::Describe(TypeBuilder<CollectionTarget> type) {
    type.Base<Behaviour>().Fields(FIELD(id), FIELD(updatableCounter));
}

void CollectionTarget::OnEnabled() {
    // Collected from the scene object anew, so copies made before the target was disabled are
    // found again and not made twice.
    attractors = GetSceneObject()->GetComponents<CollectionParticleAttractor>();
    if (attractors.empty()) {
        // The model from which attractors for further emitters are copied.
        const auto model = GetSceneObject()->AddComponent<CollectionParticleAttractor>();
        model->SetEnabled(false);
        attractors.push_back(model);
    }
    for (const auto& attractor : attractors) Bind(attractor);
    // A target without an id is not registered and can be reached only by a direct reference.
    if (!id.empty()) CollectionEffectRegistry::Register(Ref<CollectionTarget>(this));
}

void CollectionTarget::OnDisabled() {
    if (!id.empty()) CollectionEffectRegistry::Unregister(Ref<CollectionTarget>(this));
}

void CollectionTarget::Bind(const Ref<CollectionParticleAttractor>& attractor) {
    // OnEnabled passes the same attractors again after each disabling; a second subscription would
    // count every arrival twice.
    if (!attractor->Arrived.Contains(this, &CollectionTarget::Arrived)) {
        attractor->Arrived.Add(this, &CollectionTarget::Arrived);
    }
}

void CollectionTarget::Arrived() {
    if (updatableCounter) updatableCounter->OnCollected();
}

// Readies the counter and finds an attractor for the emitter: first one that already serves it,
// then an idle copy, then a new copy. The index returned is what Release expects.
int32_t CollectionTarget::Prepare(const Ref<ParticleEmitter>& emitter, int32_t finalValue, int32_t particles,
                                  int32_t start) {
    // A start below zero becomes 0: with a final value of 5 and a change of 8 the count runs from
    // 0, not -3. This also keeps a computed -1 from being taken for the counter's request to read
    // the label.
    if (updatableCounter) updatableCounter->Prepare(particles, finalValue, std::max(start, 0));
    if (attractors.empty()) OnEnabled();
    auto found = std::ranges::find_if(attractors, [&](const auto& attractor) { return attractor->Emitter == emitter; });
    if (found == attractors.end()) {
        // A copy that its last emitter let go of serves the next: every burst comes with an emitter of its own, and the
        // header's targets would otherwise keep one more copy for each burst ever shown.
        found = std::find_if(attractors.begin() + 1, attractors.end(),
                             [](const auto& attractor) { return attractor->usesCount == 0 && !attractor->Emitter; });
    }
    if (found == attractors.end()) {
        // The first entry is the model. The search for an idle copy passes it over, so it serves
        // an emitter itself only if it already holds that one.
        const auto copy = attractors.front()->CreateInstance();
        Bind(copy);
        attractors.push_back(copy);
        found = attractors.end() - 1;
    }
    const auto& attractor = *found;
    attractor->SetParticleSystem(emitter);
    attractor->SetEnabled(true);
    return static_cast<int32_t>(found - attractors.begin());
}

void CollectionTarget::Release(int32_t index) {
    // An index outside the list is ignored.
    if (index < 0 || index >= static_cast<int32_t>(attractors.size())) return;
    const auto& attractor = attractors[static_cast<size_t>(index)];
    attractor->Release();
    attractor->SetEnabled(false);
}

// The registry.

std::vector<Weak<CollectionEffect>>& CollectionEffectRegistry::Effects() {
    // Built at the first call, so it is ready however early a component registers. The weak
    // entries do not keep the effects alive.
    static std::vector<Weak<CollectionEffect>> sActiveCollectionEffects;
    return sActiveCollectionEffects;
}

std::vector<Weak<CollectionTarget>>& CollectionEffectRegistry::Targets() {
    static std::vector<Weak<CollectionTarget>> sActiveCollectionTargets;
    return sActiveCollectionTargets;
}

void CollectionEffectRegistry::Register(const Ref<CollectionEffect>& effect) {
    Append(Effects(), effect, "Cannot register CollectionEffect on ");
}

void CollectionEffectRegistry::Unregister(const Ref<CollectionEffect>& effect) {
    RemoveFirst(Effects(), effect);
}

void CollectionEffectRegistry::Register(const Ref<CollectionTarget>& target) {
    Append(Targets(), target, "Cannot register CollectionTarget on ");
}

void CollectionEffectRegistry::Unregister(const Ref<CollectionTarget>& target) {
    RemoveFirst(Targets(), target);
}

Ref<CollectionEffect> CollectionEffectRegistry::FindCollectionEffect(std::string_view id) {
    return LastWithId(Effects(), id);
}

Ref<CollectionTarget> CollectionEffectRegistry::FindCollectionTarget(std::string_view id) {
    return LastWithId(Targets(), id);
}

// The effect.

void CollectionEffect::Describe(TypeBuilder<CollectionEffect> type) {
    type.Base<Behaviour>().Fields(FIELD(id), FIELD(collectionTargetRef), FIELD(collectionTargetId),
                                  FIELD(collectionSFX));
}

void CollectionEffect::OnCreated() {
    particleHost = GetComponent<InterfaceParticles>();
    // Looks among inactive children as well, since the particles may be switched off when the
    // effect is created.
    if (!particleHost) particleHost = GetSceneObject()->FindInChildren<InterfaceParticles>(Inactive::Include);
}

void CollectionEffect::OnEnabled() {
    if (!id.empty()) CollectionEffectRegistry::Register(Ref<CollectionEffect>(this));
}

void CollectionEffect::OnDisabled() {
    if (!id.empty()) CollectionEffectRegistry::Unregister(Ref<CollectionEffect>(this));
}

Ref<ParticleEmitter> CollectionEffect::Emitter() const {
    return particleHost ? particleHost->GetEmitter() : nullptr;
}

// A reference set on the effect wins over the id, which is looked up at each play, so the target
// may be registered after the effect.
Ref<CollectionTarget> CollectionEffect::FindTarget() const {
    if (collectionTargetRef) return collectionTargetRef;
    return CollectionEffectRegistry::FindCollectionTarget(collectionTargetId);
}

// Staggers the entries and ends after the last of them has finished.
Task<> CollectionEffect::PlayAtOnce(float delayBetween, std::vector<Entry> entries) {
    std::vector<Task<>> started;
    for (auto& entry : entries) {
        if (entry.NumberOfChanges <= 0) continue;
        // Counted by the plays started, so skipped entries leave no gap: with 0.2 between them and
        // changes of 5, 0 and 3, the delays are 0 and 0.2.
        const float delay = delayBetween * static_cast<float>(started.size());
        started.push_back(PlayAfter(delay, std::move(entry)));
    }
    for (auto& task : started) co_await task;
}

// Without a target id the effect's own target is used, and the burst starts from the effect's
// present place. The change must be above zero; a missing effect or target is logged and ends the
// play.
Task<> CollectionEffect::Play(std::string effectId, int32_t numberOfChanges, std::optional<int32_t> finalValue) {
    if (numberOfChanges <= 0) co_return;
    const auto effect = CollectionEffectRegistry::FindCollectionEffect(effectId);
    if (!effect) {
        Log::Error("No such collection effect with id " + effectId + " found");
        co_return;
    }
    const auto target = effect->FindTarget();
    if (!target) {
        Log::Error(
            Format("No such collection target found for effect {0}", NameOf(*effect) + DescriptionOf(effect.Get())));
        co_return;
    }
    effect->Position = effect->GetTransform()->GetPosition();
    co_await effect->Play(numberOfChanges, finalValue, target);
}

// Sends the effect to a target named by the caller. Unlike the overload above it leaves Position
// alone, so the burst starts wherever that was last set.
Task<> CollectionEffect::Play(std::string effectId, std::string targetId, int32_t numberOfChanges,
                              std::optional<int32_t> finalValue) {
    if (numberOfChanges <= 0) co_return;
    const auto effect = CollectionEffectRegistry::FindCollectionEffect(effectId);
    if (!effect) {
        Log::Error("No such collection effect with id " + effectId + " found");
        co_return;
    }
    const auto target = CollectionEffectRegistry::FindCollectionTarget(targetId);
    if (!target) {
        Log::Error("No such collection target with id " + targetId + " found");
        co_return;
    }
    co_await effect->Play(numberOfChanges, finalValue, target);
}

Task<> CollectionEffect::Play(int32_t changeAmount, std::optional<int32_t> finalValue) {
    return Play(changeAmount, finalValue, FindTarget());
}

// All the other Play calls end up here. The change is an amount of the counted value, while the
// number of particles comes from the emitter's burst settings.
Task<> CollectionEffect::Play(int32_t changeAmount, std::optional<int32_t> finalValue, Ref<CollectionTarget> target) {
    const Ref<CollectionEffect> self(this);
    if (!target) {
        InternalLogger::LogError("Could not play CollectionEffect on " + NameOf(*this) + ", Collection target is null",
                                 this);
        co_return;
    }
    const auto emitter = Emitter();
    if (!emitter || emitter->MaxParticles <= 0) co_return;
    // The subclass is asked only when the caller gave no final value.
    const int32_t final = finalValue ? *finalValue : co_await GetTargetValue();
    const int32_t count = emitter->Burst.Count;
    const int32_t cycles = std::max(emitter->Burst.Cycles, 1);
    // The number of arrivals the counter is told to expect; a burst of 5 in 3 cycles makes 15. It
    // has to match what ParticleBurstPlayer emits.
    const int32_t particles = Numeric::SaturatingMultiply(count, cycles);
    // A burst that does not fit is dropped whole, before the counter is touched: with room for 30
    // and 20 alive, 15 more are refused. Emitted in part, it would bring fewer arrivals than
    // announced and the counter would stop short of its final value.
    if (emitter->GetParticleCount() + particles > emitter->MaxParticles) co_return;

    // The counter starts at the value before the change: a final 150 with a change of 50 runs from
    // 100.
    const int32_t attractor =
        target->Prepare(emitter, final, particles, Numeric::SaturatingSubtract(final, changeAmount));
    isPlaying = true;
    if (collectionSFX) collectionSFX->PerformTrigger();
    co_await ParticleBurstPlayer::Play(emitter, Position);
    while (emitter->GetParticleCount() > 0 && isPlaying) co_await NextFrame();
    // Comes after the wait for the particles, which need the attractor until they have arrived.
    target->Release(attractor);
}

// Subclasses that are played without a final value must override this; the base logs an error and
// answers 0.
Task<int32_t> CollectionEffect::GetTargetValue() {
    InternalLogger::LogError("Use child class that defines how to obtain target value", this);
    co_return 0;
}

// Emits exactly count times cycles particles, the sum Play has announced. For 5 and 3 that is 1 +
// 4 in the first wave, then 5 and 5.
Task<> CollectionEffect::ParticleBurstPlayer::Play(Ref<ParticleEmitter> emitter, Vector3 position) {
    const int32_t count = emitter->Burst.Count;
    const int32_t cycles = std::max(emitter->Burst.Cycles, 1);
    // The first particle is invisible: it only wakes the emitter at its place.
    emitter->Emit(1, 0.0f);
    // The position is given in world space and the shape needs it in the emitter's own space.
    emitter->ShapePosition = emitter->GetTransform()->InverseTransformPoint(position);
    co_await ScaledDelaySeconds(emitter->Burst.Interval);
    // One less, because the invisible first particle belongs to this wave.
    emitter->Emit(count - 1);
    for (int32_t wave = 1; wave < cycles; ++wave) {
        co_await ScaledDelaySeconds(emitter->Burst.Interval);
        emitter->Emit(count);
    }
}

void CurrencyCollectionEffect::Describe(TypeBuilder<CurrencyCollectionEffect> type) {
    type.Base<CollectionEffect>().Fields(FIELD(currency));
}

// The amount owned at the moment of playing, so the change should already be booked by then.
Task<int32_t> CurrencyCollectionEffect::GetTargetValue() {
    co_return CurrencyWidgets::OwnedAmount(currency.DefinitionId);
}

void XpCollectionEffect::Describe(TypeBuilder<XpCollectionEffect> type) {
    type.Base<CollectionEffect>();
}

// The value is a percentage of the level: 30 of 120 points gives 25. The change passed to Play is
// subtracted from it and so has to be in percentage points too. Without a profile manager the
// answer is 0.
Task<int32_t> XpCollectionEffect::GetTargetValue() {
    const auto profile = CommonLocator::Get<IPlayerProfileManager>();
    if (!profile) co_return 0;
    const LevelInfo level = profile->GetLevelInfo();
    const float percent = static_cast<float>(level.currentXp) / static_cast<float>(level.currentMaxXp) * 100.f;
    co_return Numeric::ToInt<int32_t>(percent);
}

void ParticleSystemStopCallback::Describe(TypeBuilder<ParticleSystemStopCallback> type) {
    type.Base<Behaviour>();
}

// Listens to the emitter on its own scene object; without one it does nothing. StopAction is read
// when the emitter stops, so it can be set or replaced after creation.
void ParticleSystemStopCallback::OnCreated() {
    if (const auto emitter = GetComponent<ParticleEmitter>()) {
        emitter->Stopped.Add(this, [this] {
            if (StopAction) StopAction();
        });
    }
}

}  // namespace Tarnwick
