/*
 * Turns game state and events into JSON and hands them to JavaScript, where they collect on one
 * window object. Events arrive by three routes: callbacks on entity groups and on pause, a poll in
 * BeginFrame for touches and moved tiles, and analytics events passed through a wrapping sink. All
 * three meet in SendToPage, which stamps the frame number and frame-clock time before the text
 * crosses over. The per-frame snapshot takes its own path and replaces the previous one. The
 * contexts and the scene must outlive the hook, because its destructor unregisters from both.
 */
#include "web/PageHook.h"

#include <emscripten.h>

#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ecs/Group.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Analytics.h"
#include "game/entities/Contexts.h"
#include "game/tile/TileView.h"
#include "game/time/JudgedMoment.h"

// The page keeps the latest 4000 events (a long session stays small); `total` counts every
// event so far, so the first one kept is number total - events.length.
EM_JS(void, tessellon_hook_event, (const char* text), {
    var hook = window.tessellonHook ||
               (window.tessellonHook = {events : [], total : 0, frame : null});
    hook.events.push(JSON.parse(UTF8ToString(text)));
    hook.total += 1;
    if (hook.events.length > 4000) {
        // Drops from the front, so the newest stay: with one push per call, length 4001 removes
        // one event.
        hook.events.splice(0, hook.events.length - 4000);
    }
});

// Creates the hook object too, since either function may be the first to run.
EM_JS(void, tessellon_hook_frame, (const char* text), {
    var hook = window.tessellonHook ||
               (window.tessellonHook = {events : [], total : 0, frame : null});
    hook.frame = JSON.parse(UTF8ToString(text));
});

namespace Brindlewood::Tessellon::Web {

namespace {

using json = nlohmann::ordered_json;

std::string Text(const json& value) {
    // Invalid UTF-8 in a string becomes the replacement character; the default handler would throw
    // here. The -1 keeps the text on one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One event to the page, stamped with the frame and the frame-clock time.
void SendToPage(const Engine::Time& time, json event) {
    // Assignment overwrites, so an event that brings its own "frame" or "time" loses it to the
    // stamp. The temporary text lives until the call returns, and the page has parsed it by then.
    event["frame"] = time.frameCount();
    event["time"] = time.timeAsDouble();
    tessellon_hook_event(Text(event).c_str());
}

}  // namespace

class PageHook::Observers final : public Engine::IGroupObserver,
                                  public Engine::IApplicationPauseListener {
public:
    Observers(Contexts& contexts, Engine::Scene& scene)
        : _game(contexts.game),
          _scene(scene),
          _tiles(_game.GetGroup(
              GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::GridPosition()}))) {
        Watch(_game.GetGroup(GameMatcher::TapSuccess()).group(), [this](GameEntity* tile) {
            Verdict(tile, "success", tile->tapSuccess().deltaSeconds);
        });
        Watch(_game.GetGroup(GameMatcher::TapFailed()).group(),
              [this](GameEntity* tile) { Verdict(tile, "failed"); });
        Watch(_game.GetGroup(GameMatcher::TargetExpired()).group(),
              [this](GameEntity* tile) { Verdict(tile, "expired"); });
        Watch(_game.GetGroup(GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::Target()}))
                  .group(),
              [this](GameEntity* tile) {
                  // The double braces matter: they make an object with one pair, where single
                  // braces would make an array of two strings.
                  json event{{"event", "target"}};
                  AddCell(event, tile);
                  // The same conversion gives a verdict its "target_time", so the two values can
                  // be matched for one target.
                  event["moment"] = JudgedMoment(_game, tile->target().value);
                  AddScreenPosition(event, tile);
                  Send(std::move(event));
              });
        _scene.services().application.AddPauseListener(this);
    }

    ~Observers() override {
        _scene.services().application.RemovePauseListener(this);
        for (auto& [group, onAdded] : _watched) {
            group->RemoveObserver(this);
        }
    }

    Observers(const Observers&) = delete;
    Observers& operator=(const Observers&) = delete;

    void BeginFrame() {
        const Engine::Input& input = _scene.services().input;
        for (int i = 0; i < input.touchCount(); ++i) {
            const Engine::Touch& touch = input.GetTouch(i);
            if (touch.phase == Engine::TouchPhase::Began) {
                Send({{"event", "touch"},
                      {"finger", touch.fingerId},
                      {"x", touch.position.x},
                      {"y", touch.position.y}});
            }
        }
        // Polled, because a tile's place on the screen also depends on the camera, which no
        // watched group reports.
        ReportTiles();
        const Engine::Time& time = _scene.services().time;
        // "time" and "wallMs" are read together so that they tie the two clocks: with time 12.5
        // and wallMs 13000, moment 12.75 falls at 13250. A missing score is null, which keeps it
        // apart from a score of 0.
        json frame{{"frame", time.frameCount()},
                   {"time", time.timeAsDouble()},
                   {"wallMs", emscripten_get_now()},
                   {"score", _game.hasScore() ? json(_game.score().value) : json(nullptr)},
                   {"highScore",
                    _game.hasHighScore() ? json(_game.highScore().value) : json(nullptr)},
                   {"tutorial", _game.isTutorial()},
                   {"outputLatencyMs",
                    1000.0 * _scene.services().audio.device().outputLatency()},
                   {"paused", _scene.services().application.isPaused()}};
        tessellon_hook_frame(Text(frame).c_str());
    }

    // --- Groups ---
    void OnEntityAdded(Engine::Group& group, Engine::Entity* entity, int,
                       Engine::IComponent*) override {
        // All watched groups call this one method; the group's address picks the callback.
        auto found = _watched.find(&group);
        if (found != _watched.end()) {
            found->second(static_cast<GameEntity*>(entity));
        }
    }
    void OnEntityRemoved(Engine::Group&, Engine::Entity*, int, Engine::IComponent*) override {}
    void OnEntityUpdated(Engine::Group&, Engine::Entity*, int, Engine::IComponent*,
                         Engine::IComponent*) override {}

    // --- Application ---
    void OnApplicationPause(bool paused) override { Send({{"event", "pause"}, {"paused", paused}}); }

