/*
 * Finds assets by key, through groups of descriptions or through tables of loaded objects.
 * AssetGroupManager searches its groups in list order, and a group answers from its listed entries
 * before its template, counting requests if monitoring is on. ReferencesHolder indexes the assets
 * set on it once, in OnAwake, so its Get finds nothing earlier. AssetsCache is a separate table
 * that is filled by hand and refuses a second object under a key.
 */
#include "engine/assets/AssetGroups.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "platform/device/Device.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Guid.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel::Engine {

void AssetData::Describe(TypeBuilder<AssetData> type) {
    type.Fields(FIELD(key), FIELD(assetKey), FIELD(fallbackAssetKey), FIELD(path), FIELD(loader), FIELD(enableCache));
}

// Leaves assetKey empty; the longer constructor sets it.
AssetData::AssetData(std::string key, std::string path, std::string loader, bool enableCache,
                     std::string fallbackAssetKey)
    : AssetData(std::move(key), {}, std::move(path), std::move(loader), enableCache, std::move(fallbackAssetKey)) {}

AssetData::AssetData(std::string key, std::string assetKey, std::string path, std::string loader, bool enableCache,
                     std::string fallbackAssetKey)
    : key(std::move(key)),
      assetKey(std::move(assetKey)),
      fallbackAssetKey(std::move(fallbackAssetKey)),
      path(std::move(path)),
      loader(std::move(loader)),
      enableCache(enableCache) {}

std::string AssetData::ToString() const {
    return Format("AssetData - Key: {0}, Asset: {1}, Path: {2}, Loader: {3}, Enable Cache: {4}", key, assetKey, path,
                  loader, enableCache ? "True" : "False");
}

void AssetGroupTemplate::Describe(TypeBuilder<AssetGroupTemplate> type) {
    type.Fields(FIELD(templateData));
}

// The template's key acts as a prefix: "ui/" and a request for "icon" give "ui/icon" as both key
// and asset key. The result is a new object on every call and has no fallback.
Ref<AssetData> AssetGroupTemplate::Get(const std::string& key) const {
    if (!templateData) throw NullReferenceException("The group has no template.");
    const std::string full = templateData->key + key;
    return Make<AssetData>(full, full, templateData->path, templateData->loader, templateData->enableCache,
                           std::string());
}

// Takes the keys once, each with a count of 0, so entries added to the group later are not
// counted. Null entries are skipped, and a repeated key throws.
AssetGroupMonitoring::AssetGroupMonitoring(std::string groupKey, const std::vector<Ref<AssetData>>& entries)
    : groupKey(std::move(groupKey)), defaultFileName("AssetGroup_" + Guid::NewGuid().ToString()) {
    for (const auto& entry : entries) {
        if (!entry) continue;
        if (!assetUsageMap.emplace(entry->key, 0).second) {
            throw ArgumentException("An item with the same key has already been added. Key: " + entry->key);
        }
    }
}

// A key outside the initial table is ignored, so assets that only the template can supply do not
// appear in reports.
void AssetGroupMonitoring::RecordUsage(const std::string& key) {
    if (const auto found = assetUsageMap.find(key); found != assetUsageMap.end()) ++found->second;
}

std::string AssetGroupMonitoring::GenerateReport(bool fullReport) const {
    std::string report;
    for (const auto& [key, count] : assetUsageMap) {
        if (fullReport || count > 0) report += Format("{0} - {1}\n", key, count);
    }
    return report;
}

void AssetGroupMonitoring::PrintReport(bool fullReport) const {
    Log::Debug(GenerateReport(fullReport), {}, {}, {"PrintReport", "AssetGroupMonitoring"});
}

void AssetGroupMonitoring::SaveReport(bool fullReport) const {
    // The generated name is fixed when the monitor is made, so a group without a key saves to the
    // same path each time.
    const std::string name = groupKey.empty() ? defaultFileName : groupKey;
    Files::Write(Device::DataFolder() + "/" + name + defaultFileType, GenerateReport(fullReport));
}

void AssetGroup::Describe(TypeBuilder<AssetGroup> type) {
    // The member has a trailing underscore because template is a C++ keyword, so its described
    // name is given by hand.
    type.Fields(FIELD(groupKey), FIELD(enableTemplate), FIELD(enableMonitoring),
                type.Field("template", &AssetGroup::template_), FIELD(datas), FIELD(version));
}

// With the template enabled a group claims every key, listed or not. In the manager's search by
// asset key it therefore hides all groups after it.
bool AssetGroup::Contains(const std::string& key) const {
    return enableTemplate || std::ranges::any_of(datas, [&](const auto& entry) { return entry && entry->key == key; });
}

// The monitor is made on the first monitored request. A listed entry wins over the template, and
// without either the result is null.
Ref<IAsset> AssetGroup::Get(const std::string& key) {
    if (enableMonitoring) {
        if (!monitoring) monitoring.emplace(groupKey, datas);
        monitoring->RecordUsage(key);
    }
    const auto listed = std::ranges::find_if(datas, [&](const auto& entry) { return entry && entry->key == key; });
    if (listed != datas.end()) return *listed;
    return enableTemplate ? Ref<IAsset>(template_.Get(key)) : nullptr;
}

