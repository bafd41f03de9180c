// Hands out one random tip for a loading screen, among the tips whose display requirement the player meets.
#pragma once

#include <optional>
#include <string>

#include "framework/core/modules/Module.h"

namespace Tarnwick {

using namespace Quorvel;

class LoadingTipsModule final : public Module<LoadingTipsModule> {
public:
    static constexpr std::string_view ModuleKey = "loadingTips";

    LoadingTipsModule() : LoadingTipsModule(std::string("v1")) {}
    explicit LoadingTipsModule(std::string stageKey)
        : Module(ModuleStage{std::string(ModuleKey), std::move(stageKey)}) {}
    explicit LoadingTipsModule(Ref<ISetup> setup) : Module(std::move(setup)) {}

    /// The registered module; none before the application prepares.
    static Ref<LoadingTipsModule> Instance() { return instance; }

    /// The localized text of a tip, or none when no tip may be shown.
    std::optional<std::string> GetRandomLoadingTip() const;

protected:
    void OnPrepare(ApplicationContext&) override { instance = this; }
    void OnDispose() override;

private:
    static inline Ref<LoadingTipsModule> instance;
};

}  // namespace Tarnwick
