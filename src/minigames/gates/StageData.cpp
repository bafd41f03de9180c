/*
 * Turns stage texts into models and back through JSON, and holds the run's shared data. A stage
 * text is found by id among the assets, then parsed into a stage whose segments carry actions and
 * a finish; each model lists its keys once, in a routine that serves both reading and writing.
 * Player values sit in a keyed table and models in a registry, both guarded by a mutex, and two
 * free functions fetch the current stage and player data from that registry. A generator component
 * writes a fixed sample stage to disk on request.
 */
#include "minigames/gates/StageData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/serialization/JsonSerializer.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Module.h"
#include "platform/device/Device.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

namespace {

constexpr std::string_view StageFolder = "GateStages";

}  // namespace

// Lists the operations that do not help; whatever is not listed, such as Add, Mul or Pow, counts
// as positive. A new operation that harms the crowd must therefore be added to the false cases.
bool SegmentOperationInfo::IsPositiveOperation(SegmentOperation operation) {
    switch (operation) {
        case SegmentOperation::None:
        case SegmentOperation::Battle:
        case SegmentOperation::Sub:
        case SegmentOperation::Div:
        case SegmentOperation::Sqrt: return false;
        default: return true;
    }
}

// Puts the operation's sign before the number: Mul with 3 gives "x3", Sqrt with 2 gives "sqrt2".
// None and Battle fall to the default and give an empty text.
std::string SegmentOperationInfo::CreateViewString(SegmentOperation operation, int32_t value) {
    const std::string number = std::to_string(value);
    switch (operation) {
        case SegmentOperation::Add: return "+" + number;
        case SegmentOperation::Sub: return "-" + number;
        case SegmentOperation::Mul: return "x" + number;
        case SegmentOperation::Div: return "/" + number;
        case SegmentOperation::Pow: return "^" + number;
        case SegmentOperation::Sqrt: return "sqrt" + number;
        default: return {};
    }
}

void SegmentActionModel::OnSerialize(Serializer& serializer) {
    serializer.Int32("value", Value);
    // The two directions take different routes but must share the "ops" key, or a written stage
    // would lose its operations when read back.
    if (serializer.IsWriting()) {
        serializer.Enum("ops", Operation);
    } else {
        // A stage names its operations by member or by number.
        CustomValue operation;
        serializer.Value("ops", operation);
        Operation = operation.AsEnum(SegmentOperation::None);
    }
    serializer.Dictionary("options", Options);
}

void PathFinishStepModel::OnSerialize(Serializer& serializer) {
    // The key's spelling is part of the stage format, so correcting it here would leave values
    // stored under it unread.
    serializer.Single("coeficient", Coeficient);
}

void PathFinishModel::OnSerialize(Serializer& serializer) {
    serializer.ListEntity("steps", Steps);
}

void PathSegmentModel::OnSerialize(Serializer& serializer) {
    serializer.String("key", Key);
    serializer.Single("size", Size);
    serializer.ListEntity("actions", Actions);
    serializer.Entity("finish", Finish);
}

void StageModel::OnSerialize(Serializer& serializer) {
    serializer.Int32("id", ID);
    serializer.Boolean("isEndless", IsEndless);
    serializer.Single("movement", Movement);
    serializer.Int32("minions", Minions);
    serializer.Single("conversionRate", ConversionRate);
    serializer.TimeSpan("duration", Duration);
    serializer.ListEntity("segments", Segments);
}

Ref<StageModel> StageModel::Parse(std::string_view text) {
    const auto stage = Make<StageModel>();
    JsonSerializer::Deserialize(*stage, text);
    return stage;
}

BaseMiniGameOptions::BaseMiniGameOptions(std::string key, bool enabled, int32_t version) {
    SetKey(std::move(key));
    SetEnabled(enabled);
    SetVersion(version);
}

// Speed, movement, minions and the scores are not stored here, so until they are set their getters
// answer with their own fallbacks, such as 0.2 for speed and 3 for minions.
PlayerDataModel::PlayerDataModel() {
    Add("rewards", CustomValue(Make<CustomTable>()));
}

PlayerDataModel::PlayerDataModel(float speed, float movement, int32_t minions) {
    SetSpeed(speed);
    SetMovement(movement);
    SetMinions(minions);
}

