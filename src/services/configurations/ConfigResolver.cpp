/*
 * Keeps raw configuration entries in one cache and the objects built from them in another, and
 * answers reads from both. GetObject looks for a built object first, then has Find search the raw
 * entries. UpdateAsync fetches through GetListAsync, which the resolvers fill from the service
 * with a stored snapshot, from the service alone or from JSON files. It stores the entries,
 * refreshes the built objects, tells the listeners and finally awaits the updated handler.
 * Registered module-stages decide what a full update asks for and which change messages count.
 */
#include "services/configurations/ConfigResolver.h"

#include <filesystem>

#include "engine/io/Storage.h"
#include "framework/caching/CacheFactory.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/CryptoHelper.h"
#include "framework/core/InstanceProvider.h"
#include "framework/io/FileSystem.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/configurations/ConfigurationServices.h"

namespace Quorvel {
namespace {

std::string Joined(const std::vector<ModuleStageID>& ids, std::string_view separator) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty()) text += separator;
        text += id.ToString();
    }
    return text;
}

// The list must be present, as it is read without a check; callers ask Filters first.
bool Contains(const std::optional<std::vector<std::string>>& keys, const std::string& key) {
    return std::ranges::find(*keys, key) != keys->end();
}

// A missing list and an empty one both mean that every key passes.
bool Filters(const std::optional<std::vector<std::string>>& keys) {
    return keys && !keys->empty();
}

/// "*" asks a server for every segment; a client asks for its own.
std::optional<std::string> RequestSegment() {
    return ApplicationManager::IsServer() ? std::optional<std::string>("*") : std::nullopt;
}

std::vector<int32_t> IdsOf(const std::vector<ModuleStageID>& msIDs) {
    std::vector<int32_t> ids;
    for (const auto& ms : msIDs) ids.push_back(ms.id);
    return ids;
}

// Text that is missing or cannot be parsed gives an empty table, so callers never have to deal
// with null.
Ref<CustomTable> TableOf(const std::optional<std::string>& raw) {
    const auto table = raw ? CustomTable::TryParse(*raw) : nullptr;
    return table ? table : Make<CustomTable>();
}

}  // namespace

// --- Registration ---

std::string ConfigResolver::Name() const {
    return TypeOf(*this).Name();
}

void ConfigResolver::Register(const ModuleStage& fs, bool throwIfExists) {
    // A module without a stage is passed over without an error and stays unregistered.
    if (fs.Stage.empty()) return;
    const ModuleStageID id(fs);
    if (throwIfExists && IsRegistered(id)) {
        throw ArgumentException("fs",
                                Format("{0}: Trying to register duplicate module-stage: {1}", Name(), id.ToString()));
    }
    registeredModuleStages.push_back(id);
}

void ConfigResolver::Register(const ModuleStage& fs, ConfigListenerDelegate handler, const std::string& /*key*/) {
    // Handlers are kept by the id of the module-stage, and Refresh hands them the key concerned.
    listenerHandlers.Add(ModuleStageID(fs).id, std::move(handler));
}

void ConfigResolver::Register(UpdatedHandler handler) {
    // There is room for one handler; a later call replaces the earlier one.
    updatedHandler = std::move(handler);
}

bool ConfigResolver::IsRegistered(const ModuleStageID& id) const {
    return std::ranges::find(registeredModuleStages, id) != registeredModuleStages.end();
}

ConfigResolver::ConfigResolver()
    : cache(CacheFactory::Create<std::string, Ref<ModuleStageSegmentConfig>>("configsRaw", TimeSpan::Zero, {}, 128,
                                                                             false)),
      cacheEntities(CacheFactory::Create<std::string, Ref<ConfigEntity>>("configs", TimeSpan::Zero, {}, 128, false)) {}

std::vector<ConfigKey> ConfigResolver::Keys() const {
    std::vector<ConfigKey> keys;
    for (const auto& entry : cache->Values()) {
        const auto ms =
            std::ranges::find_if(registeredModuleStages, [&](const ModuleStageID& id) { return id.id == entry->id; });
        // Entries carry only an id, so one that matches no valid registered module-stage cannot be
        // named and is left out.
        if (ms == registeredModuleStages.end() || !ms->IsValid()) continue;
        keys.push_back({ms->ToModuleStage(), entry->segment, entry->key});
    }
    return keys;
}

