// Makes views ahead of time and leaves them with the navigation's providers, so that the first showing of a screen or
// window loads nothing.
#pragma once

#include "framework/core/IManager.h"
#include "platform/assets/Asset.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/GameView.h"

namespace Quorvel {

struct CacheData {
    std::string ViewKey;
    DisplayableType Type = DisplayableType::Screen;
};

/// TView may be left out by a caller that knows only the key.
class IViewCacheManager : public virtual Object {
public:
    /// Without the view's spawn hook.
    template <class TView = GameView>
    Task<> CacheView(CacheData data) {
        return Cache(&typeid(TView), std::move(data), IDisplayableViewProvider::Purpose::Cache);
    }
    template <class TView = GameView>
    Task<> CacheView(std::string key, DisplayableType displayableType) {
        return Cache(&typeid(TView), {std::move(key), displayableType}, IDisplayableViewProvider::Purpose::Show);
    }

    /// Hands the cached view, made now if there is none, what its coming showings share (`GameView::Prepare`), and
    /// caches it again.
    virtual Task<> PrepareView(CacheData data, Boxed shared) = 0;

protected:
    virtual Task<> Cache(const std::type_info* type, CacheData data, IDisplayableViewProvider::Purpose purpose) = 0;
};

class ViewCacheManager final : public Component, public IViewCacheManager, public IManager {
public:
    static void Describe(TypeBuilder<ViewCacheManager> type);

    Task<> Initialize() override;
    Task<> PrepareView(CacheData data, Boxed shared) override;

protected:
    Task<> Cache(const std::type_info* type, CacheData data, IDisplayableViewProvider::Purpose purpose) override;

private:
    Ref<IDisplayableViewProvider> ProviderFor(DisplayableType type) const;

    Ref<Transform> windowViewProviderParent;
    Ref<Transform> screenProviderParent;
};

struct ViewIdentifier {
    static void Describe(TypeBuilder<ViewIdentifier> type);

    std::string ViewType;
    std::string Key;
};

struct CacheGroup {
    static void Describe(TypeBuilder<CacheGroup> type);

    std::string Name;
    std::vector<ViewIdentifier> ViewKeys;
};

/// Named lists of views to cache.
class CacheGroups final : public Asset {
public:
    static void Describe(TypeBuilder<CacheGroups> type);

    /// Null when there is none.
    const CacheGroup* Get(std::string_view name) const;

private:
    std::vector<CacheGroup> list;
};

}  // namespace Quorvel
