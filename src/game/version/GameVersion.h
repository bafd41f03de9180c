// The line that names the running build: application version, build number and server type.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"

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

private:
    std::string Line() const;

    Ref<Label> versionText;
    std::string version;
    std::string buildNumber;
    std::string connectionType;
    std::string variant;
};

}  // namespace Tarnwick
