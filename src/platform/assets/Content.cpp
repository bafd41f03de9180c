/*
 * Finds named entries in the YAML files below the content root without parsing more than is asked
 * for. IndexOf scans a folder's files line by line to learn which file holds which name; FindAll
 * then parses just those files, and Find and Lineage build on it. Indexes and parsed documents are
 * kept in one shared library until the root or the added files change, when Forget drops them and
 * calls the registered hooks.
 */
#include "platform/assets/Content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/OrderedMap.h"
#include "runtime/Text.h"

namespace Quorvel {

// Works from the end, since the base comes last: "Orc*3(Unit)" first gives Base "Unit", then Count
// "3" from "Orc*3", then Name "Orc". Parts that are absent stay empty.
Heading Heading::Parse(std::string_view key) {
    Heading heading;
    if (const size_t open = key.rfind('('); open != key.npos && key.ends_with(')')) {
        heading.Base = Text::Trim(key.substr(open + 1, key.size() - open - 2));
        key = key.substr(0, open);
    }
    if (const size_t star = key.rfind('*'); star != key.npos) {
        heading.Count = Text::Trim(key.substr(star + 1));
        key = key.substr(0, star);
    }
    heading.Name = Text::Trim(key);
    return heading;
}

namespace Content {
namespace {

namespace fs = std::filesystem;

/// The files that hold each top-level name.
using FolderIndex = OrderedMap<std::string, std::vector<std::string>>;

struct Library {
    Options Settings;
    fs::path Root;
    std::map<std::string, std::string> AddedFiles;
    std::map<std::string, FolderIndex, std::less<>> Folders;
    std::map<std::string, ContentNode> Documents;
    OrderedMap<std::string, std::function<void()>> ForgetHooks;
    int64_t Opened = 0;
};

// Never destroyed, so code that runs at exit can still use it.
Library& library = *new Library;

// Options, root, added files, hooks and the count of reads survive. The hooks run after both
// caches are empty, so one that reads content again gets fresh data.
void Forget() {
    library.Folders.clear();
    library.Documents.clear();
    for (const auto& [name, forget] : library.ForgetHooks) forget();
}

fs::path DefaultRoot() {
    if (const char* given = std::getenv("TARNWICK_CONTENT")) return given;
    std::error_code error;
    // Climbs from the program's folder to the file system's root, where no relative part is left.
    // If the link cannot be read, the path is empty and the loop is skipped.
    for (fs::path folder = fs::read_symlink("/proc/self/exe", error); folder.has_relative_path();) {
        folder = folder.parent_path();
        if (fs::exists(folder / "content/layers.yaml", error)) return folder / "content";
    }
    return "content";
}

/// The key that a line opens at the top level; empty when it opens none.
std::string_view TopLevelKey(std::string_view line) {
    if (line.empty() || std::string_view(" \t\r#-]}").find(line[0]) != line.npos) return {};
    // A quoted key may itself hold a colon: "a: b" in quotes gives a: b whole.
    if (line[0] == '"' || line[0] == '\'') return line.substr(1, line.find(line[0], 1) - 1);
    const size_t colon = line.find(": ");
    if (colon != line.npos) return line.substr(0, colon);
    // For a key with nothing after it, the last colon ends the name, so "Orc:" gives "Orc" even
    // with a carriage return behind it.
    return line.substr(0, line.rfind(':'));
}

const FolderIndex& IndexOf(std::string_view folder) {
    if (const auto known = library.Folders.find(folder); known != library.Folders.end()) return known->second;
    FolderIndex index;
    for (const std::string& path : ListFiles(folder)) {
        if (!path.ends_with(".yaml")) continue;
        std::istringstream lines(ReadText(path).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            const std::string_view key = TopLevelKey(line);
            if (key.empty()) continue;
            auto& files = index[Heading::Parse(key).Name];
            // Files are scanned one at a time, so looking at the last path is enough to list a
            // file once, however often it repeats the name.
            if (files.empty() || files.back() != path) files.push_back(path);
        }
    }
    for (auto& [name, files] : index) {
        const auto isOnDisk = [](const std::string& path) { return !library.AddedFiles.contains(path); };
        // Hiding goes name by name: a disk file loses only the names that an added file also holds
        // and keeps its others.
        if (!std::ranges::all_of(files, isOnDisk)) std::erase_if(files, isOnDisk);
    }
    return library.Folders.emplace(folder, std::move(index)).first->second;
}

}  // namespace

Options& GetOptions() {
    return library.Settings;
}

const fs::path& Root() {
    if (library.Root.empty()) library.Root = DefaultRoot();
    return library.Root;
}

void SetRoot(fs::path folder) {
    library.Root = std::move(folder);
    Forget();
}

void AddFile(std::string path, std::string text) {
    library.AddedFiles[std::move(path)] = std::move(text);
    Forget();
}

void RemoveAddedFiles() {
    // With nothing added, the caches are still right and are kept.
    if (!std::exchange(library.AddedFiles, {}).empty()) Forget();
}

void SetForgetHook(std::string name, std::function<void()> forget) {
    library.ForgetHooks[name] = std::move(forget);
}

Reads CountReads() {
    return {.Opened = library.Opened, .Parsed = ContentNode::ParsedCount()};
}

std::vector<std::string> ListFiles(std::string_view folder) {
    std::vector<std::string> paths;
    std::error_code missing;
    ++library.Opened;
    for (const auto& file : fs::recursive_directory_iterator(Root() / folder, missing)) {
        const std::string path = file.path().lexically_relative(Root()).generic_string();
        // A disk file with the path of an added one is skipped here, so the path is listed once,
        // by the loop below.
        if (file.is_regular_file() && !library.AddedFiles.contains(path)) paths.push_back(path);
    }
    for (const auto& [path, text] : library.AddedFiles) {
        // The slash keeps "templates" from matching "templates2/a.yaml".
        if (path.starts_with(std::string(folder) + "/")) paths.push_back(path);
    }
    std::ranges::sort(paths);
    return paths;
}

std::optional<std::string> ReadText(const std::string& path) {
    // Added files come first and are not counted, as they never touch the disk.
    if (const auto added = library.AddedFiles.find(path); added != library.AddedFiles.end()) return added->second;
    ++library.Opened;
    const std::ifstream file(Root() / path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

ContentNode ReadFile(const std::string& path) {
    if (const auto known = library.Documents.find(path); known != library.Documents.end()) return known->second;
    const ContentNode document = ContentNode::Parse(ReadText(path).value_or(""), "content/" + path);
    return library.Documents[path] = document;
}

std::vector<std::string> Names(std::string_view folder) {
    return IndexOf(folder).Keys();
}

bool Contains(std::string_view folder, std::string_view name) {
    return IndexOf(folder).contains(name);
}

std::vector<ContentEntry> FindAll(std::string_view folder, std::string_view name) {
    std::vector<ContentEntry> entries;
    for (const std::string& path : IndexOf(folder).GetOr(name)) {
        const ContentNode document = ReadFile(path);
        for (const auto& [key, body] : document.Entries()) {
            // A cheap test that spares most keys the parsing. "OrcKing" passes it for "Orc", so
            // the exact name is compared next.
            if (!key.Text().starts_with(name)) continue;
            if (Heading heading = Heading::Parse(key.Text()); heading.Name == name)
                entries.push_back({heading, key, body});
        }
    }
    return entries;
}

std::optional<ContentEntry> Find(std::string_view folder, std::string_view name) {
    const auto entries = FindAll(folder, name);
    if (entries.empty()) return std::nullopt;
    if (entries.size() > 1) entries[1].Key.Fail("\"" + entries[1].Name + "\" is also at " + entries[0].Key.Where());
    return entries[0];
}

std::vector<ContentEntry> Lineage(std::string_view folder, std::string_view name) {
    std::vector<ContentEntry> lineage;
    for (auto entry = Find(folder, name); entry; entry = Find(folder, entry->Base)) {
        // With A(B) and B(A), the walk takes A, then B, and fails on meeting A again; without this
        // test it would never end.
        if (std::ranges::count(lineage, entry->Name, &Heading::Name) > 0) {
            entry->Key.Fail("\"" + entry->Name + "\" extends itself");
        }
        // Each base goes in front of what extends it: A(B) with B(C) ends as C, B, A.
        lineage.insert(lineage.begin(), *entry);
        // An asset may be named after its class: `Settings(Settings)`.
        if (entry->Base == entry->Name) break;
    }
    return lineage;
}

}  // namespace Content
}  // namespace Quorvel
