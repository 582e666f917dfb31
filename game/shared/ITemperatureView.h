#pragma once

namespace Brindlewood::Tessellon {

// A receiver of the temperature: how well the player is doing, 0 cold to 1 hot.
class ITemperatureView {
public:
    virtual ~ITemperatureView() = default;
    virtual void SetTemperature(float temperature) = 0;
};

}  // namespace Brindlewood::Tessellon
