/*
 * Serves the game settings on the client, fetching them from the version content on demand and
 * keeping the reference for later calls. The update, quit and pause hooks have nothing to do.
 */
#include "game_logic/settings/client/SettingsApi.h"

#include "framework/core/CommonLocator.h"
#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

class SettingsApi final : public ISettingsApi {
public:
    Ref<GameSettingsDefinition> Game() override {
        if (gameSettings) return gameSettings;

        // A failed lookup is not remembered: the call throws, and the next one looks again, so it
        // can succeed once the content is there.
        if (const auto content = CommonLocator::Get<IVersionContent>())
            gameSettings = content->FirstOrDefault<GameSettingsDefinition>();
        if (!gameSettings) throw InvalidOperationException("Failed to find game settings.");
        return gameSettings;
    }

    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}

private:
    Ref<GameSettingsDefinition> gameSettings;
};

}  // namespace

Ref<ISettingsApi> MakeSettingsApi() {
    return Make<SettingsApi>();
}

}  // namespace Tarnwick
