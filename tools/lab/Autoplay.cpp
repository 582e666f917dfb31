/*
 * Plays a level of the headless game by itself, tapping targets and collecting what happens as
 * JSON events. A step chooses where the frame ends, hands the input the taps due by then, runs the
 * frame and then plans taps for the target tiles it finds. Observers report back from inside the
 * frame: a level load clears the plan and sets a new time limit, and a level end clears the plan
 * and starts a grace period. They are created after the first frame and must go before the game
 * they are registered with.
 */
#include "tools/lab/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/ecs/Group.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/IKeyValueStoreObserver.h"
#include "engine/storage/KeyValueStore.h"
#include "game/assembly/GameController.h"
#include "game/entities/Contexts.h"
#include "game/tile/TileView.h"
#include "game/time/BeatUtils.h"
#include "game/time/JudgedMoment.h"
#include "game/types/Level.h"
#include "tools/lab/AudioViewRecorder.h"
#include "tools/lab/TapPlan.h"

namespace Brindlewood::Tessellon::Lab {
namespace {

using json = nlohmann::ordered_json;

constexpr int kGridSize = 3;

// For x = 2 and y = 1 this gives 2 * 3 + 1 = 7. Numbers are unique only while y stays within 0 to
// 2, which is why OnLevelLoaded filters targets by range first.
int CellOf(int x, int y) {
    return x * kGridSize + y;
}

json BeatJson(const BeatTime& t) {
    return json{{"bar", t.Bar()}, {"count", t.Count()}, {"sixteenth", t.Sixteenth()}};
}

// Calls back when an entity joins a group (a replace of a watched component counts as
// joining again).
class GroupHook final : public Engine::IGroupObserver {
public:
    // The group is kept by reference and must outlive the hook, because the destructor unregisters
    // from it.
    GroupHook(Engine::Group& group, std::function<void(Engine::Entity*)> onAdded)
        : _group(group), _onAdded(std::move(onAdded)) {
        _group.AddObserver(this);
    }
    ~GroupHook() override { _group.RemoveObserver(this); }
    // The group holds this object's address, so a copy would unregister an observer that was never
    // added.
    GroupHook(const GroupHook&) = delete;
    GroupHook& operator=(const GroupHook&) = delete;

