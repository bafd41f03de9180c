// Short messages over the interface that go away by themselves. A new one sends the last away.
#pragma once

#include <string>
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace Quorvel {

enum class ToastType : int32_t { Default, Success, Warning, Error };
ENUM_NAMES(ToastType, Default, Success, Warning, Error);

class IToastManager : public virtual Object {
public:
    /// `message` is already localised. The simple look has no icon.
    virtual void ShowToast(std::string message, ToastType toastType = ToastType::Default, bool isSimple = false) = 0;
};

}  // namespace Quorvel
