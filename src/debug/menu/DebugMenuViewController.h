// The open debug menu: a column of navigation buttons, one for each section record, and an area that shows one section
// at a time. A section is made from its template the first time its button is pressed, and stays until the menu
// closes, which destroys every section and button. Each opening is apart: what arrives late from an ended opening is
// destroyed, and a section is made at most once per opening.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debug/menu/DebugMenuOptions.h"
#include "engine/behaviour/BaseBehaviour.h"

namespace Quorvel {

class IDebugSectionButton;
class IDebugSectionView;

class IDebugMenuViewController : public virtual Object {
public:
    virtual void Show(const std::vector<DebugSectionModel>& models) = 0;
    virtual void Hide() = 0;
};

class DebugMenuViewController final : public BaseBehaviour, public virtual IDebugMenuViewController {
public:
    static void Describe(TypeBuilder<DebugMenuViewController> type);

    void Show(const std::vector<DebugSectionModel>& models) override;
    void Hide() override;

    /// Makes the section when this opening has none, then hides the shown one and shows it.
    Task<> SwitchSectionAsync(std::string key);

    const Ref<IDebugSectionView>& ActiveSection() const { return activeSection; }
    size_t SectionCount() const { return sections.size(); }
    const std::vector<Ref<IDebugSectionButton>>& NavigationButtons() const { return navigationButtons; }

    Ref<Transform> buttonParent;
    Ref<Transform> sectionParent;

private:
    /// One showing of the menu; its tasks check it before they add what they made.
    struct Opening {
        bool ended = false;
        /// The sections being made, so that a second request waits for the first.
        std::map<std::string, Task<>> creating;
    };

    Task<> CreateNavigationMenuAsync(std::vector<DebugSectionModel> models, std::shared_ptr<Opening> opening);
    Task<> TryCreateNavigationButtonAsync(std::string key, std::shared_ptr<Opening> opening);
    Task<> TryCreateSectionAsync(std::string key, std::shared_ptr<Opening> opening);
    Task<> CreateSection(std::string key, std::shared_ptr<Opening> opening);

    Ref<IDebugSectionView> activeSection;
    std::vector<DebugSectionModel> sectionModels;
    std::map<std::string, Ref<IDebugSectionView>> sections;
    std::vector<Ref<IDebugSectionButton>> navigationButtons;
    std::shared_ptr<Opening> opening;
};

}  // namespace Quorvel
