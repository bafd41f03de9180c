// A picture that a camera films into and the interface shows. What is filmed is only recorded; it is drawn when
// somebody looks, so a run that shows nothing never touches the GPU.
#pragma once

#include <memory>
#include <optional>

#include "platform/assets/Asset.h"
#include "platform/math/Vector.h"

namespace Quorvel {

struct Bitmap;
class WorldPicture;
namespace Gpu {
class RenderTarget;
class Texture;
}  // namespace Gpu

class RenderTexture final : public Asset {
public:
    static void Describe(TypeBuilder<RenderTexture> type);

    RenderTexture();
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    /// An empty texture of this one's size times `scale`, at least one pixel.
    Ref<RenderTexture> MakeLike(float scale = 1) const;
    Vector2 GetPixels() const;

    /// The last frame filmed, premultiplied, with its first row at the bottom; transparent before any.
    const Gpu::Texture& GetTexture();
    /// The same in main memory (gpu/Bitmap.h), scaled to at least one pixel. None where nothing can be drawn.
    std::optional<Bitmap> ReadBack(float scale = 1);

    /// For whoever films: the record to fill, which replaces the last.
    WorldPicture& NextPicture();
    /// How many times it has been filmed, so that a still can wait for its frame.
    int64_t GetFilmCount() const { return filmCount; }

    int Width = 256;
    int Height = 256;

private:
    std::unique_ptr<WorldPicture> picture;
    std::unique_ptr<Gpu::RenderTarget> target;
    bool isStale = false;
    int64_t filmCount = 0;
};

}  // namespace Quorvel
