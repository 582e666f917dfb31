/*
 * Creates one scene object and gives its pause-tracking behaviour the contexts; each call adds
 * another such object.
 */
#include "game/scene/TrackingSender.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/tracking/ApplicationPauseTrackingSender.h"

namespace Brindlewood::Tessellon {

void AddTrackingSender(Engine::Scene& scene, Contexts& contexts) {
    scene.CreateObject("Application Pause Tracking")
        .AddBehaviour<ApplicationPauseTrackingSender>(contexts);
}

}  // namespace Brindlewood::Tessellon
