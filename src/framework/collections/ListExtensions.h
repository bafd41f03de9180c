// Everyday work on lists and sequences: emptiness tests, lenient access, a list used as a queue or a stack, search and
// selection, conversions and joins. Thin shells over the standard algorithms; nothing here locks or keeps state but
// the shared empty lists.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/collections/QueueWrapper.h"
#include "framework/collections/SyncTable.h"
#include "framework/core/RandomHelper.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel::ListExtensions {

namespace Detail {
template <class T>
bool IsNull(const T& value) {
    if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else {
        return false;
    }
}

/// A C string, which may be null where a string may be absent.
template <class T>
inline constexpr bool IsCString = std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>;

/// A null C string, like a null reference, is the null-reference error.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (IsCString<T>) {
        if (!value) throw NullReferenceException();
    }
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (requires { value->ToString(); }) {
        return value->ToString();
    } else {
        return Format("{0}", value);
    }
}
/// What a join writes for an element: nothing for a null C string, whose separators are still written.
template <class T>
std::string JoinedTextOf(const T& value) {
    if constexpr (IsCString<T>) {
        if (!value) return {};
    }
    return TextOf(value);
}
}  // namespace Detail

// --- Emptiness and lenient access ---

template <std::ranges::sized_range List>
bool IsNullOrEmpty(const List& self) {
    return std::ranges::empty(self);
}
template <std::ranges::sized_range List>
bool IsNullOrEmpty(const List* self) {
    return !self || std::ranges::empty(*self);
}
template <class List>
bool IsNotNullOrEmpty(const List& self) {
    return !IsNullOrEmpty(self);
}

/// `self`, or the one shared empty list of T, which nobody may change.
template <class T>
const std::vector<T>& GetSafe(const std::vector<T>* self) {
    static const std::vector<T> empty;
    return self ? *self : empty;
}
template <class T>
const std::vector<T>& GetAsSafe(const std::vector<T>* self) {
    return GetSafe(self);
}

/// A new list of at most `range` elements from `pos` on; an empty one when `pos` lies past the end.
template <class T>
std::vector<T> GetRangeSafe(const std::vector<T>* self, int pos, int range) {
    if (!self || self->empty() || pos >= std::ssize(*self)) return {};
    if (pos < 0) throw ArgumentOutOfRangeException("index");
    if (range < 0) throw ArgumentOutOfRangeException("count");
    const auto taken = std::min<std::ptrdiff_t>(range, std::ssize(*self) - pos);
    return std::vector<T>(self->begin() + pos, self->begin() + pos + taken);
}

/// The element at the position, or the default value outside the list.
template <class List>
auto GetValue(const List& self, int index) {
    using T = std::ranges::range_value_t<List>;
    if (index < 0 || index >= std::ssize(self)) return T();
    return *std::ranges::next(std::ranges::begin(self), index);
}
template <class List>
auto First(const List& self) {
    using T = std::ranges::range_value_t<List>;
    return std::ranges::empty(self) ? T() : *std::ranges::begin(self);
}
/// An empty list is the out-of-range error.
template <class List>
auto Last(const List& self) {
    if (std::ranges::empty(self)) throw ArgumentOutOfRangeException("index");
    return *std::ranges::prev(std::ranges::end(self));
}

// --- A list as a queue or a stack ---

template <class T, class Item>
void Enqueue(std::vector<T>& list, Item&& item) {
    list.push_back(std::forward<Item>(item));
}
template <class T, std::ranges::range Range>
void AddRange(std::vector<T>& list, const Range& collection) {
    list.insert(list.end(), std::ranges::begin(collection), std::ranges::end(collection));
}
template <class T, std::ranges::range Range>
void EnqueueRange(std::vector<T>& list, const Range& collection) {
    AddRange(list, collection);
}
template <class T, std::ranges::range Range>
void EnqueueRange(IQueue<T>& queue, const Range& collection) {
    for (const auto& item : collection) queue.Enqueue(item);
}
/// An empty list is the invalid-operation error "Queue empty".
template <class T>
T Dequeue(std::vector<T>& list) {
    if (list.empty()) throw InvalidOperationException("Queue empty");
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}
template <class T>
const T& Peek(const std::vector<T>& list) {
    if (list.empty()) throw InvalidOperationException("Queue empty");
    return list.front();
}
/// An empty list is the out-of-range error.
template <class T>
T Pop(std::vector<T>& self) {
    if (self.empty()) throw ArgumentOutOfRangeException("index");
    T last = std::move(self.back());
    self.pop_back();
    return last;
}

