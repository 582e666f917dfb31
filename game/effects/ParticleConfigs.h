#pragma once

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneError.h"

namespace Brindlewood::Tessellon {

// The entry with the highest threshold the temperature reaches, the earliest on ties; the
// first entry when none is reached. A later entry never replaces one with an equal or higher
// threshold, whatever the order. `configs` is not empty.
template <class Config>
const Config& HighestReachedConfig(const std::vector<Config>& configs, float temperature) {
    const Config* chosen = &configs.front();
    for (size_t i = 1; i < configs.size(); ++i) {
        const Config& c = configs[i];
        if (temperature >= c.temperatureThreshold &&
            c.temperatureThreshold > chosen->temperatureThreshold) {
            chosen = &c;
        }
    }
    return *chosen;
}

// Applies every entry whose threshold the temperature reaches, in order: the last one reached
// sets what stays. Below every threshold nothing changes.
template <class View, class Config>
void ApplyReachedConfigs(View& view, const std::vector<Config>& configs, float temperature) {
    for (const Config& config : configs) {
        if (temperature >= config.temperatureThreshold) {
            view.UpdateParticles(config);
        }
    }
}

inline void RequireEmitter(const Engine::ParticleSystem* particles, const char* view) {
    if (particles == nullptr) {
        throw Engine::SceneError(std::string(view) + ": the emitter is missing");
    }
}

}  // namespace Brindlewood::Tessellon
