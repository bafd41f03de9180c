/*
 * Brings up the asset managers and the interface root from their templates and moves between
 * screens on the stepped clock. Opening, going back and TapAndSettle each finish in Settle, so a
 * test looks at the interface once its transition is over. The destructor takes down the views
 * before the pool and the services.
 */
#include "support/ui/UiTest.h"

#include "data/assets/Module.h"
#include "platform/animation/Module.h"
#include "platform/particles/Module.h"
#include "platform/tween/Module.h"
#include "ui/extension/Module.h"
#include "ui/extension/Panels.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/navigation/EmptyState.h"
#include "ui/tutorial/Module.h"
#include "ui/utilities/Module.h"

namespace Quorvel {
namespace {

Ref<SceneObject> StartManagers(std::string_view templateKey) {
    const Ref<SceneObject> object = Assets::Instantiate(templateKey);
    // Waits for each manager in turn, so that the object is ready for use when it is returned.
    for (const auto& manager : object->GetComponents<IManager>()) manager->Initialize().Wait();
    return object;
}

}  // namespace

UiTest::UiTest() {
    RegisterTweens();
    RegisterAnimation();
    RegisterParticles();
    RegisterAssetManagers();
    RegisterInterface();
    RegisterInterfaceUtilities();
    RegisterTutorial();
    // The modules are registered by now, as the templates are built from their components, and the
    // pool is there before the interface root starts.
    pool = StartManagers("AssetManagers")->GetComponent<IPoolManager>();
    root = StartManagers("InterfaceRoot");
    navigation = root->GetComponent<ViewVortexManager>();
    navigation->SetGlobalNavigationSettings({.PersistWindows = true});
    navigation->RegisterDisplayable<EmptyState>();
}

UiTest::~UiTest() {
    // Views are destroyed while the services that they use are still there.
    DestroyNow(root);
    // The pool goes after the views and is skipped if it was never found.
    if (pool) DestroyNow(As<Component>(pool)->GetSceneObject());
    CommonLocator::Reset();
    // These lists are static and outlive the fixture, so windows left in them would show up in the
    // next test.
    WindowControllerRegister::ActiveWindows.clear();
    WindowControllerRegister::TransitionInFinishedWindow.clear();
}

void UiTest::Open(std::string name, Boxed data) {
    const auto isThatWindow = [&](const DisplayableDefinition& one) { return one.Name == name && one.IsWindow(); };
    // The empty screen is put up just for a window opened while nothing is displayed; over an
    // existing screen the window opens directly.
    if (Top().empty() && std::ranges::any_of(DeclaredDisplayables(), isThatWindow))
        navigation->ShowDisplayable<EmptyState>();
    navigation->ShowDisplayable(std::move(name), std::move(data));
    Settle();
}

void UiTest::Settle() {
    // Gives up after StepUntil's default of 10 seconds, and the exception then carries a dump of
    // the interface.
    if (!StepUntil([this] { return navigation->State() != ViewVortexState::Transitioning; })) {
        throw TimeoutException("The transition did not end.\n" + Inspector::Dump());
    }
    // One step more, so that what the end of the transition set off can take effect.
    Step();
}

void UiTest::TapAndSettle(std::string_view nameOrText) {
    Tap(nameOrText);
    Settle();
}

void UiTest::GoBack() {
    navigation->ReturnToLastCheckpoint();
    Settle();
}

Ref<SceneObject> UiTest::AddPanel(std::string_view templateKey) {
    const Ref<SceneObject> object = Assets::Instantiate(templateKey, root->GetTransform()->Find("Panels"));
    // Inactive panels are included, since a panel may start hidden and still has to be registered.
    for (const auto& panel : object->FindAllInChildren<IPanel>(Inactive::Include))
        root->GetComponent<IPanelManager>()->Register(panel);
    return object;
}

}  // namespace Quorvel
