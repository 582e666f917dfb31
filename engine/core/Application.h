#pragma once

#include <vector>

namespace Brindlewood::Engine {

// Told when the application goes to the background (window minimised or focus lost) and when
// it comes back.
class IApplicationPauseListener {
public:
    virtual ~IApplicationPauseListener() = default;
    virtual void OnApplicationPause(bool paused) = 0;
};

// The application's run state: paused or running, and whether a quit was asked for.
// The window back end reports pauses through SetPaused; listeners hear each change once.
class Application {
public:
    bool isPaused() const { return _paused; }
    // Notifies the listeners when the state changes; the same state again does nothing.
    void SetPaused(bool paused);

    void AddPauseListener(IApplicationPauseListener* listener);
    void RemovePauseListener(IApplicationPauseListener* listener);

    // Asks the frame loop to end after the current frame.
    void Quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

private:
    bool _paused = false;
    bool _quitRequested = false;
    std::vector<IApplicationPauseListener*> _listeners;
};

}  // namespace Brindlewood::Engine