void AssetGroupPlatformSpecific::Describe(TypeBuilder<AssetGroupPlatformSpecific> type) {
    type.Base<AssetGroup>().Fields(FIELD(platform));
}

void AssetGroupManager::Describe(TypeBuilder<AssetGroupManager> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(assetGroups), FIELD(assetGroupsAndroid));
}

void AssetGroupManager::OnAwake() {
    OnDontDestroyOnLoad();
}

Ref<AssetGroup> AssetGroupManager::FindGroup(const std::string& groupKey) const {
    const auto found =
        std::ranges::find_if(assetGroups, [&](const auto& group) { return group && group->groupKey == groupKey; });
    return found == assetGroups.end() ? nullptr : *found;
}

// Only a higher version replaces a registered group: with version 3 in place, another 3 is skipped
// and a 4 takes over. The replacement goes to the end of the list, so it is then searched after
// the other groups.
void AssetGroupManager::Init(const std::vector<Ref<AssetGroup>>& groups) {
    for (const auto& group : groups) {
        if (!group) continue;
        const auto registered = FindGroup(group->groupKey);
        if (registered && registered->version >= group->version) continue;
        if (registered) std::erase(assetGroups, registered);
        assetGroups.push_back(group);
    }
}

Ref<IAsset> AssetGroupManager::Get(const std::string& assetKey) {
    if (assetKey.empty()) return nullptr;
    for (const auto& group : assetGroups) {
        if (group && group->Contains(assetKey)) return group->Get(assetKey);
    }
    return nullptr;
}

Ref<IAsset> AssetGroupManager::Get(const std::string& groupKey, const std::string& assetKey) {
    if (groupKey.empty() || assetKey.empty()) return nullptr;
    const auto group = FindGroup(groupKey);
    return group ? group->Get(assetKey) : nullptr;
}

// Does not look for a group with the same key; FindGroup then returns whichever stands first.
void AssetGroupManager::AddGroup(const Ref<AssetGroup>& group) {
    if (group) assetGroups.push_back(group);
}

// Unlike Init, it ignores versions: a group already registered under the key stays.
void AssetGroupManager::MergeGroup(const Ref<AssetGroup>& group) {
    if (group && !FindGroup(group->groupKey)) assetGroups.push_back(group);
}

void AssetGroupManager::RemoveGroup(const Ref<AssetGroup>& group) {
    // The list may contain null slots, and erasing a null reference would remove them.
    if (group) std::erase(assetGroups, group);
}

void AssetGroupManager::RemoveGroup(const std::string& groupKey) {
    const auto count =
        std::ranges::count_if(assetGroups, [&](const auto& group) { return group && group->groupKey == groupKey; });
    // With no match or with two, nothing is removed. Past this check FindGroup can only return the
    // one match.
    if (count != 1) throw InvalidOperationException("Sequence contains no matching element or more than one.");
    std::erase(assetGroups, FindGroup(groupKey));
}

void ReferencesHolder::Describe(TypeBuilder<ReferencesHolder> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(assets), FIELD(assetsAndroid));
}

// The position runs on from one list to the next and counts missing entries too: after three
// entries in the first list, the second starts at 3. The first asset stored under a key stays,
// since emplace does not overwrite.
void ReferencesHolder::Fill(const std::vector<Ref<Asset>>& list, size_t& position, std::string_view missingMessage) {
    for (const auto& asset : list) {
        if (!asset) {
            Log::Debug(Format(missingMessage, position), {}, {}, {"OnAwake", "ReferencesHolder"});
        } else {
            cache.emplace(asset->GetKey(), asset);
        }
        ++position;
    }
}

void ReferencesHolder::OnAwake() {
    OnDontDestroyOnLoad();
    size_t position = 0;
    Fill(assets, position, "ReferencesHolder - Missing reference at inxex [{0}]");
    if (!assetsAndroid.empty()) {
        Fill(assetsAndroid, position, "ReferencesHolder - Platform Specific Asset. Missing reference at inxex [{0}]");
    }
}

// An unknown key gives null here, whereas AssetsCache::GetObject throws.
Ref<Object> ReferencesHolder::Get(const std::string& key) const {
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : found->second;
}

void AssetsCache::Add(const std::string& key, Ref<Object> asset) {
    if (!cache->emplace(key, std::move(asset)).second) {
        throw ArgumentException("An item with the same key has already been added. Key: " + key);
    }
}

bool AssetsCache::ContainsObject(const Ref<Object>& asset) const {
    return GetKey(asset).has_value();
}

// Walks the whole table comparing identity, so an equal but distinct object is not found. For an
// object held under several keys, the first one reached is returned.
std::optional<std::string> AssetsCache::GetKey(const Ref<Object>& asset) const {
    for (const auto& [key, held] : *cache) {
        if (held.Identity() == asset.Identity()) return key;
    }
    return std::nullopt;
}

Ref<Object> AssetsCache::GetObject(const std::string& key) const {
    const auto found = cache->find(key);
    if (found == cache->end()) throw KeyNotFoundException("The given key '" + key + "' was not present.");
    return found->second;
}

void AssetsCache::Clear() {
    // Emptying the old table also empties it for anyone sharing the pointer; the fresh table then
    // keeps later additions apart from them.
    cache->clear();
    cache = std::make_shared<Table>();
}

}  // namespace Quorvel::Engine
