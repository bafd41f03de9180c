/*
 * Reads the tables, writes them as JSON with a file of hashes, runs the registered checks and then
 * loads the assets. Meanwhile, hooks in the content options gather the asset and text keys that
 * are read; these are checked last, once reading has filled both lists. Tables, checks, assets and
 * keys are tried one by one in a wrapper that turns an exception into a fault, so a failure does
 * not stop those after it. The census compares the classes that table fields could hold with those
 * the rows do hold.
 */
#include "platform/assets/Bake.h"

#include <fstream>
#include <set>

#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/assets/Tables.h"
#include "platform/assets/TextFiles.h"
#include "runtime/Guards.h"

namespace Quorvel {
namespace {

// A function's static, so that checks can be added during static initialization, whatever the
// order of the files.
std::vector<BakeCheck>& Checks() {
    static auto& checks = *new std::vector<BakeCheck>;
    return checks;
}

/// Which classes the tables could hold, and which they do.
class KindCensus {
public:
    void AddPossible(const TypeInfo& type) {
        // Types can contain one another, so one seen before ends the walk.
        if (!reached.Add(&type)) return;
        if (type.Shape().Element) AddPossible(type.Element());
        for (const FieldInfo& field : type.Fields()) AddPossible(*field.Type);
        // Object is left out, since a field of that type would make the whole registry count as
        // possible.
        if (type.Kind() != TypeKind::Object || type == TypeOf<Object>()) return;
        for (const TypeInfo* kind : RegisteredTypes(&type)) {
            // Neither the declared type nor the one it is read as is counted, so this field does
            // not get them reported as unused.
            if (kind != &type && kind != &type.ReadType() && kind->CanCreate()) kinds.Add(kind);
            AddPossible(*kind);
        }
    }

    void AddUsed(const Object& object) {
        used.insert(&TypeOf(object));
        AddUsed(TypeOf(object), AddressOf(object));
    }

    std::vector<std::string> Unused() const {
        std::vector<std::string> names;
        for (const TypeInfo* kind : kinds) {
            if (!used.contains(kind)) names.push_back(kind->Name());
        }
        return names;
    }

private:
    // Walks the value along its type. References that do not own their object are not followed, so
    // a circle of them cannot trap the walk.
    void AddUsed(const TypeInfo& type, const void* value) {
        if (type.Kind() == TypeKind::Reference) {
            if (const auto object = type.GetObject(value); object && type.IsOwning()) AddUsed(*object);
        } else if (type.Kind() == TypeKind::List || type.Kind() == TypeKind::Optional) {
            for (size_t i = 0; i < type.Count(value); ++i) AddUsed(type.Element(), type.At(value, i));
        } else if (type.Kind() == TypeKind::Map) {
            type.ForEach(value, [&](const void*, void* item) { AddUsed(type.Element(), item); });
        }
        for (const FieldInfo& field : type.Fields()) {
            if (field.IsState()) field.Read(value, [&](const void* member) { AddUsed(*field.Type, member); });
        }
    }

    OrderedSet<const TypeInfo*> reached;
    OrderedSet<const TypeInfo*> kinds;
    std::set<const TypeInfo*> used;
};

class Baker {
public:
    explicit Baker(std::filesystem::path output) : tableFolder(std::move(output) / "tables") {}

    BakeReport Run() {
        Content::Options& options = Content::GetOptions();
        // Puts the options back even after an exception, since the hooks capture this Baker, which
        // is gone once the bake ends.
        const Finally restore([&options, before = options] { options = before; });
        options = {.OnAssetKey = [this](const ContentNode& key) { assetKeys.push_back(key); },
                   .OnTextKey = [this](const ContentNode& key) { textKeys.push_back(key); }};
        // Only what is read now has its keys checked.
        Content::SetRoot(Content::Root());

        WriteTables();
        for (const BakeCheck& check : Checks()) {
            Attempt([&] { check(bakedRows, [this](const std::string& fault) { faults.Add(fault); }); });
        }
        for (const auto& load : Assets::AllLoaders()) {
            Attempt(load);
            ++report.AssetCount;
        }
        CheckAssetKeys();
        Attempt([&] { CheckTexts(); });
        report.Faults = faults.ToVector();
        report.UnusedKinds = census.Unused();
        return report;
    }

private:
    void Attempt(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            // Faults are a set, so a message that comes up twice, say from a bad base that two
            // assets extend, is reported once.
            faults.Add(error.what());
        }
    }

    void Write(std::string_view key, const std::string& json) const {
        const auto path = tableFolder / (std::string(key) + ".json");
        std::filesystem::create_directories(path.parent_path());
        // Flushed within the test, so that a full disk shows here and not in the destructor, which
        // would not report it.
        if (!(std::ofstream(path, std::ios::binary) << json << std::flush))
            throw IOException("Cannot write " + path.string());
    }

    void WriteTables() {
        std::vector<std::pair<std::string, std::string>> written;
        for (const std::string& table : Tables::Names()) {
            Attempt([&] {
                const auto rows = Tables::ReadRows(table, [&](const auto& error) { faults.Add(error.what()); });
                if (const TypeInfo* rowType = FindType(table)) census.AddPossible(*rowType);
                for (const auto& row : rows) census.AddUsed(*row);
                bakedRows[table] = rows;
                report.RowCount += rows.size();
                Write(Tables::AssetKeyOf(table), written.emplace_back(table, Tables::ToJson(table, rows)).second);
            });
        }
        Write(Tables::HashesKey, Tables::HashesJson(written));
    }

    void CheckAssetKeys() {
        // The list is moved out first: Exists may load an asset, and the hook would then add to
        // the list being walked.
        for (const ContentNode& key : std::exchange(assetKeys, {})) {
            Attempt([&] {
                if (!Assets::Exists(key.Text())) key.Fail("there is no asset \"" + key.Text() + "\"");
            });
        }
    }

    void CheckTexts() {
        const auto& base = TextFiles::Of(std::string(TextFiles::BaseLanguage));
        const auto require = [&](const std::string& key, const ContentNode& place) {
            if (!base.contains(key)) faults.Add(place.Where() + ": there is no English text \"" + key + "\"");
        };
        for (const ContentNode& key : textKeys) require(key.Text(), key);
        for (const std::string& language : TextFiles::Languages()) {
            // A translation without a counterpart in the base language is a fault, placed at the
            // translated text.
            for (const auto& [key, text] : TextFiles::Of(language)) require(key, text);
        }
    }

    std::filesystem::path tableFolder;
    BakedRows bakedRows;
    BakeReport report;
    OrderedSet<std::string> faults;
    KindCensus census;
    std::vector<ContentNode> assetKeys;
    std::vector<ContentNode> textKeys;
};

}  // namespace

void AddBakeCheck(BakeCheck check) {
    Checks().push_back(std::move(check));
}

BakeReport Bake(const std::filesystem::path& output) {
    return Baker(output).Run();
}

}  // namespace Quorvel
