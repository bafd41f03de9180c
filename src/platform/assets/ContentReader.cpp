/*
 * Fills values of described types by walking a content node and a type description side by side.
 * Read is the hub: it deals with null, then registered converters, then the type's own converter,
 * then the kind of type, and the readers for containers, references and fields call it again for
 * their parts. A Meaning travels down with the values and gathers what attributes say about them.
 * Two globals steer the walk: the converter table, to be filled before the types in it are read,
 * and the resolver of the innermost ReferenceScope.
 */
#include "platform/assets/ContentReader.h"

#include <algorithm>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/assets/Tables.h"
#include "platform/assets/TextFiles.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Converters = std::unordered_map<const TypeInfo*, std::function<void(const ContentNode&, void*)>>;

// Keyed by the address of the type description, so a lookup is by identity, not by name. It is
// never deleted and so stays usable while other statics are destroyed.
Converters& converters = *new Converters;
// Empty when no scope is alive or when the innermost one was given null.
ReferenceScope::Resolver& resolver = *new ReferenceScope::Resolver;

/// What the attributes of a field, or of the types on the way to a value, say that the value is.
struct Meaning {
    // A row reference from further out wins if it names a table; one with an empty Table gives way
    // to the reference found here, if there is one. The two flags can be switched on along the way
    // but not off.
    template <class Described>
    Meaning With(const Described& described) const {
        const auto* row = described.template Attribute<RowReference>();
        return {Row && !Row->Table.empty() ? Row
                : row                      ? row
                                           : Row,
                IsAssetKey || described.template Attribute<HoldsAssetKey>(),
                IsTextKey || described.template Attribute<HoldsTextKey>()};
    }

    const RowReference* Row = nullptr;
    bool IsAssetKey = false;
    bool IsTextKey = false;
};

void Read(const ContentNode& node, const TypeInfo& type, void* value, Meaning meaning);

// For a component or asset the inherited fields are cut from the front: with 2 inherited out of 5,
// the last 3 remain. A class that adds none uses the positional fields of its base instead.
std::vector<const FieldInfo*> PositionalFields(const TypeInfo& type) {
    auto fields = type.Fields();
    if (type.IsA(TypeOf<Component>()) || type.IsA(TypeOf<Asset>())) {
        for (const auto& base : type.Bases()) {
            const size_t inherited = base.Type->Fields().size();
            if (inherited == fields.size()) return PositionalFields(*base.Type);
            fields = fields.subspan(std::min(inherited, fields.size()));
        }
    }
    std::vector<const FieldInfo*> positional;
    for (const FieldInfo& field : fields) {
        if (field.IsState()) positional.push_back(&field);
    }
    return positional;
}

/// "Burn" names BurnDefinition or BurnStatusDefinition, as long as it names one class best.
const TypeInfo& ClassNamed(const ContentNode& node, const std::string& name, const TypeInfo& base) {
    // An exact name is taken even if the class cannot be created; NewObject checks that
    // afterwards.
    if (const TypeInfo* exact = FindType(name, &base)) return *exact;
    auto candidates = RegisteredTypes(&base);
    std::erase_if(candidates,
                  [&](const TypeInfo* type) { return !type->CanCreate() || !type->Name().starts_with(name); });
    std::ranges::stable_sort(candidates, {}, [](const TypeInfo* type) { return type->Name().size(); });
    if (candidates.empty()) node.Fail("\"" + name + "\" is no registered kind of " + base.Name());

    // Burn is BurnDefinition beside BurnAreaDefinition, as both end alike.
    const std::string ending = candidates[0]->Name().substr(name.size());
    // The shortest candidate is first. For "Burn", BurnStatus beside BurnAreaDefinition is
    // ambiguous, because the second does not end in "Status".
    for (const TypeInfo* other : candidates) {
        if (other->Name().ends_with(ending)) continue;
        node.Fail("\"" + name + "\" could be " + candidates[0]->Name() + " or " + other->Name());
    }
    return *candidates[0];
}

// A list combines its members bit by bit, so values 1 and 4 give 5, and an empty list gives 0. A
// single value is treated as a list of one.
void ReadEnum(const ContentNode& node, const TypeInfo& type, void* value) {
    int64_t bits = 0;
    for (const ContentNode& item : node.IsList() ? node.Items() : std::vector{node}) {
        const auto number = type.Names() ? type.Names()->TryParse(item.Text(), true) : item.AsInteger();
        if (number) {
            bits |= *number;
            continue;
        }
        // Names() is not null here: without names AsInteger has either returned a number or
        // thrown.
        std::string members;
        for (const auto& member : type.Names()->Members()) members += " " + std::string(member.Name);
        item.Fail("\"" + item.Text() + "\" is no " + type.Name() + "; there are:" + members);
    }
    if (!type.SetInteger(value, bits)) node.Fail("the number does not fit " + type.Name());
}

