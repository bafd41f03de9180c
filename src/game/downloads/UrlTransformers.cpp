/*
 * Rewrites the addresses of remote bundles to point at another server, keeping just the file name
 * of each bundle. Both transformers work through one hook: switching on installs a callback bound
 * to the object, and switching off installs one that logs the address and hands it back as it
 * came. The bound callback holds a bare pointer to its transformer, so each destructor takes the
 * hook away. Locations whose id does not begin with "http" pass through unchanged. The template
 * variant needs the app version config before it can be switched on.
 */
#include "game/downloads/UrlTransformers.h"

#include "framework/logging/Log.h"
#include "game/version/GameVersion.h"
#include "runtime/Encoding.h"
#include "runtime/Text.h"
#include "runtime/Uri.h"

namespace Tarnwick {

namespace {

/// The text after the last "/".
std::string LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    // Without a slash the whole path is the segment. A path that ends in a slash gives an empty
    // text.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// The value of the first pair of that name in the query, decoded; none when there is no such pair.
std::optional<std::string> QueryValue(const Uri& uri, std::string_view key) {
    std::string_view query = uri.Query();
    if (query.starts_with('?')) query.remove_prefix(1);
    for (const std::string& pair : Text::Split(query, '&', Text::SplitOptions::RemoveEmpty)) {
        const size_t equals = pair.find('=');
        // For a pair without "=", the position is npos and substr takes the whole pair as the
        // name. Such a pair counts as present with an empty value, which differs from the nullopt
        // of a name that is not there.
        const std::string name = Percent::DecodeForm(pair.substr(0, equals));
        if (name != key) continue;
        return equals == std::string::npos ? std::string() : Percent::DecodeForm(pair.substr(equals + 1));
    }
    return std::nullopt;
}

void LogTransform(const std::string& from, const std::string& to) {
    Log::Debug("RemoteBundlesDownloader: transforming: location.id:\n" + from + " ->\n " + to);
}

}  // namespace

// The base should come without a slash at its end, because the rewrite puts one before the file
// name. The hook is left alone until the first switch.
LocalServerUrlTransformer::LocalServerUrlTransformer(std::string baseUrl)
    : resolvedFallbackBaseUrl(std::move(baseUrl)) {
    Initialize();
}

LocalServerUrlTransformer::~LocalServerUrlTransformer() {
    // The hook must not call into a transformer that is gone.
    Bundles::LocationIdHook::Remove(this);
}

void LocalServerUrlTransformer::Initialize() {
    Log::Debug("RemoteBundlesDownloader: Initialized, resolvedCustomUrl " + resolvedFallbackBaseUrl);
    isInitialized = true;
}

IAddressableUrlTransformer& LocalServerUrlTransformer::SetUsingFallbackUrl(bool use) {
    if (use) {
        if (!isInitialized) Initialize();
        Bundles::LocationIdHook::Set(
            this, [this](const Bundles::Location& location) { return TransformLocalServerEditorId(location); });
    } else {
        Bundles::LocationIdHook::Set(this, PrintLocationId);
    }
    isUsingFallbackUrl = use;
    return *this;
}

std::string LocalServerUrlTransformer::TransformLocalServerEditorId(const Bundles::Location& location) const {
    const std::string& id = location.InternalId;
    if (!id.starts_with("http")) return id;
    // The path is decoded before it is cut, so an encoded slash separates segments too. With base
    // "B", the path "/v1/map%2Da.bundle" becomes "B/map-a.bundle".
    const std::string fileName = LastSegment(Percent::Decode(Uri(id).AbsolutePath()));
    std::string transformed = resolvedFallbackBaseUrl + "/" + fileName;
    LogTransform(id, transformed);
    return transformed;
}

std::string LocalServerUrlTransformer::PrintLocationId(const Bundles::Location& location) {
    if (location.InternalId.starts_with("http"))
        Log::Debug("RemoteBundlesDownloader: using location.id: " + location.InternalId);
    return location.InternalId;
}

EngineToCustomUrlTransformer::EngineToCustomUrlTransformer(std::string urlTemplate)
    : fallbackUrlTemplate(std::move(urlTemplate)) {
    Initialize();
}

EngineToCustomUrlTransformer::~EngineToCustomUrlTransformer() {
    Bundles::LocationIdHook::Remove(this);
}

// The constructor calls this, so the version config has to be there when the object is made: after
// a failure SwitchOn refuses without trying again.
bool EngineToCustomUrlTransformer::Initialize() {
    const auto config = GameVersionComponent::GetAppVersionConfig();
    if (!config) {
        Log::Error("RemoteBundlesDownloader: GameVersionConfig not found.");
        initializationFailed = true;
        return false;
    }
    // Works on a copy, so the template keeps its placeholders. With build number 57,
    // "B/[environment]/[platform]/[buildNumber]/" becomes "B/pro/Android/57/".
    std::string resolved = fallbackUrlTemplate;
    resolved = Text::Replace(resolved, "[environment]", GetEnvironment());
    resolved = Text::Replace(resolved, "[platform]", GetPlatform());
    resolved = Text::Replace(resolved, "[buildNumber]", config->BuildNumber);
    resolvedFallbackBaseUrl = std::move(resolved);
    Log::Debug("RemoteBundlesDownloader: Initialized, resolvedCustomUrl " + resolvedFallbackBaseUrl);
    isInitialized = true;
    initializationFailed = false;
    return true;
}

bool EngineToCustomUrlTransformer::SwitchOn() {
    if (initializationFailed) {
        Log::Error("RemoteBundlesDownloader: Initialization failed, cannot start using custom URL.");
        return false;
    }
    if (!isInitialized && !Initialize()) return false;
    Bundles::LocationIdHook::Set(
        this, [this](const Bundles::Location& location) { return TransformEngineInternalIdToCustomId(location); });
    return true;
}

IAddressableUrlTransformer& EngineToCustomUrlTransformer::SetUsingFallbackUrl(bool use) {
    if (use) {
        // Records whether the hook was really set. A failed switch leaves the flag false and the
        // hook as it was.
        isUsingFallbackUrl = SwitchOn();
    } else {
        Bundles::LocationIdHook::Set(this, PrintLocationId);
        isUsingFallbackUrl = false;
    }
    return *this;
}

// A query with "path=builds%2F12%2Fmap.bundle" decodes to "builds/12/map.bundle", of which
// "map.bundle" is kept. If no file name can be found, the address stays as it is and the bundle is
// fetched from its usual place.
std::string EngineToCustomUrlTransformer::TransformEngineInternalIdToCustomId(const Bundles::Location& location) const {
    const std::string& id = location.InternalId;
    if (!id.starts_with("http")) return id;
    const auto path = QueryValue(Uri(id), "path");
    if (!path || path->empty()) {
        Log::Error("RemoteBundlesDownloader: 'path' parameter is missing or empty in the query string.");
        return id;
    }
    const std::string fileName = LastSegment(*path);
    if (fileName.empty()) {
        Log::Error("RemoteBundlesDownloader: Could not extract filename from path.");
        return id;
    }
    // No slash is added here, unlike in the local variant, so the template has to end with its own
    // separator.
    std::string transformed = resolvedFallbackBaseUrl + fileName;
    LogTransform(id, transformed);
    return transformed;
}

std::string EngineToCustomUrlTransformer::PrintLocationId(const Bundles::Location& location) {
    if (location.InternalId.starts_with("http"))
        Log::Debug("RemoteBundlesDownloader: transforming location.id: " + location.InternalId);
    return location.InternalId;
}

}  // namespace Tarnwick
