// The cards of a list of chapters or dungeon stages: each shows a name, a record, a picture, the enemies met there and
// whether it is open. The wrapper keeps the card objects for the life of the view and reuses them from its pool.
#pragma once

#include <string>
#include <vector>

#include "game_logic/definitions/shared/Fwd.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Label;
class ScrollView;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class RewardItemWidget;
class UnlockingHandler;

struct LevelCardInfo {
    std::string Name;
    std::string Record;
    std::string LevelImageName;
    std::shared_ptr<const std::vector<std::string>> EnemyImageNames;
    bool Unlocked = false;
    Ref<IRewardTableDefinition> Reward;

    /// The texts and the flag by value, the image list and the reward table by identity.
    bool operator==(const LevelCardInfo& other) const;
};

class LevelCard final : public Behaviour {
public:
    static void Describe(TypeBuilder<LevelCard> type);

    Task<> Init(LevelCardInfo info);
    void SetLockState(bool locked);
    /// Shows one widget for each row of the table, nested tables without a picture of their own expanded; widgets
    /// beyond the rows are hidden, rows beyond the widgets are not shown.
    Task<> SetupRewards(Ref<IRewardTableDefinition> rewardTable);
    bool CheckIntegrity(const LevelCardInfo& info) const { return currentCardInfo == info; }
    const LevelCardInfo& CardInfo() const { return currentCardInfo; }
    const Ref<UIButton>& Button() const { return button; }
    void SetHighlighted(bool highlighted);

    Ref<Label> levelName;
    Ref<Label> record;
    Ref<UIAddressableImage> levelImage;
    std::vector<Ref<UIAddressableImage>> enemyImages;
    Ref<SceneObject> lockOverlay;
    Ref<UnlockingHandler> unlockingHandler;
    Ref<UIButton> button;
    Ref<SceneObject> highlightObject;
    std::vector<Ref<RewardItemWidget>> rewardWidgets;

private:
    LevelCardInfo currentCardInfo;
};

class LevelCardsContentWrapper final : public Behaviour {
public:
    static void Describe(TypeBuilder<LevelCardsContentWrapper> type);

    void Initialize();
    Task<> LoadCards(std::vector<LevelCardInfo> infos);
    Task<> UnLoadCards();
    void HighlightCard(int32_t index, bool highlight);
    /// Scrolls the highlighted card into view: 1 is the top of the list.
    void SetToActive();
    int32_t GetExistingCardIndex(const LevelCardInfo& info) const;
    /// Brings the card into view; none is logged and scrolls nothing.
    void ScrollToWidget(const Ref<LevelCard>& card);

    const std::vector<Ref<LevelCard>>& ActiveCards() const { return activeCards; }
    size_t PooledCards() const { return inactiveCards.size(); }
    float HighlightedCardIndex() const { return highlightedCardIndex; }

    Ref<LevelCard> cardTemplate;
    Ref<Transform> container;
    Ref<ScrollView> scroll;

private:
    void OnCreated() override { Initialize(); }

    std::vector<Ref<LevelCard>> activeCards;
    std::vector<Ref<LevelCard>> inactiveCards;
    bool initialized = false;
    float highlightedCardIndex = 0;
};

}  // namespace Tarnwick
