#include "game/scene/Worlds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/CompositePulserView.h"
#include "game/effects/FireworkParticlesView.h"
#include "game/effects/FishParticlesView.h"
#include "game/effects/SpaceParticlesTemperatureView.h"
#include "game/effects/SpriteFramePulserView.h"
#include "game/effects/StreamParticlesPulserView.h"
#include "game/effects/StreamParticlesTemperatureView.h"
#include "game/temperature/CompositeTemperatureView.h"

namespace Brindlewood::Tessellon {

namespace {

// Scene units: the camera sees 10.8 across and 19.2 from top to bottom, centred on 0.
// The sceneries sit behind the grid and its tiles.
constexpr int kSceneryOrder = -20;

using Engine::Color;
using Engine::MinMaxColor;
using Engine::MinMaxFloat;

Engine::ParticleSystem& Emitter(Engine::SceneObject& root, const char* name, Engine::Vector3 at) {
    Engine::SceneObject& object = root.scene().CreateObject(name, &root);
    object.SetLocalPosition(at);
    auto& particles = object.AddBehaviour<Engine::ParticleSystem>();
    particles.SetSortingOrder(kSceneryOrder);
    particles.SetFadeOut(true);
    return particles;
}

// A picture for the flip-books that beat with the music: its size, and how to make it.
struct FramePicture {
    int pixels;
    Engine::Image::Maker make;
};

// White, with the shape in the alpha. `alpha` takes a point of the square from -1 to 1 on both
// axes.
template <class Alpha>
FramePicture AlphaPicture(int pixels, Alpha alpha) {
    return {pixels, [pixels, alpha] {
                std::vector<uint8_t> rgba(static_cast<size_t>(pixels * pixels * 4), 255);
                for (int y = 0; y < pixels; ++y) {
                    for (int x = 0; x < pixels; ++x) {
                        const float u =
                            (static_cast<float>(x) + 0.5f) / static_cast<float>(pixels) * 2 - 1;
                        const float v =
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(pixels) * 2 - 1;
                        const float a = std::clamp(alpha(u, v), 0.0f, 1.0f);
                        rgba[static_cast<size_t>((y * pixels + x) * 4 + 3)] =
                            static_cast<uint8_t>(a * 255.0f);
                    }
                }
                return rgba;
            }};
}

float Soft(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// A four-pointed sparkle `scale` of the picture wide, `strength` opaque at its heart.
FramePicture Sparkle(float scale, float strength) {
    return AlphaPicture(96, [=](float u, float v) {
        if (scale <= 0.0f) {
            return 0.0f;
        }
        const float d = std::sqrt(u * u + v * v);
        const float core = Soft(1.0f - d / (0.3f * scale));
        auto ray = [&](float along, float across) {
            const float reach = 1.0f - std::fabs(along) / scale;
            return reach <= 0.0f ? 0.0f : Soft(1.0f - std::fabs(across) / (0.07f * scale * reach));
        };
        return strength * std::max({core * core, ray(u, v), ray(v, u)});
    });
}

// A ring at `radius` of the picture's half width, `width` thick, `strength` opaque.
FramePicture Wave(float radius, float width, float strength) {
    return AlphaPicture(256, [=](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        const float x = Soft(1.0f - std::fabs(d - radius) / width);
        return strength * x * x;
    });
}

// A soft round glow, brightest at its centre.
FramePicture Glow(float strength) {
    return AlphaPicture(128, [=](float u, float v) {
        const float x = Soft(1.0f - std::sqrt(u * u + v * v));
        return strength * x * x;
    });
}

// A flip-book's pictures, one for each row of `params` passed to `make`. They are kept in the
// game's library of pictures under the flip-book's name and their place ("Ping 0", ...), so
// every scenery built from a world shares one set, and made only when first drawn.
template <class... Args>
std::vector<const Engine::Image*> Frames(Engine::SceneObject& root, std::string_view name,
                                         FramePicture (*make)(Args...),
                                         std::initializer_list<std::tuple<Args...>> params) {
    Engine::Shapes& library = root.scene().services().shapes;
    std::vector<const Engine::Image*> frames;
    frames.reserve(params.size());
    for (const std::tuple<Args...>& row : params) {
        std::string key(name);
        key += ' ';
        key += std::to_string(frames.size());
        FramePicture picture = std::apply(make, row);
        frames.push_back(
            &library.Picture(key, picture.pixels, picture.pixels, std::move(picture.make)));
    }
    return frames;
}

// A sprite of the scenery whose picture steps through `frames` over each count: frame 1 on the
// beat, the last one just before the next, frame 0 between pulses.
SpriteFramePulserView& BeatFlipBook(Engine::SceneObject& root, const char* name, Engine::Vector3 at,
                                    float size, Color color,
                                    const std::vector<const Engine::Image*>& frames) {
    Engine::SceneObject& object = root.scene().CreateObject(name, &root);
    object.SetLocalPosition(at);
    auto& sprite = object.AddBehaviour<Engine::SpriteRenderer>();
    sprite.SetSize({size, size});
    sprite.SetColor(color);
    sprite.SetSortingOrder(kSceneryOrder + 1);
    return object.AddBehaviour<SpriteFramePulserView>(
        SpriteFramePulserView::Fields{.frameDisplay = &sprite,
                                      .spriteFrames = frames,
                                      .framesPerPulse = static_cast<int>(frames.size())});
}

// Slow specks of light all over the screen.
void BuildStarfield(Engine::SceneObject& root) {
    auto& stars = Emitter(root, "Stars", {0.0f, 0.0f, 0.0f});
    stars.SetShapeRadius(11.0f);
    stars.SetStartSpeed(MinMaxFloat::Between(0.05f, 0.3f));
    stars.SetStartLifetime(MinMaxFloat::Between(4.0f, 8.0f));
    stars.SetStartSize(MinMaxFloat::Between(0.04f, 0.14f));
    stars.SetStartColor(
        MinMaxColor::Between(Color(0.55f, 0.65f, 1.0f, 0.8f), Color(1.0f, 1.0f, 1.0f, 0.9f)));
    stars.SetEmissionRate(14.0f);
    stars.SetBurstCount(60);
    stars.SetMaxParticles(160);
    // Cool blue at the start of a level, warming to gold and pink on a long run of good taps.
    root.AddBehaviour<SpaceParticlesTemperatureView>(
        &stars, std::vector<SpaceParticlesTemperatureView::ParticleConfig>{
                    {0.0f, Color(0.45f, 0.55f, 1.0f, 0.7f), Color(0.9f, 0.95f, 1.0f, 0.9f), 8.0f},
                    {0.5f, Color(0.9f, 0.9f, 1.0f, 0.8f), Color(1.0f, 0.85f, 0.5f, 0.9f), 18.0f},
                    {0.85f, Color(1.0f, 0.75f, 0.4f, 0.9f), Color(1.0f, 0.5f, 0.8f, 1.0f), 32.0f},
                });
    // Four bright stars in the corners flare on every count and dwindle until the next.
    const std::vector<const Engine::Image*> twinkle = Frames(
        root, "Twinkle", Sparkle,
        {{0.2f, 0.5f}, {1.0f, 1.0f}, {0.8f, 0.9f}, {0.6f, 0.8f}, {0.45f, 0.7f}, {0.3f, 0.6f}});
    const Engine::Vector3 corners[] = {
        {-4.2f, 7.9f, 0.0f}, {4.3f, 6.9f, 0.0f}, {-4.4f, -6.4f, 0.0f}, {4.2f, -8.6f, 0.0f}};
    std::vector<PulserView*> twinkles;
    for (const Engine::Vector3& at : corners) {
        twinkles.push_back(
            &BeatFlipBook(root, "Twinkle", at, 1.6f, Color(1.0f, 0.95f, 0.8f, 1.0f), twinkle));
    }
    root.AddBehaviour<CompositePulserView>(std::move(twinkles));
}

// The embers are drawn by two cameras of their own, which jolt on the counts. They look at a
// stage far off the game's plane, built at eight times its scale, so a jolt of one unit moves
// the embers an eighth of a unit on screen: a shimmer of heat, not a shake.
constexpr float kEmberScale = 8.0f;
constexpr Engine::Vector3 kEmberStage{1000.0f, 0.0f, 0.0f};
constexpr int kEmberLayers[] = {kSceneryCameraLayer, kSceneryCameraLayer + 1};

Engine::SceneObject& EmberCamera(Engine::SceneObject& root, const char* name, int layer,
                                 int depth) {
    Engine::SceneObject& object = root.scene().CreateObject(name, &root);
    object.SetPosition(kEmberStage);
    auto& camera = object.AddBehaviour<Engine::Camera>();
    camera.SetMain(false);
    camera.SetOrthographicSize(9.6f * kEmberScale);
    camera.SetCullingMask(1u << layer);
    camera.SetDepth(depth);
    return object;
}

// Sparks rising from below the grid, in two streams that jolt apart and back with the beat.
void BuildEmbers(Engine::SceneObject& root) {
    constexpr float k = kEmberScale;
    std::vector<TemperatureView*> warmth;
    for (int layer : kEmberLayers) {
        auto& embers = Emitter(root, "Embers", {0.0f, 0.0f, 0.0f});
        embers.object().SetPosition(kEmberStage + Engine::Vector3{0.0f, -10.5f * k, 0.0f});
        embers.object().SetLayer(layer);
        embers.SetShapeRadius(6.0f * k);
        embers.SetArc(70.0f, 110.0f);
        embers.SetStartSpeed(MinMaxFloat::Between(1.2f * k, 3.0f * k));
        embers.SetStartLifetime(MinMaxFloat::Between(5.0f, 9.0f));
        embers.SetStartSize(MinMaxFloat::Between(0.06f * k, 0.18f * k));
        embers.SetStartColor(
            MinMaxColor::Between(Color(1.0f, 0.35f, 0.10f, 0.9f), Color(1.0f, 0.80f, 0.30f, 0.9f)));
        embers.SetEmissionRate(9.0f);
        embers.SetMaxParticles(100);
        // Each stream carries half of the embers.
        warmth.push_back(&embers.object().AddBehaviour<StreamParticlesTemperatureView>(
            &embers, std::vector<StreamParticlesTemperatureView::ParticleConfig>{
                         {0.0f, Color(0.6f, 0.15f, 0.08f, 0.8f), Color(0.9f, 0.35f, 0.1f, 0.9f),
                          0.8f * k, 1.6f * k, 5.0f, 9.0f},
                         {0.5f, Color(1.0f, 0.35f, 0.1f, 0.9f), Color(1.0f, 0.7f, 0.25f, 0.9f),
                          1.5f * k, 3.0f * k, 10.0f, 7.0f},
                         {0.85f, Color(1.0f, 0.7f, 0.2f, 1.0f), Color(1.0f, 0.95f, 0.6f, 1.0f),
                          2.5f * k, 4.5f * k, 17.0f, 5.5f},
                     }));
    }
    root.AddBehaviour<CompositeTemperatureView>(std::move(warmth));
    Engine::SceneObject& first = EmberCamera(root, "Ember Camera 1", kEmberLayers[0], -10);
    Engine::SceneObject& second = EmberCamera(root, "Ember Camera 2", kEmberLayers[1], -9);
    auto& jolts = root.scene()
                      .CreateObject("Jolts", &root)
                      .AddBehaviour<StreamParticlesPulserView>(
                          StreamParticlesPulserView::Fields{.camera1 = &first, .camera2 = &second});
    // The fire below breathes with the music: its glow flares on the count and dies down.
    const std::vector<const Engine::Image*> breath =
        Frames(root, "Breath", Glow, {{0.30f}, {0.85f}, {0.7f}, {0.55f}, {0.45f}, {0.37f}});
    root.AddBehaviour<CompositePulserView>(
        std::vector<PulserView*>{&BeatFlipBook(root, "Breath", {0.0f, -10.6f, 0.0f}, 13.0f,
                                               Color(1.0f, 0.45f, 0.12f, 0.8f), breath),
                                 &jolts});
}

// Bubbles drifting up through deep water.
void BuildDeepSea(Engine::SceneObject& root) {
    auto& bubbles = Emitter(root, "Bubbles", {0.0f, -10.5f, 0.0f});
    bubbles.SetShapeRadius(6.0f);
    bubbles.SetArc(80.0f, 100.0f);
    bubbles.SetStartSpeed(MinMaxFloat::Between(0.6f, 1.4f));
    bubbles.SetStartLifetime(MinMaxFloat::Between(12.0f, 18.0f));
    bubbles.SetStartSize(MinMaxFloat::Between(0.10f, 0.35f));
    bubbles.SetStartColor(
        MinMaxColor::Between(Color(0.25f, 0.75f, 0.95f, 0.45f), Color(0.60f, 0.95f, 1.00f, 0.70f)));
    bubbles.SetImage(&root.scene().services().shapes.Ring(0.18f));
    bubbles.SetEmissionRate(6.0f);
    bubbles.SetMaxParticles(140);
    root.AddBehaviour<FishParticlesView>(
        &bubbles, std::vector<FishParticlesView::ParticleConfig>{
                      {0.0f, 0.6f, 18, 4}, {0.5f, 1.0f, 13, 7}, {0.85f, 1.6f, 9, 12}});
    // A sonar ping on every count: a ring leaves the grid's edge and spreads out, fading.
    const std::vector<const Engine::Image*> ping = Frames(root, "Ping", Wave,
                                                          {{0.0f, 0.01f, 0.0f},
                                                           {0.50f, 0.035f, 0.9f},
                                                           {0.60f, 0.035f, 0.7f},
                                                           {0.70f, 0.035f, 0.5f},
                                                           {0.80f, 0.035f, 0.32f},
                                                           {0.90f, 0.035f, 0.16f}});
    root.AddBehaviour<CompositePulserView>(std::vector<PulserView*>{&BeatFlipBook(
        root, "Ping", {0.0f, -1.0f, 0.0f}, 20.0f, Color(0.45f, 0.90f, 1.0f, 0.8f), ping)});
}

// A burst of sparks on every count from one of four launch points, livelier when hot.
void BuildFireworks(Engine::SceneObject& root) {
    FireworkParticlesView::Fields fields;
    // In the corners beside the score and below the grid, clear of every text: the high score
    // and the score at the top centre, the row of points above the bar, the streaks below.
    const Engine::Vector3 launches[] = {
        {-4.3f, 6.6f, 0.0f}, {4.3f, 6.8f, 0.0f}, {-4.3f, -7.6f, 0.0f}, {4.3f, -7.4f, 0.0f}};
    for (const Engine::Vector3& at : launches) {
        auto& sparks = Emitter(root, "Sparks", at);
        sparks.SetPlayOnAwake(false);
        // One burst a launch, then the launcher is idle again once its sparks have died.
        sparks.SetLooping(false);
        sparks.SetDuration(0.0f);
        sparks.SetShapeRadius(0.1f);
        sparks.SetStartLifetime(MinMaxFloat::Between(0.8f, 1.4f));
        sparks.SetStartSize(MinMaxFloat::Between(0.06f, 0.14f));
        sparks.SetEmissionRate(0.0f);
        sparks.SetMaxParticles(120);
        fields.particleSystems.push_back(&sparks);
    }
    fields.particleConfigs = {{0.0f, 1.6f, 24}, {0.5f, 2.6f, 45}, {0.85f, 3.8f, 80}};
    fields.colors = {Color(1.0f, 0.42f, 0.42f, 1.0f), Color(0.2f, 0.8f, 0.75f, 1.0f),
                     Color(1.0f, 0.76f, 0.25f, 1.0f), Color(0.62f, 0.48f, 1.0f, 1.0f)};
    root.AddBehaviour<FireworkParticlesView>(std::move(fields));
}

struct WorldScenery {
    std::string_view name;
    const char* templateName;
    void (*build)(Engine::SceneObject&);
    const Engine::Image& (*icon)(Engine::Shapes&);
};

const Engine::Image& StarIcon(Engine::Shapes& shapes) {
    return shapes.Disc();
}
const Engine::Image& EmberIcon(Engine::Shapes& shapes) {
    return shapes.RoundedSquare(0.3f);
}
const Engine::Image& SeaIcon(Engine::Shapes& shapes) {
    return shapes.Ring(0.22f);
}
const Engine::Image& FireworkIcon(Engine::Shapes& shapes) {
    return shapes.Particle();
}

constexpr WorldScenery kSceneries[] = {
    {"starfield", "Starfield Scenery", BuildStarfield, StarIcon},
    {"embers", "Embers Scenery", BuildEmbers, EmberIcon},
    {"deep_sea", "Deep Sea Scenery", BuildDeepSea, SeaIcon},
    {"fireworks", "Fireworks Scenery", BuildFireworks, FireworkIcon},
};

}  // namespace

void BuildWorlds(Engine::Scene& scene, WorldsConfig& worlds) {
    for (const WorldScenery& scenery : kSceneries) {
        scene.RegisterTemplate(scenery.templateName, scenery.build);
    }
    for (WorldConfig& world : worlds.worlds) {
        const WorldScenery* found = nullptr;
        for (const WorldScenery& scenery : kSceneries) {
            if (scenery.name == world.name) {
                found = &scenery;
            }
        }
        if (found == nullptr) {
            throw Engine::SceneError("World \"" + world.name + "\" has no scenery");
        }
        world.icon = &found->icon(scene.services().shapes);
        world.particlesPrefab = &scene.TemplateObject(found->templateName);
    }
}

}  // namespace Brindlewood::Tessellon
