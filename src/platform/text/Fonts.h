// The fonts of the game by name, their fallbacks, and the pictures of their glyphs. Main thread only; a face is opened
// on first use and stays open for the rest of the process.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/Atlas.h"

struct FT_FaceRec_;

namespace Quorvel {

/// Where a glyph's picture is and where it goes, in ems from the pen on the baseline, y up.
struct GlyphImage {
    AtlasRegion Region;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

class FontFace {
public:
    /// How far a glyph's distance field reaches to either side of its edge, in ems; outlines stay below it.
    static constexpr float FieldSpread = 0.1875f;

    explicit FontFace(FT_FaceRec_* face);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Colour faces keep their glyphs in `Atlas::Pictures`, the others as distance fields in `Atlas::Fields`.
    bool IsColor() const { return isColor; }
    bool Has(char32_t character) const;
    /// Height of a capital letter in ems.
    float CapHeight() const { return capHeight; }
    /// Ems for each 26.6 unit that shaping reports.
    float EmsPerUnit() const { return emsPerPixel / 64; }
    FT_FaceRec_* Handle() const { return face; }

    const GlyphImage& Image(uint32_t glyph);
    /// The glyph as premultiplied RGBA, cropped to its ink; glyphs of plain faces are white.
    Raster Paint(uint32_t glyph);

private:
    Raster Render(uint32_t glyph, int margin);

    FT_FaceRec_* face;
    bool isColor;
    float emsPerPixel;
    float capHeight = 0.7f;
    std::unordered_map<uint32_t, GlyphImage> images;
};

namespace Fonts {

/// The names are "Body", "Heading", "Plain", "Arabic", "Hebrew", "Thai", "Devanagari", "Ideographs", "Symbols",
/// "Dingbats", "Maths" and "Emoji". None when the name is unknown or the font is not installed.
FontFace* Find(std::string_view name);
/// Like `Find`, but falls back to any text font; throws when none is installed.
FontFace& Get(std::string_view name);
/// The face that <b> selects within a text in the named font.
FontFace& Bold(std::string_view name);

/// The first face that has the character: `preferred`, then the fallbacks, then every other font. A character that
/// none has is drawn as the missing glyph of "Plain", a box, unless it is one that draws nothing anyway.
FontFace& ForCharacter(char32_t character, FontFace& preferred);

/// Fonts to try first for characters that a text's own font lacks.
void SetFallbacks(std::vector<std::string> names);
const std::vector<std::string>& Fallbacks();

/// The folders in which the font files are looked for, by their paths below them: the system's font folders unless
/// this says otherwise. Only before the first font is opened, as the faces stay open; a process that stands for a
/// machine without some font calls it first.
void SetFolders(std::vector<std::string> folders);

}  // namespace Fonts
}  // namespace Quorvel
