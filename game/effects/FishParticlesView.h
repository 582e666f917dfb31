#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/shared/ITemperatureView.h"

namespace Brindlewood::Engine {
class ParticleSystem;
}

namespace Brindlewood::Tessellon {

// A shoal that swims faster, longer and thicker as the level warms up.
class FishParticlesView final : public Engine::Behaviour, public ITemperatureView {
public:
    struct ParticleConfig {
        float temperatureThreshold;
        float speed;
        int lifetime;  // seconds
        int emission;  // particles per second
    };

    // Throws SceneError without an emitter or a configuration.
    FishParticlesView(Engine::ParticleSystem* particleSystem,
                      std::vector<ParticleConfig> particleConfigs);

    void SetTemperature(float temperature) override;
    const ParticleConfig& GetConfig(float temperature) const;
    void UpdateParticles(const ParticleConfig& config);

private:
    Engine::ParticleSystem* _particleSystem;
    std::vector<ParticleConfig> _particleConfigs;
};

}  // namespace Brindlewood::Tessellon
