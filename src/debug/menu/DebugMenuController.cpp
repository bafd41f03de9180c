/*
 * Runs the path from a closed menu to its sections and back. InitAsync collects the sections, then
 * makes the gesture handler and the code view; OnUpdate polls the handler, whose signal leads
 * through ShowPaswordPopup and the code view's answer to Validate. The flag isMenuActive ties
 * these together: it is set when the gesture succeeds and cleared by a refusal or by Hide, and
 * polling stops while it is set. The overlay host works apart from this path and shares just the
 * module's options with it.
 */
#include "debug/menu/DebugMenuController.h"

#include "debug/menu/AlwaysOnTop.h"
#include "debug/menu/DebugMenuPassView.h"
#include "debug/menu/DebugMenuResources.h"
#include "debug/menu/DebugMenuViewController.h"
#include "debug/menu/LogCollector.h"
#include "engine/scenes/GameObjectFactory.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/device/Console.h"
#include "platform/toolkit/Button.h"
#include "runtime/Format.h"

namespace Quorvel {

void DebugMenuController::Describe(TypeBuilder<DebugMenuController> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(content), FIELD(canvasObj), FIELD(safeAreaObj), FIELD(closeButton),
                                      FIELD(menuView));
}

void DebugMenuController::OnAwake() {
    OnDontDestroyOnLoad();
    // The console has one listener for every thread, so each line is collected once.
    const Ref<ILogCollector> collector = InstanceProvider::TryGet<ILogCollector>();
    if (collector) {
        consoleListener = Console::AddListener(
            [collector](const std::string& message, const std::string& stack, Console::LineType type) {
                collector->HandleLog(message, stack, int(type));
            });
    }
    if (closeButton) closeButton->Clicked.Add(this, &DebugMenuController::Hide);
}

void DebugMenuController::OnDestroyObject() {
    // The value -1 stands for no listener, as when OnAwake found no collector. The field is reset
    // before the removal, so a second call does nothing.
    if (consoleListener >= 0) Console::RemoveListener(std::exchange(consoleListener, -1));
}

Task<> DebugMenuController::InitAsync() {
    try {
        const auto options = DebugMenuModule::GetOptions();
        const auto sections = options->Sections();
        // A missing list is an error, while an empty one is accepted and registers nothing. The
        // throw lands in the handler below, so neither the gesture nor the code view is then made.
        if (!sections) throw NullReferenceException("The debug menu's options list no sections.");
        for (const DebugSectionModel& section : *sections) Register(section);

        // The controller may be gone when an object arrives or the gesture fires. The callbacks
        // hold it weakly and then do nothing.
        const Weak<DebugMenuController> weak = this;
        co_await DebugMenuResources::CreateObject<IDebugMenuEntrySequenceHandler>(
            Format(DebugMenuKeys::SEQUENCES_VIEW_PATH_FORMAT, options->SequenceHandler()), Ref(GetTransform()),
            [weak](Ref<IDebugMenuEntrySequenceHandler> handler) {
                const auto self = weak.Lock();
                if (!self || !handler) return;
                self->sequenceHandler = handler;
                handler->Init([weak] {
                    if (const auto live = weak.Lock()) live->ShowPaswordPopup();
                });
            },
            LogSite::Current("CreateObject"));
        co_await DebugMenuResources::CreateObject<IDebugMenuPassView>(
            Format(DebugMenuKeys::PREFABS_VIEW_PATH_FORMAT, options->PassView()),
            safeAreaObj ? Ref(safeAreaObj->GetTransform()) : Ref(GetTransform()),
            [weak](Ref<IDebugMenuPassView> view) {
                const auto self = weak.Lock();
                if (!self || !view) return;
                self->passView = view;
                view->Hide();
            },
            LogSite::Current("CreateObject"));
    } catch (const OperationCanceledException&) {
        // Cancellation goes on to the awaiting caller. Other exceptions derived from
        // std::exception end in the log, so the caller sees a normal end even when the menu was
        // not fully set up.
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("InitAsync"));
    }
}

void DebugMenuController::OnUpdate() {
    BaseBehaviour::OnUpdate();
    if (!isMenuActive && sequenceHandler) sequenceHandler->OnSequenceUpdate();
}