    void OnEntityAdded(Engine::Group&, Engine::Entity* entity, int, Engine::IComponent*) override {
        _onAdded(entity);
    }
    void OnEntityRemoved(Engine::Group&, Engine::Entity*, int, Engine::IComponent*) override {}
    void OnEntityUpdated(Engine::Group&, Engine::Entity*, int, Engine::IComponent*,
                         Engine::IComponent*) override {}

private:
    Engine::Group& _group;
    std::function<void(Engine::Entity*)> _onAdded;
};

}  // namespace

// A tap waiting for its frame. The screen position is taken when the tap is planned, so a tile
// that moves afterwards is not followed; the delivered flag marks entries for removal once they
// have been handed to the input.
struct Autoplay::PlannedTap : TapFrame {
    Engine::Vector2 position;
    bool delivered = false;
};

// Everything the run reports: game state changes heard through group observers, the saved
// keys, and the notes and effects the audio views are asked to play.
class Autoplay::Observers final : public Engine::IKeyValueStoreObserver {
public:
    // Without `record`, only the level's start and end are followed (to plan taps and to
    // stop), and nothing of the harness runs in a steady frame.
    Observers(Autoplay& run, bool record) : _run(run), _record(record) {
        HeadlessGame& g = *run._game;
        GameContext& game = g.contexts().game;
        SignalContext& signal = g.contexts().signal;

        Hook(signal.GetGroup(SignalMatcher::LevelLoaded()).group(), [this, &game](auto*) {
            const Level& level = game.currentLevelEntity()->level().value;
            // Runs with or without recording, as the tap plan and the time limit depend on it.
            _run.OnLevelLoaded(level);
            if (_record)
                _run.Record({{"event", "level_loaded"},
                             {"level", game.currentLevel().number},
                             {"name", level.Name()},
                             {"bars", level.NBars()},
                             {"targets", level.Targets().size()}});
        });
        // Every attempt of the tutorial puts the same target on the same tile again.
        Hook(signal.GetGroup(SignalMatcher::BeatTimeWasReset()).group(), [this, &game](auto*) {
            if (game.isTutorial()) {
                // Without this, PlanTaps would find the repeated target's key in the list and
                // leave it untapped.
                _run._tappedKeys.clear();
            }
        });
        Hook(game.GetGroup(GameMatcher::LevelFinished()).group(), [this, &game](auto*) {
            _run.OnLevelEnded(true);
            if (_record)
                _run.Record({{"event", "level_finished"}, {"level", game.currentLevel().number}});
        });
        Hook(game.GetGroup(GameMatcher::GameOver()).group(), [this](Engine::Entity* e) {
            _run.OnLevelEnded(false);
            if (_record) {
                json event{{"event", "game_over"}};
                event["beat_time"] = BeatJson(static_cast<GameEntity*>(e)->gameOver().time);
                _run.Record(std::move(event));
            }
        });
        // The hooks above steer the run itself; what follows only produces events.
        if (!record) {
            return;
        }
        Hook(signal.GetGroup(SignalMatcher::StartTutorial()).group(), [this](auto*) {
            _run.Record({{"event", "tutorial_started"}});
        });
        Hook(game.GetGroup(GameMatcher::TapSuccess()).group(), [this](Engine::Entity* e) {
            auto* tile = static_cast<GameEntity*>(e);
            // The event is already stored at this point, and the delta is added to it through the
            // returned reference.
            Verdict(tile, "success")["delta"] = tile->tapSuccess().deltaSeconds;
        });
        Hook(game.GetGroup(GameMatcher::TapFailed()).group(),
             [this](Engine::Entity* e) { Verdict(static_cast<GameEntity*>(e), "failed"); });
        Hook(game.GetGroup(GameMatcher::TargetExpired()).group(),
             [this](Engine::Entity* e) { Verdict(static_cast<GameEntity*>(e), "expired"); });
        Hook(game.GetGroup(GameMatcher::TapScore()).group(), [this](Engine::Entity* e) {
            auto* tile = static_cast<GameEntity*>(e);
            json event{{"event", "tap_score"}};
            AddCell(event, tile);
            event["points"] = tile->tapScore().value;
            _run.Record(std::move(event));
        });
        Hook(game.GetGroup(GameMatcher::Score()).group(), [this](Engine::Entity* e) {
            _run.Record(
                {{"event", "score"}, {"value", static_cast<GameEntity*>(e)->score().value}});
        });

        _notes = std::make_unique<AudioViewRecorder>(game, GameMatcher::NotesAudio(), "note",
                                                     [this](json e) { _run.Record(std::move(e)); });
        _sfx = std::make_unique<AudioViewRecorder>(game, GameMatcher::SfxAudio(), "sfx",
                                                   [this](json e) { _run.Record(std::move(e)); });
        g.services().store.AddObserver(this);
        // Lets the destructor unregister from the store only when this constructor got as far as
        // registering.
        _storeObserved = true;
    }

    ~Observers() override {
        if (_storeObserved) {
            _run._game->services().store.RemoveObserver(this);
        }
    }

    void OnIntSet(std::string_view key, int32_t value) override {
        _run.Record({{"event", "saved"}, {"key", key}, {"value", value}});
    }
    void OnStringSet(std::string_view key, std::string_view value) override {
        _run.Record({{"event", "saved"}, {"key", key}, {"value", value}});
    }

private:
    void Hook(Engine::Group& group, std::function<void(Engine::Entity*)> onAdded) {
        _hooks.push_back(std::make_unique<GroupHook>(group, std::move(onAdded)));
    }

    // An entity without a grid position yields an event with no x and y at all, rather than with
    // placeholder values.
    static void AddCell(json& event, GameEntity* tile) {
        if (tile->hasGridPosition()) {
            event["x"] = tile->gridPosition().x;
            event["y"] = tile->gridPosition().y;
        }
    }

