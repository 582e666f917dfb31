#pragma once

#include <vector>

#include "game/shared/TemperatureView.h"

namespace Brindlewood::Tessellon {

// Passes the temperature on to each of its children, in their order.
class CompositeTemperatureView final : public TemperatureView {
public:
    explicit CompositeTemperatureView(std::vector<TemperatureView*> children);

    void SetTemperature(float temperature) override;

    const std::vector<TemperatureView*>& children() const { return _children; }

private:
    std::vector<TemperatureView*> _children;
};

}  // namespace Brindlewood::Tessellon
