// Registers the language table, its messages and the components that follow the language.
#pragma once

namespace Quorvel {

void RegisterTexts();

}  // namespace Quorvel
