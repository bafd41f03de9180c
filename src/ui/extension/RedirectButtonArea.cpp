/*
 * Forwards pointer events to a target control until a click has been accepted. Enter, exit, down
 * and up share the test in Passes, while a click applies its own checks and sets the flag that
 * stops all forwarding. Reset clears that flag and keeps the target.
 */
#include "ui/extension/RedirectButtonArea.h"

#include <vector>

#include "framework/logging/Log.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

void RedirectButtonArea::Describe(TypeBuilder<RedirectButtonArea> type) {
    type.Base<Selectable>().Fields(FIELD(RedirectToButton));
}

void RedirectButtonArea::LinkTo(std::string_view path) {
    if (const auto object = SceneObject::Find(path)) {
        RedirectToButton = object->GetComponent<Button>();
        return;
    }
    // The first prefix of two parts or more that finds nothing is where the path breaks.
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        // For the last part slash is npos, and substr cuts the oversized length to the end of the
        // path.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The first part is not tried alone: if "Root" is missing from "Root/Bar/Ok", the break is
    // reported at "Root/Bar".
    std::string prefix(parts.front());
    for (size_t count = 2; count <= parts.size(); ++count) {
        prefix += "/" + std::string(parts[count - 1]);
        if (!SceneObject::Find(prefix)) {
            Log::Error("Button path broken at " + prefix);
            return;
        }
    }
    Log::Error("Button path not found " + std::string(path));
}

void RedirectButtonArea::Reset() {
    clickHappened = false;
    // The handlers below do not consult this setting, so forwarding goes on.
    SetInteractable(false);
}

bool RedirectButtonArea::Passes() const {
    return !clickHappened && RedirectToButton && RedirectToButton->GetSceneObject()->IsActiveInHierarchy();
}

void RedirectButtonArea::OnPointerEnter(const PointerData& pointer) {
    if (Passes()) RedirectToButton->OnPointerEnter(pointer);
}

void RedirectButtonArea::OnPointerExit(const PointerData& pointer) {
    if (Passes()) RedirectToButton->OnPointerExit(pointer);
}

void RedirectButtonArea::OnPointerDown(const PointerData& pointer) {
    if (Passes()) RedirectToButton->OnPointerDown(pointer);
}

void RedirectButtonArea::OnPointerUp(const PointerData& pointer) {
    if (Passes()) RedirectToButton->OnPointerUp(pointer);
}

void RedirectButtonArea::OnPointerClick(const PointerData& pointer) {
    if (clickHappened) return;
    // Tested before the flag is set, so a click on a hidden target does not use up the one click.
    // With no target at all the click still counts and the callback runs.
    if (RedirectToButton && !RedirectToButton->GetSceneObject()->IsActiveInHierarchy()) return;
    // Set ahead of the callback, so a click raised from inside it is ignored. The target is read
    // after the callback, which may therefore change it.
    clickHappened = true;
    if (OnClickBeforeRedirect) OnClickBeforeRedirect();
    if (RedirectToButton) RedirectToButton->OnPointerClick(pointer);
}

}  // namespace Quorvel
