/*
 * Gives scene tests a headless scene that is stepped one frame at a time, and a behaviour that
 * logs its hooks. Recorders write to the fixture's journal, and a test compares what Take returns
 * after it has created objects or run frames.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace SceneTest {

using namespace Brindlewood::Engine;

// Writes "<name>.<Hook>" into a shared journal for every hook the scene calls.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}

    // These run after their hook is noted, so entries they cause come later in the journal. An
    // empty one is skipped, and onAwake has an effect only if it is set before Awake runs.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart)
            onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) { _journal.push_back(_name + "." + hook); }

    // Borrowed: the journal must outlive this behaviour.
    std::vector<std::string>& _journal;
    std::string _name;
};

// A scene, its headless frame loop and fresh services for each test.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        scene = std::make_unique<Scene>(services);
        loop = std::make_unique<FrameLoop>(*scene);
    }
    // The loop was built on the scene and the scene on the services, so they go in that order. The
    // journal is still alive while both go.
    ~SceneFixture() override {
        loop.reset();
        scene.reset();
    }

    void Frame(float delta = 1.0f / 60.0f) { loop->RunFrame(delta); }
    void Frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            Frame(delta);
        }
    }
    // The journal entries written since the last call.
    std::vector<std::string> Take() {
        // Swapping empties the journal in place, so the references held by recorders stay valid.
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }

    std::vector<std::string> journal;
    HeadlessServices services;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
};

using Journal = std::vector<std::string>;

}  // namespace SceneTest
