/*
 * Simulates an emitter's particles on the CPU and turns the living ones into one batch of tinted
 * quads. Simulate first ages, moves and compacts the particle array, then converts elapsed time
 * into Emit calls, so a new particle does not move until the following step. Play and Stop set the
 * flags and counters that Simulate acts on, and Draw reads the array without changing it. Enabling
 * adds the emitter to the scene's registries and disabling takes it out again.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = count > 0 ? count : 0;
    // The array is in emission order, so lowering the limit cuts off the newest particles.
    if (static_cast<int>(_particles.size()) > _maxParticles) {
        _particles.resize(static_cast<size_t>(_maxParticles));
    }
}

void ParticleSystem::SetArc(float startDegrees, float endDegrees) {
    _arcStart = startDegrees;
    _arcEnd = endDegrees;
}

const Image& ParticleSystem::image() const {
    return _image != nullptr ? *_image : scene().services().shapes.Particle();
}

void ParticleSystem::SetSeed(uint64_t seed) {
    _random.Seed(seed);
    _seeded = true;
}

void ParticleSystem::Awake() {
    // A seed set before Awake is kept; the serial is used only when there was none.
    if (!_seeded) {
        SetSeed(0x9a27c1e5ULL ^ (object().serial() * 0x9e3779b97f4a7c15ULL));
    }
}

void ParticleSystem::OnEnable() {
    scene().Registry<ParticleSystem>().Add(this);
    scene().Registry<Drawable>().Add(this);
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    scene().Registry<ParticleSystem>().Remove(this);
    scene().Registry<Drawable>().Remove(this);
    Stop(true);
}

void ParticleSystem::Play() {
    // Without this return a second Play would send the burst again and restart the duration.
    if (_playing) {
        return;
    }
    _playing = true;
    _burstPending = true;
    _emissionDebt = 0.0f;
    _emittingFor = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _burstPending = false;
    _emissionDebt = 0.0f;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Emit(int count) {
    const int room = _maxParticles - static_cast<int>(_particles.size());
    // With room for 5 more, a request for 20 emits 5; a full emitter or a negative count ends in
    // the return below.
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    if (_particles.capacity() < static_cast<size_t>(_maxParticles)) {
        _particles.reserve(static_cast<size_t>(_maxParticles));  // once: no growth per frame
    }
    const Vector2 origin = object().position().xy();
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    // The order of the random draws in this loop is part of the result: moving, adding or removing
    // one changes what a given seed produces.
    for (int i = 0; i < count; ++i) {
        Particle p;
        if (_shapeRadius > 0.0f) {
            // Uniform over the disc: the square root spreads the radius.
            const float r = _shapeRadius * std::sqrt(_random.Value01());
            const float a = _random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            p.position = origin + Vector2(std::cos(a), std::sin(a)) * r;
        } else {
            p.position = origin;
        }
        // Sorting the ends lets the arc be given either way round: 90 to 45 picks from the same
        // range as 45 to 90.
        const float direction =
            _random.Range(std::min(_arcStart, _arcEnd), std::max(_arcStart, _arcEnd)) * kRadians;
        const float speed = _startSpeed.Pick(_random);
        p.velocity = Vector2(std::cos(direction), std::sin(direction)) * speed;
        p.color = _startColor.Pick(_random);
        p.size = std::max(_startSize.Pick(_random), 0.0f);
        p.lifetime = _startLifetime.Pick(_random);
        p.age = 0.0f;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float deltaSeconds) {
    const float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    // Age and move, keeping the survivors in the order they were emitted (older drawn under).
    size_t kept = 0;
    // Compacts in place: kept never passes i, so a survivor is written only to a slot already
    // read. If the second of three dies, the third moves into its place.
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        p.position = p.position + p.velocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    // Particles alive after a Stop have been aged and moved by now; only emission ends here.
    if (!_playing) {
        return;
    }
    // The burst goes before the rate emission, so it gets the free room first when the limit is
    // near.
    if (_burstPending) {
        _burstPending = false;
        Emit(_burstCount);
    }
    // Without looping, only the part of the step that lies within the duration emits.
    const float emitting = _looping ? dt : std::clamp(_duration - _emittingFor, 0.0f, dt);
    _emittingFor += dt;
    // At 10 per second and steps of 0.016 s, each step adds 0.16; the seventh reaches 1.12, emits
    // one and carries 0.12 over. The whole part is subtracted even if Emit has no room, so a full
    // emitter builds up no backlog.
    _emissionDebt += _emissionRate * emitting;
    const float whole = std::floor(_emissionDebt);
    _emissionDebt -= whole;
    Emit(static_cast<int>(whole));
    if (!_looping && _emittingFor >= _duration && _particles.empty()) {
        _playing = false;
        _emissionDebt = 0.0f;
    }
}

void ParticleSystem::StepAll(Scene& scene, float deltaSeconds) {
    const auto& emitters = scene.Registry<ParticleSystem>().items();
    for (size_t i = 0; i < emitters.size(); ++i) {
        emitters[i]->Simulate(deltaSeconds);
    }
}

void ParticleSystem::Draw(const DrawContext& context) {
    if (_particles.empty()) {
        return;
    }
    const float z = object().position().z;
    const float ppu = context.pixelsPerUnit();
    _quads.clear();
    for (const Particle& p : _particles) {
        float alpha = p.color.a * context.alpha;
        // A particle just emitted may have a lifetime of zero and still be drawn before the next
        // Simulate removes it, so the division needs this guard. At age 0.25 of a lifetime of 1,
        // 75 % of the alpha is left.
        if (_fadeOut && p.lifetime > 0.0f) {
            alpha *= 1.0f - p.age / p.lifetime;
        }
        if (alpha <= 0.0f || p.size <= 0.0f) {
            continue;
        }
        const Vector2 centre = context.PointToTarget(Vector3(p.position, z));
        const float side = p.size * ppu;
        _quads.push_back({{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side},
                          p.color.WithAlpha(alpha)});
    }
    context.renderer.DrawImages(image(), _quads);
}

}  // namespace Brindlewood::Engine
