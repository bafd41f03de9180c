// Redirections that lead nowhere: none can be taken, and a redirect does nothing. Whether a button that leads to one
// is shown is up to the test.
#pragma once

#include "ui/extension/Redirections.h"

namespace Quorvel {

class NoRedirections final : public IUiRedirectionManager {
public:
    bool CanRedirect(const std::string&) override { return false; }
    bool IsVisible(const std::string&) override { return visible; }
    Task<bool> Redirect(std::string, Ref<IDisplayableSwitcher>, Boxed) override { co_return false; }
    Ref<IRedirection> GetRedirection(const std::string&) const override { return nullptr; }
    void RegisterRedirection(const Ref<IRedirection>&) override {}
    void UnregisterRedirection(const std::string&) override {}

    /// Answered for every placement.
    bool visible = true;
};

}  // namespace Quorvel
