// Small settings by key, kept in one file of the data folder and read on first use. A value of another kind than the
// one asked for reads as the fallback. Any thread may call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Preferences {

bool Has(std::string_view key);
int32_t GetInt(std::string_view key, int32_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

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
