/*
 * Answers which content version a client plays on and hands out the definition tables. A version
 * check writes the client's version, data version and variant into the session, and a later
 * content load stamps its content with that data version, so the check comes first for a client.
 * The server's own build skips it and loads with a session set to -1.
 */
#include "server/version_contents/VersionContentService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace VersionContentServiceConstants;

VersionContentService::VersionContentService(Ref<IVersionRepository> versionRepository,
                                             std::vector<DefinitionSource> definitions)
    : AService(SERVICE_ID), versionRepository(std::move(versionRepository)), definitions(std::move(definitions)) {
    RegisterAction(LOAD_VERSION_CONTENT, &VersionContentService::LoadVersionContent);
    RegisterAction(CHECK_VERSION, &VersionContentService::CheckVersionOfOldClient);
    RegisterAction(LOAD_VERSION_CONTENT_DIFFERENCE, &VersionContentService::LoadVersionContentDifference);
    RegisterAction(CHECK_VERSION2, &VersionContentService::CheckVersion);
}

// Each call makes a new content object and awaits the sources one after another, in their given
// order. With no sources the content is empty.
Task<Ref<LoadVersionContentResult>> VersionContentService::LoadVersionContent(Ref<Session> session) {
    const auto content = Make<VersionContent>(session->DataVersion);
    for (const DefinitionSource& addTable : definitions) co_await addTable(content);

    const auto result = Make<LoadVersionContentResult>();
    result->VersionContent = content;
    co_return result;
}

Task<Ref<CheckVersionResult>> VersionContentService::CheckVersion(Ref<Session> session,
                                                                  Ref<CheckVersionRequest2> request) {
    const auto entries = co_await versionRepository->Get(request->Version);
    // Leaves before the session is touched, and keeps the maximum below from being taken of an
    // empty list.
    if (entries.empty()) {
        Log::Error(Format("version [{0}] not found!", request->Version));
        co_return Result::Failure("Version " + request->Version + " not found");
    }
    // One client version can have several entries: content versions 3, 7 and 5 give 7.
    const auto newest = *std::ranges::max_element(entries, {}, [](const auto& entry) { return entry->ContentVersion; });
    session->ClientVersion = request->Version;
    session->DataVersion = newest->ContentVersion;
    session->DataVariant = request->Variant ? request->Variant->Variant : "";

    const auto result = Make<CheckVersionResult>();
    result->Version = GameVersion::FromVersion(*newest);
    result->DataVariant = session->DataVariant;
    co_return result;
}

// Lifts the old request into the new form, so both actions share one lookup and change the session
// alike.
Task<Ref<CheckVersionResult>> VersionContentService::CheckVersionOfOldClient(Ref<Session> session,
                                                                             Ref<CheckVersionRequest> request) {
    const auto converted = Make<CheckVersionRequest2>();
    converted->Version = request->Version;
    converted->Variant = VariantInfo::FromVariant(request->DataVariant);
    return CheckVersion(session, converted);
}

// Compares nothing: every name the client sends comes back as UseBaked with its own baked hash,
// and no names give no differences.
Ref<LoadVersionContentDifferenceResult> VersionContentService::LoadVersionContentDifference(
    const Ref<Session>&, const Ref<LoadVersionContentDifferenceRequest>& request) {
    const auto result = Make<LoadVersionContentDifferenceResult>();
    for (const auto& [name, hashes] : request->LocalContentHashes) {
        result->Differences.Add(name,
                                {.Operation = VersionContentDifferenceOperation::UseBaked, .Hash = hashes.BakedHash});
    }
    return result;
}

}  // namespace Tarnwick
