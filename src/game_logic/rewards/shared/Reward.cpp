/*
 * Sums rewards into one. Add sends currencies and runes through AddCurrency and AddRunes, which
 * raise a matching entry or append a new one, and so keep one entry for each key. Gear and skins
 * are appended as they come, and the plain numbers saturate instead of overflowing.
 */
#include "game_logic/rewards/shared/Reward.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Reward::Describe(TypeBuilder<Reward> type) {
    type.Base<SerializableObject>().Fields(FIELD(Currencies), FIELD(GearItems), FIELD(Runes), FIELD(Energy), FIELD(Xp),
                                           FIELD(ResetAccountCache), FIELD(Skins), FIELD(TransactionId));
}

Reward& Reward::Add(const Ref<Reward>& other) {
    if (!other) return *this;

    for (const auto& income : other->Currencies) AddCurrency(*income);
    for (const RuneReward& runes : other->Runes) AddRunes(runes);
    // Unlike currencies, gear items are appended as the same references, since nothing here
    // changes them afterwards.
    GearItems.insert(GearItems.end(), other->GearItems.begin(), other->GearItems.end());
    Skins.insert(Skins.end(), other->Skins.begin(), other->Skins.end());
    Energy = Numeric::SaturatingAdd(Energy, other->Energy);
    Xp = Numeric::SaturatingAdd(Xp, other->Xp);
    // Once set by either reward, the flag stays set.
    ResetAccountCache |= other->ResetAccountCache;
    return *this;
}

void Reward::AddCurrency(const CurrencyTransactionDefinition& income) {
    for (const auto& held : Currencies) {
        if (held->DefinitionId() != income.DefinitionId()) continue;
        held->Amount = Numeric::SaturatingAdd(held->Amount, income.Amount);
        return;
    }
    // A copy, so that later sums do not reach the reward that it came from.
    Currencies.push_back(Make<CurrencyTransactionDefinition>(income));
}

void Reward::AddRunes(const RuneReward& runes) {
    for (RuneReward& held : Runes) {
        // Both parts of the key must match: 3 and 2 runes of one definition and tier become 5,
        // while another tier gets its own entry.
        if (held.RuneDefinitionId != runes.RuneDefinitionId || held.Tier != runes.Tier) continue;
        held.Amount = Numeric::SaturatingAdd(held.Amount, runes.Amount);
        return;
    }
    Runes.push_back(runes);
}

void RegisterReward() {
    RegisterTypes<Reward>();
}

}  // namespace Tarnwick
