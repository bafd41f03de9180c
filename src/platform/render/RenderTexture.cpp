/*
 * Keeps the last recorded picture apart from the GPU target it is painted into. Filming only hands
 * out the record and marks it stale; the first request for the texture afterwards creates or
 * resizes the target and paints. Reading back takes the same path, then copies the pixels and
 * scales them.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/gpu/Context.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/render/paint/WorldPainter.h"
#include "platform/render/paint/WorldPicture.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RenderTexture::Describe(TypeBuilder<RenderTexture> type) {
    type.Base<Asset>().Fields(FIELD(Width), FIELD(Height));
}

RenderTexture::RenderTexture() = default;
RenderTexture::RenderTexture(int width, int height) : Width(width), Height(height) {}
RenderTexture::~RenderTexture() = default;

Ref<RenderTexture> RenderTexture::MakeLike(float scale) const {
    const Vector2 size = Vector2::Max(GetPixels() * scale, Vector2::One);
    return Make<RenderTexture>(Math::TruncateToInt(size.x), Math::TruncateToInt(size.y));
}

Vector2 RenderTexture::GetPixels() const {
    // Width and Height are public and may hold anything: 0 counts as 1 and 5000 as 4096.
    return {static_cast<float>(std::clamp(Width, 1, 4096)), static_cast<float>(std::clamp(Height, 1, 4096))};
}

WorldPicture& RenderTexture::NextPicture() {
    if (!picture) picture = std::make_unique<WorldPicture>();
    isStale = true;
    ++filmCount;
    return *picture;
}

const Gpu::Texture& RenderTexture::GetTexture() {
    const glm::ivec2 size(GetPixels().x, GetPixels().y);
    // Fields may change between frames, so the size is compared on each request. A new target is
    // blank, so any existing record is painted again, even one already painted at the old size.
    if (!target || target->Size() != size) {
        target = std::make_unique<Gpu::RenderTarget>(size);
        const Gpu::TargetScope scope(target.get());
        Gpu::Clear(glm::vec4(0));
        isStale = picture != nullptr;
    }
    if (std::exchange(isStale, false)) WorldPainter::PaintInto(*picture, *target);
    return target->Color();
}

std::optional<Bitmap> RenderTexture::ReadBack(float scale) {
    try {
        GetTexture();
    } catch (const Gpu::Unavailable&) {
        return std::nullopt;
    }
    Bitmap bitmap = target->Read();
    if (scale == 1) return bitmap;
    // 300 pixels at a scale of 0.5 become 150. A side that truncates to 0 is raised to 1 by both
    // scaling methods.
    const glm::ivec2 size{Math::TruncateToInt(bitmap.Size.x * scale), Math::TruncateToInt(bitmap.Size.y * scale)};
    return scale < 1 ? bitmap.Shrunk(size) : bitmap.Resized(size);
}

}  // namespace Quorvel
