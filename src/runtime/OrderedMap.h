// A hash map and a hash set that are walked in insertion order. Entries never move: references and iterators stay
// valid until their own entry is erased. They answer to the standard containers' operations too.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Quorvel {

/// std::hash, extended to pairs, tuples and types with a `GetHashCode()`.
template <class Key>
struct DefaultHash {
    // A type's own GetHashCode comes first, then the tuple form, and std::hash serves the rest.
    size_t operator()(const Key& key) const {
        if constexpr (requires { key.GetHashCode(); }) {
            return static_cast<size_t>(key.GetHashCode());
        } else if constexpr (requires { std::tuple_size<Key>::value; }) {
            size_t hash = 0;
            // Each part goes through DefaultHash again, so nested pairs work. The order of the
            // parts counts: part hashes 1 and 2 give 1 * 1000003 + 2 = 1000005, while 2 and 1 give
            // 2000007.
            std::apply([&]<class... Parts>(
                           const Parts&... parts) { ((hash = hash * 1000003 + DefaultHash<Parts>{}(parts)), ...); },
                       key);
            return hash;
        } else {
            return std::hash<Key>{}(key);
        }
    }
};

// Hashing a view of the characters lets a lookup by string_view arrive at the same hash as the
// stored string.
template <>
struct DefaultHash<std::string> : std::hash<std::string_view> {};

namespace Detail {

struct OrderedLink {
    OrderedLink* previous = nullptr;
    OrderedLink* next = nullptr;
    OrderedLink* nextInBucket = nullptr;
    // Kept so that buckets can be rebuilt and tables copied without hashing the keys again, and so
    // that Locate can pass over a different hash without calling Equal.
    size_t hash = 0;
};

/// The order and the buckets, which need no knowledge of the entries. It does not own the links.
struct OrderedIndex {
    // The chain may also hold links with other hashes that fell into the same bucket, so the
    // caller still has to compare. Null when there are no buckets yet or the chain is empty.
    OrderedLink* Bucket(size_t hash) const;
    void Append(OrderedLink* link, size_t hash);
    void Unlink(OrderedLink* link) noexcept;

    OrderedLink* first = nullptr;
    OrderedLink* last = nullptr;
    size_t count = 0;
    // Has no elements until the first Append; from then on its size is a power of two and at least
    // `count`.
    std::vector<OrderedLink*> buckets;
};

[[noreturn]] void ThrowKeyNotFound(std::string_view key = {});
[[noreturn]] void ThrowDuplicateKey(std::string_view key = {});

// The key as exception messages show it: text as it is, integers and enums as a number. Other
// types give an empty string, which leaves the key out of the message.
template <class Key>
std::string KeyText(const Key& key) {
    if constexpr (std::is_convertible_v<Key, std::string_view>) {
        return std::string(key);
    } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
        return std::to_string(static_cast<long long>(key));
    } else {
        return {};
    }
}

template <class Entry>
struct OrderedNode : OrderedLink {
    template <class... Args>
    explicit OrderedNode(Args&&... args) : entry(std::forward<Args>(args)...) {}
    Entry entry;
};

template <class Entry>
struct OrderedIterator {
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_const_t<Entry>;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;

    // The links of a table are the bases of its nodes, which makes the cast valid. Nodes are made
    // with the plain entry type, so the const of a const_iterator is dropped to name them. Not to
    // be used on end(), whose link is null.
    Entry& operator*() const { return static_cast<OrderedNode<value_type>*>(link)->entry; }
    Entry* operator->() const { return &**this; }
    OrderedIterator& operator++() {
        link = link->next;
        return *this;
    }
    OrderedIterator& operator--() {
        // end() has a null link, so stepping back from it takes the last entry from the index;
        // this is why an iterator carries `index` at all.
        link = link ? link->previous : index->last;
        return *this;
    }
    OrderedIterator operator++(int) { return {std::exchange(link, link->next), index}; }
    OrderedIterator operator--(int) { return {std::exchange(link, link ? link->previous : index->last), index}; }
    template <class Other>
    bool operator==(const OrderedIterator<Other>& other) const {
        // Only the links are compared, so the end iterators of two different tables are equal.
        return link == other.link;
    }
    // Lets a map's iterator be passed where a const_iterator is expected, as to erase.
    operator OrderedIterator<const Entry>() const
        requires(!std::is_const_v<Entry>)
    {
        return {link, index};
    }

    OrderedLink* link = nullptr;
    const OrderedIndex* index = nullptr;
};

