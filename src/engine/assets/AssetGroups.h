// The data side of the engine layer's asset loading: the descriptor of an asset, named groups of descriptors with an
// optional template, the scene-resident registry of groups, a usage counter for each group, the store of directly
// referenced assets and a string-keyed cache of loaded ones. Main thread only. The asset package has addressable
// assets of its own; these are the engine layer's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour/BaseBehaviour.h"
#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"

namespace Quorvel::Engine {

class IAsset : public virtual Object {
public:
    virtual const std::string& Key() const = 0;
    /// The stored asset key, or the key when none is stored.
    virtual const std::string& AssetKey() const = 0;
    virtual const std::string& FallbackAssetKey() const = 0;
    virtual const std::string& Path() const = 0;
    /// The short class name of the loader that serves it.
    virtual const std::string& Loader() const = 0;
    virtual bool EnableCache() const = 0;
};

class AssetData final : public IAsset {
public:
    static void Describe(TypeBuilder<AssetData> type);

    AssetData() = default;
    AssetData(std::string key, std::string path, std::string loader, bool enableCache, std::string fallbackAssetKey);
    AssetData(std::string key, std::string assetKey, std::string path, std::string loader, bool enableCache,
              std::string fallbackAssetKey);

    const std::string& Key() const override { return key; }
    const std::string& AssetKey() const override { return assetKey.empty() ? key : assetKey; }
    const std::string& FallbackAssetKey() const override { return fallbackAssetKey; }
    const std::string& Path() const override { return path; }
    const std::string& Loader() const override { return loader; }
    bool EnableCache() const override { return enableCache; }
    std::string ToString() const;

    std::string key;
    std::string assetKey;
    std::string fallbackAssetKey;
    std::string path;
    std::string loader;
    bool enableCache = false;
};

struct AssetGroupTemplate {
    static void Describe(TypeBuilder<AssetGroupTemplate> type);

    /// A descriptor whose key and asset key are the template's key and then `key`.
    Ref<AssetData> Get(const std::string& key) const;

    Ref<AssetData> templateData;
};

/// Counts how often each listed key of a group is asked for.
class AssetGroupMonitoring {
public:
    AssetGroupMonitoring() = default;
    /// Throws ArgumentException for a key listed twice.
    AssetGroupMonitoring(std::string groupKey, const std::vector<Ref<AssetData>>& entries);

    /// Keys that are not listed are not counted.
    void RecordUsage(const std::string& key);
    /// "key - count" lines; without `fullReport`, only the keys used.
    std::string GenerateReport(bool fullReport) const;
    void PrintReport(bool fullReport) const;
    /// To the data folder, under the group's key or a made-up name, with ".txt".
    void SaveReport(bool fullReport) const;

private:
    std::string groupKey;
    std::string defaultFileType = ".txt";
    std::string defaultFileName;
    OrderedMap<std::string, int32_t> assetUsageMap;
};

class AssetGroup : public virtual Object {
public:
    static void Describe(TypeBuilder<AssetGroup> type);

    const std::string& GroupKey() const { return groupKey; }
    int32_t Version() const { return version; }
    const std::vector<Ref<AssetData>>& Data() const { return datas; }

    /// Every key when the template serves.
    bool Contains(const std::string& key) const;
    /// A listed descriptor first, else the template's; counted when monitored.
    Ref<IAsset> Get(const std::string& key);
    /// Changes nothing.
    void Merge(const std::vector<Ref<AssetData>>&) {}
    /// The usage counter of a monitored group, made with its first use.
    const AssetGroupMonitoring* Monitoring() const { return monitoring ? &*monitoring : nullptr; }

    std::string groupKey;
    bool enableTemplate = false;
    bool enableMonitoring = false;
    AssetGroupTemplate template_;
    std::vector<Ref<AssetData>> datas;
    int32_t version = 0;

private:
    std::optional<AssetGroupMonitoring> monitoring;
};

class AssetGroupPlatformSpecific final : public AssetGroup {
public:
    static void Describe(TypeBuilder<AssetGroupPlatformSpecific> type);
    int32_t Platform() const { return platform; }

