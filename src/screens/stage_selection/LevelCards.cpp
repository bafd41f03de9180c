/*
 * Fills level cards and recycles their objects between lists. LoadCards first pools the active
 * cards, then takes for each info a pooled card with equal contents, else the first pooled card,
 * else a new instance. Only the last two go through Init, so a card's stored info must match what
 * it shows. activeCards follows the order of the infos, and HighlightCard indexes into it.
 * Highlight a card before calling SetToActive, which scrolls by the remembered index.
 */
#include "screens/stage_selection/LevelCards.h"

#include "framework/logging/Log.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/TwoStateWidget.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Scrolling.h"

namespace Tarnwick {

namespace {

// The image is off while it loads, so a reused card does not show its former picture; if the load
// throws, it stays off.
Task<> LoadImage(Ref<UIAddressableImage> image, std::string key) {
    image->GetSceneObject()->SetActive(false);
    co_await image->SetImage(std::move(key));
    image->GetSceneObject()->SetActive(true);
}

}  // namespace

// Two image lists with the same names but different pointers count as different, so a caller must
// pass the same shared list for a card to be reused without Init.
bool LevelCardInfo::operator==(const LevelCardInfo& other) const {
    return Name == other.Name && Record == other.Record && LevelImageName == other.LevelImageName &&
           EnemyImageNames == other.EnemyImageNames && Unlocked == other.Unlocked && Reward == other.Reward;
}

void LevelCard::Describe(TypeBuilder<LevelCard> type) {
    type.Base<Behaviour>().Fields(FIELD(levelName), FIELD(record), FIELD(levelImage), FIELD(enemyImages),
                                  FIELD(lockOverlay), FIELD(unlockingHandler), FIELD(button), FIELD(highlightObject),
                                  FIELD(rewardWidgets));
}

void LevelCard::SetHighlighted(bool highlighted) {
    SetActive(highlightObject, highlighted);
}

void LevelCard::SetLockState(bool locked) {
    if (unlockingHandler) unlockingHandler->SetLockState(locked);
    // The stored info follows the new state, so a card unlocked in place matches an info with
    // Unlocked true in CheckIntegrity.
    currentCardInfo.Unlocked = !locked;
}

// No table counts as no rows, which hides the widgets. With 3 rows and 5 widgets, 0 to 2 are set
// up and 3 and 4 are hidden.
Task<> LevelCard::SetupRewards(Ref<IRewardTableDefinition> rewardTable) {
    const Ref<LevelCard> self(this);
    const auto rows =
        rewardTable ? RewardTableDefinitionExtensions::GetRewardRowsDefinitions(*rewardTable) : std::nullopt;
    const size_t count = rows ? rows->size() : 0;
    std::vector<Task<>> setups;
    for (size_t index = 0; index < rewardWidgets.size(); ++index) {
        const auto& widget = rewardWidgets[index];
        if (!widget) continue;
        widget->GetSceneObject()->SetActive(index < count);
        if (index >= count) continue;
        const auto& row = (*rows)[index];
        // The wrapper drops the widget result, so that WhenAll gets plain tasks. The setup is a
        // parameter, which lives in the coroutine frame; a capture would die with the lambda.
        setups.push_back([](Task<Ref<RewardItemWidget>> setup) -> Task<> {
            co_await setup;
        }(widget->SetupFromReward(row->Reference, row->Min, row->Max)));
    }
    co_await WhenAll(std::move(setups));
}

Task<> LevelCard::Init(LevelCardInfo info) {
    const Ref<LevelCard> self(this);
    SetHighlighted(false);
    currentCardInfo = std::move(info);
    if (levelName) SetLocalized(levelName, currentCardInfo.Name);
    if (record) SetLocalized(record, currentCardInfo.Record);
    SetActive(lockOverlay, !currentCardInfo.Unlocked);
    SetLockState(!currentCardInfo.Unlocked);

    std::vector<Task<>> loads;
    if (levelImage) loads.push_back(LoadImage(levelImage, currentCardInfo.LevelImageName));
    size_t loaded = 0;
    if (currentCardInfo.EnemyImageNames) {
        for (const auto& name : *currentCardInfo.EnemyImageNames) {
            // Extra names are dropped with one warning: 4 names for 3 images load the first 3.
            if (loaded >= enemyImages.size()) {
                Log::Warning("Out of UIAddressableImages in level card.");
                break;
            }
            loads.push_back(LoadImage(enemyImages[loaded], name));
            ++loaded;
        }
    }
    // Slots beyond the names may still show enemies from the card's last use.
    for (size_t slot = loaded; slot < enemyImages.size(); ++slot) enemyImages[slot]->GetSceneObject()->SetActive(false);
    if (currentCardInfo.Reward) loads.push_back(SetupRewards(currentCardInfo.Reward));
    co_await WhenAll(std::move(loads));
}

void LevelCardsContentWrapper::Describe(TypeBuilder<LevelCardsContentWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(cardTemplate), FIELD(container), FIELD(scroll));
}

