// The tutorial's scripts and what starts them. A block is a list of commands with a trigger, a skip test and two
// marking hooks. Screens report changes, small records of what just happened; the logic module first hands each change
// to the commands that wait for its class, then starts the blocks whose trigger takes it. The game subclasses
// ALogicModule with its own blocks.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "runtime/Format.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"
#include "ui/tutorial/FtueManager.h"

namespace Quorvel::Ftue {

/// What just happened. Changes are matched by their exact class, never by a base.
class AChange : public virtual Object {};

/// A click of a keyed button, under the button's key. The logic module raises it for every such click.
class ButtonClickChange final : public AChange {
public:
    explicit ButtonClickChange(std::string id) : Id(std::move(id)) {}

    const std::string Id;
};

/// A handler of changes of one class, known by its owner and name so that it can be removed.
struct ChangeObserver {
    const Object* Owner = nullptr;
    std::string Method;
    std::function<void(const Ref<AChange>&)> Handle;
};

/// A trigger function, shared between its block's list and the checks that walk it: a check holds on to the functions
/// that the list had when it began, whatever happens to the list while one of them waits, and holding them copies no
/// capture.
class TriggerTest {
public:
    using Function = std::function<Task<bool>(Ref<AChange>)>;

    TriggerTest() = default;
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, TriggerTest> &&
                 std::is_invocable_r_v<Task<bool>, std::decay_t<F>&, Ref<AChange>>)
    TriggerTest(F&& function) : function(std::make_shared<const Function>(std::forward<F>(function))) {}

    Task<bool> operator()(Ref<AChange> change) const { return (*function)(std::move(change)); }
    explicit operator bool() const { return function && *function; }

private:
    std::shared_ptr<const Function> function;
};

class Block;
using IBlock = Block;

class ILogicModule : public virtual Object {
public:
    /// True while a block that a trigger started runs. One flag, not a count: of two runs that overlap, the first to
    /// end clears it.
    virtual bool IsAnyBlockRunning() const = 0;
    virtual Task<> Run() = 0;
    /// Offers the change to every independent block, after its observers. Ends when the blocks it started have ended.
    virtual Task<> Trigger(Ref<AChange> change) = 0;
    /// Offers it to the one block under the key; ends at once when that does not run.
    virtual Task<> Trigger(std::string blockKey, Ref<AChange> change) = 0;
    /// Registered nowhere until the subclass adds it.
    virtual Ref<IBlock> CreateBlock(std::string id) = 0;
    virtual void RegisterForTrigger(const std::type_info& change, ChangeObserver observer) = 0;
    /// Removes the last observer of that owner and name.
    virtual void UnregisterForTrigger(const std::type_info& change, const Object* owner, std::string_view method) = 0;

    template <class T>
    void RegisterForTrigger(const Object* owner, std::string method, std::function<void(const T&)> handle) {
        RegisterForTrigger(typeid(T), {owner, std::move(method), [handle = std::move(handle)](const Ref<AChange>& c) {
                                           handle(dynamic_cast<const T&>(*c));
                                       }});
    }
    template <class T>
    void UnregisterForTrigger(const Object* owner, std::string_view method) {
        UnregisterForTrigger(typeid(T), owner, method);
    }
};

/// One step of a block. Built once with its block, it may run each time the block runs, never twice at once.
class ACommand : public virtual Object {
public:
    static void Describe(TypeBuilder<ACommand> type);

    /// Logs its start with the detail and its end.
    Task<> Run();
    Ref<ACommand> SetContext(Ref<IFtueInternalContext> context);
    /// The parameters, for the log.
    virtual std::string GetDetail() const = 0;

protected:
    virtual Task<> OnRun() = 0;

    /// Through the logic module of the context.
    template <class T>
    void RegisterForChange(std::string method, std::function<void(const T&)> handle) {
        Logic()->template RegisterForTrigger<T>(this, std::move(method), std::move(handle));
    }
    template <class T>
    void UnregisterFromChange(std::string_view method) {
        Logic()->template UnregisterForTrigger<T>(this, method);
    }
    Ref<ILogicModule> Logic() const;

    Ref<IFtueInternalContext> Context;
};

/// A script: its trigger functions, its skip test, its marking hooks and its commands.
class Block final : public virtual Object {
public:
    using SkipTest = std::function<Task<bool>()>;
    using MarkDone = std::function<Task<>()>;
    using MarkDoneAfterCommands = std::function<Task<>(Ref<AChange>)>;

    Block(std::string id, Ref<IFtueInternalContext> context) : Context(std::move(context)), Id(std::move(id)) {}

