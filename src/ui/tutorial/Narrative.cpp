/*
 * Plays a dialogue in one panel, from a sequence in hand or one loaded by key. Both ways lead to
 * the panel's Play, which loads the portraits, shows the first line, advances on each press of the
 * next button and closes after the last. The button's handler and the waiting loop meet only in
 * the flag waitingForNext. NarrativeIndex and CharacterSprites belong to the dialogue in progress,
 * so a second Play must not begin before the first has ended.
 */
#include "ui/tutorial/Narrative.h"

#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel::Ftue {

void NarrativeElement::Describe(TypeBuilder<NarrativeElement> type) {
    type.Fields(FIELD(TextId).With(HoldsTextKey{}), FIELD(CharacterId));
}

void NarrativeSequence::Describe(TypeBuilder<NarrativeSequence> type) {
    type.Fields(FIELD(Elements));
}

void NarrativeSequenceSo::Describe(TypeBuilder<NarrativeSequenceSo> type) {
    type.Base<Asset>().Fields(FIELD(NarrativeSequence));
}

// The panel.

void NarrativeLayer::Describe(TypeBuilder<NarrativeLayer> type) {
    type.Base<Behaviour>().Fields(FIELD(nextButton), FIELD(textLabel), FIELD(addressableImage),
                                  FIELD(characterShowPlayable), FIELD(characterHidePlayable),
                                  FIELD(characterSwitchPlayable), FIELD(dialogShowPlayable), FIELD(dialogHidePlayable),
                                  FIELD(textChangePlayable));
}

// Both animations are started before either is awaited, so they overlap and the wait lasts as long
// as the longer one.
Task<> NarrativeLayer::PlayBoth(Ref<APlayable> first, Ref<APlayable> second) {
    std::vector<Task<>> plays;
    if (first) plays.push_back(first->Play());
    if (second) plays.push_back(second->Play());
    co_await WhenAll(std::move(plays));
}

Task<> NarrativeLayer::Play(NarrativeSequence sequence) {
    // The coroutine holds a reference to its own panel, since it touches members after its waits.
    const Ref<NarrativeLayer> self(this);
    if (sequence.Elements.empty()) {
        Log::Error("Narrative sequence is null - Play will do nothing");
        co_return;
    }
    co_await PreloadCharacterSprites(sequence);
    waitingForNext = true;
    // Drops the handler that the last dialogue added, along with any other on this event;
    // otherwise each dialogue would add one more.
    nextButton->Clicked.Clear();
    nextButton->Clicked.Add(this, [this] { waitingForNext = false; });
    NarrativeIndex = 0;
    // The line is filled in while the object is still inactive, so the panel does not open with
    // the last dialogue's text.
    ShowElement(sequence.Elements.front(), nullptr);
    GetSceneObject()->SetActive(true);
    co_await PlayBoth(characterShowPlayable, dialogShowPlayable);
    const auto count = static_cast<int32_t>(sequence.Elements.size());
    // The last line needs a press too. With two elements the first press moves the index to 1 and
    // shows the second line; the next moves it to 2, shows nothing and ends the loop.
    while (NarrativeIndex < count) {
        co_await WaitUntil([this] { return !waitingForNext; });
        waitingForNext = true;
        const int32_t previous = NarrativeIndex++;
        if (NarrativeIndex < count) ShowElement(sequence.Elements[NarrativeIndex], &sequence.Elements[previous]);
    }
    co_await PlayBoth(characterHidePlayable, dialogHidePlayable);
    GetSceneObject()->SetActive(false);
    ReleaseCharacterSprites();
}

void NarrativeLayer::ShowElement(const NarrativeElement& element, const NarrativeElement* previous) {
    if (textLabel) SetLocalized(textLabel, LocalizationExtensions::ToLocalized(element.TextId));
    if (addressableImage) addressableImage->SetImage(element.CharacterId).Forget();
    if (!previous) return;
    if (previous->CharacterId != element.CharacterId && characterSwitchPlayable)
        characterSwitchPlayable->PlayAndForget();
    if (textChangePlayable) textChangePlayable->PlayAndForget();
}

Task<> NarrativeLayer::PreloadCharacterSprites(NarrativeSequence sequence) {
    const Ref<NarrativeLayer> self(this);
    const auto assets = CommonLocator::Get<IAssetManager>();
    CharacterSprites.clear();
    for (const NarrativeElement& element : sequence.Elements) {
        // A speaker may have several lines; the key is loaded once, to match the single release in
        // ReleaseCharacterSprites. A load that yields null is stored as well, so it is neither
        // tried again nor released.
        if (CharacterSprites.contains(element.CharacterId)) continue;
        const Ref<Sprite> sprite = co_await assets->LoadAssetAsync<Sprite>(element.CharacterId);
        CharacterSprites[element.CharacterId] = sprite;
    }
}

void NarrativeLayer::ReleaseCharacterSprites() {
    const auto assets = CommonLocator::TryGet<IAssetManager>();
    if (!assets) return;
    for (const auto& [id, sprite] : CharacterSprites) {
        if (sprite) assets->ReleaseAsset(sprite);
    }
}

// The module.

void NarrativeModule::Describe(TypeBuilder<NarrativeModule> type) {
    type.Base<Behaviour>().Fields(FIELD(narrativeLayer));
}

Task<> NarrativeModule::Initialize(Ref<IFtueInternalContext> context) {
    Context = context;
    if (narrativeLayer) narrativeLayer->GetSceneObject()->SetActive(false);
    return CompletedTask();
}

Task<> NarrativeModule::PlayNarrative(NarrativeSequence sequence) {
    // Thrown from the call itself, as this overload is no coroutine and has no task to carry it.
    if (!narrativeLayer) throw InvalidOperationException("The tutorial has no narrative panel.");
    return narrativeLayer->Play(std::move(sequence));
}

Task<> NarrativeModule::PlayNarrative(std::string narrativeId) {
    const Ref<NarrativeModule> self(this);
    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto asset = co_await assets->LoadAssetAsync<NarrativeSequenceSo>(narrativeId);
    if (!asset) {
        Log::Error("Narrative sequence is null - Play will do nothing");
        co_return;
    }
    co_await PlayNarrative(asset->NarrativeSequence);
    assets->ReleaseAsset(asset);
}

}  // namespace Quorvel::Ftue
