#pragma once

#include <limits>

#include "engine/scene/Behaviour.h"

namespace Brindlewood::Tessellon {

// A start-up object that lowers the rendering resolution on very dense screens: when it
// starts, a screen denser than _dpiThreshold (strictly) is drawn at three quarters of its
// current resolution in each dimension, full screen. It acts once; nothing restores the
// native resolution.
//
// Put it on an object of the scene and set the threshold:
//
//     scene.CreateObject("Screen Resolution Limiter")
//         .AddBehaviour<ScreenResolutionLimiter>()._dpiThreshold = 400.0f;
class ScreenResolutionLimiter : public Engine::Behaviour {
public:
    // Dots per inch above which the resolution is lowered. Until it is set, no screen is
    // dense enough.
    float _dpiThreshold = std::numeric_limits<float>::infinity();

protected:
    void Start() override;
};

}  // namespace Brindlewood::Tessellon