// --- Reading ---

std::string ConfigResolver::Address(const std::string& module, const std::string& stage, const std::string& segment,
                                    const std::string& key) {
    return ConfigToken{module, stage, segment, key}.ToString();
}

std::string ConfigResolver::EntityKey(const ConfigToken& token, const TypeInfo& type) {
    // The type is part of the key, so one entry read as two types gives two separate objects.
    return "c:" + token.ToString() + "_t:" + type.FullName();
}

std::optional<std::string> ConfigResolver::Lookup(const std::string& address) const {
    const Ref<ModuleStageSegmentConfig> entry = cache->GetValue(address);
    if (!entry) return std::nullopt;
    // An entry without a value gives an empty string, which keeps it apart from an entry that is
    // not there.
    return entry->value.Value().value_or("");
}

// Searches the raw cache and throws only for a module-stage that is invalid or not registered, and
// only if asked to. A missing key of a registered module-stage gives an empty result even when
// throwIfNotExists is set.
std::optional<std::string> ConfigResolver::Find(const ConfigToken& token, bool throwIfNotExists, bool allowLoad) {
    const ModuleStageID id(token.Module, token.Stage);
    if (!id.IsValid() && throwIfNotExists) {
        throw ArgumentException("token", Format("{0}: Trying to get config entries for an invalid module-stage '{1}'!",
                                                Name(), id.ToString()));
    }
    const std::string address = token.ToString();
    const auto missing = [&](std::string message) {
        Log::Error(Format("{0}: Key '{1}' for token '{2}' does not exist!", Name(), token.Key, address));
        throw InvalidOperationException(std::move(message));
    };

    if (!ApplicationManager::IsServer()) {
        // The cache comes before the check of registration, so an entry already received is
        // returned either way. A client tries the exact segment alone and never fetches from here.
        if (auto found = Lookup(address)) return found;
        if (IsRegistered(id) || !throwIfNotExists) return std::nullopt;
        missing(
            Format("{0}: Cannot get values for module-stage '{1}' that was not registered!", Name(), id.ToString()));
    }

    if (auto found = Lookup(address)) return found;
    // With the default segment there is nothing to fall back to, and no fetch on demand is made.
    if (token.IsDefaultSegment()) {
        if (!IsRegistered(id) && throwIfNotExists) {
            missing(
                Format("{0}: Cannot get values for module-stage '{1}' that was not registered! Segment '{2}' and "
                       "key '{3}'.",
                       Name(), id.ToString(), token.Segment, token.Key));
        }
        return std::nullopt;
    }
    // A segment without its own entry takes that of the default segment, before any fetch is
    // considered.
    if (auto found = Lookup(token.ToStringWithDefaultSegment())) return found;
    // A fetch on demand needs at least one registered stage of the same module, so an unknown
    // module name does not reach the source.
    const bool sameModule = std::ranges::any_of(registeredModuleStages, [&](const ModuleStageID& registered) {
        return Text::EqualsIgnoreCase(registered.key, token.Module);
    });
    if (!IsRegistered(id) && allowLoad && sameModule) {
        // A server serves stages on demand: the caller waits for this one fetch.
        const auto fetch = UpdateAsync({id});
        MainThread::BlockUntil([&] { return fetch.IsCompleted(); });
        // The second search may not load again, so a stage that the fetch did not bring ends the
        // search instead of repeating it.
        return Find(token, throwIfNotExists, false);
    }
    if (!IsRegistered(id) && throwIfNotExists) {
        missing(
            Format("{0}: Cannot get values for module-stage '{1}' that was not registered! Segment '{2}' and key "
                   "'{3}'.",
                   Name(), id.ToString(), token.Segment, token.Key));
    }
    return std::nullopt;
}

std::optional<std::string> ConfigResolver::GetRaw(const ConfigToken& token, bool throwExIfNotExists) {
    return Find(token, throwExIfNotExists, true);
}

std::optional<std::string> ConfigResolver::GetRaw(const ModuleStage& ms, const std::string& segment,
                                                  const std::string& key, bool throwExIfNotExists) {
    return GetRaw(ConfigToken{ms.Key, ms.Stage, segment, key}, throwExIfNotExists);
}

