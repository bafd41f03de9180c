// Registers the spline component.
#pragma once

namespace Quorvel {

void RegisterGeometry();

}  // namespace Quorvel
