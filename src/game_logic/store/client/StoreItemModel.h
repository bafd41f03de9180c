// The client's view of one store item: its definition with the player's record of it, and the questions that the
// shop, the filters and the badges ask of it. The store API makes one for each definition and replaces its record
// after a purchase. Also what a purchase through the store API answers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "framework/core/ITime.h"
#include "game_logic/store/shared/StoreMessages.h"
#include "runtime/Event.h"

namespace Tarnwick {

class IStoreItemModel : public virtual Object {
public:
    /// The player's record; never none for a model of the store API.
    virtual Ref<IStoreItem> Item() const = 0;
    virtual void SetItem(Ref<IStoreItem> item) = 0;
    virtual Ref<IStoreItemDefinition> Definition() const = 0;
    /// Used up for the current period.
    virtual bool IsCurrentlyClaimed() const = 0;
    /// Costs nothing, neither game currency nor money.
    virtual bool IsFree() const = 0;
};

class StoreItemModel final : public IStoreItemModel {
public:
    /// Takes the clock from the common locator.
    StoreItemModel(Ref<IStoreItem> item, Ref<IStoreItemDefinition> definition);

    Ref<IStoreItem> Item() const override { return item; }
    void SetItem(Ref<IStoreItem> value) override { item = std::move(value); }
    Ref<IStoreItemDefinition> Definition() const override { return definition; }
    bool IsCurrentlyClaimed() const override;
    bool IsFree() const override;
    /// False for a limited offer that has ended, and for an item whose count was given and is spent.
    bool IsVisible() const;

private:
    const Ref<ITime> timeProvider;
    Ref<IStoreItem> item;
    const Ref<IStoreItemDefinition> definition;
};

/// What a purchase through the store API answers: the server's result, the caller's own data and how it ended.
struct Purchase {
    Ref<IPurchaseResult> Result;
    Ref<Object> CustomData;
    Outcome Outcome = Outcome::Valid;

    Purchase(Ref<IPurchaseResult> result, Ref<Object> customData, enum Outcome outcome);
    /// A result that carries only the error.
    Purchase(std::string error, Ref<Object> customData, enum Outcome outcome);

    bool operator==(const Purchase& other) const;
    size_t Hash() const;
    /// "Purchase { Result = ..., CustomData = ..., Outcome = Valid }".
    std::string ToString() const;
};

/// A handler of the store API's purchase event: the item, its reward and the purchase's custom data.
using PurchaseReaction = std::function<void(const Ref<IStoreItemModel>&, const Ref<Reward>&, const Ref<Object>&)>;
using PurchaseEvent = Event<Ref<IStoreItemModel>, Ref<Reward>, Ref<Object>>;

}  // namespace Tarnwick