    /// Gives the command the block's context. A SetBlockingLayerActive, whatever its flag, marks the block as holding
    /// the blocking layer.
    Block& AddCommand(Ref<ACommand> command);
    /// True at the first trigger function that takes the change; false for none.
    Task<bool> CanRun(Ref<AChange> change);
    /// Skip test, marking hooks, then every command in order. It keeps no state and may run again.
    Task<> Run(Ref<AChange> change);

    /// Yields true when the block is to be skipped.
    SkipTest SkipFunction;
    MarkDone MarkDoneFunction;
    /// Despite its name it runs before the first command, with the change that started the block.
    MarkDoneAfterCommands MarkDoneAfterCommandsFunction;
    /// A keyed trigger forces the blocking layer on around the run.
    bool HasBlockingLayer = false;
    std::vector<TriggerTest> TriggerMatchingFunction;
    Ref<IFtueInternalContext> Context;
    const std::string Id;
    std::vector<Ref<ACommand>> Commands;
};

/// Routes changes and runs blocks. The subclass creates its blocks in OnInitialize and answers the two hooks of a
/// stored block index; ordered blocks are kept but never started.
class ALogicModule : public Behaviour, public ILogicModule, public IFtueModule {
public:
    static constexpr int32_t BLOCK_INDEX_NOT_INITIALIZED = -1;

    bool IsAnyBlockRunning() const override { return isAnyBlockRunning; }
    Task<> Run() override { return CompletedTask(); }
    Task<> Trigger(Ref<AChange> change) override;
    Task<> Trigger(std::string blockKey, Ref<AChange> change) override;
    Ref<IBlock> CreateBlock(std::string id) override;
    void RegisterForTrigger(const std::type_info& change, ChangeObserver observer) override;
    void UnregisterForTrigger(const std::type_info& change, const Object* owner, std::string_view method) override;
    using ILogicModule::RegisterForTrigger;
    using ILogicModule::UnregisterForTrigger;

    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

    const OrderedMap<std::string, Ref<IBlock>>& IndependentBlocks() const { return independentBlocks; }
    /// Whether a handler waits for changes of this class now.
    bool IsObserved(const std::type_info& change) const;

protected:
    virtual Task<int32_t> LoadBlockIndex() = 0;
    virtual Task<> SaveBlockIndex(int32_t index) = 0;
    virtual Task<> OnInitialize(Ref<IFtueInternalContext> context) = 0;

    void AddSequenceBlock(Ref<IBlock> block) { sequenceBlocks.push_back(std::move(block)); }
    /// A key can be used once.
    void AddIndependentBlock(std::string key, Ref<IBlock> block);

    int32_t BlockIndex = BLOCK_INDEX_NOT_INITIALIZED;
    Ref<IFtueInternalContext> Context;

private:
    void OnButtonClicked(const std::string& key);
    void InformObservers(const Ref<AChange>& change);
    Task<> CheckIndependentBlocks(Ref<AChange> change);
    Task<> CheckKeyedBlock(std::string key, Ref<AChange> change);
    Task<> CheckSequenceBlocks(Ref<AChange>) { return CompletedTask(); }
    Task<> RunBlock(Ref<IBlock> block, Ref<AChange> change, bool forceBlockingLayer);
    void SetBlockingForced(bool forced) const;
    /// Whether the block runs; one that does is not started again: two runs of one block would show two hands on one
    /// button and wait for two clicks.
    bool Runs(const Ref<IBlock>& block) const;

    bool isAnyBlockRunning = false;
    std::vector<Ref<IBlock>> runningBlocks;
    std::vector<Ref<IBlock>> sequenceBlocks;
    OrderedMap<std::string, Ref<IBlock>> independentBlocks;
    std::vector<std::pair<std::type_index, std::vector<ChangeObserver>>> observers;
};

/// Authoring data for a block editor; nothing at run time reads it.
struct CommandTemplate {
    static void Describe(TypeBuilder<CommandTemplate> type);

    template <class T>
    CommandTemplate& AddParameter(std::string name, const T& value) {
        ParameterNames.push_back(std::move(name));
        ParameterValues.push_back(Format("{0}", value));
        ParameterTypes.push_back(Format("{0}", value));
        return *this;
    }

    std::string Name;
    std::vector<std::string> ParameterNames;
    std::vector<std::string> ParameterValues;
    std::vector<std::string> ParameterTypes;
};

/// A block as authored data: an ordered list of command templates.
class BlockSo : public virtual Object {
public:
    static void Describe(TypeBuilder<BlockSo> type);

    /// Swaps the element with the one after it; nothing for the last.
    void MoveElementUp(size_t index);
    /// Swaps the element with the one before it; nothing for the first.
    void MoveElementDown(size_t index);
    void DeleteElementAt(size_t index);

    std::vector<CommandTemplate> Commands;
};

}  // namespace Quorvel::Ftue
