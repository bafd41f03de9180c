/*
 * Puts a pointing hand on interface elements. Anchors enter the module's register under an id when
 * created and leave it when destroyed. A show by id narrows the anchors of that id to one, takes a
 * Pointer from the pool, locks the other buttons if asked, waits the delay and moves the hand
 * under the anchor, in the style forced by the anchor or named after the screen section it lies
 * in. A hide takes the hand off and returns it to the pool. AnchorRef ties hand and anchor
 * together: ShowOn sets it, Hide clears it, and the searches for a shown hand rely on it.
 */
#include "ui/tutorial/PointerModule.h"

#include <algorithm>
#include <functional>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/animation/Animator.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "ui/navigation/GameView.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/UiLayer.h"

namespace Quorvel::Ftue {

namespace {

Ref<IPointerHandler> PointerHandler() {
    const auto manager = CommonLocator::TryGet<IFtueManager>();
    return manager ? manager->PointerModule() : nullptr;
}

std::string TextOf(const Object* object) {
    const auto* component = dynamic_cast<const Component*>(object);
    return component && component->GetSceneObject() ? component->GetTransform()->GetPath() : std::string("none");
}

}  // namespace

// One idle GameView among the container's parents is enough. An anchor without a container counts
// as not idle.
bool IsInIdleView(const Ref<IPointerAnchorRef>& anchor) {
    const auto container = anchor ? anchor->Container() : nullptr;
    return container && container->AnyInParents<GameView>([](const GameView& view) { return view.IsIdle(); });
}

// Active in the hierarchy is all that is tested; an anchor moved outside the visible area still
// counts.
bool IsOnScreen(const Ref<IPointerAnchorRef>& anchor) {
    const auto container = anchor ? anchor->Container() : nullptr;
    return container && container->GetSceneObject() && container->GetSceneObject()->IsActiveInHierarchy();
}

// Settings.

void PointerSettings::Describe(TypeBuilder<PointerSettings> type) {
    type.Base<Asset>().Fields(FIELD(SelectStrategy), FIELD(Delay), FIELD(UseTweenOnShow), FIELD(ToFrontLayer));
}

PointerSettings& PointerSettings::SetStrategy(PointerSelectStrategy strategy) {
    SelectStrategy = strategy;
    return *this;
}

PointerSettings& PointerSettings::SetDelay(float seconds) {
    Delay = seconds;
    return *this;
}

PointerSettings& PointerSettings::SetTweenOnShow(bool tween) {
    UseTweenOnShow = tween;
    return *this;
}

PointerSettings& PointerSettings::SetToFrontLayer(bool front) {
    ToFrontLayer = front;
    return *this;
}

// Anchors.

void PointerAnchorRef::Describe(TypeBuilder<PointerAnchorRef> type) {
    type.Base<Behaviour>().Fields(FIELD(forcedStyle), FIELD(id), FIELD(associatedButton), FIELD(CustomData));
}

Ref<RectTransform> PointerAnchorRef::Container() const {
    return RectTransform::Of(*this);
}

void PointerAnchorRef::OnCreated() {
    if (!registered) Register(id);
}

void PointerAnchorRef::OnDestroyed() {
    Unregister();
}

void PointerAnchorRef::ChangeId(std::string newId) {
    if (!WasCreated()) {
        // It registers when it is first made active: registered now, it would stay in the register for good if its
        // object were destroyed before that, as nothing then tells it that it ends.
        if (!newId.empty()) id = std::move(newId);
        return;
    }
    // Taken out while it still carries the old id. With an empty new id Register returns at once,
    // and the anchor keeps its old id without being registered.
    if (registered) Unregister();
    Register(std::move(newId));
}

void PointerAnchorRef::Register(std::string withId) {
    if (withId.empty()) return;
    // Stored before the handler is looked for, because the search under the root compares Id() and
    // has to match even when nothing could be registered.
    id = std::move(withId);
    // An anchor made before the tutorial is up stays unregistered; a show by its id still finds it under the root.
    const auto pointers = PointerHandler();
    if (!pointers) return;
    pointers->RegisterPointerAnchorRef(this);
    registered = true;
    // Presses on the button then reach the tutorial as clicks of the anchor's id.
    if (associatedButton) associatedButton->SetOnboardingKey(id);
}

void PointerAnchorRef::Unregister() {
    if (!registered) return;
    if (const auto pointers = PointerHandler()) pointers->UnregisterPointerAnchorRef(this);
    registered = false;
}

// Styles and the pointer.

void PointerStyle::Describe(TypeBuilder<PointerStyle> type) {
    type.Fields(FIELD(StyleName), FIELD(RootGameObject), FIELD(SectionName));
}

void PointerStyle::Activate() const {
    if (!RootGameObject) return;
    RootGameObject->SetActive(true);
    if (const auto animator = RootGameObject->FindInChildren<Animator>(Inactive::Include)) animator->SetEnabled(true);
}

void PointerStyle::Deactivate() const {
    if (!RootGameObject) return;
    RootGameObject->SetActive(false);
    // The root was switched off just above, so a search of active objects alone would miss its
    // animator.
    if (const auto animator = RootGameObject->FindInChildren<Animator>(Inactive::Include)) animator->SetEnabled(false);
}

void Pointer::Describe(TypeBuilder<Pointer> type) {
    type.Base<Behaviour>().Fields(FIELD(openTweenAnimationLength), FIELD(pointerStyles), FIELD(canvas));
}

Task<> Pointer::ShowOn(Ref<IPointerAnchorRef> anchor, std::string sectionName, Ref<PointerSettings> settings) {
    AnchorRef = anchor;
    // Read before SetParent below changes it; Hide moves the hand back to the parent it had at
    // this point.
    inactiveContainer = GetTransform()->GetParent();
    const auto transform = GetTransform();
    transform->SetParent(anchor->Container(), Keep::LocalPose);
    transform->SetLocalPosition({});
    // The hand's rectangle fills its anchor again: hidden, it kept the offsets of wherever it pointed before, and
    // under a new anchor those would leave it pointing at the old place.
    if (const auto rect = RectTransform::Of(*transform)) {
        rect->SetAnchors(Vector2::Zero, Vector2::One);
        rect->SetOffsets(Vector2::Zero, Vector2::Zero);
    }
    // Hide reparents with the world pose kept, which can alter the local scale; this sets it
    // right. The optional tween starts from zero and ends at this same One.
    transform->SetLocalScale(Vector3::One);
    if (canvas) canvas->OverrideSorting = settings->ToFrontLayer;
    GetSceneObject()->SetActive(true);
    if (settings->UseTweenOnShow)
        Tweens::Scale(Ref<SceneNode>(transform), Vector3::One, openTweenAnimationLength).From(Vector3::Zero);
    const auto style = std::ranges::find(pointerStyles, sectionName, &PointerStyle::SectionName);
    if (style == pointerStyles.end()) {
        Log::Error("[FTUE] No such ftue pointer style exists " + sectionName);
        activeStyle = pointerStyles.empty() ? nullptr : &pointerStyles.front();
    } else {
        // Points into pointerStyles, so that list must not change while the hand is shown.
        activeStyle = &*style;
        style->Activate();
    }
    return CompletedTask();
}

Task<> Pointer::Hide() {
    if (!AnchorRef) {
        Log::Error("[FTUE] Could not hide Pointer, pointer is not attached");
        return CompletedTask();
    }
    if (activeStyle) activeStyle->Deactivate();
    // Until here the hand is a child of the anchor's container and would be destroyed along with
    // it.
    GetTransform()->SetParent(inactiveContainer, Keep::WorldPose);
    GetSceneObject()->SetActive(false);
    AnchorRef = nullptr;
    activeStyle = nullptr;
    return CompletedTask();
}

// Choosing among anchors.

namespace AnchorPointSelector {

// Narrows the caller's list in place: anchors on screen push out all others; with none on screen,
// those outside idle views push out those inside. Given A hidden, B hidden in an idle view and C
// on screen, C is left; without C, A is left; B alone stays. The result is null only for an empty
// list, because each filter keeps at least one anchor.
Ref<IPointerAnchorRef> SelectPointerAnchorRef(std::vector<Ref<IPointerAnchorRef>>& candidates,
                                              const PointerSettings* settings) {
    if (candidates.empty()) return nullptr;
    if (std::ranges::any_of(candidates, IsOnScreen)) {
        std::erase_if(candidates, std::not_fn(IsOnScreen));
    } else if (!std::ranges::all_of(candidates, IsInIdleView)) {
        std::erase_if(candidates, IsInIdleView);
    }
    if (candidates.size() == 1 || !settings || !settings->SelectStrategy) return candidates.front();
    // The setting may come from an asset, so its number is checked before it indexes Orders. The 5
    // below is the length of that table, and the two must change together. A value of 2, for
    // example, gives LeftToRight, so the anchor with the smallest x wins.
    const auto strategy = static_cast<int32_t>(*settings->SelectStrategy);
    if (strategy < 0 || strategy >= 5) {
        Log::Error(Format("Unknown sorting SelectStrategy {0}", strategy));
        return candidates.front();
    }
    static constexpr SelectStrategy Orders[] = {SelectStrategy::TopToBottom, SelectStrategy::BottomToTop,
                                                SelectStrategy::LeftToRight, SelectStrategy::RightToLeft,
                                                SelectStrategy::ByActiveSelf};
    Sort(candidates, Orders[strategy]);
    return candidates.front();
}

// Stable sorts keep tied anchors in the order they came in, which for a show by id is the
// preference of GetAllPointers. Larger y counts as higher: of anchors at y 300 and y 100,
// TopToBottom puts the one at 300 first.
void Sort(std::vector<Ref<IPointerAnchorRef>>& candidates, SelectStrategy direction) {
    const auto position = [](const Ref<IPointerAnchorRef>& anchor) {
        const auto container = anchor->Container();
        return container ? container->GetPosition() : Vector3{};
    };
    const auto active = [](const Ref<IPointerAnchorRef>& anchor) {
        const auto container = anchor->Container();
        return container && container->GetSceneObject()->IsActiveInHierarchy();
    };
    using Anchor = Ref<IPointerAnchorRef>;
    switch (direction) {
        case SelectStrategy::LeftToRight:
            std::ranges::stable_sort(candidates,
                                     [&](const Anchor& a, const Anchor& b) { return position(a).x < position(b).x; });
            return;
        case SelectStrategy::RightToLeft:
            std::ranges::stable_sort(candidates,
                                     [&](const Anchor& a, const Anchor& b) { return position(a).x > position(b).x; });
            return;
        case SelectStrategy::BottomToTop:
            std::ranges::stable_sort(candidates,
                                     [&](const Anchor& a, const Anchor& b) { return position(a).y < position(b).y; });
            return;
        case SelectStrategy::TopToBottom:
            std::ranges::stable_sort(candidates,
                                     [&](const Anchor& a, const Anchor& b) { return position(a).y > position(b).y; });
            return;
        case SelectStrategy::ByActiveSelf:
            std::ranges::stable_sort(candidates,
                                     [&](const Anchor& a, const Anchor& b) { return active(a) && !active(b); });
            return;
    }
    Log::Error("Unknown sorting method {direction}");
}

}  // namespace AnchorPointSelector

// The module.

void PointerModule::Describe(TypeBuilder<PointerModule> type) {
    type.Base<Behaviour>().Fields(FIELD(pointerPrefab));
}

Task<> PointerModule::Initialize(Ref<IFtueInternalContext> context) {
    Context = context;
    PointerAnchorRegister.Entries.clear();
    return CompletedTask();
}

// The pool needs the container that the layer module provides, so it is built in this second
// stage. ShowPointer uses the pool without testing for it and must not be called before.
Task<> PointerModule::PostInitialize(Ref<IFtueInternalContext> context) {
    const auto layer = context->GetModule<IUiLayerModule>();
    pointerPooler.emplace(layer->PointerContainer(), pointerPrefab, true);
    return CompletedTask();
}

std::vector<Ref<Pointer>> PointerModule::PointersInUse() const {
    return pointerPooler ? pointerPooler->UsedInstances() : std::vector<Ref<Pointer>>{};
}

// Compares objects, not ids, since several anchors may carry one id. Pointers that have no
// AnchorRef are passed over.
Ref<Pointer> PointerModule::AttachedTo(const Ref<IPointerAnchorRef>& anchor) const {
    for (const Ref<Pointer>& pointer : PointersInUse()) {
        if (pointer->AnchorRef && pointer->AnchorRef.GetObject() == anchor.GetObject()) return pointer;
    }
    return nullptr;
}

void PointerModule::ReleaseButtonOf(const Ref<IPointerAnchorRef>& anchor) const {
    const auto button = anchor->AssociatedButton();
    const auto locking = Context ? Context->GetModule<IButtonsLockingModule>() : nullptr;
    if (button && locking) locking->SetButtonLockingOthers(button, false).Forget();
}

void PointerModule::RegisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) {
    PointerAnchorRegister.RegisterEntry(anchor);
}

