#pragma once

#include <optional>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"
#include "game/time/ClockSource.h"

namespace Brindlewood::Tessellon {

// The smoothed audio clock. The audio engine's clock advances in buffer-sized steps; in a frame
// in which it stood still the smoothed time runs on with the frame clock, but never past 1 ms
// before the next expected step, and it never moves backwards.
//
// It also keeps HeardTimeOffset: the frame-clock time at which an audio-clock moment is heard,
// less that moment. Each frame bounds it: the raw reading lags what is heard by less than one
// clock step, so frame time - raw >= offset > frame time - raw - step. The offset is the middle
// of the tightest bounds seen so far, each widened by 100 ppm of the time since, so that a drift
// between the two clocks is followed.
class UpdateDspTimeSystem final : public Engine::IInitializeSystem, public Engine::IExecuteSystem {
public:
    explicit UpdateDspTimeSystem(Contexts& contexts, ClockSource clocks);

    void Initialize() override;
    void Execute() override;

    // The candidate for a frame in which the audio clock did not move.
    double CalculateSmoothDspTime() const;

private:
    GameContext& _game;
    ClockSource _clocks;
    void UpdateHeardTimeOffset(double raw);

    std::optional<double> _previousDspTime;
    double _previousDspDelta = 0.0;
    std::optional<double> _offsetUpper;
    double _offsetLower = 0.0;
    double _offsetSeenAt = 0.0;
};

}  // namespace Brindlewood::Tessellon
