/*
 * Drives the SYNC screen in a headless game, frame by frame, until an offset is saved or the time
 * limit passes. Each new click read from the game context becomes a planned tap, the planned taps
 * help choose where the next frame ends, and button presses go in as action entities just before
 * that frame runs. Once enough taps are in, Save is pressed instead. SaveWatch listens to the
 * game's store and fills savedOffsetMs, which is what ends the loop.
 */
#include "tools/lab/Calibrate.h"

#include <algorithm>
#include <memory>

#include "engine/storage/IKeyValueStoreObserver.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"
#include "game/menu/CalibrationSystems.h"
#include "tools/lab/HeadlessGame.h"
#include "tools/lab/TapPlan.h"

namespace Brindlewood::Tessellon::Lab {
namespace {

using json = nlohmann::ordered_json;

constexpr double kTimeLimit = 90.0;

class SaveWatch final : public Engine::IKeyValueStoreObserver {
public:
    // The store is handed this object's address, so it can't be copied and must be destroyed
    // before the game. Calibrate declares it after the game for that reason.
    explicit SaveWatch(CalibrateResult& result, HeadlessGame& game) : _result(result), _game(game) {
        _game.services().store.AddObserver(this);
    }
    ~SaveWatch() override { _game.services().store.RemoveObserver(this); }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    void OnIntSet(std::string_view key, int32_t value) override {
        _result.events.push_back(
            {{"event", "saved"}, {"frame", _game.frame()}, {"key", key}, {"value", value}});
        // Other keys are logged too, but just this one stops the loop in Calibrate.
        if (key == CalibrationConstants::CalibrationOffsetMs) {
            _result.savedOffsetMs = value;
        }
    }

private:
    CalibrateResult& _result;
    HeadlessGame& _game;
};

}  // namespace

CalibrateResult Calibrate(const CalibrateOptions& options) {
    HeadlessGame game(HeadlessOptionsOf(options));
    CalibrateResult result;
    result.events.push_back({{"event", "config"},
                             {"tap_offset_ms", options.tapOffsetMs},
                             {"fps", options.fps},
                             {"device_buffer", options.deviceBuffer},
                             {"device_latency_ms", options.deviceLatencyMs}});
    const double frame = 1.0 / options.fps;
    const double error = options.tapOffsetMs / 1000.0;
    game.RunFrame(frame);
    SaveWatch watch(result, game);
    Contexts& contexts = game.contexts();
    contexts.action.CreateEntity()->isClickSyncButton(true);  // as the SYNC button does

    std::vector<TapFrame> planned;
    double lastClick = -1.0;
    int tapped = 0;
    bool saving = false;
    while (!result.savedOffsetMs && game.time() < kTimeLimit) {
        GameContext& g = contexts.game;
        // Comparing times plans a click once, even if its component stays in place for several
        // frames.
        if (g.hasCalibrationClick() && g.calibrationClick().time != lastClick) {
            lastClick = g.calibrationClick().time;
            result.events.push_back(
                {{"event", "click"}, {"frame", game.frame()}, {"heard_time", lastClick}});
            planned.push_back(PlanTap(lastClick, error, frame));
        }
        const double now = game.time();
        const double end = NextFrameEnd(now, frame, planned);
        const auto due = std::find_if(planned.begin(), planned.end(),
                                      [&](const TapFrame& t) { return IsDue(t, end); });
        // Save takes precedence over a due tap and is pressed again each frame until the store
        // reports the offset.
        if (saving) {
            contexts.action.CreateEntity()->isClickSaveCalibrationButton(true);
        } else if (due != planned.end()) {
            // The screen's tap area, touched in this frame.
            contexts.action.CreateEntity()->isClickCalibrationTap(true);
            // The touch belongs to the frame about to run, hence the + 1 and the frame's end as
            // its time.
            result.events.push_back({{"event", "tap"}, {"frame", game.frame() + 1}, {"time", end}});
            ++tapped;
            saving = tapped >= CalibrationConstants::TapsNeeded;
        }
        // Due taps are dropped whether or not they were delivered, and two that fall due in one
        // frame make one touch.
        std::erase_if(planned, [&](const TapFrame& t) { return IsDue(t, end); });
        game.RunFrame(end - now);
    }
    result.events.push_back({{"event", "summary"},
                             {"frame", game.frame()},
                             {"taps", tapped},
                             {"offset_ms", result.savedOffsetMs ? json(*result.savedOffsetMs)
                                                                : json(nullptr)}});
    return result;
}

}  // namespace Brindlewood::Tessellon::Lab
