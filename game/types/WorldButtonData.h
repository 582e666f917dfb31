#pragma once

#include <string>
#include <utility>

namespace Brindlewood::Engine {
class Image;
}

namespace Brindlewood::Tessellon {

// One button of the world menu: the world's key, its shown name, its icon and whether the
// player owns it.
class WorldButtonData {
public:
    WorldButtonData() = default;
    WorldButtonData(std::string name, std::string displayName, const Engine::Image* icon,
                    bool isUnlocked)
        : _name(std::move(name)),
          _displayName(std::move(displayName)),
          _icon(icon),
          _isUnlocked(isUnlocked) {}

    const std::string& Name() const { return _name; }
    const std::string& DisplayName() const { return _displayName; }
    const Engine::Image* Icon() const { return _icon; }
    bool IsUnlocked() const { return _isUnlocked; }

    bool operator==(const WorldButtonData&) const = default;

private:
    std::string _name;
    std::string _displayName;
    const Engine::Image* _icon = nullptr;
    bool _isUnlocked = false;
};

}  // namespace Brindlewood::Tessellon
