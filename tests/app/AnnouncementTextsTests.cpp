// The wave announcements' texts, in every language, against what comes when their countdown ends.
#include <gtest/gtest.h>

#include <string>

#include "app/Modules.h"
#include "platform/assets/TextFiles.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class AnnouncementTexts : public SceneFixture {
protected:
    static void SetUpTestSuite() { RegisterModules(); }
};

struct Counted {
    std::string_view key;
    bool countsDown;
};

// An announcement counts down only to what comes once it has shown for its three seconds: a marked group of demons, a
// boss after its warning, the guardians after their banner. A gold rush and an objective wave have begun by the time
// theirs shows, and their countdown to nothing read "Gold rush! Grab all you can! 0" as the rush went on.
TEST_F(AnnouncementTexts, CountDownOnlyToWhatComesWhenTheCountEnds) {
    const Counted announcements[] = {
        {"UI/States/Battle/Announcement/BigWaveAnnouncement", true},
        {"UI/States/Battle/Announcement/EliteWaveAnnouncement", true},
        {"UI/States/Battle/Announcement/BossWaveAnnouncement", true},
        {"UI/States/Battle/Announcement/ObjectiveGuardianAnnouncement", true},
        {"UI/States/Battle/Announcement/GoldRushWaveAnnouncement", false},
        {"UI/States/Battle/Announcement/ObjectiveWaveAnnouncement", false},
    };
    for (const std::string& language : TextFiles::Languages()) {
        const auto& texts = TextFiles::Of(language);
        for (const auto& [key, countsDown] : announcements) {
            const auto text = texts.find(std::string(key));
            if (text == texts.end()) {
                EXPECT_NE(language, TextFiles::BaseLanguage) << key << " has no English text.";
                continue;
            }
            EXPECT_EQ(text->second.Text().find("{timer}") != std::string::npos, countsDown)
                << key << " in " << language << ": \"" << text->second.Text() << "\"";
        }
    }
}

}  // namespace
}  // namespace Tarnwick