void ReadInteger(const ContentNode& node, const TypeInfo& type, void* value, Meaning meaning) {
    const int64_t number = meaning.Row ? Tables::IdOf(meaning.Row->Table, node) : node.AsInteger();
    if (!type.SetInteger(value, number)) node.Fail(node.Text() + " is out of range");
}

// An empty text is stored but not reported to the hooks. They receive the node rather than the
// string, so they can tell where the key was written.
void ReadString(const ContentNode& node, std::string& value, Meaning meaning) {
    value = node.Text();
    if (value.empty()) return;
    const Content::Options& options = Content::GetOptions();
    if (meaning.IsAssetKey && options.OnAssetKey) options.OnAssetKey(node);
    if (meaning.IsTextKey && options.OnTextKey) options.OnTextKey(node);
}

bool IsPattern(const ContentNode& node) {
    return node.IsScalar() && node.Text().ends_with('*');
}

void ReadList(const ContentNode& node, const TypeInfo& type, void* list, Meaning meaning) {
    const TypeInfo& element = type.Element();
    const auto items = node.IsList() ? node.Items() : std::vector{node};
    // Emptying the list also tests whether it can grow. One of fixed size refuses and must then be
    // given exactly as many items as it holds.
    const bool canGrow = type.Resize(list, 0);
    if (!canGrow && items.size() != type.Count(list)) {
        node.Fail("expected " + std::to_string(type.Count(list)) + " items");
    }
    size_t count = 0;
    // The list grows one element at a time, because a pattern can add several for one item: a name
    // and a pattern with three matches make 4. Growing may move the elements, so an address must
    // be used before the next call.
    const auto next = [&] {
        if (canGrow) type.Resize(list, count + 1);
        return type.At(list, count++);
    };
    for (const ContentNode& item : items) {
        if (canGrow && resolver && element.Kind() == TypeKind::Reference && IsPattern(item)) {
            const auto matches = resolver(item, element.Element());
            if (matches.empty()) item.Fail("no " + element.Element().Name() + " matches \"" + item.Text() + "\"");
            for (const auto& match : matches) element.SetObject(next(), match);
        } else {
            Read(item, element, next(), meaning);
        }
    }
}

void ReadSet(const ContentNode& node, const TypeInfo& type, void* set, Meaning meaning) {
    type.Reset(set);
    for (const ContentNode& item : node.IsList() ? node.Items() : std::vector{node}) {
        // The key is read in full before it is inserted, since its place in the set depends on its
        // value.
        const auto key = type.Key().NewValue();
        Read(item, type.Key(), key.get(), meaning);
        type.Insert(set, key.get());
    }
}

void ReadMap(const ContentNode& node, const TypeInfo& type, void* map, Meaning meaning) {
    type.Reset(map);
    // A map from numbers that is marked as referring to rows has them as its keys.
    const bool keysAreRows = meaning.Row && type.Key().Kind() == TypeKind::Integer;
    // The row reference moves from the values to the keys, so in a marked map from integers to
    // floats the keys are looked up in the table and the values stay plain numbers. With other
    // keys it remains with the values.
    const Meaning keyMeaning{keysAreRows ? std::exchange(meaning.Row, nullptr) : nullptr};
    const ContentNode entries = node.Tag() == "texts" ? TextFiles::Select(node) : node;
    for (const auto& [name, item] : entries.Entries()) {
        const auto key = type.Key().NewValue();
        Read(name, type.Key(), key.get(), keyMeaning);
        Read(item, type.Element(), type.Insert(map, key.get()), meaning);
    }
}

// The form starts as a new value and does not take over what `value` holds. As `value` is written
// last, a failure while reading the form leaves it unchanged.
void ReadThroughForm(const ContentNode& node, const FormConverter& converter, void* value, Meaning meaning) {
    const auto form = converter.Form->NewValue();
    Read(node, *converter.Form, form.get(), meaning);
    converter.FromForm(form.get(), value);
}

/// Gives an error from a setter, converter or hook the place of the node that caused it.
template <class Step>
void At(const ContentNode& node, Step step) {
    try {
        step();
    } catch (const ContentException&) {
        // It already names a place, perhaps of a deeper node; going through Fail would put a
        // second "file:line: " in front.
        throw;
    } catch (const std::exception& error) {
        node.Fail(error.what());
    }
}

