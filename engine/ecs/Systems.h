#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Brindlewood::Engine {

class ISystem {
public:
    virtual ~ISystem() = default;
};

// Runs once, after the whole system list is built.
class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

// Runs every frame.
class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

// Runs every frame after every execute step.
class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

// An ordered list of systems. Adding a system appends it to the list of every phase it takes
// part in; running a phase calls that phase's members in the order they were added. A list is
// itself a member of all phases, so nested lists forward each phase to their own members.
class Systems : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem {
public:
    Systems() = default;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems() override;

    Systems& Add(std::unique_ptr<ISystem> system);

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        Add(std::move(system));
        return ref;
    }

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;

    const std::vector<std::unique_ptr<ISystem>>& members() const { return _members; }
    const std::vector<IInitializeSystem*>& initializeSystems() const { return _initialize; }
    const std::vector<IExecuteSystem*>& executeSystems() const { return _execute; }
    const std::vector<ICleanupSystem*>& cleanupSystems() const { return _cleanup; }

private:
    std::vector<std::unique_ptr<ISystem>> _members;
    std::vector<IInitializeSystem*> _initialize;
    std::vector<IExecuteSystem*> _execute;
    std::vector<ICleanupSystem*> _cleanup;
};

}  // namespace Brindlewood::Engine
