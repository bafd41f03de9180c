// The versions of the data format that the program understands, and the one in use.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/CommonLocator.h"

namespace Quorvel {

class IVersionInfo : public virtual Object {
public:
    virtual const std::vector<int32_t>& GetVersions() const = 0;
    virtual int32_t GetCurrent() const = 0;
};

/// Starts at the latest version. Configuration has no say in it.
class VersionInfo : public virtual IVersionInfo, public virtual ISingleton {
public:
    static constexpr int32_t V001 = 1;

    VersionInfo() = default;
    explicit VersionInfo(int32_t version) { SetVersion(version); }

    const std::vector<int32_t>& GetVersions() const override { return versions; }
    int32_t GetCurrent() const override { return currentVersion; }
    /// For a version that is not listed it warns, changes nothing and answers false.
    bool SetVersion(int32_t value);

private:
    std::vector<int32_t> versions{V001};
    int32_t currentVersion = versions.back();
};

}  // namespace Quorvel
