/*
 * Fires a burst from one of several emitters on each pulse and retunes them when the temperature
 * changes. SetTemperature writes the chosen speed and burst count to every emitter, so whichever
 * one a later pulse picks already has them. The colour is chosen per burst instead. Emitters and
 * colours are drawn with the scene's random service, so a pulse needs the view to be in a scene.
 */
#include "game/effects/FireworkParticlesView.h"

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "game/effects/ParticleConfigs.h"

namespace Brindlewood::Tessellon {

FireworkParticlesView::FireworkParticlesView(Fields fields) : _fields(std::move(fields)) {
    for (const Engine::ParticleSystem* particles : _fields.particleSystems) {
        if (particles == nullptr) {
            throw Engine::SceneError("FireworkParticlesView: an emitter is missing");
        }
    }
    // The random picks and HighestReachedConfig read an entry without checking the size, so each
    // list needs at least one.
    if (_fields.particleSystems.empty() || _fields.particleConfigs.empty() ||
        _fields.colors.empty()) {
        throw Engine::SceneError(
            "FireworkParticlesView: it needs emitters, configurations and colours");
    }
}

void FireworkParticlesView::SetTemperature(float temperature) {
    UpdateParticles(GetConfig(temperature));
}

// The duration is ignored: a burst runs by its emitter's own settings, not by the length of the
// count.
void FireworkParticlesView::Pulse(float) {
    ExplodeFirework();
}

void FireworkParticlesView::ExplodeFirework() {
    Engine::ParticleSystem& particles = GetIdleParticleSystem();
    // Set before Play, so that the new burst starts in this colour.
    particles.SetStartColor(Engine::MinMaxColor::Constant(GetRandomColor()));
    // A busy emitter picked last starts its burst over.
    particles.Stop();
    particles.Play();
}

// A threshold counts as reached when it is equalled: with 0, 10 and 20, a temperature of 10 gives
// the second entry, and -1 falls back to the first.
const FireworkParticlesView::ParticleConfig& FireworkParticlesView::GetConfig(
    float temperature) const {
    return HighestReachedConfig(_fields.particleConfigs, temperature);
}

void FireworkParticlesView::UpdateParticles(const ParticleConfig& config) {
    for (Engine::ParticleSystem* particles : _fields.particleSystems) {
        UpdateParticles(*particles, config);
    }
}

void FireworkParticlesView::UpdateParticles(Engine::ParticleSystem& particles,
                                            const ParticleConfig& config) {
    particles.SetStartSpeed(Engine::MinMaxFloat::Constant(config.speed));
    particles.SetBurstCount(config.nParticles);
}

// Picks at random rather than searching: one pick, then up to n more while the picked emitter is
// playing, so 3 emitters mean at most 4 picks. Picks can repeat, so the result may be busy even
// when another emitter is idle; the bound keeps the loop finite when all are playing.
Engine::ParticleSystem& FireworkParticlesView::GetIdleParticleSystem() const {
    Engine::ParticleSystem* picked = &GetRandomParticleSystem();
    const size_t n = _fields.particleSystems.size();
    for (size_t picks = 0; picked->isPlaying() && picks < n; ++picks) {
        picked = &GetRandomParticleSystem();
    }
    return *picked;
}

Engine::ParticleSystem& FireworkParticlesView::GetRandomParticleSystem() const {
    const int n = static_cast<int>(_fields.particleSystems.size());
    return *_fields.particleSystems[static_cast<size_t>(scene().services().random.Range(0, n))];
}

Engine::Color FireworkParticlesView::GetRandomColor() const {
    const int n = static_cast<int>(_fields.colors.size());
    return _fields.colors[static_cast<size_t>(scene().services().random.Range(0, n))];
}

}  // namespace Brindlewood::Tessellon
