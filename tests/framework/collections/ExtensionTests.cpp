/*
 * Pins down the edge cases of the list and dictionary helpers: null or empty input, indices past
 * the end, ties, duplicates and keys that differ in letter case. Helpers with similar tasks often
 * fail differently, some by throwing and some by giving a default value, and the tests fix which
 * does what. Several checks compare addresses or count calls, because it matters whether a helper
 * returns the list it was given, a shared one or a copy, and how often it runs a callback. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/collections/DictionaryExtensions.h"
#include "framework/collections/ListExtensions.h"
#include "framework/collections/QueueWrapper.h"

namespace Quorvel {
namespace {

using Strings = std::vector<std::string>;
using Numbers = std::vector<int>;

TEST(ListExtensions, ServesAListAsAQueueOrAStack) {
    Strings list;
    for (const char* item : {"a", "b", "c"}) ListExtensions::Enqueue(list, item);
    // Dequeue takes from the front and Pop from the back, so of a, b, c the middle one remains.
    EXPECT_EQ(ListExtensions::Dequeue(list), "a");
    EXPECT_EQ(ListExtensions::Peek(list), "b");
    EXPECT_EQ(ListExtensions::Pop(list), "c");
    EXPECT_EQ(list, Strings{"b"});
    list.clear();
    try {
        ListExtensions::Dequeue(list);
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Queue empty");
    }
    // On an empty list Pop and Last complain about an index, unlike Dequeue above, and First gives
    // a default value without throwing.
    EXPECT_THROW(ListExtensions::Pop(list), ArgumentOutOfRangeException);
    EXPECT_THROW(ListExtensions::Last(list), ArgumentOutOfRangeException);
    EXPECT_EQ(ListExtensions::First(list), "");

    QueueWrapper<int> queue;
    ListExtensions::EnqueueRange(queue, Numbers{3, 1, 2});
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_FALSE(queue.IsSynchronized());
    EXPECT_EQ(&queue.SyncRoot(), &queue);
}

TEST(ListExtensions, AccessesLeniently) {
    const Strings abc{"a", "b", "c"};
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(static_cast<const Strings*>(nullptr)));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(Strings{}));
    EXPECT_TRUE(ListExtensions::IsNotNullOrEmpty(abc));
    // For a null list both return the same shared empty list, hence the equal addresses; a list
    // that exists is returned itself, not copied.
    EXPECT_EQ(&ListExtensions::GetSafe<std::string>(nullptr), &ListExtensions::GetAsSafe<std::string>(nullptr));
    const Strings empty;
    EXPECT_EQ(&ListExtensions::GetSafe(&empty), &empty);

    // A count reaching past the end is cut to what is there, and a start equal to the size gives
    // an empty range. A negative start still throws.
    EXPECT_EQ(ListExtensions::GetRangeSafe(&abc, 1, 10), (Strings{"b", "c"}));
    EXPECT_TRUE(ListExtensions::GetRangeSafe(&abc, 3, 1).empty());
    EXPECT_TRUE(ListExtensions::GetRangeSafe<std::string>(nullptr, 0, 1).empty());
    EXPECT_THROW(ListExtensions::GetRangeSafe(&abc, -1, 1), ArgumentOutOfRangeException);
    EXPECT_EQ(ListExtensions::GetValue(abc, 2), "c");
    EXPECT_EQ(ListExtensions::GetValue(abc, 3), "");
    EXPECT_EQ(ListExtensions::GetValue(abc, -1), "");
}

TEST(ListExtensions, WalksSortsShufflesAndTrims) {
    Numbers walked{1};
    Numbers seen;
    // Appending may reallocate the vector, so a walk by iterators would break here. The size check
    // makes the callback append once; without it the walk would not end.
    ListExtensions::ForEach(walked, [&](int item) {
        seen.push_back(item);
        if (walked.size() == 1) walked.push_back(2);
    });
    EXPECT_EQ(seen, (Numbers{1, 2})) << "an element appended during the walk is visited";

    Numbers numbers{3, 1, 2};
    // The comparison returns a signed difference as in a three-way compare, so b - a sorts
    // downwards. The result is the list itself, which allows chaining.
    EXPECT_EQ(&ListExtensions::Sorting(numbers, [](int a, int b) { return b - a; }), &numbers);
    EXPECT_EQ(numbers, (Numbers{3, 2, 1}));
    Numbers shuffled(50);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    ListExtensions::Shuffle(shuffled);
    // The order is random, so the test can ask just that no element was lost or doubled.
    EXPECT_TRUE(std::ranges::is_permutation(shuffled, ListExtensions::Clone(std::views::iota(0, 50))));

    std::vector<const char*> texts{"a", nullptr, "b", nullptr};
    ListExtensions::TrimNull(texts);
    EXPECT_EQ(texts.size(), 2u);
    std::vector<std::optional<int>> optional{1, std::nullopt, 3};
    ListExtensions::TrimNull(optional);
    EXPECT_EQ(optional, (std::vector<std::optional<int>>{1, 3}));
}

TEST(ListExtensions, SearchesAndSelects) {
    const Strings abc{"a", "b", "c"};
    const auto isC = [](const std::string& item) { return item == "c"; };
    // The count limits the search to a window: from 1, two items reach "c" at index 2, while one
    // item sees "b" alone. A start equal to the size is valid as long as the count is 0.
    for (const auto& [start, count, expected] :
         std::vector<std::tuple<int, int, int>>{{1, 2, 2}, {1, 1, -1}, {3, 0, -1}}) {
        EXPECT_EQ(ListExtensions::FindIndex(abc, start, count, isC), expected) << start << "," << count;
    }
    try {
        // The start is beyond the size of 3 here, so it is blamed; below, the start 2 is valid but
        // 2 + 2 exceeds 3, so the count is.
        ListExtensions::FindIndex(abc, 4, 0, isC);
        FAIL();
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName, "startIndex");
    }
    try {
        ListExtensions::FindIndex(abc, 2, 2, isC);
        FAIL();
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName, "count");
    }
    // An empty function is refused even for an empty list, where it would not have been called.
    EXPECT_THROW(ListExtensions::Exists(Strings{}, std::function<bool(const std::string&)>()), ArgumentNullException);
    EXPECT_EQ(ListExtensions::Find(abc, isC), "c");
    EXPECT_EQ(ListExtensions::Find(abc, [](auto&) { return false; }), "");
    EXPECT_TRUE(ListExtensions::FindAll(abc, [](auto&) { return false; }).empty());
    int asked = 0;
    EXPECT_TRUE(ListExtensions::Has(Strings{"x", "y", "z"}, [&](const std::string& item) {
        asked++;
        return item == "y";
    }));
    // The search ends at the first match, so "z" is not asked about.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(ListExtensions::Contains(Strings{"Alpha", "beta"}, "ALPHA"));

    struct Keyed {
        int key;
        char name;
    };
    const auto key = [](const Keyed& item) { return item.key; };
    // Among equal keys FindMin keeps the first item and MaxBy the last.
    EXPECT_EQ(ListExtensions::FindMin(std::vector<Keyed>{{3, 'a'}, {1, 'b'}, {1, 'c'}}, key).name, 'b');
    // A key of INT32_MAX does not count as a minimum, so the result is a default item, as if the
    // list were empty.
    EXPECT_EQ(ListExtensions::FindMin(std::vector<Keyed>{{INT32_MAX, 'a'}}, key).name, '\0');
    EXPECT_EQ(ListExtensions::MaxBy(std::vector<Keyed>{{1, 'a'}, {5, 'b'}, {5, 'c'}}, key).name, 'c');
    EXPECT_EQ(ListExtensions::MinMax(Numbers{3, 1, 4, 1, 5}), std::pair(1, 5));
    EXPECT_EQ(ListExtensions::MinMax(Numbers{}, 7), std::pair(7, 7));

    const Numbers one{1, 2};
    const Numbers other{2, 1};
    EXPECT_TRUE(ListExtensions::IsEqual<Numbers>(nullptr, nullptr));
    EXPECT_TRUE(ListExtensions::IsEqual(&one, &one));
    EXPECT_FALSE(ListExtensions::IsEqual(&one, &other));

    const Strings fruit{"apple", "avocado", "banana"};
    const auto initial = [](const std::string& item) { return item[0]; };
    // "apple" and "avocado" share their initial, and the earlier one stays.
    EXPECT_EQ(ListExtensions::UniqueBy(fruit, initial), (Strings{"apple", "banana"}));
    EXPECT_EQ(ListExtensions::DistinctBy(fruit, initial), (Strings{"apple", "banana"}));
    Strings joined{"a", "b"};
    // Items are checked against the list as it grows, so the second "c" is dropped as well.
    ListExtensions::ConcatUnique(joined, Strings{"b", "c", "c"});
    EXPECT_EQ(joined, (Strings{"a", "b", "c"}));
}

TEST(ListExtensions, ConvertsFiltersAndJoins) {
    enum class Side { Left = 1, Right = 2 };
    EXPECT_EQ(ListExtensions::To<int>(std::vector{Side::Left, Side::Right}), (Numbers{1, 2}));
    EXPECT_FALSE(ListExtensions::Convert(static_cast<const Numbers*>(nullptr), [](int item) { return item; }));
    EXPECT_EQ(ListExtensions::Map(Numbers{1, 2}, [](int item) { return item * 2; }), (Numbers{2, 4}));

    const auto table = ListExtensions::ConvertToTable(
        Strings{"Bone", "BONE"}, [](const std::string& item) { return item; },
        [](const std::string& item) { return item.size() + (item == "BONE" ? 10 : 0); });
    EXPECT_EQ(table.Count(), 1);
    // The keys differ in letter case alone, so the later item overwrites the earlier: 4 letters
    // plus 10 make 14.
    EXPECT_EQ(table["bone"], 14u);

    const std::vector<const char*> texts{"a", nullptr, "b"};
    EXPECT_EQ(std::ranges::distance(ListExtensions::NotNull(texts)), 2);
    const std::vector<std::optional<int>> optional{1, std::nullopt, 3};
    EXPECT_EQ(ListExtensions::Clone(ListExtensions::Filter(optional)), (Numbers{1, 3}));
    int calls = 0;
    const auto half = [&](int item) -> std::optional<int> {
        calls++;
        return item % 2 == 0 ? std::optional(item / 2) : std::nullopt;
    };
    EXPECT_EQ(ListExtensions::FilterMap(Numbers{1, 2, 3, 4}, half), (Numbers{1, 2}));
    // One call for each item, although two of them pass. A filter placed on a lazy transform would
    // call the function again for those that pass.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(ListExtensions::Enumerate(Strings{"x", "y"})[1], std::pair(1, std::string("y")));
    EXPECT_EQ(ListExtensions::Clone(ListExtensions::AllToString(std::vector{'x', 'y'})), (Strings{"x", "y"}));

    // A separator stands between items, not after the last, and an empty item keeps both of its
    // separators.
    for (const auto& [items, separator, expected] : std::vector<std::tuple<Strings, std::string, std::string>>{
             {{}, ";", ""}, {{"a"}, ";", "a"}, {{"a", "b", "c"}, ";", "a;b;c"}, {{"a", "", "b"}, ",", "a,,b"}}) {
        EXPECT_EQ(ListExtensions::Join(items, separator), expected);
    }
    EXPECT_EQ(ListExtensions::Join(Numbers{1, 2, 3}, '-'), "1-2-3");
}

// A null C string is an absent string: a join writes nothing for it, as element or as separator, a search never
// matches it, and asking for its own text is the null-reference error.
TEST(ListExtensions, TakesANullCStringAsAnAbsentString) {
    using CStrings = std::vector<const char*>;
    for (const auto& [items, expected] : std::vector<std::pair<CStrings, std::string>>{
             {{"a", nullptr, "b"}, "a,,b"}, {{nullptr}, ""}, {{nullptr, nullptr}, ","}, {{"a", nullptr}, "a,"}}) {
        EXPECT_EQ(ListExtensions::Join(items, ","), expected);
        EXPECT_EQ(ListExtensions::Join(items, ','), expected);
    }
    for (const char* separator : CStrings{nullptr}) {
        // A null separator lets the items run together.
        EXPECT_EQ(ListExtensions::Join(CStrings{"a", nullptr, "b"}, separator), "ab");
        EXPECT_EQ(ListExtensions::Join(Strings{"a", "b"}, separator), "ab");
    }
    // A null item is not the same as an empty one: searching for an empty text fails on a lone
    // null but succeeds once a real empty string is present.
    for (const auto& [items, value, expected] : std::vector<std::tuple<CStrings, std::string, bool>>{
             {{nullptr, "Bone"}, "bone", true}, {{nullptr}, "", false}, {{"", nullptr}, "", true}}) {
        EXPECT_EQ(ListExtensions::Contains(items, value), expected) << value;
    }
    EXPECT_THROW(ListExtensions::Contains(Strings{"a"}, static_cast<const char*>(nullptr)), ArgumentNullException);
    // The conversion is lazy. Reading the first item works, and the null is not met until Clone
    // walks the whole range.
    const auto texts = ListExtensions::AllToString(CStrings{"a", nullptr});
    EXPECT_EQ(*texts.begin(), "a");
    EXPECT_THROW(ListExtensions::Clone(texts), NullReferenceException);
}

TEST(DictionaryExtensions, AddsKeepingOrOverwriting) {
    using Map = std::map<std::string, int>;
    const std::vector<std::pair<std::string, int>> other{{"a", 1}, {"b", 2}, {"c", 3}};
    Map held{{"c", 30}};
    EXPECT_THROW(DictionaryExtensions::AddRange(held, other), ArgumentException);
    // There is no rollback: "a" and "b" were added before the clash at "c" threw.
    EXPECT_EQ(held, (Map{{"a", 1}, {"b", 2}, {"c", 30}}));
    DictionaryExtensions::AddRange(held, other, true);
    EXPECT_EQ(held["c"], 3);

    Map kept{{"b", 20}};
    // False means that a key was already present. By default the rest is still added, so "c"
    // arrives; with the fourth argument true the adding stops at the clash, and "c" is left out.
    EXPECT_FALSE(DictionaryExtensions::TryAddRange(kept, other));
    EXPECT_EQ(kept, (Map{{"a", 1}, {"b", 20}, {"c", 3}}));
    Map stopped{{"b", 20}};
    EXPECT_FALSE(DictionaryExtensions::TryAddRange(stopped, other, false, true));
    EXPECT_EQ(stopped, (Map{{"a", 1}, {"b", 20}}));
    // Overwriting leaves nothing to clash, so the answer is true and "b" becomes 2.
    EXPECT_TRUE(DictionaryExtensions::TryAddRange(stopped, other, true));
    EXPECT_EQ(stopped["b"], 2);
}

TEST(DictionaryExtensions, LooksUpComparesAndConverts) {
    using Map = std::unordered_map<std::string, int>;
    const Map first{{"a", 1}, {"b", 2}};
    const Map second{{"b", 3}, {"c", 4}};
    try {
        DictionaryExtensions::Get(first, std::string("z"));
        FAIL();
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Given key z was not found in dictionary");
    }
    EXPECT_EQ(DictionaryExtensions::GetValue(first, "z"), 0);
    Map created;
    int made = 0;
    // The made value is stored under the key, so the second round finds it and does not call the
    // function again.
    for (int round = 0; round < 2; round++) DictionaryExtensions::GetValue(created, "k", [&](auto&) { return ++made; });
    EXPECT_EQ(made, 1);
    // The second map wins for a shared key, and the result is a new map, so the first still holds
    // 2.
    EXPECT_EQ(DictionaryExtensions::Concat(first, second).at("b"), 3);
    EXPECT_EQ(first.at("b"), 2);
    EXPECT_EQ(DictionaryExtensions::Find(Map{}, [](auto&) { return true; }), (std::pair<std::string, int>()));
    EXPECT_EQ(DictionaryExtensions::FindByKey(first, [](const std::string& key) { return key == "b"; }), 2);

    EXPECT_TRUE((DictionaryExtensions::IsEqual<Map, Map>(nullptr, nullptr)));
    EXPECT_FALSE(DictionaryExtensions::IsEqual(&first, &second));
    const Map same{{"a", 5}, {"b", 6}};
    // The function compares values alone; it accepts 1 against 5 here because the keys are the
    // same.
    EXPECT_TRUE(DictionaryExtensions::IsEqual(&first, &same, [](int, int) { return true; }));

    const Map cased{{"Bone", 1}, {"BONE", 2}};
    // Both tables ignore letter case, so the two keys fall together. Which value survives depends
    // on the order of an unordered map, so just the count is checked.
    EXPECT_EQ(DictionaryExtensions::ToSyncTable(cased).Count(), 1);
    EXPECT_EQ(DictionaryExtensions::ToCustomTable(cased)->Count(), 1);
    EXPECT_EQ(DictionaryExtensions::ConvertValues(first, [](int value) { return value * 10; }).at("b"), 20);
    // The last function picks the values to leave out, so one that is true for all of them gives
    // an empty list.
    EXPECT_TRUE(DictionaryExtensions::ConvertToList(
                    first, [](auto&, int value) { return value; }, [](int) { return true; })
                    .empty());

    StringKeyAwareDictionary<int> named{{"present", 1}};
    try {
        // Unlike std::unordered_map, indexing with an absent key throws and names the key instead
        // of inserting a default.
        named["absent"];
        FAIL();
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "String key is not in dictionary: 'absent'");
    }
    EXPECT_EQ(ArrayExtensions::ToStringList(Numbers{1, 2, 3}), "1, 2, 3");
    EXPECT_EQ(ArrayExtensions::ToStringList(Numbers{1, 2}, "\n"), "1\n2");
}

}  // namespace
}  // namespace Quorvel
