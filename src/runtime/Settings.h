// The addresses, keys and server type of content/settings.yaml, which is read at first use. A key is the dotted path
// to a value: Settings::Get("server.type"). Any thread may call.
//
// A developer's own settings.local.yaml beside it, ignored by git and never shipped, is read over it when present: its
// "developer" section turns on the cheats (developer.cheats), sells the real-money offers at no price
// (developer.free_purchases) and holds the debug menu's access code (developer.debug_menu_code), which is never logged
// or shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/Format.h"

namespace Quorvel::Settings {

/// None when the key is missing or its value is empty: either way it is not configured.
std::optional<std::string> Find(std::string_view key);

inline std::string Get(std::string_view key, std::string_view fallback = {}) {
    return Find(key).value_or(std::string(fallback));
}

/// A number or a boolean. A malformed value raises the format error.
template <class T>
T GetAs(std::string_view key, T fallback = {}) {
    const auto text = Find(key);
    return text ? Parse<T>(*text) : fallback;
}

/// Whether the developer's own setting developer.cheats turns the cheats on; off when it is absent.
inline bool CheatsEnabled() {
    return GetAs<bool>("developer.cheats", false);
}

/// Whether the developer's own setting developer.free_purchases offers the real-money items at no price, although the
/// game's settings take no payments; off when it is absent, so that a shipped game offers none of them.
inline bool FreePurchasesEnabled() {
    return GetAs<bool>("developer.free_purchases", false);
}

/// Takes another file, and the settings.local.yaml beside it, in place of those found in the nearest content folder
/// above the program.
void Load(const std::string& path);

/// Goes back to the files of the nearest content folder, read again at the next use.
void Load();

/// Gives a key another value for as long as it lives, over whatever is loaded. The latest one holds.
class Override {
public:
    Override(std::string key, std::string value);
    Override(const Override&) = delete;
    ~Override();

    const std::string Key;
    const std::string Value;
};

}  // namespace Quorvel::Settings
