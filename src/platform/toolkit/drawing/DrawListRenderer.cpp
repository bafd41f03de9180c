/*
 * Brings the atlas textures up to date, joins the vertices of a whole list into one buffer and
 * draws each batch as a range of it. The pages are uploaded before the first bind, because a batch
 * names its page by index into the textures made there. Batches are drawn in list order, so later
 * ones cover earlier ones. Three fragment shaders share one vertex layout and one closing stage,
 * and their colours are premultiplied throughout.
 */
#include "platform/toolkit/drawing/DrawListRenderer.h"

#include "platform/text/Atlas.h"

namespace Quorvel {
namespace {

// The place across the shine band travels in `coordinates.z` because it must be interpolated; the
// other effects are flat. `fill` is premultiplied before interpolation, whereas `second` stays
// straight, since the picture shader uses its alpha as a mixing weight.
constexpr std::string_view VertexSource = R"(
layout(location = 0) in vec4 place;
layout(location = 1) in vec4 fillIn;
layout(location = 2) in vec4 secondIn;
layout(location = 3) in vec4 shapeIn;
layout(location = 4) in vec4 effectsIn;
layout(location = 5) in vec2 shineLookIn;
uniform vec2 screenSize;
out vec3 coordinates;
out vec4 fill;
// Even across a quad, but for a picture's silhouette in a gradient, whose corners differ.
out vec4 second;
flat out vec4 shape;
flat out vec3 effects;
flat out vec2 shineLook;

void main() {
    gl_Position = vec4(place.xy / screenSize * 2.0 - 1.0, 0.0, 1.0);
    coordinates = vec3(place.zw, effectsIn.y);
    fill = vec4(fillIn.rgb * fillIn.a, fillIn.a);
    second = secondIn;
    shape = shapeIn;
    effects = effectsIn.xzw;
    shineLook = shineLookIn;
})";

// The band is brightest where `coordinates.z` is 0 and gone at -1 and 1. With a softness of 1/3, a
// place of 0.8 gives 0.2 * 3 = 0.6 of the strength. The highlight stops at the colour's alpha,
// which keeps it valid as premultiplied. An `effects.z` of 0 clears only the alpha, so the blend
// adds the colour without dimming what lies below.
constexpr std::string_view FragmentFrame = R"(
in vec3 coordinates;
in vec4 fill;
in vec4 second;
flat in vec4 shape;
flat in vec3 effects;
flat in vec2 shineLook;
uniform sampler2D picture;
out vec4 result;
vec4 Shade();

void main() {
    vec4 color = Shade();
    float shine = clamp((1.0 - abs(coordinates.z)) / max(shineLook.x, 0.01), 0.0, 1.0) * effects.y;
    vec3 highlight = mix(min(color.rgb * 1.8, color.aaa), color.aaa, shineLook.y);
    result = vec4(mix(color.rgb, highlight, shine), color.a * effects.z);
})";

// `outside` is the signed distance to the rounded contour, negative within. For half size 50 by 20
// and radius 8, the point (50, 0) gives 8 - 8 = 0, hence a coverage of 0.5.
constexpr std::string_view BoxSource = R"(
vec4 Shade() {
    vec2 corner = abs(coordinates.xy) - shape.xy + shape.z;
    float outside = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - shape.z;
    float coverage = clamp(0.5 - outside * effects.x, 0.0, 1.0);
    float edge = clamp(0.5 + (outside + shape.w) * effects.x, 0.0, 1.0);
    return mix(fill, vec4(second.rgb * second.a, second.a), edge) * coverage * coverage * (3.0 - 2.0 * coverage);
})";

constexpr std::string_view FieldSource = R"(
vec4 Shade() {
    float inside = textureLod(picture, coordinates.xy, 0.0).r - shape.x;
    return fill * clamp(0.5 + inside * effects.x, 0.0, 1.0);
})";

