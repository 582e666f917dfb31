/*
 * Reads a line-based component catalogue into contexts and their components, and derives from it
 * the listener events with their generated names. ParseCatalog checks each line as it is read, so
 * a component always belongs to the latest context line above it. Checks that need the whole
 * catalogue, such as shared declarations and listener components, wait until the last line is in.
 * EventsOf does the listener check while building its list, and ParseCatalog runs it once for that
 * check alone. The first problem found ends the reading with an exception; nothing is collected or
 * repaired.
 */
#include "Catalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ecsgen {

namespace {

// Formats the error as path:line: message. Since it never returns, callers go on after a failed
// check without an else branch, for instance when they dereference a pointer they have just
// tested.
[[noreturn]] void Fail(const std::string& path, int line, const std::string& message) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + message);
}

// Splits on any run of whitespace, so no token is ever empty and a blank line gives an empty list.
// ParseCatalog relies on both when it looks at tokens[0].
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string t;
    while (in >> t) {
        tokens.push_back(t);
    }
    return tokens;
}

// Keeps empty parts: "any,,self" gives three parts and an empty string gives one empty part. The
// callers look each part up among known names, so a stray comma is reported as an unknown name
// instead of being skipped.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// A name that becomes a C++ identifier in the generated code, written as the catalogue's names
// are: a capital letter, then letters, digits and '_'.
bool IsCapitalisedName(const std::string& name) {
    // The emptiness test must come before name[0] is judged. The cast keeps a char with a negative
    // value out of isupper, where it would be undefined behaviour. "Score_2" passes; "score" and
    // "Max-Score" do not.
    return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; });
}

// Accepted both by 'context' lines and by "shared=". The error message for a bad context line
// spells out the same names, so the two must change together.
const std::set<std::string> kContexts = {"Action", "Command", "Game", "Input", "Meta", "Signal"};

// 'type <Name> <header> [by-value]': a game type, declared by a header of the repository.
TypeDecl ReadType(const std::string& path, int lineNo, const std::vector<std::string>& tokens,
                  const Catalog& catalog) {
    // The count includes the word "type" itself: three tokens without the option, four with it,
    // and then the fourth must be exactly "by-value".
    if (tokens.size() < 3 || tokens.size() > 4 || (tokens.size() == 4 && tokens[3] != "by-value")) {
        Fail(path, lineNo, "expected 'type <Name> <header.h> [by-value]'");
    }
    TypeDecl type{tokens[1], tokens[2], tokens.size() == 4, lineNo};
    if (!IsCapitalisedName(type.name)) {
        Fail(path, lineNo, "type '" + type.name + "': a name starting with a capital letter");
    }
    // The lookup is case-sensitive and the name is already known to start with a capital, so only
    // built-in names such as "Vector2" or "Color" can collide here; "Action" does not clash with
    // "action".
    if (BuiltInTypes().count(type.name)) {
        Fail(path, lineNo, "type " + type.name + " is built in");
    }
    // The new type is added to the catalogue only after this function returns, so a match is
    // always an earlier line.
    if (const TypeDecl* other = catalog.FindType(type.name)) {
        Fail(path, lineNo,
             "type " + type.name + " is already declared (line " + std::to_string(other->line) +
                 ")");
    }
    const std::string& h = type.header;
    // "game/Score.h" passes, while "/game/Score.h" and "../Score.h" fail. The search for ".." is
    // by text, so a file name with two dots in a row is refused too.
    bool relative = !h.empty() && h[0] != '/' && h.find("..") == std::string::npos &&
                    h.find('\\') == std::string::npos && h.find('"') == std::string::npos;
    // The size test refuses a bare ".h" and also guards the comparison, whose start, size minus 2,
    // would wrap around for a shorter string.
    if (!relative || h.size() < 3 || h.compare(h.size() - 2, 2, ".h") != 0) {
        Fail(path, lineNo,
             "type " + type.name + ": '" + h + "' is not a header path from the repository root");
    }
    return type;
}

}  // namespace

const std::map<std::string, std::string>& BuiltInTypes() {
    static const std::map<std::string, std::string> types = {
        {"string", "std::string"},
        {"int32", "int32_t"},
        {"float", "float"},
        {"double", "double"},
        {"bool", "bool"},
        {"Vector2", "Brindlewood::Engine::Vector2"},
        {"Color", "Brindlewood::Engine::Color"},
        {"action", "std::function<void()>"},
        {"SceneObject", "Brindlewood::Engine::SceneObject*"},
    };
    return types;
}