    // Records a verdict and returns the stored copy, so a caller can add fields that only its kind
    // has. The reference points into the event vector and holds only until the next Record, which
    // may move the elements.
    json& Verdict(GameEntity* tile, const char* kind) {
        json event{{"event", "verdict"}};
        AddCell(event, tile);
        event["kind"] = kind;
        // The moment the tap was judged against (none for a tap on a tile without a target).
        event["target_time"] = tile->hasTarget()
                                   ? json(JudgedMoment(_run._game->contexts().game,
                                                       tile->target().value))
                                   : json(nullptr);
        _run.Record(std::move(event));
        return _run._events.back();
    }

    Autoplay& _run;
    bool _record;
    bool _storeObserved = false;
    std::vector<std::unique_ptr<GroupHook>> _hooks;
    std::unique_ptr<AudioViewRecorder> _notes;
    std::unique_ptr<AudioViewRecorder> _sfx;
};

Autoplay::Autoplay(const AutoplayOptions& options) : _options(options) {
    _game = std::make_unique<HeadlessGame>(HeadlessOptionsOf(options));
    if (options.silentNotes) {
        _game->audio().SetFloat("NotesVolume", 0.0f);
    }
    // Applies until the tutorial start or a level load sets its own limit, so a run in which
    // neither happens still ends.
    _timeLimit = 30.0;
}

Autoplay::~Autoplay() {
    // The observers' destructors reach into the game to unregister and to put the audio views
    // back, so they have to run while it still exists.
    _observers.reset();
    _game.reset();
}

void Autoplay::Record(json event) {
    // The JSON type keeps insertion order, so the stamped fields come first: an event with a value
    // of 10 is stored as event, frame, time, value. A payload field called frame or time would
    // overwrite the stamp.
    json stamped{
        {"event", event["event"]}, {"frame", _game->frame()}, {"time", _game->frameTime()}};
    for (auto& [key, value] : event.items()) {
        if (key != "event") {
            stamped[key] = value;
        }
    }
    _events.push_back(std::move(stamped));
}

void Autoplay::Start() {
    // The first frame runs the start-up: records handed over, levels read, grid laid out.
    _game->RunFrame(1.0 / _options.fps);
    // With recording on, the audio view entities must exist by now, since the recorders look them
    // up at once and throw when there is none.
    _observers = std::make_unique<Observers>(*this, _options.recordEvents);

    GameContext& game = _game->contexts().game;
    const GameConfig& c = *game.gameConfig().value;
    if (_options.recordEvents) {
        Record({{"event", "config"},
                {"bpm", c.bpm},
                {"countInBars", c.countInBars},
                {"tapWindowMs", c.tapWindowMs},
                {"perfectTapWindowMs", c.perfectTapWindowMs},
                {"tapTargetOffsetMs", c.tapTargetOffsetMs},
                {"musicOffsetMs", c.musicOffsetMs},
                {"minTapScore", c.minTapScore},
                {"maxTapScore", c.maxTapScore},
                {"perfectTapScore", c.perfectTapScore},
                {"maxTapScoreMultiplier", c.maxTapScoreMultiplier},
                {"prizeLevelInterval", c.prizeLevelInterval},
                {"enableTileTapDelay", c.enableTileTapDelay}});
    }

    if (_options.level == 1) {
        // What the start button does on a first start: the tutorial, with the start menu out
        // of the way, and time for a few wrong attempts.
        game.ReplaceCurrentLevel(1);
        game.isTutorial(true);
        _game->contexts().command.CreateEntity()->isStartTutorial(true);
        _game->contexts().command.CreateEntity()->isHideStartMenu(true);
        // Allows 40 seconds plus 8 for each required tap: with 4 taps, 72 seconds from now.
        _timeLimit = _game->time() + 40.0 + 8.0 * game.tutorialConfig().value->nTapsRequired;
        _started = true;
        return;
    }
    // What the start and next-level buttons do once the tutorial is behind the player.
    game.ReplaceCurrentLevel(_options.level - 1);
    game.isTutorial(false);
    _game->contexts().command.CreateEntity()->isLoadNextLevel(true);
    _game->contexts().command.CreateEntity()->isHideStartMenu(true);
    _started = true;
}

// Starts the plan afresh for the new level, sets its time limit and, if a miss was asked for,
// picks the target to leave alone.
void Autoplay::OnLevelLoaded(const Level& level) {
    _tappedKeys.clear();
    _planned.clear();
    const GameContext& game = _game->contexts().game;
    // Length of a bar in seconds, as four beats of 60 / bpm each: 2 seconds at 120 bpm.
    const float bar = 240.0f / static_cast<float>(game.gameConfig().value->bpm);
    // At 120 bpm, with 1 count-in bar and 8 level bars, this is 2 * (1 + 8 + 2) + 10 = 32 seconds
    // from now.
    _timeLimit =
        _game->time() +
        static_cast<double>(bar) * (game.gameConfig().value->countInBars + level.NBars() + 2) +
        10.0;
    // The miss is spent once per run, so a level loaded after it selects no further target. Zero
    // or less asks for no miss.
    if (_options.missAt > 0 && !_missed) {
        std::vector<std::pair<int, int>> order;
        for (const Target& t : level.Targets()) {
            if (t.X() >= 0 && t.X() < kGridSize && t.Y() >= 0 && t.Y() < kGridSize) {
                order.emplace_back(BeatUtils::GetTotalSixteenths(t.Time()), CellOf(t.X(), t.Y()));
            }
        }
        // Pairs compare by time first and then by cell, so targets that share a moment have a
        // fixed order. From (16, 4), (8, 7) and (16, 1) the result is (8, 7), (16, 1), (16, 4),
        // and a missAt of 2 picks (16, 1).
        std::stable_sort(order.begin(), order.end());
        // missAt counts from 1; a number beyond the level's targets selects nothing here.
        if (_options.missAt <= static_cast<int>(order.size())) {
            std::tie(_missKey, _missCell) = order[static_cast<size_t>(_options.missAt - 1)];
        }
    }
}

void Autoplay::OnLevelEnded(bool finished) {
    const LevelCompleteConfig& c = *_game->contexts().game.levelCompleteConfig().value;
    // Once a level has been finished, a later game over does not take that back.
    _finished = _finished || finished;
    _endTime = _game->time();
    // No player taps on after the end: a planned tap would land on whatever menu comes up
    // where its tile was (the game-over menu's Restart, for one).
    _planned.clear();
    // Keeps the run going past the end for a while. With a duration of 2 and an interval of 0.1, a
    // finished level gets 2 + 0.9 + 0.5 = 3.4 seconds.
    _endGrace = finished ? c.levelCompleteDuration + 9.0 * c.explodeTileInterval + 0.5
                         : c.gameOverDuration + 0.5;
}

// Looks over the tiles that carry a target and plans one tap for each target not handled yet. It
// runs after every stepped frame, so a tile is considered as soon as the frame that gave it a
// target is over.
void Autoplay::PlanTaps() {
    GameContext& game = _game->contexts().game;
    // Tiles passed over for lack of a beat reference are not marked as handled, so a later call
    // still picks them up.
    if (levelEnded() || !game.hasBeatReferenceTime()) {
        return;
    }
    const double error = _options.timingErrorMs / 1000.0;
    const double frame = 1.0 / _options.fps;
    // The group is looked up on first use and kept, which spares later frames from building the
    // matcher again.
    if (_targetTiles == nullptr) {
        _targetTiles =
            &game.GetGroup(GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::GridPosition(),
                                               GameMatcher::Target()}))
                 .group();
    }
    for (GameEntity* tile : GameGroup(*_targetTiles)) {
        const Target& target = tile->target().value;
        // Time and cell together identify a target, so two targets at the same moment on different
        // tiles each get their own tap.
        const std::pair<int, int> key{BeatUtils::GetTotalSixteenths(target.Time()),
                                      CellOf(tile->gridPosition().x, tile->gridPosition().y)};
        // A tile stays in the group over many frames; without this check its target would be
        // planned again after each one.
        if (std::find(_tappedKeys.begin(), _tappedKeys.end(), key) != _tappedKeys.end()) {
            continue;
        }
        // Noted before the miss is decided, so the target left alone is not planned on the next
        // frame either.
        _tappedKeys.push_back(key);
        if (!_missed && key.first == _missKey && key.second == _missCell) {
            _missed = true;  // left alone: it expires
            continue;
        }
        // The target's moment on the frame clock, as the player hears it: the error is the
        // player's own, which a saved calibration takes back out of the judgement.
        const double moment = TargetMoment(game, target);
        // The touch is registered in the frame (start, end], which must end before the target
        // expires.
        _planned.push_back({PlanTap(moment, error, frame),
                            _game->ScreenPointOf(tile->tileView().value->object().position()),
                            false});
    }
}