    int32_t platform = 0;
};

class IAssetGroupManager : public virtual Object {
public:
    virtual void Init(const std::vector<Ref<AssetGroup>>& groups) = 0;
    virtual Ref<IAsset> Get(const std::string& assetKey) = 0;
    virtual Ref<IAsset> Get(const std::string& groupKey, const std::string& assetKey) = 0;
    virtual void AddGroup(const Ref<AssetGroup>& group) = 0;
    virtual void MergeGroup(const Ref<AssetGroup>& group) = 0;
    virtual void RemoveGroup(const Ref<AssetGroup>& group) = 0;
    /// Throws InvalidOperationException unless exactly one group has the key.
    virtual void RemoveGroup(const std::string& groupKey) = 0;
};

class AssetGroupManager final : public BaseBehaviour, public IAssetGroupManager {
public:
    static void Describe(TypeBuilder<AssetGroupManager> type);

    void Init(const std::vector<Ref<AssetGroup>>& groups) override;
    Ref<IAsset> Get(const std::string& assetKey) override;
    Ref<IAsset> Get(const std::string& groupKey, const std::string& assetKey) override;
    void AddGroup(const Ref<AssetGroup>& group) override;
    void MergeGroup(const Ref<AssetGroup>& group) override;
    void RemoveGroup(const Ref<AssetGroup>& group) override;
    void RemoveGroup(const std::string& groupKey) override;

    const std::vector<Ref<AssetGroup>>& Groups() const { return assetGroups; }

    std::vector<Ref<AssetGroup>> assetGroups;
    std::vector<Ref<AssetGroup>> assetGroupsAndroid;

protected:
    void OnAwake() override;

private:
    Ref<AssetGroup> FindGroup(const std::string& groupKey) const;
};

class IReferencesHolder : public virtual Object {
public:
    virtual bool Contains(const std::string& key) const = 0;
    virtual Ref<Object> Get(const std::string& key) const = 0;
};

/// Assets referenced directly by the scene, found by their keys. The first of a key wins.
class ReferencesHolder final : public BaseBehaviour, public IReferencesHolder {
public:
    static void Describe(TypeBuilder<ReferencesHolder> type);

    bool Contains(const std::string& key) const override { return cache.contains(key); }
    Ref<Object> Get(const std::string& key) const override;

    std::vector<Ref<Asset>> assets;
    std::vector<Ref<Asset>> assetsAndroid;

protected:
    void OnAwake() override;

private:
    void Fill(const std::vector<Ref<Asset>>& list, size_t& position, std::string_view missingMessage);

    OrderedMap<std::string, Ref<Object>> cache;
};

/// Loaded assets by key; a key is added once.
class AssetsCache {
public:
    using Table = OrderedMap<std::string, Ref<Object>>;

    /// Throws ArgumentException for a key that is there.
    void Add(const std::string& key, Ref<Object> asset);
    void Remove(const std::string& key) { cache->erase(key); }
    bool Contains(const std::string& key) const { return cache->contains(key); }
    bool ContainsObject(const Ref<Object>& asset) const;
    /// The first key that holds the object.
    std::optional<std::string> GetKey(const Ref<Object>& asset) const;
    /// Throws KeyNotFoundException for a missing key and InvalidCastException for another kind; a null entry is none.
    template <class T>
    Ref<T> Get(const std::string& key) const {
        return Cast<T>(GetObject(key));
    }
    Ref<Object> GetObject(const std::string& key) const;
    /// Empties the table, and then uses a new one.
    void Clear();
    /// The table itself, which a Clear leaves empty and stops using.
    std::shared_ptr<const Table> Cache() const { return cache; }

private:
    std::shared_ptr<Table> cache = std::make_shared<Table>();
};

}  // namespace Quorvel::Engine
