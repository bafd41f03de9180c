// The line that names the running build: application version, build number and server type. Where the texts are
// loaded it reads in the player's language, and follows a change of it.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {
class ITextsApi;
}

namespace Tarnwick {

using namespace Quorvel;

/// What the build process writes: the build number.
struct GameVersionConfig : Object {
    std::string BuildNumber;

    static void Describe(TypeBuilder<GameVersionConfig> type);
};

/// Version: 1.4.2 (318) production
class GameVersionComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<GameVersionComponent> type);

    void SetVersion();
    /// Only once a game context is registered.
    void SetVariant();
    void SetVersionText();
    /// None when the build wrote no such file.
    static Ref<GameVersionConfig> GetAppVersionConfig();

protected:
    void OnDestroyed() override;

private:
    void ShowInLanguage();
    /// "1.4.2 (318) production"
    std::string Numbers() const;
    std::string Line() const;
    std::string Line(const Ref<ITextsApi>& texts) const;

    Ref<Label> versionText;
    std::string version;
    std::string buildNumber;
    std::string connectionType;
    std::string variant;
};

}  // namespace Tarnwick
