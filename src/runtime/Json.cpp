/*
 * Converts values to JSON and back by following their TypeInfo descriptions. Writer builds a tree,
 * TextWriter appends text directly, and Reader fills values from a parsed tree; all three share
 * Walker's stack of steps, which locates errors. The functions at the end make a new walker for
 * each conversion and run it inside Guard, so that a failure leaves as a JsonException with its
 * path. What the writers leave out and how they name classes has to match what Reader does with
 * missing members and "$type", so changes on one side usually need one on the other.
 */
#include "runtime/Json.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <exception>
#include <unordered_set>

#include "runtime/JsonText.h"
#include "runtime/SavedJson.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr std::string_view TypeKey = "$type";
constexpr std::string_view KindKey = "Kind";
constexpr std::string_view MarkerPropertyName = "poly_type";

// Atomic, so that the observer can be replaced while another thread converts. A report loads the
// callback once and tests that copy for null. The two are stored one after the other, so a thread
// may briefly see a new OnError beside an old OnWarning.
std::atomic<decltype(JsonObserver::OnError)> onError;
std::atomic<decltype(JsonObserver::OnWarning)> onWarning;

bool IsTree(const TypeInfo& type) {
    return type == TypeOf<JsonValue>();
}

/// Tracks where in the document the work is. Steps are not undone when an error unwinds, so that it can be located.
class Walker {
public:
    /// Runs the work, and turns any error into a JsonException with the path, which the observer hears of.
    template <class Work>
    auto Guard(Work work) {
        try {
            return work();
        } catch (const JsonException& error) {
            // It was reported where it arose, in a converter with a document of its own.
            const std::string problem = error.Message.substr(0, error.Message.rfind(" Path '"));
            // Joins the path so far to the one inside the converter's own document: "Items[2]" and
            // "Name" give "Items[2].Name", while "Items[2]" and "[0]" give "Items[2][0]". With
            // either side empty there is nothing to separate.
            const bool needsDot = !steps.empty() && !error.Path.empty() && error.Path[0] != '[';
            throw JsonException(problem, Path() + (needsDot ? "." : "") + error.Path, error.InnerException);
        } catch (const std::exception& cause) {
            const JsonException error(cause.what(), Path(), std::current_exception());
            // Has to run while the steps still stand, since both the path and the reported member
            // come from them.
            Report(error);
            throw error;
        }
    }

protected:
    // Key is a view, so its text must live at least as long as the step, and after an error until
    // Guard has built the path. Field keys come from the description; map keys made while writing
    // are parked in `keyTexts` for this.
    struct Step {
        std::string_view Key;
        size_t Index = 0;
        const TypeInfo* Owner = nullptr;  // Set for a member of a described type.
        bool IsItem = false;
    };

    template <class Work>
    void Within(Step step, Work work) {
        // Also what stops an object graph with a cycle: each turn through a member adds a step
        // until the limit is met. The test comes before the push, so the path in the error names
        // the last place that was still allowed.
        if (steps.size() >= JsonValue::MaxDepth) {
            throw InvalidOperationException("The value is nested too deeply, or refers to itself.");
        }
        // When the work throws, the pop is skipped on purpose. A walker that has failed therefore
        // keeps stale steps and must not be used for another conversion.
        steps.push_back(step);
        work();
        steps.pop_back();
    }

    static Step Item(size_t index) { return {.Index = index, .IsItem = true}; }

    // The steps "Items", item 2 and "Name" give "Items[2].Name"; an item at the root gives "[2]"
    // without a leading dot.
    std::string Path() const {
        std::string path;
        for (const Step& step : steps) {
            if (step.IsItem) {
                path += "[" + std::to_string(step.Index) + "]";
            } else {
                path.append(path.empty() ? "" : ".").append(step.Key);
            }
        }
        return path;
    }

    /// Map keys made while writing, kept for as long as a step may show them.
    std::deque<std::string> keyTexts;

private:
    void Report(const JsonException& error) const {
        const auto report = onError.load();
        if (!report) return;
        // Searches from the innermost step outwards, so an error in "Items[2]" is reported under
        // the member "Items" and the class that declares it. Items and map keys have no owner and
        // are passed over; without any member the report carries blanks.
        const auto member = std::find_if(steps.rbegin(), steps.rend(), [](const Step& step) { return step.Owner; });
        if (member == steps.rend()) return report(error, {}, {});
        report(error, member->Key, member->Owner->FullName());
    }

    std::vector<Step> steps;
};

// Each Write call returns a finished subtree, which the caller puts into its own array or object.
// TextWriter makes the same decisions without the tree, so a rule changed here has to change there
// as well.
class Writer : public Walker {
public:
    // Makes the text that stands for a map key. Enum keys go by name where there is a name table,
    // a key whose JSON is a text is used without quotes, and others become their JSON text: 5
    // gives "5", and a described struct gives "{...}", which Reader::ReadMap parses again.
    std::string KeyText(const TypeInfo& type, const void* key) {
        const JsonValue json = Write(type, key, FieldFlags::EnumAsName);
        if (json.IsBool()) return json.AsBool() ? "True" : "False";
        return json.IsString() ? json.AsString() : json.ToString();
    }

