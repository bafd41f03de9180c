#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "Player.h"
#include "app/Startup.h"
#include "platform/device/Device.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/window/MainLoop.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// The object without the members of those names.
JsonValue Without(JsonValue object, const std::vector<std::string_view>& names) {
    std::erase_if(object.AsObject(),
                  [&](const JsonMember& member) { return std::ranges::count(names, member.Key) > 0; });
    return object;
}

/// One run of the game on a data folder, from its start to its end, as one run of the program is.
class GameRun {
public:
    explicit GameRun(const std::string& folder) {
        Device::SetDataFolder(folder);
        Display::SetSize(Display::DefaultSize);
        FrameLoop::Reset(1);
        StartGame();
    }
    GameRun(const GameRun&) = delete;
    ~GameRun() {
        Shutdown();
        Quorvel::ResetFramework();
    }

    /// Whether the start reached the home screen.
    bool ReachesHome() {
        try {
            player.Run("until MainState 20");
            return true;
        } catch (const PlayFailure&) {
            return false;
        }
    }

    /// What the player keeps from one start to the next: all that `state` shows but the energy, which comes back with
    /// time, and the battle, which is over.
    JsonValue Progress() const {
        JsonValue state = Without(player.State(), {"battle", "windows"});
        state.Set("currencies", Without(state["currencies"], {"Energy"}));
        return state;
    }

    Player player{1};
};

/// A player past the tutorial, at the third level with the gear and the wallet that it earned, in a data folder that
/// each case copies.
class DamagedPreferences : public testing::Test {
protected:
    DamagedPreferences() {
        {
            GameRun first(grown.Path());
            first.player.Run("autoplay BattleState 60");
            first.player.Run("autoplay MainState");
        }
        // What an intact restart shows, where the home screen may open a feature more.
        GameRun again(grown.Path());
        EXPECT_TRUE(again.ReachesHome());
        progress = again.Progress();
    }

    /// Values by key, where none removes the key.
    using Changes = std::vector<std::pair<std::string, std::optional<JsonValue>>>;

    /// A copy of the grown player's folder whose preferences.json holds each value under its key, or lacks the key.
    std::string Damaged(const Changes& changes) {
        Files::Flush();
        auto& folder = copies.emplace_back(std::make_unique<TemporaryFolder>());
        fs::copy(grown.Path(), folder->Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string file = *folder / "preferences.json";
        JsonValue preferences = JsonValue::Parse(Files::Read(file));
        for (const auto& [key, value] : changes) {
            preferences = Without(preferences, {key});
            if (value) preferences.Set(key, *value);
        }
        Files::Write(file, preferences.ToString());
        return folder->Path();
    }

    Quorvel::SteppedRun stepped{1};
    Quorvel::Diagnostics::Capture quiet;
    TemporaryFolder grown;
    std::vector<std::unique_ptr<TemporaryFolder>> copies;
    JsonValue progress;
};

// Every preference that a start reads, damaged in each way: the start reaches the home screen with the player's
// progress, or refuses naming preferences.json and the key and starts the next time. A value of the wrong kind, or a
// text that its reader cannot take, is set aside with a warning that names the file and the key, and the file as it was
// is kept; no intact table is blamed.
TEST_F(DamagedPreferences, NoneStopsEveryStartOrBlamesAnIntactTable) {
    struct Key {
        std::string Name;
        JsonValue WrongText;
        JsonValue WrongType;
        /// Whether the game parses the text, and so sees that the wrong one is damaged.
        bool IsParsed = false;
        /// What the other preferences hold, or lack, where a start reads the key only then.
        Changes Beside;
    };
    const auto parsed = [](std::string name) { return Key{std::move(name), "x", JsonValue::NewArray(), true}; };
    const auto number = [](std::string name) { return Key{std::move(name), 99999, "x"}; };
    const auto text = [](std::string name) { return Key{std::move(name), "x", JsonValue::NewArray()}; };
    // Without an account token a start looks for the login of an older version.
    const Changes noAccount{{"__offline__server_account_login_token__", std::nullopt}};
    const auto withoutAccount = [&](Key key, Changes beside = {}) {
        key.Beside = noAccount;
        key.Beside.insert(key.Beside.end(), beside.begin(), beside.end());
        return key;
    };
    const std::vector<Key> keys{
        parsed("__device_key__"),
        parsed("__server_types__"),
        parsed("__offline__server_login_token__"),
        parsed("__offline__server_account_login_token__"),
        withoutAccount(parsed("__offline__server_user_id__")),
        withoutAccount(number("isLogged")),
        // A blank id would be offered to the upgrade, which refuses it, at every start.
        withoutAccount(Key{"accountID", " ", JsonValue::NewArray(), true}, {{"isLogged", 1}}),
        parsed("tmpUserProfile"),
        parsed("loading_time_reached_phases"),
        parsed("ShopSequentialTimerMark_Tmp"),
        text("loading_time_last_app_version"),
        number("UserKEY"),
        number("StartupLanguageId"),
        number("InitializedAppSent"),
        number("loading_time_first_run"),
        number("Settings_MusicToggle"),
        number("Settings_MusicVolume"),
        number("Settings_SoundsToggle"),
        number("Settings_SoundsVolume"),
        number("Settings_Notifications"),
        number("Settings_Vibrations"),
        number("fps_low_setting"),
        number("fps_smooth_setting"),
        number("ShopSequentialTimerIndex_Tmp"),
    };
    struct Damage {
        std::string Name;
        std::optional<JsonValue> Value;
        bool IsSeen;
    };
    for (const Key& key : keys) {
        for (const auto& [damage, value, isSeen] : std::vector<Damage>{{"a wrong text", key.WrongText, key.IsParsed},
                                                                       {"a wrong type", key.WrongType, true},
                                                                       {"removed", std::nullopt, false}}) {
            SCOPED_TRACE(key.Name + ", " + damage);
            Changes changes = key.Beside;
            changes.emplace_back(key.Name, value);
            const std::string folder = Damaged(changes);
            const std::string file = folder + "/preferences.json";
            const Quorvel::Diagnostics::Capture log;
            {
                GameRun start(folder);
                if (start.ReachesHome()) {
                    EXPECT_EQ(start.Progress().ToString(), progress.ToString());
                } else {
                    EXPECT_THAT(Player::DescribeScreen(), HasSubstr(file));
                    EXPECT_THAT(Player::DescribeScreen(), HasSubstr(key.Name));
                    GameRun again(folder);
                    EXPECT_TRUE(again.ReachesHome()) << Player::DescribeScreen();
                    EXPECT_EQ(again.Progress().ToString(), progress.ToString());
                }
            }
            for (const std::string& error : log.Errors()) {
                EXPECT_THAT(error, testing::Not(HasSubstr("Table")));
                EXPECT_THAT(error, testing::Not(HasSubstr("could not start")));
            }
            EXPECT_EQ(log.Contains("The preference '" + key.Name + "' in " + file + " cannot be read"), isSeen);
            if (!isSeen) continue;
            const auto kept = Files::TryRead(file + ".damaged");
            EXPECT_TRUE(kept) << "The file as it was is kept";
            if (kept) EXPECT_EQ(JsonValue::Parse(*kept)[key.Name], value);
            EXPECT_NE(JsonValue::Parse(Files::Read(file))[key.Name], value) << "The damaged value is set aside";
        }
    }
}

}  // namespace
}  // namespace Tarnwick
