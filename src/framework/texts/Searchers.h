// Searchers for many patterns in one pass (Aho-Corasick) and for a single one (Knuth-Morris-Pratt). A searcher is
// filled before it is shared; after that any number of threads may search. In text, positions count bytes.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "framework/texts/Trie.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "runtime/Text.h"

namespace Quorvel {

template <class TChar, class TRecord>
struct WordMatch {
    bool IsValid() const { return !Word.empty(); }
    size_t WordLength() const { return Word.size(); }

    std::string ToString() const {
        return Format("Idx: {0}\nWord ({1}): {2}\nRecord: {3}", Index, WordLength(),
                      JoinValues(std::is_same_v<TChar, char> ? "" : ", ", Word), Record);
    }

    /// Where the occurrence starts; with `keepPrefix`, just past its end.
    size_t Index = 0;
    /// The pattern as stored, valid until the searcher changes.
    std::span<const TChar> Word;
    TRecord Record{};
};

/// `TText` is the view through which patterns and texts are passed.
template <class TChar, class TRecord, class TText = std::span<const TChar>>
class ISearcher : public virtual Object {
public:
    using Match = WordMatch<TChar, TRecord>;
    /// Returns whether the search goes on.
    using Visitor = std::function<bool(const Match&)>;

    virtual void Clear() = 0;
    /// A pattern that is already there raises the invalid-operation error.
    virtual void Add(TText word, TRecord record) = 0;

    /// Reports every occurrence as its end is reached, the longest first. Positions up to and including
    /// `searchLength` are examined.
    virtual void Visit(TText text, std::optional<size_t> searchLength, bool keepPrefix, const Visitor& visit) const = 0;

    /// Those before a pair that fails stay.
    void Add(std::initializer_list<std::pair<TText, TRecord>> entries) {
        for (const auto& [word, record] : entries) Add(word, record);
    }

    std::vector<Match> Find(TText text, std::optional<size_t> searchLength = {}, bool keepPrefix = false) const {
        std::vector<Match> matches;
        Visit(text, searchLength, keepPrefix, [&](const Match& match) {
            matches.push_back(match);
            return true;
        });
        return matches;
    }

    /// Not valid when there is none.
    Match FindFirst(TText text, std::optional<size_t> searchLength = {}, bool keepPrefix = false) const {
        Match first;
        Visit(text, searchLength, keepPrefix, [&](const Match& match) {
            first = match;
            return false;
        });
        return first;
    }
};

template <class TRecord>
class IStringSearcher : public ISearcher<char, TRecord, std::string_view> {};

template <class TChar, class TRecord, class Interface = ISearcher<TChar, TRecord>, class TText = std::span<const TChar>>
class AhoCorasickSearcher : public Interface {
public:
    using Interface::Add;
    using typename Interface::Visitor;

    explicit AhoCorasickSearcher(ElementEquality<TChar> comparer = {}) : trie(std::move(comparer)) {}

    void Clear() override {
        trie.Clear();
        dirty = true;
    }

    void Add(TText word, TRecord record) override {
        trie.Add(word, std::move(record));
        dirty = true;
    }

    void Visit(TText text, std::optional<size_t> searchLength, bool keepPrefix, const Visitor& visit) const override {
        BuildFail();
        const Node* node = &trie.Root();
        for (size_t position = 0; position < text.size() && position <= searchLength.value_or(position); ++position) {
            node = Step(node, text[position]);
            for (const Node* suffix = node; suffix->Parent; suffix = failFunc.at(suffix)) {
                if (!suffix->IsTerminal) continue;
                const size_t index = position + 1 - (keepPrefix ? 0 : suffix->GetWord().size());
                if (!visit({index, suffix->GetWord(), suffix->Record})) return;
            }
        }
    }

private:
    using Node = TrieNode<TChar, TRecord>;

    /// The longest stored prefix that `key` extends, looking back from `node`, which may be none.
    const Node* Step(const Node* node, const TChar& key) const {
        for (; node; node = failFunc.at(node)) {
            if (const Node* child = trie.FindChild(*node, key)) return child;
        }
        return &trie.Root();
    }

    /// The failure links, breadth first; rebuilt only after the patterns changed.
    void BuildFail() const {
        const std::lock_guard lock(rebuilding);
        if (!dirty) return;
        failFunc = {{&trie.Root(), nullptr}};
        for (std::deque<const Node*> pending{&trie.Root()}; !pending.empty(); pending.pop_front()) {
            for (const auto& child : pending.front()->Children) {
                failFunc[child.get()] = Step(failFunc.at(pending.front()), child->Key);
                pending.push_back(child.get());
            }
        }
        dirty = false;
    }

    Trie<TChar, TRecord> trie;
    mutable std::mutex rebuilding;
    /// For each node, the node of its longest proper suffix.
    mutable std::unordered_map<const Node*, const Node*> failFunc;
    mutable bool dirty = true;
};

template <class TRecord>
using AhoCorasickStringSearcher = AhoCorasickSearcher<char, TRecord, IStringSearcher<TRecord>, std::string_view>;

/// Folds case by code point, which a comparison of single bytes cannot do.
template <class TRecord>
class IgnoreCaseStringSearcher final : public IStringSearcher<TRecord> {
public:
    using IStringSearcher<TRecord>::Add;
    using typename IStringSearcher<TRecord>::Visitor;

