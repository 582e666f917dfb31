#pragma once

#include <map>
#include <string>
#include <vector>

namespace ecsgen {

enum class Kind { Value, Flag, Listener, Config };

enum class ListenTarget { Any, AnyRemoved, Self, SelfRemoved };

struct Field {
    std::string name;
    std::string type;  // as written in the catalogue
};

struct Component {
    int index = 0;  // its place in the context: the order of the catalogue's lines
    std::string name;
    Kind kind = Kind::Value;
    bool unique = false;
    std::vector<ListenTarget> listeners;
    std::vector<std::string> sharedWith;  // other contexts holding the same type
    std::vector<Field> fields;
    int line = 0;
};

struct ContextDecl {
    std::string name;
    std::vector<Component> components;
};

// A type of the game's namespace that fields may name, and the header that declares it.
// By-value types are passed as they are; the others by reference, or moved in.
struct TypeDecl {
    std::string name;
    std::string header;
    bool byValue = false;
    int line = 0;
};

struct Catalog {
    std::string path;  // where it was read, for errors that name its lines
    std::vector<TypeDecl> types;
    std::vector<ContextDecl> contexts;

    const TypeDecl* FindType(const std::string& name) const {
        for (const TypeDecl& type : types) {
            if (type.name == name) {
                return &type;
            }
        }
        return nullptr;
    }
};

// The field types every catalogue knows without a 'type' line, and their C++ types.
const std::map<std::string, std::string>& BuiltInTypes();

// Reads the catalogue; throws std::runtime_error naming the file, the line and the problem.
Catalog ParseCatalog(const std::string& path);

// One listener of a watched component: the names everything generated for it uses.
struct Event {
    const Component* component = nullptr;
    ListenTarget target = ListenTarget::Any;
    std::string contextName;
    std::string interfaceName;      // IAnyScoreListener
    std::string callbackName;       // OnAnyScore
    std::string listenerComponent;  // AnyScoreListener
    std::string systemName;         // AnyScoreEventSystem
    bool removed = false;
    bool any = false;
};

std::vector<Event> EventsOf(const Catalog& catalog);

}  // namespace ecsgen
