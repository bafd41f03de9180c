// The in-process server's side of the game data tables. It ships with the very tables that the client has baked in, so
// it tells the client to use those.
#pragma once

#include "communication/dispatch/AService.h"
#include "data/version_contents/DataRepository.h"
#include "data/version_contents/api/ServiceMessages.h"
#include "game_logic/session/shared/Session.h"

namespace Tarnwick {

class IVersionRepository : public virtual Object {
public:
    /// The entries for exactly that client version.
    virtual Task<std::vector<Ref<ISupportedVersion>>> Get(std::string clientVersion) = 0;
};

/// Adds one table, as it is in the content's data version.
using DefinitionSource = std::function<Task<>(Ref<VersionContent> content)>;

template <class TDefinition>
DefinitionSource SourceOf(Ref<IDefinitionDataRepositoryRead<TDefinition>> repository) {
    return BindAsync(
        [](Ref<IDefinitionDataRepositoryRead<TDefinition>> rows, Ref<VersionContent> content) -> Task<> {
            content->Add(co_await rows->GetAll(content->DataVersion()));
        },
        std::move(repository));
}

class VersionContentService final : public AService<Session> {
public:
    VersionContentService(Ref<IVersionRepository> versionRepository, std::vector<DefinitionSource> definitions);

    /// Every table of the session's data version, in the order of the sources.
    Task<Ref<LoadVersionContentResult>> LoadVersionContent(Ref<Session> session);

private:
    Task<Ref<CheckVersionResult>> CheckVersion(Ref<Session> session, Ref<CheckVersionRequest2> request);
    Task<Ref<CheckVersionResult>> CheckVersionOfOldClient(Ref<Session> session, Ref<CheckVersionRequest> request);
    Ref<LoadVersionContentDifferenceResult> LoadVersionContentDifference(
        const Ref<Session>& session, const Ref<LoadVersionContentDifferenceRequest>& request);

    const Ref<IVersionRepository> versionRepository;
    const std::vector<DefinitionSource> definitions;
};

}  // namespace Tarnwick
