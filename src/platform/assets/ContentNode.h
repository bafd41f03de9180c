// A piece of a YAML file under content/ that remembers where it was written. Nodes are immutable and cheap to copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel {

/// Its message begins with "file:line: ".
QUORVEL_EXCEPTION(ContentException, Exception, "The content is not valid.");

class ContentNode {
public:
    enum class Kind { Null, Scalar, List, Map };
    using Entry = std::pair<ContentNode, ContentNode>;

    ContentNode() = default;
    /// `file` is only for messages. Throws ContentException.
    static ContentNode Parse(const std::string& yaml, const std::string& file);
    /// The documents that Parse has read since the start, from files and from text alike.
    static int64_t ParsedCount();

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsScalar() const { return GetKind() == Kind::Scalar; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsMap() const { return GetKind() == Kind::Map; }
    /// "Burn" for `!Burn {...}`; else empty.
    const std::string& Tag() const;

    // Each fails on a node of another kind; null counts as an empty text, list or map.
    const std::string& Text() const;
    const std::vector<ContentNode>& Items() const;
    /// Keys and values, as written.
    const std::vector<Entry>& Entries() const;
    float AsFloat() const;
    double AsDouble() const;
    int64_t AsInteger() const;
    bool AsBool() const;

    const ContentNode* Find(std::string_view key) const;
    /// A null node when the key is missing.
    ContentNode operator[](std::string_view key) const;
    /// Fails on a key that is not listed.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    /// "content/templates/shop.yaml:12".
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view message) const;

    // New nodes that report this one's place and keep its tag.
    ContentNode WithText(std::string text) const;
    ContentNode WithItems(std::vector<ContentNode> items) const;
    ContentNode WithEntries(std::vector<Entry> entries) const;
    ContentNode WithTag(std::string tag) const;
    ContentNode Without(std::string_view key) const;
    /// This node laid over `base`. Maps merge key by key unless their tags differ, "Key+" appends to a list, and
    /// everything else replaces.
    ContentNode Over(const ContentNode& base) const;

private:
    struct Data;
    friend class ContentNodeBuilder;

    const Data& Get() const;
    explicit ContentNode(Data value);

    std::shared_ptr<const Data> data;
};

}  // namespace Quorvel
