/*
 * Holds the pause flag and tells registered listeners when it changes. Listeners are plain
 * pointers that are not owned here, so one must be removed before it is destroyed.
 */
#include "engine/core/Application.h"

#include <algorithm>

namespace Brindlewood::Engine {

void Application::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    // A listener may remove itself while being told; walk a copy.
    std::vector<IApplicationPauseListener*> listeners = _listeners;
    for (IApplicationPauseListener* listener : listeners) {
        // A listener that an earlier one removed during this walk is skipped, as its object may be
        // gone.
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
            listener->OnApplicationPause(paused);
        }
    }
}

void Application::AddPauseListener(IApplicationPauseListener* listener) {
    if (listener != nullptr &&
        std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

void Application::RemovePauseListener(IApplicationPauseListener* listener) {
    std::erase(_listeners, listener);
}

}  // namespace Brindlewood::Engine