void PointerModule::UnregisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) {
    if (const auto pointer = AttachedTo(anchor)) {
        pointer->Hide().Forget();
        if (pointerPooler) pointerPooler->Return(pointer);
    }
    // Outside the test above because ShowPointer locks before its delay, when AnchorRef is not yet
    // set: an anchor can hold a lock with no hand found for it.
    ReleaseButtonOf(anchor);
    PointerAnchorRegister.Unregister(anchor);
}

std::vector<Ref<IPointerAnchorRef>> PointerModule::GetAllPointers(const std::string& id,
                                                                  std::optional<std::string> customData) {
    std::vector<Ref<IPointerAnchorRef>> found = PointerAnchorRegister.GetAll(id);
    // Only an id with no registered anchor is searched for in the scene, inactive objects
    // included, since an anchor whose object was never active has not registered yet.
    if (found.empty()) {
        const auto layer = Context ? Context->GetModule<IUiLayerModule>() : nullptr;
        const auto root = layer ? layer->RootCanvas() : nullptr;
        if (!root) {
            Log::Error("Game canvas root not assigned in IUiLayerModule, needed when looking for pointer: " + id);
        } else {
            for (const auto& anchor : root->FindAllInChildren<IPointerAnchorRef>(Inactive::Include)) {
                if (anchor->Id() == id) found.push_back(anchor);
            }
        }
    }
    if (customData) std::erase_if(found, [&](const auto& anchor) { return anchor->CustomDataGetter() != *customData; });
    // Both partitions are stable, so the later one weighs more. From A hidden in an idle view, B
    // hidden and C on screen, the two outside idle views, the first makes B, C, A and the second
    // C, B, A.
    std::ranges::stable_partition(found, std::not_fn(IsInIdleView));
    std::ranges::stable_partition(found, IsOnScreen);
    return found;
}

