// What a frame of the scene costs without drawing: the frame loop over a scene the size of the
// game's (tiles with views, pulsing sprites, menus), with behaviours updating every frame,
// sequences waiting and resuming, repeating calls and tweens running. Reports heap
// allocations per frame ("allocs/iter").
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/sequence/Tween.h"

using namespace Brindlewood::Engine;
using Brindlewood::Bench::AllocationScope;
using Brindlewood::Bench::ReportAllocations;

namespace {

// A view that moves a little every frame, as the tiles' and the scoreboard's do.
class Drifter final : public Behaviour {
protected:
    void Update() override {
        _phase += scene().services().time.deltaTime();
        Vector3 p = object().localPosition();
        p.x += (_phase > 1.0f ? -0.001f : 0.001f);
        object().SetLocalPosition(p);
        if (_phase > 2.0f) {
            _phase = 0.0f;
        }
    }

private:
    float _phase = 0.0f;
};

// A beat pulse: a sequence that waits a beat, then punches the scale of its object and fades
// its sprite a little, forever.
class Pulser final : public Behaviour {
public:
    explicit Pulser(float beat) : _beat(beat) {}

protected:
    void Start() override { StartSequence(Pulse()); }

private:
    Sequence Pulse() {
        const WaitForSeconds wait(_beat);
        SpriteRenderer* sprite = object().GetBehaviour<SpriteRenderer>();
        for (;;) {
            co_await wait;
            scene().tweens().PunchScale(object(), {0.1f, 0.1f, 0.0f}, _beat * 0.5f, 1);
            if (sprite != nullptr) {
                scene().tweens().Alpha(*sprite, sprite->alpha() > 0.9f ? 0.8f : 1.0f, _beat);
            }
        }
    }
    float _beat;
};

// A countdown label: a call repeated every second.
class Ticker final : public Behaviour {
protected:
    void Start() override {
        InvokeRepeating([this] { ++_ticks; }, 1.0f, 1.0f);
    }

private:
    int _ticks = 0;
};

struct BusyScene {
    BusyScene() {
        scene.Load([&] {
            for (int i = 0; i < 9; ++i) {  // tiles: body, fill, outline, effect
                SceneObject& tile = scene.CreateObject("Tile");
                tile.AddBehaviour<Drifter>();
                for (int part = 0; part < 4; ++part) {
                    SceneObject& o = scene.CreateObject("Part", &tile);
                    o.AddBehaviour<SpriteRenderer>();
                    o.AddBehaviour<Pulser>(0.5f + 0.01f * static_cast<float>(part));
                }
            }
            for (int i = 0; i < 200; ++i) {  // scenery, labels and menu items
                SceneObject& o = scene.CreateObject("Item");
                o.AddBehaviour<SpriteRenderer>();
                o.AddBehaviour<Drifter>();
                if (i % 4 == 0) {
                    o.AddBehaviour<Pulser>(0.25f + 0.001f * static_cast<float>(i));
                }
                if (i % 20 == 0) {
                    o.AddBehaviour<Ticker>();
                }
            }
        });
        for (int i = 0; i < 120; ++i) {  // two seconds: every pulse has run, slots are warm
            loop.RunFrame(1.0f / 60.0f);
        }
    }

    HeadlessServices services;
    Scene scene{services};
    FrameLoop loop{scene};
};

void BM_SceneFrame(benchmark::State& state) {
    auto busy = std::make_unique<BusyScene>();
    AllocationScope allocations;
    for (auto _ : state) {
        busy->loop.RunFrame(1.0f / 60.0f);
    }
    ReportAllocations(state, allocations);
    state.counters["tweens"] = static_cast<double>(busy->scene.tweens().activeCount());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