std::optional<std::string> ConfigResolver::GetRaw(const ModuleStage& ms, const std::string& key) {
    return GetRaw(ConfigToken{ms.Key, ms.Stage, {}, key}, true);
}

Ref<Object> ConfigResolver::NewValue(const TypeInfo& type, const std::optional<std::string>& raw) {
    if (type.CanCreate() && !type.IsAbstract()) {
        auto created = type.Create();
        // A settings object is made even without an entry and then filled from an empty table.
        // Other types are read from JSON, and without an entry they are null.
        if (const auto config = As<IConfig>(created)) {
            config->FillFrom(*TableOf(raw));
            return created;
        }
    }
    if (!raw) return nullptr;
    return ObjectFromJson(*raw, type);
}

Ref<Object> ConfigResolver::GetObject(const TypeInfo& type, const ConfigToken& token, bool throwExIfNotExists) {
    const std::string entityKey = EntityKey(token, type);
    if (const Ref<ConfigEntity> entity = cacheEntities->GetValue(entityKey)) return entity->Value;
    const auto raw = Find(token, throwExIfNotExists, true);
    auto value = NewValue(type, raw);
    ConfigToken recorded = token;
    // Refresh filters and reads by the recorded token, so a section is recorded under its own key
    // rather than the requested one.
    if (const auto section = As<IConfigSection>(value)) recorded.Key = section->Key();
    // A null value is stored as well, so the next request takes it from the cache without a new
    // search.
    cacheEntities->Add(entityKey, Make<ConfigEntity>(ModuleStageID(token.Module, token.Stage).id, recorded, value));
    return value;
}

// --- Fetching ---

Task<bool> ConfigResolver::UpdateAsync() {
    // The list is passed by value, so a registration made while the fetch waits does not alter the
    // running update.
    return UpdateAsync(registeredModuleStages);
}

Task<bool> ConfigResolver::OnUpdateAsync(Ref<ConfigurationChangedMessage> message) {
    if (!message) co_return false;
    const ModuleStageID id = message->ID();
    // News of a module-stage that is not registered is answered with false and causes no fetch.
    if (!IsRegistered(id)) co_return false;
    co_return co_await UpdateAsync({id}, message->ConfigKeys());
}

void ConfigResolver::RunAsync(Task<> task) {
    ContinueWith(std::move(task), [](const Task<>& done) {
        if (!done.IsFaulted()) return;
        try {
            // Nobody awaits this task. Asking for its result throws the stored error again, which
            // is how it gets into the log.
            done.Result();
        } catch (const std::exception& error) {
            Log::Error(error, {}, {}, {}, {"RunAsync", "ConfigResolver"});
        }
    }).Forget();
}

void ConfigResolver::Refresh(const std::string& entityKey, const std::optional<std::vector<std::string>>& msKeys) {
    const Ref<ConfigEntity> entity = cacheEntities->GetValue(entityKey);
    if (!entity) return;
    if (Filters(msKeys) && !Contains(msKeys, entity->Key())) return;
    const auto raw = Find(entity->Token, false, true);
    // An entry that is missing or empty leaves the built object with its former values.
    if (raw && !raw->empty()) {
        if (const auto config = As<IConfig>(entity->Value)) {
            // Filling the same object lets everyone who holds it see the new values without asking
            // again.
            config->FillFrom(*TableOf(raw));
        } else {
            // Only settings objects are refreshed in place; anything else is read anew at its next request.
            cacheEntities->Remove(entityKey, false);
        }
    }
    // The flag is set when an update ends, so objects refreshed during the first load do not call
    // listeners.
    if (!initialized) return;
    for (const auto& [msId, handler] : listenerHandlers.Entries()) {
        // Handlers are started and not awaited, so a slow one does not hold up the other objects.
        // They are called whether or not the value differs from before.
        if (msId == entity->MsId && handler) RunAsync(handler(entity->Key()));
    }
}

