// Sends the remote bundle fetches to another server by rewriting each remote address on its way through the
// location-id hook. Off after construction; switching one on or off replaces the whole hook, so the last switch wins.
// Nothing switches one on at start: a caller that wants a redirect makes one with its address or template.
#pragma once

#include <string>

#include "platform/assets/Bundles.h"
#include "runtime/Object.h"

namespace Tarnwick {

using namespace Quorvel;

class IAddressableUrlTransformer : public virtual Object {
public:
    virtual bool IsUsingFallbackUrl() const = 0;
    /// True switches it on, false off.
    virtual IAddressableUrlTransformer& SetUsingFallbackUrl(bool use) = 0;
    virtual void Switch() = 0;
};

/// Every remote bundle from one base address: base + "/" + the bundle's file name.
class LocalServerUrlTransformer final : public IAddressableUrlTransformer {
public:
    explicit LocalServerUrlTransformer(std::string baseUrl);
    ~LocalServerUrlTransformer() override;

    bool IsUsingFallbackUrl() const override { return isUsingFallbackUrl; }
    IAddressableUrlTransformer& SetUsingFallbackUrl(bool use) override;
    void Switch() override { SetUsingFallbackUrl(!isUsingFallbackUrl); }

    std::string TransformLocalServerEditorId(const Bundles::Location& location) const;
    static std::string PrintLocationId(const Bundles::Location& location);

private:
    void Initialize();

    bool isUsingFallbackUrl = false;
    std::string resolvedFallbackBaseUrl;
    bool isInitialized = false;
};

/// Every remote bundle from an address made of a template with "[environment]", "[platform]" and "[buildNumber]",
/// followed by the file name that the bundle's own address carries in its "path" query parameter.
class EngineToCustomUrlTransformer final : public IAddressableUrlTransformer {
public:
    explicit EngineToCustomUrlTransformer(std::string urlTemplate);
    ~EngineToCustomUrlTransformer() override;

    static std::string GetEnvironment() { return "pro"; }
    static std::string GetPlatform() { return "Android"; }

    bool IsUsingFallbackUrl() const override { return isUsingFallbackUrl; }
    IAddressableUrlTransformer& SetUsingFallbackUrl(bool use) override;
    void Switch() override { SetUsingFallbackUrl(!isUsingFallbackUrl); }

    std::string TransformEngineInternalIdToCustomId(const Bundles::Location& location) const;
    static std::string PrintLocationId(const Bundles::Location& location);

private:
    /// False when the build number is missing.
    bool Initialize();
    bool SwitchOn();

    bool isUsingFallbackUrl = false;
    std::string fallbackUrlTemplate;
    std::string resolvedFallbackBaseUrl;
    bool isInitialized = false;
    bool initializationFailed = false;
};

}  // namespace Tarnwick
