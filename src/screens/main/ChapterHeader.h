// The strip of stage tickets under the chapter picture: one ticket for each stage, a divider between neighbours, each
// drawn as done, active or inactive by the player's progress, the selected ticket enlarged. Tickets are made on demand
// and kept; a shorter chapter hides the surplus.
#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Label;
class Transform;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class ChapterHeader final : public Behaviour {
public:
    enum class Look { Done, Active, Inactive };

    static void Describe(TypeBuilder<ChapterHeader> type);

    /// `level` is the number, from 1, of the player's current stage here; amount + 1 for a completed chapter and 0 for
    /// one not yet reached.
    Task<> SetupChapter(int32_t amount, int32_t level, std::string stageName);
    /// Enlarges the ticket at `number`, from 0, and shrinks the one enlarged before.
    Task<> HighLightStage(int32_t number, std::string stageName);

    static Look TicketLook(int32_t number, int32_t level);
    static Look DividerLook(int32_t number, int32_t level);

    int32_t ShownTickets() const;
    const std::vector<Ref<UIAddressableImage>>& Tickets() const { return tickets; }
    const std::vector<Ref<UIAddressableImage>>& Dividers() const { return dividers; }

    Ref<UIButton> BackButton;
    Ref<UIButton> ForwardButton;
    Ref<Transform> StageContainer;
    Ref<UIAddressableImage> StagePrefab;
    Ref<UIAddressableImage> DividerPrefab;
    Ref<Label> StageName;
    float TicketSizeGrowth = 1.3f;
    std::string AddressableTicketDone;
    std::string AddressableTicketActive;
    std::string AddressableTicketInactive;
    std::string AddressableDividerDone;
    std::string AddressableDividerInactive;

private:
    Ref<UIAddressableImage> MakeCopy(const Ref<UIAddressableImage>& prefab);

    std::vector<Ref<UIAddressableImage>> tickets;
    std::vector<Ref<UIAddressableImage>> dividers;
    int32_t lastGrowthIndex = -1;
};

}  // namespace Tarnwick
