// Makes the dialogs and managers that report connection trouble known to templates.
#pragma once

namespace Quorvel {

void RegisterConnectionErrors();

}  // namespace Quorvel
