/*
 * Measures how late the player taps against a scheduled click and keeps the median as the
 * calibration offset. While the menu is enabled, CalibrationSystem goes through Start, then click
 * scheduling and tap collection until enough taps are in, then waits for Save or Retry. Save
 * writes the store and CalibrationOffset; AppliedCalibrationOffset follows when a level is next
 * loaded.
 */
#include "game/menu/CalibrationSystems.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/storage/KeyValueStore.h"
#include "game/config/Configs.h"
#include "game/menu/CalibrationMenuView.h"
#include "game/shared/IAudioView.h"
#include "game/shared/SongConfigs.h"
#include "game/shared/ViewSwitch.h"
#include "game/time/BeatUtils.h"
#include "game/time/JudgedMoment.h"
#include "game/time/SongGrid.h"

namespace Brindlewood::Tessellon {

namespace {

constexpr double kOutlier = 0.060;
constexpr double kClickHorizon = 0.5;  // how far ahead clicks are scheduled, seconds
// In seconds; a tap further than this from every remembered click is ignored and does not count.
constexpr double kFarFromAnyClick = 0.25;

// Needs at least one value: with none, n / 2 - 1 wraps around. The parameter is a copy, so sorting
// leaves the caller's order alone.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

// Takes a median, drops taps too far from it, and takes the median of the rest: 0.020, 0.024,
// 0.030 and 0.200 give 0.027 first, lose 0.200, and return 24.
int32_t MedianLatenessMs(std::span<const double> latenessSeconds) {
    if (latenessSeconds.empty()) {
        return 0;
    }
    const double all = Median({latenessSeconds.begin(), latenessSeconds.end()});
    std::vector<double> kept;
    for (double v : latenessSeconds) {
        if (std::fabs(v - all) <= kOutlier) {
            kept.push_back(v);
        }
    }
    // With an even count the two middle taps can both lie beyond the limit, and so every tap:
    // then the plain median stands.
    return static_cast<int32_t>(std::lround((kept.empty() ? all : Median(kept)) * 1000.0));
}

void InitCalibrationOffsetSystem::Initialize() {
    const int32_t saved =
        _store.GetInt(CalibrationConstants::CalibrationOffsetMs, 0);
    _game.ReplaceCalibrationOffset(saved);
    _game.ReplaceAppliedCalibrationOffset(saved);
}

ApplyCalibrationOffsetSystem::ApplyCalibrationOffsetSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::LevelLoaded()), _game(contexts.game) {}

// The applied value changes at a level load, so saving in the menu does not alter it at once.
void ApplyCalibrationOffsetSystem::Execute(std::vector<SignalEntity*>&) {
    _game.ReplaceAppliedCalibrationOffset(
        _game.hasCalibrationOffset() ? _game.calibrationOffset().value : 0);
}

HandleClickSyncButtonSystem::HandleClickSyncButtonSystem(Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickSyncButton(),
                       GameMatcher::CalibrationMenuView(), true) {}

HandleClickCloseCalibrationButtonSystem::HandleClickCloseCalibrationButtonSystem(
    Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickCloseCalibrationButton(),
                       GameMatcher::CalibrationMenuView(), false) {}

CalibrationSystem::CalibrationSystem(Contexts& contexts, Engine::KeyValueStore& store)
    : _contexts(contexts),
      _store(store),
      _menus(ViewsOf(contexts.game, GameMatcher::CalibrationMenuView())),
      _startMenus(ViewsOf(contexts.game, GameMatcher::StartMenuView())),
      _notesViews(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::AudioView(), GameMatcher::NotesAudio()}))),
      _taps(contexts.action.GetGroup(ActionMatcher::ClickCalibrationTap())),
      _retries(contexts.action.GetGroup(ActionMatcher::ClickRetryCalibrationButton())),
      _saves(contexts.action.GetGroup(ActionMatcher::ClickSaveCalibrationButton())) {
    _clicks.reserve(64);
    _lateness.reserve(CalibrationConstants::TapsNeeded);
}

void CalibrationSystem::Execute() {
    GameEntity* menu = _menus.GetSingleEntity();
    if (menu == nullptr || !menu->viewEnabled().isEnabled) {
        if (_running) {
            // Clicks may be queued up to kClickHorizon ahead, hence the Stop on leaving; clearing
            // _running makes it happen once per closing.
            if (GameEntity* view = _notesViews.GetSingleEntity()) {
                view->audioView().value->Stop();
            }
        }
        _running = false;
        return;
    }
    // Start can return with _running still false, so it is tried again each frame until the grid
    // and the clock exist.
    if (!_running || _retries.count() > 0) {
        Start();
    }
    if (!_running) {
        return;  // the music has not started yet
    }
    // Save presses count only once the result is complete; Retry was handled above, so it works in
    // both states.
    if (Done()) {
        if (_saves.count() > 0) {
            Save();
        }
        return;
    }
    ScheduleClicks();
    if (_taps.count() > 0) {
        Tap();  // one tap per frame, however many touches it held
    }
}

