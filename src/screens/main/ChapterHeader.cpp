/*
 * Draws a chapter's stages as a row of tickets with dividers between them. SetupChapter grows two
 * parallel lists to the size needed, shows or hides their entries and loads the images that match
 * the player's level; HighLightStage then enlarges one of those tickets, so it has to come after a
 * setup. Once the first ticket exists there is one divider fewer than tickets, and the divider at
 * index d stands before the ticket at index d + 1.
 */
#include "screens/main/ChapterHeader.h"
#include "runtime/TypeInfo.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

void ChapterHeader::Describe(TypeBuilder<ChapterHeader> type) {
    type.Base<Behaviour>().Fields(
        FIELD(BackButton), FIELD(ForwardButton), FIELD(StageContainer), FIELD(StagePrefab), FIELD(DividerPrefab),
        FIELD(StageName), FIELD(TicketSizeGrowth), FIELD(AddressableTicketDone), FIELD(AddressableTicketActive),
        FIELD(AddressableTicketInactive), FIELD(AddressableDividerDone), FIELD(AddressableDividerInactive));
}

// Numbers count from 1. At level 2 of 3 stages, ticket 1 is done, 2 active and 3 inactive; level 4
// makes all three done and level 0 all inactive.
ChapterHeader::Look ChapterHeader::TicketLook(int32_t number, int32_t level) {
    if (number > level) return Look::Inactive;
    return number == level ? Look::Active : Look::Done;
}

// A divider has the number of the ticket after it and is done as soon as that ticket is reached:
// at level 2 the one before ticket 2 is done, the one before ticket 3 is not.
ChapterHeader::Look ChapterHeader::DividerLook(int32_t number, int32_t level) {
    return level < number ? Look::Inactive : Look::Done;
}

int32_t ChapterHeader::ShownTickets() const {
    int32_t shown = 0;
    // Reads each ticket's own flag, so hiding a parent does not change the count.
    for (const auto& ticket : tickets) {
        if (ticket->GetSceneObject()->IsActiveSelf()) ++shown;
    }
    return shown;
}

Ref<UIAddressableImage> ChapterHeader::MakeCopy(const Ref<UIAddressableImage>& prefab) {
    const auto copy = Instantiate(prefab, StageContainer);
    copy->GetSceneObject()->SetActive(true);
    return copy;
}

Task<> ChapterHeader::SetupChapter(int32_t amount, int32_t level, std::string stageName) {
    const Ref<ChapterHeader> self(this);
    SetLocalized(StageName, stageName);
    // The first ticket has no divider before it. Making it apart lets the loop add divider and
    // ticket in pairs, which keeps the lists in step and the copies alternating.
    if (tickets.empty()) tickets.push_back(MakeCopy(StagePrefab));
    while (static_cast<int32_t>(tickets.size()) < amount) {
        dividers.push_back(MakeCopy(DividerPrefab));
        tickets.push_back(MakeCopy(StagePrefab));
    }

    const auto ticketKey = [this, level](int32_t number) {
        switch (TicketLook(number, level)) {
            case Look::Done: return AddressableTicketDone;
            case Look::Active: return AddressableTicketActive;
            case Look::Inactive: return AddressableTicketInactive;
        }
        return AddressableTicketInactive;
    };
    std::vector<Task<>> loads;
    for (size_t d = 0; d < dividers.size(); ++d) {
        // Divider 0 precedes ticket number 2, hence the offset.
        const int32_t number = static_cast<int32_t>(d) + 2;
        const bool shown = number <= amount;
        const auto& ticket = tickets[d + 1];
        const auto& divider = dividers[d];
        ticket->GetSceneObject()->SetActive(shown);
        divider->GetSceneObject()->SetActive(shown);
        if (!shown) continue;
        loads.push_back(ticket->SetImage(ticketKey(number)));
        loads.push_back(divider->SetImage(DividerLook(number, level) == Look::Done ? AddressableDividerDone
                                                                                   : AddressableDividerInactive));
    }
    // The loop starts at the second ticket, so the first is handled here; it exists even for an
    // amount of 0 and is then hidden.
    tickets.front()->GetSceneObject()->SetActive(amount > 0);
    if (amount > 0) loads.push_back(tickets.front()->SetImage(ticketKey(1)));
    co_await WhenAll(std::move(loads));
}

Task<> ChapterHeader::HighLightStage(int32_t number, std::string stageName) {
    SetLocalized(StageName, stageName);
    if (number < 0 || number >= static_cast<int32_t>(tickets.size())) {
        throw ArgumentOutOfRangeException("number", "No ticket has this index.");
    }
    // The old ticket is reset before the new one grows, so choosing the same ticket again leaves
    // it enlarged.
    if (lastGrowthIndex >= 0 && lastGrowthIndex < static_cast<int32_t>(tickets.size())) {
        tickets[lastGrowthIndex]->GetTransform()->SetLocalScale(Vector3::One);
    }
    lastGrowthIndex = number;
    // Scales from one rather than from the current scale, so repeated calls do not add up.
    tickets[number]->GetTransform()->SetLocalScale(Vector3::One * TicketSizeGrowth);
    if (const auto rect = As<RectTransform>(StageContainer)) Layout::Rebuild(*rect);
    return CompletedTask();
}

}  // namespace Tarnwick
