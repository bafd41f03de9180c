/*
 * Turns path text into steps and walks them over the live stats records and their defaults side by
 * side. Parse splits the text, takes the roots from the first cache that accepts the first
 * segment, and builds a filter from a bracketed condition. The resulting path then yields either
 * its roots or, through AddProperties and TryGetProperty, the last property together with the two
 * records that hold it. An unmet condition drops a record without an exception, whereas an unknown
 * property throws.
 */
#include "battle/abilities/PropertiesPath.h"

#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

bool LogWarningAndReturnFalse(const std::string& text) {
    Log::Warning("PropertiesPath: " + text);
    return false;
}

template <class T>
bool EqualsNumber(const void* value, const std::string& text, const char* typeName) {
    // Text that doesn't parse as T counts as unequal, so the filter turns the record away. Floats
    // are compared exactly, with no tolerance.
    const auto number = TryParse<T>(text);
    if (!number) return LogWarningAndReturnFalse("Cannot parse '" + text + "' as " + typeName + ".");
    return *static_cast<const T*>(value) == *number;
}

bool CheckEquality(const TypeInfo& type, const void* value, const std::string& text) {
    if (type == TypeOf<int32_t>()) return EqualsNumber<int32_t>(value, text, "int");
    if (type == TypeOf<float>()) return EqualsNumber<float>(value, text, "float");
    if (type == TypeOf<std::string>()) return Text::EqualsIgnoreCase(*static_cast<const std::string*>(value), text);
    if (type.Kind() == TypeKind::Enum && type.Names()) return type.Names()->TryParse(text) == type.GetInteger(value);
    return LogWarningAndReturnFalse(Format("'=' operation not implemented for type {0}.", type.Name()));
}

bool CheckContains(const TypeInfo& type, const void* value, const std::string& text) {
    if (type != TypeOf<std::vector<std::string>>()) {
        return LogWarningAndReturnFalse(Format("':' operation not implemented for type {0}.", type.Name()));
    }
    // Matches whole elements and minds case, unlike '=' on a string.
    return std::ranges::count(*static_cast<const std::vector<std::string>*>(value), text) > 0;
}

/// "name=value" or "name:value", split at the last operator. Anything else is no condition.
PropertyFilter ParseCondition(const std::string& condition) {
    // "Level=3" gives at = 5, name "Level" and text "3". With no operator, or with nothing before
    // it, the returned filter is empty, and Accepts then passes every record.
    const size_t at = condition.find_last_of("=:");
    if (at == std::string::npos || at == 0) return {};
    const auto check = condition[at] == '=' ? CheckEquality : CheckContains;
    // The closure owns copies of the name and text, since it outlives the parse. An absent record
    // or an unknown property fails the condition.
    return [check, name = condition.substr(0, at), text = condition.substr(at + 1)](const RecordView& record) {
        const FieldInfo* property = record ? record.FindProperty(name) : nullptr;
        bool holds = false;
        if (property)
            property->Read(record.Address, [&](const void* value) { holds = check(*property->Type, value, text); });
        return holds;
    };
}

PropertiesPath::PathStep ParseSegment(const std::string& piece) {
    const size_t open = piece.find('[');
    if (open == std::string::npos) return {piece};
    const size_t close = piece.rfind(']');
    if (close == std::string::npos || close < open) {
        LogWarningAndReturnFalse("Missing final bracket in condition " + piece);
        return {piece};
    }
    // For "Shot[Id=Fire]", open is 4 and close is 12, so the name is "Shot" and the 7 characters
    // from 5 on, "Id=Fire", form the condition. Text after the last bracket is dropped.
    return {piece.substr(0, open), ParseCondition(piece.substr(open + 1, close - open - 1))};
}

std::vector<PropertiesPath::PathStep> ParseSegments(const std::string& path) {
    std::vector<PropertiesPath::PathStep> steps;
    std::string piece;
    // The added '/' flushes the last piece. Empty pieces are skipped, so "/A//B/" gives A and B.
    // Spaces go and slashes split inside brackets too, so a condition's text can contain neither.
    for (const char character : path + '/') {
        if (character == '/' && !piece.empty()) steps.push_back(ParseSegment(std::exchange(piece, {})));
        if (character != '/' && character != ' ') piece += character;
    }
    return steps;
}

}  // namespace

RecordView::RecordView(const Ref<Object>& object) : Owner(object) {
    if (!object) return;
    Type = &TypeOf(*object);
    Address = AddressOf(*object);
}

// Needs a view that holds a record, as Type is dereferenced unchecked; callers test the view
// first.
const FieldInfo* RecordView::FindProperty(std::string_view name) const {
    // A class that gives a base's field a setter lists it again, after the base's fields.
    const auto fields = Type->Fields();
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        if (Text::EqualsIgnoreCase(field->Name, name)) return &*field;
    }
    return nullptr;
}

RecordView RecordView::Follow(const FieldInfo& property) const {
    const TypeInfo& type = *property.Type;
    RecordView next;
    if (type.Kind() == TypeKind::Reference) {
        property.Read(Address, [&](const void* reference) { next = type.GetObject(reference); });
        return next;
    }
    // A record stored by value has no reference of its own, so the view keeps the enclosing owner
    // alongside an address inside it.
    next.Owner = Owner;
    next.Type = &type;
    next.Address = property.Address(Address);
    // Unwraps the optional, so that the next step sees the record itself. An empty one leaves a
    // null address, which makes the view absent.
    if (next.Address && type.Kind() == TypeKind::Optional) {
        next.Type = &type.Element();
        next.Address = type.Count(next.Address) > 0 ? type.At(next.Address, 0) : nullptr;
    }
    return next;
}

