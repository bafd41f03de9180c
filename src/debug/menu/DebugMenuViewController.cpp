/*
 * Fills the menu with a button for each section record and creates a section when its button is
 * first pressed. Show starts an Opening, a shared token that the creation tasks hold; Hide or
 * another Show marks it ended, and a task that finishes late destroys what it made instead of
 * attaching it. A press waits for its section, hides the active one and shows the new one.
 * Sections stay in the map until Hide, so later presses reuse them.
 */
#include "debug/menu/DebugMenuViewController.h"

#include "debug/menu/DebugMenuResources.h"
#include "debug/menu/DebugSection.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Quorvel {

void DebugMenuViewController::Describe(TypeBuilder<DebugMenuViewController> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(buttonParent), FIELD(sectionParent));
}

void DebugMenuViewController::Show(const std::vector<DebugSectionModel>& models) {
    try {
        // The old token is ended before it is replaced; otherwise tasks still running for it would
        // go on adding buttons.
        if (opening) opening->ended = true;
        opening = std::make_shared<Opening>();
        sectionModels = models;
        // The task is not awaited, so Show returns before the buttons are complete. It works on
        // its own copy of the models, which a later Show cannot change under it.
        CreateNavigationMenuAsync(sectionModels, opening);
        Activate();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("Show"));
    }
}

Task<> DebugMenuViewController::CreateNavigationMenuAsync(std::vector<DebugSectionModel> models,
                                                          std::shared_ptr<Opening> own) {
    try {
        for (const DebugSectionModel& model : models) {
            if (own->ended) co_return;
            // Waiting for each button before the next keeps them in the order of the models and
            // lets an ended opening stop the loop between two.
            co_await TryCreateNavigationButtonAsync(model.Key, own);
        }
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("CreateNavigationMenuAsync"));
    }
}

Task<> DebugMenuViewController::TryCreateNavigationButtonAsync(std::string key, std::shared_ptr<Opening> own) {
    const Weak<DebugMenuViewController> weak = this;
    co_await DebugMenuResources::CreateObject<IDebugSectionButton>(
        std::string(DebugMenuKeys::BUTTON_PATH), buttonParent ? buttonParent : Ref(GetTransform()),
        [weak, own, key](Ref<IDebugSectionButton> button) {
            if (!button) return;
            const auto self = weak.Lock();
            // The controller may be gone, or the menu hidden or reopened, while the template was
            // loading. The object exists by now but is in no list that Hide clears, so it is
            // destroyed here.
            if (!self || own->ended) {
                DebugMenuResources::DestroyLater(Ref(button->GetButtonObject()));
                return;
            }
            button->GetButtonObject()->SetActive(true);
            // The controller holds the button, so a strong reference back from the handler would
            // form a cycle and keep both alive.
            button->Init(key, [weak](const std::string& pressed) {
                if (const auto live = weak.Lock()) live->SwitchSectionAsync(pressed);
            });
            self->navigationButtons.push_back(button);
        },
        LogSite::Current("CreateObjectAsync"));
}

Task<> DebugMenuViewController::SwitchSectionAsync(std::string key) {
    try {
        // Hide resets the member during the wait, so a copy is kept, and the test after the wait
        // asks about the opening in which the press happened. A press after Hide finds none and
        // ends.
        const auto own = opening;
        if (!own || own->ended) co_return;
        co_await TryCreateSectionAsync(key, own);
        if (own->ended) co_return;
        // The old section is hidden only now, so it stays visible while the new one loads.
        // Pressing the active section's own button hides it and shows it again.
        if (activeSection) activeSection->Hide();
        const auto found = sections.find(key);
        if (found == sections.end()) co_return;
        activeSection = found->second;
        if (activeSection) activeSection->Show();
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("SwitchSectionAsync"));
    }
}

Task<> DebugMenuViewController::TryCreateSectionAsync(std::string key, std::shared_ptr<Opening> own) {
    if (const auto found = sections.find(key); found != sections.end() && found->second) co_return;
    if (key.empty()) co_return;
    // A second press while the first one's section is being made waits for it instead of making another.
    auto running = own->creating.find(key);
    // The finished task stays in the map, so a section that could not be made is not tried again
    // until the next opening.
    if (running == own->creating.end()) running = own->creating.emplace(key, CreateSection(key, own)).first;
    const Task<> creation = running->second;
    co_await creation;
}

Task<> DebugMenuViewController::CreateSection(std::string key, std::shared_ptr<Opening> own) {
    try {
        // The first record with the key decides the view; DebugConsoleView gives
        // "DebugMenu/Prefabs/Sections/DebugConsoleView". An unknown key leaves the view empty, and
        // the path then ends in the slash.
        const auto record = std::ranges::find(sectionModels, key, &DebugSectionModel::Key);
        const std::string view = record == sectionModels.end() ? std::string() : record->View;
        const Weak<DebugMenuViewController> weak = this;
        co_await DebugMenuResources::CreateObject<IDebugSectionView>(
            Format(DebugMenuKeys::SECTION_VIEW_PATH_FORMAT, view), sectionParent ? sectionParent : Ref(GetTransform()),
            [weak, own, key](Ref<IDebugSectionView> section) {
                if (!section) return;
                const auto self = weak.Lock();
                if (!self || own->ended) {
                    DebugMenuResources::DestroyLater(Ref(section->GetSectionObject()));
                    return;
                }
                // The section starts inactive, because it is SwitchSectionAsync that shows it, and
                // only if the opening still lasts.
                section->GetSectionObject()->SetActive(false);
                self->sections.emplace(key, section);
            },
            LogSite::Current("CreateObjectAsync"));
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("TryCreateSectionAsync"));
    }
}

void DebugMenuViewController::Hide() {
    // This comes before the clearing below, so a creation task that resumes later discards its
    // object. Running tasks keep the token alive through their own references.
    if (opening) opening->ended = true;
    opening = nullptr;
    activeSection = nullptr;
    try {
        Deactivate();
        // The member is emptied before the loop starts, so a section whose Hide leads back into
        // this controller does not change the map being walked. The old map lives until the loop
        // ends.
        for (const auto& [key, section] : std::exchange(sections, {})) {
            if (!section) continue;
            section->Hide();
            DebugMenuResources::DestroyLater(Ref(section->GetSectionObject()));
        }
        for (const auto& button : std::exchange(navigationButtons, {})) {
            if (button) DebugMenuResources::DestroyLater(Ref(button->GetButtonObject()));
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite::Current("Hide"));
    }
}

}  // namespace Quorvel
