#include "engine/storage/Analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Brindlewood::Engine {

namespace {

IAnalyticsSink*& CurrentSink() {
    static IAnalyticsSink* sink = nullptr;
    return sink;
}

// UTC, to the millisecond: "2026-12-22T23:40:00.123Z".
std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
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
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Report(nlohmann::ordered_json event) {
    if (IAnalyticsSink* sink = CurrentSink()) {
        sink->Write(event);
        return;
    }
    // No file chosen: the log still has it.
    Log::Info("analytics: " + Line(event));
}

nlohmann::ordered_json Event(std::string_view kind) {
    nlohmann::ordered_json event;
    event["time"] = Now();
    event["event"] = kind;
    return event;
}

}  // namespace

void Analytics::GameStarted(std::string_view levelName) {
    auto event = Event("game_started");
    event["level"] = levelName;
    Report(std::move(event));
}

void Analytics::GameFinished(std::string_view levelName, bool didWin, int32_t score) {
    auto event = Event("game_finished");
    event["level"] = levelName;
    event["didWin"] = didWin;
    event["score"] = score;
    Report(std::move(event));
}

void Analytics::CustomEvent(std::string_view eventName) {
    auto event = Event("custom");
    event["name"] = eventName;
    Report(std::move(event));
}

IAnalyticsSink* Analytics::SetSink(IAnalyticsSink* sink) {
    IAnalyticsSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

std::filesystem::path Analytics::FileIn(const std::filesystem::path& savedDataFolder) {
    return savedDataFolder.empty() ? std::filesystem::path() : savedDataFolder / kFileName;
}

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file) : _file(std::move(file)) {}

void AnalyticsFileSink::SetFile(std::filesystem::path file) {
    if (file != _file) {
        _file = std::move(file);
        _failureReported = false;
    }
}

void AnalyticsFileSink::Write(const nlohmann::ordered_json& event) {
    const std::string line = Line(event);
    Log::Info("analytics: " + line);
    if (_file.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(_file.parent_path(), ignored);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !_failureReported) {
        _failureReported = true;
        Log::Warning(fmt::format("analytics: could not write {}", _file.string()));
    }
}

AnalyticsCapture::AnalyticsCapture() : _previous(Analytics::SetSink(this)) {}

AnalyticsCapture::~AnalyticsCapture() {
    Analytics::SetSink(_previous);
}

std::vector<nlohmann::ordered_json> AnalyticsCapture::events() const {
    std::vector<nlohmann::ordered_json> result;
    for (nlohmann::ordered_json event : _events) {
        event.erase("time");
        result.push_back(std::move(event));
    }
    return result;
}

}  // namespace Brindlewood::Engine
