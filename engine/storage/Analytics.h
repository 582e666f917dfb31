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
// stops play. There is no network back end. Unless a sink is installed, each event becomes
// one JSON line appended to kFileName in the saved-data folder (the shared KeyValueStore's:
// the user's data folder, or the folder a harness chose) and one line of the log. Main thread.
//
//   {"time":"2026-12-22T23:40:00.123Z","event":"game_started","level":"2"}
//   {"time":...,"event":"game_finished","level":"2","didWin":true,"score":1250}
//   {"time":...,"event":"custom","name":"WorldMenu:Enter"}
class Analytics {
public:
    static constexpr std::string_view kFileName = "Analytics.jsonl";

    static void GameStarted(std::string_view levelName);
    static void GameFinished(std::string_view levelName, bool didWin, int32_t score);
    static void CustomEvent(std::string_view eventName);

    // Installs a sink; nullptr restores the file and the log. Returns the previous sink.
    static IAnalyticsSink* SetSink(IAnalyticsSink* sink);
    // The file the default sink appends to; empty when there is no saved-data folder.
    static std::filesystem::path DefaultFile();
};

// Appends each event as one line to a file (created with its folder when missing) and writes it
// to the log. A file that cannot be written is reported once in the log; the events still go
// to the log.
class AnalyticsFileSink final : public IAnalyticsSink {
public:
    explicit AnalyticsFileSink(std::filesystem::path file);
    void Write(const nlohmann::ordered_json& event) override;

    const std::filesystem::path& file() const { return _file; }
    void SetFile(std::filesystem::path file);

private:
    std::filesystem::path _file;
    bool _failureReported = false;
};

// Collects the events while it lives, then restores the previous sink. For tests and tools.
class AnalyticsCapture final : public IAnalyticsSink {
public:
    AnalyticsCapture();
    ~AnalyticsCapture() override;
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    void Write(const nlohmann::ordered_json& event) override { _events.push_back(event); }

    // The events without their time stamps, for comparing.
    std::vector<nlohmann::ordered_json> events() const;
    void Clear() { _events.clear(); }

private:
    IAnalyticsSink* _previous;
    std::vector<nlohmann::ordered_json> _events;
};

}  // namespace Brindlewood::Engine
