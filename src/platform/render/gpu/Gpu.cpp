/*
 * Wraps OpenGL objects in owning classes and keeps the state that their draws share. Handle's
 * constructor makes sure of a context before a derived constructor calls GL, and the destructors
 * skip GL once the context is closed. Drawing goes to the target that the innermost TargetScope
 * bound: Apply sets the pipeline state, Shader::Use and Texture::Bind choose the inputs, and
 * Geometry issues the call and adds it to FrameCounters. Textures and render targets also enter a
 * tally when made and leave it when destroyed.
 */
#include "platform/render/gpu/Gpu.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "platform/render/gpu/Context.h"

namespace Quorvel::Gpu {
namespace {

// Null stands for the window. TargetScope restores from this, so a change of drawing target has to
// go through BindTarget.
const RenderTarget* currentTarget = nullptr;

struct FormatInfo {
    GLenum Internal, Channels, Type;
};

Held held;

FormatInfo InfoOf(Format format) {
    if (format == Format::R8) return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    if (format == Format::Rgba32F) return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

void AttachStage(GLuint program, GLenum kind, std::string_view source) {
    // The version directive must open the text, so callers leave it out. Restarting the line count
    // makes the compiler's log match the caller's source. The copy also supplies the closing zero
    // that a string_view need not have.
    const std::string text =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "precision highp sampler2D;\n#line 1\n" +
        std::string(source);
    const char* pointer = text.c_str();
    const GLuint stage = glCreateShader(kind);
    glShaderSource(stage, 1, &pointer, nullptr);
    glCompileShader(stage);
    glAttachShader(program, stage);
    glDeleteShader(stage);  // It lives on until the program goes.

    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    char log[2048] = {};
    glGetShaderInfoLog(stage, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("A shader does not compile: ") + log);
}

int BytesOf(Attribute attribute) {
    // Relies on Float1 to Float4 being the first four enumerators: Float3 is 2, so it takes 4 * (2
    // + 1) = 12 bytes.
    return attribute == Attribute::UnitByte4 ? 4 : 4 * (static_cast<int>(attribute) + 1);
}

// Lays the attributes out back to back: for Float3, Float1 and UnitByte4 the stride is 12 + 4 + 4
// = 20 and the offsets are 0, 12 and 16. The vertex array must be bound, since it records these
// settings along with the buffer bound here. Divisor 0 advances per vertex, 1 per instance. Bytes
// are normalised, so 255 reads as 1.
void DeclareAttributes(const Buffer& buffer, std::initializer_list<Attribute> attributes, GLuint location,
                       GLuint divisor) {
    int stride = 0;
    for (const auto attribute : attributes) stride += BytesOf(attribute);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
    uintptr_t offset = 0;
    for (const auto attribute : attributes) {
        const bool bytes = attribute == Attribute::UnitByte4;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, bytes ? 4 : BytesOf(attribute) / 4, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes,
                              stride, reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location++, divisor);
        offset += BytesOf(attribute);
    }
}

GLuint AttachRenderbuffer(GLenum attachment, GLenum format, glm::ivec2 size, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

// The viewport is not part of a framebuffer, so it has to be set again with each change of target.
void BindTarget(const RenderTarget* target) {
    currentTarget = target;
    const glm::ivec2 size = target ? target->Size() : WindowSize();
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Id() : 0);
    glViewport(0, 0, size.x, size.y);
}

void Enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void Count(size_t triangles) {
    ++FrameCounters().DrawCalls;
    FrameCounters().Triangles += static_cast<int64_t>(triangles);
}

}  // namespace

Handle::Handle() {
    EnsureContext();
}

Shader::Shader(std::string_view vertexSource, std::string_view fragmentSource) {
    id = glCreateProgram();
    AttachStage(id, GL_VERTEX_SHADER, vertexSource);
    AttachStage(id, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked) return;
    char log[2048] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("A shader does not link: ") + log);
}

Shader::~Shader() {
    // Closing the context has already freed the program, and GL may not be called without one.
    if (HasContext()) glDeleteProgram(id);
}

void Shader::Use() const {
    glUseProgram(id);
}