private:
    // Watch a group once: emplace keeps the first callback for an address it already holds.
    void Watch(Engine::Group& group, std::function<void(GameEntity*)> onAdded) {
        _watched.emplace(&group, std::move(onAdded));
        group.AddObserver(this);
    }

    static void AddCell(json& event, GameEntity* tile) {
        if (tile->hasGridPosition()) {
            event["x"] = tile->gridPosition().x;
            event["y"] = tile->gridPosition().y;
        }
    }

    // The tile's centre in canvas pixels, where a touch lands on it.
    void AddScreenPosition(json& event, GameEntity* tile) const {
        // The tile must have a TileView, which both calling paths ensure by the group they match.
        // Without a main camera the two keys are left out.
        if (const Engine::Camera* camera = _scene.mainCamera()) {
            const Engine::Vector3 screen =
                camera->WorldToScreenPoint(tile->tileView().value->object().position());
            event["screenX"] = screen.x;
            event["screenY"] = screen.y;
        }
    }

    // Every tile with its cell and place on the screen, whenever one of them changed.
    void ReportTiles() {
        json tiles = json::array();
        for (GameEntity* tile : _tiles.GetEntities()) {
            json entry;
            AddCell(entry, tile);
            AddScreenPosition(entry, tile);
            tiles.push_back(std::move(entry));
        }
        // The comparison is exact and follows array order, so a new order of the same tiles counts
        // as a change. The stored value starts as null, which differs from an empty array, so the
        // first call reports even when there are no tiles.
        if (tiles != _reportedTiles) {
            _reportedTiles = tiles;
            Send({{"event", "tiles"}, {"tiles", std::move(tiles)}});
        }
    }

    // `delta` stays null for failed and expired taps, so the key is present in every verdict.
    void Verdict(GameEntity* tile, const char* kind, json delta = nullptr) {
        json event{{"event", "verdict"}, {"kind", kind}};
        AddCell(event, tile);
        event["delta"] = std::move(delta);
        // The moment the tap was judged against (none for a tap on a tile without a target).
        event["target_time"] =
            tile->hasTarget() ? json(JudgedMoment(_game, tile->target().value)) : json(nullptr);
        Send(std::move(event));
    }

    void Send(json event) const { SendToPage(_scene.services().time, std::move(event)); }

    // Declared before _tiles, whose initializer uses it; members are initialized in declaration
    // order.
    GameContext& _game;
    Engine::Scene& _scene;
    // Keys are plain addresses that the destructor calls through, so the groups must still exist
    // then.
    std::unordered_map<Engine::Group*, std::function<void(GameEntity*)>> _watched;
    GameGroup _tiles;
    json _reportedTiles;
};

PageHook::PageHook(Contexts& contexts, Engine::Scene& scene)
    : _observers(std::make_unique<Observers>(contexts, scene)) {}

// Defined here, where Observers is complete; unique_ptr cannot delete an incomplete type.
PageHook::~PageHook() = default;

void PageHook::BeginFrame() {
    _observers->BeginFrame();
}

void PageAnalyticsSink::Write(const nlohmann::ordered_json& event) {
    // The wrapped sink goes first and gets the event unchanged; the edits below touch a copy.
    _next.Write(event);
    json copy = event;
    copy.erase("time");  // the wall-clock stamp; the page gets the frame clock's
    SendToPage(_time, std::move(copy));
}

}  // namespace Brindlewood::Tessellon::Web
