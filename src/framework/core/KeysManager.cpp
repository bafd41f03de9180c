#include "framework/core/KeysManager.h"

#include <cstdlib>
#include <mutex>

#include "framework/core/ApplicationManager.h"
#include "framework/core/NetHelper.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

/// The C library does not guard the environment against a write during a read.
std::mutex environmentMutex;

}  // namespace

ApplicationFlags KeysManager::ApplicationMode() {
    const std::string mode = Get(KEY_MODE);
    return mode.empty() ? ApplicationFlags::Undefined : ParseEnum<ApplicationFlags>(mode, true);
}

std::string KeysManager::KeyQuery() {
    return "?key=" + EncoderHelper::UrlEncode(Game()) + "-" + EncoderHelper::UrlEncode(Env());
}

bool KeysManager::RequestSafeMode() {
    const std::string value = Get(KEY_REQUEST_SAFE_MODE);
    return !value.empty() && Parse<bool>(value);
}

std::string KeysManager::Replace(std::string_view value) {
    std::string expanded = Text::Replace(value, "{env}", Env());
    expanded = Text::Replace(expanded, "{game}", Game());
    return Text::Replace(expanded, "{name}", ApplicationManager::Name());
}

std::string KeysManager::Get(const char* variable) {
    const std::lock_guard lock(environmentMutex);
    const char* value = std::getenv(variable);
    return value ? value : "";
}

void KeysManager::Set(const char* variable, const std::string& value) {
    const std::lock_guard lock(environmentMutex);
    if (value.empty()) {
        unsetenv(variable);
    } else {
        setenv(variable, value.c_str(), 1);
    }
}

}  // namespace Quorvel
