/*
 * Sets one emitter's colour range and emission rate by temperature; SetTemperature passes the view
 * to ApplyReachedConfigs, which calls UpdateParticles back for each entry reached.
 */
#include "game/effects/SpaceParticlesTemperatureView.h"

#include <string>
#include <utility>

#include "engine/particles/ParticleSystem.h"
#include "game/effects/ParticleConfigs.h"

namespace Brindlewood::Tessellon {

SpaceParticlesTemperatureView::SpaceParticlesTemperatureView(
    Engine::ParticleSystem* particleSystem, std::vector<ParticleConfig> particleConfigs)
    : _particleSystem(particleSystem), _particleConfigs(std::move(particleConfigs)) {
    // Only the emitter is required. With an empty list SetTemperature changes nothing.
    RequireEmitter(_particleSystem, "SpaceParticlesTemperatureView");
}

void SpaceParticlesTemperatureView::SetTemperature(float temperature) {
    // List order decides, not the height of the threshold: with 0, 10 and 5, a temperature of 12
    // applies all three and the entry for 5 stays.
    ApplyReachedConfigs(*this, _particleConfigs, temperature);
}

void SpaceParticlesTemperatureView::UpdateParticles(const ParticleConfig& config) {
    _particleSystem->SetStartColor(Engine::MinMaxColor::Between(config.minColor, config.maxColor));
    _particleSystem->SetEmissionRate(config.emission);
}

}  // namespace Brindlewood::Tessellon