    JsonValue Write(const TypeInfo& type, const void* value, FieldFlags flags = FieldFlags::None) {
        // Comes before the kind is looked at, so a converter decides the form even of a type that
        // could be written directly.
        if (const FormConverter* converter = type.GetConverter()) return WriteConverted(*converter, value);
        switch (type.Kind()) {
            case TypeKind::Bool: return *static_cast<const bool*>(value);
            case TypeKind::Integer: return WriteInteger(type, value);
            case TypeKind::Float:
                if (type.Size() == sizeof(float)) return *static_cast<const float*>(value);
                return type.GetFloat(value);
            case TypeKind::String: return *static_cast<const std::string*>(value);
            case TypeKind::Enum: return WriteEnum(type, value, flags);
            case TypeKind::Optional:
                // The flags travel on through optionals, lists, sets and maps, so EnumAsName on a
                // list member names the enum values inside the list.
                return type.Count(value) ? Write(type.Element(), type.At(value, 0), flags) : nullptr;
            case TypeKind::List:
            case TypeKind::Set: return WriteItems(type, value, flags);
            case TypeKind::Map: return WriteMap(type, value, flags);
            case TypeKind::Reference: return WriteReference(type.Element(), type.GetObject(value), flags);
            case TypeKind::Struct:
                if (IsTree(type)) return *static_cast<const JsonValue*>(value);
                if (!type.Shape().Describe) throw NotSupportedException(type.FullName() + " has no description.");
                return WriteMembers(type, value, {});
            case TypeKind::Object: break;
        }
        // The runtime class also stands in as the declared one, so "$type" does not appear merely
        // because the object is of a derived class.
        const Object& object = *type.ObjectAt(value);
        return WriteObject(TypeOf(object), object);
    }

private:
    // The form is a temporary value of the converter's own type, written by that type's
    // description, which may have a converter in turn. The member's flags are not passed on to it.
    JsonValue WriteConverted(const FormConverter& converter, const void* value) {
        const auto form = converter.Form->NewValue();
        converter.ToForm(value, form.get());
        return Write(*converter.Form, form.get());
    }

    static JsonValue WriteInteger(const TypeInfo& type, const void* value) {
        const int64_t number = type.GetInteger(value);
        // GetInteger hands over 64 bits as a signed number whatever the type. An unsigned
        // 18446744073709551615 arrives as -1, and the cast turns it back.
        return type.IsSigned() ? JsonValue(number) : JsonValue(static_cast<uint64_t>(number));
    }

    static JsonValue WriteEnum(const TypeInfo& type, const void* value, FieldFlags flags) {
        const EnumTable* names = type.Names();
        if (names && (names->Style() == EnumStyle::NameInJson || HasFlag(flags, FieldFlags::EnumAsName))) {
            return names->ToString(type.GetInteger(value));
        }
        return WriteInteger(type, value);
    }

    JsonValue WriteItems(const TypeInfo& type, const void* container, FieldFlags flags) {
        JsonValue::Array items;
        items.reserve(type.Count(container));
        // The unused second parameter lets one lambda serve both the index loop and ForEach, which
        // passes two pointers. The index is the count before the push, so the first item is 0.
        const auto add = [&](const void* item, const void* = nullptr) {
            Within(Item(items.size()), [&] { items.push_back(Write(type.Element(), item, flags)); });
        };
        if (type.Kind() == TypeKind::Set) {
            type.ForEach(container, add);
        } else {
            for (size_t i = 0; i < type.Count(container); ++i) add(type.At(container, i));
        }
        return JsonValue(std::move(items));
    }

    JsonValue WriteMap(const TypeInfo& type, const void* map, FieldFlags flags) {
        JsonValue::Members members;
        members.reserve(type.Count(map));
        type.ForEach(map, [&](const void* key, const void* value) {
            // The deque leaves its other strings where they are when one is added or removed at
            // the end, so the steps of outer maps keep valid views while an inner map adds keys.
            // Making the key comes before its step, so a failure there is located from the map
            // itself.
            const std::string& text = keyTexts.emplace_back(KeyText(type.Key(), key));
            Within({text}, [&] { members.push_back({text, Write(type.Element(), value, flags)}); });
            keyTexts.pop_back();
        });
        return JsonValue(std::move(members));
    }

    JsonValue WriteReference(const TypeInfo& declared, const Ref<Object>& object, FieldFlags flags) {
        // An ordinary reference may be null, but a marked item needs a class name in "poly_type",
        // which a null cannot give.
        if (!HasFlag(flags, FieldFlags::MarkedItems)) return object ? WriteObject(declared, *object) : nullptr;

        if (!object) throw InvalidOperationException("A list of marked items cannot hold a null.");
        const TypeInfo& actual = TypeOf(*object);
        // Passing the actual class as the declared one avoids a "$type" due only to the difference
        // between the two, as the marker names the class already.
        JsonValue json = WriteObject(actual, *object);
        json.Set(MarkerPropertyName, actual.Name());
        return json;
    }

    JsonValue WriteObject(const TypeInfo& declared, const Object& object) {
        const TypeInfo& actual = TypeOf(object);
        if (!actual.IsKnown()) throw InvalidOperationException("The type " + actual.FullName() + " is not registered.");
        if (const FormConverter* converter = actual.GetConverter())
            return WriteConverted(*converter, AddressOf(object));

        // The larger enumerator wins, so the wish for a type name can come from the object's class
        // or from the type it is held as. This relies on the order in which Discriminator declares
        // its values.
        const Discriminator discriminator = std::max(actual.GetDiscriminator(), declared.GetDiscriminator());
        JsonValue::Members members;
        // Without a name, Reader::ReadObject creates `declared.ReadType()`. The name can therefore
        // be omitted just when that is the actual class and no discriminator asks for it.
        if (discriminator != Discriminator::WhenNeeded || actual != declared.ReadType()) {
            // The short name will do unless looking it up from the declared type leads to another
            // class; then the full name is written. It has to be the first member, because
            // ReadObject ignores "$type" as a name anywhere else.
            const TypeInfo* namesake = FindType(actual.Name(), &declared);
            members.push_back(
                {std::string(TypeKey), namesake && *namesake != actual ? actual.FullName() : actual.Name()});
        }
        // A class with a "Kind" field of its own keeps it, since adding another would put the key
        // in the object twice.
        if (discriminator == Discriminator::TypeAndKind && !actual.FindField(KindKey)) {
            members.push_back({std::string(KindKey), actual.Name()});
        }
        return WriteMembers(actual, AddressOf(object), std::move(members));
    }

