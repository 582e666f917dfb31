#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/particles/MinMax.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {

class Image;
class Scene;

// An emitter of particles: small tinted pictures that fly off in straight lines and die
// after their lifetime. Particles are simulated in the space the emitter is drawn in (world
// units for cameras, canvas pixels under an interface canvas) and stay where they were
// emitted when the emitter moves.
//
// While playing, the emitter sends out `burstCount` particles at once in the first step after
// Play, then `emissionRate` per second (fractions carry over between steps), never more than
// `maxParticles` alive. A looping emitter goes on emitting until stopped; one that does not loop
// emits for `duration` seconds after Play and stops playing by itself once the last of its
// particles has died, so a one-shot burst is free to be played again. Each particle starts at a
// random point of a disc of `shapeRadius` around the emitter, flies in a random direction between
// `arcStartDegrees` and `arcEndDegrees` (0 along +x, counter-clockwise in the drawing space's axes)
// and takes its colour, speed, lifetime and size from the start settings. With fadeOut its alpha
// falls to 0 over its life.
//
// The frame loop steps every active, enabled emitter once per frame after the tweens, and the
// cameras or canvases draw it. An emitter that becomes active and enabled plays from the
// start when playOnAwake; one that is deactivated stops and clears. Every emitter draws from
// its own seeded generator: the same seed and the same steps give the same particles.
class ParticleSystem : public Behaviour, public Drawable {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        Color color;
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    // --- Settings ---
    MinMaxColor startColor() const { return _startColor; }
    void SetStartColor(MinMaxColor color) { _startColor = color; }
    MinMaxFloat startSpeed() const { return _startSpeed; }
    void SetStartSpeed(MinMaxFloat speed) { _startSpeed = speed; }
    MinMaxFloat startLifetime() const { return _startLifetime; }
    void SetStartLifetime(MinMaxFloat lifetime) { _startLifetime = lifetime; }
    MinMaxFloat startSize() const { return _startSize; }
    void SetStartSize(MinMaxFloat size) { _startSize = size; }
    // Particles per second while playing (0: only the burst).
    float emissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond > 0.0f ? perSecond : 0.0f; }
    int burstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count > 0 ? count : 0; }
    bool looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    // Seconds of emission after Play when not looping (0: the burst only).
    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds > 0.0f ? seconds : 0.0f; }
    int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    float shapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = radius > 0.0f ? radius : 0.0f; }
    void SetArc(float startDegrees, float endDegrees);
    float arcStartDegrees() const { return _arcStart; }
    float arcEndDegrees() const { return _arcEnd; }
    bool fadeOut() const { return _fadeOut; }
    void SetFadeOut(bool fade) { _fadeOut = fade; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // The picture of a particle: a soft disc unless set.
    const Image& image() const;
    void SetImage(const Image* image) { _image = image; }
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Starts the generator over. Without a call the seed comes from the object's serial.
    void SetSeed(uint64_t seed);

    // --- Control ---
    // Starts emitting (the burst first). Playing again while playing changes nothing.
    // Playing lasts until Stop, or for an emitter that does not loop, until its emission is
    // over and its last particle has died.
    void Play();
    // Stops emitting; the particles alive fly on until they die, or vanish with clear.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Sends out `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> particles() const { return _particles; }

    // Moves the simulation on by `deltaSeconds`: particles age, die and move, then the
    // emission of the step is sent out.
    void Simulate(float deltaSeconds);
    // Steps every active, enabled emitter of the scene (the frame loop's particle step).
    static void StepAll(Scene& scene, float deltaSeconds);

    SceneObject& drawableObject() const override { return object(); }
    void Draw(const DrawContext& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    MinMaxColor _startColor = MinMaxColor::Constant(Color::White());
    MinMaxFloat _startSpeed = MinMaxFloat::Constant(1.0f);
    MinMaxFloat _startLifetime = MinMaxFloat::Constant(1.0f);
    MinMaxFloat _startSize = MinMaxFloat::Constant(0.1f);
    float _emissionRate = 10.0f;
    int _burstCount = 0;
    bool _looping = true;
    float _duration = 5.0f;
    int _maxParticles = 1000;
    float _shapeRadius = 0.0f;
    float _arcStart = 0.0f;
    float _arcEnd = 360.0f;
    bool _fadeOut = false;
    bool _playOnAwake = true;
    const Image* _image = nullptr;
    int _sortingOrder = 0;

    Random _random;
    bool _seeded = false;
    bool _playing = false;
    bool _burstPending = false;
    float _emissionDebt = 0.0f;
    float _emittingFor = 0.0f;  // seconds since Play
    std::vector<Particle> _particles;
    std::vector<ImageQuad> _quads;
};

}  // namespace Brindlewood::Engine
