// Puts a draw list on the GPU. It owns the interface's shaders and the textures of the atlases, and is made when the
// first frame is drawn.
#pragma once

#include "platform/render/gpu/Gpu.h"
#include "platform/toolkit/drawing/DrawList.h"

namespace Quorvel {

class Atlas;

class DrawListRenderer {
public:
    DrawListRenderer();

    /// Draws into the current target, whose size in pixels is given.
    void Draw(const DrawList& list, Vector2 screenSize);

private:
    struct PageTexture {
        std::unique_ptr<Gpu::Texture> Texture;
        int Version = 0;
        int FinalRows = 0;
    };

    static void Upload(const Atlas& atlas, std::vector<PageTexture>& textures, Gpu::Format format, Gpu::Filter filter);
    void Bind(const DrawSource& source, Vector2 screenSize) const;

    /// One for each kind of source: a software driver pays for every branch of a combined shader in every pixel.
    std::array<Gpu::Shader, 3> shaders;
    Gpu::Geometry geometry;
    std::vector<PageTexture> fieldPages;
    std::vector<PageTexture> picturePages;
    std::vector<DrawList::Vertex> vertices;
};

}  // namespace Quorvel