    JsonValue WriteMembers(const TypeInfo& type, const void* owner, JsonValue::Members members) {
        // The hook may change the object, hence the cast and the place before the first field is
        // read.
        type.RunBeforeWrite(const_cast<void*>(owner));
        for (const FieldInfo& field : type.Fields()) {
            if (field.Has(FieldFlags::NotInJson)) continue;
            const auto write = [&](const void* value) {
                if (IsLeftOut(field, value)) return;
                members.push_back({std::string(field.JsonKey), field.OwnConverter
                                                                   ? WriteConverted(*field.OwnConverter, value)
                                                                   : Write(*field.Type, value, field.Flags)});
            };
            // Owner marks this step as a member, which is how Walker::Report finds the class to
            // name. The lambda goes by reference, so it adds to this call's `members`.
            Within({.Key = field.JsonKey, .Owner = &type}, [&] { field.Read(owner, std::ref(write)); });
        }
        return JsonValue(std::move(members));
    }

public:
    // Decides whether a member can be missing from the JSON. It must agree with
    // Reader::ReadMember, which gives a missing member its default or resets it; TextWriter uses
    // the same test.
    static bool IsLeftOut(const FieldInfo& field, const void* value) {
        // A member that keeps its initial value when missing would not read back as zero.
        constexpr auto Written = FieldFlags::AlwaysWritten | FieldFlags::Required | FieldFlags::KeepsInitial;
        if ((field.Flags & Written) != FieldFlags::None) return false;

        const TypeInfo& type = *field.Type;
        // A default replaces the test for zero: with a default of 5, a 5 is left out and a 0 is
        // written, as a missing member would read back as 5.
        if (field.DefaultValue) return ValuesEqual(type, value, field.DefaultValue);
        switch (type.Kind()) {
            case TypeKind::Bool:
            case TypeKind::Integer:
            case TypeKind::Enum: return type.GetInteger(value) == 0;
            // Negative zero compares equal to zero and is left out, while NaN compares unequal and
            // is written.
            case TypeKind::Float: return type.GetFloat(value) == 0;
            case TypeKind::String: return static_cast<const std::string*>(value)->empty();
            case TypeKind::Optional: return type.Count(value) == 0;
            case TypeKind::Reference: return !type.GetObject(value);
            case TypeKind::Struct: return type.IsScalar() && ValuesEqual(type, value, type.NewValue().get());
            // Lists, sets and maps without a default are written even when empty, as are structs
            // that are not scalar.
            default: return false;
        }
    }
};

/// Writes the text that `Writer` and `JsonValue::ToString` together would, without building the tree between them.
class TextWriter : public Walker {
public:
    explicit TextWriter(Formatting formatting) : formatting(formatting) {}

    // Follows Writer::Write case by case, appending to Output instead of returning a value.
    // Nothing is taken back after an error, so Output is usable only when the whole call succeeds.
    void Write(const TypeInfo& type, const void* value, FieldFlags flags = FieldFlags::None) {
        if (const FormConverter* converter = type.GetConverter()) return WriteConverted(*converter, value);
        switch (type.Kind()) {
            case TypeKind::Bool: Output += *static_cast<const bool*>(value) ? "true" : "false"; return;
            case TypeKind::Integer: return WriteInteger(type, value);
            case TypeKind::Float:
                if (type.Size() == sizeof(float)) return WriteScalar(*static_cast<const float*>(value));
                return WriteScalar(type.GetFloat(value));
            case TypeKind::String: return Detail::AppendJsonString(Output, *static_cast<const std::string*>(value));
            case TypeKind::Enum: return WriteEnum(type, value, flags);
            case TypeKind::Optional:
                if (type.Count(value)) return Write(type.Element(), type.At(value, 0), flags);
                Output += "null";
                return;
            case TypeKind::List:
            case TypeKind::Set: return WriteItems(type, value, flags);
            case TypeKind::Map: return WriteMap(type, value, flags);
            case TypeKind::Reference: return WriteReference(type, value, flags);
            case TypeKind::Struct:
                if (IsTree(type))
                    return Detail::AppendJson(Output, *static_cast<const JsonValue*>(value), formatting, depth);
                if (!type.Shape().Describe) throw NotSupportedException(type.FullName() + " has no description.");
                return WriteMembers(type, value, nullptr);
            case TypeKind::Object: break;
        }
        const Object& object = *type.ObjectAt(value);
        WriteObject(TypeOf(object), object, nullptr);
    }

