/*
 * Sets one emitter's start speed, lifetime and emission rate from the configuration that the
 * temperature selects. One entry applies at a time, and all three values come from it. Below every
 * threshold the first entry is used, so each SetTemperature call writes to the emitter.
 */
#include "game/effects/FishParticlesView.h"

#include <utility>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneError.h"
#include "game/effects/ParticleConfigs.h"

namespace Brindlewood::Tessellon {

FishParticlesView::FishParticlesView(Engine::ParticleSystem* particleSystem,
                                     std::vector<ParticleConfig> particleConfigs)
    : _particleSystem(particleSystem), _particleConfigs(std::move(particleConfigs)) {
    // HighestReachedConfig reads the first entry unconditionally, so an empty list has to be
    // refused here.
    if (_particleSystem == nullptr || _particleConfigs.empty()) {
        throw Engine::SceneError(
            "FishParticlesView: the emitter or the configurations are missing");
    }
}

void FishParticlesView::SetTemperature(float temperature) {
    UpdateParticles(GetConfig(temperature));
}

// The list need not be sorted: with thresholds 5, 20 and 12, a temperature of 15 starts from 5,
// skips 20 as not reached and ends on 12.
const FishParticlesView::ParticleConfig& FishParticlesView::GetConfig(float temperature) const {
    return HighestReachedConfig(_particleConfigs, temperature);
}

void FishParticlesView::UpdateParticles(const ParticleConfig& config) {
    _particleSystem->SetStartSpeed(Engine::MinMaxFloat::Constant(config.speed));
    _particleSystem->SetStartLifetime(
        Engine::MinMaxFloat::Constant(static_cast<float>(config.lifetime)));
    _particleSystem->SetEmissionRate(static_cast<float>(config.emission));
}

}  // namespace Brindlewood::Tessellon
