// A countdown shown as a text: hours, minutes and seconds left.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/DateTime.h"

namespace Tarnwick {

using namespace Quorvel;

class ATimerView : public Behaviour {
public:
    /// A negative time shows as none left.
    virtual void SetTimer(TimeSpan remaining) = 0;
};

class TimerView final : public ATimerView {
public:
    static void Describe(TypeBuilder<TimerView> type);

    void SetTimer(TimeSpan remaining) override;

private:
    Ref<Label> timeText;
};

}  // namespace Tarnwick
