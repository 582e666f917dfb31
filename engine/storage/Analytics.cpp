/*
 * Builds each report as a JSON object that starts with the UTC time and the kind of event, and
 * hands it to the sink the caller passed in. The reporting functions keep no state and differ only
 * in the fields they append. The file sink logs the line first and then appends it to its file,
 * which it opens anew for each event.
 */
#include "engine/storage/Analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Brindlewood::Engine {

namespace {

// UTC, to the millisecond: "2026-12-22T23:40:00.123Z".
std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part of the time below a second: 1700000000123 ms leaves 123, and a
    // remainder of 7 prints as 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03d}Z", text, static_cast<int>(millis));
}

// Replacement characters instead of an exception for text that is not UTF-8.
std::string Line(const nlohmann::ordered_json& event) {
    // An indent of -1 keeps the whole object on one line, and dump escapes line breaks inside
    // strings, so one event stays one line.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::ordered_json Event(std::string_view kind) {
    nlohmann::ordered_json event;
    event["time"] = Now();
    event["event"] = kind;
    return event;
}

}  // namespace

void Analytics::GameStarted(IAnalyticsSink& sink, std::string_view levelName) {
    auto event = Event("game_started");
    event["level"] = levelName;
    sink.Write(event);
}

void Analytics::GameFinished(IAnalyticsSink& sink, std::string_view levelName, bool didWin,
                             int32_t score) {
    auto event = Event("game_finished");
    event["level"] = levelName;
    event["didWin"] = didWin;
    event["score"] = score;
    sink.Write(event);
}

void Analytics::CustomEvent(IAnalyticsSink& sink, std::string_view eventName) {
    auto event = Event("custom");
    event["name"] = eventName;
    sink.Write(event);
}

std::filesystem::path Analytics::FileIn(const std::filesystem::path& savedDataFolder) {
    return savedDataFolder.empty() ? std::filesystem::path() : savedDataFolder / kFileName;
}

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file) : _file(std::move(file)) {}

void AnalyticsFileSink::Write(const nlohmann::ordered_json& event) {
    const std::string line = Line(event);
    Log::Info("analytics: " + line);
    if (_file.empty()) {
        return;
    }
    // An error here needs no handling of its own: if the folder is really missing, the open below
    // fails and is reported there.
    std::error_code ignored;
    std::filesystem::create_directories(_file.parent_path(), ignored);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Pushes the buffered bytes out now, so that a failed write shows in the stream state tested
    // next.
    out.flush();
    if (!out && !_failureReported) {
        _failureReported = true;
        Log::Warning(fmt::format("analytics: could not write {}", _file.string()));
    }
}

std::vector<nlohmann::ordered_json> AnalyticsCapture::events() const {
    std::vector<nlohmann::ordered_json> result;
    // Each event is copied by value, so erasing the time leaves the stored one whole.
    for (nlohmann::ordered_json event : _events) {
        event.erase("time");
        result.push_back(std::move(event));
    }
    return result;
}

}  // namespace Brindlewood::Engine
