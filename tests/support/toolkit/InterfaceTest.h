// A fixture for views: a canvas to show templates on, a finger that acts through real input events, and a camera.
// Register the modules that a view's components come from before showing it.
#pragma once

#include "platform/render/gpu/Bitmap.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Inspector.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {

class InterfaceTest : public SceneFixture {
protected:
    InterfaceTest();

    /// For tests beneath the navigation: the kit's buttons are the toolkit's own, and its windows do not animate.
    static void UsePlainKit();

    /// Copies a template of the game under the canvas and runs a step.
    Ref<SceneObject> Show(std::string_view templateKey);
    /// The same for the first template of this YAML.
    Ref<SceneObject> ShowYaml(std::string yaml);

    /// The component on the first object of that name under the canvas, active or not; throws when there is none.
    template <class T = RectTransform>
    Ref<T> Find(std::string_view name) const {
        return Object(name)->GetComponent<T>();
    }

    /// By object name, or else by label text. Throws, with what is on the screen, when it is missing or covered.
    void Tap(std::string_view nameOrText);
    void TapAt(Vector2 pixel);
    /// As a finger makes it: the second tap some 0.1 s after the first, on the point where the first landed, whatever
    /// shows there by then.
    void DoubleTap(std::string_view nameOrText);
    /// Two fingers tap the two, as a player taps with two at once: each lifts in the frame after its press, and the
    /// second presses `framesLater` frames after the first, so that 0 lands both taps in one frame.
    void TapTogether(std::string_view first, std::string_view second, int framesLater = 0);
    /// Over `steps` steps, by so many pixels with y up.
    void Drag(std::string_view nameOrText, Vector2 pixels, int steps = 10);

    bool IsShowing(std::string_view nameOrText) const;
    /// The visible texts that do not fit their rectangles.
    std::vector<std::string> OverflowingTexts() const;

    Bitmap Capture() const;
    /// Writes <name>.png, 810 by 1440, into $TARNWICK_SHOTS. Without that variable it draws nothing.
    void Screenshot(std::string_view name) const;

    Ref<Canvas> canvas;

private:
    Ref<Transform> Object(std::string_view name) const;
    Vector2 PointOn(std::string_view nameOrText) const;
};

}  // namespace Quorvel
