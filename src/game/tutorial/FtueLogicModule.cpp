/*
 * Turns tutorial scripts into blocks and connects them to the game's windows. On initialization
 * the module builds the blocks through their factories, registers each under its script's key,
 * notes which windows can start one, and then registers a window observer. From then on a window's
 * step passes the module's filter, becomes a change and goes to the trigger, where the blocks'
 * matching functions compare it with their scripts. Finished names and seen scenes are kept behind
 * the onboarding and unlock APIs, which are looked up at each use.
 */
#include "game/tutorial/FtueLogicModule.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/tutorial/Changes.h"
#include "game/tutorial/GameCommands.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "platform/assets/Assets.h"
#include "runtime/TypeBuilder.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/tutorial/CodeInput.h"

namespace Tarnwick::Ftue {

namespace {

// Wraps a value that is known at once, because a block's rules answer through tasks.
Task<bool> Answer(bool value) {
    co_return value;
}

// Without an onboarding API nothing counts as finished.
bool IsFinished(const std::string& tutorialName) {
    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    return onboarding && onboarding->IsTutorialFinished(tutorialName);
}

/// The answer is not looked at: a refused name stays unfinished, and the block runs again next time.
Task<> FinishTutorial(std::string tutorialName) {
    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    if (!onboarding) co_return;
    // The name is a by-value parameter, so the coroutine keeps its own copy while it is suspended
    // here.
    co_await onboarding->FinishTutorial(tutorialName);
}

// Does nothing when the block was started by another kind of change, such as its developer code,
// since only the unlock change carries the definition to mark.
Task<> MarkCutsceneSeen(Ref<AChange> change) {
    const auto unlock = As<FeatureUnlockFinishedChange>(change);
    const auto api = CommonLocator::TryGet<IProgressionUnlockApi>();
    if (!unlock || !unlock->UnlockableDefinition || !api) co_return;
    co_await api->MarkAsSeenCutscene(unlock->UnlockableDefinition);
}

/// Whether the change is what starts the script, its developer code aside.
bool Starts(const TutorialBlockScript& script, const std::string& key, const AChange& change) {
    switch (script.Trigger) {
        // BuildScriptedBlock adds no such rule for None, which leaves the developer code, if there
        // is one, to start the block.
        case TutorialTrigger::None: return false;
        case TutorialTrigger::WindowTransitionIn: {
            const auto* window = dynamic_cast<const WindowTransitionInChange*>(&change);
            return window && window->ViewId == script.TriggerViewId;
        }
        case TutorialTrigger::FeatureUnlock: {
            const auto* unlock = dynamic_cast<const FeatureUnlockFinishedChange*>(&change);
            // The scene's key is compared with the key of the script itself, so an unlock scene
            // must carry exactly the name under which its block's script is stored.
            return unlock && unlock->CutsceneAssetKey == key;
        }
        case TutorialTrigger::PlayerLeveledUp: {
            const auto* levelUp = dynamic_cast<const PlayerLeveledUpChange*>(&change);
            // The level must be equal, not merely reached: a change that reports level 5 does not
            // start a script for level 4.
            return levelUp && levelUp->Level == script.TriggerLevel;
        }
    }
    return false;
}

/// Tells the tutorial of every window's steps, through the window base.
class WindowChangeReporter final : public IWindowObserver {
public:
    explicit WindowChangeReporter(Ref<FtueLogicModule> logic) : logic(std::move(logic)) {}

    void OnWindowChange(WindowChange change, const std::string& viewKey) override {
        // The observer may outlive the module; its reports are then dropped.
        const auto module = logic.Lock();
        // Asked first, so that a step nobody listens for costs neither a change object nor a round
        // through the blocks.
        if (!module || !module->IsHeard(change, viewKey)) return;
        // The window does not wait for the tutorial: the task is let go and this call returns.
        module->Trigger(Make(change, viewKey)).Forget();
    }

    // Must pair each step with the same class as Make does. IsHeard uses this class to ask whether
    // anyone listens, so a mismatch would hold back a change that a running command waits for.
    static const std::type_info& ClassOf(WindowChange change) {
        switch (change) {
            case WindowChange::TransitionIn: return typeid(WindowTransitionInChange);
            case WindowChange::TransitionInFinished: return typeid(WindowTransitionInFinishedChange);
            case WindowChange::FocusGainedFinished: return typeid(WindowFocusGainedFinishedChange);
            case WindowChange::TransitionOut: break;
        }
        return typeid(WindowTransitionOutChange);
    }

private:
    static Ref<AChange> Make(WindowChange change, const std::string& viewKey) {
        switch (change) {
            // The namespace is spelled out because this member function hides the free Make.
            case WindowChange::TransitionIn: return Quorvel::Make<WindowTransitionInChange>(viewKey);
            case WindowChange::TransitionInFinished: return Quorvel::Make<WindowTransitionInFinishedChange>(viewKey);
            case WindowChange::FocusGainedFinished: return Quorvel::Make<WindowFocusGainedFinishedChange>(viewKey);
            case WindowChange::TransitionOut: break;
        }
        return Quorvel::Make<WindowTransitionOutChange>(viewKey);
    }