/// What the map and the set share. `Entry` is the key itself for a set.
template <class Key, class Entry, class Hash, class Equal>
class OrderedTable {
    // Makes a set's iterators const: a key changed in place would no longer fit its stored hash
    // and its bucket.
    static constexpr bool IsSet = std::is_same_v<Key, Entry>;

public:
    using key_type = Key;
    using value_type = Entry;
    using size_type = size_t;
    using const_iterator = OrderedIterator<const Entry>;
    using iterator = std::conditional_t<IsSet, const_iterator, OrderedIterator<Entry>>;
    /// Text keys are looked up without building a string.
    using Lookup = std::conditional_t<std::is_same_v<Hash, DefaultHash<std::string>>, std::string_view, const Key&>;

    OrderedTable() = default;
    // Of several entries with the same key the first one stays: {{1, "a"}, {1, "b"}} keeps "a".
    OrderedTable(std::initializer_list<Entry> entries) { insert(entries.begin(), entries.end()); }
    template <std::input_iterator Iterator>
    OrderedTable(Iterator from, Iterator to) {
        insert(from, to);
    }
    // Once the delegated constructor has finished, the object counts as constructed. If copying an
    // entry then throws, the destructor runs and frees the nodes appended so far.
    OrderedTable(const OrderedTable& other) : OrderedTable() {
        // The keys of the source are already distinct, so the entries are appended with their
        // stored hashes and no lookup.
        for (auto at = other.begin(); at != other.end(); ++at) index.Append(new Node(*at), at.link->hash);
    }
    OrderedTable(OrderedTable&& other) noexcept : index(std::exchange(other.index, {})) {}
    OrderedTable& operator=(const OrderedTable& other) { return *this = OrderedTable(other); }
    OrderedTable& operator=(OrderedTable&& other) noexcept {
        // After the swap `taken` holds this table's old entries and destroys them on return. A
        // table moved onto itself keeps its entries, as they go out to `taken` and come back.
        OrderedTable taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~OrderedTable() { clear(); }

    iterator begin() { return {index.first, &index}; }
    iterator end() { return {nullptr, &index}; }
    const_iterator begin() const { return {index.first, &index}; }
    const_iterator end() const { return {nullptr, &index}; }
    auto rbegin() const { return std::reverse_iterator(end()); }
    auto rend() const { return std::reverse_iterator(begin()); }
    // front and back need a table that is not empty.
    const Entry& front() const { return *begin(); }
    const Entry& back() const { return *--end(); }
    size_t size() const { return index.count; }
    bool empty() const { return index.count == 0; }

    iterator find(Lookup key) { return {Locate(key), &index}; }
    const_iterator find(Lookup key) const { return {Locate(key), &index}; }
    bool contains(Lookup key) const { return Locate(key) != nullptr; }
    size_t count(Lookup key) const { return contains(key); }

    std::pair<iterator, bool> insert(Entry entry) { return Emplace(KeyOf(entry), std::move(entry)); }
    template <class Iterator>
    void insert(Iterator from, Iterator to) {
        for (; from != to; ++from) insert(*from);
    }

    iterator erase(const_iterator at) {
        // Read before the node is deleted. `at` must stand on an entry of this table, not on
        // end().
        OrderedLink* next = at.link->next;
        index.Unlink(at.link);
        delete static_cast<Node*>(at.link);
        return {next, &index};
    }
    size_t erase(Lookup key) {
        OrderedLink* link = Locate(key);
        // `key` is not read after Locate, so it may refer to the key inside the very entry that is
        // erased.
        if (link) erase(const_iterator{link, &index});
        return link != nullptr;
    }
    bool Remove(Lookup key) { return erase(key) > 0; }
    template <class Predicate>
    size_t RemoveIf(Predicate predicate) {
        const size_t before = size();
        // erase returns the entry after the deleted one, so the walk goes on without touching
        // freed memory.
        for (auto at = begin(); at != end();) at = predicate(*at) ? erase(at) : std::next(at);
        return before - size();
    }

    /// The table is already empty when its entries are destroyed, as their destructors may look at it.
    void clear() {
        OrderedLink* link = std::exchange(index, {}).first;
        while (link) delete static_cast<Node*>(std::exchange(link, link->next));
    }
    void swap(OrderedTable& other) noexcept { std::swap(index, other.index); }

    /// The same entries, in any order.
    bool operator==(const OrderedTable& other) const {
        for (const Entry& entry : *this) {
            const auto match = other.find(KeyOf(entry));
            if (match == other.end() || !(*match == entry)) return false;
        }
        // Keys are distinct within a table, so once each entry here has its match, equal sizes
        // mean equal contents. {a, b} against {a, b, c} passes the loop and fails here, 2 against
        // 3.
        return size() == other.size();
    }

protected:
    template <class... Args>
    std::pair<iterator, bool> Emplace(Lookup key, Args&&... args) {
        // A key that is present ends the call here, before a node is built, and the arguments stay
        // unused.
        if (OrderedLink* link = Locate(key)) return {{link, &index}, false};
        // Must come before the node is built: insert passes a key that lies inside the entry being
        // moved, and for a set that move can leave the key empty.
        const size_t hash = Hash{}(key);
        index.Append(new Node(std::forward<Args>(args)...), hash);
        // Append puts the new link at the end, so `last` is the entry just added.
        return {{index.last, &index}, true};
    }

private:
    using Node = OrderedNode<Entry>;

    static const Key& KeyOf(const Entry& entry) {
        if constexpr (IsSet) {
            return entry;
        } else {
            return entry.first;
        }
    }

    OrderedLink* Locate(Lookup key) const {
        const size_t hash = Hash{}(key);
        for (OrderedLink* link = index.Bucket(hash); link; link = link->nextInBucket) {
            // Comparing the stored hash is the cheap test; Equal then tells apart different keys
            // with the same hash.
            if (link->hash == hash && Equal{}(KeyOf(static_cast<Node*>(link)->entry), key)) return link;
        }
        return nullptr;
    }

    OrderedIndex index;
};

}  // namespace Detail

