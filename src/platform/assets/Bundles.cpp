/*
 * Works out which bundles a label lacks and fetches them one after another into the cache folder.
 * One shared state holds the catalog, the task that loads it and the chain of address functions. A
 * size query or a download first awaits Initialize, then MissingBundles compares the catalog with
 * the files on disk, and FetchAll gets, checks and saves what is absent. A catalog that fails to
 * load is logged at once and throws later, when bundles are looked up; a failed download ends in
 * its handle instead.
 */
#include "platform/assets/Bundles.h"

#include <openssl/sha.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/device/Device.h"
#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "runtime/network/Http.h"

namespace Quorvel::Bundles {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CatalogName = "catalog";

// ParseCatalog lets in only a plain file name and a size of 0 or more; the cache path and the byte
// totals rely on both.
struct Bundle {
    std::string Name;
    int64_t Size = 0;
    /// SHA-256 in hexadecimal; empty when the catalog gives none.
    std::string Hash;
    std::vector<std::string> Labels;
};

struct Catalog {
    std::string Version;
    std::vector<Bundle> Bundles;
};

struct HookEntry {
    const void* Owner;
    LocationIdHook::Function Function;
};

// An empty loading means that nobody has asked yet. A completed loading with no catalog means that
// no server was configured or that the load failed, and Initialize tells these apart by the
// address.
struct State {
    LoadingPriority priority = LoadingPriority::Normal;
    std::vector<HookEntry> hook;
    std::optional<Task<>> loading;
    std::optional<Catalog> catalog;
};

State& Shared() {
    static State state;
    return state;
}

/// Ends with "/"; empty when no bundle server is configured.
std::string Address() {
    std::string address = Settings::Get("bundles.address");
    if (!address.empty() && !address.ends_with('/')) address += '/';
    return address;
}

/// The name becomes a file in the cache, so it must stay there.
bool IsPlainFileName(std::string_view name) {
    // The explicit length of 3 keeps the zero byte in the set, as the view would otherwise end
    // before it. "a/b" is refused and "a.b" is accepted.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        // The high half comes first: byte 167 gives 10 and 7, so "a7". The digits are lower-case,
        // as is the hash that ParseCatalog keeps, so the two can be compared as text.
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

// A text with no Bundles array throws, while a single bad entry is logged and skipped so that the
// others stay usable. Without a Version string the version stays empty.
Catalog ParseCatalog(std::string_view text) {
    const JsonValue json = JsonValue::Parse(text);
    Catalog catalog;
    if (const auto* version = json.Find("Version"); version && version->IsString())
        catalog.Version = version->AsString();
    const auto* bundles = json.Find("Bundles");
    if (!bundles || !bundles->IsArray()) throw InvalidDataException("The bundle catalog lists no bundles.");
    for (const JsonValue& entry : bundles->AsArray()) {
        Bundle bundle;
        const auto* name = entry.IsObject() ? entry.Find("Name") : nullptr;
        const auto* size = entry.IsObject() ? entry.Find("Size") : nullptr;
        if (name && name->IsString()) bundle.Name = name->AsString();
        if (size && size->IsInteger()) bundle.Size = size->AsInteger();
        // An entry that is not an object has left the name empty, so it is dropped here too, and
        // the lookups below run only on objects. A size of 0 passes.
        if (!IsPlainFileName(bundle.Name) || !size || !size->IsInteger() || bundle.Size < 0) {
            Diagnostics::Error(Format("The bundle catalog has an entry that is left out: {0}", entry.ToString()));
            continue;
        }
        if (const auto* hash = entry.Find("Hash"); hash && hash->IsString())
            bundle.Hash = Text::ToLower(hash->AsString());
        if (const auto* labels = entry.Find("Labels"); labels && labels->IsArray()) {
            for (const JsonValue& label : labels->AsArray()) {
                if (label.IsString()) bundle.Labels.push_back(label.AsString());
            }
        }
        catalog.Bundles.push_back(std::move(bundle));
    }
    return catalog;
}

/// Fails for any answer but a success.
Task<std::string> FetchText(std::string address, std::string key) {
    HttpRequest request;
    request.Address = Uri(LocationIdHook::Apply({std::move(address), std::move(key)}));
    // Taken after the hook, so that a message names the address really asked, and before the
    // request is moved away.
    const std::string shown = request.Address.ToString();
    auto outcome = co_await Try(Http::Send(std::move(request)));
    // The catalog is read and kept on the main thread, and so are those who wait for it, whatever the outcome.
    co_await SwitchToMainThread();
    if (!outcome) std::rethrow_exception(outcome.Error);
    const HttpResponse& response = outcome.Get();
    if (!response.IsSuccess()) throw IOException(Format("'{0}' answered {1}", shown, response.Status));
    co_return response.Body;
}

// Apart from cancellation, a failure is logged and the task ends normally, so callers must look at
// the catalog itself. The catalog is assigned only after both fetch and parse succeed; a failed
// reload leaves the earlier one in use.
Task<> LoadCatalog(std::string address) {
    try {
        const std::string text = co_await FetchText(address + "catalog.json", std::string(CatalogName));
        Shared().catalog = ParseCatalog(text);
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Diagnostics::Error(Format("The bundle catalog at '{0}' could not be loaded: {1}", address, error.what()));
    }
}

/// None when nothing remote is configured; throws when a server is configured but its catalog could not be had.
const Catalog* LoadedCatalog() {
    if (Address().empty()) return nullptr;
    if (!Shared().catalog) throw IOException(Format("The bundle catalog at '{0}' is not loaded.", Address()));
    // Points into the shared state, so it must not be kept across a co_await, during which the
    // catalog may be replaced.
    return &*Shared().catalog;
}

// Compares the length alone; the digest is checked by FetchAll before the file is written. A file
// whose length differs from the catalog's counts as missing and is fetched again.
bool IsCached(const Bundle& bundle) {
    const std::string path = CacheFolder() + "/" + bundle.Name;
    if (!Files::Exists(path)) return false;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return !error && static_cast<int64_t>(size) == bundle.Size;
}

// Returns copies, which stay valid when the catalog is replaced during a long download, and which
// DownloadLabel may move from.
std::vector<Bundle> MissingBundles(const std::string& label) {
    std::vector<Bundle> missing;
    const Catalog* catalog = LoadedCatalog();
    if (!catalog) return missing;
    for (const Bundle& bundle : catalog->Bundles) {
        if (std::ranges::find(bundle.Labels, label) != bundle.Labels.end() && !IsCached(bundle))
            missing.push_back(bundle);
    }
    return missing;
}

struct Fetch {
    Bundle bundle;
    std::string address;
};

// The first failure ends the run and leaves the remaining bundles unfetched. Those already saved
// stay in the cache, so a new download of the label asks only for the rest. Whatever is thrown,
// the handle is finished, so nobody waits on it forever.
Task<> FetchAll(Ref<DownloadHandle> handle, std::vector<Fetch> fetches) {
    try {
        for (Fetch& fetch : fetches) {
            HttpRequest request;
            request.Address = Uri(fetch.address);
            request.Timeout = TimeSpan::FromMinutes(10);
            request.OnReceived = [handle](int64_t bytes) { handle->AddDownloaded(bytes); };
            const HttpResponse response = co_await Http::Send(std::move(request));
            if (!response.IsSuccess()) throw IOException(Format("'{0}' answered {1}", fetch.address, response.Status));
            // Length and digest are both checked before saving, because IsCached would later
            // accept any file of the right length.
            if (static_cast<int64_t>(response.Body.size()) != fetch.bundle.Size) {
                throw InvalidDataException(Format("'{0}' gave {1} bytes where the catalog names {2}", fetch.address,
                                                  response.Body.size(), fetch.bundle.Size));
            }
            if (!fetch.bundle.Hash.empty() && Sha256Hex(response.Body) != fetch.bundle.Hash)
                throw InvalidDataException(Format("'{0}' does not match the catalog's digest", fetch.address));
            co_await Files::SaveAsync(CacheFolder() + "/" + fetch.bundle.Name, response.Body);
        }
        handle->Finish(OperationStatus::Succeeded);
    } catch (...) {
        handle->Finish(OperationStatus::Failed, DescribeError(std::current_exception()));
    }
}

Task<> DownloadLabel(Ref<DownloadHandle> handle, std::string label) {
    std::vector<Fetch> fetches;
    try {
        co_await Initialize();
        int64_t total = 0;
        for (Bundle& bundle : MissingBundles(label)) {
            total += bundle.Size;
            // The hook runs for all the bundles before the first is fetched, so a change to the
            // chain during the download does not affect it. The name is used here before the next
            // line moves the bundle away.
            std::string address = LocationIdHook::Apply({Address() + bundle.Name, bundle.Name});
            fetches.push_back({std::move(bundle), std::move(address)});
        }
        handle->SetTotal(total);
    } catch (...) {
        handle->Finish(OperationStatus::Failed, DescribeError(std::current_exception()));
        co_return;
    }
    if (fetches.empty()) {
        handle->Finish(OperationStatus::Succeeded);
        co_return;
    }
    co_await FetchAll(handle, std::move(fetches));
}

}  // namespace

LoadingPriority BackgroundLoadingPriority() {
    return Shared().priority;
}

void SetBackgroundLoadingPriority(LoadingPriority priority) {
    Shared().priority = priority;
}

void LocationIdHook::Set(const void* owner, Function function) {
    Shared().hook.clear();
    Chain(owner, std::move(function));
}

void LocationIdHook::Chain(const void* owner, Function function) {
    Shared().hook.push_back({owner, std::move(function)});
}

// Drops every entry of this owner, since Chain does not look for an earlier one and an owner may
// stand there more than once.
void LocationIdHook::Remove(const void* owner) {
    std::erase_if(Shared().hook, [owner](const HookEntry& entry) { return entry.Owner == owner; });
}

bool LocationIdHook::Contains(const void* owner) {
    return std::ranges::any_of(Shared().hook, [owner](const HookEntry& entry) { return entry.Owner == owner; });
}

void LocationIdHook::Clear() {
    Shared().hook.clear();
}

std::string LocationIdHook::Apply(const Location& location) {
    // A function may change the chain while it runs.
    const std::vector<HookEntry> chain = Shared().hook;
    Location passed = location;
    // With two functions, the first gets the original id and the second gets what the first
    // returned, while PrimaryKey stays the same for both. An empty chain gives the id back
    // unchanged.
    for (const HookEntry& entry : chain) passed.InternalId = entry.Function(passed);
    return passed.InternalId;
}

float DownloadStatus::Percent() const {
    // Avoids dividing by zero. The total is also 0 before SetTotal, so IsDone, not this value,
    // tells whether a download has ended. With 50 of 200 bytes the result is 0.25.
    if (TotalBytes <= 0) return 1;
    return std::clamp(static_cast<float>(DownloadedBytes) / static_cast<float>(TotalBytes), 0.0f, 1.0f);
}

DownloadStatus DownloadHandle::GetDownloadStatus() const {
    // Read before the total, so that a finished download never shows fewer bytes than it fetched.
    const bool done = IsDone();
    const int64_t total = totalBytes.load();
    return {total, std::min(downloadedBytes.load(), total), done};
}

std::string DownloadHandle::Error() const {
    const std::lock_guard lock(mutex);
    return error;
}

void DownloadHandle::Finish(OperationStatus outcome, std::string reason) {
    {
        const std::lock_guard lock(mutex);
        error = std::move(reason);
    }
    // Set last: a thread that sees the handle as done must already find the reason in Error.
    status = outcome;
}

Task<> Initialize() {
    State& state = Shared();
    // A catalog that could not be had is asked for again by the next caller: the server may be back.
    const bool failed = state.loading && state.loading->IsCompleted() && !state.catalog && !Address().empty();
    // Callers that come during a load share its task. Without an address the task is complete from
    // the start; if one is configured later, the test above finds no catalog and starts a real
    // load.
    if (!state.loading || failed) state.loading = Address().empty() ? CompletedTask() : LoadCatalog(Address());
    co_await *state.loading;
}

Task<int64_t> GetDownloadSize(std::string label) {
    co_await Initialize();
    int64_t size = 0;
    // For a label on bundles of 300 and 200 bytes with the first one cached, this gives 200.
    for (const Bundle& bundle : MissingBundles(label)) size += bundle.Size;
    co_return size;
}

Ref<DownloadHandle> DownloadDependencies(std::string label) {
    const auto handle = Make<DownloadHandle>();
    // The task is let go, so its outcome reaches the caller through the handle alone;
    // DownloadLabel and FetchAll turn their exceptions into a failed status.
    DownloadLabel(handle, std::move(label)).Forget();
    return handle;
}

Task<std::vector<std::string>> CheckForCatalogUpdates() {
    co_await Initialize();
    const std::string address = Address();
    if (address.empty() || !Shared().catalog) co_return std::vector<std::string>{};
    try {
        // Trimmed because a line break at the end of the file would make equal versions differ. A
        // version that cannot be fetched counts as unchanged.
        const std::string version = Text::Trim(co_await FetchText(address + "catalog.hash", "catalog.hash"));
        if (version == Shared().catalog->Version) co_return std::vector<std::string>{};
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Diagnostics::Warning(Format("The bundle catalog's version could not be checked: {0}", error.what()));
        co_return std::vector<std::string>{};
    }
    co_return std::vector<std::string>{std::string(CatalogName)};
}

Task<> UpdateCatalogs(std::vector<std::string> catalogNames) {
    const std::string address = Address();
    if (address.empty() || std::ranges::find(catalogNames, CatalogName) == catalogNames.end()) co_return;
    // Loads directly, since Initialize would return at once when a catalog is already there.
    co_await LoadCatalog(address);
}

std::string CacheFolder() {
    return Device::DataFolder() + "/Bundles";
}

void Reset() {
    // Assigned in place, so references from Shared stay valid. The loading task goes too, and the
    // next Initialize starts afresh.
    Shared() = State{};
}

}  // namespace Quorvel::Bundles
