/*
 * Checks how texts are looked up by key and language, and how listeners learn of a language
 * change. A test first places a JSON resource among the content files, then sets a language, which
 * loads the table and runs the listeners. Errors in loading or in a listener are collected for
 * TakeErrors and don't escape SetLanguage.
 */
#include "EngineFixture.h"
#include "engine/localization/Localization.h"
#include "platform/assets/Content.h"

namespace Quorvel {
namespace {

class Localizations : public EngineFixture {
protected:
    static void Resource(std::string json) {
        Content::AddFile("files/Localization/localizations.json", std::move(json));
    }

    LocalizationManager<LocalizationLoader> manager;
};

TEST_F(Localizations, TheChosenLanguageFallsBackToEnglishAndUnknownKeysReadAsThemselves) {
    Resource(R"({"Localization": {"Play": {"en": "Play", "cs": "Hrát"}, "Quit": {"en": "Quit"},
                 "Odd": {"de": "Seltsam"}, "Blank": {"en": "Blank", "cs": ""}}})");
    EXPECT_EQ(manager.Get("Play"), "Play") << "Nothing is loaded before a language is set.";
    manager.SetLanguage("cs");
    EXPECT_EQ(manager.Get("Play"), "Hrát");
    EXPECT_EQ(manager.Get("Quit"), "Quit");
    EXPECT_EQ(manager.Get("Blank"), "") << "An empty text counts as there.";
    EXPECT_EQ(manager.Get("Odd"), std::nullopt) << "Neither the language nor English: no text, not the key.";
    EXPECT_EQ(manager.Get("Absent"), "Absent");
}

TEST_F(Localizations, ListenersHearEveryChangeAndAFailingOneStopsNoOther) {
    Resource(R"({"localization": {}})");
    const Guid first = Guid::NewGuid();
    const Guid second = Guid::NewGuid();
    int heard = 0;
    manager.OnLangugeChangeRegistration(first, [] { throw FormatException(); });
    manager.OnLangugeChangeRegistration(second, [&] { ++heard; });
    // An id can be registered once. The refused callback doesn't replace the first one, which goes
    // on counting.
    EXPECT_THROW(manager.OnLangugeChangeRegistration(second, [] {}), Exception);
    manager.SetLanguage("en");
    // Setting the same language again still notifies: two rounds give two counts and two errors
    // from the failing listener.
    manager.SetLanguage("en");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(TakeErrors().size(), 2u);
    manager.OnLaguageChangeUnregister(first);
    // An id that was never registered is ignored.
    manager.OnLaguageChangeUnregister(Guid::NewGuid());
    manager.SetLanguage("cs");
    EXPECT_EQ(heard, 3);
}

TEST_F(Localizations, AMalformedResourceLeavesEveryKeyAsItself) {
    Resource(R"({"localization": {"Play": null, "Quit": {"en": "Quit"}}})");
    manager.SetLanguage("en");
    EXPECT_EQ(manager.Get("Quit"), "Quit");
    EXPECT_EQ(TakeErrors().size(), 1u);
    // One null entry spoils the whole table, so the well-formed Quit entry is lost as well.
    EXPECT_EQ(LocalizationLoader().Get("en").size(), 0u);
    TakeErrors();
}

}  // namespace
}  // namespace Quorvel
