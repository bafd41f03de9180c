#include "data/version_contents/TableStore.h"

#include <filesystem>
#include <mutex>

#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {
namespace {

struct Save {
    std::string Text;
    uint64_t Number;
};
using Saves = OrderedMap<std::string, Save>;

struct Store {
    std::recursive_mutex Mutex;
    int OpenBatches = 0;
    uint64_t SaveCount = 0;
    /// By path. A failed save is tried again only while it is the latest of its file.
    OrderedMap<std::string, uint64_t> LatestSave;
    Saves Held;
};

Store& TheStore() {
    static Store& store = *new Store();
    return store;
}

void HoldAgain(const Saves& failed) {
    Store& store = TheStore();
    const std::lock_guard lock(store.Mutex);
    for (const auto& [path, save] : failed) {
        if (store.LatestSave.GetOr(path) == save.Number) store.Held.TryAdd(path, save);
    }
}

void CommitFolder(const std::string& folder, Saves saves) {
    std::vector<Files::Change> changes;
    for (const auto& [path, save] : saves) changes.push_back({std::filesystem::path(path).filename(), save.Text});
    const Task<> write = Files::SaveTogetherAsync(folder, std::move(changes));
    write.Forget();
    write.OnCompleted([write, saves = std::move(saves)] {
        if (write.IsFaulted()) HoldAgain(saves);
    });
}

void Commit(Saves held) {
    OrderedMap<std::string, Saves> byFolder;
    for (auto& [path, save] : held) {
        const std::string folder = std::filesystem::path(path).parent_path();
        byFolder[folder.empty() ? "." : folder].Add(path, std::move(save));
    }
    for (auto& [folder, saves] : byFolder) CommitFolder(folder, std::move(saves));
}

}  // namespace

SaveBatch::SaveBatch() {
    const std::lock_guard lock(TheStore().Mutex);
    ++TheStore().OpenBatches;
}

SaveBatch::~SaveBatch() {
    Store& store = TheStore();
    const std::lock_guard lock(store.Mutex);
    if (--store.OpenBatches > 0) return;
    Diagnostics::RunGuarded([&] { Commit(std::exchange(store.Held, {})); }, "Saving the player's tables");
}

Task<> TableStore::Write(const std::string& path, std::string text) {
    Store& store = TheStore();
    const std::lock_guard lock(store.Mutex);
    store.LatestSave[path] = ++store.SaveCount;
    if (store.OpenBatches > 0) {
        store.Held[path] = {std::move(text), store.SaveCount};
        return CompletedTask();
    }
    store.Held.Remove(path);
    return Files::SaveAsync(path, std::move(text));
}

std::optional<std::string> TableStore::Read(const std::string& path) {
    {
        const std::lock_guard lock(TheStore().Mutex);
        if (const Save* held = TheStore().Held.Find(path)) return held->Text;
    }
    return Files::TryRead(path);
}

void TableStore::DiscardPending() {
    const std::lock_guard lock(TheStore().Mutex);
    TheStore().Held.clear();
    TheStore().LatestSave.clear();
}

}  // namespace Quorvel
