// The lifecycle of a test's own client feature: it does nothing each frame, at the quit or at the pause. A test's fake
// derives from IdleApi<ITheApi> and writes only what the test needs.
#pragma once

#include "communication/IApi.h"

namespace Tarnwick {

template <class Api>
class IdleApi : public Api {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
};

}  // namespace Tarnwick
