// The small values that definitions are made of: asset keys, vectors and curves. A key is the address under which an
// asset is loaded; the tables never resolve it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Fwd.h"
#include "runtime/Enum.h"

namespace Quorvel {

/// Names any asset: a widget, an effect, a narrative sequence.
struct AssetKeyDefinition {
    AssetKeyDefinition() = default;
    AssetKeyDefinition(std::string key) : AssetKey(std::move(key)) {}
    AssetKeyDefinition(const char* key) : AssetKey(key ? key : "") {}

    bool IsEmpty() const { return AssetKey.empty(); }
    operator const std::string&() const { return AssetKey; }
    operator std::string_view() const { return AssetKey; }
    bool operator==(const AssetKeyDefinition&) const = default;

    std::string AssetKey;

    static void Describe(TypeBuilder<AssetKeyDefinition> type);
};

/// Names an image.
struct Asset2DKeyDefinition {
    Asset2DKeyDefinition() = default;
    Asset2DKeyDefinition(std::string key) : Asset2DKey(std::move(key)) {}
    Asset2DKeyDefinition(const char* key) : Asset2DKey(key ? key : "") {}

    bool IsEmpty() const { return Asset2DKey.empty(); }
    operator const std::string&() const { return Asset2DKey; }
    operator std::string_view() const { return Asset2DKey; }
    bool operator==(const Asset2DKeyDefinition&) const = default;

    std::string Asset2DKey;

    static void Describe(TypeBuilder<Asset2DKeyDefinition> type);
};

/// Names a template to instantiate: a unit, a weapon, a projectile.
struct Asset3DKeyDefinition {
    Asset3DKeyDefinition() = default;
    Asset3DKeyDefinition(std::string key) : Asset3DKey(std::move(key)) {}
    Asset3DKeyDefinition(const char* key) : Asset3DKey(key ? key : "") {}

    bool IsEmpty() const { return Asset3DKey.empty(); }
    operator const std::string&() const { return Asset3DKey; }
    operator std::string_view() const { return Asset3DKey; }
    bool operator==(const Asset3DKeyDefinition&) const = default;

    std::string Asset3DKey;

    static void Describe(TypeBuilder<Asset3DKeyDefinition> type);
};

struct Vector2Serializable {
    float X = 0;
    float Y = 0;

    bool operator==(const Vector2Serializable&) const = default;
    static void Describe(TypeBuilder<Vector2Serializable> type);
};

/// A position, or a rotation as Euler angles in degrees.
struct Vector3Serializable {
    float X = 0;
    float Y = 0;
    float Z = 0;

    bool operator==(const Vector3Serializable&) const = default;
    static void Describe(TypeBuilder<Vector3Serializable> type);
};

/// Which tangent weights of a key apply.
enum class WeightedModeSerializable : int32_t { None, In, Out, Both };
ENUM_NAMES(WeightedModeSerializable, None, In, Out, Both);

struct KeyframeSerializable {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
    int32_t TangentMode = 0;
    Quorvel::WeightedModeSerializable WeightedModeSerializable = Quorvel::WeightedModeSerializable::None;
    float InWeight = 0;
    float OutWeight = 0;

    static void Describe(TypeBuilder<KeyframeSerializable> type);
};

struct AnimationCurveSerializable {
    std::vector<KeyframeSerializable> Keyframes;

    static void Describe(TypeBuilder<AnimationCurveSerializable> type);
};

}  // namespace Quorvel
