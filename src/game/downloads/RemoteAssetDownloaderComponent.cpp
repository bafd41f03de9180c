/*
 * Polls the downloader on every update and mirrors the running download into a text and a bar.
 * Each of the three controls is optional and skipped when it is not set.
 */
#include "game/downloads/RemoteAssetDownloaderComponent.h"

#include "game/downloads/RemoteBundlesDownloader.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void RemoteAssetDownloaderComponent::Describe(TypeBuilder<RemoteAssetDownloaderComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(label), FIELD(fillImage), FIELD(root));
}

void RemoteAssetDownloaderComponent::OnUpdate() {
    const auto details = RemoteBundlesDownloader::DownloadDetails();
    // Switched before the early return, so that the root also hides once the details are gone.
    if (root) root->SetActive(static_cast<bool>(details));
    if (!details) return;

    // The member string is refilled in place instead of building a new one each update.
    text.clear();
    text += details->LabelBeingDownloaded;
    text += " \n ";
    text += details->SizeProgress();
    if (label) SetLocalized(label, text);
    if (fillImage) fillImage->SetFillAmount(details->Progress());
}

}  // namespace Tarnwick
