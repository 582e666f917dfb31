#pragma once

#include <stdexcept>
#include <string>

namespace Brindlewood::Engine {

// An error of the entity framework: a misuse by the caller. The text is the message, a line
// break and a hint on how to avoid it; both name the context, the entity and the component.
class EcsError : public std::runtime_error {
public:
    EcsError(const std::string& message, const std::string& hint)
        : std::runtime_error(hint.empty() ? message : message + "\n" + hint),
          _message(message),
          _hint(hint) {}

    const std::string& message() const { return _message; }
    const std::string& hint() const { return _hint; }

private:
    std::string _message;
    std::string _hint;
};

}  // namespace Brindlewood::Engine
