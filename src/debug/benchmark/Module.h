// Registers the types of the benchmark scene.
#pragma once

namespace Tarnwick {

void RegisterBenchmark();

}  // namespace Tarnwick
