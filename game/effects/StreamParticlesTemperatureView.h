#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/shared/TemperatureView.h"

namespace Brindlewood::Engine {
class ParticleSystem;
}

namespace Brindlewood::Tessellon {

// A stream of particles whose colour, speed, lifetime and density follow the temperature,
// every reached threshold applied in order.
class StreamParticlesTemperatureView final : public TemperatureView {
public:
    struct ParticleConfig {
        float temperatureThreshold;
        Engine::Color minColor;
        Engine::Color maxColor;
        float minSpeed;
        float maxSpeed;
        float emission;  // particles per second
        float lifetime;  // seconds
    };

    // Throws SceneError without an emitter.
    StreamParticlesTemperatureView(Engine::ParticleSystem* particleSystem,
                                   std::vector<ParticleConfig> particleConfigs);

    void SetTemperature(float temperature) override;
    void UpdateParticles(const ParticleConfig& config);

private:
    Engine::ParticleSystem* _particleSystem;
    std::vector<ParticleConfig> _particleConfigs;
};

}  // namespace Brindlewood::Tessellon
