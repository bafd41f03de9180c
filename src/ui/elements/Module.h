// Registers the buttons, images, widgets and bars, the action register and the dialog manager.
#pragma once

namespace Quorvel {

void RegisterInterfaceElements();

}  // namespace Quorvel
