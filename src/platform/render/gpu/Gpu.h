// A thin layer over OpenGL ES 3.0: owning handles, pipeline state and counted draw calls. Making any of these objects
// makes the context, so their owners create them when they first draw. Origins are at the lower left.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/gpu/Bitmap.h"

namespace Quorvel::Gpu {

class Handle {
public:
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    uint32_t Id() const { return id; }

protected:
    Handle();
    ~Handle() = default;

    uint32_t id = 0;
};

class Shader : public Handle {
public:
    /// The version line and default precisions are put in front of both sources. Throws with the compiler's log.
    Shader(std::string_view vertexSource, std::string_view fragmentSource);
    ~Shader();

    void Use() const;

    /// The shader must be in use. A sampler is set to its texture unit; unknown names are ignored.
    void Set(const char* name, int value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, glm::vec2 value) const;
    void Set(const char* name, glm::vec3 value) const;
    void Set(const char* name, glm::vec4 value) const;
    void Set(const char* name, const glm::mat4& value) const;
};

enum class Format { Rgba8, R8, Rgba32F };
enum class Filter { Nearest, Linear, Mipmapped };
enum class Wrap { Clamp, Repeat };

class Texture : public Handle {
public:
    explicit Texture(glm::ivec2 size, Format format = Format::Rgba8, Filter filter = Filter::Linear,
                     Wrap wrap = Wrap::Clamp);
    explicit Texture(const Bitmap& bitmap, Filter filter = Filter::Linear, Wrap wrap = Wrap::Clamp);
    ~Texture();

    /// Replaces a rectangle with tightly packed rows.
    void Upload(glm::ivec2 origin, glm::ivec2 extent, const void* pixels);
    void Bind(int unit = 0) const;
    glm::ivec2 Size() const { return size; }

private:
    int64_t Bytes() const;

    glm::ivec2 size;
    Format format;
    Filter filter;
};

class Buffer : public Handle {
public:
    Buffer();
    ~Buffer();

    /// Replaces the whole content, without waiting for draws that still read the old one.
    template <class T>
    void Upload(const std::vector<T>& items) {
        Upload(items.data(), items.size() * sizeof(T));
    }
    void Upload(const void* data, size_t bytes);
};

/// How one shader input is stored. Inputs take consecutive locations, the vertex's first and then the instance's.
enum class Attribute { Float1, Float2, Float3, Float4, UnitByte4 };

/// Triangles with their buffers. Vertices and instances are tightly packed structs; indices are 32-bit.
class Geometry : public Handle {
public:
    Geometry(std::initializer_list<Attribute> vertex, std::initializer_list<Attribute> instance = {});
    ~Geometry();

    void Draw(size_t firstVertex, size_t vertexCount) const;
    void DrawIndexed(size_t firstIndex, size_t indexCount, size_t instanceCount = 1) const;

    Buffer Vertices;
    Buffer Indices;
    Buffer Instances;
};

/// A colour texture with depth and stencil to draw into.
class RenderTarget : public Handle {
public:
    /// A target with more than one sample has no texture: it is resolved into another target.
    explicit RenderTarget(glm::ivec2 size, int samples = 1);
    ~RenderTarget();

    glm::ivec2 Size() const { return size; }
    const Texture& Color() const { return *color; }
    Bitmap Read() const;

    /// Copies the colour to a target of the same size, averaging the samples.
    void ResolveTo(const RenderTarget& destination) const;

private:
    glm::ivec2 size;
    std::unique_ptr<Texture> color;
    uint32_t sampledColor = 0;
    uint32_t depth = 0;
    /// What its renderbuffers take.
    int64_t bufferBytes = 0;
};

/// Draws go to a target, or to the window for none, until the scope ends and the previous target is back.
class TargetScope {
public:
    explicit TargetScope(const RenderTarget* target);
    TargetScope(const TargetScope&) = delete;
    ~TargetScope();

private:
    const RenderTarget* previous;
};

enum class Blend { Opaque, Alpha, Premultiplied, Additive };
enum class Depth { Off, Test, TestAndWrite };

struct State {
    Blend Blending = Blend::Opaque;
    Depth DepthUse = Depth::Off;
    bool CullBackFaces = false;
    /// x, y, width, height in pixels.
    std::optional<glm::ivec4> Scissor = {};
};

void Apply(const State& state);

/// Clears depth and stencil of the whole target, and its colour when one is given. Resets the state.
void Clear(std::optional<glm::vec4> color);

struct Counters {
    int DrawCalls = 0;
    int64_t Triangles = 0;
};

/// What was drawn since the current frame began.
Counters& FrameCounters();

/// The textures and render targets that exist, and what their pixels take, for leak tests.
struct Held {
    int64_t Textures = 0;
    int64_t TextureBytes = 0;
    int64_t Targets = 0;
    /// The colour and depth buffers of targets that have no texture of their own, samples included.
    int64_t TargetBytes = 0;
};
Held HeldNow();

}  // namespace Quorvel::Gpu
