#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/shared/TemperatureView.h"

namespace Brindlewood::Engine {
class ParticleSystem;
}

namespace Brindlewood::Tessellon {

// Stars that change colour and grow denser with the temperature. Every threshold reached is
// applied in order, so the last one reached wins; below them all nothing changes.
class SpaceParticlesTemperatureView final : public TemperatureView {
public:
    struct ParticleConfig {
        float temperatureThreshold;
        Engine::Color minColor;
        Engine::Color maxColor;
        float emission;  // particles per second
    };

    // Throws SceneError without an emitter.
    SpaceParticlesTemperatureView(Engine::ParticleSystem* particleSystem,
                                  std::vector<ParticleConfig> particleConfigs);

    void SetTemperature(float temperature) override;
    void UpdateParticles(const ParticleConfig& config);

private:
    Engine::ParticleSystem* _particleSystem;
    std::vector<ParticleConfig> _particleConfigs;
};

}  // namespace Brindlewood::Tessellon