    std::string Output;

private:
    /// Counts the items of an array or object as they are written.
    class Container {
    public:
        Container(TextWriter& writer, char open, char close)
            : writer(writer), close(close), unwinding(std::uncaught_exceptions()) {
            writer.Output += open;
            ++writer.depth;
        }
        // Closes the array or object at the end of the block, and may throw because appending can.
        // If more exceptions are in flight than at construction, the block is being unwound and
        // nothing is appended; comparing counts also works when the writer itself runs during some
        // other unwinding. The depth drops before the line break, so the closing bracket lines up
        // with the line that opened it. An empty container stays "[]" or "{}" on one line.
        ~Container() noexcept(false) {
            if (std::uncaught_exceptions() > unwinding) return;
            --writer.depth;
            if (count > 0) writer.BreakLine();
            writer.Output += close;
        }
        void NextItem() {
            // The comma goes before the second and later items, so none is left over at the end.
            if (count++ > 0) writer.Output += ',';
            writer.BreakLine();
        }
        void NextMember(std::string_view key) {
            NextItem();
            Detail::AppendJsonString(writer.Output, key);
            writer.Output += writer.formatting == Formatting::Indented ? ": " : ":";
        }

    private:
        TextWriter& writer;
        char close;
        int unwinding;
        size_t count = 0;
    };

    void BreakLine() {
        // Two spaces for each level: at depth 2 a new line starts with four. Without indentation
        // nothing is added.
        if (formatting == Formatting::Indented) Output.append(1, '\n').append(depth * 2, ' ');
    }

    // Also takes whole trees. Passing the current depth lets their inner lines indent from this
    // place rather than from the margin.
    void WriteScalar(const JsonValue& json) { Detail::AppendJson(Output, json, formatting, depth); }

    void WriteConverted(const FormConverter& converter, const void* value) {
        const auto form = converter.Form->NewValue();
        converter.ToForm(value, form.get());
        Write(*converter.Form, form.get());
    }

    void WriteInteger(const TypeInfo& type, const void* value) {
        const int64_t number = type.GetInteger(value);
        // The longest results, -9223372036854775808 and 18446744073709551615, have 20 characters,
        // so to_chars cannot run out of room and its error needs no test.
        std::array<char, 24> digits;
        const auto end =
            type.IsSigned()
                ? std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr
                : std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<uint64_t>(number)).ptr;
        Output.append(digits.data(), end);
    }

    void WriteEnum(const TypeInfo& type, const void* value, FieldFlags flags) {
        const EnumTable* names = type.Names();
        if (names && (names->Style() == EnumStyle::NameInJson || HasFlag(flags, FieldFlags::EnumAsName))) {
            return Detail::AppendJsonString(Output, names->ToString(type.GetInteger(value)));
        }
        WriteInteger(type, value);
    }

    void WriteItems(const TypeInfo& type, const void* container, FieldFlags flags) {
        Container items(*this, '[', ']');
        size_t index = 0;
        const auto add = [&](const void* item, const void* = nullptr) {
            Within(Item(index++), [&] {
                items.NextItem();
                Write(type.Element(), item, flags);
            });
        };
        if (type.Kind() == TypeKind::Set) {
            type.ForEach(container, add);
        } else {
            for (size_t i = 0; i < type.Count(container); ++i) add(type.At(container, i));
        }
    }

    void WriteMap(const TypeInfo& type, const void* map, FieldFlags flags) {
        Container members(*this, '{', '}');
        type.ForEach(map, [&](const void* key, const void* value) {
            // The key must be ready before NextMember appends anything, since KeyText may borrow
            // Output for a moment.
            const std::string& text = keyTexts.emplace_back(KeyText(type.Key(), key));
            Within({text}, [&] {
                members.NextMember(text);
                Write(type.Element(), value, flags);
            });
            keyTexts.pop_back();
        });
    }

    // Shortcut for text and integer keys that gives what Writer::KeyText would, without a tree.
    // Types with a converter are kept out of it because the converter decides their form.
    std::string KeyText(const TypeInfo& type, const void* key) {
        if (!type.GetConverter()) {
            if (type.Kind() == TypeKind::String) return *static_cast<const std::string*>(key);
            if (type.Kind() == TypeKind::Integer) {
                std::string digits;
                // Puts an empty string in Output's place, so that WriteInteger writes the digits
                // alone; the second swap restores the text so far.
                std::swap(digits, Output);
                WriteInteger(type, key);
                std::swap(digits, Output);
                return digits;
            }
        }
        // This Writer has steps of its own and no Guard, so an error in it is located by this
        // walker, at the map.
        return Writer().KeyText(type, key);
    }

    void WriteReference(const TypeInfo& type, const void* value, FieldFlags flags) {
        const Ref<Object>& object = type.GetObject(value);
        const TypeInfo& declared = type.Element();
        if (!HasFlag(flags, FieldFlags::MarkedItems)) {
            if (!object) {
                Output += "null";
                return;
            }
            return WriteObject(declared, *object, nullptr);
        }
        if (!object) throw InvalidOperationException("A list of marked items cannot hold a null.");
        const TypeInfo& actual = TypeOf(*object);
        // An unregistered class goes the same way, and Writer::WriteObject refuses it.
        if (!actual.IsKnown() || actual.GetConverter()) {
            // What a converter makes may be no object: the tree says how the marker goes in, or that it cannot.
            return WriteScalar(Writer().Write(type, value, flags));
        }
        const std::string marker = actual.Name();
        WriteObject(actual, *object, &marker);
    }

    /// With a `marker`, the object's "poly_type" member holds it, after all others if it has none of its own.
    void WriteObject(const TypeInfo& declared, const Object& object, const std::string* marker) {
        const TypeInfo& actual = TypeOf(object);
        if (!actual.IsKnown()) throw InvalidOperationException("The type " + actual.FullName() + " is not registered.");
        if (const FormConverter* converter = actual.GetConverter())
            return WriteConverted(*converter, AddressOf(object));

        // The same choices as in Writer::WriteObject, made before anything is appended, because
        // "$type" and "Kind" have to come out ahead of the fields.
        const Discriminator discriminator = std::max(actual.GetDiscriminator(), declared.GetDiscriminator());
        const bool writesType = discriminator != Discriminator::WhenNeeded || actual != declared.ReadType();
        std::string typeName;
        if (writesType) {
            const TypeInfo* namesake = FindType(actual.Name(), &declared);
            typeName = namesake && *namesake != actual ? actual.FullName() : actual.Name();
        }
        const bool writesKind = discriminator == Discriminator::TypeAndKind && !actual.FindField(KindKey);
        // A null pointer means that the member is not written. The names are only borrowed for the
        // length of the call.
        WriteMembers(actual, AddressOf(object), marker, writesType ? &typeName : nullptr,
                     writesKind ? &actual.Name() : nullptr);
    }

    void WriteMembers(const TypeInfo& type, const void* owner, const std::string* marker,
                      const std::string* typeName = nullptr, const std::string* kindName = nullptr) {
        type.RunBeforeWrite(const_cast<void*>(owner));
        Container members(*this, '{', '}');
        if (typeName) {
            members.NextMember(TypeKey);
            Detail::AppendJsonString(Output, *typeName);
        }
        if (kindName) {
            members.NextMember(KindKey);
            Detail::AppendJsonString(Output, *kindName);
        }
        bool isMarked = false;
        for (const FieldInfo& field : type.Fields()) {
            if (field.Has(FieldFlags::NotInJson)) continue;
            const auto write = [&](const void* value) {
                // Returns before NextMember, so a member left out leaves no comma or line break
                // behind.
                if (Writer::IsLeftOut(field, value)) return;
                members.NextMember(field.JsonKey);
                if (marker && field.JsonKey == MarkerPropertyName) {
                    // The marker takes the member's place, as setting it on the written tree would.
                    isMarked = true;
                    return Detail::AppendJsonString(Output, *marker);
                }
                if (field.OwnConverter) return WriteConverted(*field.OwnConverter, value);
                Write(*field.Type, value, field.Flags);
            };
            Within({.Key = field.JsonKey, .Owner = &type}, [&] { field.Read(owner, std::ref(write)); });
        }
        // Reached also when the class has a "poly_type" field that was left out for its value: the
        // flag is set only when that field is really written.
        if (marker && !isMarked) {
            members.NextMember(MarkerPropertyName);
            Detail::AppendJsonString(Output, *marker);
        }
    }

    const Formatting formatting;
    size_t depth = 0;
};