void CalibrationSystem::Start() {
    GameContext& game = _contexts.game;
    const std::optional<SongGrid> grid = SongGrid::Of(game);
    if (!grid || !game.hasDspTime()) {
        return;
    }
    _running = true;
    const SongConfig* song = FindCurrentSongConfig(game);
    _click = song != nullptr ? FindNote(*song, ClickNote) : nullptr;
    _clicks.clear();
    _lateness.clear();
    // The first count far enough ahead to be scheduled in time.
    int64_t next = grid->PositionAt(game.dspTime().smoothDspTime + 0.2) + 1;
    // Positions count from 1, so a count begins where next - 1 divides evenly: with 4 sixteenths
    // per count, 7 moves on to 9.
    while ((next - 1) % BeatUtils::SixteenthsPerCount != 0) {
        ++next;
    }
    _nextClick = grid->MusicStartOf(next);
    _clickStep = grid->MusicStartOf(next + BeatUtils::SixteenthsPerCount) - _nextClick;
    _menus.GetSingleEntity()->calibrationMenuView().value->ShowProgress(
        0, CalibrationConstants::TapsNeeded);
}

void CalibrationSystem::ScheduleClicks() {
    GameContext& game = _contexts.game;
    GameEntity* view = _notesViews.GetSingleEntity();
    // The negated test also rejects NaN; a zero step would let the loops below run forever.
    if (view == nullptr || _click == nullptr || !(_clickStep > 0.0)) {
        return;
    }
    const double now = game.dspTime().smoothDspTime;
    const double offset = game.hasHeardTimeOffset() ? game.heardTimeOffset().value : 0.0;
    while (_nextClick < now) {
        _nextClick += _clickStep;
    }
    // At time 10.0, with the next click at 10.1 and a step of 0.5, only 10.1 is queued; 10.6 waits
    // for a later frame.
    while (_nextClick <= now + kClickHorizon) {
        const double at = _nextClick;
        view->audioView().value->PlayScheduled(_click, at, 1.0f, 0.0f);
        // Playback uses the schedule time, but taps are compared with the time the click is heard,
        // so the remembered time includes the offset.
        _clicks.push_back(at + offset);
        if (_clicks.size() > 32) {
            _clicks.erase(_clicks.begin());
        }
        game.ReplaceCalibrationClick(at + offset);
        _nextClick += _clickStep;
    }
}

void CalibrationSystem::Tap() {
    const auto& clock = _contexts.game.realTime();
    double best = std::numeric_limits<double>::infinity();
    // Click times are taken relative to now, with the frame running from -deltaTime to 0: one
    // heard 0.03 s ago enters as -0.03. The click with the smallest absolute lateness wins.
    for (double heard : _clicks) {
        // The smallest lateness the frame allows, judged as taps on tiles are.
        const double lateness =
            BestTapDelta(-clock.deltaTime, 0.0f, static_cast<float>(heard - clock.time));
        if (std::fabs(lateness) < std::fabs(best)) {
            best = lateness;
        }
    }
    // With no click remembered, best is still infinite and the tap is dropped here.
    if (!(std::fabs(best) <= kFarFromAnyClick)) {
        return;
    }
    _lateness.push_back(best);
    CalibrationMenuView* view = _menus.GetSingleEntity()->calibrationMenuView().value;
    if (static_cast<int>(_lateness.size()) < CalibrationConstants::TapsNeeded) {
        view->ShowProgress(static_cast<int>(_lateness.size()), CalibrationConstants::TapsNeeded);
        return;
    }
    _result = MedianLatenessMs(_lateness);
    view->ShowResult(_result);
}

// Leaves AppliedCalibrationOffset as it is; disabling the menu makes the next Execute stop the
// audio and clear _running.
void CalibrationSystem::Save() {
    Engine::KeyValueStore& store = _store;
    store.SetInt(CalibrationConstants::CalibrationOffsetMs, _result);
    store.Save();
    _contexts.game.ReplaceCalibrationOffset(_result);
    ReplaceViewEnabled(_menus, false);
    ReplaceViewEnabled(_startMenus, true);
}

}  // namespace Brindlewood::Tessellon
