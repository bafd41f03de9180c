// The server's repositories of the game settings and of the small tables that belong to no feature.
#pragma once

#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"

namespace Tarnwick {

class GameSettingsDefinitionsRepository final : public ADefinitionRepository<GameSettingsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;

    /// The settings in force: the first row. Throws when there is none, since no rule can run without them.
    Ref<GameSettingsDefinition> GetDefault() const;
};
using IGameSettingsDefinitionsRepository = GameSettingsDefinitionsRepository;

class MinionFamilyDefinitionsRepository final : public ADefinitionRepository<MinionFamilyDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IMinionFamilyDefinitionsRepository = MinionFamilyDefinitionsRepository;

class MinigameDefinitionsRepository final : public ADefinitionRepository<MinigameDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IMinigameDefinitionsRepository = MinigameDefinitionsRepository;

class InfoDefinitionRepository final : public ADefinitionRepository<InfoDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IInfoDefinitionsRepository = InfoDefinitionRepository;

class LoadingTipDefinitionRepository final : public ADefinitionRepository<LoadingTipDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ILoadingTipDefinitionsRepository = LoadingTipDefinitionRepository;

}  // namespace Tarnwick