void DebugMenuController::ShowPaswordPopup() {
    isMenuActive = true;
    if (content) content->SetActive(true);
    const Weak<DebugMenuController> weak = this;
    if (passView) {
        passView->Show([weak](bool valid) {
            if (const auto self = weak.Lock()) self->Validate(valid);
        });
    }
}

void DebugMenuController::HidePasswordPopup() {
    if (passView) passView->Hide();
}

// The popup is hidden in both cases. With a valid code isMenuActive stays true until Hide; a
// refusal closes the content and lets OnUpdate poll the gesture again.
void DebugMenuController::Validate(bool valid) {
    HidePasswordPopup();
    if (valid) {
        if (menuView) menuView->Show(models);
        return;
    }
    isMenuActive = false;
    if (content) content->SetActive(false);
}

void DebugMenuController::Hide() {
    HidePasswordPopup();
    if (menuView) menuView->Hide();
    if (content) content->SetActive(false);
    isMenuActive = false;
}

void BaseDebugMenuEntrySequenceHandler::Describe(TypeBuilder<BaseDebugMenuEntrySequenceHandler> type) {
    type.Base<BaseBehaviour>();
}

void BaseDebugMenuEntrySequenceHandler::Init(std::function<void()> signal) {
    onSequenceIsValid = std::move(signal);
    OnInited();
}

void BaseDebugMenuEntrySequenceHandler::OnSequenceIsValid() {
    if (!onSequenceIsValid) throw NullReferenceException("OnSequenceIsValid is null");
    onSequenceIsValid();
}

void FiveFingersEntrySequenceHandler::Describe(TypeBuilder<FiveFingersEntrySequenceHandler> type) {
    type.Base<BaseDebugMenuEntrySequenceHandler>().Fields(FIELD(minTouchCount), FIELD(maxTouchPosition));
}

void FiveFingersEntrySequenceHandler::OnPoll() {
    if (Input::TouchCount() < minTouchCount) return;
    const Vector2 second = Input::PointerPosition(1);
    // Both limits count as inside: with 150, a finger at (150, 0) passes and one at (151, 0) does
    // not. The test would hold on each poll while the fingers stay down, but the controller's
    // signal sets isMenuActive and so ends the polling.
    if (second.x >= 0 && second.x <= maxTouchPosition && second.y >= 0 && second.y <= maxTouchPosition) {
        OnSequenceIsValid();
    }
}

void CustomButtonSequenceHandler::Describe(TypeBuilder<CustomButtonSequenceHandler> type) {
    type.Base<BaseDebugMenuEntrySequenceHandler>().Fields(FIELD(button), FIELD(totalClicks));
}

void CustomButtonSequenceHandler::OnInited() {
    lastClickTime = DateTime::Now();
    if (button) button->Clicked.Add(this, &CustomButtonSequenceHandler::OnClickHandler);
}

void CustomButtonSequenceHandler::OnPoll() {
    // The taps do the work here. The poll brings the handler back after OnClickHandler deactivated
    // it, once the menu is closed and polling resumes.
    Activate();
}

void CustomButtonSequenceHandler::OnClickHandler() {
    const DateTime now = DateTime::Now();
    // The whole gap counts: taps a minute apart are no sequence.
    clickCount = now - lastClickTime >= RestartGap ? 1 : clickCount + 1;
    lastClickTime = now;
    // With totalClicks at 5, taps one second apart count 1, 2, 3, 4, 5 and the fifth goes on to
    // the signal. Had the fifth come 2 s after the fourth, the count would be back at 1.
    if (clickCount < totalClicks) return;
    clickCount = 0;
    OnSequenceIsValid();
    Deactivate();
}

void CustomKeyboardSequenceHandler::Describe(TypeBuilder<CustomKeyboardSequenceHandler> type) {
    type.Base<BaseDebugMenuEntrySequenceHandler>();
}

