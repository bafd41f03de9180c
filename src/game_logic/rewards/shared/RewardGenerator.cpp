/*
 * Turns a reward table definition into a flat list of rows. GenerateReward starts a path with the
 * outer table's id, Roll chooses rows, and AddRows either writes a row or calls Roll again for a
 * nested table. The same path and result table are passed all the way down, so nested rows land
 * beside the outer ones.
 */
#include "game_logic/rewards/shared/RewardGenerator.h"

#include <algorithm>

#include "communication/logging/Logger.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

namespace {

class RewardGenerator final : public IRewardGenerator {
public:
    RewardGenerator(Ref<IVersionContent> content, Random random) : content(std::move(content)), random(random) {}

    Ref<RewardTable> GenerateReward(const RewardTableDefinition& definition) override {
        const auto table = Make<RewardTable>();
        // Starting with the table's own id lets AddRows catch a nested row that points straight
        // back to it.
        Path path{definition.Id};
        // The info comes from the outer table and needs a successful weighted pick; that of nested
        // tables is not copied.
        if (Roll(definition, path, *table) && definition.IsCumulative) table->RewardInfo = definition.RewardInfo;
        return table;
    }

    Ref<RewardTable> GenerateReward(int64_t tableDefinitionId) override {
        if (const auto definition = content->Find<RewardTableDefinition>(tableDefinitionId))
            return GenerateReward(*definition);
        logger.Error("Reward table definition {DefinitionId} not found", tableDefinitionId);
        return Make<RewardTable>();
    }

private:
    /// The ids of the tables being rolled, outermost first.
    using Path = std::vector<int64_t>;

    /// False when a weighted pick found no row.
    bool Roll(const RewardTableDefinition& definition, Path& path, RewardTable& table) {
        if (definition.IsCumulative) {
            const auto row = PickByWeight(definition);
            if (row) AddRows(*row, path, table);
            return row != nullptr;
        }
        for (const auto& row : definition.RewardRowDefinitions) {
            // Each row has a draw of its own, so one roll may give several rows or none.
            if (random.NextDouble() <= row->Probability) AddRows(*row, path, table);
        }
        return true;
    }

    // Walks the rows, taking weights off a random share of the total until nothing remains. With
    // weights 1 and 3 a draw of 0.5 starts at 2, leaves 1 after the first row and picks the
    // second. The weights need not add up to 1.
    Ref<RewardRowDefinition> PickByWeight(const RewardTableDefinition& definition) {
        double total = 0;
        for (const auto& row : definition.RewardRowDefinitions) total += row->Probability;

        double remaining = random.NextDouble() * total;
        for (const auto& row : definition.RewardRowDefinitions) {
            remaining -= row->Probability;
            if (remaining <= 0) return row;
        }
        // An empty table ends here, as the loop has no row to return.
        logger.Error("No reward row definition in RewardGenerator was found");
        return nullptr;
    }

    void AddRows(const RewardRowDefinition& definition, Path& path, RewardTable& table) {
        const auto nested = definition.IsNestedTable()
                                ? content->Find<RewardTableDefinition>(definition.Reference.DefinitionId())
                                : nullptr;
        if (!nested) {
            const auto row = Make<RewardRow>(definition.Reference, DrawAmount(definition));
            row->ScalableDefinition = definition.ScalableDefinition;
            row->PityDefinition = definition.PityDefinition;
            table.Rewards.push_back(row);
            return;
        }
        // The path holds just the tables now open, so two sibling rows may use the same table, but
        // a table inside itself is refused, which ends the recursion.
        if (std::ranges::count(path, nested->Id) > 0) {
            logger.Error("Cyclical reference detected. Nested table {NestedTableId} has been already processed",
                         nested->Id);
            return;
        }
        path.push_back(nested->Id);
        // Here the amount is a number of rolls, each with fresh draws; zero adds nothing.
        for (int32_t rolls = DrawAmount(definition); rolls > 0; --rolls) Roll(*nested, path, table);
        // Must undo the push, or a later sibling row with this table would be taken for a cycle.
        path.pop_back();
    }

    int32_t DrawAmount(const RewardRowDefinition& definition) {
        // The upper bound is exclusive, hence the 1: Min 2 and Max 4 draw from 2 up to but not
        // including 5. The wider type keeps the largest Max from overflowing.
        return static_cast<int32_t>(random.NextInt64(definition.Min, int64_t{definition.Max} + 1));
    }

    const Logger logger = LogManager::GetLogger("RewardGenerator");
    const Ref<IVersionContent> content;
    Random random;
};

}  // namespace

Ref<IRewardGenerator> MakeRewardGenerator(Ref<IVersionContent> content, Random random) {
    return Make<RewardGenerator>(std::move(content), random);
}

}  // namespace Tarnwick
