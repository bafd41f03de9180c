// A prefix tree from words, which are sequences of any element type, to records. It takes no lock: reads may overlap
// one another, but never a change.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel {

/// Tells whether two elements are the same. An empty one means operator==.
template <class T>
using ElementEquality = std::function<bool(const T&, const T&)>;

/// A node keeps its address, key and parent for as long as it is in the tree.
template <class TChar, class TRecord>
struct TrieNode {
    /// The elements from the root down to here, as first stored. Empty unless the node is terminal.
    const std::vector<TChar>& GetWord() const { return word; }

    /// Those of the subtree: a node before its children, and children in the order they were added.
    std::vector<const TrieNode*> FindTerminalNodes() const {
        std::vector<const TrieNode*> found;
        for (std::vector<const TrieNode*> pending{this}; !pending.empty();) {
            const TrieNode* node = pending.back();
            pending.pop_back();
            if (node->IsTerminal) found.push_back(node);
            for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child) {
                pending.push_back(child->get());
            }
        }
        return found;
    }

    std::vector<std::pair<std::vector<TChar>, TRecord>> FindTerminalRecords() const {
        std::vector<std::pair<std::vector<TChar>, TRecord>> found;
        for (const TrieNode* node : FindTerminalNodes()) found.emplace_back(node->word, node->Record);
        return found;
    }

    /// By depth, then by key; a node comes before none.
    int CompareTo(const TrieNode* other) const {
        if (!other) return -1;
        if (Length != other->Length) return Length < other->Length ? -1 : 1;
        return (other->Key < Key) - (Key < other->Key);
    }

    TChar Key{};
    TRecord Record{};
    /// The depth.
    int Length = 0;
    bool IsTerminal = false;
    TrieNode* Parent = nullptr;
    /// Searched in order: a node has few.
    std::vector<std::unique_ptr<TrieNode>> Children;

private:
    template <class, class>
    friend class Trie;

    std::vector<TChar> word;
};

/// The empty word is stored at the root.
template <class TChar, class TRecord>
class Trie {
public:
    using Node = TrieNode<TChar, TRecord>;
    using Word = std::vector<TChar>;
    using Entry = std::pair<Word, TRecord>;

    explicit Trie(ElementEquality<TChar> comparer = {}) : comparer(std::move(comparer)) {}

    const Node& Root() const { return *root; }
    /// The number of words.
    int Count() const { return count; }

    /// An empty word is the argument error "Word is empty or null."; a stored one the invalid-operation error.
    template <class TWord = Word>
    void Add(const TWord& word, TRecord record) {
        RequireStored(word);
        Node* node = root.get();
        for (const auto& element : Elements(word)) {
            Node* child = FindChild(*node, element);
            node = child ? child : AddChild(*node, element);
        }
        if (node->IsTerminal) throw InvalidOperationException("Word already exists in Trie.");

        for (const Node* step = node; step->Parent; step = step->Parent) node->word.push_back(step->Key);
        std::reverse(node->word.begin(), node->word.end());
        node->Record = std::move(record);
        node->IsTerminal = true;
        ++count;
    }

    /// Never adds.
    template <class TWord = Word>
    bool UpdateWord(const TWord& word, TRecord newRecord) {
        RequireWord(word);
        Node* node = FindTerminal(word);
        if (node) node->Record = std::move(newRecord);
        return node != nullptr;
    }

    /// Also drops the nodes that served only this word.
    template <class TWord = Word>
    bool Remove(const TWord& word) {
        RequireStored(word);
        Node* node = FindTerminal(word);
        if (!node) return false;
        --count;
        node->IsTerminal = false;
        node->word.clear();
        while (node->Parent && !node->IsTerminal && node->Children.empty()) {
            const Node* unused = std::exchange(node, node->Parent);
            std::erase_if(node->Children, [&](const auto& child) { return child.get() == unused; });
        }
        return true;
    }

