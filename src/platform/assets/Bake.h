// Reads all content with the modules that are registered, and writes what the game ships ready-made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quorvel {

struct BakeReport {
    /// Each begins with file and line. One fault does not hide those of other rows and assets.
    std::vector<std::string> Faults;
    /// Registered subclasses that a field of some table could hold, and that no row uses.
    std::vector<std::string> UnusedKinds;
    size_t RowCount = 0;
    size_t AssetCount = 0;
};

/// Writes <output>/tables/<key>.json, even when there are faults.
BakeReport Bake(const std::filesystem::path& output);

}  // namespace Quorvel
