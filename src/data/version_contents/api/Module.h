// Makes the messages of the version-content service known to the JSON mapper.
#pragma once

namespace Quorvel {

void RegisterVersionContentApi();

}  // namespace Quorvel