// Each accessor locks for its own value alone, so reading speed and then movement is not one
// atomic step: another thread may write between the two.
float PlayerDataModel::Speed() const {
    const std::lock_guard lock(mutex);
    return GetSingle("speed", 0.2f);
}
void PlayerDataModel::SetSpeed(float value) {
    const std::lock_guard lock(mutex);
    Add("speed", CustomValue(value));
}
float PlayerDataModel::Movement() const {
    const std::lock_guard lock(mutex);
    return GetSingle("movement", 8);
}
void PlayerDataModel::SetMovement(float value) {
    const std::lock_guard lock(mutex);
    Add("movement", CustomValue(value));
}
int32_t PlayerDataModel::Minions() const {
    const std::lock_guard lock(mutex);
    return GetInt32("minions", 3);
}
void PlayerDataModel::SetMinions(int32_t value) {
    const std::lock_guard lock(mutex);
    Add("minions", CustomValue(value));
}
int32_t PlayerDataModel::InputScore() const {
    const std::lock_guard lock(mutex);
    return GetInt32("inputScore", 0);
}
void PlayerDataModel::SetInputScore(int32_t value) {
    const std::lock_guard lock(mutex);
    Add("inputScore", CustomValue(value));
}
float PlayerDataModel::OutputCoeficient() const {
    const std::lock_guard lock(mutex);
    return GetSingle("outputCoeficient", 0);
}
void PlayerDataModel::SetOutputCoeficient(float value) {
    const std::lock_guard lock(mutex);
    Add("outputCoeficient", CustomValue(value));
}

// Null for an unknown key. The reference is copied out under the lock, which guards the registry
// and not the model's contents.
Ref<Object> DataSystem::Get(const std::string& key) const {
    const std::lock_guard lock(mutex);
    const auto found = models.find(key);
    return found == models.end() ? nullptr : found->second;
}

// The first model under a key stays: emplace leaves an existing entry as it is.
void DataSystem::Register(const std::string& key, const Ref<Object>& model) {
    const std::lock_guard lock(mutex);
    models.emplace(key, model);
}

// Null both when no data system is registered and when it holds no stage, so callers must check.
Ref<StageModel> CurrentStage() {
    const auto data = System<IDataSystem>();
    return data ? data->Get<StageModel>() : nullptr;
}

Ref<PlayerDataModel> CurrentPlayerData() {
    const auto data = System<IDataSystem>();
    return data ? data->Get<PlayerDataModel>() : nullptr;
}

// Id "stage2" loads the asset "GateStages/stage2". The id carries no file extension, since a dot
// is refused; a refused id and a missing asset both give nullopt.
std::optional<std::string> LoadStageText(std::string_view stageId) {
    std::string key = std::string(StageFolder) + "/" + std::string(stageId);
    // A stage id names a file of the folder, and nothing outside it.
    if (stageId.empty() || stageId.find_first_of("/\\.") != std::string_view::npos) return std::nullopt;
    const auto asset = Assets::Load<TextAsset>(key);
    if (!asset) return std::nullopt;
    return asset->Text;
}

std::vector<std::string> StageResourceNames() {
    std::vector<std::string> names;
    const std::string prefix = std::string(StageFolder) + "/";
    for (const auto& key : Assets::FileKeys()) {
        // Keeps only direct children of the folder: "GateStages/stage2" yields "stage2", while
        // "GateStages/old/stage1" has a further slash after the prefix and is skipped.
        if (key.starts_with(prefix) && key.find('/', prefix.size()) == std::string::npos)
            names.push_back(key.substr(prefix.size()));
    }
    // stage2 before stage10.
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        // Length decides first and character order breaks ties. That equals numeric order only
        // among names with the same stem and no leading zeros; "boss7" still comes before
        // "stage1".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

void StageConfigGenerator::Describe(TypeBuilder<StageConfigGenerator> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(generate));
}

Ref<StageModel> StageConfigGenerator::Generate() {
    const auto stage = Make<StageModel>();
    stage->ID = 1;
    stage->IsEndless = true;
    stage->Movement = -0.2f;
    stage->Duration = TimeSpan::FromSeconds(30);
    stage->Minions = 0;
    stage->ConversionRate = 0;
    // Appends to the stage at once, so the order of the calls below is the order of the segments.
    const auto segment = [&](std::string key, std::vector<std::pair<SegmentOperation, int32_t>> actions) {
        const auto model = Make<PathSegmentModel>();
        model->Key = std::move(key);
        model->Size = 15;
        for (const auto& [operation, value] : actions) {
            const auto action = Make<SegmentActionModel>();
            action->Operation = operation;
            action->Value = value;
            // Only a battle carries options here, naming what is fought by key.
            if (operation == SegmentOperation::Battle) action->Options = CustomTable::Of({{"key", "minion"}});
            model->Actions.push_back(action);
        }
        stage->Segments.push_back(model);
    };
    segment("start", {});
    segment("empty", {});
    segment("two", {{SegmentOperation::Add, 5}, {SegmentOperation::Add, 10}});
    segment("battle", {{SegmentOperation::Battle, 8}});
    segment("one", {{SegmentOperation::Add, 50}, {SegmentOperation::Add, 25}});
    return stage;
}

void StageConfigGenerator::OnUpdate() {
    BaseBehaviour::OnUpdate();
    if (!generate) return;
    // Cleared before the work, so one tick writes one file, and an exception below does not bring
    // a new attempt on every update.
    generate = false;
    const std::string path = Device::DataFolder() + "/Resources/stage_2.json";
    // An output stream does not create missing folders, so they must exist before it opens.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::trunc) << JsonSerializer::Serialize(*Generate());
}

}  // namespace Tarnwick::Gates
