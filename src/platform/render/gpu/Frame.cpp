#include "platform/render/gpu/Frame.h"

#include <array>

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
