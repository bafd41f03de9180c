// What a battle of a stage can leave on the ground for the player to carry home: the currencies of the drops that its
// own world names (its waves, their enemies, safes and objectives) and of those that any battle may meet (the battle
// settings, the hero's gear and abilities, the enemies that a running event sends into every battle). The stage
// service bounds a finish's collected currencies by it. Found by walking the definitions as they are described, so that
// a new kind of drop source needs no code here.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "data/version_contents/Fwd.h"

namespace Tarnwick {

using namespace Quorvel;

class StageDrops {
public:
    explicit StageDrops(const IVersionContent& content);

    /// The currencies that a drop in a battle of the stage can carry; gold comes by its own count and is not here.
    std::set<int64_t> CurrenciesOf(int64_t stageId);

private:
    using Row = std::pair<std::string, int64_t>;

    /// The currency drops that can be met from the rows given, following every reference but into another stage.
    std::set<int64_t> CurrencyDropsFrom(std::set<Row> rows) const;
    std::set<int64_t> CurrenciesOfDrops(const std::set<int64_t>& drops) const;

    const IVersionContent& content;
    std::set<int64_t> everyBattle;
    std::map<int64_t, std::set<int64_t>> byStage;
};

}  // namespace Tarnwick
