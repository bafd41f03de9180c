// Three sections of facts as one block of text, each with a button that copies the block: the application with its
// modules, the game context and the device; the build; and the process and the machine. The text is made anew at each
// showing. Facts that a desktop cannot report show empty or default values.
#pragma once

#include <string>

#include "debug/menu/DebugSection.h"

namespace Quorvel {

class BaseDebugInfoView : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<BaseDebugInfoView> type);

    /// The block as the section shows it. The services it names must be registered.
    virtual std::string BuildText() = 0;

    Ref<DebugLabelView> infoLabel;
    Ref<Quorvel::Button> button;

protected:
    void OnShow() override;
    void OnHide() override { Deactivate(); }
    void OnClear() override;

private:
    void UpdateView();
};

class DebugApplicationInfoView final : public BaseDebugInfoView {
public:
    static void Describe(TypeBuilder<DebugApplicationInfoView> type);
    std::string BuildText() override;
};

class DebugBuildInfoView final : public BaseDebugInfoView {
public:
    static void Describe(TypeBuilder<DebugBuildInfoView> type);
    std::string BuildText() override;
};

class DebugSystemInfoView final : public BaseDebugInfoView {
public:
    static void Describe(TypeBuilder<DebugSystemInfoView> type);
    std::string BuildText() override;
};

}  // namespace Quorvel
