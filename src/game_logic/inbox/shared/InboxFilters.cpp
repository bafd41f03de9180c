/*
 * Describes the audience filters to the type system, field by field, so that they can be stored
 * and read back as the class they were. Registration makes the descriptions known as a group.
 */
#include "game_logic/inbox/shared/InboxFilters.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The name comes from the object's runtime type, so the derived filters need no override.
std::string AInboxFilter::Kind() const {
    return TypeOf(*this).Name();
}

void AInboxFilter::Describe(TypeBuilder<AInboxFilter> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void AccountFlagFilter::Describe(TypeBuilder<AccountFlagFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(AccountFlag));
}

void AllPlayerFilter::Describe(TypeBuilder<AllPlayerFilter> type) {
    // There are no fields to list: the class alone says whom it admits.
    type.Base<AInboxFilter>();
}

void ChapterFilter::Describe(TypeBuilder<ChapterFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(MaxChapterReached), FIELD(MinChapterReached));
}

void ClientVersionFilter::Describe(TypeBuilder<ClientVersionFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(ClientVersion));
}

void MultipleExclusiveFilter::Describe(TypeBuilder<MultipleExclusiveFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(Filters));
}

void MultipleFilter::Describe(TypeBuilder<MultipleFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(Filters));
}

void NoPlayerFilter::Describe(TypeBuilder<NoPlayerFilter> type) {
    type.Base<AInboxFilter>();
}

void PlayerLevelFilter::Describe(TypeBuilder<PlayerLevelFilter> type) {
    type.Base<AInboxFilter>().Fields(FIELD(MaxReached), FIELD(MinReached));
}

// A new filter needs a place in this list and a branch in InboxFilterHandler::CheckFilter, without
// which it admits nobody.
void RegisterInboxFilters() {
    RegisterTypes<AInboxFilter, AccountFlagFilter, AllPlayerFilter, ChapterFilter, ClientVersionFilter,
                  MultipleExclusiveFilter, MultipleFilter, NoPlayerFilter, PlayerLevelFilter>();
}

}  // namespace Tarnwick
