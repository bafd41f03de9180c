// Registers the navigation, the interface elements, the playables and the managers that the template "InterfaceRoot"
// holds.
#pragma once

namespace Quorvel {

void RegisterInterface();

}  // namespace Quorvel
