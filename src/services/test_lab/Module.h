// Registers the test manager and the parts that a template plugs into it.
#pragma once

namespace Quorvel {

void RegisterTestLab();

}  // namespace Quorvel
