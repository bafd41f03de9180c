#include "framework/serialization/CustomTable.h"

#include <algorithm>

#include "runtime/Format.h"

namespace Quorvel {
namespace {

const CustomValue& NullValue() {
    static const CustomValue null;
    return null;
}

std::vector<std::string> SplitPath(std::string_view path) {
    return Text::SplitAny(path, "/.");
}

/// Whether a segment with a wildcard takes the key.
bool PatternTakes(std::string_view segment, std::string_view key) {
    if (segment == "*") return true;
    segment.remove_suffix(1);
    return !segment.empty() && Text::StartsWithIgnoreCase(key, segment);
}

Ref<CustomTable> SelectBranches(const CustomTable& table, CustomTable::KeyPath path) {
    const auto branches = Make<CustomTable>();
    const auto tryKey = [&](const std::string& key) {
        CustomValue branch = table[key];
        if (path.size() > 1) branch = branch.AsTable() ? SelectBranches(*branch.AsTable(), path.subspan(1)) : nullptr;
        if (!branch.IsNull()) branches->Add(key, std::move(branch));
    };

    const std::string& segment = path.front();
    if (segment == "*" || segment.ends_with('%')) {
        for (const auto& [key, value] : table) {
            if (PatternTakes(segment, key)) tryKey(key);
        }
    } else {
        tryKey(segment);
    }
    return branches->Count() > 0 ? branches : nullptr;
}

template <class Record>
bool TryParseInto(std::string_view text, Ref<Record>& record) {
    record = nullptr;
    try {
        record = Record::Parse(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

Ref<CustomList> CustomList::Empty() {
    static const Ref<CustomList> empty = Make<CustomList>();
    return empty;
}

bool CustomList::TryParse(std::string_view text, Ref<CustomList>& list) {
    return TryParseInto(text, list);
}

const CustomValue& CustomList::GetValue(int index) const {
    if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    return Items[static_cast<size_t>(index)];
}

void CustomList::Set(int index, CustomValue value) {
    if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    Items[static_cast<size_t>(index)] = std::move(value);
}

TimeSpan CustomList::GetTimeSpan(int index, TimeSpan fallback) const {
    const CustomValue& value = GetValue(index);
    return value.If<float>() || value.If<double>() ? fallback : value.AsTimeSpan(fallback);
}

Ref<CustomList> CustomList::Clone() const {
    return Make<CustomList>(ToArray([](const CustomValue& item) { return item.Clone(); }));
}

Ref<CustomTable> CustomTable::Empty() {
    static const Ref<CustomTable> empty = [] {
        const auto table = Make<CustomTable>();
        table->isReadonly = true;
        return table;
    }();
    return empty;
}

std::optional<std::string> CustomTable::ToString(const Ref<CustomTable>& table, bool nullIfEmpty) {
    if (!table || (nullIfEmpty && table->entries.empty())) return std::nullopt;
    return table->ToJson();
}

Unknown CustomTable::ToUnknown(const Ref<CustomTable>& table, bool nullIfEmpty) {
    const auto json = ToString(table, nullIfEmpty);
    return json ? Unknown(json) : Unknown::Empty;
}

bool CustomTable::TryParse(std::string_view text, Ref<CustomTable>& table) {
    return TryParseInto(text, table);
}

Ref<CustomTable> CustomTable::TryParse(std::string_view text) {
    Ref<CustomTable> table;
    TryParse(text, table);
    return table;
}

void CustomTable::RequireWritable() const {
    if (isReadonly) throw ReadOnlyException();
}

void CustomTable::Add(std::string_view key, CustomValue value) {
    RequireWritable();
    entries.insert_or_assign(std::string(key), std::move(value));
}

void CustomTable::Add(KeyPath keys, CustomValue value) {
    RequireWritable();
    Ref<CustomTable> current = this;
    for (const std::string& key : keys) {
        try {
            const CustomValue found = current->Select(key);
            if (found.If<std::string>() || (found.IsNull() && &key == &keys.back())) return current->Add(key, value);
            const auto next = found.IsNull() ? Make<CustomTable>() : found.AsTable();
            if (!next) return;
            if (found.IsNull()) current->Add(key, next);
            current = next;
        } catch (const Exception& error) {
            error.Data.Set(Text::Join(".", keys), key);
            throw;
        }
    }
}

void CustomTable::Merge(const CustomTable& source, bool replaceIfExists, bool tryConvert) {
    for (const auto& [key, incoming] : source) {
        RequireWritable();
        const CustomValue& existing = GetValue(key);
        if (existing.IsNull()) {
            Add(key, incoming);
        } else if (incoming.IsNull()) {
            continue;
        } else if (existing.AsTable() && incoming.AsTable()) {
            existing.AsTable()->Merge(*incoming.AsTable(), replaceIfExists, tryConvert);
        } else if (existing.TypeName() != incoming.TypeName() && !(replaceIfExists && tryConvert)) {
            throw ArgumentException(Format("Entry<'{0}'> values aren't mergeable [{1}, {2}]!", key, existing.TypeName(),
                                           incoming.TypeName()));
        } else if (replaceIfExists) {
            Add(key, incoming);
        }
    }
}

bool CustomTable::ContainsValue(const CustomValue& value) const {
    return std::any_of(begin(), end(), [&](const auto& entry) { return entry.second == value; });
}

const CustomValue& CustomTable::GetValue(std::string_view key) const {
    const CustomValue* value = TryGetValue(key);
    return value ? *value : NullValue();
}

const CustomValue& CustomTable::Select(std::string_view path) const {
    return Select(SplitPath(path));
}

const CustomValue& CustomTable::Select(KeyPath keys) const {
    if (keys.empty()) return NullValue();
    const CustomValue& value = GetValue(keys.front());
    if (keys.size() == 1) return value;
    const auto nested = value.AsTable();
    return nested ? nested->Select(keys.subspan(1)) : NullValue();
}

TimeSpan CustomTable::SelectTimeSpan(std::string_view path, TimeSpan fallback) const {
    const CustomValue& value = Select(path);
    return value.If<TimeSpan>() || value.If<std::string>() ? value.AsTimeSpan() : fallback;
}

Ref<CustomTable> CustomTable::SelectTree(std::string_view path) {
    return SelectTree(SplitPath(path));
}

Ref<CustomTable> CustomTable::SelectTree(KeyPath keys) {
    if (keys.empty()) return nullptr;
    while (!keys.empty() && keys.back() == "*") keys = keys.first(keys.size() - 1);
    return keys.empty() ? Ref(this) : SelectBranches(*this, keys);
}

std::vector<std::string> CustomTable::GetKeysOfDifferingEntries(const Ref<CustomTable>& other) const {
    if (!other) return entries.Keys();
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries) {
        if (!other->ContainsKey(key)) keys.push_back(key);
    }
    for (const auto& [key, value] : *other) {
        if (!ContainsKey(key)) keys.push_back(key);
    }
    for (const auto& [key, value] : entries) {
        if (other->ContainsKey(key) && other->GetValue(key) != value) keys.push_back(key);
    }
    return keys;
}

Ref<CustomTable> CustomTable::Clone() const {
    const auto copy = Make<CustomTable>();
    for (const auto& [key, value] : entries) copy->Add(key, value.Clone());
    return copy;
}

}  // namespace Quorvel