class Reader : public Walker {
public:
    /// With `isSaved`, the text is one that only the game writes: a number or a boolean where text is meant, a member
    /// or key that appears twice, and a value below zero where the description says the game never saves one, are
    /// refused instead of read as some value.
    explicit Reader(bool isSaved = false) : isSaved(isSaved) {}

    void Read(const JsonValue& json, const TypeInfo& type, void* value, FieldFlags flags = FieldFlags::None) {
        // Handled before converters, so for these types a null resets the value and the converter
        // is not asked. For numbers, booleans and enums the null goes on to the conversions below.
        if (json.IsNull() && AcceptsNull(type)) return type.Reset(value);
        if (const FormConverter* converter = type.GetConverter()) return ReadConverted(json, *converter, value);
        switch (type.Kind()) {
            case TypeKind::Bool: *static_cast<bool*>(value) = ToBool(json); return;
            case TypeKind::Integer: return StoreInteger(type, value, ToSavedInteger(json, type, flags));
            case TypeKind::Float:
                if (!type.SetFloat(value, ToFloat(json))) ThrowOutOfRange(type);
                return;
            case TypeKind::String: *static_cast<std::string*>(value) = ReadText(json); return;
            case TypeKind::Enum: return StoreInteger(type, value, NotBelowZero(ToEnum(json, type), flags));
            // Gives the optional a value first, so that the element can be read in place.
            case TypeKind::Optional:
                Resize(type, value, 1);
                return Read(json, type.Element(), type.At(value, 0), flags);
            case TypeKind::List: return ReadList(json.AsArray(), type, value, flags);
            case TypeKind::Set: return ReadSet(json.AsArray(), type, value);
            case TypeKind::Map: return ReadMap(json.AsObject(), type, value, flags);
            case TypeKind::Reference:
                // The new object is held by the reference being set, so one that does not own
                // could not keep it alive.
                if (!type.IsOwning()) throw NotSupportedException("Only a Ref can hold an object that was read.");
                return type.SetObject(value, ReadObject(json, type.Element()));
            case TypeKind::Struct:
                if (IsTree(type)) return void(*static_cast<JsonValue*>(value) = json);
                if (!type.Shape().Describe) throw NotSupportedException(type.FullName() + " has no description.");
                return ReadMembers(json.AsObject(), type, value);
            case TypeKind::Object: break;
        }
        // Fills an object that already exists. Its runtime class is used when registered, so the
        // members of a derived class are read too; otherwise the declared type has to do. Neither
        // "$type" nor "Kind" is looked up here, as there is nothing to create.
        const Object& object = *type.ObjectAt(value);
        const TypeInfo& actual = TypeOf(object).IsKnown() ? TypeOf(object) : type;
        ReadMembers(json.AsObject(), actual, actual.Cast(&object));
    }

