// The notification badges of one view, which a screen checks all at once.
#pragma once

#include "runtime/Object.h"

namespace Quorvel {

class IUINotification : public virtual Object {
public:
    /// Shows or hides the badge, as things now stand.
    virtual void Check() = 0;
};

class IUINotificationsContainer : public virtual Object {
public:
    virtual void RegisterUiNotification(const Ref<IUINotification>& badge) = 0;
    virtual void UnRegisterUiNotification(const Ref<IUINotification>& badge) = 0;
    virtual void Check() = 0;
};

}  // namespace Quorvel