std::vector<Ref<Object>> PropertiesPath::GetTargets() const {
    auto targets = InitialObjects.Objects;
    std::erase_if(targets, [this](const Ref<Object>& root) { return !ObjectPathStep.Accepts(root); });
    return targets;
}

std::vector<TargetContext> PropertiesPath::GetProperties() const {
    std::vector<TargetContext> found;
    for (size_t i = 0; i < InitialObjects.Objects.size(); ++i) {
        const RecordView root = InitialObjects.Objects[i];
        if (ObjectPathStep.Accepts(root)) AddProperties(root, InitialObjects.DefaultObjects[i], found);
    }
    return found;
}

void PropertiesPath::AddProperties(const RecordView& root, const RecordView& defaultRoot,
                                   std::vector<TargetContext>& found) const {
    if (PropertyPathSteps.empty()) throw InvalidOperationException("The path " + PathString + " names no property.");
    const std::string& key = PropertyPathSteps.front().PropertyName;
    // The list already holds the finds of earlier roots, so success for this root is judged by
    // growth.
    const size_t before = found.size();

    std::vector<std::string> absent;
    // Only the first step is expanded: if key K groups A and B, K/X is resolved as A/X and B/X. A
    // key without a group stands for itself.
    for (const auto& member : InitialObjects.KeyToPropertyGroups.GetOr(key, {key})) {
        try {
            if (auto context = TryGetProperty(root, defaultRoot, member)) found.push_back(std::move(*context));
        } catch (const AbsentRecordException&) {
            absent.push_back(member);
        }
    }
    if (absent.empty()) return;
    // With at least one find, absent members only cause a warning; with none, the whole call
    // fails.
    if (found.size() == before) throw AbsentRecordException();

    std::vector<std::string> names;
    for (const auto& step : PropertyPathSteps) names.push_back(step.PropertyName);
    Log::Warning("Some parts of paths were not found: " + JoinValues(",", absent) +
                 " in original path: " + JoinValues("/", names) + ".");
}

std::optional<TargetContext> PropertiesPath::TryGetProperty(RecordView record, RecordView defaultRecord,
                                                            const std::string& firstName) const {
    // The loop ends by returning at the last step, so it relies on AddProperties having refused an
    // empty path.
    for (size_t i = 0;; ++i) {
        // The filter comes before the absence test: an absent record under a condition is skipped
        // quietly, and without one it throws.
        if (!PropertyPathSteps[i].Accepts(record)) return {};
        if (!record) throw AbsentRecordException();

        const FieldInfo* property = record.FindProperty(i == 0 ? firstName : PropertyPathSteps[i].PropertyName);
        if (!property) throw InvalidOperationException("The property at path " + PathString + " can't be found.");
        // A record may be reached through a getter alone: it is changed in place.
        const bool isLast = i + 1 == PropertyPathSteps.size();
        if (property->Has(FieldFlags::ReadOnly) && (isLast || property->Type->Kind() != TypeKind::Reference)) {
            throw InvalidOperationException(
                Format("The property {0} at path {1} isn't readable or writeable.", property->Name, PathString));
        }
        if (isLast) return TargetContext{property, record, defaultRecord};

        // Checked only when the walk goes on, so the returned default record may itself be absent.
        if (!defaultRecord) throw NullReferenceException();
        record = record.Follow(*property);
        // The property found on the live record is also applied to the default's address, so both
        // must have the same type at each step.
        defaultRecord = defaultRecord.Follow(*property);
    }
}

void PropertiesPathBuilder::RegisterDefaultObjectCache(Ref<Object> object, Ref<Object> defaultObject,
                                                       PropertyGroups groups) {
    // This cache accepts every segment, so any cache registered after it is never asked.
    objectCaches.push_back(
        std::make_unique<SingleObjectCache>(std::move(object), std::move(defaultObject), std::move(groups)));
}

void PropertiesPathBuilder::RegisterNamedObjectCache(std::string name, Ref<Object> object, Ref<Object> defaultObject,
                                                     PropertyGroups groups) {
    IObjectCache::Roots roots{{std::move(object)}, {std::move(defaultObject)}, std::move(groups)};
    objectCaches.push_back(std::make_unique<NamedObjectCache>(std::move(name), [roots] { return roots; }));
}

std::optional<PropertiesPath> PropertiesPathBuilder::Parse(const std::string& definitionPath) const {
    PropertiesPath path;
    path.PathString = definitionPath;
    auto& steps = path.PropertyPathSteps = ParseSegments(definitionPath);
    const std::string first = steps.empty() ? "" : steps.front().PropertyName;

    for (const auto& cache : objectCaches) {
        if (!cache->Contains(first)) continue;
        path.InitialObjects = cache->GetInitialObjects(first);
        // A named root uses up the first step, and its condition then tests the roots.
        // "Horde/Projectile/BulletCount" keeps two property steps if a cache is named "Horde", but
        // all three if the segment is a property of the root. A path of just a root name keeps
        // none: GetTargets works, while GetProperties throws for an accepted root.
        if (!cache->IsInitialSegmentProperty() && !steps.empty()) {
            path.ObjectPathStep = steps.front();
            steps.erase(steps.begin());
        }
        return path;
    }
    Log::Warning(Format("No object cache matches path segment {0}", first));
    return {};
}

}  // namespace Tarnwick