Catalog ParseCatalog(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot open the component catalogue");
    }
    Catalog catalog;
    catalog.path = path;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Everything from the first '#' on is dropped, wherever it stands in the line. Lines are
        // still counted before that, so error messages match the file.
        auto hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        auto tokens = Tokens(line);
        if (tokens.empty()) {
            continue;
        }
        // The two keywords are tested before components. They cannot hide a component, because
        // component names must start with a capital letter.
        if (tokens[0] == "type") {
            catalog.types.push_back(ReadType(path, lineNo, tokens, catalog));
            continue;
        }
        if (tokens[0] == "context") {
            if (tokens.size() != 2 || !kContexts.count(tokens[1])) {
                Fail(path, lineNo, "expected 'context <Action|Command|Game|Input|Meta|Signal>'");
            }
            // A context cannot be reopened further down, so all its components follow its single
            // line and their numbering stays in one run.
            for (const auto& c : catalog.contexts) {
                if (c.name == tokens[1]) {
                    Fail(path, lineNo, "context " + tokens[1] + " is declared twice");
                }
            }
            catalog.contexts.push_back({tokens[1], {}});
            continue;
        }
        if (catalog.contexts.empty()) {
            Fail(path, lineNo, "a component before the first 'context' line");
        }
        auto& context = catalog.contexts.back();
        // Tested before the token count and the name rule, so that a line starting with an index
        // gets this specific message rather than a general one.
        if (std::all_of(tokens[0].begin(), tokens[0].end(),
                        [](unsigned char ch) { return std::isdigit(ch); })) {
            Fail(path, lineNo,
                 "'" + tokens[0] +
                     "': components are numbered by their order in the context; drop the index");
        }
        if (tokens.size() < 2) {
            Fail(path, lineNo, "expected '<Component> <kind> ...'");
        }
        Component c;
        c.line = lineNo;
        // The size before the component is appended, so the first one in a context gets 0. Moving
        // a line in the catalogue therefore changes the indices.
        c.index = static_cast<int>(context.components.size());
        c.name = tokens[0];
        if (!IsCapitalisedName(c.name)) {
            Fail(path, lineNo,
                 "component '" + c.name +
                     "': component names start with a capital letter and hold only letters, "
                     "digits and '_'");
        }
        // Names must be unique within one context only; another context may declare the same name.
        for (const auto& other : context.components) {
            if (other.name == c.name) {
                Fail(path, lineNo,
                     c.name + " is already component " + std::to_string(other.index) + " (line " +
                         std::to_string(other.line) + ")");
            }
        }
        const std::string& kind = tokens[1];
        if (kind == "value") {
            c.kind = Kind::Value;
        } else if (kind == "flag") {
            c.kind = Kind::Flag;
        } else if (kind == "listener") {
            c.kind = Kind::Listener;
        } else if (kind == "config") {
            c.kind = Kind::Config;
        } else {
            Fail(path, lineNo, "unknown kind '" + kind + "' (value, flag, listener, config)");
        }
        // Options and fields may be mixed in any order after the kind. Fields keep the order in
        // which they are written, which the comparison of shared components depends on.
        for (size_t i = 2; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            if (t == "unique") {
                c.unique = true;
            } else if (t.rfind("listeners=", 0) == 0) {
                // 10 is the length of "listeners=", as 7 is that of "shared=" below; a changed
                // prefix needs its number changed too.
                for (const auto& l : SplitComma(t.substr(10))) {
                    if (l == "any") {
                        c.listeners.push_back(ListenTarget::Any);
                    } else if (l == "any-removed") {
                        c.listeners.push_back(ListenTarget::AnyRemoved);
                    } else if (l == "self") {
                        c.listeners.push_back(ListenTarget::Self);
                    } else if (l == "self-removed") {
                        c.listeners.push_back(ListenTarget::SelfRemoved);
                    } else {
                        Fail(path, lineNo,
                             "unknown listener '" + l + "' (any, any-removed, self, self-removed)");
                    }
                }
            } else if (t.rfind("shared=", 0) == 0) {
                for (const auto& s : SplitComma(t.substr(7))) {
                    if (!kContexts.count(s)) {
                        Fail(path, lineNo, "shared with unknown context '" + s + "'");
                    }
                    c.sharedWith.push_back(s);
                }
            } else {
                // Splits at the first colon, so "score:int32" gives "score" and "int32", and any
                // later colon stays in the type. An empty name or an empty type is refused.
                auto colon = t.find(':');
                if (colon == std::string::npos || colon == 0 || colon + 1 == t.size()) {
                    Fail(path, lineNo, "expected a field 'name:type', found '" + t + "'");
                }
                c.fields.push_back({t.substr(0, colon), t.substr(colon + 1)});
            }
        }
        if (c.kind == Kind::Flag && !c.fields.empty()) {
            Fail(path, lineNo, "flag " + c.name + " cannot have fields");
        }
        if (c.kind != Kind::Flag && c.fields.empty()) {
            Fail(path, lineNo, c.name + " needs at least one field");
        }
        if (c.kind == Kind::Config && !c.unique) {
            Fail(path, lineNo, "configuration " + c.name + " must be unique");
        }
        context.components.push_back(c);
    }
    if (catalog.contexts.empty()) {
        throw std::runtime_error(path + ": no contexts declared");
    }
    // Shared components must be declared alike in every context that holds them.
    for (const auto& ctx : catalog.contexts) {
        for (const auto& c : ctx.components) {
            for (const auto& otherName : c.sharedWith) {
                // The search runs after all lines are read, so a component may be shared with a
                // context declared further down.
                const Component* twin = nullptr;
                for (const auto& other : catalog.contexts) {
                    if (other.name == otherName) {
                        for (const auto& oc : other.components) {
                            if (oc.name == c.name) {
                                twin = &oc;
                            }
                        }
                    }
                }
                if (twin == nullptr) {
                    Fail(path, c.line,
                         c.name + " is shared with " + otherName + ", which does not declare it");
                }
                // Fields must agree in number, order, name and type, and the kind must match; the
                // unique mark and the listeners are not compared. The size test also keeps the
                // loop from indexing past the twin's fields.
                bool same = twin->kind == c.kind && twin->fields.size() == c.fields.size();
                for (size_t i = 0; same && i < c.fields.size(); ++i) {
                    same = twin->fields[i].name == c.fields[i].name &&
                           twin->fields[i].type == c.fields[i].type;
                }
                if (!same) {
                    Fail(path, c.line, c.name + " differs from its declaration in " + otherName);
                }
            }
        }
    }
    EventsOf(catalog);  // validates that every listener component exists
    return catalog;
}

