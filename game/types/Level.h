#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/types/Target.h"

namespace Brindlewood::Tessellon {

// One parsed level: its name, its length in bars, the grid size its file states, and its
// targets in file order.
class Level {
public:
    Level() = default;
    Level(std::string name, int32_t nBars, int32_t nX, int32_t nY, std::vector<Target> targets)
        : _name(std::move(name)), _nBars(nBars), _nX(nX), _nY(nY), _targets(std::move(targets)) {}

    const std::string& Name() const { return _name; }
    int32_t NBars() const { return _nBars; }
    int32_t NX() const { return _nX; }
    int32_t NY() const { return _nY; }
    const std::vector<Target>& Targets() const { return _targets; }

    bool operator==(const Level&) const = default;

private:
    std::string _name;
    int32_t _nBars = 0;
    int32_t _nX = 0;
    int32_t _nY = 0;
    std::vector<Target> _targets;
};

}  // namespace Brindlewood::Tessellon