// The negative bias picks a sharper mip level. The overlay is scaled by the picture's alpha, so
// clear texels stay clear.
constexpr std::string_view PictureSource = R"(
vec4 Shade() {
    vec4 color = texture(picture, coordinates.xy, -0.4) * fill;
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), shape.x);
    return vec4(mix(color.rgb, second.rgb * color.a, second.a), color.a);
})";

Gpu::Shader MakeShader(std::string_view shade) {
    return {VertexSource, std::string(FragmentFrame).append(shade)};
}

}  // namespace

// The shaders stand in the order of `DrawSource::Kind`, which indexes them in `Bind`. The
// attributes follow the members of `DrawList::Vertex`, the first one taking position and
// coordinates together.
DrawListRenderer::DrawListRenderer()
    : shaders{MakeShader(BoxSource), MakeShader(FieldSource), MakeShader(PictureSource)},
      geometry({Gpu::Attribute::Float4, Gpu::Attribute::UnitByte4, Gpu::Attribute::UnitByte4, Gpu::Attribute::Float4,
                Gpu::Attribute::Float4, Gpu::Attribute::Float2}) {}

void DrawListRenderer::Draw(const DrawList& list, Vector2 screenSize) {
    Upload(Atlas::Fields(), fieldPages, Gpu::Format::R8, Gpu::Filter::Linear);
    Upload(Atlas::Pictures(), picturePages, Gpu::Format::Rgba8, Gpu::Filter::Mipmapped);
    vertices.clear();
    for (const DrawList::Batch& batch : list)
        vertices.insert(vertices.end(), batch.Vertices.begin(), batch.Vertices.end());
    geometry.Vertices.Upload(vertices);

    // One blend mode serves covering and additive quads alike, so both may share a batch.
    Gpu::Apply({.Blending = Gpu::Blend::Premultiplied});
    size_t first = 0;
    for (const DrawList::Batch& batch : list) {
        Bind(batch.Source, screenSize);
        geometry.Draw(first, batch.Vertices.size());
        first += batch.Vertices.size();
    }
}

void DrawListRenderer::Upload(const Atlas& atlas, std::vector<PageTexture>& textures, Gpu::Format format,
                              Gpu::Filter filter) {
    textures.resize(atlas.Pages().size());
    for (size_t i = 0; i < textures.size(); ++i) {
        const Atlas::Page& page = atlas.Pages()[i];
        PageTexture& uploaded = textures[i];
        if (uploaded.Version == page.Version) continue;

        // A new texture is filled over its full height, so that no row is left undefined; later
        // uploads end at the last used row.
        const int endRow = uploaded.Texture ? page.UsedRows : Atlas::PageSize;
        if (!uploaded.Texture)
            uploaded.Texture = std::make_unique<Gpu::Texture>(glm::ivec2(Atlas::PageSize), format, filter);
        // Only rows that may have changed are sent: with 100 final rows and 180 used, 80 rows from
        // row 100 on.
        uploaded.Texture->Upload({0, uploaded.FinalRows}, {Atlas::PageSize, endRow - uploaded.FinalRows},
                                 page.Picture.At(0, uploaded.FinalRows));
        uploaded.Version = page.Version;
        // Rows before `OpenRow` are not sent again, so they must not change from here on.
        uploaded.FinalRows = page.OpenRow;
    }
}

void DrawListRenderer::Bind(const DrawSource& source, Vector2 screenSize) const {
    const Gpu::Shader& shader = shaders[size_t(source.Shading)];
    shader.Use();
    shader.Set("screenSize", glm::vec2(screenSize.x, screenSize.y));
    // A texture of its own takes precedence over the page number. Boxes sample nothing and need no
    // binding.
    if (source.Texture) {
        source.Texture->Bind();
    } else if (source.Shading != DrawSource::Kind::Box) {
        (source.Shading == DrawSource::Kind::Field ? fieldPages : picturePages)[source.Page].Texture->Bind();
    }
}

}  // namespace Quorvel
