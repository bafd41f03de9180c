// Small settings by key, kept in one file of the data folder and read on first use. A value of another kind than the
// one asked for, or one that its reader cannot take, is damaged: it reads as the fallback and is set aside (see
// SetAsideDamaged), so that it stops no later start either. Any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Preferences {

bool Has(std::string_view key);
int32_t GetInt(std::string_view key, int32_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

/// Hands the text stored under `key` to `read`, which throws on a text that it cannot take. False when nothing is
/// stored there, and when the value was damaged and has been set aside.
bool ReadText(std::string_view key, const std::function<void(const std::string&)>& read);
/// The value that `read` makes of the text stored under `key`, as ReadText reads it:
///     Preferences::Parse<DateTime>(key, [](const std::string& text) { return DateTime::Parse(text); })
template <typename T, typename Read>
std::optional<T> Parse(std::string_view key, Read&& read) {
    std::optional<T> value;
    ReadText(key, [&](const std::string& text) { value.emplace(read(text)); });
    return value;
}
/// Removes a damaged value: the file as it stands is first kept beside itself as preferences.json.damaged (then
/// .damaged2, ...), and a warning names the file and the key. It never shows the value, which may be a secret.
void SetAsideDamaged(std::string_view key);

void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void Delete(std::string_view key);
void DeleteAll();

/// Writes the file, off the main thread, if anything changed. The window also saves on pausing and quitting.
void Save();
/// Drops what is in memory, saved or not; the next use reads the file again.
void Unload();

}  // namespace Quorvel::Preferences