    Ref<Object> ReadObject(const JsonValue& json, const TypeInfo& declared) {
        if (json.IsNull()) return nullptr;
        const bool isPolymorphic = declared.GetDiscriminator() != Discriminator::WhenNeeded;
        // Where the class must be named, JSON that is no object yields null instead of an error.
        if (isPolymorphic && !json.IsObject()) return nullptr;

        // "$type" names the class only as the first member; anywhere else the older "Kind" must.
        const auto& members = json.AsObject();
        const bool typeComesFirst = !members.empty() && members.front().Key == TypeKey;
        const JsonValue* name = typeComesFirst ? &members.front().Value : nullptr;
        // "Kind" is consulted only if the declared type asks for a name or its usual class cannot
        // be created. Otherwise a member called "Kind" is ordinary data.
        if (!name && (isPolymorphic || !declared.ReadType().CanCreate())) {
            name = json.Find(KindKey);
            if (!name && json.Find(TypeKey)) {
                throw ArgumentNullException(std::string(KindKey),
                                            "The object has no member 'Kind', and '$type' names a class only first.");
            }
        }
        // A name that is not a text, or is empty, counts as no name, and the usual class is
        // created.
        const bool isNamed = name && name->IsString() && !name->AsString().empty();
        if (!isNamed) return Create(json, declared.ReadType());

        if (const TypeInfo* named = FindClass(name->AsString(), declared)) return Create(json, *named);
        // An unknown class is an error here, while ReadMarkedItem warns about one and skips the
        // item.
        throw ArgumentException("Type of " + name->AsString() + " was not recognized while parsing " + Path());
    }

private:
    static bool AcceptsNull(const TypeInfo& type) {
        if (type.Kind() == TypeKind::Struct) return !type.IsScalar() || IsTree(type);
        // Relies on the order of TypeKind: the kinds declared after Enum accept null, and a kind
        // added there would too without any change here.
        return type.Kind() == TypeKind::String || type.Kind() > TypeKind::Enum;
    }

    /// The text chooses only among the registered classes that the declared type can hold.
    static const TypeInfo* FindClass(const std::string& name, const TypeInfo& declared) {
        const TypeInfo& usual = declared.ReadType();
        // The usual class is tried under its short and full names before the registry is searched.
        // A class that cannot be created counts as not found.
        const TypeInfo* type = name == usual.Name() || name == usual.FullName() ? &usual : FindType(name, &declared);
        return type && type->CanCreate() ? type : nullptr;
    }

    Ref<Object> Create(const JsonValue& json, const TypeInfo& type) {
        Ref<Object> object = type.Create();
        // Goes through Read rather than ReadMembers, so that a converter of the class is
        // respected.
        Read(json, type, AddressOf(*object));
        return object;
    }

    void ReadConverted(const JsonValue& json, const FormConverter& converter, void* value) {
        // A converter that works on the tree gets the JSON node itself, without a copy in between.
        if (IsTree(*converter.Form)) return converter.FromForm(&json, value);
        const auto form = converter.Form->NewValue();
        Read(json, *converter.Form, form.get());
        converter.FromForm(form.get(), value);
    }

    [[noreturn]] static void ThrowOutOfRange(const TypeInfo& type) {
        throw OverflowException("The number is out of the range of " + type.Name() + ".");
    }

    [[noreturn]] static void ThrowUnreadable(const std::string& text, std::string_view as) {
        throw FormatException("Could not convert '" + Text::Substring(text, 0, 64) + "' to " + std::string(as) + ".");
    }