double Autoplay::NextFrameEnd() const {
    // The planned taps and the stop time go in beside the frame length, so where a frame ends can
    // depend on them as well as on fps.
    return Lab::NextFrameEnd(_game->time(), 1.0 / _options.fps, _planned, _stopAt);
}

void Autoplay::DeliverTaps(double frameEnd) {
    for (PlannedTap& tap : _planned) {
        if (IsDue(tap, frameEnd)) {
            // Stamped a microsecond before the end, so the touch falls inside the frame and not on
            // its boundary: for a frame ending at 2.0 it is 1.999999.
            _game->input().Tap(frameEnd - 1e-6, tap.position, 0.05);
            tap.delivered = true;
        }
    }
    // Removed after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(_planned, [](const PlannedTap& tap) { return tap.delivered; });
}

bool Autoplay::Finished() const {
    const double now = _game->time();
    // A negative end time means that no level has ended yet. Otherwise the run lasts until the
    // grace period is over or the time limit is reached, whichever comes first.
    if (_endTime >= 0.0 && now >= _endTime + _endGrace) {
        return true;
    }
    return now >= _timeLimit;
}

// Advances the run by one frame and returns whether there is more to do. The first call only
// starts the game, so taps are planned from the second call on.
bool Autoplay::Step() {
    if (!_started) {
        Start();
        return !Finished();
    }
    if (Finished()) {
        return false;
    }
    const double end = NextFrameEnd();
    // Must come before the frame runs, as these touches belong to it.
    DeliverTaps(end);
    // RunFrame takes a duration, so the absolute end is turned back into a length.
    _game->RunFrame(end - _game->time());
    PlanTaps();
    return !Finished();
}

