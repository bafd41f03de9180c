// The YAML files under content/. A folder is indexed by a scan for its top-level keys, and a file is parsed when one of
// its entries is first wanted, so start-up pays only for what it shows. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/assets/ContentNode.h"

namespace Quorvel {

/// A key of the form "Name", "Name(Base)" or "Name*3(Base)".
struct Heading {
    static Heading Parse(std::string_view key);

    std::string Name;
    std::string Base;
    /// What follows the '*', if there is one.
    std::string Count;
};

struct ContentEntry : Heading {
    ContentNode Key;
    ContentNode Body;
};

namespace Content {

/// How strictly content is read. The bake listens for keys in order to check them.
struct Options {
    /// For tests that register only some modules: a template's components of unknown classes are left out.
    bool SkipUnknownComponents = false;
    /// Where the bake wrote the tables. With none, they are made from their YAML on demand.
    std::filesystem::path BakedFolder;
    std::function<void(const ContentNode& key)> OnAssetKey;
    std::function<void(const ContentNode& key)> OnTextKey;
};

Options& GetOptions();

/// Unless set: $TARNWICK_CONTENT, else the nearest content/ above the program.
const std::filesystem::path& Root();
/// These forget everything that was loaded. An empty path goes back to the default root.
void SetRoot(std::filesystem::path folder);
/// Adds a file that exists only in memory, such as "templates/test.yaml"; it hides entries of the same name on disk.
void AddFile(std::string path, std::string text);
void RemoveAddedFiles();
/// `forget` is called whenever what was loaded must be dropped.
void SetForgetHook(std::string name, std::function<void()> forget);

/// The paths from the root of the files in and below a folder, sorted.
std::vector<std::string> ListFiles(std::string_view folder);
std::optional<std::string> ReadText(const std::string& path);
/// A null node for a missing file.
ContentNode ReadFile(const std::string& path);

/// What content has taken from the disk since the start: the files opened and the folders listed under the root, and
/// the YAML documents parsed. A battle's frames take none.
struct Reads {
    int64_t Opened = 0;
    int64_t Parsed = 0;

    int64_t Total() const { return Opened + Parsed; }
};
Reads CountReads();

/// The names of a folder's top-level entries, in file order. Nothing is parsed.
std::vector<std::string> Names(std::string_view folder);
bool Contains(std::string_view folder, std::string_view name);
/// Fails when two files hold the name.
std::optional<ContentEntry> Find(std::string_view folder, std::string_view name);
/// For an entry that may be spread over files.
std::vector<ContentEntry> FindAll(std::string_view folder, std::string_view name);
/// The entry and those it extends, the furthest base first; that one's Base names no entry. Fails on a circle.
std::vector<ContentEntry> Lineage(std::string_view folder, std::string_view name);

}  // namespace Content
}  // namespace Quorvel
