// The smallest complete displayable, to start a new one from.
#pragma once

#include "ui/navigation/Displayable.h"

namespace Quorvel {

class EmptyView : public GameView {};

class EmptyViewController : public ViewController<EmptyView> {
public:
    std::string OnGetViewKey() const override { return "EmptyView"; }
};

class EmptyState : public Displayable<EmptyViewController> {};

}  // namespace Quorvel
