// The world's shaders. Models are lit at their vertices, which a driver that draws in software does far more cheaply.
#pragma once

namespace Quorvel::WorldShaders {

// A bone is twelve floats in three texels: nine for the axes, column by column, then the offset in
// c.yzw. A row holds 256 bones, so bone 300 starts at texel (132, 1). Grey comes before tint, and
// overlay after both, so the overlay keeps its own colour. Glow fades from the lit colour to the
// plain one, and the overlay's strength counts towards it squared. The last product scales colour
// and alpha together by tint.a; `covers` sets the alpha alone, so at 0 the model adds colour
// without alpha.
inline constexpr const char* ModelVertex = R"(
layout(location = 0) in vec4 positionAndBone;
layout(location = 1) in vec3 restNormal;
layout(location = 2) in vec4 colorAndGlow;
layout(location = 3) in vec4 look;  // First bone, brightness, glow, grey.
layout(location = 4) in vec4 tint;
layout(location = 5) in vec4 overlay;
uniform sampler2D bones;
uniform mat4 toClip;
uniform vec3 toEye, toSun, sun, sky, bounce, rim;
uniform float covers;
out vec4 color;
void main() {
    int bone = int(look.x + positionAndBone.w);
    ivec2 texel = ivec2((bone & 255) * 3, bone >> 8);
    vec4 a = texelFetch(bones, texel, 0);
    vec4 b = texelFetch(bones, texel + ivec2(1, 0), 0);
    vec4 c = texelFetch(bones, texel + ivec2(2, 0), 0);
    mat3 axes = mat3(a, b, c.x);
    gl_Position = toClip * vec4(axes * positionAndBone.xyz + c.yzw, 1.0);

    vec3 normal = normalize(axes * restNormal);
    vec3 albedo = mix(colorAndGlow.rgb, vec3(dot(colorAndGlow.rgb, vec3(0.3, 0.59, 0.11))), look.w) * tint.rgb * look.y;
    albedo = mix(albedo, overlay.rgb, overlay.a);
    vec3 light = mix(bounce, sky, normal.y * 0.5 + 0.5) + sun * smoothstep(-0.25, 0.8, dot(normal, toSun));
    float edge = 1.0 - abs(dot(normal, toEye));
    vec3 lit = albedo * light + rim * (albedo * 0.8 + 0.2) * (edge * edge * edge * (normal.y * 0.5 + 0.7));
    float glow = max(max(colorAndGlow.a, look.z), overlay.a * overlay.a);
    color = vec4(mix(lit, albedo, glow), covers) * tint.a;
})";

inline constexpr const char* ModelFragment = R"(
in vec4 color;
out vec4 result;
void main() { result = color; })";

/// Shadows, particles, ribbons and the ground.
inline constexpr const char* SpriteVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 cornerUv;
layout(location = 2) in vec4 cornerColor;
uniform mat4 toClip;
// The camera's position with w 1, or, for a parallel projection, the direction that it looks in with w 0.
uniform vec4 eye;
// Corners below it are laid onto it along the line of sight: a puff or a trail that reaches into the ground is seen
// whole, as if painted on it, and the ground's depth cuts no straight edge across it. Far below the world for what
// lies on the ground itself.
uniform float floorHeight;
out vec2 uv;
out vec4 color;
void main() {
    vec4 asPlaced = toClip * vec4(position, 1.0);
    vec3 ray = eye.w > 0.5 ? position - eye.xyz : eye.xyz;
    gl_Position = asPlaced;
    if (position.y < floorHeight && ray.y < 0.0 && asPlaced.w > 0.0) {
        vec4 laid = toClip * vec4(position + ray * ((floorHeight - position.y) / ray.y), 1.0);
        // The same point on screen at the depth of the floor, with the w of the corner as placed, so that the picture
        // across the quad is not bent by the move.
        if (laid.w > 0.0) gl_Position = laid * (asPlaced.w / laid.w);
    }
    uv = cornerUv;
    color = cornerColor;
})";

// The product scales colour and alpha alike. With a premultiplied picture, the corner colours must
// be premultiplied too for the result to be so.
inline constexpr const char* SpriteFragment = R"(
uniform sampler2D picture;
in vec2 uv;
in vec4 color;
out vec4 result;
void main() { result = texture(picture, uv) * color; })";

