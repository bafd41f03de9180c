/*
 * Checks how errors become log text and how helpers carry on after them. The first tests cover
 * headers, messages, filtered traces and described call stacks; the later ones cover invoking
 * delegates and retrying, where a failure is logged and in most cases not passed on. Channel
 * supplies methods that throw, and a capture of the log lets the last two tests count what was
 * reported.
 */
#include <gmock/gmock.h>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "framework/core/DelegateExtensions.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/RetryHelper.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using namespace ExceptionExtensions;
using testing::ElementsAre;
using testing::HasSubstr;

// Being a template in a namespace, with a method that returns another template, it gives frames
// whose names hold arguments, commas and a return type. The header must cut all that down to
// Channel.Send.
template <class T>
struct Channel : Object {
    static std::vector<int> Send() { throw TimeoutException("late"); }
    void Fail(int) { throw IOException(); }
};

TEST(ExceptionExtensions, MakeTheTextsOfALogRecord) {
    try {
        Channel<std::pair<int, char>>::Send();
    } catch (const Exception& error) {
        EXPECT_EQ(ToHeader(error), "Channel.Send [TimeoutException]");
        IncludeTrace(Include(error, {{"URI", "x"}, {"TRY", 2}}));
        EXPECT_THAT(ToTrace(error),
                    testing::AllOf(testing::StartsWith("TimeoutException\n"), HasSubstr("ErrorTests.cpp")));

        // The caught error is the inner one here and still carries the data included above.
        // Messages are numbered from the innermost outwards.
        const Exception outer("outer", std::current_exception());
        EXPECT_EQ(ToMessage(outer), "#1 late\nURI: x\nTRY: 2\n#2 outer");
        // Data stored under trace takes the place of the captured stack, and the flag writes line
        // breaks as markup.
        EXPECT_EQ(ToTrace(Include(error, "trace", "mine"), true), "TimeoutException<br/>mine<br/>");
    }
    // An exception that carries no trace leaves class and method unknown, hence the question
    // marks.
    EXPECT_EQ(ToHeader(std::make_exception_ptr(std::runtime_error("x"))), "?.? [runtime_error]");
    EXPECT_EQ(ToMessage(std::exception_ptr()), "");
}

TEST(ExceptionExtensions, FilterFramesAndPlaceholders) {
    // The messaging frame is dropped as a whole. A placeholder at the start of a line stays, a
    // later one goes and leaves both its blanks, and the last line gains a line break.
    EXPECT_EQ(FilterStackTrace("at Quorvel.Frameworks.Messaging.EventQueue\r\n[0x00000] a [0x00000] b\nc"),
              "[0x00000] a  b\nc\n");
}

template <int Site>
[[gnu::noinline]] std::string DescribedAt() {
    // The volatile store of a different number makes the two instances differ, so they cannot be
    // merged into one function with one address.
    volatile int site = Site;
    const CallStack stack = CaptureStack();
    (void)site;
    return DescribeStack(stack);
}

TEST(ExceptionExtensions, DescribeEachStackAsItWasTaken) {
    // The second time round the stack is the same, and is described as before; another place is told apart.
    std::vector<std::string> again;
    // One call site for both.
#pragma clang loop unroll(disable)
    for (int time = 0; time < 2; ++time) again.push_back(DescribedAt<1>());
    const std::string elsewhere = DescribedAt<2>();
    EXPECT_FALSE(again[0].empty());
    EXPECT_EQ(again[1], again[0]);
    EXPECT_NE(elsewhere, again[0]);
    // Both stacks are taken at the same depth below this test, so their line counts agree even
    // though a frame differs.
    EXPECT_EQ(std::ranges::count(elsewhere, '\n'), std::ranges::count(again[0], '\n'));
    // Filtered whole, line by line: every frame on a line of its own, and none that the filter drops.
    EXPECT_EQ(FilterStackTrace(elsewhere), elsewhere);
    EXPECT_EQ(elsewhere.find("\n\n"), std::string::npos);
    EXPECT_TRUE(elsewhere.ends_with('\n'));
}

/// A frame's line as the trace wrote it when each frame was formatted and then run through the whole filter.
std::string FilteredAsWritten(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return FilterStackTrace("at ?");
    const auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
    // The module is known but no symbol is, so the line gives the file name without its path and
    // the offset from where the module was loaded.
    if (!info.dli_sname)
        return FilterStackTrace(Format("at {0}+0x{1:x}", Text::Split(info.dli_fname, '/').back(), offset));
    // Demangling returns memory from malloc, hence free as the deleter. It gives null for a plain
    // C name such as abort, which is then written as it stands.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr), std::free);
    return FilterStackTrace(Format("at {0}", readable ? readable.get() : info.dli_sname));
}