void Shader::Set(const char* name, int value) const {
    glUniform1i(glGetUniformLocation(id, name), value);
}

void Shader::Set(const char* name, float value) const {
    glUniform1f(glGetUniformLocation(id, name), value);
}

void Shader::Set(const char* name, glm::vec2 value) const {
    glUniform2fv(glGetUniformLocation(id, name), 1, &value.x);
}

void Shader::Set(const char* name, glm::vec3 value) const {
    glUniform3fv(glGetUniformLocation(id, name), 1, &value.x);
}

void Shader::Set(const char* name, glm::vec4 value) const {
    glUniform4fv(glGetUniformLocation(id, name), 1, &value.x);
}

void Shader::Set(const char* name, const glm::mat4& value) const {
    glUniformMatrix4fv(glGetUniformLocation(id, name), 1, GL_FALSE, &value[0].x);
}

Texture::Texture(glm::ivec2 size, Format format, Filter filter, Wrap wrap)
    : size(size), format(format), filter(filter) {
    const FormatInfo info = InfoOf(format);
    // OpenGL ES 3.0 cannot filter 32-bit floats, so Rgba32F needs Filter::Nearest. A mipmapped
    // texture is incomplete, and not fit to sample, until Upload has generated its smaller levels.
    const GLint magnify = filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint edge = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glGenTextures(1, &id);
    Bind();
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.Internal), size.x, size.y, 0, info.Channels, info.Type,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter == Filter::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST : magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    ++held.Textures;
    held.TextureBytes += Bytes();
}

Texture::Texture(const Bitmap& bitmap, Filter filter, Wrap wrap) : Texture(bitmap.Size, Format::Rgba8, filter, wrap) {
    Upload({0, 0}, size, bitmap.Pixels.data());
}

Texture::~Texture() {
    --held.Textures;
    // Size, format and filter stay fixed after construction, so this takes off exactly what the
    // constructor added.
    held.TextureBytes -= Bytes();
    if (HasContext()) glDeleteTextures(1, &id);
}

int64_t Texture::Bytes() const {
    const int64_t texel = format == Format::R8 ? 1 : format == Format::Rgba32F ? 16 : 4;
    // Widened before multiplying, so that the product does not overflow an int. A mipmapped Rgba8
    // texture of 256 x 256 comes to 262144 + 87381 = 349525 bytes.
    const int64_t level = int64_t{size.x} * size.y * texel;
    // The smaller levels of a mipmapped texture add a third.
    return filter == Filter::Mipmapped ? level + level / 3 : level;
}

void Texture::Upload(glm::ivec2 origin, glm::ivec2 extent, const void* pixels) {
    const FormatInfo info = InfoOf(format);
    // Takes over texture unit 0 and leaves it active, so textures for a draw are bound after any
    // upload.
    Bind();
    // GL's default of 4 expects padded rows: an R8 rectangle three pixels wide has rows of 3
    // bytes, which would be read as 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, extent.x, extent.y, info.Channels, info.Type, pixels);
    if (filter == Filter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
}

Buffer::Buffer() {
    glGenBuffers(1, &id);
}

Buffer::~Buffer() {
    if (HasContext()) glDeleteBuffers(1, &id);
}

void Buffer::Upload(const void* data, size_t bytes) {
    // This binding point belongs to no vertex array, so an upload disturbs none.
    glBindBuffer(GL_COPY_WRITE_BUFFER, id);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
}

Geometry::Geometry(std::initializer_list<Attribute> vertex, std::initializer_list<Attribute> instance) {
    glGenVertexArrays(1, &id);
    glBindVertexArray(id);
    DeclareAttributes(Vertices, vertex, 0, 0);
    DeclareAttributes(Instances, instance, static_cast<GLuint>(vertex.size()), 1);
    // The vertex array records the index buffer as well, so it must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Indices.Id());
}

Geometry::~Geometry() {
    if (HasContext()) glDeleteVertexArrays(1, &id);
}

void Geometry::Draw(size_t firstVertex, size_t vertexCount) const {
    if (vertexCount == 0) return;
    glBindVertexArray(id);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(vertexCount));
    Count(vertexCount / 3);
}

