// Base of the components that show something in the current language, from their creation on and again whenever it
// changes.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Event.h"

namespace Quorvel {

class LanguageFollower : public Behaviour {
public:
    /// Shows it anew, and raises OnChanged if that made a difference.
    void LoadString();

    Event<> OnChanged;

protected:
    /// True when something changed.
    virtual bool ShowLanguage() = 0;

    void OnCreated() override;
    void OnStart() override;

private:
    bool TryFollow();

    bool following = false;
};

}  // namespace Quorvel
