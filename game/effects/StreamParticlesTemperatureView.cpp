/*
 * Sets the colour, speed, lifetime and emission rate of new particles from the configs that a
 * temperature reaches. SetTemperature hands itself and the config list to a shared helper, and
 * UpdateParticles writes one config to the emitter.
 */
#include "game/effects/StreamParticlesTemperatureView.h"

#include <string>
#include <utility>

#include "engine/particles/ParticleSystem.h"
#include "game/effects/ParticleConfigs.h"

namespace Brindlewood::Tessellon {

StreamParticlesTemperatureView::StreamParticlesTemperatureView(
    Engine::ParticleSystem* particleSystem, std::vector<ParticleConfig> particleConfigs)
    : _particleSystem(particleSystem), _particleConfigs(std::move(particleConfigs)) {
    RequireEmitter(_particleSystem, "StreamParticlesTemperatureView");
}

void StreamParticlesTemperatureView::SetTemperature(float temperature) {
    ApplyReachedConfigs(*this, _particleConfigs, temperature);
}

void StreamParticlesTemperatureView::UpdateParticles(const ParticleConfig& config) {
    // All four settings are written each time, so nothing of an earlier config remains after a
    // later one.
    _particleSystem->SetStartColor(Engine::MinMaxColor::Between(config.minColor, config.maxColor));
    _particleSystem->SetStartSpeed(Engine::MinMaxFloat::Between(config.minSpeed, config.maxSpeed));
    _particleSystem->SetStartLifetime(Engine::MinMaxFloat::Constant(config.lifetime));
    _particleSystem->SetEmissionRate(config.emission);
}

}  // namespace Brindlewood::Tessellon