    template <class Number>
    static bool TryParseWhole(const std::string& text, Number& number) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up: "12px" stops early and is refused, and so is a number
        // that does not fit. from_chars accepts no leading blank or plus sign either.
        return error == std::errc() && end == text.data() + text.size();
    }

    // Scalars are also taken from texts, which is how map keys come.

    static bool ToBool(const JsonValue& json) {
        if (!json.IsString()) return json.AsBool();
        // Ignoring case lets the keys "True" and "False" that Writer::KeyText makes be read back.
        if (Text::EqualsIgnoreCase(json.AsString(), "true")) return true;
        if (Text::EqualsIgnoreCase(json.AsString(), "false")) return false;
        ThrowUnreadable(json.AsString(), "a boolean");
    }

    // The result has 128 bits so that the full signed and unsigned 64-bit ranges both fit. Whether
    // the number fits the target is decided later, in StoreInteger.
    static __int128_t ToInteger(const JsonValue& json, const TypeInfo& type) {
        if (json.IsString()) {
            if (int64_t number; TryParseWhole(json.AsString(), number)) return number;
            // Reached for texts above the signed range: 18446744073709551615 fails the first
            // attempt and fits this one.
            if (uint64_t number; TryParseWhole(json.AsString(), number)) return number;
            ThrowUnreadable(json.AsString(), "an integer");
        }
        if (json.IsNumber() && !json.IsInteger()) {
            const double number = json.AsNumber();
            // Negated so that NaN, for which each comparison is false, is refused as well.
            if (!(std::abs(number) <= 0x1p53)) ThrowOutOfRange(type);  // Beyond it, digits were lost.
            // 3.0 is taken as 3, while 3.5 is left to AsWideInteger.
            if (number == std::trunc(number)) return static_cast<int64_t>(number);
        }
        return json.AsWideInteger();
    }

    static double ToFloat(const JsonValue& json) {
        if (!json.IsString()) return json.AsNumber();
        // from_chars also takes "inf" and "nan", so these texts are read as numbers.
        if (double number; TryParseWhole(json.AsString(), number)) return number;
        ThrowUnreadable(json.AsString(), "a number");
    }

    static std::string ToString(const JsonValue& json) {
        // A number or boolean becomes its JSON text, so 12 is read as "12".
        return json.IsNumber() || json.IsBool() ? json.ToString() : json.AsString();
    }

    std::string ReadText(const JsonValue& json) const {
        if (isSaved && !json.IsString()) throw FormatException("Expected a text, not " + json.ToString() + ".");
        return ToString(json);
    }

    __int128_t ToSavedInteger(const JsonValue& json, const TypeInfo& type, FieldFlags flags) const {
        return NotBelowZero(ToInteger(json, type), flags);
    }

    /// Refuses a saved number below zero where the description says that the game never saves one: a count, or a
    /// member of an enumeration such as a tier.
    __int128_t NotBelowZero(__int128_t number, FieldFlags flags) const {
        // The sign is tested at full width before anything is stored. The cast is there because
        // std::to_string has no overload for 128 bits.
        if (isSaved && number < 0 && HasFlag(flags, FieldFlags::NeverNegative)) {
            throw FormatException(std::to_string(static_cast<int64_t>(number)) +
                                  " is below zero, which the game never saves here.");
        }
        return number;
    }

    static __int128_t ToEnum(const JsonValue& json, const TypeInfo& type) {
        if (!json.IsString() || !type.Names()) return ToInteger(json, type);
        const auto number = type.Names()->TryParse(json.AsString(), /*ignoreCase=*/true);
        if (!number) ThrowUnreadable(json.AsString(), type.Name());
        // TryParse gives the 64 bits as a signed number. For an unsigned enum, -1 stands for
        // 18446744073709551615 and must be turned back, or it would count as below zero.
        return type.IsSigned() ? __int128_t{*number} : __int128_t{static_cast<uint64_t>(*number)};
    }

    static void StoreInteger(const TypeInfo& type, void* value, __int128_t number) {
        if (!type.SetInteger(value, number)) ThrowOutOfRange(type);
    }

    static void Resize(const TypeInfo& type, void* container, size_t count) {
        if (type.Resize(container, count)) return;
        throw InvalidOperationException(type.Name() + " cannot hold " + std::to_string(count) + " items.");
    }

    void ReadList(const JsonValue::Array& items, const TypeInfo& type, void* list, FieldFlags flags) {
        // Old items go first, so what the list held before cannot mix with what is read.
        type.Reset(list);
        if (HasFlag(flags, FieldFlags::MarkedItems)) return ReadMarkedList(items, type, list);
        // The full size is set before the first item is read, so the list does not grow while an
        // item is being filled.
        Resize(type, list, items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            Within(Item(i), [&] { Read(items[i], type.Element(), type.At(list, i), flags); });
        }
    }

    void ReadMarkedList(const JsonValue::Array& items, const TypeInfo& type, void* list) {
        const TypeInfo& reference = type.Element();
        for (size_t i = 0; i < items.size(); ++i) {
            Within(Item(i), [&] {
                const Ref<Object> item = ReadMarkedItem(items[i], reference.Element());
                if (!item) return;
                // Grows by one for each item that was really made, so a skipped one leaves no gap:
                // three items with an unknown class in the middle give a list of two. The slot is
                // looked up after the resize, which may move the items. Paths still count
                // positions in the JSON.
                const size_t end = type.Count(list);
                Resize(type, list, end + 1);
                reference.SetObject(type.At(list, end), item);
            });
        }
    }

    Ref<Object> ReadMarkedItem(const JsonValue& json, const TypeInfo& declared) {
        const auto& members = json.AsObject();
        // The marker may stand anywhere among the members, unlike "$type", and the first one
        // counts. "$type" and "Kind" play no part in choosing the class here.
        const auto marker = std::ranges::find(members, MarkerPropertyName, &JsonMember::Key);
        if (marker == members.end()) throw InvalidOperationException("Missing the 'poly_type' property!");

        const std::string name = ToString(marker->Value);
        if (const TypeInfo* type = FindClass(name, declared)) return Create(json, *type);
        if (const auto warn = onWarning.load()) {
            warn("Encountered type that is unknown to this assembly: " + name + ". Skipping.");
        }
        return nullptr;
    }

    void ReadSet(const JsonValue::Array& items, const TypeInfo& type, void* set) {
        type.Reset(set);
        for (size_t i = 0; i < items.size(); ++i) {
            // A new value for each item, so nothing is carried over from the one before. It is
            // inserted only once read completely, because its place in the set depends on its
            // contents.
            const auto item = type.Key().NewValue();
            Within(Item(i), [&] { Read(items[i], type.Key(), item.get()); });
            type.Insert(set, item.get());
        }
    }

    void ReadMap(const JsonValue::Members& members, const TypeInfo& type, void* map, FieldFlags flags) {
        RefuseRepeats(members);
        type.Reset(map);
        // One value serves for the keys in turn; each is read into it before Insert uses it.
        const auto key = type.Key().NewValue();
        const bool keysAreJson = type.Key().Kind() == TypeKind::Struct && !type.Key().IsScalar();
        for (const JsonMember& member : members) {
            Within({member.Key}, [&] {
                const bool isJson = keysAreJson && member.Key.starts_with('{');
                // Keys come as texts and are read by the ordinary rules, so "12" for an integer
                // key goes through ToInteger and gives 12. Only a struct that is not scalar may
                // have its key parsed as JSON, and only if it starts with a brace.
                Read(isJson ? JsonValue::Parse(member.Key) : JsonValue(member.Key), type.Key(), key.get());
                Read(member.Value, type.Element(), type.Insert(map, key.get()), flags);
            });
        }
    }

    /// An exact name wins over one in another case, and of equals the last.
    static const JsonValue* FindMember(const JsonValue::Members& members, const TypeInfo& type, std::string_view key) {
        const JsonValue* inAnotherCase = nullptr;
        // Goes backwards, so the first match met is the last one in the text. One in another case
        // is merely remembered, as an exact one may still follow.
        for (auto member = members.rbegin(); member != members.rend(); ++member) {
            // Equal lengths also make the comparison below cover both keys completely.
            if (member->Key.size() != key.size()) continue;
            if (member->Key == key) return &member->Value;
            if (inAnotherCase || strncasecmp(member->Key.data(), key.data(), key.size()) != 0) continue;
            // A key that exactly matches another field belongs to that field. With fields "id" and
            // "ID" and only "ID" in the JSON, "id" counts as missing.
            const bool isTaken = std::ranges::count(type.Fields(), member->Key, &FieldInfo::JsonKey) > 0;
            if (!isTaken) inAnotherCase = &member->Value;
        }
        return inAnotherCase;
    }

    void ReadMembers(const JsonValue::Members& members, const TypeInfo& type, void* owner) {
        RefuseRepeats(members);
        for (const FieldInfo& field : type.Fields()) {
            // A member that is not state is written to JSON but not read back.
            if (field.Has(FieldFlags::NotInJson) || !field.IsState()) continue;
            Within({.Key = field.JsonKey, .Owner = &type},
                   [&] { ReadMember(FindMember(members, type, field.JsonKey), field, owner); });
        }
        // Runs after the last field, so the hook sees the members complete; an error in any of
        // them means it does not run.
        type.RunAfterRead(owner);
    }

    void ReadMember(const JsonValue* json, const FieldInfo& field, void* owner) {
        // An explicit null counts as missing for a required member.
        if (field.Has(FieldFlags::Required) && (!json || json->IsNull())) {
            throw InvalidOperationException("Required property '" + std::string(field.JsonKey) +
                                            "' not found in JSON.");
        }
        // Returns before Modify, so the member is not touched at all. A null that is present does
        // not stop here and is read like another value.
        if (!json && field.Has(FieldFlags::KeepsInitial)) return;

        const auto read = [&](void* value) {
            // The counterpart of Writer::IsLeftOut: what was omitted as the default or as zero is
            // put back here, also in an object that held something else before.
            if (!json) return field.DefaultValue ? CopyDefault(field, value) : field.Type->Reset(value);
            // The member's converter goes ahead of its type's, and it is handed an explicit null
            // too, which Read might have turned into a reset.
            if (field.OwnConverter) return ReadConverted(*json, *field.OwnConverter, value);
            Read(*json, *field.Type, value, field.Flags);
        };
        field.Modify(owner, std::ref(read));
    }

    void RefuseRepeats(const JsonValue::Members& members) const {
        // Fewer than two members cannot repeat. The comparison is exact, so "id" and "ID" count as
        // different keys.
        if (!isSaved || members.size() < 2) return;
        std::unordered_set<std::string_view> seen;
        for (const JsonMember& member : members) {
            if (!seen.insert(member.Key).second) throw FormatException("The key '" + member.Key + "' appears twice.");
        }
    }

    const bool isSaved;

    /// Each value gets its own copy of a default that is an object.
    static void CopyDefault(const FieldInfo& field, void* value) {
        // A reference that does not own keeps pointing to the default's object.
        CopyValue(*field.Type, field.DefaultValue, value,
                  [](const Ref<Object>& object, bool isOwning) { return isOwning ? CloneObject(*object) : object; });
    }
};

}  // namespace

