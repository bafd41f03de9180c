/*
 * Turns a stage's list of waves into the entries of the between-wave bar, and ranks and filters
 * wave rewards. The bar takes two steps: GetEnemyWaveTypes reduces the waves to one kind per
 * stretch, and ConvertWavesToWaveWidgetStates gives each kind its state from the current position.
 * The reward helpers look definitions up in the version content on each call and keep no state;
 * without the content a currency counts as unknown and not as a material.
 */
#include "battle/windows/Utils.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/runes/shared/RuneRecords.h"

namespace Tarnwick::Utils {

std::vector<EnemyWaveType> GetEnemyWaveTypes(const std::vector<Ref<IStageWave>>& stageWaves) {
    std::vector<EnemyWaveType> types;
    if (stageWaves.empty()) return types;

    types.push_back(EnemyWaveTypeExtension::ToWaveType(stageWaves.front()));
    for (size_t index = 0; index < stageWaves.size(); ++index) {
        if (EnemyWaveTypeExtension::ToWaveType(stageWaves[index]) != EnemyWaveType::Pause) continue;
        // A pause closes a stretch, so the wave after it opens the next one: normal, normal,
        // pause, boss gives normal and boss. A pause at the end adds nothing.
        if (index + 1 < stageWaves.size()) types.push_back(EnemyWaveTypeExtension::ToWaveType(stageWaves[index + 1]));
    }
    return types;
}

std::vector<WaveEntry> ConvertWavesToWaveWidgetStates(const std::vector<EnemyWaveType>& waveTypes, int32_t current) {
    const int32_t actual = std::max(current, 0);
    std::vector<WaveEntry> entries;
    for (size_t i = 0; i < waveTypes.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const WaveWidgetState state = index < actual    ? WaveWidgetState::Finished
                                      : index == actual ? WaveWidgetState::Actual
                                                        : WaveWidgetState::Locked;
        // The cast goes by number, so a kind added to or moved in one of the two enums has to
        // change in the other as well.
        entries.push_back({static_cast<WaveWidgetType>(waveTypes[i]), state});
    }
    return entries;
}

namespace {

Ref<ICurrencyDefinition> CurrencyOf(const RewardTypeReference& reference) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    return content ? content->Find<ICurrencyDefinition>(reference.DefinitionId()) : nullptr;
}

}  // namespace

int32_t GetRewardOrder(const RewardTypeReference& reference) {
    const auto kind = reference.Kind();
    if (!kind) return -1;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    switch (*kind) {
        case RewardType::Xp: return 0;
        case RewardType::Currency: {
            const auto currency = CurrencyOf(reference);
            if (!currency) return -1;
            // Plain currencies rank before gear at 2; other currency types, such as resources,
            // rank after it.
            return currency->Type == CurrencyType::Currency ? 1 : 3;
        }
        // The definition is looked up just to tell whether it exists; an id that the content lacks
        // ranks as unknown.
        case RewardType::GearItem: return content && content->Find<IGearDefinition>(reference.DefinitionId()) ? 2 : -1;
        case RewardType::GearTemplate:
            return content && content->Find<GearTemplateDefinition>(reference.DefinitionId()) ? 4 : -1;
        case RewardType::RuneTemplate:
            return content && content->Find<IRuneTemplateDefinition>(reference.DefinitionId()) ? 5 : -1;
        default: return -1;
    }
}

bool IsMaterial(const RewardTypeReference& reference) {
    if (!reference.Is(RewardType::Currency)) return false;
    const auto currency = CurrencyOf(reference);
    return currency && currency->Type == CurrencyType::Resource;
}

std::vector<Ref<RewardRow>> RemoveMaterials(const std::vector<Ref<RewardRow>>& rows, int32_t& removed) {
    removed = 0;
    std::vector<Ref<RewardRow>> kept;
    for (const auto& row : rows) {
        // An empty row is kept and not counted, so `rows` and the result differ in size by exactly
        // `removed`.
        if (row && IsMaterial(row->Reference)) {
            ++removed;
        } else {
            kept.push_back(row);
        }
    }
    return kept;
}

std::vector<RewardTypeReference> RemoveMaterials(const std::vector<RewardTypeReference>& references, int32_t& removed) {
    removed = 0;
    std::vector<RewardTypeReference> kept;
    for (const auto& reference : references) {
        if (IsMaterial(reference)) {
            ++removed;
        } else {
            kept.push_back(reference);
        }
    }
    return kept;
}

bool ContainsMaterial(const std::vector<Ref<RewardRow>>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row && IsMaterial(row->Reference); });
}

}  // namespace Tarnwick::Utils
