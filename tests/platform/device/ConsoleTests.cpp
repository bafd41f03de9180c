/*
 * Checks how the console hands a line to its listeners: who hears it when the listeners change
 * during delivery, what doubled braces become, what a nested write does to the outer line, and
 * whether a repeated write allocates. Tests add listeners through the fixture's Listen, which
 * notes their ids, and the fixture removes them at the end. That matters because the listeners
 * hold references to locals of the test, which are gone by then. Echo is off for the length of
 * each test.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/device/Console.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

class ConsoleLines : public testing::Test {
protected:
    ConsoleLines() { Console::SetEcho(false); }
    ~ConsoleLines() override {
        // Ids that a test has already removed are still in the list, so this relies on a second
        // removal doing nothing.
        for (const int id : added) Console::RemoveListener(id);
        Console::SetEcho(true);
    }
    int Listen(Console::Listener listener) { return added.emplace_back(Console::AddListener(std::move(listener))); }

    std::vector<int> added;
};

TEST_F(ConsoleLines, ALineReachesTheListenersThatStoodWhenItWasWrittenWhateverTheyChangeMeanwhile) {
    std::vector<std::string> heard;
    int second = 0;
    int third = 0;
    // It goes on using its captures after removing itself, so a removal must not destroy a
    // listener in the middle of its call. The first line still reaches the second, removed before
    // its turn, and not the fourth, added too late; the second line reaches the third and fourth.
    const int first = Listen([&](const std::string& line, const std::string&, Console::LineType) {
        heard.push_back("first " + line);
        // Takes itself and the second away, and brings a fourth.
        Console::RemoveListener(added[0]);
        Console::RemoveListener(second);
        Listen(
            [&](const std::string& line, const std::string&, Console::LineType) { heard.push_back("fourth " + line); });
    });
    second = Listen(
        [&](const std::string& line, const std::string&, Console::LineType) { heard.push_back("second " + line); });
    third = Listen(
        [&](const std::string& line, const std::string&, Console::LineType) { heard.push_back("third " + line); });
    ASSERT_EQ(first, added[0]);

    Console::Log("the first line");
    Console::Log("the second line");
    EXPECT_THAT(heard, testing::ElementsAre("first the first line", "second the first line", "third the first line",
                                            "third the second line", "fourth the second line"));
    Console::RemoveListener(third);
    Console::RemoveListener(third);  // Taking one away twice changes nothing.
    Console::Log("the third line");
    EXPECT_EQ(heard.back(), "fourth the third line");
}

// A formatted line shows a doubled brace as one; a single brace stays as it is.
TEST_F(ConsoleLines, AFormattedLineHalvesItsDoubledBraces) {
    std::vector<std::string> heard;
    Listen([&](const std::string& line, const std::string&, Console::LineType) { heard.push_back(line); });
    // With no arguments given, {1} is plain text. In the run of three closing braces, the first
    // two become one and the third stays, which leaves two.
    for (const std::string_view format : {"plain", "{{0}} of {1} }}}", "{", "}}", "a{{{{b"}) {
        Console::WriteFormat(Console::LineType::Log, format);
    }
    EXPECT_THAT(heard, testing::ElementsAre("plain", "{0} of {1} }}", "{", "}", "a{{b"));
}

TEST_F(ConsoleLines, AListenerThatWritesLeavesTheLineItHeardAsItWas) {
    // Deeper than the strings kept for each depth of writing.
    constexpr int Depth = 7;
    std::vector<std::pair<std::string, std::string>> heard;
    int level = 0;
    Listen([&](const std::string&, const std::string&, Console::LineType) {
        // The write at depth 7 returns here without writing again, which ends the recursion.
        if (level == Depth) return;
        ++level;
        Console::Write(Console::LineType::Warning, "a line written from a listener at depth " + std::to_string(level),
                       "a trace of the nested write");
        --level;
    });
    // Added after the writing listener, so it hears a line only once the nested ones have been
    // delivered. Strings shared between depths would by then hold the wrong text.
    Listen(
        [&](const std::string& line, const std::string& trace, Console::LineType) { heard.emplace_back(line, trace); });

    Console::Write(Console::LineType::Error, "the line that the program wrote", "the program's own trace");
    ASSERT_EQ(heard.size(), Depth + 1u);
    for (int depth = 1; depth <= Depth; ++depth) {
        // The deepest line arrives first: heard[0] is depth 7, heard[6] is depth 1, and the
        // program's own line comes last.
        EXPECT_EQ(heard[Depth - depth].first, "a line written from a listener at depth " + std::to_string(depth));
        EXPECT_EQ(heard[Depth - depth].second, "a trace of the nested write");
    }
    EXPECT_EQ(heard.back().first, "the line that the program wrote");
    EXPECT_EQ(heard.back().second, "the program's own trace");
}

TEST_F(ConsoleLines, AWarmLineTakesNoMemoryFromTheHeap) {
    int64_t characters = 0;
    for (int i = 0; i < 3; ++i) {
        Listen([&](const std::string& line, const std::string& trace, Console::LineType) {
            characters += static_cast<int64_t>(line.size() + trace.size());
        });
    }
    const std::string line(200, 'x');
    const std::string trace(300, 'y');
    // The first write may allocate while the console's strings grow to this size; the count starts
    // after it.
    Console::Write(Console::LineType::Warning, line, trace);
    const int64_t before = AllocationCount();
    for (int i = 0; i < 100; ++i) Console::Write(Console::LineType::Warning, line, trace);
    EXPECT_EQ(AllocationCount() - before, 0);
    // 101 writes, the first included, to 3 listeners, of 200 + 300 characters each: proof that the
    // lines were delivered and not dropped.
    EXPECT_EQ(characters, 101 * 3 * 500);
}

}  // namespace
}  // namespace Quorvel