Task<> PointerModule::ShowPointer(std::string id, std::optional<std::string> customData, bool lockOthers,
                                  Ref<PointerSettings> settings) {
    const Ref<PointerModule> self(this);
    // Asked for without the custom data, so that an unknown id and an id whose anchors lack that
    // data are logged apart.
    std::vector<Ref<IPointerAnchorRef>> candidates = GetAllPointers(id);
    if (candidates.empty()) {
        Log::Error("Could not show pointer on anchor with id: " + id + ", no such anchor exists");
        co_return;
    }
    if (customData) {
        std::erase_if(candidates, [&](const auto& anchor) { return anchor->CustomDataGetter() != *customData; });
    }
    if (!settings) settings = PointerSettings::Default();
    const auto anchor = AnchorPointSelector::SelectPointerAnchorRef(candidates, settings.Get());
    // Null means the filter above emptied the list, as the selection gives null for nothing else;
    // customData therefore holds a value when the message reads it.
    if (!anchor) {
        Log::Error("Could not show pointer on anchor with id: " + id + ", no anchor has the custom data " +
                   *customData);
        co_return;
    }
    co_await ShowPointer(anchor, lockOthers, settings);
}

Task<> PointerModule::ShowPointer(Ref<IPointerAnchorRef> anchor, bool lockOthers, Ref<PointerSettings> settings) {
    const Ref<PointerModule> self(this);
    if (!settings) settings = PointerSettings::Default();
    Ref<Pointer> pointer = AttachedTo(anchor);
    if (!pointer) pointer = pointerPooler->Get();
    // A forced style wins. Otherwise the section under the anchor's position names the style:
    // ShowOn compares it with SectionName, so a section called Left needs a style whose
    // SectionName is Left.
    std::string section = anchor->ForcedStyle();
    if (section.empty()) {
        const auto container = anchor->Container();
        const auto layer = Context->GetModule<IUiLayerModule>();
        const auto found =
            container && layer ? layer->GetSectionContainingPoint(container->GetPosition().XY()) : nullptr;
        if (found) {
            section = found->GetName();
        } else {
            Log::Error("No ftue section found for pointer anchor" + TextOf(container.Get()));
        }
    }
    // Locked before the delay, so the lock is already in place while the hand is awaited. Without
    // an associated button nothing is locked and linked stays null.
    Ref<LinkedButton> linked;
    if (lockOthers && anchor->AssociatedButton()) {
        linked = co_await Context->GetModule<IButtonsLockingModule>()->SetButtonLockingOthers(
            anchor->AssociatedButton(), true);
    }
    // Taken from the pool it is active, and so in use, but shows nothing until a style is activated.
    co_await ScaledDelaySeconds(settings->Delay);
    co_await pointer->ShowOn(anchor, section, settings);
    if (linked) linked->IsLinkActive = true;
}

