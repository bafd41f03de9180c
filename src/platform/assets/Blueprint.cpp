/*
 * Turns a template, its bases and its nested children into a tree of blueprints. Bodies are
 * gathered base first and their parameters filled in; expansion then merges them entry by entry,
 * where keys with a leading slash become child drafts, capitalized keys components, and the rest
 * properties. A child is expanded after the bodies around it have been read in full, so a later
 * one can still override or remove it. Settling comes last, when a parameter that still stands is
 * an error.
 */
#include "platform/assets/Blueprint.h"

#include <algorithm>

#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/scene/SceneObject.h"

namespace Quorvel {
namespace {

using Arguments = OrderedMap<std::string, ContentNode>;
using Entries = std::vector<ContentNode::Entry>;

// The root is at depth 0, so 64 nested levels pass and the next one fails, before endless nesting
// can use up the stack.
constexpr int MaxDepth = 64;

/// The tag of a null that came from a parameter: where it stands, nothing was said.
constexpr std::string_view UnsetTag = "unset";

/// All that the enclosing templates say about one object.
struct Draft {
    ContentNode Key;
    std::string Base;
    /// Each overrides those before it.
    std::vector<ContentNode> Bodies;
};

bool IsUnset(const ContentNode& node) {
    return node.Tag() == UnsetTag;
}

bool IsRemoval(const ContentNode& node) {
    return node.IsScalar() && node.Text() == "remove";
}

// True for a whole text such as `$size`, while `$5` and a lone `$` are plain text. The mask keeps
// the argument of islower from being negative, which it must not be.
bool IsParameterUse(const ContentNode& node) {
    return node.IsScalar() && node.Text().size() > 1 && node.Text()[0] == '$' && std::islower(node.Text()[1] & 0xFF);
}

/// Replaces "${name}" inside a text. Unknown names stay, for a later round.
std::string Interpolate(std::string text, const Arguments& arguments) {
    for (size_t at = 0; (at = text.find("${", at)) != text.npos;) {
        const size_t end = text.find('}', at);
        const ContentNode* value = end == text.npos ? nullptr : arguments.Find(text.substr(at + 2, end - at - 2));
        if (value) text.replace(at, end + 1 - at, value->Text());
        // Goes past the inserted text, so a value is not searched again in this pass. With x =
        // `${y}`, `a${x}b` becomes `a${y}b` and the search goes on at 5.
        at += value ? value->Text().size() : 2;
    }
    return text;
}

ContentNode Substitute(const ContentNode& node, const Arguments& arguments) {
    if (node.IsNull() || arguments.empty()) return node;
    if (node.IsList()) {
        auto items = node.Items();
        for (ContentNode& item : items) item = Substitute(item, arguments);
        return node.WithItems(std::move(items));
    }
    if (node.IsMap()) {
        Entries entries = node.Entries();
        for (auto& [key, value] : entries) {
            key = Substitute(key, arguments);
            value = Substitute(value, arguments);
        }
        return node.WithEntries(std::move(entries));
    }
    if (node.Text().find('$') == std::string::npos) return node;
    // A text that is one parameter takes the value whole, be it a list or a map. A null value is
    // tagged, to tell it from a null that was written in place.
    if (const ContentNode* value = IsParameterUse(node) ? arguments.Find(node.Text().substr(1)) : nullptr) {
        return value->IsNull() ? value->WithTag(std::string(UnsetTag)) : *value;
    }
    return node.WithText(Interpolate(node.Text(), arguments));
}

/// The node without what unset parameters stand for. Fails on a parameter that nobody declared.
ContentNode Settle(const ContentNode& node) {
    if (IsParameterUse(node)) node.Fail("there is no parameter \"" + node.Text().substr(1) + "\"");
    if (node.IsList()) {
        std::vector<ContentNode> items;
        // An unset item stays as a plain null, so that the items after it keep their places; an
        // unset map entry is dropped below.
        for (const ContentNode& item : node.Items()) items.push_back(IsUnset(item) ? item.WithTag("") : Settle(item));
        return node.WithItems(std::move(items));
    }
    if (!node.IsMap()) return node.WithTag(IsUnset(node) ? "" : node.Tag());
    Entries entries;
    for (const auto& [key, value] : node.Entries()) {
        if (!IsUnset(value)) entries.emplace_back(key, Settle(value));
    }
    return node.WithEntries(std::move(entries));
}

/// Moves the entries of `body` that name a known parameter into `arguments`.
ContentNode TakeArguments(const ContentNode& body, Arguments& arguments) {
    Entries rest;
    for (const auto& [key, value] : body.Entries()) {
        // An entry that names a parameter leaves the body either way. An unset value, or `size:
        // $size` with nothing filled in, keeps the argument as it was.
        ContentNode* argument = arguments.Find(key.Text());
        if (!argument) {
            rest.emplace_back(key, value);
        } else if (!IsUnset(value) && !(value.IsScalar() && value.Text() == "$" + key.Text())) {
            *argument = value;
        }
    }
    return body.WithEntries(std::move(rest));
}

/// The bodies of the draft's template and of that one's bases, followed by the draft's own.
std::vector<ContentNode> BodiesOf(const Draft& draft) {
    if (draft.Base.empty()) return draft.Bodies;
    const auto lineage = Content::Lineage(TemplateFolder, draft.Base);
    if (lineage.empty()) draft.Key.Fail("there is no template \"" + draft.Base + "\"");
    if (!lineage[0].Base.empty()) lineage[0].Key.Fail("there is no template \"" + lineage[0].Base + "\" to extend");

    Arguments defaults;
    std::vector<ContentNode> bodies;
    for (const ContentEntry& entry : lineage) {
        // Done before this entry's own parameters are declared, so its body can set those of its
        // bases, while an entry named like a new parameter stays in the body.
        bodies.push_back(TakeArguments(entry.Body.Without("params"), defaults));
        const ContentNode declared = entry.Body["params"];
        for (const auto& [name, value] : declared.Entries()) defaults[name.Text()] = value;
    }
    Arguments arguments = defaults;
    // These bodies were written in the enclosing template, so they set arguments but are not
    // substituted with them below.
    for (const ContentNode& body : draft.Bodies) bodies.push_back(TakeArguments(body, arguments));

    // A default may use other parameters, declared before or after it; what came from outside is final.
    for (size_t round = 0; round < lineage.size() + 1; ++round) {
        for (auto& [name, value] : arguments) value = Substitute(value, arguments);
    }
    for (size_t i = 0; i < lineage.size(); ++i) bodies[i] = Substitute(bodies[i], arguments);
    return bodies;
}

void AddChild(OrderedMap<std::string, Draft>& children, const ContentNode& key, const ContentNode& body) {
    const std::string path = key.Text().substr(1);
    const size_t slash = path.find('/');
    // `/Body/Arm` hands the entry `/Arm` to the child Body, which must have been added by then. In
    // `/Arm(parts/Arm)` the slash belongs to the base's key.
    if (slash < path.find('(')) {
        Draft* child = children.Find(path.substr(0, slash));
        if (!child) key.Fail("there is no child \"" + path.substr(0, slash) + "\"");
        child->Bodies.push_back(key.WithEntries({{key.WithText(path.substr(slash)), body}}));
        return;
    }

    const Heading heading = Heading::Parse(path);
    const auto add = [&](const std::string& name, const ContentNode& own) {
        if (IsRemoval(own)) {
            if (!children.Remove(name)) key.Fail("there is no child \"" + name + "\" to remove");
            return;
        }
        Draft& child = children.try_emplace(name, Draft{key}).first->second;
        // Naming a base starts the draft over: the bodies gathered so far are dropped.
        if (!heading.Base.empty()) child = {key, heading.Base};
        child.Bodies.push_back(own);
    };
    if (heading.Count.empty()) return add(heading.Name, body);
    // A count of 3 on Slot adds Slot1 to Slot3, with `$i` running from 1 and `$i0` from 0. Zero or
    // less adds none.
    for (int64_t i = 0, count = key.WithText(heading.Count).AsInteger(); i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        add(heading.Name + number,
            Substitute(body, {{"i", key.WithText(number)}, {"i0", key.WithText(std::to_string(i))}}));
    }
}

void AddComponent(Blueprint& blueprint, const ContentNode& key, const ContentNode& body) {
    // "Name?" is wanted only where its parameter was given.
    std::string name = key.Text();
    if (name.ends_with('?')) {
        if (IsUnset(body)) return;
        name.pop_back();
    }
    if (IsRemoval(body)) {
        if (!blueprint.Components.Remove(name)) key.Fail("there is no component " + name + " to remove");
        return;
    }
    // What follows '#' is no part of the class name, so an object can hold several components of
    // one class.
    const TypeInfo* type = FindType(name.substr(0, name.find('#')), &TypeOf<Component>());
    if (!type && Content::GetOptions().SkipUnknownComponents) {
        // Keeps a part without a type, so that a later body can still remove it by name; Expand
        // drops those that remain.
        blueprint.Components[name];
        return;
    }
    if (!type || !type->CanCreate()) key.Fail("\"" + name + "\" is no registered component");
    Blueprint::Part& part = blueprint.Components[name];
    part = {type, AsFieldMap(Settle(body), *type).Over(part.Fields)};
}

// The last `if` among the bodies decides. Null, which an unset parameter also gives, and `false`
// leave the child out; other values, 0 included, keep it.
bool IsWanted(const std::vector<ContentNode>& bodies) {
    bool wanted = true;
    for (const ContentNode& body : bodies) {
        const ContentNode* condition = body.Find("if");
        if (condition) wanted = !condition->IsNull() && !(condition->IsScalar() && condition->Text() == "false");
    }
    return wanted;
}

void PlaceChild(Blueprint& parent, Blueprint child) {
    auto position = parent.Children.end();
    if (const ContentNode* before = child.Properties.Find("before")) {
        // Finds siblings placed so far, so naming one that comes later or was left out by its `if`
        // fails.
        position = std::ranges::find(parent.Children, before->Text(), &Blueprint::Name);
        if (position == parent.Children.end()) before->Fail("there is no earlier sibling \"" + before->Text() + "\"");
    }
    child.Properties = child.Properties.Without("before");
    parent.Children.insert(position, std::move(child));
}

Blueprint Expand(const std::string& name, const ContentNode& key, const std::vector<ContentNode>& bodies, int depth) {
    if (depth > MaxDepth) key.Fail("\"" + name + "\" contains itself");
    Blueprint blueprint{name, key.WithEntries({})};
    OrderedMap<std::string, Draft> children;
    for (const ContentNode& body : bodies) {
        for (const auto& [entry, value] : body.Entries()) {
            const unsigned char first = entry.Text().empty() ? ' ' : entry.Text()[0];
            if (first == '/') {
                AddChild(children, entry, value);
            } else if (std::isupper(first)) {
                AddComponent(blueprint, entry, value);
            } else if (entry.Text() != "if") {
                // Settled before merging: an unset value vanishes here, and what an earlier body
                // said stays.
                blueprint.Properties = Settle(key.WithEntries({{entry, value}})).Over(blueprint.Properties);
            }
        }
    }
    blueprint.Components.RemoveIf([](const auto& component) { return !component.second.Type; });
    for (const auto& [childName, draft] : children) {
        const auto childBodies = BodiesOf(draft);
        // Tested before expanding, so a template can contain itself as long as an `if` ends the
        // chain.
        if (IsWanted(childBodies)) PlaceChild(blueprint, Expand(childName, draft.Key, childBodies, depth + 1));
    }
    return blueprint;
}

}  // namespace

Blueprint Blueprint::Of(std::string_view key) {
    // The key must name a template. The root is then treated as a child with no bodies of its own,
    // so its parameters keep their defaults.
    const ContentEntry entry = Content::Find(TemplateFolder, key).value();
    return Expand(entry.Name, entry.Key, BodiesOf({entry.Key, entry.Name}), 0);
}

}  // namespace Quorvel
