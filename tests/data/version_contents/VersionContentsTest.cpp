/*
 * Tables are taken through JSON, a text form, hashes, a cache folder and save files, and the
 * results are mostly compared as exact text. The fixture gives a test its own temporary folder.
 * Repository loads and saves player tables there, while Build makes content from differences that
 * say whether a table comes from the bundle, the server or the cache. A successful Build also
 * leaves its tables and their hashes in the folder, where LocalHashes and later builds find them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/version_contents/DataRepository.h"
#include "data/version_contents/LocalVersionContent.h"
#include "data/version_contents/TableStore.h"
#include "data/version_contents/ValueTypes.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/GzipHelper.h"
#include "runtime/Json.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using Operation = VersionContentDifferenceOperation;

// A Selection has to work with a type that is declared but not defined, down to giving the name of
// its table.
struct OnlyDeclaredDefinition;

struct CryptDefinition : VersionContentDefinition {
    Selection<CryptDefinition> Next;
    std::optional<Selection<OnlyDeclaredDefinition>> Guardian;
    IAsset2DKey Icon;

    static void Describe(TypeBuilder<CryptDefinition> type) {
        type.Base<VersionContentDefinition>().Fields(FIELD(Next), FIELD(Guardian), FIELD(Icon));
    }
};
struct TombDefinition : VersionContentDefinition {};

struct Purse : SerializableObjectWithId {
    int Coins = 0;
    static void Describe(TypeBuilder<Purse> type) { type.Base<SerializableObjectWithId>().Fields(FIELD(Coins)); }
};

using CryptTable = SerializableDataTable<CryptDefinition>;

// Written in the exact form that ToJson gives, so whole texts can be compared. Row 10 stands
// before row 3 to show that order is kept, Guardian is absent from the first row, and 5000000000
// does not fit in 32 bits.
const std::string Crypts =
    R"({"Data":{"10":{"Id":10,"Name":"Deep","Next":{"DefinitionId":3},"Icon":{"Asset2DKey":"skull"}},)"
    R"("3":{"Id":3,"Next":{},"Guardian":{"DefinitionId":5000000000},"Icon":{"Asset2DKey":""}}}})";

class VersionContents : public testing::Test {
protected:
    VersionContents() {
        RegisterDefinitions<CryptDefinition, TombDefinition>();
        folder = testing::TempDir() + "tables-XXXXXX";
        // mkdtemp overwrites the six X's in place, so folder holds the real name afterwards.
        mkdtemp(folder.data());
    }
    ~VersionContents() override {
        // Writes still under way have to finish before the folder is removed. What a failed batch
        // left pending is dropped, so that it does not reach the next test.
        Files::Flush();
        TableStore::DiscardPending();
        std::filesystem::remove_all(folder);
    }

    Ref<ADataRepository<Purse>> Repository(const std::string& table) {
        const auto repository = Make<ADataRepository<Purse>>(Make<DataProvider<Purse>>(folder, table));
        repository->Load().Result();
        return repository;
    }

    static void AddAndSave(ADataRepository<Purse>& repository) {
        repository.Add(Make<Purse>());
        // The save counts as complete for its caller even inside a batch, before the file exists,
        // so a write that fails later shows in the log and not in this task.
        EXPECT_TRUE(repository.Save().IsCompleted());
    }

    // The bundle holds the hashes and the crypt table. Other names fail like a missing file, so
    // tombs cannot be taken from it.
    static Task<std::string> Baked(std::string name) {
        if (name == "Hashes") co_return R"({"Hashes":{"CryptDefinition":"BAKED"}})";
        if (name == "CryptDefinitions") co_return Crypts;
        throw FileNotFoundException(name);
    }

    Ref<VersionContent> Build(LocalVersionContent::Differences differences, BakedDataLoader loader = Baked) {
        const auto build = LocalVersionContent::FromDifferences(folder, loader, AllowedDefinitionTypes(), differences);
        return build.Result()->ToVersionContent(7);
    }

    Ref<SerializableHashesTable> LocalHashes() {
        return LocalVersionContent::PrepareLocalData(folder, Baked).Result().Local;
    }

    std::string folder;
    Diagnostics::Capture log;
    SteppedRun run{1};
};

TEST_F(VersionContents, TablesKeepTheirOrderAndFormThroughJsonAndText) {
    const auto table = FromJson<CryptTable>(Crypts);
    EXPECT_EQ(table->Get(3)->Guardian, 5'000'000'000);
    EXPECT_EQ(ToJson(*ISerializableDataTable::FromString(CryptTable::ToString(*table), TypeOf<CryptTable>())), Crypts);
    EXPECT_EQ(CryptTable::GetHash(*table), CryptTable::GetHash(Crypts));
    EXPECT_TRUE(CryptTable::GetHash("").starts_with("E3B0C44298FC1C14"));

    EXPECT_EQ(FromJson<Selection<CryptDefinition>>(R"({"Id":42})"), 42);
    EXPECT_TRUE(FromJson<Selection<CryptDefinition>>(R"({"DefinitionId":null})").IsEmpty());
    EXPECT_EQ(TypeOf<Selection<OnlyDeclaredDefinition>>().Attribute<RowReference>()->Table, "OnlyDeclaredDefinition");

    const auto row = Make<CryptDefinition>();
    row->Id = 9;
    // No row has id 9, so both calls log an error and the table stays as it is. Add then replaces
    // the 9 in the row itself with the next free id, 10 + 1 = 11.
    table->Update(row);
    table->Remove(9);
    EXPECT_EQ(log.Errors().size(), 2u);
    table->Add(row);
    EXPECT_EQ(row->Id, 11);
}

TEST_F(VersionContents, ContentAnswersLookupsAndSelections) {
    const std::string tables = R"("CryptDefinition":)" + Crypts + R"(,"TombDefinition":{"Data":{}}},"DataVersion":7})";
    // The $type member is skipped on reading and is not written back.
    const auto content = FromJson<IVersionContent>(R"({"Definitions":{"$type":"x",)" + tables);
    EXPECT_EQ(ToJson(content), R"({"Definitions":{)" + tables);
    EXPECT_THROW(FromJson<IVersionContent>(R"({"Definitions":{"Foo":{}}})"), JsonException);

    std::vector<Ref<TombDefinition>> tombs;
    // A table without rows is still found, but has no first row to give. A type without a table
    // fails with a different exception.
    EXPECT_TRUE(content->TryGetAll(tombs));
    EXPECT_THROW(content->GetFirst<TombDefinition>(), InvalidOperationException);
    EXPECT_THROW(content->GetFirst<Purse>(), KeyNotFoundException);

    TestTables published(Cast<VersionContent>(content));
    published.Add<TombDefinition>(4, "Open");
    EXPECT_EQ(Selection<TombDefinition>(4).Get()->Name, "Open");

    const auto first = content->GetFirst<CryptDefinition>();
    EXPECT_EQ(first->Name, "Deep");
    Ref<CryptDefinition> next;
    EXPECT_TRUE(content->TryGet(first->Next, next));
    EXPECT_EQ(first->Next.Get(), next);
    // Row 3 has an empty Next. GetOrDefault gives null silently and Get gives null with a logged
    // error, which is why the log is checked between the two.
    EXPECT_EQ(next->Next.GetOrDefault(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(next->Next.Get(), nullptr);
    EXPECT_TRUE(
        log.Contains("Failed to access a definition Selection { DefinitionId = 0, IsEmpty = True, DataVersion "
                     "= -1, DataVariant =  } for type CryptDefinition"));
}

TEST_F(VersionContents, OverlappingSavesLeaveTheLastTable) {
    const auto purses = Repository("PurseTable");
    const auto purse = purses->Add(Make<Purse>()).Result();
    purse->Coins = 1000;
    // This save is not waited for, so the two can overlap. Its text is longer than the next one,
    // so a leftover tail would show in the file.
    purses->Save();
    purse->Coins = 5;
    purses->Save().Result();

    EXPECT_EQ(Files::Read(folder + "/PurseTable.json"), R"({"Data":{"1":{"Id":1,"Coins":5}}})");
    // The answer has one entry for each id asked, in that order: null for 99, and the row twice
    // for the repeated 1.
    const auto rows = Repository("PurseTable")->Get({1, 99, 1}).Result();
    EXPECT_TRUE(rows[0] && !rows[1] && rows[2]);
}

TEST_F(VersionContents, ATableFileThatHoldsNoTableOrAnEmptyRowIsDamageNotANewPlayer) {
    EXPECT_TRUE(Make<DataProvider<Purse>>(folder, "Missing")->Load().Result()->Data.empty());
    // A missing file means an empty table, but a file without a usable table must not, or the next
    // save would replace the player's data with an empty one.
    for (const std::string damaged : {"", "  ", "null", R"({"Data":{"1":null}})"}) {
        Files::Write(folder + "/PurseTable.json", damaged);
        EXPECT_THROW(Make<DataProvider<Purse>>(folder, "PurseTable")->Load().Result(), InvalidDataException) << damaged;
        EXPECT_EQ(Files::Read(folder + "/PurseTable.json"), damaged) << "Left for the player to mend";
    }
}

TEST_F(VersionContents, ABatchReachesTheDiskTogetherAndIsRetriedAfterAFailure) {
    const auto first = Repository("First");
    const auto second = Repository("Second");
    {
        const Files::FaultInjection fullDisk([](Files::Step step, const std::string& path) {
            if (step == Files::Step::Write && path.find("Second") != std::string::npos) throw IOException();
        });
        {
            // The batch is handed over when it goes out of scope, so the inner block has to end
            // before the flush, with the fault still in force. The fault hits Second alone, yet
            // First must not reach the disk either.
            const SaveBatch batch;
            AddAndSave(*first);
            AddAndSave(*second);
        }
        Files::Flush();
        MainThread::Pump();
    }
    EXPECT_FALSE(Files::Exists(folder + "/First.json"));
    EXPECT_EQ(log.Errors().size(), 1u);

    {
        const SaveBatch batch;
        // First alone is saved again, but the failed batch comes along: First ends with two rows
        // and Second with the one that did not get written before.
        AddAndSave(*first);
    }
    Files::Flush();
    TableStore::DiscardPending();
    EXPECT_EQ(Repository("First")->Table()->Data.size(), 2u);
    EXPECT_EQ(Repository("Second")->Table()->Data.size(), 1u);
}

TEST_F(VersionContents, TablesComeFromTheBundleTheServerAndThenTheCache) {
    EXPECT_EQ(LocalHashes(), nullptr);
    const auto tombs = Make<SerializableDataTable<TombDefinition>>();
    tombs->Add(Make<TombDefinition>());
    Build({{"CryptDefinition", {Operation::UseBaked, "A"}},
           {"TombDefinition", {Operation::UseProvided, "B", ISerializableDataTable::ToString(*tombs)}}});
    EXPECT_EQ(LocalHashes()->Hashes().at("TombDefinition"), "B");

    // No loader is given, so both tables have to come from the folder.
    const auto content =
        Build({{"CryptDefinition", {Operation::UseLocal}}, {"TombDefinition", {Operation::UseLocal}}}, {});
    EXPECT_EQ(ToJson(*content->FindTable("CryptDefinition")), Crypts);
    EXPECT_EQ(content->GetAll<TombDefinition>().size(), 1u);

    const Settings::Override otherKey("keys.table_cache", "1");
    EXPECT_THROW(LocalVersionContent::FromLocalData(folder, AllowedDefinitionTypes()), Exception);
}

TEST_F(VersionContents, AFailedBuildOrADamagedCacheLeavesNoHashesToTrust) {
    // In turn these are a damaged local file, a table that the bundle lacks, text that holds no
    // table, an operation number that is not accepted, and a path in place of a table name.
    const LocalVersionContent::Differences failures[] = {
        {{"CryptDefinition", {Operation::UseLocal}}},
        {{"TombDefinition", {Operation::UseBaked}}},
        {{"TombDefinition", {Operation::UseProvided, "", "AAAA"}}},
        {{"TombDefinition", {Operation{9}}}},
        {{"../Elsewhere", {Operation::UseLocal}}},
    };
    for (const auto& differences : failures) {
        // A good build opens the round, so the null at its end comes from the failure and not from
        // an empty start.
        EXPECT_EQ(Build({{"CryptDefinition", {}}})->Count(), 1);
        Files::Write(LocalVersionContent::GetFilePath(folder, "CryptDefinition"), "damaged");
        EXPECT_THROW(Build(differences), Exception);
        EXPECT_EQ(LocalHashes(), nullptr);
    }

    const std::string hashesFile = SerializableHashesTable::GetFilePath(folder);
    for (const char* damaged : {"", "null", R"({"Hashes":{"A)"}) {
        Files::Write(hashesFile, damaged);
        EXPECT_EQ(LocalHashes(), nullptr);
        EXPECT_FALSE(Files::Exists(hashesFile));
    }
}

TEST_F(VersionContents, WhatStandsWhereTheCacheKeepsAFileOrAFolderMakesWayForIt) {
    const auto folderAt = [](const std::string& path) {
        std::filesystem::remove_all(path);
        // The inner folder keeps the path from being empty, so a plain remove or a rename onto it
        // would not clear the way.
        std::filesystem::create_directories(path + "/inside");
    };
    const auto fileAt = [](const std::string& path) {
        std::filesystem::remove_all(path);
        std::ofstream(path) << "in the way";
    };
    const std::string table = LocalVersionContent::GetFilePath(folder, "CryptDefinition");
    const std::string hashes = SerializableHashesTable::GetFilePath(folder);
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"a folder for a table", [&] { folderAt(table); }},
        {"a folder for the hashes", [&] { folderAt(hashes); }},
        {"a file for the hashes' folder", [&] { fileAt(SerializableHashesTable::GetFolderPath(folder)); }},
        {"a file for the cache's folder", [&] { fileAt(folder); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        // Hash A is stored before the damage, so finding B afterwards shows that the second build
        // wrote the hashes anew.
        Build({{"CryptDefinition", {Operation::UseBaked, "A"}}});
        damage();
        EXPECT_EQ(Build({{"CryptDefinition", {Operation::UseBaked, "B"}}})->Count(), 1);
        EXPECT_EQ(LocalHashes()->Hashes().at("CryptDefinition"), "B");
        // Without a loader the text has to come from the rewritten cache.
        EXPECT_EQ(ToJson(*Build({{"CryptDefinition", {Operation::UseLocal}}}, {})->FindTable("CryptDefinition")),
                  Crypts);
    }
}

TEST_F(VersionContents, TheGathererJoinsTheBundleAndPrefersVariants) {
    EXPECT_EQ(LocalDataGatherer::GatherAllData(folder), "{}");
    Files::Write(folder + "/a.json", "[ 1 ]");
    Files::Write(folder + "/b.json", "2");
    Files::Write(folder + "/b_x.json", "3");

    // The variant b_x takes the place of b, and contents are copied with their spaces. The request
    // below holds all three files and drops the spaces.
    EXPECT_EQ(LocalDataGatherer::GatherAllDataVariant("_x", folder), R"({"a": [ 1 ],"b_x": 3})");
    const ByteArray zipped = Base64::Decode(LocalDataGatherer::PrepareRequest("1.0", folder)->Data);
    EXPECT_EQ(GzipHelper::Unzip(zipped), R"({"a":[1],"b":2,"b_x":3})");
    // The unzipped text is 23 bytes long, over the limit of 10. Data that is one byte short has to
    // fail too, rather than give a partial result.
    EXPECT_THROW(GzipHelper::Unzip(zipped, 10), FormatException);
    EXPECT_THROW(GzipHelper::Unzip(ByteSpan(zipped).first(zipped.size() - 1)), FormatException);
}

}  // namespace
}  // namespace Tarnwick
