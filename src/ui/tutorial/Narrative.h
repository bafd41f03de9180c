// Short dialogues during the tutorial: a portrait and a line of text in a panel, one line per press of its next button,
// closed after the last. A dialogue is a sequence, handed over or loaded as an asset by its key.
#pragma once

#include <map>

#include "platform/assets/Asset.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/tutorial/FtueManager.h"

namespace Quorvel {
class APlayable;
}

namespace Quorvel::Ftue {

struct NarrativeElement {
    static void Describe(TypeBuilder<NarrativeElement> type);

    /// A text key; a key without a text shows itself.
    std::string TextId;
    /// The key of the speaker's portrait.
    std::string CharacterId;
};

struct NarrativeSequence {
    static void Describe(TypeBuilder<NarrativeSequence> type);

    std::vector<NarrativeElement> Elements;
};

/// A dialogue as content, by its key.
class NarrativeSequenceSo final : public Asset {
public:
    static void Describe(TypeBuilder<NarrativeSequenceSo> type);

    Ftue::NarrativeSequence NarrativeSequence;
};

class INarrativeLayer : public virtual Object {
public:
    virtual Task<> Play(NarrativeSequence sequence) = 0;
};

/// The dialogue panel. Inactive between dialogues; callers play one dialogue at a time.
class NarrativeLayer final : public Behaviour, public INarrativeLayer {
public:
    static void Describe(TypeBuilder<NarrativeLayer> type);

    /// Ends when the panel has closed. A press while the panel opens is kept for the next line.
    Task<> Play(NarrativeSequence sequence) override;

    const Ref<UIButton>& NextButton() const { return nextButton; }

    int32_t NarrativeIndex = 0;
    std::map<std::string, Ref<Object>> CharacterSprites;

private:
    Task<> PreloadCharacterSprites(NarrativeSequence sequence);
    void ReleaseCharacterSprites();
    void ShowElement(const NarrativeElement& element, const NarrativeElement* previous);
    static Task<> PlayBoth(Ref<APlayable> first, Ref<APlayable> second);

    Ref<UIButton> nextButton;
    Ref<Label> textLabel;
    Ref<UIAddressableImage> addressableImage;
    Ref<APlayable> characterShowPlayable;
    Ref<APlayable> characterHidePlayable;
    Ref<APlayable> characterSwitchPlayable;
    Ref<APlayable> dialogShowPlayable;
    Ref<APlayable> dialogHidePlayable;
    Ref<APlayable> textChangePlayable;
    bool waitingForNext = false;
};

class INarrativeModule : public virtual Object {
public:
    virtual Task<> PlayNarrative(NarrativeSequence sequence) = 0;
    /// Loads the sequence asset of that key, plays it and releases it once the panel has closed.
    virtual Task<> PlayNarrative(std::string narrativeId) = 0;
};

class NarrativeModule final : public Behaviour, public INarrativeModule, public IFtueModule {
public:
    static void Describe(TypeBuilder<NarrativeModule> type);

    Task<> PlayNarrative(NarrativeSequence sequence) override;
    Task<> PlayNarrative(std::string narrativeId) override;

    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

private:
    Ref<NarrativeLayer> narrativeLayer;
    Ref<IFtueInternalContext> Context;
};

}  // namespace Quorvel::Ftue