// --- Bulk and in-place work ---

template <std::ranges::range Range>
auto Clone(Range&& self) {
    return std::vector<std::ranges::range_value_t<Range>>(std::ranges::begin(self), std::ranges::end(self));
}
/// Reads the count before every step, so that an element the action appends is visited too.
template <class T, class Action>
void ForEach(std::vector<T>& self, Action func) {
    for (size_t index = 0; index < self.size(); index++) func(self[index]);
}
template <std::ranges::range Range, class Action>
void ForEach(const Range& self, Action func) {
    for (const auto& item : self) func(item);
}
/// Sorts in place by a three-way comparison and hands the list back; equal elements may end in any order.
template <class T, class Comparison>
std::vector<T>& Sorting(std::vector<T>& list, Comparison comparison) {
    std::ranges::sort(list, [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    return list;
}
/// Fisher-Yates from the end, on the process-wide random source; fewer than two elements take no draw.
template <class T>
void Shuffle(std::vector<T>& self) {
    for (auto n = static_cast<int32_t>(self.size()); n > 1;) {
        const int32_t k = RandomHelper::NextInt32(0, n);
        n--;
        std::swap(self[k], self[n]);
    }
}
/// Drops the empty references and the optional values that hold nothing, keeping the order of the rest.
template <class T>
void TrimNull(std::vector<T>& self) {
    std::erase_if(self, [](const T& item) { return Detail::IsNull(item); });
}

// --- Search and selection ---

/// The range is checked before the predicate: "startIndex" past the end, then "count".
template <class List, class Predicate>
int FindIndex(const List& list, int startIndex, int count, const Predicate& match) {
    const auto size = static_cast<int>(std::ssize(list));
    if (startIndex > size) throw ArgumentOutOfRangeException("startIndex");
    if (count < 0 || startIndex > size - count) throw ArgumentOutOfRangeException("count");
    if constexpr (requires { match == nullptr; }) {
        if (match == nullptr) throw ArgumentNullException("match");
    }
    for (int index = startIndex; index < startIndex + count; index++) {
        if (index < 0) throw ArgumentOutOfRangeException("index");
        if (match(list[index])) return index;
    }
    return -1;
}
template <class List, class Predicate>
int FindIndex(const List& list, const Predicate& match) {
    return FindIndex(list, 0, static_cast<int>(std::ssize(list)), match);
}
template <class List, class Predicate>
bool Exists(const List& list, const Predicate& match) {
    return FindIndex(list, match) != -1;
}
/// The first match in walk order, or the default value.
template <std::ranges::range Range, class Predicate>
auto Find(const Range& self, const Predicate& func) {
    using T = std::ranges::range_value_t<Range>;
    const auto found = std::ranges::find_if(self, func);
    return found != std::ranges::end(self) ? T(*found) : T();
}
template <std::ranges::range Range, class Predicate>
auto FindAll(const Range& self, const Predicate& func) {
    std::vector<std::ranges::range_value_t<Range>> found;
    for (const auto& item : self) {
        if (func(item)) found.push_back(item);
    }
    return found;
}
template <std::ranges::range Range, class Predicate>
bool Has(const Range& self, const Predicate& func) {
    return std::ranges::any_of(self, func);
}
/// Letter case is ignored; a null C string never matches.
template <std::ranges::range Range>
    requires std::is_convertible_v<std::ranges::range_value_t<Range>, std::string_view>
bool Contains(const Range& self, std::string_view value) {
    return std::ranges::any_of(self, [value](const auto& item) {
        if constexpr (Detail::IsCString<std::remove_cvref_t<decltype(item)>>) {
            if (!item) return false;
        }
        return Text::EqualsIgnoreCase(item, value);
    });
}
/// A null `value` is the argument-null error.
template <std::ranges::range Range>
    requires std::is_convertible_v<std::ranges::range_value_t<Range>, std::string_view>
bool Contains(const Range& self, const char* value) {
    if (!value) throw ArgumentNullException("value");
    return Contains(self, std::string_view(value));
}
/// The first element of the smallest key; a key of INT32_MAX is never chosen, so then the default value.
template <std::ranges::range Range, class KeyOf>
auto FindMin(const Range& self, const KeyOf& func) {
    std::ranges::range_value_t<Range> best{};
    int32_t bestKey = INT32_MAX;
    for (const auto& item : self) {
        const int32_t key = func(item);
        if (key < bestKey) {
            best = item;
            bestKey = key;
        }
    }
    return best;
}
/// The last element of the largest key; an empty list is the out-of-range error.
template <class List, class KeyOf>
auto MaxBy(const List& self, const KeyOf& func) {
    if (std::ranges::empty(self)) throw ArgumentOutOfRangeException("index");
    auto best = self[0];
    for (size_t index = 1; index < std::size(self); index++) {
        if (func(self[index]) >= func(best)) best = self[index];
    }
    return best;
}
/// The earliest smallest and the earliest largest element; `defaultValue` twice for none.
template <std::ranges::range Range, class T = std::ranges::range_value_t<Range>>
std::pair<T, T> MinMax(const Range& self, const T& defaultValue = T()) {
    auto cursor = std::ranges::begin(self);
    if (cursor == std::ranges::end(self)) return {defaultValue, defaultValue};
    std::pair<T, T> bounds{*cursor, *cursor};
    for (++cursor; cursor != std::ranges::end(self); ++cursor) {
        if (*cursor < bounds.first) {
            bounds.first = *cursor;
        } else if (bounds.second < *cursor) {
            bounds.second = *cursor;
        }
    }
    return bounds;
}
/// Element by element; two empty references are equal.
template <class List>
bool IsEqual(const List* self, const List* second) {
    if (self == second) return true;
    if (!self || !second) return false;
    return std::ranges::equal(*self, *second);
}
/// The first element of each key, in the order of first occurrence.
template <std::ranges::range Range, class KeyOf>
auto UniqueBy(const Range& self, const KeyOf& func) {
    std::vector<std::ranges::range_value_t<Range>> unique;
    for (const auto& item : self) {
        const auto key = func(item);
        if (std::ranges::none_of(unique, [&](const auto& kept) { return func(kept) == key; })) unique.push_back(item);
    }
    return unique;
}
/// As UniqueBy, with a hash set of the keys.
template <std::ranges::range Range, class KeyOf,
          class Hash = std::hash<std::invoke_result_t<KeyOf, const std::ranges::range_value_t<Range>&>>,
          class Equal = std::equal_to<>>
auto DistinctBy(const Range& source, const KeyOf& keySelector, Hash hash = {}, Equal equal = {}) {
    using Key = std::decay_t<std::invoke_result_t<KeyOf, const std::ranges::range_value_t<Range>&>>;
    std::unordered_set<Key, Hash, Equal> seen(16, hash, equal);
    std::vector<std::ranges::range_value_t<Range>> distinct;
    for (const auto& item : source) {
        if (seen.insert(keySelector(item)).second) distinct.push_back(item);
    }
    return distinct;
}
/// Appends to `self` the elements of `list` that it does not hold yet, each once.
template <class T>
void ConcatUnique(std::vector<T>& self, const std::vector<T>& list) {
    for (const T& item : list) {
        if (std::ranges::find(self, item) == self.end()) self.push_back(item);
    }
}

// --- Conversion and text ---

template <std::ranges::range Range, class Converter>
auto ConvertAll(const Range& list, const Converter& converter) {
    std::vector<std::decay_t<std::invoke_result_t<Converter, const std::ranges::range_value_t<Range>&>>> converted;
    if constexpr (std::ranges::sized_range<Range>) converted.reserve(std::ranges::size(list));
    for (const auto& item : list) converted.push_back(converter(item));
    return converted;
}
/// None for none.
template <std::ranges::range Range, class Converter>
auto Convert(const Range* self, const Converter& func) {
    using Converted = decltype(ConvertAll(*self, func));
    return self ? std::optional<Converted>(ConvertAll(*self, func)) : std::nullopt;
}
template <std::ranges::range Range, class Converter>
auto Map(const Range& self, const Converter& func) {
    return ConvertAll(self, func);
}
/// Each element cast to TOut: an enumeration to its integer and back, an object reference with a checked cast.
template <class TOut, std::ranges::range Range>
std::vector<TOut> To(const Range& self) {
    std::vector<TOut> converted;
    for (const auto& item : self) {
        if constexpr (requires { Cast<typename TOut::ElementType>(item); }) {
            converted.push_back(Cast<typename TOut::ElementType>(item));
        } else {
            converted.push_back(static_cast<TOut>(item));
        }
    }
    return converted;
}
/// Later elements replace earlier ones of an equal key; text keys ignore case.
template <std::ranges::range Range, class KeyOf, class ValueOf>
auto ConvertToTable(const Range& self, const KeyOf& convertKey, const ValueOf& convertValue) {
    using Item = std::ranges::range_value_t<Range>;
    SyncTable<std::decay_t<std::invoke_result_t<KeyOf, const Item&>>,
              std::decay_t<std::invoke_result_t<ValueOf, const Item&>>>
        table;
    for (const auto& item : self) {
        auto key = convertKey(item);
        table.Add(key, convertValue(item));
    }
    return table;
}

/// The elements that are present; optional values give what they hold. Lazy.
template <std::ranges::viewable_range Range>
auto NotNull(Range&& self) {
    return std::views::all(std::forward<Range>(self)) |
           std::views::filter([](const auto& item) { return !Detail::IsNull(item); }) |
           std::views::transform([](const auto& item) {
               if constexpr (requires { item.has_value(); }) {
                   return *item;
               } else {
                   return item;
               }
           });
}
template <std::ranges::viewable_range Range>
auto Filter(Range&& self) {
    return NotNull(std::forward<Range>(self));
}
/// The values that the function gives, skipping the elements for which it gives none; it runs once per element.
template <std::ranges::range Range, class Mapping>
auto FilterMap(const Range& self, const Mapping& filterMap) {
    std::vector<std::decay_t<decltype(*filterMap(*std::ranges::begin(self)))>> mapped;
    for (const auto& item : self) {
        if (auto value = filterMap(item)) mapped.push_back(std::move(*value));
    }
    return mapped;
}
/// Each element with its position, from 0.
template <std::ranges::range Range>
auto Enumerate(const Range& self) {
    std::vector<std::pair<int, std::ranges::range_value_t<Range>>> numbered;
    int position = 0;
    for (const auto& item : self) numbered.emplace_back(position++, item);
    return numbered;
}
/// Each element's text. Lazy.
template <std::ranges::viewable_range Range>
auto AllToString(Range&& self) {
    return std::views::all(std::forward<Range>(self)) |
           std::views::transform([](const auto& item) { return Detail::TextOf(item); });
}
template <std::ranges::range Range>
std::string Join(const Range& self, std::string_view separator) {
    return Text::Join(separator, self, [](const auto& item) { return Detail::JoinedTextOf(item); });
}
/// A null separator writes nothing between the elements.
template <std::ranges::range Range>
std::string Join(const Range& self, const char* separator) {
    return Join(self, separator ? std::string_view(separator) : std::string_view());
}
template <std::ranges::range Range>
std::string Join(const Range& self, char separator) {
    return Join(self, std::string_view(&separator, 1));
}

}  // namespace Quorvel::ListExtensions
