// The remote bundles behind the game's download labels: how many bytes a label still lacks, fetching them into the
// device's bundle cache, the catalog that names them, and the hook that every address passes on its way.
//
// The catalog comes from the address of the setting "bundles.address", as "catalog.json" (with "catalog.hash" for
// its version); each bundle lies beside it under its name. With no address, everything that a label stands for ships
// with the game: every size is 0, every download succeeds at once, and no connection is opened.
// Main thread only, apart from the handles' progress, which any thread may read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Task.h"

namespace Quorvel::Bundles {

/// The global priority of background loading. Foreground downloads run at Normal, background ones at Low.
enum class LoadingPriority { Low, Normal };
LoadingPriority BackgroundLoadingPriority();
void SetBackgroundLoadingPriority(LoadingPriority priority);

/// What is about to be fetched: its address and the name it is known by.
struct Location {
    std::string InternalId;
    std::string PrimaryKey;
};

/// Every address passes through this before it is fetched. It is a chain of functions, each named by its owner, and
/// each given the location with the id that the one before it returned; the last one's answer counts.
namespace LocationIdHook {
using Function = std::function<std::string(const Location& location)>;

/// Replaces the whole chain by this one function.
void Set(const void* owner, Function function);
/// Adds the function at the end of the chain.
void Chain(const void* owner, Function function);
/// Takes the owner's function out of the chain, if it is there.
void Remove(const void* owner);
bool Contains(const void* owner);
void Clear();
/// The id to fetch from.
std::string Apply(const Location& location);
}  // namespace LocationIdHook

enum class OperationStatus { None, Succeeded, Failed };

struct DownloadStatus {
    /// 1 when there is nothing to fetch.
    float Percent() const;

    int64_t TotalBytes = 0;
    int64_t DownloadedBytes = 0;
    bool IsDone = false;
};

/// One label's dependency download. It runs on until done whether or not anyone holds it.
class DownloadHandle final : public Object {
public:
    bool IsDone() const { return status.load() != OperationStatus::None; }
    OperationStatus Status() const { return status.load(); }
    DownloadStatus GetDownloadStatus() const;
    /// Why it failed; empty otherwise.
    std::string Error() const;
    /// The holder is done with it.
    void Release() { released = true; }
    bool IsReleased() const { return released; }

    // The fetcher's side.
    void SetTotal(int64_t bytes) { totalBytes = bytes; }
    void AddDownloaded(int64_t bytes) { downloadedBytes += bytes; }
    void Finish(OperationStatus outcome, std::string reason = {});

private:
    /// 0 until the catalog has told what is missing.
    std::atomic<int64_t> totalBytes = 0;
    std::atomic<int64_t> downloadedBytes = 0;
    std::atomic<OperationStatus> status = OperationStatus::None;
    mutable std::mutex mutex;
    std::string error;
    bool released = false;
};

/// Loads the catalog once; a later call awaits the same load, or tries again when it could not be had. Without a
/// catalog from a configured server, sizes and downloads fail.
Task<> Initialize();
/// Bytes of the label's bundles that are not in the cache; 0 for a label that nothing remote carries.
Task<int64_t> GetDownloadSize(std::string label);
/// Fetches the label's missing bundles, one after another, once the catalog is loaded. Done at once when none is
/// missing and the catalog is there.
Ref<DownloadHandle> DownloadDependencies(std::string label);

/// The names of the loaded catalogs whose version on the server has changed.
Task<std::vector<std::string>> CheckForCatalogUpdates();
/// Loads those catalogs again.
Task<> UpdateCatalogs(std::vector<std::string> catalogNames);

/// Where fetched bundles are kept: "Bundles" in the data folder.
std::string CacheFolder();
/// Forgets the catalog, the priority and the hook, as a new process would have them.
void Reset();

}  // namespace Quorvel::Bundles
