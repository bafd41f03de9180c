/*
 * Stateless helpers: the colour setters share one channel writer and return the image they were
 * given, so calls can be chained, while the other two only read the scene.
 */
#include "ui/extension/Extensions.h"

#include "platform/scene/SceneObject.h"

namespace Quorvel::Extensions {

namespace {

Image& SetChannel(Image& image, float Color::* channel, float value) {
    // The change is made on a copy, so it takes effect only through SetColor. The value is not
    // clamped here.
    Color color = image.GetColor();
    color.*channel = value;
    image.SetColor(color);
    return image;
}

}  // namespace

Image& SetAlpha(Image& image, float value) {
    return SetChannel(image, &Color::a, value);
}

Image& SetRed(Image& image, float value) {
    return SetChannel(image, &Color::r, value);
}

Image& SetGreen(Image& image, float value) {
    return SetChannel(image, &Color::g, value);
}

Image& SetBlue(Image& image, float value) {
    return SetChannel(image, &Color::b, value);
}

bool ContainsPoint(const RectTransform& rect, Vector2 point) {
    // Bottom left, top left, top right, bottom right.
    const auto corners = rect.GetWorldCorners();
    // Uses only the left, right, bottom and top limits, which presumes sides parallel to the axes.
    return point.x > corners[0].x && point.x < corners[3].x && point.y > corners[0].y && point.y < corners[1].y;
}

std::string GetFullPath(const SceneObject* object) {
    if (!object) return {};
    std::string path = object->GetName();
    // Climbs to the root, putting each name in front: "Icon", "Bar/Icon", "Root/Bar/Icon".
    for (Ref<Transform> parent = object->GetTransform()->GetParent(); parent; parent = parent->GetParent())
        path = parent->GetSceneObject()->GetName() + "/" + path;
    return path;
}

}  // namespace Quorvel::Extensions
