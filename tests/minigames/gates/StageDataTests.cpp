#include <gtest/gtest.h>

#include "framework/serialization/JsonSerializer.h"
#include "minigames/gates/StageData.h"
#include "platform/assets/Content.h"

namespace Tarnwick::Gates {
namespace {

std::string StageFile(int number) {
    return Content::ReadText("files/GateStages/stage" + std::to_string(number) + ".json").value_or("");
}

TEST(GatesStageData, EveryShippedStageParsesIntoACourseWithAFinish) {
    for (int number = 0; number <= 10; ++number) {
        SCOPED_TRACE(number);
        const auto stage = StageModel::Parse(StageFile(number));
        ASSERT_FALSE(stage->Segments.empty());
        EXPECT_FALSE(stage->IsEndless);
        EXPECT_FLOAT_EQ(stage->Movement, 9);
        EXPECT_EQ(stage->Duration, TimeSpan::FromSeconds(80));
        bool finished = false;
        for (const auto& segment : stage->Segments) {
            ASSERT_TRUE(segment);
            if (segment->Finish) finished = !segment->Finish->Steps.empty();
        }
        EXPECT_TRUE(finished);
    }
}

}  // namespace
}  // namespace Tarnwick::Gates
