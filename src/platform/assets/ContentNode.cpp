/*
 * Turns YAML text into a tree of immutable nodes with checked readers and copying edits. Parse
 * feeds yaml-cpp's events to a builder, which keeps unfinished collections on a stack and hands a
 * node to its parent once complete; the one left without a parent is the result. Nodes are shared
 * pointers to const Data, so copies share it, and edits such as WithText and Over make new nodes
 * instead. A wrong kind or value ends in Fail, which throws with the node's place.
 */
#include "platform/assets/ContentNode.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <sstream>

#include "runtime/Text.h"

namespace Quorvel {

// Line counts from 1. A null File means that there is no place to name, as in a default node.
// While a map is being built, Items holds its keys and values in turn, until OnMapEnd pairs them
// up in Entries.
struct ContentNode::Data {
    Kind NodeKind = Kind::Null;
    std::shared_ptr<const std::string> File;
    int Line = 0;
    std::string Tag;
    std::string Text;
    std::vector<ContentNode> Items;
    std::vector<Entry> Entries;

    Data Blank(Kind kind) const { return {kind, File, Line, Tag}; }
};

/// Builds nodes straight from the parser's events, which is much faster than going through its own tree.
class ContentNodeBuilder final : public YAML::EventHandler {
public:
    using Kind = ContentNode::Kind;
    using Data = ContentNode::Data;

    explicit ContentNodeBuilder(const std::string& fileName) : file(std::make_shared<std::string>(fileName)) {}

    ContentNode Result;

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(Start(Kind::Null, mark, ""), anchor); }
    // Add records an anchor once its node is complete, so an alias inside that same collection
    // finds nothing to copy. The copy keeps the line of the anchored node, not of the alias.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (!anchors.contains(anchor)) throw YAML::ParserException(mark, "an alias inside its own anchor");
        Add(anchors[anchor].Get(), YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        Data node = Start(Kind::Scalar, mark, tag);
        // yaml-cpp gives a quoted "" the tag "!", which Start strips to nothing, so it stays an
        // empty scalar. `!Burn` with nothing after it keeps its tag and becomes a null node.
        if (value.empty() && !node.Tag.empty()) node.NodeKind = Kind::Null;
        node.Text = value;
        Add(std::move(node), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open.emplace_back(Start(Kind::List, mark, tag), anchor);
    }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open.emplace_back(Start(Kind::Map, mark, tag), anchor);
    }
    void OnSequenceEnd() override { Close(); }
    // `{a: 1, b: 2}` arrives in Items as a, 1, b, 2 and leaves as the entries (a, 1) and (b, 2).
    // Duplicates are found by exact text among scalar keys, so "Hp" and "hp" both pass.
    void OnMapEnd() override {
        Data& map = open.back().first;
        std::map<std::string_view, int> seen;
        for (size_t i = 0; i + 1 < map.Items.size(); i += 2) {
            const ContentNode& key = map.Items[i];
            if (key.IsScalar() && seen[key.Text()]++ > 0) key.Fail("\"" + key.Text() + "\" is written twice");
            // Blank takes over the key's tag along with its line, so the value's own tag has to be
            // put back below.
            ContentNode value = map.Items[i + 1];
            // The parser places an empty value at whatever follows it.
            if (value.IsNull()) value = ContentNode(key.Get().Blank(Kind::Null)).WithTag(value.Tag());
            map.Entries.emplace_back(key, value);
        }
        map.Items.clear();
        Close();
    }

private:
    Data Start(Kind kind, const YAML::Mark& mark, const std::string& tag) const {
        // yaml-cpp counts lines from 0. A tag without a leading '!', such as the "?" of a plain
        // scalar, counts as none.
        return {kind, file, mark.line + 1, tag.starts_with('!') ? tag.substr(1) : ""};
    }

    // The collection must leave the stack before Add runs, since Add takes the top of the stack
    // for the parent and would put the node into itself.
    void Close() {
        auto [node, anchor] = std::move(open.back());
        open.pop_back();
        Add(std::move(node), anchor);
    }

    void Add(Data data, YAML::anchor_t anchor) {
        const ContentNode node(std::move(data));
        if (anchor != YAML::NullAnchor) anchors[anchor] = node;
        if (open.empty()) {
            Result = node;
        } else {
            open.back().first.Items.push_back(node);
        }
    }

    std::shared_ptr<const std::string> file;
    std::vector<std::pair<Data, YAML::anchor_t>> open;
    std::map<YAML::anchor_t, ContentNode> anchors;
};

