/*
 * Opens font files through FreeType on demand, turns their glyphs into atlas pictures and picks a
 * face for a character. The functions in Fonts look a name up in a fixed table and ask one shared
 * library object for the face at that index, which remembers both faces and failures. A face
 * renders its glyphs at one fixed size and records their places in ems, so text of any size can
 * draw the same picture. Outlines pass through a distance field on their way to the atlas, colour
 * bitmaps do not.
 */
#include "platform/text/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <utf8proc.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Quorvel {
namespace {

/// Outlines are rasterised at this many pixels an em, and their fields stored at half of it.
constexpr int RasterSize = 128;
// 128 times 0.1875 is 24 pixels, which is also the margin that Image leaves around an outline so
// that its field can fade out fully.
constexpr int RasterSpread = int(RasterSize * FontFace::FieldSpread);
/// Colour glyphs are drawn wider than their em; this brings them to the size of the letters beside them.
constexpr float ColorGlyphScale = 0.86f;

struct FontFile {
    std::string_view Name;
    std::string_view Path;
};

/// In the order in which they stand in for one another.
constexpr FontFile FontFiles[] = {
    {"Body", "opentype/league-spartan/LeagueSpartan-SemiBold.otf"},
    {"Heading", "opentype/league-spartan/LeagueSpartan-ExtraBold.otf"},
    {"Plain", "truetype/noto/NotoSans-Bold.ttf"},
    {"Arabic", "truetype/noto/NotoSansArabic-Bold.ttf"},
    {"Hebrew", "truetype/noto/NotoSansHebrew-Bold.ttf"},
    {"Thai", "truetype/noto/NotoSansThai-Bold.ttf"},
    {"Devanagari", "truetype/noto/NotoSansDevanagari-Bold.ttf"},
    {"Emoji", "truetype/noto/NotoColorEmoji.ttf"},
    {"Symbols", "truetype/noto/NotoSansSymbols-Bold.ttf"},
    {"Dingbats", "truetype/noto/NotoSansSymbols2-Regular.ttf"},
    {"Maths", "truetype/noto/NotoSansMath-Regular.ttf"},
    {"Ideographs", "opentype/noto/NotoSansCJK-Bold.ttc"},
};

class FontLibrary {
public:
    FontLibrary() {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("The font engine could not be started.");
    }

    ~FontLibrary() {
        // The faces have to go before the library that made them. Left to the members' own
        // destruction they would be closed after it, on memory already released.
        for (Slot& slot : slots) slot.Face.reset();
        FT_Done_FreeType(library);
    }

    FontFace* Face(size_t index) {
        Slot& slot = slots[index];
        // A failed attempt is marked as well, so a font that is not installed is looked for once
        // and then stays null.
        if (std::exchange(slot.Tried, true)) return slot.Face.get();
        for (const std::string& folder : Folders) {
            FT_Face face = nullptr;
            const auto path = std::filesystem::path(folder) / FontFiles[index].Path;
            if (FT_New_Face(library, path.c_str(), 0, &face) != 0) continue;
            slot.Face = std::make_unique<FontFace>(face);
            break;
        }
        return slot.Face.get();
    }

    bool HasOpened() const { return std::ranges::any_of(slots, &Slot::Tried); }

    std::vector<std::string> Fallbacks;
    std::vector<std::string> Folders{"/usr/share/fonts", "/usr/local/share/fonts"};

private:
    struct Slot {
        bool Tried = false;
        std::unique_ptr<FontFace> Face;
    };

    FT_Library library = nullptr;
    Slot slots[std::size(FontFiles)];
};

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

/// Half the size of the coverage; 0.5 lies on the edge, 1 is one spread inside it.
Raster DistanceField(const Raster& coverage) {
    const std::vector<float> distances = SignedDistances(coverage);
    Raster field(coverage.Width / 2, coverage.Height / 2, 1);
    for (int y = 0; y < field.Height; ++y) {
        for (int x = 0; x < field.Width; ++x) {
            const float* block = &distances[2 * (static_cast<size_t>(y) * coverage.Width + x)];
            // Four pixels become one by their mean. A mean of -12, that is 12 pixels inside, gives
            // 0.5 + 12 / 48 = 0.75, stored as 191; beyond 24 pixels on either side the value stays
            // at 0 or 255.
            const float distance = (block[0] + block[1] + block[coverage.Width] + block[coverage.Width + 1]) / 4;
            *field.At(x, y) = uint8_t(std::clamp(0.5f - distance / (2 * RasterSpread), 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    return field;
}

Raster CropToInk(const Raster& source) {
    int left = source.Width;
    int top = source.Height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            if (source.At(x, y)[source.Channels - 1] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    // Nothing was inked, as with a space, and the box would have a negative size.
    if (right < 0) return {};

    Raster cropped(right - left + 1, bottom - top + 1, 4);
    for (int y = 0; y < cropped.Height; ++y) {
        for (int x = 0; x < cropped.Width; ++x) {
            const uint8_t* pixel = source.At(left + x, top + y);
            // With one channel the remainder is 0 for all four, so a coverage of 128 becomes 128,
            // 128, 128, 128: white at half strength, premultiplied.
            for (int channel = 0; channel < 4; ++channel) cropped.At(x, y)[channel] = pixel[channel % source.Channels];
        }
    }
    return cropped;
}

/// A character that a font draws, where spaces, controls, joiners and selectors draw nothing.
bool IsVisible(char32_t character) {
    switch (utf8proc_category(utf8proc_int32_t(character))) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME: return false;
        default: return true;
    }
}

}  // namespace

FontFace::FontFace(FT_Face face) : face(face), isColor(FT_HAS_COLOR(face) && face->num_fixed_sizes > 0) {
    if (isColor) {
        // Bitmap fonts come in fixed sizes and cannot be set to an arbitrary one; the last in the
        // list is taken. These faces keep the default cap height.
        FT_Select_Size(face, face->num_fixed_sizes - 1);
        emsPerPixel = ColorGlyphScale / float(face->size->metrics.y_ppem);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, RasterSize);
    emsPerPixel = 1.0f / RasterSize;
    if (Has('H') && FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) == 0) {
        // The bearing is in 26.6 units: 5760 of them are 90 pixels, and 90 of 128 pixels an em
        // make 0.703 ems.
        capHeight = float(face->glyph->metrics.horiBearingY) * EmsPerUnit();
    }
}

FontFace::~FontFace() {
    FT_Done_Face(face);
}

bool FontFace::Has(char32_t character) const {
    return FT_Get_Char_Index(face, character) != 0;
}

Raster FontFace::Render(uint32_t glyph, int margin) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_COLOR) != 0) return {};
    const FT_Bitmap& source = face->glyph->bitmap;
    const int width = int(source.width);
    const int height = int(source.rows);
    const int channels = isColor ? 4 : 1;
    if (width == 0 || source.pixel_mode != (isColor ? FT_PIXEL_MODE_BGRA : FT_PIXEL_MODE_GRAY)) return {};