    void Clear() {
        count = 0;
        root = std::make_unique<Node>();
    }

    template <class TWord = Word>
    bool ContainsWord(const TWord& word) const {
        RequireWord(word);
        return FindTerminal(word) != nullptr;
    }

    template <class TWord = Word>
    bool ContainsPrefix(const TWord& prefix) const {
        RequirePrefix(prefix);
        return FindNode(prefix) != nullptr;
    }

    /// The word's record, or null.
    template <class TWord = Word>
    const TRecord* FindByWord(const TWord& word) const {
        RequireWord(word);
        const Node* node = FindTerminal(word);
        return node ? &node->Record : nullptr;
    }

    /// Raises the key-not-found error for a word that is not stored.
    template <class TWord = Word>
    const TRecord& operator[](const TWord& word) const {
        if (const TRecord* record = FindByWord(word)) return *record;
        throw KeyNotFoundException();
    }

    template <class TWord = Word>
    std::vector<Entry> FindByPrefix(const TWord& prefix) const {
        RequirePrefix(prefix);
        const Node* node = FindNode(prefix);
        return node ? node->FindTerminalRecords() : std::vector<Entry>();
    }

    std::vector<Entry> Entries() const { return root->FindTerminalRecords(); }
    /// The stored words with their records, as Entries gives them.
    std::vector<Entry> GetEnumerator() const { return Entries(); }
    std::vector<Word> Keys() const { return Collect<Word>(&Node::GetWord); }
    std::vector<TRecord> Values() const { return Collect<TRecord>(&Node::Record); }

    /// The child under `key` by this trie's equality, or null.
    Node* FindChild(const Node& parent, const TChar& key) const {
        for (const auto& child : parent.Children) {
            if (comparer ? comparer(child->Key, key) : child->Key == key) return child.get();
        }
        return nullptr;
    }

private:
    /// Keeps the terminator of a string literal out of the word.
    template <class TWord>
    static decltype(auto) Elements(const TWord& word) {
        if constexpr (std::is_same_v<TChar, char> && std::is_convertible_v<const TWord&, std::string_view>) {
            return std::string_view(word);
        } else {
            return (word);
        }
    }

    /// A null C string is a missing word too.
    template <class TWord>
    static bool IsMissing(const TWord& word) {
        if constexpr (std::is_pointer_v<TWord>) {
            if (!word) return true;
        }
        return std::ranges::empty(Elements(word));
    }
    template <class TWord>
    static void RequireStored(const TWord& word) {
        if (IsMissing(word)) throw ArgumentException("Word is empty or null.", "word");
    }
    template <class TWord>
    static void RequireWord(const TWord& word) {
        if (IsMissing(word)) throw InvalidOperationException("Word is either null or empty.");
    }
    template <class TWord>
    static void RequirePrefix(const TWord& prefix) {
        if (IsMissing(prefix)) throw InvalidOperationException("Prefix is either null or empty.");
    }

    static Node* AddChild(Node& parent, const TChar& key) {
        Node* child = parent.Children.emplace_back(std::make_unique<Node>()).get();
        child->Key = key;
        child->Length = parent.Length + 1;
        child->Parent = &parent;
        return child;
    }

    template <class TWord>
    Node* FindNode(const TWord& word) const {
        Node* node = root.get();
        for (const auto& element : Elements(word)) {
            node = FindChild(*node, element);
            if (!node) break;
        }
        return node;
    }

    template <class TWord>
    Node* FindTerminal(const TWord& word) const {
        Node* node = FindNode(word);
        return node && node->IsTerminal ? node : nullptr;
    }

    template <class T>
    std::vector<T> Collect(auto member) const {
        std::vector<T> found;
        for (const Node* node : root->FindTerminalNodes()) found.push_back(std::invoke(member, node));
        return found;
    }

    ElementEquality<TChar> comparer;
    std::unique_ptr<Node> root = std::make_unique<Node>();
    int count = 0;
};

}  // namespace Quorvel
