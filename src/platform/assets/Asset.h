// Shared content, and the ways a field can name it.
#pragma once

#include <string>

#include "platform/scene/Fwd.h"
#include "runtime/Object.h"

namespace Quorvel {

/// Base of everything that is loaded by key and shared: sprites, clips, models, settings. A `Ref` field to one is
/// written as its key, and copying a template does not copy it. A described subclass can be authored under
/// content/assets as `Key(ClassName): {fields}`.
class Asset : public virtual Object {
public:
    static void Describe(TypeBuilder<Asset> type);

    /// The key it was loaded by; empty for one made in code.
    const std::string& GetKey() const { return assetKey; }
    void SetKey(std::string key) { assetKey = std::move(key); }

    /// Runs once its fields are read. What it throws is reported with the asset's file and line.
    virtual void OnLoaded() {}

private:
    std::string assetKey;
};

/// A file's text or bytes: a baked table, or a file under content/files by its path without the extension.
class TextAsset final : public Asset {
public:
    static void Describe(TypeBuilder<TextAsset> type);

    std::string Text;
};

/// A field that names an asset or template without loading it. The bake checks that the key exists.
struct AssetAddress {
    static void Describe(TypeBuilder<AssetAddress> type);

    bool IsEmpty() const { return Key.empty(); }
    bool operator==(const AssetAddress&) const = default;

    std::string Key;
};

}  // namespace Quorvel
