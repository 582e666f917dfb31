#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Brindlewood::Engine {

// Receives every analytics event, one JSON object each.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Write(const nlohmann::ordered_json& event) = 0;
};

// What the player does, reported one way: nothing reads it back and a report never fails or
// stops play. There is no network back end. Each report goes to the sink it is given: every game
// has its own among its services (the app and the lab an AnalyticsFileSink on kFileName beside
// their saved data, so each event becomes one JSON line there and one line of the log; a test
// an AnalyticsCapture). Main thread.
//
//   {"time":"2026-12-22T23:40:00.123Z","event":"game_started","level":"2"}
//   {"time":...,"event":"game_finished","level":"2","didWin":true,"score":1250}
//   {"time":...,"event":"custom","name":"WorldMenu:Enter"}
class Analytics {
public:
    static constexpr std::string_view kFileName = "Analytics.jsonl";

    static void GameStarted(IAnalyticsSink& sink, std::string_view levelName);
    static void GameFinished(IAnalyticsSink& sink, std::string_view levelName, bool didWin,
                             int32_t score);
    static void CustomEvent(IAnalyticsSink& sink, std::string_view eventName);

    // The analytics file of a saved-data folder; empty when there is no folder.
    static std::filesystem::path FileIn(const std::filesystem::path& savedDataFolder);
};

// Appends each event as one line to a file (created with its folder when missing) and writes it
// to the log; with no file, to the log only. A file that cannot be written is reported once in
// the log; the events still go to the log.
class AnalyticsFileSink final : public IAnalyticsSink {
public:
    explicit AnalyticsFileSink(std::filesystem::path file);
    void Write(const nlohmann::ordered_json& event) override;

    const std::filesystem::path& file() const { return _file; }

private:
    std::filesystem::path _file;
    bool _failureReported = false;
};

// Keeps the events it is given. For tests and tools.
class AnalyticsCapture final : public IAnalyticsSink {
public:
    void Write(const nlohmann::ordered_json& event) override { _events.push_back(event); }

    // The events without their time stamps, for comparing.
    std::vector<nlohmann::ordered_json> events() const;
    void Clear() { _events.clear(); }

private:
    std::vector<nlohmann::ordered_json> _events;
};

}  // namespace Brindlewood::Engine