// Has internal linkage, so the dynamic symbol table does not name it and its frame is shown as
// module and offset.
[[gnu::noinline]] int OwnFrame(int value) {
    return value * 3 + 1;
}

TEST(ExceptionExtensions, WriteEachFrameAsTheWholeFilterWould) {
    const auto inside = [](const char* symbol) {
        void* start = dlsym(RTLD_DEFAULT, symbol);
        // One byte past the start, because a return address lies inside a function and not at its
        // beginning. A symbol that is not found gives null, which the assertion below catches.
        return start ? static_cast<void*>(static_cast<char*>(start) + 1) : nullptr;
    };
    int onTheStack = 0;
    struct Frame {
        const void* Address;
        std::string_view Shows;  // What the line starts with; empty for a line that the filter drops.
    };
    const Frame frames[] = {
        {reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&OwnFrame) + 1), "at framework_values_tests+0x"},
        {&onTheStack, "at ?"},
        {inside("_ZSt9terminatev"), "at std::terminate()"},
        {inside("abort"), "at abort"},
        {inside("__libc_start_main"), ""},
        {inside("_ZSt17rethrow_exceptionNSt15__exception_ptr13exception_ptrE"), ""},
    };
    CallStack stack;
    std::string expected;
    for (const auto& [address, shows] : frames) {
        ASSERT_NE(address, nullptr);
        const std::string line = FilteredAsWritten(address);
        EXPECT_TRUE(line.starts_with(shows)) << line;
        EXPECT_EQ(line.empty(), shows.empty()) << line;
        expected += line;
        stack.Frames[static_cast<size_t>(stack.Count++)] = const_cast<void*>(address);
    }
    // Dropped frames must add nothing, not even an empty line, so the whole equals the filtered
    // lines put together.
    EXPECT_EQ(DescribeStack(stack), expected);
    // Each frame on its own, once its text is known, and again in a stack of its own.
    for (const auto& [address, shows] : frames) {
        CallStack single;
        single.Frames[0] = const_cast<void*>(address);
        single.Count = 1;
        EXPECT_EQ(DescribeStack(single), FilteredAsWritten(address));
    }
}

TEST(DelegateExtensions, LogAFailureAndGoOn) {
    const Diagnostics::Capture log;
    EXPECT_EQ(DelegateExtensions::SafeInvoke(std::function<int(int)>(), 1), 0);
    EXPECT_TRUE(DelegateExtensions::SafeInvoke(Channel<int>::Send).empty());

    const auto channel = Make<Channel<int>>();
    int sum = 0;
    Event<int> event;
    event.Add([&](int value) { sum += value; });
    event.Add(channel, &Channel<int>::Fail);
    event.Add([&](int value) { sum += value; });
    // Stops at the handler that fails, so the sum is 1. SafeInvokeEach goes on to the remaining
    // handlers and adds 10 twice, giving 21.
    DelegateExtensions::SafeInvoke(event, 1);
    DelegateExtensions::SafeInvokeEach(event, 10);
    EXPECT_EQ(sum, 21);
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("late"), HasSubstr("IOException"), HasSubstr("From object: Channel")));
}

TEST(RetryHelper, PausesAndLogsAfterEachFailure) {
    const Diagnostics::Capture log;
    const SteppedRun run;
    int calls = 0;
    const auto thirdTimeLucky = [&] {
        return ++calls < 3 ? TaskFromException<int>(IOException()) : TaskFromResult(calls);
    };
    // Zero tries call nothing and answer the default. The next line depends on it: the count must
    // still be 0 for the third call to be the one that succeeds.
    EXPECT_EQ(RetryHelper::Retry(0, thirdTimeLucky).Result(), 0);
    EXPECT_EQ(RetryHelper::Retry(3, thirdTimeLucky).Result(), 3);
    EXPECT_EQ(log.Errors().size(), 2u);
    // Two failures with a pause of 2 seconds after each make 4 seconds; the success adds none.
    EXPECT_EQ(Clock::Elapsed(), TimeSpan::FromSeconds(4));

    EXPECT_THAT([] { RetryHelper::Retry(2, [] { Channel<int>::Send(); }).Wait(); },
                testing::Throws<TimeoutException>(
                    testing::ResultOf([](const auto& error) { return ToMessage(error); }, "late\nInfraTry: 2")));
    // The last failure is followed by a pause as well, so two tries add another 4 seconds before
    // the error is thrown.
    EXPECT_EQ(Clock::Elapsed(), TimeSpan::FromSeconds(8));

    RetryHelper::RunAndForget([]() -> Task<> { throw IOException(); }).Wait();
    // Two failures from each Retry and one from RunAndForget, which logs the error and does not
    // throw it.
    EXPECT_EQ(log.Errors().size(), 5u);
}

}  // namespace
}  // namespace Quorvel