    // Both sides are made even, since DistanceField halves them. A glyph of 61 by 90 pixels with a
    // margin of 24 takes 110 by 138 and gives a field of 55 by 69.
    Raster raster(width + width % 2 + 2 * margin, height + height % 2 + 2 * margin, channels);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raster.At(margin, margin + y);
        std::copy_n(source.buffer + ptrdiff_t(y) * source.pitch, width * channels, row);
        for (int x = 0; isColor && x < width; ++x) std::swap(row[4 * x], row[4 * x + 2]);
    }
    return raster;
}

const GlyphImage& FontFace::Image(uint32_t glyph) {
    // The entry is made before rendering, so a glyph without a picture is remembered as an empty
    // region and not tried again. References into the map outlast later insertions.
    const auto [entry, isNew] = images.try_emplace(glyph);
    GlyphImage& image = entry->second;
    if (!isNew) return image;

    const int margin = isColor ? 0 : RasterSpread;
    const Raster raster = Render(glyph, margin);
    if (raster.IsEmpty()) return image;
    image.Region = isColor ? Atlas::Pictures().Add(raster) : Atlas::Fields().Add(DistanceField(raster));
    // Render has left this glyph in the face's slot; loading another before these lines would give
    // the wrong offsets. The size is taken from the full raster, not the halved field, as
    // emsPerPixel counts its pixels.
    image.Left = float(face->glyph->bitmap_left - margin) * emsPerPixel;
    image.Top = float(face->glyph->bitmap_top + margin) * emsPerPixel;
    image.Width = float(raster.Width) * emsPerPixel;
    image.Height = float(raster.Height) * emsPerPixel;
    return image;
}

Raster FontFace::Paint(uint32_t glyph) {
    return CropToInk(Render(glyph, 0));
}

FontFace* Fonts::Find(std::string_view name) {
    const auto* file = std::ranges::find(FontFiles, name, &FontFile::Name);
    return file == std::end(FontFiles) ? nullptr : Library().Face(file - FontFiles);
}

FontFace& Fonts::Get(std::string_view name) {
    for (const std::string_view candidate : {name, std::string_view("Body"), std::string_view("Plain")}) {
        if (FontFace* face = Find(candidate)) return *face;
    }
    throw std::runtime_error("No font was found: install fonts-league-spartan and fonts-noto-core.");
}

FontFace& Fonts::Bold(std::string_view name) {
    // Body alone is swapped for a heavier face; any other name gives the same face as without the
    // tag.
    return Get(name == "Body" ? "Heading" : name);
}

FontFace& Fonts::ForCharacter(char32_t character, FontFace& preferred) {
    if (preferred.Has(character)) return preferred;
    for (const std::string& name : Fallbacks()) {
        if (FontFace* face = Find(name); face && face->Has(character)) return *face;
    }
    // This may open one font after another, down to the end of the table, for a character that few
    // have.
    for (size_t i = 0; i < std::size(FontFiles); ++i) {
        if (FontFace* face = Library().Face(i); face && face->Has(character)) return *face;
    }
    // The body's own missing glyph is blank, which would leave a gap where the character stands; the plain font's is
    // a box that shows that something is missing.
    if (IsVisible(character)) {
        if (FontFace* plain = Find("Plain")) return *plain;
    }
    return preferred;
}

void Fonts::SetFallbacks(std::vector<std::string> names) {
    Library().Fallbacks = std::move(names);
}

const std::vector<std::string>& Fonts::Fallbacks() {
    return Library().Fallbacks;
}

void Fonts::SetFolders(std::vector<std::string> folders) {
    // A failed attempt to open a font counts too.
    if (Library().HasOpened()) throw std::logic_error("The font folders are set before any font is opened.");
    Library().Folders = std::move(folders);
}

}  // namespace Quorvel