void Autoplay::Run() {
    while (Step()) {
    }
}

// Steps until the condition holds or the time limit is reached. Unlike Run, it does not stop when
// the grace period after a level's end is over, so a caller can watch what comes later. The
// condition is first checked after the start-up.
void Autoplay::RunUntil(const std::function<bool()>& done) {
    while (true) {
        if (!_started) {
            Start();
            continue;
        }
        if (done() || _game->time() >= _timeLimit) {
            break;
        }
        const double end = NextFrameEnd();
        DeliverTaps(end);
        _game->RunFrame(end - _game->time());
        PlanTaps();
    }
}

void Autoplay::RunTo(double seconds) {
    // Makes the stop time known to NextFrameEnd for the length of this call; the negative value
    // set afterwards withdraws it.
    _stopAt = seconds;
    // The tolerance absorbs rounding in the summed frame times; without it, a clock a hair short
    // of the goal would cause one more frame.
    RunUntil([&] { return _game->time() >= seconds - 1e-7; });
    _stopAt = -1.0;
}

// Returns copies of the matching events from index first onward. Passing the event count noted
// earlier gives only what was added since, and an index past the end gives an empty list.
std::vector<json> Autoplay::EventsOf(std::string_view kind, size_t first) const {
    std::vector<json> out;
    for (size_t i = first; i < _events.size(); ++i) {
        if (_events[i]["event"] == kind) {
            out.push_back(_events[i]);
        }
    }
    return out;
}

// Reads the game as it stands now, so it can be called in mid-run once the game has started. The
// result is returned without being added to the events, and a score or high score that does not
// exist yet counts as 0.
json Autoplay::Summary() const {
    GameContext& game = _game->contexts().game;
    return json{{"event", "summary"},
                {"frame", _game->frame()},
                {"time", _game->frameTime()},
                {"score", game.hasScore() ? game.score().value : 0},
                {"high_score", game.hasHighScore() ? game.highScore().value : 0},
                {"finished", _finished},
                {"frames", _game->frame()}};
}

}  // namespace Brindlewood::Tessellon::Lab
