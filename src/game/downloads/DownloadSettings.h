// Which labels the bundle downloader fetches when, and how far beyond the player's last chapter it reaches. The
// game settings' asset-download entry gives them; without one the defaults hold.
#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

using namespace Quorvel;

struct AssetDownloadDefinition;

struct DefaultDownloadSettings final : Object {
    /// A new object each call.
    static Ref<DefaultDownloadSettings> Default();
    static Ref<DefaultDownloadSettings> FromAssetDownloadDefinition(const AssetDownloadDefinition& definition);

    static void Describe(TypeBuilder<DefaultDownloadSettings> type);

    /// Chapters beyond the player's last that the foreground plan fetches.
    int32_t RequiredLevelsToDownloadFromCurrentChapter = 1;
    /// Chapters beyond the player's last that the background plan fetches.
    int32_t LevelsToDownloadInBackground = 3;
    /// Fetched once at start to see whether the bundle server answers.
    std::string TestLabel = "test";
    /// Kept for the settings' log; no plan reads it.
    std::vector<std::string> LabelsToDownloadBeforeIntro{"intro"};
    /// What the start-up, the after-tutorial and the home screen's plans need.
    std::vector<std::string> LabelsToDownloadAfterIntro{"music",  "icons",   "sfx", "font",    "elemental",
                                                        "actors", "default", "ui",  "sprites", "liveops"};
};
using IDownloadSettings = DefaultDownloadSettings;

}  // namespace Tarnwick
