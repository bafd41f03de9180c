/*
 * Fills pages row by row: pictures go side by side into the open row of the last page, a full row
 * is followed by one below its tallest picture, and a full page by a new one. Earlier pages get no
 * more pictures.
 */
#include "platform/text/Atlas.h"

#include <algorithm>

namespace Quorvel {

AtlasRegion Atlas::Add(const Raster& raster) {
    const int width = raster.Width + 2 * gutter;
    const int height = raster.Height + 2 * gutter;
    if (raster.IsEmpty() || width > PageSize || height > PageSize) return {};

    if (!pages.empty() && pages.back().NextX + width > PageSize) {
        pages.back().OpenRow = pages.back().UsedRows;
        pages.back().NextX = 0;
    }
    // Tested after the row has moved down, as the new row may no longer fit.
    if (pages.empty() || pages.back().OpenRow + height > PageSize) {
        pages.push_back({.Picture = Raster(PageSize, PageSize, channels)});
    }

    Page& page = pages.back();
    const AtlasRegion region{int(pages.size()) - 1, page.NextX + gutter, page.OpenRow + gutter, raster.Width,
                             raster.Height};
    page.Picture.Paste(raster, region.X, region.Y);
    page.NextX += width;
    page.UsedRows = std::max(page.UsedRows, page.OpenRow + height);
    ++page.Version;
    return region;
}

Atlas& Atlas::Fields() {
    static Atlas atlas(1, 1);
    return atlas;
}

Atlas& Atlas::Pictures() {
    static Atlas atlas(4, 4);
    return atlas;
}

}  // namespace Quorvel
