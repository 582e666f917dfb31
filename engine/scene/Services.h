#pragma once

namespace Brindlewood::Engine {

class Application;
class AudioEngine;
class FontLibrary;
class IAnalyticsSink;
class Input;
class KeyValueStore;
class Random;
class Resources;
class Screen;
class Shapes;
class Time;

// The engine's services of one game: made once by whoever starts it (the app, the lab, a test
// fixture) and handed to its scene. Behaviours reach them through their scene
// (scene().services().time); systems are given the ones they need when they are built. Two
// games in one process each have their own.
//
// Analytics events go to the game's own sink too. The log is the one process-wide service: lines
// go to the sink installed with Log::SetSink (the app and the lab install theirs at start, a test
// captures with LogCapture).
struct Services {
    Time& time;
    Input& input;
    Random& random;
    Screen& screen;
    Application& application;
    AudioEngine& audio;
    KeyValueStore& store;
    Resources& resources;
    FontLibrary& fonts;
    Shapes& shapes;
    IAnalyticsSink& analytics;
};

}  // namespace Brindlewood::Engine