Ref<Object> NewObject(const ContentNode& node, const TypeInfo& declared, Meaning meaning) {
    const TypeInfo& type = node.Tag().empty() ? declared.ReadType() : ClassNamed(node, node.Tag(), declared);
    if (!type.CanCreate()) node.Fail("say which kind of " + type.Name() + " this is, as in `!Kind {...}`");
    const Ref<Object> object = type.Create();
    // The tag has done its work in choosing the class and must not be taken for part of the
    // contents.
    const ContentNode body = node.WithTag("");
    // `!Burn` alone has a null body. As an empty map it still goes through the fields, so required
    // ones are checked and the hook after reading runs.
    Read(body.IsNull() ? body.WithEntries({}) : body, type, AddressOf(*object), meaning);
    if (const auto asset = As<Asset>(object)) At(node, [&] { asset->OnLoaded(); });
    return object;
}

Ref<Object> ReadReference(const ContentNode& node, const TypeInfo& target, Meaning meaning) {
    const bool isAsset = target.IsA(TypeOf<Asset>());
    const bool isInScene = target.IsA(TypeOf<SceneNode>());
    const bool isName = node.IsScalar() && node.Tag().empty();
    // Objects are written in place unless the target lives in a scene or the node is a bare name.
    // Even a bare value makes a new object when the class is no asset and can be created; it then
    // fills the first positional field.
    if (!isInScene && (!isName || (!isAsset && target.ReadType().CanCreate()))) return NewObject(node, target, meaning);
    if (node.Text().empty()) return nullptr;

    if (resolver && !isAsset) {
        if (const auto found = resolver(node, target); !found.empty()) return found.front();
    }
    const auto fits = [&](Object* object) { return target.Cast(object) != nullptr; };
    if (Ref<Object> loaded = Assets::Untyped::Load(target.Id(), fits, node.Text())) return loaded;
    // What is left is a class that cannot be created itself, with no scope to look in. Its bare
    // text is then taken for a kind, so "Burn" means the same as `!Burn {}`.
    if (isAsset || isInScene || resolver) node.Fail("there is no " + target.Name() + " named \"" + node.Text() + "\"");
    return NewObject(node.WithEntries({}).WithTag(node.Text()), target, meaning);
}

/// Asset keys that were left out become empty ones, which is what their readers expect.
void FillBlanks(const TypeInfo& type, void* value) {
    for (const FieldInfo& field : type.Fields()) {
        void* address = field.IsState() && field.Type->Kind() == TypeKind::Reference ? field.Address(value) : nullptr;
        if (!address || field.Type->GetObject(address)) continue;
        const TypeInfo& target = field.Type->Element().ReadType();
        const bool isKey = target.Fields().size() == 1 && target.Fields()[0].Attribute<HoldsAssetKey>();
        if (isKey && target.CanCreate() && !target.IsA(TypeOf<Asset>()))
            field.Type->SetObject(address, target.Create());
    }
}

// The order matters: the given fields first, then the check for required ones, then the blanks,
// and last the hook, which thus sees the value complete. A required field that is written as null
// counts as given.
void FillFields(const ContentNode& node, const TypeInfo& type, void* value, Meaning meaning) {
    const ContentNode fields = AsFieldMap(node, type);
    std::vector<const FieldInfo*> given;
    for (const auto& [name, item] : fields.Entries()) {
        const FieldInfo* field = FindContentField(type, name.Text());
        if (!field) name.Fail(type.Name() + " has no field \"" + name.Text() + "\"");
        given.push_back(field);
        const Meaning ofField = meaning.With(*field);
        At(name, [&] {
            field->Modify(value, [&](void* member) {
                // The field's own converter steps aside for a row reference, for null and for a
                // type with a registered converter, all of which Read handles.
                if (field->OwnConverter && !ofField.Row && !item.IsNull() && !converters.contains(field->Type)) {
                    ReadThroughForm(item, *field->OwnConverter, member, ofField);
                } else {
                    Read(item, *field->Type, member, ofField);
                }
            });
        });
    }
    for (const FieldInfo& field : type.Fields()) {
        if (field.Has(FieldFlags::Required) && std::ranges::count(given, &field) == 0) {
            node.Fail(type.Name() + " needs its field \"" + std::string(field.Name) + "\"");
        }
    }
    FillBlanks(type, value);
    At(node, [&] { type.RunAfterRead(value); });
}

