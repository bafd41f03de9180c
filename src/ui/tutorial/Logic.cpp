/*
 * Turns changes into tutorial steps. Each trigger first informs the observers of that exact change
 * type, then checks the independent blocks or one keyed block, and last the sequence blocks. A
 * block that passes a test runs its commands one after another, and runningBlocks keeps it from
 * being started again meanwhile. Since handlers and waits may alter the lists, the code works on
 * copies of them, and the coroutines hold a reference to their own object. A block's error is
 * caught long enough to restore state, then passed on to whoever awaits the trigger.
 */
#include "ui/tutorial/Logic.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Recycler.h"
#include "runtime/TypeBuilder.h"
#include "ui/elements/ActionRegister.h"
#include "ui/tutorial/BuiltInCommands.h"
#include "ui/tutorial/ButtonsLocking.h"

namespace Quorvel::Ftue {

// Commands.

void ACommand::Describe(TypeBuilder<ACommand> type) {
    type.Fields();
}

// The typeid of a reference to a polymorphic object names the concrete command in the log. If
// OnRun throws, the line about finishing is not written.
Task<> ACommand::Run() {
    const Ref<ACommand> self(this);
    const ACommand& shown = *this;
    const std::string name = FullTypeName(typeid(shown));
    Log::Debug(Format("[FTUE]: Command {0} started, detail: {1}", name, GetDetail()));
    co_await OnRun();
    Log::Debug(Format("[FTUE]: Command {0} finished", name));
}

Ref<ACommand> ACommand::SetContext(Ref<IFtueInternalContext> context) {
    Context = std::move(context);
    return this;
}

// Throws instead of returning none, so callers may use the result without a check.
Ref<ILogicModule> ACommand::Logic() const {
    if (!Context) throw InvalidOperationException("A tutorial command runs without its context.");
    const auto logic = Context->GetModule<ILogicModule>();
    if (!logic) throw InvalidOperationException("The tutorial has no logic module.");
    return logic;
}

// Blocks.

Block& Block::AddCommand(Ref<ACommand> command) {
    command->SetContext(Context);
    // Must precede the move into the list, which empties the reference. The flag stays set, and
    // CheckKeyedBlock reads it to decide whether the layer is forced for the whole run.
    if (As<SetBlockingLayerActive>(command)) HasBlockingLayer = true;
    Commands.push_back(std::move(command));
    return *this;
}

Task<bool> Block::CanRun(Ref<AChange> change) {
    const Ref<Block> self(this);
    // Those that the list held when the check began, in the recycled memory that a click's checks come and go in: a
    // function may change the list in its call or while it is awaited.
    const std::vector<TriggerTest, Recycler::Allocator<TriggerTest>> tests(TriggerMatchingFunction.begin(),
                                                                           TriggerMatchingFunction.end());
    // The tests are alternatives, awaited in order until one agrees; a block without tests never
    // passes.
    for (const TriggerTest& test : tests) {
        if (co_await test(change)) co_return true;
    }
    co_return false;
}

Task<> Block::Run(Ref<AChange> change) {
    const Ref<Block> self(this);
    Log::Debug("[FTUE]: Block " + Id + " Started");
    // Comes first, so a skipped block is neither marked done nor runs a command.
    if (SkipFunction && co_await SkipFunction()) {
        Log::Debug("[FTUE]: Block " + Id + " Will be skipped");
        co_return;
    }
    // Awaited before the commands, so it has already run if one of them fails.
    if (MarkDoneFunction) {
        Log::Debug("[FTUE]: Block " + Id + " Is Marked as done");
        co_await MarkDoneFunction();
    }
    if (MarkDoneAfterCommandsFunction) {
        co_await MarkDoneAfterCommandsFunction(change);
        Log::Debug("[FTUE]: Block " + Id + " MarkDoneAfterCommandsFunction");
    }
    // A copy, so commands added during the run wait for the next one. An error in one command ends
    // the run and leaves the rest undone.
    const std::vector<Ref<ACommand>> commands = Commands;
    for (const Ref<ACommand>& command : commands) co_await command->Run();
    Log::Debug("[FTUE]: Block " + Id + " Finished properly");
}

// The module.

Task<> ALogicModule::Initialize(Ref<IFtueInternalContext> context) {
    const Ref<ALogicModule> self(this);
    // Set before OnInitialize, because CreateBlock hands this context to every block it makes.
    Context = context;
    observers.clear();
    runningBlocks.clear();
    BlockIndex = BLOCK_INDEX_NOT_INITIALIZED;
    // A weak reference in the handler keeps the subscription from holding the module alive; a
    // click after the module has gone does nothing.
    const Weak<ALogicModule> weak(this);
    CommonLocator::Get<IActionRegister>()->OnButtonSubscribe(this, [weak](const Ref<IUIAction>& action) {
        if (const auto module = weak.Lock()) module->OnButtonClicked(action->Key());
    });
    // Cleared before OnInitialize, or the blocks registered there would be lost.
    sequenceBlocks.clear();
    independentBlocks.clear();
    co_await OnInitialize(context);
    BlockIndex = co_await LoadBlockIndex();
}

void ALogicModule::OnButtonClicked(const std::string& key) {
    Trigger(Make<ButtonClickChange>(key)).Forget();
}

Ref<IBlock> ALogicModule::CreateBlock(std::string id) {
    return Make<Block>(std::move(id), Context);
}

void ALogicModule::AddIndependentBlock(std::string key, Ref<IBlock> block) {
    // Checked before the insert, which would silently keep the old block under that key.
    if (independentBlocks.contains(key)) throw ArgumentException("A tutorial block is registered twice under " + key);
    independentBlocks.insert({std::move(key), std::move(block)});
}

void ALogicModule::RegisterForTrigger(const std::type_info& change, ChangeObserver observer) {
    const auto entry =
        std::ranges::find_if(observers, [&](const auto& pair) { return pair.first == std::type_index(change); });
    if (entry == observers.end()) {
        observers.emplace_back(change, std::vector{std::move(observer)});
    } else {
        // Duplicates are not filtered: an observer registered twice is called twice and has to be
        // unregistered twice.
        entry->second.push_back(std::move(observer));
    }
}

void ALogicModule::UnregisterForTrigger(const std::type_info& change, const Object* owner, std::string_view method) {
    Log::Debug(Format("[FTUE] unregistering {0} for trigger {1}", method, FullTypeName(change)));
    const auto entry =
        std::ranges::find_if(observers, [&](const auto& pair) { return pair.first == std::type_index(change); });
    if (entry == observers.end()) {
        Log::Error("changeAction is not registered");
        return;
    }
    std::vector<ChangeObserver>& list = entry->second;
    // Searches from the back, so of several equal registrations the latest goes first.
    const auto last = std::find_if(list.rbegin(), list.rend(), [&](const ChangeObserver& observer) {
        return observer.Owner == owner && observer.Method == method;
    });
    // The base of a reverse iterator is the element after it, hence the step on. With three
    // observers and the match at index 1, last.base() is index 2 and next(last).base() is index 1.
    // The entry itself stays, perhaps with an empty list.
    if (last != list.rend()) list.erase(std::next(last).base());
}

bool ALogicModule::IsObserved(const std::type_info& change) const {
    const auto entry =
        std::ranges::find_if(observers, [&](const auto& pair) { return pair.first == std::type_index(change); });
    // An entry can outlive its last observer, so the list has to be checked too.
    return entry != observers.end() && !entry->second.empty();
}

void ALogicModule::InformObservers(const Ref<AChange>& change) {
    const AChange& shown = *change;
    // Compares the change's dynamic type exactly; an observer registered for a base class is not
    // called.
    const auto entry =
        std::ranges::find_if(observers, [&](const auto& pair) { return pair.first == std::type_index(typeid(shown)); });
    if (entry == observers.end()) return;
    // Handlers that come or go during the delivery count from the next change on.
    const std::vector<ChangeObserver> snapshot = entry->second;
    for (const ChangeObserver& observer : snapshot) observer.Handle(change);
}

Task<> ALogicModule::Trigger(Ref<AChange> change) {
    const Ref<ALogicModule> self(this);
    InformObservers(change);
    // Waits until the blocks it started have ended, so the sequence blocks are checked only after
    // that, and not at all if one failed.
    co_await CheckIndependentBlocks(change);
    co_await CheckSequenceBlocks(change);
}

Task<> ALogicModule::Trigger(std::string blockKey, Ref<AChange> change) {
    const Ref<ALogicModule> self(this);
    InformObservers(change);
    // Only the block under this key is considered, not the other independent ones; an unknown key
    // is passed over, and the sequence check still follows.
    co_await CheckKeyedBlock(blockKey, change);
    co_await CheckSequenceBlocks(change);
}

Task<> ALogicModule::CheckIndependentBlocks(Ref<AChange> change) {
    const Ref<ALogicModule> self(this);
    std::vector<Task<>> started;
    // The blocks as they stood when the change came, in the recycled memory that a click's checks come and go in.
    std::vector<Ref<IBlock>, Recycler::Allocator<Ref<IBlock>>> blocks;
    blocks.reserve(independentBlocks.size());
    for (const auto& [key, block] : independentBlocks) blocks.push_back(block);
    for (const Ref<IBlock>& block : blocks) {
        // Checked after the check's own wait: a change that came twice at once, as from two views of one screen,
        // finds the block started by the first.
        if (co_await block->CanRun(change) && !Runs(block)) {
            // Entered before the block starts, so that another trigger's check already finds it
            // running.
            runningBlocks.push_back(block);
            started.push_back(RunBlock(block, change, false));
        }
    }
    // Only reported: all the blocks that passed are still run, side by side.
    if (started.size() > 1) {
        const AChange& shown = *change;
        Log::Error(
            Format("[FTUE] More blocks are triggered to be started by trigger {0}!!!!", FullTypeName(typeid(shown))));
    }
    if (started.empty()) co_return;
    isAnyBlockRunning = true;
    // Try holds the error back so that the flag is cleared first; the next lines then pass it on.
    const auto outcome = co_await Try(WhenAll(std::move(started)));
    isAnyBlockRunning = false;
    outcome.ThrowIfFailed();
}

Task<> ALogicModule::CheckKeyedBlock(std::string key, Ref<AChange> change) {
    const Ref<ALogicModule> self(this);
    const auto found = independentBlocks.find(key);
    if (found == independentBlocks.end()) co_return;
    // Held by its own reference, since the map may change during the wait and leave the iterator
    // invalid.
    const Ref<IBlock> block = found->second;
    // The order matters: Runs is read after the wait, so a start by another trigger in the
    // meantime is seen.
    if (!co_await block->CanRun(change) || Runs(block)) co_return;
    runningBlocks.push_back(block);
    isAnyBlockRunning = true;
    const auto outcome = co_await Try(RunBlock(block, change, block->HasBlockingLayer));
    isAnyBlockRunning = false;
    outcome.ThrowIfFailed();
}

Task<> ALogicModule::RunBlock(Ref<IBlock> block, Ref<AChange> change, bool forceBlockingLayer) {
    const Ref<ALogicModule> self(this);
    if (forceBlockingLayer) SetBlockingForced(true);
    const auto outcome = co_await Try(block->Run(change));
    // Done on success and failure alike, so a failed block can be triggered again.
    std::erase(runningBlocks, block);
    if (forceBlockingLayer) SetBlockingForced(false);
    if (outcome.Error) {
        // A block that fails must not leave every input blocked until the game restarts: the forced layer and the
        // locked buttons go, and the error goes on to whoever awaits the trigger.
        if (const auto locking = As<IButtonsLockingModule>(Context->GetModule(typeid(IButtonsLockingModule)))) {
            // Cleared whether or not this block forced the layer itself.
            locking->SetIsBlockingForced(false);
            locking->UnblockAllButtons();
        }
        outcome.ThrowIfFailed();
    }
}

bool ALogicModule::Runs(const Ref<IBlock>& block) const {
    return std::ranges::find(runningBlocks, block) != runningBlocks.end();
}

void ALogicModule::SetBlockingForced(bool forced) const {
    if (const auto locking = Context->GetModule<IButtonsLockingModule>()) locking->SetIsBlockingForced(forced);
}

// Authoring data.

void CommandTemplate::Describe(TypeBuilder<CommandTemplate> type) {
    type.Fields(FIELD(Name), FIELD(ParameterNames), FIELD(ParameterValues), FIELD(ParameterTypes));
}

void BlockSo::Describe(TypeBuilder<BlockSo> type) {
    type.Fields(FIELD(Commands));
}

void BlockSo::MoveElementUp(size_t index) {
    // Swaps with the next command, towards the end of the list: of three, index 0 goes to 1 and
    // index 2 stays. Adding to the index, not subtracting from the size, keeps an empty list from
    // wrapping round.
    if (index + 1 < Commands.size()) std::swap(Commands[index], Commands[index + 1]);
}

void BlockSo::MoveElementDown(size_t index) {
    // Swaps with the previous command; index 0 is refused, as index - 1 would wrap round.
    if (index > 0 && index < Commands.size()) std::swap(Commands[index], Commands[index - 1]);
}

void BlockSo::DeleteElementAt(size_t index) {
    // An index outside the list is ignored.
    if (index < Commands.size()) Commands.erase(Commands.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace Quorvel::Ftue