// Adopts the cards that stand switched on under the parent, once; a second run would clear both
// lists and lose the pool.
void LevelCardsContentWrapper::Initialize() {
    if (initialized) return;
    activeCards.clear();
    inactiveCards.clear();
    const auto parent = container ? container : Ref<Transform>(GetTransform());
    for (const auto& child : parent->GetChildren()) {
        if (!child->GetSceneObject()->IsActiveSelf()) continue;
        if (const auto card = child->GetComponent<LevelCard>()) activeCards.push_back(card);
    }
    initialized = true;
}

Task<> LevelCardsContentWrapper::UnLoadCards() {
    Initialize();
    std::vector<Ref<LevelCard>> pool;
    // Cards just shown go to the front of the pool in list order, so loading A, B, C again finds
    // each match at index 0.
    for (const auto& card : activeCards) {
        card->GetSceneObject()->SetActive(false);
        pool.push_back(card);
    }
    pool.insert(pool.end(), inactiveCards.begin(), inactiveCards.end());
    inactiveCards = std::move(pool);
    activeCards.clear();
    return CompletedTask();
}

int32_t LevelCardsContentWrapper::GetExistingCardIndex(const LevelCardInfo& info) const {
    for (size_t i = 0; i < inactiveCards.size(); ++i) {
        if (inactiveCards[i]->CheckIntegrity(info)) return static_cast<int32_t>(i);
    }
    return -1;
}

Task<> LevelCardsContentWrapper::LoadCards(std::vector<LevelCardInfo> infos) {
    const Ref<LevelCardsContentWrapper> self(this);
    co_await UnLoadCards();
    std::vector<Task<>> inits;
    for (auto& info : infos) {
        const int32_t existing = GetExistingCardIndex(info);
        Ref<LevelCard> card;
        if (existing >= 0) {
            card = inactiveCards[existing];
            inactiveCards.erase(inactiveCards.begin() + existing);
        } else {
            // Matches are sought one info at a time: with A and B pooled, loading X and then A
            // gives A's card to X, and A is filled into B's card.
            if (!inactiveCards.empty()) {
                card = inactiveCards.front();
                inactiveCards.erase(inactiveCards.begin());
            } else {
                card = Instantiate(cardTemplate, container ? container : Ref<Transform>(GetTransform()));
            }
            card->GetSceneObject()->SetActive(true);
            inits.push_back(card->Init(std::move(info)));
        }
        card->GetSceneObject()->SetActive(true);
        // The list shows the cards in the order they were loaded, also when one came back from the pool.
        card->GetTransform()->SetAsLastSibling();
        activeCards.push_back(card);
    }
    // Awaited last, so the cards are in place and in activeCards before the pictures are waited
    // for.
    co_await WhenAll(std::move(inits));
}

void LevelCardsContentWrapper::HighlightCard(int32_t index, bool highlight) {
    if (index < 0 || index >= static_cast<int32_t>(activeCards.size())) return;
    // Taking a highlight away keeps the remembered index, and highlighting one card does not clear
    // another.
    if (highlight) highlightedCardIndex = static_cast<float>(index);
    activeCards[index]->SetHighlighted(highlight);
}

void LevelCardsContentWrapper::SetToActive() {
    Layout::Flush();
    if (!scroll) return;
    const auto count = static_cast<float>(activeCards.size());
    // With 5 cards, index 0 gives 1, index 1 gives 1 - 1/4 = 0.75 and index 4 gives 0. A single
    // card would divide by zero, so fewer than two give 0.
    scroll->SetVerticalPosition(activeCards.size() >= 2 ? 1.f - highlightedCardIndex / (count - 1.f) : 0.f);
}

void LevelCardsContentWrapper::ScrollToWidget(const Ref<LevelCard>& card) {
    if (!card) {
        Log::Error("Null widget to scroll to");
        return;
    }
    if (scroll) ScrollRectExtension::ScrollTo(scroll, card->GetTransform());
}

}  // namespace Tarnwick
