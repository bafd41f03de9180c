/*
 * Each overload reduces its input and hands it on: a transform to its position, a reward to its
 * currencies, a list to single transactions. The last one picks the effect by currency id and
 * plays it.
 */
#include "game/widgets/PurchaseEffect.h"

#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/rewards/shared/Reward.h"
#include "runtime/Format.h"

namespace Tarnwick {

// The position is read once, so the effect does not follow an origin that moves later.
Task<> PurchaseEffect::AnimateResourcePurchase(Ref<Transform> origin, Ref<Reward> reward, Effects effects) {
    co_await AnimateResourcePurchase(origin->GetPosition(), std::move(reward), std::move(effects));
}

Task<> PurchaseEffect::AnimateResourcePurchase(Vector3 origin, Ref<Reward> reward, Effects effects) {
    co_await AnimateResourcePurchase(origin, reward->Currencies, std::move(effects));
}

Task<> PurchaseEffect::AnimateResourcePurchase(Vector3 origin,
                                               std::vector<Ref<CurrencyTransactionDefinition>> transactions,
                                               Effects effects) {
    std::vector<Task<>> started;
    // The tasks are collected before the first is awaited. Awaiting inside this loop would play
    // the effects one after another.
    for (const auto& transaction : transactions)
        started.push_back(AnimateResourcePurchase(origin, transaction, effects));
    for (auto& task : started) co_await task;
}

Task<> PurchaseEffect::AnimateResourcePurchase(Vector3 origin, Ref<CurrencyTransactionDefinition> transaction,
                                               Effects effects,
                                               std::optional<std::vector<Ref<CollectionTarget>>> targets) {
    const int64_t currencyId = transaction->DefinitionId();
    const auto effect = std::ranges::find_if(effects, [currencyId](const Ref<CurrencyCollectionEffect>& candidate) {
        return candidate && candidate->CurrencyId() == currencyId;
    });
    // A currency without an effect is logged and skipped without an exception, so the other
    // transactions still play.
    if (effect == effects.end()) {
        InternalLogger::LogError(Format("No collection effect found for currency with id {0}", currencyId));
        co_return;
    }
    Ref<CollectionTarget> target;
    if (targets) {
        for (const auto& candidate : *targets) {
            if (candidate && candidate->Id() == (*effect)->CollectionTargetId()) {
                target = candidate;
                break;
            }
        }
    }
    (*effect)->Position = origin;
    // The target is empty both when no list was given and when no id in it matched.
    if (target) {
        co_await (*effect)->Play(transaction->Amount, std::nullopt, target);
    } else {
        co_await (*effect)->Play(transaction->Amount, std::nullopt);
    }
}

}  // namespace Tarnwick
