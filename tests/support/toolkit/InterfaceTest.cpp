/*
 * Shows templates on a canvas and works them with simulated fingers. An object name or label text
 * is turned into a pixel, pointer events are fed at that pixel, and a step after them lets the
 * scene respond. Lookups throw when they find nothing, so a test stops at the missing object
 * instead of going on with null.
 */
#include "support/toolkit/InterfaceTest.h"

#include "platform/input/Input.h"
#include "platform/render/Module.h"
#include "platform/render/gpu/Frame.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Module.h"

namespace Quorvel {
namespace {

constexpr Vector2Int ScreenshotSize{810, 1440};

std::vector<Ref<RectTransform>> Matches(std::string_view nameOrText) {
    return Inspector::FindByNameOrText(nameOrText);
}

}  // namespace

InterfaceTest::InterfaceTest() {
    RegisterRender();
    RegisterToolkit();
    // The display size is shared between tests, so it is set before the canvas is created on it.
    Display::SetSize(Display::DefaultSize);
    canvas = Canvas::Create("Canvas");
}

void InterfaceTest::UsePlainKit() {
    // Tappable passes its look parameter on as the image's sprite, and _Popping is left empty so
    // that it adds no animation.
    Content::AddFile("templates/plain_kit.yaml",
                     "Tappable: {params: {look: ~}, Image: {Sprite: $look}, Button: {GreyWhenDisabled: true}}\n"
                     "_Popping: {}");
}

Ref<SceneObject> InterfaceTest::Show(std::string_view templateKey) {
    const Ref<SceneObject> view = Assets::Instantiate(templateKey, canvas->GetTransform());
    if (!view) throw ArgumentException("There is no template \"" + std::string(templateKey) + "\".");
    // The step gives the new view a frame to run before the test looks at it.
    Step();
    return view;
}

Ref<SceneObject> InterfaceTest::ShowYaml(std::string yaml) {
    const Ref<SceneObject> view = Spawn(std::move(yaml), canvas->GetTransform());
    Step();
    return view;
}

Ref<Transform> InterfaceTest::Object(std::string_view name) const {
    const size_t slash = name.find('/');
    // Just the part before the first slash is searched for at any depth; the rest is a path from
    // there. For "Row/Icon/Glow", Row is sought among the descendants and "Icon/Glow" is found
    // from it. Without a slash the whole name is searched for.
    Ref<Transform> found = canvas->GetTransform()->FindDescendant(name.substr(0, slash));
    if (found && slash != std::string_view::npos) found = found->Find(name.substr(slash + 1));
    if (!found) throw ArgumentException("There is no object \"" + std::string(name) + "\".");
    return found;
}

Vector2 InterfaceTest::PointOn(std::string_view nameOrText) const {
    if (const auto point = Inspector::TapPointFor(nameOrText)) return *point;
    throw InvalidOperationException("\"" + std::string(nameOrText) + "\" is missing or covered.\n" + Inspector::Dump());
}

void InterfaceTest::Tap(std::string_view nameOrText) {
    TapAt(PointOn(nameOrText));
}

void InterfaceTest::TapAt(Vector2 pixel) {
    // Press and lift fall in separate frames.
    for (const auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
        Input::FeedPointer(kind, pixel);
        Step();
    }
}

void InterfaceTest::DoubleTap(std::string_view nameOrText) {
    // Looked up once: after the first tap the object may have moved or be covered, and a second
    // lookup would throw or aim elsewhere.
    const Vector2 point = PointOn(nameOrText);
    TapAt(point);
    StepSeconds(0.1f);
    TapAt(point);
}

void InterfaceTest::TapTogether(std::string_view first, std::string_view second, int framesLater) {
    // Both points are taken before either finger presses, since the first tap may change what lies
    // under the second.
    const Vector2 one = PointOn(first);
    const Vector2 two = PointOn(second);
    struct Touch {
        int frame;
        PointerEvent::Kind kind;
        Vector2 at;
        int finger;  // 1 and 2: the mouse is finger 0.
    };
    using enum PointerEvent::Kind;
    // With framesLater 0, both press in frame 0 and lift in frame 1. With 2, the first finger uses
    // frames 0 and 1, the second frames 2 and 3.
    const Touch touches[] = {
        {0, Down, one, 1}, {1, Up, one, 1}, {framesLater, Down, two, 2}, {framesLater + 1, Up, two, 2}};
    for (int frame = 0; frame <= framesLater + 1; ++frame) {
        for (const Touch& touch : touches) {
            if (touch.frame == frame) Input::FeedPointer(touch.kind, touch.at, touch.finger);
        }
        Step();
    }
}

void InterfaceTest::Drag(std::string_view nameOrText, Vector2 pixels, int steps) {
    const Vector2 start = PointOn(nameOrText);
    // For 100 pixels in 10 steps the finger presses at the start, then moves to 10, 20 and so on
    // up to 100, and lifts there. The count of steps must be at least 1, as it divides the
    // distance.
    for (int i = 0; i <= steps; ++i) {
        Input::FeedPointer(i == 0 ? PointerEvent::Kind::Down : PointerEvent::Kind::Move,
                           start + pixels * float(i) / float(steps));
        Step();
    }
    Input::FeedPointer(PointerEvent::Kind::Up, start + pixels);
    Step();
}

bool InterfaceTest::IsShowing(std::string_view nameOrText) const {
    return !Matches(nameOrText).empty();
}

std::vector<std::string> InterfaceTest::OverflowingTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : Inspector::VisibleLabels()) {
        if (label.Overflows) texts.push_back(label.Text);
    }
    return texts;
}

Bitmap InterfaceTest::Capture() const {
    return Gpu::CaptureFrame({Display::GetSize().x, Display::GetSize().y});
}

void InterfaceTest::Screenshot(std::string_view name) const {
    const char* folder = std::getenv("TARNWICK_SHOTS");
    if (!folder) return;
    const Vector2Int size = Display::GetSize();
    Display::SetSize(ScreenshotSize);
    Capture().SavePng(std::filesystem::path(folder) / (std::string(name) + ".png"));
    Display::SetSize(size);
    // Refits the canvases to the restored size, so that points looked up after the picture match
    // the display again.
    Canvas::FitAllToDisplay();
}

}  // namespace Quorvel
