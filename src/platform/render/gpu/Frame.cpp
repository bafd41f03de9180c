#include "platform/render/gpu/Frame.h"

#include <GLES3/gl3.h>

#include <array>
#include <memory>

#include "platform/render/gpu/Context.h"
#include "platform/render/gpu/Gpu.h"

namespace Quorvel::Gpu {
namespace {

std::array<PassFunction, 2> passes;

void DrawFrame(const RenderTarget* target, glm::ivec2 size) {
    const TargetScope scope(target);
    FrameCounters() = {};
    Clear(glm::vec4(0, 0, 0, 1));
    for (const auto& draw : passes) {
        if (draw) draw(size);
    }
}

}  // namespace

void SetPass(Pass pass, PassFunction draw) {
    passes[static_cast<size_t>(pass)] = std::move(draw);
}

void PresentFrame() {
    const glm::ivec2 size = WindowSize();
    if (size.x <= 0 || size.y <= 0) return;
    DrawFrame(nullptr, size);
    SwapWindow();
}

void DrawUnseenFrame(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    // One target for every frame: a new one each time would take a colour and a depth buffer from the heap and give
    // them back sixty times a second.
    static std::unique_ptr<RenderTarget> target;
    if (!target || target->Size() != size) {
        target.reset();
        target = std::make_unique<RenderTarget>(size);
    }
    DrawFrame(target.get(), size);
    // As a window's swap does, so that the drawing counts in the frame's time.
    glFinish();
}

Bitmap CaptureFrame(glm::ivec2 size) {
    const RenderTarget target(size);
    DrawFrame(&target, size);
    Bitmap picture = target.Read();
    for (auto& pixel : picture.Pixels) pixel.w = 255;
    return picture;
}

void SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    CaptureFrame(size).SavePng(file);
}

}  // namespace Quorvel::Gpu