Task<bool> ConfigResolver::UpdateAsync(std::vector<ModuleStageID> msIDs,
                                       std::optional<std::vector<std::string>> msKeys) {
    Log::TraceConditional("configurations", Format("Getting remote config for {0} registered modules:\n{1}",
                                                   msIDs.size(), Joined(msIDs, "\n")));
    if (msIDs.empty()) co_return false;

    // The destructor sets the flag on every way out from here on, whether by a return or an
    // exception, and after the refresh below has run.
    struct MarkInitialized {
        std::atomic<bool>& flag;
        ~MarkInitialized() { flag = true; }
    } const marker{initialized};

    const DateTime start = Clock::UtcNow();
    std::optional<ConfigList> received;
    // Only an exception leads to another attempt; an empty answer ends the loop. The limit is
    // checked before each attempt, so one that began in time may finish after it.
    while (Clock::UtcNow() - start <= RetryLimit) {
        std::exception_ptr failure;
        try {
            received = co_await GetListAsync(msIDs);
        } catch (...) {
            // The error is carried out of the handler because C++ does not allow co_await inside a
            // catch block, and the wait below needs it.
            failure = std::current_exception();
        }
        if (!failure) break;
        Log::Error(LoggedError(failure), {}, {}, {}, {"UpdateAsync", "ConfigResolver"});
        // Later failures change nothing here, as the first one has already set the result.
        firstFailedAttempt.TrySetResult();
        co_await TimerDelay(RetryWait);
    }
    // When the time runs out the caller gets false rather than the last error, and both caches
    // stay as they were.
    if (!received || received->empty()) co_return false;

    for (const auto& entry : *received) {
        if (!entry) continue;
        if (Filters(msKeys) && !Contains(msKeys, entry->key)) continue;
        // The address needs the names of module and stage, while an entry carries only an id, so
        // they are looked up among the requested ones.
        const auto ms = std::ranges::find_if(msIDs, [&](const ModuleStageID& id) { return id.id == entry->id; });
        const ModuleStageID owner = ms == msIDs.end() ? ModuleStageID() : *ms;
        cache->Add(Address(owner.key, owner.stage, entry->segment, entry->key), entry);
    }

    // This waits until all entries are stored, so that each object is read from the new set. An
    // error is caught per object and the others are still refreshed.
    for (const auto& entityKey : cacheEntities->Keys()) {
        try {
            Refresh(entityKey, msKeys);
        } catch (const std::exception& error) {
            Log::Error(error, "Config key '" + entityKey + "'", {}, {}, {"UpdateAsync", "ConfigResolver"});
        }
    }

    if (updatedHandler) {
        std::vector<ModuleStage> stages;
        for (const auto& id : msIDs) stages.push_back(id.ToModuleStage());
        // The handler finds both caches up to date, and the update is not complete until it has
        // finished. An empty key list tells it that no filter was given.
        co_await updatedHandler(std::move(stages), msKeys.value_or(std::vector<std::string>{}));
    }
    co_return true;
}

// --- The client's resolver ---

Task<std::optional<ConfigList>> ClientConfigResolver::GetStoredConfigs() {
    const auto storage = InstanceProvider::TryGet<IStorage>();
    if (!storage) co_return std::nullopt;
    std::optional<ConfigList> stored;
    try {
        const std::string text = co_await storage->LoadAsync(std::string(STORAGE_KEY));
        if (!text.empty()) stored = ConfigurationServiceInvoker::ParseList(text);
    } catch (const OperationCanceledException&) {
        // Cancellation is passed on, unlike a read error, which counts as having no snapshot.
        throw;
    } catch (const std::exception& error) {
        // A snapshot that cannot be read is as good as none: the service's answer will replace it.
        Log::Error(error, "The stored configuration cannot be read and is ignored", {}, {},
                   {"GetStoredConfigs", "ClientConfigResolver"});
        stored.reset();
    }
    co_return stored;
}

void ClientConfigResolver::SaveConfigs(const ConfigList& list) {
    try {
        const auto storage = InstanceProvider::Get<IStorage>();
        // The save is not awaited, so the fetched list is returned without waiting for storage.
        storage->SaveAsync(std::string(STORAGE_KEY), ConfigurationServiceInvoker::ToJson(list)).Forget();
    } catch (const std::exception& error) {
        Log::Warning(error, {}, {}, {}, {"SaveConfigs", "ClientConfigResolver"});
    }
}

