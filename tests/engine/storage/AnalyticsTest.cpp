/*
 * Checks that an analytics event becomes one line of JSON in its sink's file and one line of the
 * log, and that the log still gets it when the file is absent or cannot be written. Events go
 * through the Analytics functions or straight to a sink; the tests then read the file back with
 * ReadLines and the log through a LogCapture, which has to exist before the first event it should
 * see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/Analytics.h"

using namespace Brindlewood::Engine;
using Json = nlohmann::ordered_json;

namespace {

class TempFolder {
public:
    // Clears what an earlier run with the same process number left, but does not create the
    // folder: the sink's first write has to.
    TempFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("tessellon-analytics-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A line that is not complete JSON makes parse throw, which fails the test; a missing file gives
// an empty list.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

}  // namespace

TEST(Analytics, EventsGoAsJsonLinesIntoTheSinksFileAndTheLog) {
    TempFolder folder;
    EXPECT_EQ(Analytics::FileIn(folder.path()), folder.path() / Analytics::kFileName);
    EXPECT_EQ(Analytics::FileIn({}), std::filesystem::path()) << "no saved-data folder, no file";
    AnalyticsFileSink sink(Analytics::FileIn(folder.path()));
    LogCapture log;
    Analytics::GameStarted(sink, "2");
    Analytics::GameFinished(sink, "2", false, 1250);
    // Unescaped, the line break at the end would cut this event's JSON in two and ReadLines would
    // throw.
    Analytics::CustomEvent(sink, "WorldMenu:SelectWorld:\"Reef\"\n");

    const std::vector<Json> lines = ReadLines(sink.file());
    ASSERT_EQ(lines.size(), 3u);
    for (const Json& line : lines) {
        const std::string time = line.at("time");
        // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
        EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-22T23:40:00.123Z
        EXPECT_EQ(time.back(), 'Z');
    }
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["level"], "2");
    EXPECT_EQ(lines[1]["didWin"], false);
    EXPECT_EQ(lines[1]["score"], 1250);
    EXPECT_EQ(lines[2]["name"], "WorldMenu:SelectWorld:\"Reef\"\n") << "text is escaped";
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("analytics: {\"time\""));
}

TEST(Analytics, WithoutAFileAnEventIsALineOfTheLogOnly) {
    AnalyticsFileSink sink({});
    LogCapture log;
    Analytics::CustomEvent(sink, "Tutorial:Start");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"name\":\"Tutorial:Start\"")) << log.lines()[0].message;
}

TEST(Analytics, AFileThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    TempFolder folder;
    // Opening a folder for writing fails for root too, which a test built on permissions could not
    // rely on.
    std::filesystem::create_directories(folder.path() / Analytics::kFileName);  // a folder
    AnalyticsFileSink sink(folder.path() / Analytics::kFileName);
    LogCapture log;
    EXPECT_NO_THROW({
        sink.Write(Json{{"event", "custom"}, {"name", "a"}});
        sink.Write(Json{{"event", "custom"}, {"name", "b"}});
    });
    // Only warnings count here, because the two events add log lines of their own.
    int warnings = 0;
    for (const auto& line : log.lines()) {
        warnings += line.level == LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("\"name\":\"b\"")) << "the log still has every event";
}

TEST(Analytics, EachEventReachesOnlyTheSinkItIsGiven) {
    TempFolder folder;
    AnalyticsFileSink sink(Analytics::FileIn(folder.path()));
    AnalyticsCapture capture;
    Analytics::CustomEvent(capture, "Tutorial:Resume");
    // ordered_json compares members in order, so "event" has to come before "name".
    EXPECT_EQ(capture.events(),
              (std::vector<Json>{Json{{"event", "custom"}, {"name", "Tutorial:Resume"}}}));
    // Neither making the sink nor an event sent to another one creates its file.
    EXPECT_FALSE(std::filesystem::exists(sink.file()));
    Analytics::CustomEvent(sink, "Tutorial:Finish");
    EXPECT_EQ(ReadLines(sink.file()).size(), 1u);
    EXPECT_EQ(capture.events().size(), 1u);
}
