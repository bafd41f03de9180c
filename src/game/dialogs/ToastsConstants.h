// The localisation keys of the common error and status messages that many screens show as toasts or in dialogs.
// Readers localise them before showing them; the keys themselves never change with the language.
#pragma once

#include <string_view>

namespace Tarnwick {

struct ToastsConstants {
    static constexpr std::string_view FailedToPurchaseReviveTextId = "Toasts/FailedToPurchaseRevive";
    static constexpr std::string_view FailedToFinishStageTextId = "Toasts/FailedToFinishStage";
    /// Where a save found no room on the disk.
    static constexpr std::string_view DiskFullTextId = "Toasts/DiskFull";
    static constexpr std::string_view FailedToPurchaseTextId = "Toasts/FailedToPurchase";
    static constexpr std::string_view PurchasePending = "Toasts/PurchasePending";
    static constexpr std::string_view AdClaimFailedTextId = "Toasts/AdClaimFailed";
    static constexpr std::string_view EnergyClaimFailedTextId = "Toasts/EnergyClaimFailed";
    static constexpr std::string_view ProblemWithClaimingTextId = "Toasts/ProblemWithClaiming";
    static constexpr std::string_view ErrorDuringLoadingUserTextId = "Toasts/ErrorDuringLoadingUser";
    static constexpr std::string_view ErrorSomethingWentWrongTextId = "Errors/SomethingWentWrong";
    static constexpr std::string_view ErrorButtonRestartTextId = "Errors/ButtonRestart";
    static constexpr std::string_view ShopUnlocksAtLevel4TextId = "Toasts/ShopUnlocksAtLevel4";
    static constexpr std::string_view NotEnoughResourcesTextId = "UI/States/Shared/NotEnoughResources";
};

}  // namespace Tarnwick