int64_t ClientConfigResolver::Checksum(const std::optional<ConfigList>& list) {
    // The sum is taken over the list written out again by ToJson, the same form that SaveConfigs
    // stores. Without a snapshot it is 0.
    return list ? CryptoHelper::ComputeCrc32(ConfigurationServiceInvoker::ToJson(*list)) : 0;
}

Task<std::optional<ConfigList>> ClientConfigResolver::GetListAsync(std::vector<ModuleStageID> /*msIDs*/) {
    // All registered module-stages are requested, whichever were passed in. The snapshot is saved
    // whole under one key, so a partial list would drop the others from it.
    const std::vector<int32_t> ids = IdsOf(RegisteredModuleStages());
    const auto stored = co_await GetStoredConfigs();
    const auto service = InstanceProvider::Get<IConfigurationService>();
    auto answer = co_await service->GetListByIDsAsync(ids, RequestSegment(), Checksum(stored), nullptr);
    // Without a list from the service the snapshot stands. An exception from the service is not
    // caught here and leads to another attempt in UpdateAsync.
    if (!answer) co_return stored;
    SaveConfigs(*answer);
    co_return answer;
}

// --- The service alone ---

Task<std::optional<ConfigList>> RemoteConfigResolver::GetListAsync(std::vector<ModuleStageID> msIDs) {
    if (msIDs.empty()) co_return ConfigList{};
    const auto service = InstanceProvider::Get<IConfigurationService>();
    // No snapshot is kept here, so the checksum is always 0 and only the given ids are requested.
    co_return co_await service->GetListByIDsAsync(IdsOf(msIDs), RequestSegment(), 0, nullptr);
}

// --- Local files ---

LocalConfigResolver::LocalConfigResolver(const std::string& path)
    : configPath(std::filesystem::absolute(path).lexically_normal().string()), configPathParts(SplitPath(configPath)) {
    // A trailing separator leaves an empty last part. Without its removal the count would be one
    // too high, and GetListAsync would take the wrong folder for the module.
    if (!configPathParts.empty() && configPathParts.back().empty()) configPathParts.pop_back();
}

std::vector<std::string> LocalConfigResolver::SplitPath(std::string_view path) {
    // Starting with one empty part makes a leading separator count: "/cfg/shop" gives "", "cfg"
    // and "shop".
    std::vector<std::string> parts(1);
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

bool LocalConfigResolver::IsForbiddenPath(const std::vector<std::string>& parts) {
    // Whole parts are compared at any depth, so a folder named ".bin" shuts out its files while
    // "a.bin" does not.
    return std::ranges::any_of(parts, [](const std::string& part) { return part == ".bin" || part == ".obj"; });
}

Task<std::optional<ConfigList>> LocalConfigResolver::GetListAsync(std::vector<ModuleStageID> msIDs) {
    ConfigList result;
    if (msIDs.empty()) co_return result;
    // A folder that does not exist gives an empty list instead of an error.
    const std::vector<std::string> files =
        std::filesystem::is_directory(configPath)
            ? FileHelper::GetFiles(configPath, SearchOption::AllDirectories, "*.json")
            : std::vector<std::string>{};
    const size_t root = configPathParts.size();
    for (const auto& file : files) {
        const auto parts = SplitPath(file);
        if (IsForbiddenPath(parts)) continue;
        const auto read = co_await FileHelper::ReadStringAsync(file);
        const std::string text = Text::Trim(read.value_or(""));
        if (text.empty()) continue;
        // Text that starts with a bracket is read as a list and anything else as a table; an
        // unreadable table becomes an empty one.
        const std::string json = text.starts_with('[') ? CustomList::Parse(text)->ToJson() : TableOf(text)->ToJson();
        if (parts.size() < root + 2) continue;
        for (const auto& ms : msIDs) {
            // The first folder below the root names the module and the second the segment. With
            // the root "/cfg", the file "/cfg/shop/eu/prices.json" has module "shop", segment "eu"
            // and key "prices". The stage plays no part, so each requested stage of the module
            // gets its own entry from the same file.
            if (parts[root] != ms.key) continue;
            auto entry = Make<ModuleStageSegmentConfig>();
            entry->id = ms.id;
            entry->segment = parts[root + 1];
            entry->key = std::filesystem::path(file).stem().string();
            entry->value = Unknown(json);
            result.push_back(entry);
        }
    }
    co_return result;
}

}  // namespace Quorvel
