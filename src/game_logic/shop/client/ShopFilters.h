// What the shop may show. The shop offers manager makes one filter at each load, from the game settings: with
// payments disabled, every real-money offer and every block that offers nothing else is hidden. All shop code asks
// the filter and never reads the setting itself.
#pragma once

#include <unordered_map>

#include "game_logic/shop/shared/StoreLayout.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

class ICurrencyApi;

class IShopFilter : public virtual Object {
public:
    /// Whether some category of the layout has a block that may be shown.
    virtual bool CanShowLayout(const IStoreLayoutDefinition& layout) = 0;
    virtual bool CanShowLayoutElement(const IShopLayoutElement& element) = 0;
    virtual bool CanShowElement(const StoreItemElement& element) = 0;
    virtual bool CanShowElement(const ExtendedStoreItemElement& element) = 0;
    virtual bool CanShowItem(const IStoreItemDefinition& definition) = 0;
    /// Whether the shop may show its message about real-money offers.
    virtual bool CanShowIAPMessage() = 0;
};

/// Shows everything.
class ShopNoFilter final : public IShopFilter {
public:
    bool CanShowLayout(const IStoreLayoutDefinition&) override { return true; }
    bool CanShowLayoutElement(const IShopLayoutElement&) override { return true; }
    bool CanShowElement(const StoreItemElement&) override { return true; }
    bool CanShowElement(const ExtendedStoreItemElement&) override { return true; }
    bool CanShowItem(const IStoreItemDefinition&) override { return true; }
    bool CanShowIAPMessage() override { return true; }
};

/// Hides real-money offers. The answers for blocks and extended elements are kept for the filter's life, since the
/// definitions do not change; a daily-drop block depends on the player's tokens and is decided afresh each time.
class ShopNoPaymentsFilter final : public IShopFilter {
public:
    /// Takes the version content and the wallet from the common locator.
    ShopNoPaymentsFilter();

    bool CanShowLayout(const IStoreLayoutDefinition& layout) override;
    bool CanShowLayoutElement(const IShopLayoutElement& element) override;
    bool CanShowElement(const StoreItemElement& element) override;
    bool CanShowElement(const ExtendedStoreItemElement& element) override;
    bool CanShowItem(const IStoreItemDefinition& definition) override;
    bool CanShowIAPMessage() override { return false; }

private:
    /// An unknown id passes.
    bool IsNotRealMoney(int64_t storeItemDefinitionId) const;

    std::optional<bool> ReadLayoutCache(const IShopLayoutElement& element) const;
    std::optional<bool> ReadElementCache(const ExtendedStoreItemElement& element) const;
    bool WriteLayoutCache(const IShopLayoutElement& element, bool answer);
    bool WriteElementCache(const ExtendedStoreItemElement& element, bool answer);

    const Ref<IVersionContent> versionContent;
    const Ref<ICurrencyApi> currencyApi;
    std::unordered_map<const IShopLayoutElement*, bool> canShowElementLayoutCache;
    std::unordered_map<const ExtendedStoreItemElement*, bool> canShowExtendedElementCache;
};

}  // namespace Tarnwick