std::vector<Event> EventsOf(const Catalog& catalog) {
    std::vector<Event> events;
    for (const auto& ctx : catalog.contexts) {
        for (const auto& c : ctx.components) {
            for (ListenTarget target : c.listeners) {
                Event e;
                // Points into the catalogue passed in, so the events are usable only while that
                // catalogue lives and its component lists are unchanged.
                e.component = &c;
                e.target = target;
                e.contextName = ctx.name;
                e.any = target == ListenTarget::Any || target == ListenTarget::AnyRemoved;
                e.removed =
                    target == ListenTarget::AnyRemoved || target == ListenTarget::SelfRemoved;
                // For Score, "any-removed" gives the stem "AnyScoreRemoved", hence
                // IAnyScoreRemovedListener and OnAnyScoreRemoved; "self" has no prefix and gives
                // "Score".
                std::string stem = (e.any ? "Any" : "") + c.name + (e.removed ? "Removed" : "");
                e.interfaceName = "I" + stem + "Listener";
                e.callbackName = "On" + stem;
                e.listenerComponent = stem + "Listener";
                e.systemName = stem + "EventSystem";
                bool found = false;
                for (const auto& l : ctx.components) {
                    if (l.name == e.listenerComponent) {
                        // The name alone is not enough: a component so named but of another kind
                        // still counts as missing.
                        found = l.kind == Kind::Listener;
                    }
                }
                if (!found) {
                    Fail(catalog.path, c.line,
                         c.name + " has listeners but context " + ctx.name +
                             " has no listener component " + e.listenerComponent);
                }
                events.push_back(e);
            }
        }
    }
    // Delivery order: by watched component name, additions before removals.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.contextName != b.contextName) {
            return a.contextName < b.contextName;
        }
        if (a.component->name != b.component->name) {
            return a.component->name < b.component->name;
        }
        // "any" and "self" on the same component compare equal here, and the stable sort then
        // keeps the order in which the catalogue lists them.
        return !a.removed && b.removed;
    });
    return events;
}

}  // namespace ecsgen
