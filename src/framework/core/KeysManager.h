// The deployment settings in the process environment. Nothing is cached, and an unset variable reads as empty.
#pragma once

#include <string>
#include <string_view>

namespace Quorvel {

enum class ApplicationFlags : int32_t;

class KeysManager {
public:
    static constexpr const char* KEY_MODE = "MODE";
    static constexpr const char* KEY_ENV = "ENV";
    static constexpr const char* KEY_STAGE = "STAGE";
    static constexpr const char* KEY_GAME = "GAME";
    static constexpr const char* KEY_SETTINGS = "SETTINGS";
    static constexpr const char* KEY_DIR_SOURCES = "SOURCES";
    static constexpr const char* KEY_DIR_ROOT = "SERVICES_DIR_ROOT";
    static constexpr const char* KEY_DIR_LOG = "SERVICES_DIR_LOG";
    static constexpr const char* KEY_REQUEST_SAFE_MODE = "REQUEST_SAFE_MODE";
    static constexpr const char* KEY_BUS_TOPIC = "BUS_TOPIC";
    static constexpr const char* KEY_CIPHER_AUTH = "AUTH_CIPHER_KEY";
    static constexpr const char* KEY_CIPHER = "CIPHER_KEY";

    /// Names of flags in any letter case, joined by commas, or a number.
    static ApplicationFlags ApplicationMode();
    static std::string Env() { return Get(KEY_ENV); }
    static std::string Stage() { return Get(KEY_STAGE); }
    static std::string Game() { return Get(KEY_GAME); }
    static std::string SettingsUri() { return Get(KEY_SETTINGS); }
    static std::string DirSources() { return Get(KEY_DIR_SOURCES); }
    static std::string DirRoot() { return Get(KEY_DIR_ROOT); }
    static std::string DirLog() { return Get(KEY_DIR_LOG); }
    static std::string BusTopic() { return Get(KEY_BUS_TOPIC); }
    /// The key of the session token's cipher.
    static std::string CipherAuth() { return Get(KEY_CIPHER_AUTH); }
    static std::string CipherSettings() { return Get(KEY_CIPHER); }
    static bool RequestSafeMode();
    /// "?key=", the game key, "-" and the environment key, each key URL-encoded: how an upload route names the game.
    static std::string KeyQuery();

    static void SetBusTopic(const std::string& value) { Set(KEY_BUS_TOPIC, value); }
    static void SetCipherAuth(const std::string& value) { Set(KEY_CIPHER_AUTH, value); }
    static void SetRequestSafeMode(bool value) { Set(KEY_REQUEST_SAFE_MODE, value ? "True" : "False"); }

    /// Expands "{env}", "{game}" and "{name}", in that order.
    static std::string Replace(std::string_view value);

    static std::string Get(const char* variable);
    /// An empty value unsets the variable.
    static void Set(const char* variable, const std::string& value);
};

}  // namespace Quorvel
