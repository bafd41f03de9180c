// The base of a row of the settings window. The window makes the row's data afresh and hands it in every time it
// opens, and clears the row when it closes.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Quorvel {

template <class TData>
class ASettingsComponent : public Behaviour {
public:
    virtual void InitializeComponent(TData newData) { data = std::move(newData); }
    virtual void OnClear() {}

protected:
    TData data{};
};

}  // namespace Quorvel
