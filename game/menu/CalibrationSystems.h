#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"
#include "game/menu/StartMenuSystems.h"

// The SYNC screen: the player's calibration offset, measured, saved and applied.
namespace Brindlewood::Tessellon {

struct CalibrationConstants {
    static constexpr const char* CalibrationOffsetMs = "CalibrationOffsetMs";
    static constexpr int TapsNeeded = 16;  // four bars of counts
};

// The median lateness of the taps, in whole milliseconds, after dropping the taps more than
// 60 ms from the median of all (a missed beat, a double tap).
int32_t MedianLatenessMs(std::span<const double> latenessSeconds);

// The saved offset ("CalibrationOffsetMs", 0 when absent) becomes the player's offset and the
// one the first level is judged with.
class InitCalibrationOffsetSystem final : public Engine::IInitializeSystem {
public:
    InitCalibrationOffsetSystem(Contexts& contexts, const Engine::KeyValueStore& store)
        : _game(contexts.game), _store(store) {}
    void Initialize() override;

private:
    GameContext& _game;
    const Engine::KeyValueStore& _store;
};

// A level, once loaded, is judged with the player's offset as it stands: a calibration saved
// during play counts from the next level on.
class ApplyCalibrationOffsetSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit ApplyCalibrationOffsetSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
};

class HandleClickSyncButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickSyncButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickSyncButton(); }
};

class HandleClickCloseCalibrationButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickCloseCalibrationButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickCloseCalibrationButton(); }
};

// While the SYNC screen is open: a click on every count of the music, scheduled on the audio
// clock like the notes; each tap's lateness against the nearest click as heard (the smallest
// the frame allows, as taps on tiles are judged); after TapsNeeded taps the median lateness is
// shown. Retry starts over; Save stores it, makes it the player's offset and goes back to the
// start menu. The moment each click will be heard is announced as CalibrationClick.
class CalibrationSystem final : public Engine::IExecuteSystem {
public:
    static constexpr const char* ClickNote = "tom_low";

    CalibrationSystem(Contexts& contexts, Engine::KeyValueStore& store);
    void Execute() override;

private:
    void Start();
    void ScheduleClicks();
    void Tap();
    void Save();
    bool Done() const {
        return static_cast<int>(_lateness.size()) >= CalibrationConstants::TapsNeeded;
    }

    Contexts& _contexts;
    Engine::KeyValueStore& _store;
    GameGroup _menus;
    GameGroup _startMenus;
    GameGroup _notesViews;
    ActionGroup _taps;
    ActionGroup _retries;
    ActionGroup _saves;
    bool _running = false;
    const Engine::AudioClip* _click = nullptr;  // the note that clicks
    double _nextClick = 0.0;  // audio-clock moment of the next click, on a count of the music
    double _clickStep = 0.0;  // one count
    std::vector<double> _clicks;  // frame-clock moments the clicks are heard
    std::vector<double> _lateness;
    int32_t _result = 0;
};

}  // namespace Brindlewood::Tessellon