Task<> PointerModule::HidePointer(std::string id) {
    const Ref<PointerModule> self(this);
    Ref<Pointer> pointer;
    for (const Ref<Pointer>& used : PointersInUse()) {
        if (used->AnchorRef && used->AnchorRef->Id() == id) {
            pointer = used;
            break;
        }
    }
    if (!pointer) {
        Log::Warning("Could not hide pointer on anchor with id: " + id + ", no such pointer exists");
        co_return;
    }
    // Must come before Hide, which clears AnchorRef and with it the way to the button.
    ReleaseButtonOf(pointer->AnchorRef);
    co_await pointer->Hide();
    pointerPooler->Return(pointer);
}

Task<> PointerModule::HidePointer(Ref<IPointerAnchorRef> anchor) {
    const Ref<PointerModule> self(this);
    const Ref<Pointer> pointer = AttachedTo(anchor);
    // No hand is an expected case: destroying a registered anchor unregisters it, which hides and
    // returns its hand. Leaving now also keeps a hand from being returned to the pool twice.
    if (!pointer) {
        const Object* shown = anchor.GetObject();
        Log::Warning(
            Format("[FTUE] Could not hide pointer on anchor with id: {0}, no such pointer exists - probably destroyed",
                   anchor ? anchor->Id() : std::string("none")) +
            TextOf(shown));
        co_return;
    }
    ReleaseButtonOf(anchor);
    co_await pointer->Hide();
    pointerPooler->Return(pointer);
}

Task<> PointerModule::HideAllPointers() {
    std::vector<Task<>> hides;
    // PointersInUse gives a copy, so hides that return hands to the pool meanwhile do not disturb
    // this loop.
    for (const Ref<Pointer>& pointer : PointersInUse()) {
        if (pointer->AnchorRef) hides.push_back(HidePointer(pointer->AnchorRef));
    }
    return WhenAll(std::move(hides));
}

}  // namespace Quorvel::Ftue
