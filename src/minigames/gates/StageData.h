// One gates run is described by a stage: a JSON text resource that lists the path's segments in order, with the gates,
// traps and battles on them, the finish steps, the starting crowd, the scroll speed and the time limit. This file
// holds its models, the run's player table, the model registry the systems read both through, and the small option
// tables of the minigame.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/serialization/CustomTable.h"
#include "framework/serialization/Serializable.h"
#include "minigames/gates/GatesSystems.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace Tarnwick::Gates {

/// How a gate, a trap or a battle changes the crowd.
enum class SegmentOperation : int32_t { None, Battle, Add, Sub, Mul, Div, Pow, Sqrt };
ENUM_NAMES(SegmentOperation, None, Battle, Add, Sub, Mul, Div, Pow, Sqrt);

namespace SegmentOperationInfo {
/// True for Add, Mul, Pow and any value past Sqrt.
bool IsPositiveOperation(SegmentOperation operation);
/// "+5", "x2", "/3" and so on; empty for None, Battle and unknown values.
std::string CreateViewString(SegmentOperation operation, int32_t value);
}  // namespace SegmentOperationInfo

/// Free visual options of an action; nothing reads them.
class SegmentActionVisualOptions final : public CustomTable {
public:
    SegmentActionVisualOptions() = default;
    explicit SegmentActionVisualOptions(const CustomTable& source) : CustomTable(source) {}
};

struct SegmentActionModel final : Serializable {
    void OnSerialize(Serializer& serializer) override;

    /// The operand of a gate or trap, or the enemies of a battle.
    int32_t Value = 0;
    SegmentOperation Operation = SegmentOperation::None;
    Ref<CustomTable> Options;
};

struct PathFinishStepModel final : Serializable {
    void OnSerialize(Serializer& serializer) override;

    float Coeficient = 0;
};

struct PathFinishModel final : Serializable {
    void OnSerialize(Serializer& serializer) override;

    std::vector<Ref<PathFinishStepModel>> Steps;
};

struct PathSegmentModel final : Serializable {
    void OnSerialize(Serializer& serializer) override;

    /// The pool key of the segment's template.
    std::string Key;
    /// Its length along the path, in world units.
    float Size = 15;
    std::vector<Ref<SegmentActionModel>> Actions;
    /// Only on the finish segment.
    Ref<PathFinishModel> Finish;
};

struct StageModel final : Serializable {
    void OnSerialize(Serializer& serializer) override;
    /// Parses a stage file; a malformed one raises the serializer's error.
    static Ref<StageModel> Parse(std::string_view text);

    int32_t ID = 0;
    /// An endless stage shows no timer.
    bool IsEndless = true;
    /// The path's scroll speed, units a second.
    float Movement = -0.1f;
    int32_t Minions = 0;
    float ConversionRate = 0;
    /// The time limit, which only the progress bar shows.
    TimeSpan Duration = TimeSpan::FromSeconds(30);
    std::vector<Ref<PathSegmentModel>> Segments;
};

/// A stage's own options; no code reads them.
class StageOptions final : public CustomTable {
public:
    int32_t Id() const { return GetInt32("id", 0); }
};

/// The base of a minigame's dynamic options.
class BaseMiniGameOptions : public CustomTable {
public:
    BaseMiniGameOptions() = default;
    explicit BaseMiniGameOptions(const CustomTable& source) : CustomTable(source) {}
    BaseMiniGameOptions(std::string key, bool enabled, int32_t version);

    std::string Key() const { return GetString("key", ""); }
    void SetKey(std::string value) { Add("key", CustomValue(std::move(value))); }
    bool Enabled() const { return GetBoolean("enabled", false); }
    void SetEnabled(bool value) { Add("enabled", CustomValue(value)); }
    int32_t Version() const { return GetInt32("v", 0); }
    void SetVersion(int32_t value) { Add("v", CustomValue(value)); }
};

class GatesGameOptions final : public BaseMiniGameOptions {
public:
    using BaseMiniGameOptions::BaseMiniGameOptions;
};

/// The run's player table. Only the output coefficient changes during a run.
class PlayerDataModel final : public CustomTable {
public:
    /// With an empty "rewards" table.
    PlayerDataModel();
    PlayerDataModel(float speed, float movement, int32_t minions);
    explicit PlayerDataModel(const CustomTable& source) : CustomTable(source) {}

    float Speed() const;
    void SetSpeed(float value);
    /// The actor's sideways speed.
    float Movement() const;
    void SetMovement(float value);
    int32_t Minions() const;
    void SetMinions(int32_t value);
    /// What the host put in before the run.
    int32_t InputScore() const;
    void SetInputScore(int32_t value);
    /// The finish step that the run reached; 0 until then.
    float OutputCoeficient() const;
    void SetOutputCoeficient(float value);

private:
    mutable std::mutex mutex;
};

/// Whether the run shows its own win and loss screens; the host sets it for each run.
struct GatesViewModel final : Object {
    bool ShowGameEndScreens = false;
};

/// A tester's choice of the next run's stage, from the developer menu.
struct GatesDebugOptions final : Object {
    /// None until a stage is picked; "Random" picks at random again.
    std::optional<std::string> StageId;
    bool ShowStageKey = false;
};

class IDataSystem : public virtual Object {
public:
    /// Only by the model's exact class.
    template <class T>
    Ref<T> Get() const {
        return As<T>(Get(NameOf<T>()));
    }
    /// Under the short name of the model's own class; the first registration of a class wins.
    void Register(const Ref<Object>& model) {
        const Object& held = *model;
        Register(Detail::ShortNameOf(typeid(held)), model);
    }

    virtual Ref<Object> Get(const std::string& key) const = 0;
    virtual void Register(const std::string& key, const Ref<Object>& model) = 0;
};

class DataSystem final : public IDataSystem, public ISystem {
public:
    using IDataSystem::Get;
    using IDataSystem::Register;

    DataSystem() = default;
    explicit DataSystem(std::map<std::string, Ref<Object>> models) : models(std::move(models)) {}

    Ref<Object> Get(const std::string& key) const override;
    void Register(const std::string& key, const Ref<Object>& model) override;
    void OnRegister() override {}
    void OnUnregister() override {}

private:
    mutable std::mutex mutex;
    std::map<std::string, Ref<Object>> models;
};

/// The stage and player tables of the run, through the registered data system.
Ref<StageModel> CurrentStage();
Ref<PlayerDataModel> CurrentPlayerData();

/// The text resource "GateStages\<id>", whose backslash names the folder. None when it is not there.
std::optional<std::string> LoadStageText(std::string_view stageId);
/// The ids of every stage resource, in name order.
std::vector<std::string> StageResourceNames();

/// For authors: writes a small sample stage to the data folder when asked.
class StageConfigGenerator final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<StageConfigGenerator> type);
    /// The sample stage.
    static Ref<StageModel> Generate();

    bool generate = false;

protected:
    void OnUpdate() override;
};

}  // namespace Tarnwick::Gates
