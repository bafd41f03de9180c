// Turns the text by which an ability names a stat, such as "Horde/Projectile/BulletCount", into properties of the live
// stats records, each paired with its default record. It walks the records' type descriptions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "runtime/Errors.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

QUORVEL_EXCEPTION(AbsentRecordException, InvalidOperationException, "A record on the path is absent.");

/// A stats record, or a plain record inside one.
struct RecordView {
    RecordView() = default;
    RecordView(const Ref<Object>& object);

    explicit operator bool() const { return Address != nullptr; }
    /// Without regard to case; null when there is none.
    const FieldInfo* FindProperty(std::string_view name) const;
    /// The record that a property holds; absent when it holds none.
    RecordView Follow(const FieldInfo& property) const;

    Ref<Object> Owner;  // The record itself, or the one it lies in.
    const TypeInfo* Type = nullptr;
    void* Address = nullptr;
};

struct TargetContext {
    const FieldInfo* property = nullptr;
    RecordView target;
    RecordView defaultTarget;
};

/// A key that stands for several properties, such as the projectiles of all three evolutions.
using PropertyGroups = OrderedMap<std::string, std::vector<std::string>>;
using PropertyFilter = std::function<bool(const RecordView&)>;

struct PropertiesPath {
    struct PathStep {
        bool Accepts(const RecordView& record) const { return !Filter || Filter(record); }

        std::string PropertyName;
        PropertyFilter Filter;  // Tested on the record that holds the property.
    };

    struct PathInitialObjects {
        std::vector<Ref<Object>> Objects;
        std::vector<Ref<Object>> DefaultObjects;  // Paired by position.
        PropertyGroups KeyToPropertyGroups;
    };

    /// The live roots that pass the first segment's condition.
    std::vector<Ref<Object>> GetTargets() const;
    /// Throws when a property is missing or read-only, or when a record on the way is absent.
    std::vector<TargetContext> GetProperties() const;

    std::string PathString;
    PathInitialObjects InitialObjects;
    PathStep ObjectPathStep;
    std::vector<PathStep> PropertyPathSteps;

private:
    void AddProperties(const RecordView& root, const RecordView& defaultRoot, std::vector<TargetContext>& found) const;
    std::optional<TargetContext> TryGetProperty(RecordView record, RecordView defaultRecord,
                                                const std::string& firstName) const;
};

/// Answers for the roots of the paths whose first segment it accepts.
class IObjectCache {
public:
    using Roots = PropertiesPath::PathInitialObjects;

    virtual ~IObjectCache() = default;
    virtual bool Contains(const std::string& segment) const = 0;
    /// Whether the first segment names a property of the roots, rather than the roots themselves.
    virtual bool IsInitialSegmentProperty() const = 0;
    virtual Roots GetInitialObjects(const std::string& segment) const = 0;
};

/// One root, of which any first segment is a property.
class SingleObjectCache final : public IObjectCache {
public:
    SingleObjectCache(Ref<Object> object, Ref<Object> defaultObject, PropertyGroups groups)
        : roots{{std::move(object)}, {std::move(defaultObject)}, std::move(groups)} {}

    bool Contains(const std::string&) const override { return true; }
    bool IsInitialSegmentProperty() const override { return true; }
    Roots GetInitialObjects(const std::string&) const override { return roots; }

private:
    Roots roots;
};

/// A name, matched exactly, that stands for all of its roots. They are read at each parse.
class NamedObjectCache final : public IObjectCache {
public:
    NamedObjectCache(std::string name, std::function<Roots()> resolve)
        : name(std::move(name)), resolve(std::move(resolve)) {}

    bool Contains(const std::string& segment) const override { return segment == name; }
    bool IsInitialSegmentProperty() const override { return false; }
    Roots GetInitialObjects(const std::string&) const override { return resolve(); }

private:
    std::string name;
    std::function<Roots()> resolve;
};

/// Each key of a map stands for its record. The maps are read at each parse, and must outlive the cache.
template <class T>
class DictionaryObjectCache final : public IObjectCache {
public:
    using Records = OrderedMap<std::string, Ref<T>>;

    DictionaryObjectCache(const Records& objects, const Records& defaultObjects, PropertyGroups groups)
        : objects(objects), defaultObjects(defaultObjects), groups(std::move(groups)) {}

    bool Contains(const std::string& segment) const override { return objects.contains(segment); }
    bool IsInitialSegmentProperty() const override { return false; }
    /// A record without its default is an error.
    Roots GetInitialObjects(const std::string& segment) const override {
        return {{objects.at(segment)}, {defaultObjects.at(segment)}, groups};
    }

private:
    const Records& objects;
    const Records& defaultObjects;
    PropertyGroups groups;
};

/// Finds a path's roots by its first segment, asking its caches in the order of their registration. The maps that it
/// is given are read at each parse, and must outlive it.
class PropertiesPathBuilder {
public:
    template <class T>
    using Records = OrderedMap<std::string, Ref<T>>;

    /// Accepts any first segment, as a property of `object`.
    void RegisterDefaultObjectCache(Ref<Object> object, Ref<Object> defaultObject, PropertyGroups groups);
    /// `name` stands for the one object.
    void RegisterNamedObjectCache(std::string name, Ref<Object> object, Ref<Object> defaultObject,
                                  PropertyGroups groups);

    /// `name` stands for every record of the map.
    template <class T>
    void RegisterNamedObjectCache(std::string name, const Records<T>& objects, const Records<T>& defaults,
                                  PropertyGroups groups) {
        objectCaches.push_back(std::make_unique<NamedObjectCache>(std::move(name), [=, &objects, &defaults] {
            IObjectCache::Roots roots{.KeyToPropertyGroups = groups};
            for (const auto& [key, object] : objects) {
                roots.Objects.push_back(object);
                roots.DefaultObjects.push_back(defaults.at(key));
            }
            return roots;
        }));
    }

    /// Each key of the map stands for its record.
    template <class T>
    void RegisterObjectCache(const Records<T>& objects, const Records<T>& defaults, PropertyGroups groups) {
        objectCaches.push_back(std::make_unique<DictionaryObjectCache<T>>(objects, defaults, std::move(groups)));
    }

    /// None, with a warning, when no cache accepts the first segment.
    std::optional<PropertiesPath> Parse(const std::string& definitionPath) const;

private:
    std::vector<std::unique_ptr<IObjectCache>> objectCaches;
};

}  // namespace Tarnwick