// GL takes the start in bytes, so index 6 becomes offset 24. A draw of 36 indices in 10 instances
// counts as one call and 120 triangles.
void Geometry::DrawIndexed(size_t firstIndex, size_t indexCount, size_t instanceCount) const {
    if (indexCount == 0 || instanceCount == 0) return;
    glBindVertexArray(id);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)),
                            static_cast<GLsizei>(instanceCount));
    Count(indexCount / 3 * instanceCount);
}

RenderTarget::RenderTarget(glm::ivec2 size, int samples) : size(size) {
    glGenFramebuffers(1, &id);
    // BindTarget reads the size and id of this unfinished object, so both have to be set before
    // it.
    const TargetScope scope(this);
    if (samples > 1) {
        sampledColor = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples);
    } else {
        color = std::make_unique<Texture>(size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->Id(), 0);
    }
    depth = AttachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size, samples);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("Cannot draw into " + std::to_string(size.x) + " x " + std::to_string(size.y));
    }
    // Four bytes a sample for the depth and stencil, and as many for a colour that is no texture.
    bufferBytes = int64_t{size.x} * size.y * std::max(samples, 1) * (samples > 1 ? 8 : 4);
    // Counted last, because no destructor runs after a constructor throws and the tally would stay
    // too high.
    ++held.Targets;
    // A target of 100 x 100 adds 40000 bytes, or 320000 with four samples; a colour texture counts
    // itself under TextureBytes.
    held.TargetBytes += bufferBytes;
}

RenderTarget::~RenderTarget() {
    --held.Targets;
    held.TargetBytes -= bufferBytes;
    if (!HasContext()) return;
    glDeleteFramebuffers(1, &id);
    glDeleteRenderbuffers(1, &sampledColor);
    glDeleteRenderbuffers(1, &depth);
}

// Needs a single-sampled target, as GL does not read pixels from a multisampled framebuffer;
// resolve such a one first. Rows come bottom first.
Bitmap RenderTarget::Read() const {
    const TargetScope scope(this);
    Bitmap bitmap(size);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    return bitmap;
}

void RenderTarget::ResolveTo(const RenderTarget& destination) const {
    const TargetScope scope(&destination);
    // A blit obeys the scissor and would copy only the part inside it.
    glDisable(GL_SCISSOR_TEST);
    // The scope bound the destination for both reading and drawing; this moves just the reading
    // side to the source.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, id);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The old target is noted before BindTarget overwrites it. Scopes nest, so they must end in
// reverse order, and the previous target must outlive the scope.
TargetScope::TargetScope(const RenderTarget* target) : previous(currentTarget) {
    BindTarget(target);
}

TargetScope::~TargetScope() {
    BindTarget(previous);
}

void Apply(const State& state) {
    Enable(GL_BLEND, state.Blending != Blend::Opaque);
    // Alpha accumulates as coverage, so what is drawn on a clear target comes out premultiplied.
    if (state.Blending == Blend::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        const GLenum source = state.Blending == Blend::Alpha ? GL_SRC_ALPHA : GL_ONE;
        // On a clear target, white at alpha .5 stores .5 in both colour and alpha; a second such
        // layer gives .5 + .5 * .5 = .75 in both.
        glBlendFuncSeparate(source, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    Enable(GL_DEPTH_TEST, state.DepthUse != Depth::Off);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(state.DepthUse == Depth::TestAndWrite);
    Enable(GL_CULL_FACE, state.CullBackFaces);
    Enable(GL_SCISSOR_TEST, state.Scissor.has_value());
    // GL rejects a negative width or height; taken as zero, an inverted box clips everything.
    if (const auto& box = state.Scissor) glScissor(box->x, box->y, std::max(box->z, 0), std::max(box->w, 0));
}

void Clear(std::optional<glm::vec4> color) {
    // glClear obeys the scissor and the depth mask, so both are opened first.
    Apply({.DepthUse = Depth::TestAndWrite});
    if (color) glClearColor(color->x, color->y, color->z, color->w);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
    Apply({});
}

Counters& FrameCounters() {
    static Counters counters;
    return counters;
}

Held HeldNow() {
    return held;
}

}  // namespace Quorvel::Gpu