// The two pairs in `axes` are the half extents on the ground, as x and z, so their lengths give
// the half size in metres. Corners run from -1 to 1 and are passed on unscaled, which puts the
// outline at 1 in the fragment shader. The lift of 0.03 keeps the decal above the height of its
// centre.
inline constexpr const char* DecalVertex = R"(
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centreAndShape;
layout(location = 2) in vec4 axes;
layout(location = 3) in vec4 inForm;
layout(location = 4) in vec4 inBack;
layout(location = 5) in vec4 inFill;
layout(location = 6) in vec4 inEdge;
uniform mat4 toClip;
out vec2 point;
flat out vec3 halfSizeAndShape;
flat out vec4 form, back, fill, edge;
vec4 premultiply(vec4 color) { return vec4(color.rgb * color.a, color.a); }
void main() {
    vec2 offset = axes.xy * corner.x + axes.zw * corner.y;
    gl_Position = toClip * vec4(centreAndShape.xyz + vec3(offset.x, 0.03, offset.y), 1.0);
    point = corner;
    halfSizeAndShape = vec3(length(axes.xy), length(axes.zw), centreAndShape.w);
    form = inForm;
    back = premultiply(inBack);
    fill = premultiply(inFill);
    edge = premultiply(inEdge);
})";

// The constants repeat the order of DecalShape, with Circle as 0, and must change with it.
// `inside` is positive within the outline and `behind` where the fill has arrived; dividing by
// `pixel` softens both edges over about a pixel. A Rect with fill 0.25 is filled while point.y is
// below -0.5. For Dial, 6.29 slightly exceeds a full turn, so a fill of 1 closes the circle. Back,
// fill and edge are laid over one another in that order, premultiplied. An edge width of 0 turns
// the rim off, and Glow writes zero alpha.
inline constexpr const char* DecalFragment = R"(
const int Dial = 1, Cone = 2, Rect = 3, Lane = 4, Glow = 5;
in vec2 point;
flat in vec3 halfSizeAndShape;
flat in vec4 form, back, fill, edge;  // Form: fill, hole, half angle, edge width.
out vec4 result;
void main() {
    vec2 halfSize = halfSizeAndShape.xy;
    int shape = int(halfSizeAndShape.z);
    float radius = length(point);
    float pixel = length(fwidth(point * halfSize)) * 0.7;

    // Metres inside the outline, and metres behind the front of the fill.
    float inside = min(1.0 - radius, form.y > 0.0 ? radius - form.y : 1.0) * halfSize.y;
    float behind = (mix(form.y, 1.0, form.x) - radius) * halfSize.y;
    if (shape == Dial) {
        behind = (form.x * 6.29 - 3.1416 - atan(-point.x, -point.y)) * radius * halfSize.y + pixel * form.x;
    } else if (shape == Cone) {
        inside = min(inside, (point.y * sin(form.z) - abs(point.x) * cos(form.z)) * halfSize.y);
    } else if (shape == Rect || shape == Lane) {
        float rounding = min(0.2, min(halfSize.x, halfSize.y));
        vec2 beyond = (abs(point) - 1.0) * halfSize + rounding;
        inside = rounding - length(max(beyond, 0.0)) - min(max(beyond.x, beyond.y), 0.0);
        behind = (form.x * 2.0 - 1.0 - point.y) * halfSize.y;
    }

    vec4 color = back * (1.0 + 0.6 * clamp(1.0 - inside * 1.5, 0.0, 1.0));
    float filled = clamp(behind / pixel, 0.0, 1.0);
    color = color * (1.0 - fill.a * filled) + fill * filled;
    float rim = clamp((form.w - inside) / pixel + 1.0, 0.0, 1.0) * step(0.001, form.w);
    color = color * (1.0 - edge.a * rim) + edge * rim;
    float soft = 1.0 - smoothstep(0.0, 1.0, radius);
    result = shape == Glow ? vec4(back.rgb * soft, 0.0) : color * clamp(inside / pixel, 0.0, 1.0);
})";

// Corners are already in clip space, so no matrix is needed: -1..1 covers the screen and becomes
// 0..1 in uv.
inline constexpr const char* ScreenVertex = R"(
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
    gl_Position = vec4(corner, 0.0, 1.0);
    uv = corner * 0.5 + 0.5;
})";

// `far` is 0 in the middle and 1 in the corners, and the darkening grows with the cube of the
// distance: half way along a side it is about 0.35 of the corner's. Green loses the most and blue
// the least, which tints the dark parts. The softening needs SOFTEN_EDGES defined ahead of this
// text; its blend reaches the cap of 0.7 at a colour difference of 0.14, so some of the sharp
// picture remains.
inline constexpr const char* ScreenFragment = R"(
uniform sampler2D picture;
uniform float vignette;
in vec2 uv;
out vec4 result;
void main() {
    vec3 color = texture(picture, uv).rgb;
#ifdef SOFTEN_EDGES
    // Two more looks, half a pixel to either side, even out the steps of an edge where the contrast is high.
    vec2 aside = 0.5 / vec2(textureSize(picture, 0));
    vec3 around = (texture(picture, uv + aside).rgb + texture(picture, uv - aside).rgb) * 0.5;
    color = mix(color, around, min(distance(color, around) * 5.0, 0.7));
#endif
    float far = dot(uv - 0.5, uv - 0.5) * 2.0;
    result = vec4(color * (1.0 - vec3(1.0, 1.1, 0.8) * (vignette * far * sqrt(far))), 1.0);
})";

}  // namespace Quorvel::WorldShaders
