#include "app/Modules.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/Module.h"
#include "platform/animation/Module.h"
#include "platform/assets/Module.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/input/Input.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "platform/tween/Module.h"

namespace Tarnwick {
namespace {

void RegisterPlatform() {
    RegisterAssets();
    RegisterInput();
    RegisterRender();
    RegisterToolkit();
    RegisterAnimation();
    RegisterParticles();
    RegisterTweens();
    RegisterNavigation();
    RegisterPhysics();
    RegisterAudio();
}

void RegisterGameLogic() {
    RegisterGameDefinitions();
}

/// Start-up needs a table for every kind of definition, be it empty.
void DeclareTables() {
    for (const DefinitionType& type : AllowedDefinitionTypes()) Tables::Declare(*type.Row);
}

}  // namespace

void RegisterModules() {
    RegisterPlatform();
    RegisterGameLogic();

    DeclareTables();
}

}  // namespace Tarnwick
