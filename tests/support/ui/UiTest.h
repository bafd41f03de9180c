// A fixture for screens, windows and dialogs: the asset managers and the interface root, running as in the game on a
// stepped scene. Register your module and its services first, then Open. Tap, IsShowing, OverflowingTexts and
// Screenshot come from InterfaceTest.
#pragma once

#include "data/assets/IPoolManager.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Quorvel {

class UiTest : public InterfaceTest {
protected:
    UiTest();
    ~UiTest() override;

    /// Shows a declared screen or window and lets its transition end. A window gets an empty screen to open over.
    void Open(std::string name, Boxed data = {});
    /// Steps until no transition runs. Throws when one does not end.
    void Settle();
    void TapAndSettle(std::string_view nameOrText);
    void GoBack();
    /// The name of the top window, or else of the screen.
    std::string Top() const { return navigation->GetDisplayedName(); }

    /// The first active component of that class in the interface.
    template <class T>
    Ref<T> Showing() const {
        return root->FindInChildren<T>();
    }
    /// Makes a template under the Panels layer, and registers the panels in it.
    Ref<SceneObject> AddPanel(std::string_view templateKey);

    Ref<SceneObject> root;
    Ref<ViewVortexManager> navigation;
    Ref<IPoolManager> pool;
};

}  // namespace Quorvel
