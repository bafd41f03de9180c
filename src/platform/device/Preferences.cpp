#include "platform/device/Preferences.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/device/Device.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/JsonValue.h"

namespace Quorvel::Preferences {
namespace {

using Values = std::map<std::string, JsonValue, std::less<>>;

struct Store {
    std::recursive_mutex Mutex;  // A warning about the file may reach a log that reads a preference.
    std::optional<Values> Loaded;
    bool IsChanged = false;
    bool MayOverwrite = true;
};

Store& store = *new Store;

std::string FilePath() {
    return Device::DataFolder() + "/preferences.json";
}

/// Keeps a file that cannot be read, under a name that no earlier one has.
void SetAside(const std::string& reason) {
    std::optional<std::string> aside;
    try {
        aside = Files::SetAside(FilePath());
    } catch (const FolderInUseException&) {
        // Another copy of the game has the folder: the file is its business.
    }
    store.MayOverwrite = aside.has_value();
    Diagnostics::Warning("The preferences cannot be read (" + reason + "). " +
                         (aside ? "The file is kept as " + *aside + "." : "Changes will not be saved."));
}

Values& LoadedValues() {
    if (store.Loaded) return *store.Loaded;
    store.Loaded.emplace();
    try {
        const JsonValue json = JsonValue::Parse(Files::TryRead(FilePath()).value_or("{}"));
        for (const auto& [key, value] : json.AsObject()) (*store.Loaded)[key] = value;
    } catch (const Exception& error) {
        SetAside(error.Message);
    }
    return *store.Loaded;
}

JsonValue Get(std::string_view key) {
    const std::lock_guard lock(store.Mutex);
    const auto found = LoadedValues().find(key);
    return found == LoadedValues().end() ? JsonValue() : found->second;
}

void Set(std::string_view key, JsonValue value) {
    const std::lock_guard lock(store.Mutex);
    JsonValue& stored = LoadedValues()[std::string(key)];
    store.IsChanged |= stored != value;
    stored = std::move(value);
}

}  // namespace

bool Has(std::string_view key) {
    return !Get(key).IsNull();
}

int32_t GetInt(std::string_view key, int32_t fallback) {
    const JsonValue value = Get(key);
    if (value.IsNull()) return fallback;
    const bool fits = value.IsInteger() && value.AsWideInteger() >= INT32_MIN && value.AsWideInteger() <= INT32_MAX;
    if (fits) return static_cast<int32_t>(value.AsInteger());
    SetAsideDamaged(key);
    return fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const JsonValue value = Get(key);
    if (value.IsNull()) return fallback;
    if (value.IsNumber()) return static_cast<float>(value.AsNumber());
    SetAsideDamaged(key);
    return fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const JsonValue value = Get(key);
    if (value.IsNull()) return std::string(fallback);
    if (value.IsString()) return value.AsString();
    SetAsideDamaged(key);
    return std::string(fallback);
}

bool ReadText(std::string_view key, const std::function<void(const std::string&)>& read) {
    const JsonValue value = Get(key);
    if (value.IsNull()) return false;
    try {
        if (!value.IsString()) throw FormatException("The value is no text.");
        read(value.AsString());
        return true;
    } catch (const std::exception&) {
        // What the reader says may quote the value, which may be a secret: the copy kept aside holds it.
        SetAsideDamaged(key);
        return false;
    }
}

void SetAsideDamaged(std::string_view key) {
    bool mayCopy = false;
    JsonValue damaged;
    {
        const std::lock_guard lock(store.Mutex);
        const auto found = LoadedValues().find(key);
        if (found == LoadedValues().end()) return;
        damaged = found->second;
        mayCopy = store.MayOverwrite;
    }
    // Outside the lock: the copy waits for the saves queued before it, whose ends may take the lock.
    std::optional<std::string> copy;
    std::string unkept;
    try {
        if (mayCopy) copy = Files::KeepCopyAside(FilePath());
    } catch (const FolderInUseException&) {
        // Another copy of the game has the folder: nothing of this one's is saved there.
    } catch (const Exception& error) {
        unkept = " (" + error.Message + ")";
    }
    {
        // A value set meanwhile is no damaged one.
        const std::lock_guard lock(store.Mutex);
        const auto found = LoadedValues().find(key);
        if (found != LoadedValues().end() && found->second == damaged) {
            LoadedValues().erase(found);
            store.IsChanged = true;
        }
    }
    Diagnostics::Warning(
        "The preference '" + std::string(key) + "' in " + FilePath() + " cannot be read and is removed; " +
        (copy ? "the file as it was is kept as " + *copy + "." : "no copy could be kept" + unkept + "."));
    Save();
}

void SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void SetFloat(std::string_view key, float value) {
    Set(key, std::isfinite(value) ? value : 0.0f);
}
void SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}

void Delete(std::string_view key) {
    const std::lock_guard lock(store.Mutex);
    store.IsChanged |= LoadedValues().erase(std::string(key)) > 0;
}

void DeleteAll() {
    const std::lock_guard lock(store.Mutex);
    LoadedValues().clear();
    store.IsChanged = true;
}

namespace {

/// A write that fails says so and leaves the values marked as changed, so that the next save tries again.
Task<> Write(std::string path, std::string text) {
    try {
        co_await Files::SaveAsync(path, std::move(text), Files::Readers::OwnerOnly);
    } catch (const FolderInUseException&) {
        // Saved once this copy has the folder; meanwhile the other copy's choices stand.
        const std::lock_guard lock(store.Mutex);
        store.IsChanged = true;
    } catch (...) {
        Diagnostics::ReportException(std::current_exception(), "The preferences could not be saved to " + path);
        const std::lock_guard lock(store.Mutex);
        store.IsChanged = true;
    }
}

}  // namespace

void Save() {
    const std::lock_guard lock(store.Mutex);
    if (!store.MayOverwrite || !std::exchange(store.IsChanged, false)) return;
    JsonValue json = JsonValue::NewObject();
    for (const auto& [key, value] : LoadedValues()) json.Set(key, value);
    // Login tokens lie here beside the key that protects them.
    Write(FilePath(), json.ToString(Formatting::Indented)).Forget();
}

void Unload() {
    const std::lock_guard lock(store.Mutex);
    store.Loaded.reset();
    store.IsChanged = false;
    store.MayOverwrite = true;
}

}  // namespace Quorvel::Preferences
