// The game's side of the missing-internet check: the blocking dialog that reports the missing connection until a
// retry finds it again, and the reachability manager that shows it.
#pragma once

#include "ui/connection/InternetReachability.h"

namespace Tarnwick {

using namespace Quorvel;

struct InternetConnectionErrorDialogData final : AInternetConnectionErrorDialogData {
    InternetConnectionErrorDialogData();
};

class InternetConnectionErrorDialog final : public ADialog<AInternetConnectionErrorDialogData> {
public:
    static void Describe(TypeBuilder<InternetConnectionErrorDialog> type);

    /// The retry becomes the button's only action.
    void UpdateData(Ref<AInternetConnectionErrorDialogData> data) override;

private:
    Task<> OnShow(Ref<AInternetConnectionErrorDialogData> data) override;
    /// Coming back from the device's network settings retries at once.
    void OnPause(bool paused) override;

    Ref<UIButton> button;
    Ref<AInternetConnectionErrorDialogData> Data;
};

class InternetReachabilityManager final : public AInternetReachabilityManager {
public:
    static void Describe(TypeBuilder<InternetReachabilityManager> type);

protected:
    Ref<AInternetConnectionErrorDialogData> NewDialogData() const override {
        return Make<InternetConnectionErrorDialogData>();
    }
};

}  // namespace Tarnwick
