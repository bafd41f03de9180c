/*
 * Builds the downloader's settings, either as plain defaults or from an asset-download definition.
 * The numbers and the test label are copied over as they are, while the foreground labels arrive
 * as one text and are split into a list.
 */
#include "game/downloads/DownloadSettings.h"

#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

Ref<DefaultDownloadSettings> DefaultDownloadSettings::Default() {
    return Make<DefaultDownloadSettings>();
}

Ref<DefaultDownloadSettings> DefaultDownloadSettings::FromAssetDownloadDefinition(
    const AssetDownloadDefinition& definition) {
    const auto settings = Make<DefaultDownloadSettings>();
    settings->RequiredLevelsToDownloadFromCurrentChapter = definition.RequiredLevelsToDownloadFromCurrentChapter;
    settings->LevelsToDownloadInBackground = definition.LevelsToDownloadInBackground;
    settings->TestLabel = definition.TestLabel;
    // The definition has no say in this list; it is the same in both ways of building the
    // settings.
    settings->LabelsToDownloadBeforeIntro = {"intro"};
    // Nothing is trimmed and empty pieces stay: the text is taken as the data gives it.
    settings->LabelsToDownloadAfterIntro.clear();
    // "ui;sfx" gives two labels and "ui;;sfx" three, the middle one empty. An empty text leaves
    // the list empty, without falling back on the header's defaults.
    if (!definition.LabelsToDownloadInForegroundAfterIntro.empty())
        settings->LabelsToDownloadAfterIntro = Text::Split(definition.LabelsToDownloadInForegroundAfterIntro, ';');
    return settings;
}

void DefaultDownloadSettings::Describe(TypeBuilder<DefaultDownloadSettings> type) {
    type.Fields(FIELD(RequiredLevelsToDownloadFromCurrentChapter), FIELD(LevelsToDownloadInBackground),
                FIELD(TestLabel), FIELD(LabelsToDownloadBeforeIntro), FIELD(LabelsToDownloadAfterIntro));
}

}  // namespace Tarnwick
