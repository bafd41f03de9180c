// Reads all content with the modules that are registered, and writes what the game ships ready-made.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

struct BakeReport {
    /// Each begins with file and line. One fault does not hide those of other rows and assets.
    std::vector<std::string> Faults;
    /// Registered subclasses that a field of some table could hold, and that no row uses.
    std::vector<std::string> UnusedKinds;
    size_t RowCount = 0;
    size_t AssetCount = 0;
};

/// The rows of every table, by the table's name, as the bake read them.
using BakedRows = OrderedMap<std::string, std::vector<Ref<Object>>>;
/// Reports one fault; the text begins with the place, as Tables::WhereIs gives it.
using BakeFault = std::function<void(const std::string&)>;
/// A rule between the fields of rows that their type descriptions cannot state. It runs after all tables are read.
using BakeCheck = std::function<void(const BakedRows& rows, const BakeFault& fail)>;
void AddBakeCheck(BakeCheck check);

/// Writes <output>/tables/<key>.json, even when there are faults.
BakeReport Bake(const std::filesystem::path& output);

}  // namespace Quorvel