JsonValue ToJsonValue(const TypeInfo& type, const void* value) {
    Writer writer;
    return writer.Guard([&] { return writer.Write(type, value); });
}

std::string ToJsonText(const TypeInfo& type, const void* value, Formatting formatting) {
    TextWriter writer(formatting);
    writer.Guard([&] { writer.Write(type, value); });
    // Output is a member of the local writer, so it would be copied without the explicit move.
    return std::move(writer.Output);
}

// Reads into the caller's value directly. After an error, it keeps whatever had been read by then.
void ReadJson(const JsonValue& json, const TypeInfo& type, void* value) {
    Reader reader;
    reader.Guard([&] { reader.Read(json, type, value); });
}

Ref<Object> ObjectFromJsonValue(const JsonValue& json, const TypeInfo& type) {
    Reader reader;
    return reader.Guard([&] { return reader.ReadObject(json, type); });
}

Ref<Object> ObjectFromJson(std::string_view text, const TypeInfo& type) {
    return ObjectFromJsonValue(ParseJson(text), type);
}

Ref<Object> ObjectFromSavedJson(std::string_view text, const TypeInfo& type) {
    // Parsed outside Guard, because ParseJson reports its errors itself. A blank text becomes a
    // JSON null, and ReadObject then returns null.
    const JsonValue json = ParseJson(text);
    Reader reader(/*isSaved=*/true);
    return reader.Guard([&] { return reader.ReadObject(json, type); });
}

JsonValue ParseJson(std::string_view text) {
    // The byte order mark is dropped for this test only; Parse gets the text as it came.
    if (Text::IsBlank(Text::WithoutByteOrderMark(text))) return nullptr;
    try {
        return JsonValue::Parse(text);
    } catch (const JsonException& error) {
        // No walk has begun, so there is no member or class to name. The same exception then goes
        // on to the caller.
        if (const auto report = onError.load()) report(error, {}, {});
        throw;
    }
}

void SetJsonObserver(const JsonObserver& observer) {
    onError = observer.OnError;
    onWarning = observer.OnWarning;
}

}  // namespace Quorvel
