// The server's view of one table of game data: the generic part of the repositories that features name and enter,
// with the queries of their own, through ADefinitionRepository (ServerRegistry.h).
#pragma once

#include <vector>

#include "data/version_contents/IVersionContent.h"

namespace Tarnwick {

template <class TDefinition>
class DefinitionRepository {
public:
    /// Reads the content that is there at each call: the server's is set once its tables are loaded.
    explicit DefinitionRepository(const Ref<IVersionContent>& content) : content(&content) {}

    /// None when there is no such row.
    Ref<TDefinition> Get(int64_t id) const { return Content().template Find<TDefinition>(id); }
    std::vector<Ref<TDefinition>> GetAll() const { return Content().template GetAll<TDefinition>(); }
    /// The first row, or none.
    Ref<TDefinition> GetDefault() const { return Content().template FirstOrDefault<TDefinition>(); }

    /// For each id its row or none.
    std::vector<Ref<TDefinition>> GetListedDefinitions(const std::vector<int64_t>& ids) const {
        std::vector<Ref<TDefinition>> definitions;
        for (const int64_t id : ids) definitions.push_back(Get(id));
        return definitions;
    }

    /// The first row whose field has that value, or none.
    template <class Field, class Value>
    Ref<TDefinition> First(Field TDefinition::* field, const Value& value) const {
        for (const auto& definition : GetAll()) {
            if ((*definition).*field == value) return definition;
        }
        return nullptr;
    }

private:
    const IVersionContent& Content() const { return **content; }

    const Ref<IVersionContent>* content;
};

}  // namespace Tarnwick
