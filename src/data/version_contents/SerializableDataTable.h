// A table: rows of one kind by their ids, in the order they were read or added. It takes no locks. In JSON it is
// {"Data":{"1":{...},"2":{...}}}.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// A table whose kind of row is known only at run time.
class ISerializableDataTable : public SerializableObject {
public:
    virtual const TypeInfo& RowType() const = 0;
    virtual std::vector<Ref<IObjectWithId>> AllRows() const = 0;
    /// None when there is no such row.
    virtual Ref<IObjectWithId> FindRow(int64_t id) const = 0;
    virtual Ref<IObjectWithId> FirstRow() const = 0;

    /// The form in which a table travels: its JSON, compressed with gzip, in Base64.
    static std::string ToString(const ISerializableDataTable& table);
    static Ref<ISerializableDataTable> FromString(std::string_view text, const TypeInfo& tableType);
    /// Fails also when the text is a JSON null.
    static Ref<ISerializableDataTable> FromJsonText(std::string_view json, const TypeInfo& tableType);

    /// SHA-256 of the table's compact JSON, or of the text, as 64 upper-case hex digits.
    static std::string GetHash(const ISerializableDataTable& table);
    static std::string GetHash(std::string_view text);

protected:
    static void LogMissingOnUpdate(const TypeInfo& tableType, int64_t id);
    static void LogMissingOnRemove(const TypeInfo& tableType, int64_t id);
    static int64_t IdAfter(int64_t largest);
};

template <class TSerializableObject>
class SerializableDataTable final : public ISerializableDataTable {
public:
    using Rows = OrderedMap<int64_t, Ref<TSerializableObject>>;

    explicit SerializableDataTable(Rows rows = {}) : Data(std::move(rows)) {
        TypeOf<SerializableDataTable>();  // So that it can be written through its interface.
    }

    std::vector<Ref<TSerializableObject>> GetAll() const { return Data.Values(); }
    /// None when there is no such row.
    Ref<TSerializableObject> Get(int64_t id) const { return Data.GetOr(id); }
    bool TryGet(int64_t id, Ref<TSerializableObject>& row) const {
        row = Get(id);
        return Data.contains(id);
    }

    /// Gives the row the id after the largest one present, whatever id it had.
    void Add(const Ref<TSerializableObject>& row) {
        int64_t largest = Data.empty() ? 0 : INT64_MIN;
        for (const auto& [id, other] : Data) largest = std::max(largest, id);
        row->Id = IdAfter(largest);
        Data.Add(row->Id, row);
    }

    // An unknown id is logged and changes nothing.
    void Update(const Ref<TSerializableObject>& row) {
        Ref<TSerializableObject>* stored = Data.Find(row->Id);
        if (!stored) return LogMissingOnUpdate(TypeOf(*this), row->Id);
        *stored = row;
    }
    void Remove(int64_t id) {
        if (!Data.Remove(id)) LogMissingOnRemove(TypeOf(*this), id);
    }

    void Clear() { Data.clear(); }

    // The predicate takes a row, or an id and a row.
    template <class Predicate>
    Ref<TSerializableObject> FirstOrDefault(Predicate predicate) const {
        for (const auto& [id, row] : Data) {
            if (Matches(predicate, id, row)) return row;
        }
        return nullptr;
    }
    template <class Predicate>
    Rows FindAll(Predicate predicate) const {
        Rows found;
        for (const auto& [id, row] : Data) {
            if (Matches(predicate, id, row)) found.Add(id, row);
        }
        return found;
    }

    const TypeInfo& RowType() const override { return TypeOf<TSerializableObject>(); }
    std::vector<Ref<IObjectWithId>> AllRows() const override {
        std::vector<Ref<IObjectWithId>> rows;
        rows.reserve(Data.size());
        for (const auto& [id, row] : Data) rows.emplace_back(row);
        return rows;
    }
    Ref<IObjectWithId> FindRow(int64_t id) const override { return Get(id); }
    Ref<IObjectWithId> FirstRow() const override { return Data.empty() ? nullptr : Data.front().second; }

    Rows Data;

    static void Describe(TypeBuilder<SerializableDataTable> type) { type.Fields(FIELD(Data)); }

private:
    template <class Predicate>
    static bool Matches(Predicate& predicate, int64_t id, const Ref<TSerializableObject>& row) {
        if constexpr (std::is_invocable_v<Predicate&, int64_t, const Ref<TSerializableObject>&>) {
            return predicate(id, row);
        } else {
            return predicate(row);
        }
    }
};

}  // namespace Quorvel