void CustomKeyboardSequenceHandler::OnPoll() {
    // Presses are taken one by one in their order, so a sequence typed faster than the frames come still counts.
    for (const InputKey key : Input::KeyPresses()) {
        // The index outlives the poll, so the six presses may be spread over many frames with no
        // time limit. After F10, F11 it is 2; another F10 does not match F12 and puts it back to
        // 0.
        if (key != Sequence[static_cast<size_t>(index)]) {
            index = 0;
            continue;
        }
        // Between keys the index stays within 0 to 5, which keeps the array access above in range.
        // The sixth match resets it before the signal.
        if (++index < static_cast<int32_t>(Sequence.size())) continue;
        index = 0;
        OnSequenceIsValid();
        return;
    }
}

void CustomSequenceHandler::Describe(TypeBuilder<CustomSequenceHandler> type) {
    type.Base<BaseDebugMenuEntrySequenceHandler>();
}

void CustomSequenceHandler::OnInited() {
    if (NestedTemplate.empty()) return;
    const Weak<CustomSequenceHandler> weak = this;
    // The nested handler arrives through the callback, and OnPoll does nothing until then. Its
    // signal is passed on to this handler's own, so the controller sees one gesture.
    DebugMenuResources::CreateObject<IDebugMenuEntrySequenceHandler>(
        std::string(NestedTemplate), Ref(GetTransform()),
        [weak](Ref<IDebugMenuEntrySequenceHandler> nested) {
            const auto self = weak.Lock();
            if (!self || !nested) return;
            self->sequenceHandler = nested;
            nested->Init([weak] {
                if (const auto live = weak.Lock()) live->OnSequenceIsValid();
            });
        },
        LogSite{"CreateObject", "CustomSequenceHandler"});
}

void CustomSequenceHandler::OnPoll() {
    if (sequenceHandler) sequenceHandler->OnSequenceUpdate();
}

void DebugMenu::Describe(TypeBuilder<DebugMenu> type) {
    type.Base<BaseBehaviour>();
}

void DebugMenuAlwaysOnTopView::Describe(TypeBuilder<DebugMenuAlwaysOnTopView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(parent));
}

void DebugMenuAlwaysOnTopView::OnAwake() {
    OnDontDestroyOnLoad();
}

const std::vector<DebugAOTElementModel>& DebugMenuAlwaysOnTopView::Models() {
    // An empty list is asked for again on the next call, while a filled one is kept.
    if (!models || models->empty())
        models = DebugMenuModule::GetOptions()->AOT().value_or(std::vector<DebugAOTElementModel>{});
    return *models;
}

void DebugMenuAlwaysOnTopView::ShowOrHide(const std::string& key) {
    if (views.contains(key)) {
        TryDestrouyView(key);
    } else {
        TryCreateView(key);
    }
}

void DebugMenuAlwaysOnTopView::TryCreateView(const std::string& key) {
    try {
        if (key.empty() || views.contains(key)) return;
        const auto& records = Models();
        const auto record = std::ranges::find(records, key, &DebugAOTElementModel::Key);
        // An unknown key is passed over silently, while a known one without its template is an
        // error for the log. With duplicate keys the first record wins.
        if (record == records.end()) return;
        const auto original = Assets::Load<SceneObject>(DebugMenuResourcesLoader::TemplateKey(record->View));
        if (!original) throw ArgumentNullException("original", "No overlay template " + record->View + ".");
        const auto where = parent ? parent : Ref(GetTransform());
        const auto factory = InstanceProvider::TryGet<IGameObjectFactory>();
        const auto made = factory ? factory->InstantiateGameObjectRT(original, where) : Instantiate(original, where);
        if (!made) return;
        const auto element = made->GetComponent<IDebugAlwaysOnTopElementView>();
        if (!element) {
            DebugMenuResources::DestroyLater(made);
            return;
        }
        // Must come before Show; the other way round the overlay would be switched off right after
        // it was shown.
        made->SetActive(false);
        element->Show();
        views[key] = element;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryCreateView", "DebugMenuAlwaysOnTopView"});
    }
}

void DebugMenuAlwaysOnTopView::TryDestrouyView(const std::string& key) {
    const auto found = views.find(key);
    if (found == views.end()) return;
    // Copied before the erase, which invalidates the iterator and drops the map's reference; the
    // element is still needed for Hide and the later destruction.
    const auto element = found->second;
    views.erase(found);
    if (!element) return;
    element->Hide();
    DebugMenuResources::DestroyLater(Ref(element->GetElementObject()));
}

}  // namespace Quorvel