namespace {

// std::from_chars takes no leading '+', so that is cut off first. The whole text must be used up:
// "5m" fails, as do an empty text, a number out of range and, for integers, "1.5".
template <class Number>
bool TryParseNumber(std::string_view text, Number& number) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ContentNode::ContentNode(Data value) : data(std::make_shared<const Data>(std::move(value))) {}

// A default node reads as this shared blank one, so the other methods need no check for a null
// pointer.
const ContentNode::Data& ContentNode::Get() const {
    static const Data nothing;
    return data ? *data : nothing;
}

namespace {

// Text may be parsed off the main thread, as a catalog is.
std::atomic<int64_t> parsed = 0;

}  // namespace

int64_t ContentNode::ParsedCount() {
    return parsed.load(std::memory_order_relaxed);
}

ContentNode ContentNode::Parse(const std::string& yaml, const std::string& file) {
    parsed.fetch_add(1, std::memory_order_relaxed);
    std::istringstream stream(yaml);
    ContentNodeBuilder builder(file);
    try {
        // One call reads one document, and further ones in the text are left unread. Text without
        // a document raises no event, so Result stays a default node.
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        throw ContentException(file + ":" + std::to_string(error.mark.line + 1) + ": " + error.msg);
    }
    return builder.Result;
}

ContentNode::Kind ContentNode::GetKind() const {
    return Get().NodeKind;
}
const std::string& ContentNode::Tag() const {
    return Get().Tag;
}

const std::string& ContentNode::Text() const {
    if (IsList() || IsMap()) Fail("expected a single value");
    return Get().Text;
}

const std::vector<ContentNode>& ContentNode::Items() const {
    if (IsScalar() || IsMap()) Fail("expected a list");
    return Get().Items;
}

const std::vector<ContentNode::Entry>& ContentNode::Entries() const {
    if (IsScalar() || IsList()) Fail("expected a map");
    return Get().Entries;
}

float ContentNode::AsFloat() const {
    return static_cast<float>(AsDouble());
}

double ContentNode::AsDouble() const {
    double number = 0;
    if (!TryParseNumber(Text(), number)) Fail("expected a number, not \"" + Text() + "\"");
    return number;
}

int64_t ContentNode::AsInteger() const {
    int64_t number = 0;
    if (!TryParseNumber(Text(), number)) Fail("expected a whole number, not \"" + Text() + "\"");
    return number;
}

bool ContentNode::AsBool() const {
    if (Text() == "true" || Text() == "yes") return true;
    if (Text() == "false" || Text() == "no") return false;
    Fail("expected true or false, not \"" + Text() + "\"");
}

// Compares exact text. The pointer leads into this node's shared data, so it must not outlive the
// last node that holds it.
const ContentNode* ContentNode::Find(std::string_view key) const {
    for (const auto& [name, value] : Entries()) {
        if (name.Text() == key) return &value;
    }
    return nullptr;
}

// The null node for a missing key takes this map's file and line, so a later "expected a number"
// still points at the map.
ContentNode ContentNode::operator[](std::string_view key) const {
    const ContentNode* found = Find(key);
    return found ? *found : ContentNode(Data{Kind::Null, Get().File, Get().Line});
}

void ContentNode::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [name, value] : Entries()) {
        if (std::ranges::find(keys, name.Text()) == keys.end()) name.Fail("unknown key \"" + name.Text() + "\"");
    }
}

std::string ContentNode::Where() const {
    return Get().File ? *Get().File + ":" + std::to_string(Get().Line) : "content";
}

void ContentNode::Fail(std::string_view message) const {
    throw ContentException(Where() + ": " + std::string(message));
}

ContentNode ContentNode::WithText(std::string text) const {
    Data node = Get().Blank(Kind::Scalar);
    node.Text = std::move(text);
    return ContentNode(std::move(node));
}

ContentNode ContentNode::WithItems(std::vector<ContentNode> items) const {
    Data node = Get().Blank(Kind::List);
    node.Items = std::move(items);
    return ContentNode(std::move(node));
}

ContentNode ContentNode::WithEntries(std::vector<Entry> entries) const {
    Data node = Get().Blank(Kind::Map);
    node.Entries = std::move(entries);
    return ContentNode(std::move(node));
}

ContentNode ContentNode::WithTag(std::string tag) const {
    if (tag == Tag()) return *this;
    Data node = Get();
    node.Tag = std::move(tag);
    return ContentNode(std::move(node));
}

// The early return also keeps a null node null, where WithEntries would make it an empty map. Keys
// are compared exactly here, while Over ignores case.
ContentNode ContentNode::Without(std::string_view key) const {
    if (!Find(key)) return *this;
    auto entries = Entries();
    std::erase_if(entries, [&](const Entry& entry) { return entry.first.Text() == key; });
    return WithEntries(std::move(entries));
}

// `{hp: 7, Tags+: [b]}` over `{Hp: 5, Tags: [a]}` gives `{Hp: 7, Tags: [a, b]}`: base's entries
// come first in base's spelling, and new keys follow. An overlay without a tag merges with a
// tagged map too, and the result has base's tag.
ContentNode ContentNode::Over(const ContentNode& base) const {
    if (!IsMap() || !base.IsMap() || (!Tag().empty() && Tag() != base.Tag())) return *this;
    auto entries = base.Entries();
    for (const auto& [key, value] : Entries()) {
        std::string_view name = key.Text();
        const bool appends = name.ends_with('+');
        if (appends) name.remove_suffix(1);
        const auto old = std::ranges::find_if(
            entries, [&](const Entry& entry) { return Text::EqualsIgnoreCase(entry.first.Text(), name); });
        // With nothing to append to, "Tags+" is stored as plain "Tags" and its value is taken as
        // it is.
        if (old == entries.end()) {
            entries.emplace_back(key.WithText(std::string(name)), value);
        } else if (appends) {
            // A single old value becomes a list of one, and null an empty list. The new value must
            // be a list or null, as Items fails on the rest.
            auto items = old->second.IsList() || old->second.IsNull() ? old->second.Items() : std::vector{old->second};
            items.insert(items.end(), value.Items().begin(), value.Items().end());
            old->second = value.WithItems(std::move(items));
        } else {
            // Recurses for two maps. Otherwise Over returns the new value itself, so an explicit
            // null replaces what base had.
            old->second = value.Over(old->second);
        }
    }
    return WithEntries(std::move(entries)).WithTag(base.Tag());
}

}  // namespace Quorvel
