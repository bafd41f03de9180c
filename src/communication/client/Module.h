// Makes the client's side of the connection known to templates.
#pragma once

namespace Quorvel {

void RegisterCommunication();

}  // namespace Quorvel
