#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Plays a named sound effect when a scene control calls Play (a button's click, a menu's
// reveal): it asks for the effect with a PlaySfx command, which PlaySfxSystem carries out.
class SfxPlayer final : public Engine::Behaviour {
public:
    // The command goes into `contexts`.
    SfxPlayer(std::string sfxName, Contexts& contexts);

    void Play();

    const std::string& sfxName() const { return _sfxName; }

private:
    std::string _sfxName;
    Contexts& _contexts;
};

}  // namespace Brindlewood::Tessellon
