/*
 * Runs stage JSON through StageModel::Parse and checks the model that comes out. One test reads
 * the numbered stage files from the content folder, the other builds one-action stages in memory
 * to check how an operation is read.
 */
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
            // The last segment with a finish decides, since a later one overwrites the flag; a
            // finish without steps does not count.
            if (segment->Finish) finished = !segment->Finish->Steps.empty();
        }
        EXPECT_TRUE(finished);
    }
}

TEST(GatesStageData, AnOperationIsReadByItsNameOrItsNumber) {
    const struct {
        const char* ops;
        SegmentOperation expected;
    } cases[] = {{R"("Mul")", SegmentOperation::Mul},
                 {"4", SegmentOperation::Mul},
                 {R"("Sqrt")", SegmentOperation::Sqrt},
                 {"1", SegmentOperation::Battle},
                 {nullptr, SegmentOperation::None}};
    for (const auto& row : cases) {
        // A null row leaves the key out altogether, so the action is just {"value":3} and has to
        // read as None. "Mul" keeps its JSON quotes while 4 goes in bare, and both give the same
        // operation.
        const std::string ops = row.ops ? std::string(R"(,"ops":)") + row.ops : "";
        SCOPED_TRACE(ops);
        const auto stage = StageModel::Parse(R"({"segments":[{"key":"two","actions":[{"value":3)" + ops + "}]}]}");
        ASSERT_EQ(stage->Segments.size(), 1u);
        ASSERT_EQ(stage->Segments[0]->Actions.size(), 1u);
        EXPECT_EQ(stage->Segments[0]->Actions[0]->Operation, row.expected);
        EXPECT_EQ(stage->Segments[0]->Actions[0]->Value, 3);
    }
}

}  // namespace
}  // namespace Tarnwick::Gates
