/*
 * Looks up text settings by dotted key. Find asks the overrides first, the latest winning, and
 * then the values flattened from YAML files, which are read when first needed from the nearest
 * content/settings.yaml at or above the program's folder. Loading a path replaces those values,
 * and loading without one forgets them until the next lookup that needs them. One mutex guards
 * this state.
 */
#include "runtime/Settings.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel::Settings {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::string, std::less<>>;

struct State {
    std::mutex mutex;
    std::optional<Values> loaded;
    std::vector<const Override*> overrides;
};

// Not destroyed, so that overrides and lookups still work during static destruction.
State& Shared() {
    static State& state = *new State;
    return state;
}

// A map {server: {port: 80}} becomes "server.port" with "80". Nulls leave no key, and a list makes
// as() throw, which ReadFile reports as invalid data.
void Flatten(const YAML::Node& node, const std::string& key, Values& values) {
    if (node.IsMap()) {
        for (const auto& entry : node)
            Flatten(entry.second, (key.empty() ? key : key + ".") + entry.first.Scalar(), values);
    } else if (!node.IsNull()) {
        values[key] = node.as<std::string>();
    }
}

Values ReadFile(const std::string& path) {
    try {
        Values values;
        Flatten(YAML::LoadFile(path), "", values);
        return values;
    } catch (const YAML::Exception& error) {
        throw InvalidDataException(Format("Could not read the settings in '{0}': {1}", path, error.what()));
    }
}

// The committed file, then the developer's own beside it, which is never committed or shipped and wins where both
// give a key.
Values ReadWithLocal(const fs::path& file) {
    Values values = ReadFile(file);
    std::error_code ignored;
    if (const auto local = file.parent_path() / "settings.local.yaml"; fs::exists(local, ignored)) {
        for (auto& [key, value] : ReadFile(local)) values[key] = std::move(value);
    }
    return values;
}

Values ReadNearestFile() {
    std::error_code ignored;
    // A failed read_symlink leaves an empty path and skips the loop. From /a/bin/game it tries
    // /a/bin, /a and /.
    for (fs::path place = fs::read_symlink("/proc/self/exe", ignored); place.has_relative_path();) {
        place = place.parent_path();
        if (const auto file = place / "content/settings.yaml"; fs::exists(file, ignored)) return ReadWithLocal(file);
    }
    return {};
}

std::string ValueOf(State& state, std::string_view key) {
    for (auto latest = state.overrides.rbegin(); latest != state.overrides.rend(); ++latest) {
        if ((*latest)->Key == key) return (*latest)->Value;
    }
    // Finding no file still stores an empty map, so the search is not repeated; an exception
    // stores nothing, so the next lookup tries again.
    if (!state.loaded) state.loaded = ReadNearestFile();
    const auto found = state.loaded->find(key);
    return found == state.loaded->end() ? "" : found->second;
}

}  // namespace

std::optional<std::string> Find(std::string_view key) {
    const std::lock_guard lock(Shared().mutex);
    std::string value = ValueOf(Shared(), key);
    // An empty value counts as unset, so an empty override hides the file's value.
    return value.empty() ? std::nullopt : std::optional(std::move(value));
}

void Load(const std::string& path) {
    // Read before locking, so a file that fails leaves the old values in place.
    Values values = ReadWithLocal(path);
    const std::lock_guard lock(Shared().mutex);
    Shared().loaded = std::move(values);
}

void Load() {
    const std::lock_guard lock(Shared().mutex);
    Shared().loaded.reset();
}

Override::Override(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {
    const std::lock_guard lock(Shared().mutex);
    Shared().overrides.push_back(this);
}

Override::~Override() {
    const std::lock_guard lock(Shared().mutex);
    // Removed by address, so overrides may end in any order.
    std::erase(Shared().overrides, this);
}

}  // namespace Quorvel::Settings