    // Weak, so that the registered observer does not keep the module alive.
    Weak<FtueLogicModule> logic;
};

}  // namespace

// Scripts.

void TutorialBlockScript::Describe(TypeBuilder<TutorialBlockScript> type) {
    type.Base<Asset>().Fields(FIELD(Id), FIELD(TutorialName), FIELD(DeveloperCode), FIELD(Trigger),
                              FIELD(TriggerViewId), FIELD(TriggerLevel), FIELD(MarksCutsceneSeen), FIELD(Commands));
}

// Checks the content as it is loaded, so that a faulty script is reported by its cause and not
// later, while its block is built or run.
void TutorialBlockScript::OnLoaded() {
    if (Id.empty()) throw InvalidDataException("A tutorial script needs the Id of its block.");
    // The size counts bytes, so each character has to be a single-byte one.
    if (!DeveloperCode.empty() && DeveloperCode.size() != 2)
        throw InvalidDataException("A tutorial block's developer code has two characters: " + DeveloperCode);
    for (const auto& command : Commands) {
        // BuildScriptedBlock clones the commands without a check of its own and relies on this
        // one.
        if (!command) throw InvalidDataException("A tutorial script lists an empty command.");
    }
}

Ref<IBlock> BuildScriptedBlock(const std::string& key, ILogicModule& logic, int32_t tutorialVersion,
                               std::function<bool()> extraSkip) {
    const Ref<TutorialBlockScript> script = Assets::Load<TutorialBlockScript>(key);
    if (!script) throw InvalidOperationException("There is no tutorial script " + key);
    const Ref<IBlock> block = logic.CreateBlock(script->Id);

    if (script->Trigger != TutorialTrigger::None) {
        // The rule runs long after this call has returned, so it holds a reference to the script
        // and a copy of the key.
        block->TriggerMatchingFunction.push_back(
            [script, key](const Ref<AChange>& change) { return Answer(Starts(*script, key, *change)); });
    }
    if (!script->DeveloperCode.empty()) {
        block->TriggerMatchingFunction.push_back([script](const Ref<AChange>& change) {
            const auto code = As<InputCodeChange>(change);
            return Answer(code && code->Code == script->DeveloperCode);
        });
    }
    const std::string name = script->TutorialName;
    // The finished name is asked first, and extraSkip only while the name is unfinished. A script
    // without a tutorial name is never skipped by this rule, even if extraSkip would say yes.
    block->SkipFunction = [name, extraSkip] {
        return Answer(!name.empty() && (IsFinished(name) || (extraSkip && extraSkip())));
    };
    if (name.empty()) {
        block->MarkDoneFunction = [] { return CompletedTask(); };
    } else {
        block->MarkDoneFunction = [name] { return FinishTutorial(name); };
    }
    if (script->MarksCutsceneSeen) block->MarkDoneAfterCommandsFunction = &MarkCutsceneSeen;

    // Each block gets commands of its own: they keep state while they wait.
    for (const Ref<ACommand>& original : script->Commands) {
        const Ref<ACommand> command = Clone(original);
        // The version is set on the clone, so the loaded script keeps its authored value.
        if (const auto step = As<LogAnalyticsEvent>(command)) step->TutorialVersion = tutorialVersion;
        block->AddCommand(command);
    }
    return block;
}

Ref<IBlock> B00_GardenStartBlockFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    // A player past the first level has chosen skills before, whatever the finished names say.
    return BuildScriptedBlock("B00_GardenStartBlockFactory", logic, tutorialVersion, [] {
        // Asked when the block is about to be skipped or not, not when it is built. Level 1 or a
        // missing profile does not skip; level 2 does.
        const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
        return profile && profile->GetLevelInfo().currentLevel > 1;
    });
}

Ref<IBlock> B01_UpgradePathFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B01_UpgradePathFactory", logic, tutorialVersion);
}

Ref<IBlock> B02_GearEquipFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B02_GearEquipFactory", logic, tutorialVersion);
}

Ref<IBlock> B03_ShopFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B03_ShopFactory", logic, tutorialVersion);
}

