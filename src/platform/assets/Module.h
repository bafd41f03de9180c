// Sets up content: the layers, the text assets and the short forms of the platform's values.
#pragma once

#include <string>
#include <vector>

namespace Quorvel {

void RegisterAssets();

namespace Assets {
/// The keys of the text assets under content/files.
std::vector<std::string> FileKeys();
}  // namespace Assets

}  // namespace Quorvel