    void Clear() override { searcher.Clear(); }

    void Add(std::string_view word, TRecord record) override {
        searcher.Add(Folded(word), std::make_shared<const Stored>(word, std::move(record)));
    }

    void Visit(std::string_view text, std::optional<size_t> searchLength, bool keepPrefix,
               const Visitor& visit) const override {
        searcher.Visit(Folded(text), searchLength, keepPrefix, [&](const auto& match) {
            return visit({match.Index, match.Record->first, match.Record->second});
        });
    }

private:
    using Stored = std::pair<std::string, TRecord>;

    /// The few letters whose capital has another byte count keep their case, so that positions hold.
    static std::string Folded(std::string_view text) {
        std::string folded;
        for (size_t position = 0; position < text.size();) {
            const size_t start = position;
            Text::AppendCodePoint(folded, Text::ToUpper(Text::NextCodePoint(text, position)));
            if (folded.size() != position)
                folded.replace(start, std::string::npos, text.substr(start, position - start));
        }
        return folded;
    }

    AhoCorasickStringSearcher<std::shared_ptr<const Stored>> searcher;
};

template <class TChar = char>
class KMPSearcher {
public:
    using TText = std::conditional_t<std::is_same_v<TChar, char>, std::string_view, std::span<const TChar>>;

    explicit KMPSearcher(TText pattern)
        : pattern(pattern.begin(), pattern.end()), borders(ComputePrefixFunction(this->pattern)) {}

    /// For each prefix of the pattern, the length of its longest proper prefix that is also its suffix.
    static std::vector<size_t> ComputePrefixFunction(const std::vector<TChar>& pattern) {
        std::vector<size_t> prefix(pattern.size());
        size_t k = 0;
        for (size_t i = 1; i < pattern.size(); ++i) {
            while (k > 0 && pattern[k] != pattern[i]) k = prefix[k - 1];
            if (pattern[k] == pattern[i]) k++;
            prefix[i] = k;
        }
        return prefix;
    }

    static KMPSearcher Create(TText pattern) { return KMPSearcher(pattern); }

    int PatternLength() const { return static_cast<int>(pattern.size()); }

    /// Where the first occurrence starts, or -1. A positive `count` is the last position examined.
    int Search(TText search, int count = 0) const {
        if (pattern.empty() && !search.empty()) throw IndexOutOfRangeException("The pattern is empty.");
        size_t matched = 0;
        for (int position = 0; position < std::ssize(search) && (count <= 0 || position <= count); ++position) {
            matched = Extend(matched, search[static_cast<size_t>(position)]);
            if (matched == pattern.size()) return position + 1 - PatternLength();
        }
        return -1;
    }

private:
    size_t Extend(size_t matched, const TChar& element) const {
        while (matched > 0 && pattern[matched] != element) matched = borders[matched - 1];
        return pattern[matched] == element ? matched + 1 : matched;
    }

    std::vector<TChar> pattern;
    /// For each prefix of the pattern, the length of its longest proper prefix that is also its suffix.
    std::vector<size_t> borders;
};

namespace ComparisonHelper {
/// Equality and hash of values by a 32-bit key.
template <class T>
struct EqualityComparer {
    std::function<int32_t(const T&)> selector;

    bool operator()(const T& a, const T& b) const { return selector(a) == selector(b); }
    size_t GetHashCode(const T& value) const { return static_cast<size_t>(selector(value)); }
};

/// Values are equal when `selector` gives them equal keys.
template <class T, class Selector>
ElementEquality<T> CreateEquality(Selector selector) {
    return [selector](const T& a, const T& b) { return std::invoke(selector, a) == std::invoke(selector, b); };
}
}  // namespace ComparisonHelper

namespace SearchHelper {

template <class TRecord>
Ref<IStringSearcher<TRecord>> Get(bool ignoreCase) {
    if (ignoreCase) return Make<IgnoreCaseStringSearcher<TRecord>>();
    return Make<AhoCorasickStringSearcher<TRecord>>();
}

template <class TRecord>
Ref<IStringSearcher<TRecord>> Get(ElementEquality<char> comparer) {
    return Make<AhoCorasickStringSearcher<TRecord>>(std::move(comparer));
}

template <class TChar, class TRecord>
Ref<ISearcher<TChar, TRecord>> Get(ElementEquality<TChar> comparer = {}) {
    return Make<AhoCorasickSearcher<TChar, TRecord>>(std::move(comparer));
}

inline KMPSearcher<> GetSingle(std::string_view pattern) {
    return KMPSearcher<>(pattern);
}

template <class TChar>
KMPSearcher<TChar> GetSingle(const std::vector<TChar>& pattern) {
    return KMPSearcher<TChar>({pattern.data(), pattern.size()});
}

}  // namespace SearchHelper
}  // namespace Quorvel