// std::equal_to<> compares arguments of different types, so a stored std::string is matched
// against a string_view without a conversion.
template <class Key, class Value, class Hash = DefaultHash<Key>, class Equal = std::equal_to<>>
class OrderedMap : public Detail::OrderedTable<Key, std::pair<const Key, Value>, Hash, Equal> {
    using Table = Detail::OrderedTable<Key, std::pair<const Key, Value>, Hash, Equal>;

public:
    using mapped_type = Value;
    using Table::Table;
    using typename Table::Lookup;

    /// The value, or null when the key is absent.
    Value* Find(Lookup key) {
        const auto found = this->find(key);
        return found != this->end() ? &found->second : nullptr;
    }
    // The cast only reuses the search above, which changes nothing, and the result is const again.
    const Value* Find(Lookup key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    Value GetOr(Lookup key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    /// Throws KeyNotFoundException when the key is absent.
    Value& at(Lookup key) {
        Value* value = Find(key);
        if (!value) Detail::ThrowKeyNotFound(Detail::KeyText(key));
        return *value;
    }
    const Value& at(Lookup key) const { return const_cast<OrderedMap*>(this)->at(key); }
    /// Adds a default value when the key is absent.
    Value& operator[](Lookup key) { return try_emplace(key).first->second; }

    /// Throws ArgumentException when the key is present.
    Value& Add(Lookup key, Value value) {
        // When the key is present its old value stays as it was, and the new one is dropped as the
        // exception leaves.
        const auto [at, added] = try_emplace(key, std::move(value));
        if (!added) Detail::ThrowDuplicateKey(Detail::KeyText(key));
        return at->second;
    }
    bool TryAdd(Lookup key, Value value) { return try_emplace(key, std::move(value)).second; }

    template <class... Args>
    auto try_emplace(Lookup key, Args&&... args) {
        // Key and value are each built inside the node from their own arguments, so a text key
        // becomes a std::string only when it is really added. With no value arguments, as from
        // operator[], the value is value-initialized: an int starts at 0.
        return this->Emplace(key, std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(args)...));
    }
    auto emplace(Lookup key, Value value) { return try_emplace(key, std::move(value)); }
    /// A key that is present keeps its place.
    auto insert_or_assign(Lookup key, Value value) {
        const auto found = this->find(key);
        if (found == this->end()) return try_emplace(key, std::move(value));
        found->second = std::move(value);
        return std::pair(found, false);
    }

    /// Copies, which may be walked while the map changes.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(this->size());
        for (const auto& entry : *this) keys.push_back(entry.first);
        return keys;
    }
    // Follows the same order as Keys, so while the map is unchanged the items at one position of
    // both lists belong to the same entry.
    std::vector<Value> Values() const {
        std::vector<Value> values;
        values.reserve(this->size());
        for (const auto& entry : *this) values.push_back(entry.second);
        return values;
    }
};

template <class Key, class Hash = DefaultHash<Key>, class Equal = std::equal_to<>>
class OrderedSet : public Detail::OrderedTable<Key, Key, Hash, Equal> {
    using Table = Detail::OrderedTable<Key, Key, Hash, Equal>;

public:
    using Table::Table;

    /// False when the key was present.
    bool Add(Key key) { return this->insert(std::move(key)).second; }
    // A copy in insertion order, which later changes to the set do not affect.
    std::vector<Key> ToVector() const { return {this->begin(), this->end()}; }
};

}  // namespace Quorvel
