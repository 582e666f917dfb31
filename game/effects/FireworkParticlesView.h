#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/effects/PulserView.h"
#include "game/shared/ITemperatureView.h"

namespace Brindlewood::Engine {
class ParticleSystem;
}

namespace Brindlewood::Tessellon {

// Fireworks: one burst of sparks in a random colour on every count, from an emitter that is
// not busy; the hotter the level, the faster and the bigger the bursts.
class FireworkParticlesView final : public PulserView, public ITemperatureView {
public:
    struct ParticleConfig {
        float temperatureThreshold;
        float speed;
        int nParticles;
    };
    struct Fields {
        std::vector<Engine::ParticleSystem*> particleSystems;
        std::vector<ParticleConfig> particleConfigs;
        std::vector<Engine::Color> colors;
    };

    // Throws SceneError for a missing emitter, or no configuration or colour.
    explicit FireworkParticlesView(Fields fields);

    void SetTemperature(float temperature) override;
    void Pulse(float duration) override;
    void ExplodeFirework();
    const ParticleConfig& GetConfig(float temperature) const;
    void UpdateParticles(const ParticleConfig& config);
    static void UpdateParticles(Engine::ParticleSystem& particles, const ParticleConfig& config);
    Engine::ParticleSystem& GetIdleParticleSystem() const;
    Engine::ParticleSystem& GetRandomParticleSystem() const;
    Engine::Color GetRandomColor() const;

private:
    Fields _fields;
};

}  // namespace Brindlewood::Tessellon
