#pragma once

#include <cstdint>

namespace Brindlewood::Engine {

// The frame clock. The frame loop calls BeginFrame once at the start of every frame with the
// real time that passed since the previous one (windowed runs) or a delta the caller chooses
// (headless runs); everything else only reads it.
//
// time() is the game time at the start of the current frame: the sum of every frame's scaled
// delta so far, including this frame's. The frame clock is never clamped, so it stays in step
// with real time (and with the audio clock) even after a long stall.
class Time {
public:
    Time() = default;

    // Starts a frame that follows `unscaledDelta` seconds after the previous one.
    void BeginFrame(float unscaledDelta);
    // Back to the state before the first frame; settings are kept.
    void Reset();

    float time() const { return _time; }
    // time() without the rounding to float (scripted input is timed against this).
    double timeAsDouble() const { return _timeAccumulated; }
    float deltaTime() const { return _deltaTime; }
    float unscaledTime() const { return _unscaledTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Frames begun so far; 1 during the first frame.
    int64_t frameCount() const { return _frameCount; }

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    // Frames per second the windowed loop paces itself to when vsync is off; 0 or less runs
    // as fast as it can.
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    // 0: no vertical sync (the loop paces itself); 1 or more: wait for the display's refresh.
    int vSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

private:
    float _time = 0.0f;
    float _deltaTime = 0.0f;
    float _unscaledTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _timeAccumulated = 0.0;
    double _unscaledAccumulated = 0.0;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    int _targetFrameRate = 60;
    int _vSyncCount = 0;
};

}  // namespace Brindlewood::Engine