Ref<IBlock> B04_IdleFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B04_IdleFactory", logic, tutorialVersion);
}

Ref<IBlock> B05_HellFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B05_HellFactory", logic, tutorialVersion);
}

Ref<IBlock> B06_NarrativeFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B06_NarrativeFactory", logic, tutorialVersion);
}

Ref<IBlock> B06_GearMergeFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    // The merge takes three unequipped first-tier scythes; with fewer there is nothing to show.
    return BuildScriptedBlock("B06_GearMergeFactory", logic, tutorialVersion, [] {
        const auto gear = CommonLocator::TryGet<IGearManagementApi>();
        int32_t matching = 0;
        // Without a gear API the loop runs over an empty list, the count stays 0 and the block is
        // skipped. Inside the loop the API is therefore known to exist.
        for (const auto& item : gear ? gear->GetAllGear() : std::vector<Ref<IGearItem>>{}) {
            const auto definition = item ? item->Definition.Get() : nullptr;
            if (definition && definition->Name == "Soul_Scythe" && item->Tier == ItemTier::Common &&
                !gear->IsEquipped(*item))
                ++matching;
        }
        // Two matching scythes skip the block, three let it run.
        return matching < 3;
    });
}

Ref<IBlock> B08_BuildBaseFactory::Create(ILogicModule& logic, int32_t tutorialVersion) {
    return BuildScriptedBlock("B08_BuildBaseFactory", logic, tutorialVersion);
}

// The module.

void FtueLogicModule::Describe(TypeBuilder<FtueLogicModule> type) {
    type.Base<Behaviour>();
}

Task<> FtueLogicModule::SaveBlockIndex(int32_t) {
    // This is no coroutine, so the exception leaves the call itself and there is no task to await.
    throw NotImplementedException("The game's tutorial keeps no block index.");
}

Task<> FtueLogicModule::OnInitialize(Ref<IFtueInternalContext>) {
    // Each key must equal the one that its factory passes to BuildScriptedBlock, because the loop
    // below and WouldPlayCutscene load the script by the registered key.
    AddIndependentBlock("B00_GardenStartBlockFactory", B00_GardenStartBlockFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B01_UpgradePathFactory", B01_UpgradePathFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B02_GearEquipFactory", B02_GearEquipFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B03_ShopFactory", B03_ShopFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B04_IdleFactory", B04_IdleFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B05_HellFactory", B05_HellFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B06_NarrativeFactory", B06_NarrativeFactory::Create(*this, TutorialVersion));
    AddIndependentBlock("B08_BuildBaseFactory", B08_BuildBaseFactory::Create(*this, TutorialVersion));
    // Reads the blocks registered above, so it has to follow them. A window-started block added
    // after this loop would not be in the list, and IsHeard could filter out the opening that
    // should start it.
    for (const auto& [key, block] : IndependentBlocks()) {
        const auto script = Assets::Load<TutorialBlockScript>(key);
        if (script && script->Trigger == TutorialTrigger::WindowTransitionIn)
            openingTriggers.emplace_back(script->TriggerViewId, script->TutorialName);
    }
    // Registered last, so that the first step reported finds the blocks and the list of windows
    // complete.
    CommonLocator::Register<IWindowObserver>(Make<WindowChangeReporter>(Ref<FtueLogicModule>(this)));
    return CompletedTask();
}

bool FtueLogicModule::IsHeard(WindowChange change, const std::string& viewKey) const {
    // A class that is listened for passes whatever the window, since the waiting command compares
    // the window's id itself.
    if (IsObserved(WindowChangeReporter::ClassOf(change))) return true;
    // Starts matches no other step of a window, so the rest cannot start a scripted block.
    if (change != WindowChange::TransitionIn) return false;
    // The finished state is read at each call: a window drops out once every tutorial it opens is
    // finished, while an entry without a name keeps it in.
    return std::ranges::any_of(openingTriggers, [&](const auto& trigger) {
        return trigger.first == viewKey && (trigger.second.empty() || !IsFinished(trigger.second));
    });
}

bool FtueLogicModule::WouldPlayCutscene(const std::string& cutsceneAssetKey) const {
    const auto found = IndependentBlocks().find(cutsceneAssetKey);
    // A script may exist without a registered block, as for B06_GearMergeFactory, which
    // OnInitialize does not add.
    if (found == IndependentBlocks().end()) return false;
    const auto script = Assets::Load<TutorialBlockScript>(cutsceneAssetKey);
    return script && script->Trigger == TutorialTrigger::FeatureUnlock &&
           (script->TutorialName.empty() || !IsFinished(script->TutorialName));
}

}  // namespace Tarnwick::Ftue
