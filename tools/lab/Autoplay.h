#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lab/HeadlessGame.h"

namespace Brindlewood::Engine {
class Group;
}

namespace Brindlewood::Tessellon {
class Level;
}

namespace Brindlewood::Tessellon::Lab {

struct AutoplayOptions {
    int level = 2;               // as the game counts: 1 the tutorial, 2 the first manifest entry
    double timingErrorMs = 0.0;  // every tap lands this late (negative: early)
    int missAt = 0;              // leave the K-th target of the level untapped (0: none)
    int fps = 60;
    uint64_t seed = 1;
    std::filesystem::path resources;
    std::filesystem::path saveDir;
    bool recordAudio = false;
    int deviceBuffer = 0;          // 0: an ideal device; else a sound card with these buffers
    double deviceLatencyMs = 0.0;  // the sound card's output latency
    bool silentNotes = false;      // the notes are played at volume 0
    bool recordEvents = true;  // off: nothing of the harness runs inside the game's frame step
};

// Plays a level the way a flawless (or exactly imperfect) player would: it asks for the level
// as the start and next-level buttons do, then taps every target the moment it falls due plus
// the chosen error, and taps nothing more once the level has ended (lost or finished). Frames
// are `1 / fps` long except where a frame must end on a tap's moment, so every tap is judged
// with exactly the error asked for. Everything the game does that a designer cares about is
// recorded as one JSON object per event.
class Autoplay {
public:
    explicit Autoplay(const AutoplayOptions& options);
    ~Autoplay();

    // One frame. Returns false once the level has ended and its ending has played out, or
    // after a generous time limit.
    bool Step();
    // Steps until Step() returns false.
    void Run();
    // Steps until `done` holds after a frame (or the time limit).
    void RunUntil(const std::function<bool()>& done);
    // Steps until the frame clock reaches `seconds` (a frame ends exactly there).
    void RunTo(double seconds);

    HeadlessGame& game() { return *_game; }
    const std::vector<nlohmann::ordered_json>& events() const { return _events; }
    // The events of one kind ("verdict", "score", ...), from the `first`-th event on.
    std::vector<nlohmann::ordered_json> EventsOf(std::string_view kind, size_t first = 0) const;
    nlohmann::ordered_json Summary() const;
    bool levelEnded() const { return _endTime >= 0.0; }
    // Forget the ending seen so far (after a restart or continue request).
    void ClearEnding() { _endTime = -1.0; }
    void Record(nlohmann::ordered_json event);

private:
    class Observers;
    struct PlannedTap;

    void Start();
    void OnLevelLoaded(const Level& level);
    void OnLevelEnded(bool finished);
    bool Finished() const;
    void PlanTaps();
    double NextFrameEnd() const;
    void DeliverTaps(double frameEnd);

    AutoplayOptions _options;
    std::unique_ptr<HeadlessGame> _game;
    std::unique_ptr<Observers> _observers;
    std::vector<nlohmann::ordered_json> _events;
    std::vector<PlannedTap> _planned;
    Engine::Group* _targetTiles = nullptr;
    std::vector<std::pair<int, int>> _tappedKeys;  // (grid key, cell) already planned
    double _endTime = -1.0;
    double _endGrace = 0.0;
    double _stopAt = -1.0;
    double _timeLimit = 30.0;
    bool _started = false;
    bool _finished = false;
    int _missKey = -1;
    int _missCell = -1;
    bool _missed = false;
};

}  // namespace Brindlewood::Tessellon::Lab