void Read(const ContentNode& node, const TypeInfo& type, void* value, Meaning meaning) {
    // Null resets a value, but an Object goes on to FillFields, which treats null as an empty map.
    // A tagged null is not reset either, since its tag may name a class.
    if (node.IsNull() && node.Tag().empty() && type.Kind() != TypeKind::Object) return type.Reset(value);
    if (const auto own = converters.find(&type); own != converters.end()) {
        return At(node, [&] { own->second(node, value); });
    }
    meaning = meaning.With(type);
    // A value marked as a row skips its type's converter, so that the reader for its kind can look
    // the row up.
    if (type.GetConverter() && !meaning.Row) {
        return At(node, [&] { ReadThroughForm(node, *type.GetConverter(), value, meaning); });
    }
    switch (type.Kind()) {
        case TypeKind::Bool: *static_cast<bool*>(value) = node.AsBool(); return;
        case TypeKind::Integer: return ReadInteger(node, type, value, meaning);
        case TypeKind::Float:
            if (!type.SetFloat(value, node.AsDouble())) node.Fail(node.Text() + " is out of range");
            return;
        case TypeKind::String: return ReadString(node, *static_cast<std::string*>(value), meaning);
        case TypeKind::Enum: return ReadEnum(node, type, value);
        case TypeKind::Optional: type.Resize(value, 1); return Read(node, type.Element(), type.At(value, 0), meaning);
        case TypeKind::List: return ReadList(node, type, value, meaning);
        case TypeKind::Set: return ReadSet(node, type, value, meaning);
        case TypeKind::Map: return ReadMap(node, type, value, meaning);
        case TypeKind::Reference: return type.SetObject(value, ReadReference(node, type.Element(), meaning));
        case TypeKind::Struct:
        case TypeKind::Object: return FillFields(node, type, value, meaning);
    }
}

}  // namespace

void ReadContentValue(const ContentNode& node, const TypeInfo& type, void* value) {
    Read(node, type, value, {});
}

// Read is bypassed, so the attributes of the type itself have to be added here. A converter must
// fall back on this and not on ReadContentValue, which would call the same converter again without
// end.
void ReadContentFields(const ContentNode& node, const TypeInfo& type, void* value) {
    FillFields(node, type, value, Meaning().With(type));
}

Ref<Object> ReadContentObject(const ContentNode& node, const TypeInfo& type) {
    return NewObject(node, type, {});
}

void SetContentConverter(const TypeInfo& type, std::function<void(const ContentNode&, void*)> read) {
    converters[&type] = std::move(read);
}

// "Max_Speed 2" becomes "maxspeed2". The letters are unsigned because std::isalnum is undefined
// for negative values.
std::string FoldedName(std::string_view name) {
    std::string folded;
    for (const unsigned char letter : name) {
        if (std::isalnum(letter)) folded += static_cast<char>(std::tolower(letter));
    }
    return folded;
}

bool SameFoldedName(std::string_view name, std::string_view folded) {
    size_t at = 0;
    for (const unsigned char letter : name) {
        if (!std::isalnum(letter)) continue;
        if (at == folded.size() || folded[at] != static_cast<char>(std::tolower(letter))) return false;
        ++at;
    }
    // Rejects a name that ends early: "Max" against "maxspeed" stops at 3 of 8.
    return at == folded.size();
}

const FieldInfo* FindContentField(const TypeInfo& type, std::string_view name) {
    const std::string folded = FoldedName(name);
    const FieldInfo* found = nullptr;
    // The last match, so that a class's own field hides an inherited one that differs only in case.
    for (const FieldInfo& field : type.Fields()) {
        // A JsonKey has to match letter for letter, unlike the field's name.
        if (field.IsState() && (SameFoldedName(field.Name, folded) || field.JsonKey == name)) found = &field;
    }
    return found;
}

ContentNode AsFieldMap(const ContentNode& node, const TypeInfo& type) {
    if (node.IsMap()) return node;
    if (node.IsNull()) return node.WithEntries({});

    const auto fields = PositionalFields(type);
    // For fields X and Y, `[1, 2]` becomes `{X: 1, Y: 2}`. If the one positional field is itself a
    // list, the whole node is its value, so `[1, 2]` is not spread out.
    const bool fillsOneList = fields.size() == 1 && fields[0]->Type->Kind() == TypeKind::List;
    const auto items = node.IsList() && !fillsOneList ? node.Items() : std::vector{node.WithTag("")};
    if (items.size() > fields.size()) {
        node.Fail(type.Name() + " takes at most " + std::to_string(fields.size()) + " values without their names");
    }
    std::vector<ContentNode::Entry> entries;
    // The name is made from its item, so an error in a field is reported at the line of that item.
    // Fields beyond the last item are not mentioned.
    for (size_t i = 0; i < items.size(); ++i)
        entries.emplace_back(items[i].WithText(std::string(fields[i]->Name)), items[i]);
    return node.WithEntries(std::move(entries));
}

// Scopes form a chain through `outer`, so they must end in the reverse order of their start;
// otherwise an ended scope's resolver would be put back.
ReferenceScope::ReferenceScope(Resolver inner) : outer(std::exchange(resolver, std::move(inner))) {}

ReferenceScope::~ReferenceScope() {
    resolver = std::move(outer);
}

}  // namespace Quorvel
