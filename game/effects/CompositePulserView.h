#pragma once

#include <vector>

#include "game/effects/PulserView.h"

namespace Brindlewood::Tessellon {

// Passes each count on to its children, in their order: one Pulser entity drives several views.
class CompositePulserView final : public PulserView {
public:
    explicit CompositePulserView(std::vector<PulserView*> children);

    void Pulse(float duration) override;

    const std::vector<PulserView*>& children() const { return _children; }

private:
    std::vector<PulserView*> _children;
};

}  // namespace Brindlewood::Tessellon
