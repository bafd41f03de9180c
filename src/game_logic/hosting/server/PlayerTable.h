// The server's store for one kind of player record, kept as <data folder>/<name>.json. It holds the live records:
// a caller changes what a query returned and calls Save. Queries visit the rows in table order. The records of one
// player are kept apart as well, so that a query for a player never walks the rows of the others; an owner is given
// before the record is added and never changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/version_contents/DataProvider.h"

namespace Tarnwick {

/// What the server needs of a table to load it and to commit an action.
class IPlayerTable : public virtual Object {
public:
    explicit IPlayerTable(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }

    /// Has the table written together with the others that the running action saves. A refused action saves nothing:
    /// what it changed goes back to what the disk holds.
    void Save() { marked = true; }
    /// Has the table written even though the running action refuses: for the rare rule that a refusal changes
    /// something.
    void SaveEvenIfRefused() { marked = keptWhenRefused = true; }
    bool IsMarked() const { return marked; }
    bool IsKeptWhenRefused() const { return keptWhenRefused; }
    void Unmark() { marked = keptWhenRefused = false; }

    /// Replaces the rows with those of the file. A missing file is an empty table; a damaged one throws.
    virtual void Load(const std::string& folder) = 0;
    /// What the file holds, as JSON.
    virtual const ISerializableDataTable& Contents() const = 0;

    struct Row {
        int64_t Id = 0;
        int64_t UserId = 0;
    };
    /// The first row, in table order, whose owner `isUser` refuses; none for a table whose rows have no owner.
    virtual std::optional<Row> FirstRowOfNoUser(const std::function<bool(int64_t userId)>& isUser) const = 0;
    /// Whether a row belongs to the user; never for a table whose rows have no owner.
    virtual bool HoldsRowOf(int64_t userId) const = 0;

private:
    std::string name;
    bool marked = false;
    bool keptWhenRefused = false;
};

/// The generic part of a feature's repository, which names its file and adds the queries that its services ask:
///
///     class PityDataRepository final : public PlayerTable<PityEntity> {
///     public:
///         PityDataRepository() : PlayerTable("PityTable") {}
///         Records GetDataByUserId(int64_t userId) const { return AllOfUser(userId); }
///     };
template <class TRecord>
class PlayerTable : public IPlayerTable {
public:
    using Record = TRecord;
    using Records = std::vector<Ref<TRecord>>;
    using IPlayerTable::IPlayerTable;

    void Load(const std::string& folder) final {
        table = Make<DataProvider<TRecord>>(folder, Name())->Load().Result();
        if constexpr (HasOwner) {
            byUser.clear();
            for (const auto& record : table->GetAll()) byUser[record->UserId].push_back(record);
        }
        OnLoadCompleted();
    }
    const ISerializableDataTable& Contents() const override { return *table; }
    std::optional<Row> FirstRowOfNoUser(const std::function<bool(int64_t userId)>& isUser) const override {
        if constexpr (HasOwner) {
            const auto row = First([&](const TRecord& record) { return !isUser(record.UserId); });
            if (row) return Row{row->Id, row->UserId};
        }
        return std::nullopt;
    }
    bool HoldsRowOf(int64_t userId) const override {
        if constexpr (HasOwner) return !OfUser(userId).empty();
        return false;
    }

    /// None when there is no such record, as with every query for one.
    Ref<TRecord> Get(int64_t id) const { return table->Get(id); }
    Records GetAll() const { return table->GetAll(); }

    /// Gives the record the id after the largest one in the table.
    Ref<TRecord> Add(Ref<TRecord> record) {
        table->Add(record);
        // The new id is the largest, so the player's records stay in table order.
        if constexpr (HasOwner) byUser[record->UserId].push_back(record);
        return record;
    }
    /// Adds a record that has nothing but its owner.
    Ref<TRecord> AddNew(int64_t userId) {
        const auto record = Make<TRecord>();
        record->UserId = userId;
        return Add(record);
    }
    void Remove(int64_t id) {
        if constexpr (HasOwner) {
            if (const auto record = table->Get(id)) std::erase(byUser[record->UserId], record);
        }
        table->Remove(id);
    }

    // A predicate takes a `const TRecord&`.
    template <class Predicate>
    Ref<TRecord> First(Predicate matches) const {
        return table->FirstOrDefault([&](const Ref<TRecord>& record) { return matches(*record); });
    }
    template <class Predicate>
    Records Where(Predicate matches) const {
        return table->FindAll([&](const Ref<TRecord>& record) { return matches(*record); }).Values();
    }
    template <class Predicate>
    void RemoveWhere(Predicate matches) {
        for (const auto& record : Where(matches)) Remove(record->Id);
    }

    Ref<TRecord> FirstOfUser(int64_t userId) const {
        const auto& records = OfUser(userId);
        return records.empty() ? nullptr : records.front();
    }
    /// The user's record whose field has that value: `FirstOfUser(userId, &Stage::Definition, stageId)`.
    template <class Field, class Value>
    Ref<TRecord> FirstOfUser(int64_t userId, Field TRecord::* field, const Value& value) const {
        for (const auto& record : OfUser(userId)) {
            if ((*record).*field == value) return record;
        }
        return nullptr;
    }
    Records AllOfUser(int64_t userId) const { return OfUser(userId); }
    /// The user's records by the definition id in that field. Throws when two have the same.
    template <class Field>
    OrderedMap<int64_t, Ref<TRecord>> MapOfUser(int64_t userId, Field TRecord::* field) const {
        OrderedMap<int64_t, Ref<TRecord>> records;
        for (const auto& record : AllOfUser(userId)) records.Add((*record).*field, record);
        return records;
    }

protected:
    /// Runs after every load, as at the start and when a failed action is undone: the place to rebuild an index.
    virtual void OnLoadCompleted() {}

private:
    static constexpr bool HasOwner = requires(const TRecord& record) { record.UserId; };

    const Records& OfUser(int64_t userId) const {
        static const Records none;
        const auto found = byUser.find(userId);
        return found == byUser.end() ? none : found->second;
    }

    Ref<SerializableDataTable<TRecord>> table = Make<SerializableDataTable<TRecord>>();
    std::unordered_map<int64_t, Records> byUser;
};

}  // namespace Tarnwick
