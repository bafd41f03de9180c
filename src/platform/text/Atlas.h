// Packs small rasters into pages so that many of them are drawn from one texture. It lives in main memory; whoever
// draws uploads the rows that changed.
#pragma once

#include <deque>

#include "platform/text/Raster.h"

namespace Quorvel {

struct AtlasRegion {
    int Page = -1;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool IsEmpty() const { return Page < 0; }
};

class Atlas {
public:
    static constexpr int PageSize = 1024;

    struct Page {
        Raster Picture;
        /// Grows with each addition. Rows above `OpenRow` never change again.
        int Version = 0;
        int OpenRow = 0;
        int UsedRows = 0;
        int NextX = 0;
    };

    /// `gutter` empty pixels around each picture keep filtering from reaching its neighbours.
    Atlas(int channels, int gutter) : channels(channels), gutter(gutter) {}

    /// The region is empty for an empty raster or one larger than a page.
    AtlasRegion Add(const Raster& raster);
    const std::deque<Page>& Pages() const { return pages; }

    /// The distance fields of all glyphs drawn so far.
    static Atlas& Fields();
    /// Colour glyphs and icons.
    static Atlas& Pictures();

private:
    int channels;
    int gutter;
    std::deque<Page> pages;
};

}  // namespace Quorvel
