/*
 * Follows log lines from the log and logError calls to the console and to the sinks registered at
 * that moment. A LogCapture records lines for as long as it lives and by default also silences the
 * console, so the console tests pass false or let their captures go before they expect output.
 * Other sinks are registered by pointer and leave the list through removeLogSink or their own
 * destruction. Console switch and sink list are shared by the whole program, so tests undo what
 * they change.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Files.h"

namespace engine {
namespace {

TEST(LogCapture, RecordsLinesVerbatimWithLevelAndOrder) {
    LogCapture capture;
    log("Awake Core Manager");
    logError("null body");
    log("dist 3.5");
    log("");

    const std::vector<LogLine> expected = {{LogLevel::Plain, "Awake Core Manager"},
                                           {LogLevel::Error, "null body"},
                                           {LogLevel::Plain, "dist 3.5"},
                                           {LogLevel::Plain, ""}};
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_EQ(capture.plain(), (std::vector<std::string>{"Awake Core Manager", "dist 3.5", ""}));
    EXPECT_EQ(capture.errors(), std::vector<std::string>{"null body"});

    EXPECT_TRUE(capture.contains("null body"));
    EXPECT_TRUE(capture.containsError("null body"));
    EXPECT_FALSE(capture.containsError("dist 3.5"));
    EXPECT_FALSE(capture.contains("dist 3"));  // whole lines only
    // Positions count lines of both levels: the error is number 1, so this plain line is number 2
    // although it is only the second plain one.
    EXPECT_EQ(capture.indexOf("dist 3.5"), 2u);
    EXPECT_EQ(capture.indexOf("missing"), std::nullopt);
    EXPECT_TRUE(capture.inOrder({"Awake Core Manager", "null body", "dist 3.5"}));
    EXPECT_FALSE(capture.inOrder({"dist 3.5", "null body"}));
    // One missing line fails the whole sequence, even when the others are present.
    EXPECT_FALSE(capture.inOrder({"null body", "missing"}));
}

TEST(LogCapture, StopsRecordingWhenDestroyedAndNestedCapturesBothSeeLines) {
    LogCapture outer;
    {
        LogCapture inner;
        log("both");
        EXPECT_EQ(inner.plain(), std::vector<std::string>{"both"});
    }
    log("outer only");
    EXPECT_EQ(outer.plain(), (std::vector<std::string>{"both", "outer only"}));
}

TEST(ConsoleLog, PlainToStdoutErrorsToStderrUnlessSilenced) {
    struct Case {
        bool captureSilences;
        bool consoleEnabled;
        std::string expectedOut;
        std::string expectedErr;
    };
    // Only the first row prints. A silencing capture and the disabled console are each enough to
    // mute both streams, yet the capture records two lines in every row.
    const Case cases[] = {
        {false, true, "plain line\n", "error line\n"},
        {true, true, "", ""},
        {false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "silence " << c.captureSilences << " enabled " << c.consoleEnabled);
        setConsoleLogEnabled(c.consoleEnabled);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        {
            LogCapture capture(c.captureSilences);
            log("plain line");
            logError("error line");
            EXPECT_EQ(capture.lines().size(), 2u);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The switch is global, so it is turned back on before the results are checked and later
        // tests find the console working.
        setConsoleLogEnabled(true);
        EXPECT_EQ(out, c.expectedOut);
        EXPECT_EQ(err, c.expectedErr);
    }
}

TEST(ConsoleLog, ComesBackWhenTheLastSilencingCaptureGoesInAnyOrder) {
    auto first = std::make_unique<LogCapture>();
    // Made while the console is already silent. If each capture merely restored the state it
    // found, the console would stay mute after this one went; silence has to last exactly until no
    // capture needs it.
    auto second = std::make_unique<LogCapture>();
    first.reset();  // destroyed before the capture made after it
    testing::internal::CaptureStdout();
    log("still silent");
    second.reset();
    log("audible");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audible\n");
}

TEST(LogSinks, RemovedOrDestroyedSinkIsNoLongerCalled) {
    struct CountingSink : LogSink {
        int calls = 0;
        void write(LogLevel, std::string_view) override { ++calls; }
    };
    LogCapture silence;
    CountingSink sink;
    addLogSink(&sink);
    addLogSink(&sink);  // a second registration is ignored
    log("one");
    // One removal is enough after two registrations. "one" is counted once and "two" not at all,
    // which gives the single call expected below.
    removeLogSink(&sink);
    log("two");
    EXPECT_EQ(sink.calls, 1);

    {
        CountingSink shortLived;
        // Goes out of scope still registered. CountingSink has no destructor of its own, so
        // leaving the list is up to the LogSink base.
        addLogSink(&shortLived);
    }
    log("after a registered sink was destroyed");  // must not touch freed memory
}

TEST(FileLogSink, AppendsLinesAndMarksErrorsInTheFileOnly) {
    tests::TempDir dir;
    const auto file = dir / "log.txt";
    // Text already in the file shows that opening the sink appends and does not truncate.
    ASSERT_NO_THROW(files::writeAtomically(file, std::string_view("earlier run\n")));
    LogCapture capture;
    {
        FileLogSink sink(file);
        ASSERT_TRUE(sink.isOpen());
        addLogSink(&sink);
        log("Start Level");
        logError("No camera available");
    }
    log("after the sink is gone");
    EXPECT_EQ(files::readText(file), "earlier run\nStart Level\nERROR: No camera available\n");
    EXPECT_TRUE(capture.containsError("No camera available"));  // other sinks get it bare
}

TEST(FileLogSink, UnopenableFileLogsAnErrorNamingIt) {
    tests::TempDir dir;
    // The parent folder does not exist, so opening the file fails.
    const auto file = dir / "missing-folder" / "log.txt";
    // Has to exist before the sink, because the error is logged while the sink is being
    // constructed.
    LogCapture capture;
    FileLogSink sink(file);
    EXPECT_FALSE(sink.isOpen());
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find(file.string()), std::string::npos);
    addLogSink(&sink);
    log("ignored by the inert sink");
}

TEST(Log, LinesFromTwoThreadsArriveWholeAndComplete) {
    constexpr int kLinesPerThread = 2000;
    LogCapture capture;
    auto writer = [](const char* text) {
        for (int i = 0; i < kLinesPerThread; ++i) {
            log(text);
        }
    };
    std::thread a(writer, "from thread A");
    std::thread b(writer, "from thread B");
    // Both threads must have finished before the lines are read and counted: 2 times 2000 gives
    // 4000.
    a.join();
    b.join();
    ASSERT_EQ(capture.lines().size(), 2u * kLinesPerThread);
    for (const LogLine& line : capture.lines()) {
        // Stops at the first damaged line instead of reporting up to 4000 failures.
        ASSERT_TRUE(line.text == "from thread A" || line.text == "from thread B") << line.text;
    }
}

}  // namespace
}  // namespace engine
