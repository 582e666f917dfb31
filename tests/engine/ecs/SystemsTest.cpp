/*
 * Checks that a list of systems runs each phase over the members that take part in it, in the
 * order they were added. A system's interfaces decide which phases it joins, and a nested list
 * counts as one member that passes every phase on to its own. The small systems here write a line
 * for each call into a shared Log, and the test compares the lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ecs/Systems.h"

using namespace Brindlewood::Engine;

namespace {

struct Log {
    std::vector<std::string> lines;
};

class Init final : public IInitializeSystem {
public:
    // Only a reference to the log is kept, so the log must outlive the system.
    Init(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Initialize() override { _log.lines.push_back("init " + _name); }

private:
    Log& _log;
    std::string _name;
};

class Both final : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem {
public:
    Both(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Initialize() override { _log.lines.push_back("init " + _name); }
    void Execute() override { _log.lines.push_back("execute " + _name); }
    void Cleanup() override { _log.lines.push_back("cleanup " + _name); }

private:
    Log& _log;
    std::string _name;
};

class Exec final : public IExecuteSystem {
public:
    Exec(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Execute() override { _log.lines.push_back("execute " + _name); }

private:
    Log& _log;
    std::string _name;
};

}  // namespace

TEST(Systems, EachPhaseRunsItsMembersInOrderOfAdditionAndNestedListsForwardEveryPhase) {
    Log log;
    Systems root;
    root.Add<Init>(log, "a");
    root.Add<Exec>(log, "b");
    auto nested = std::make_unique<Systems>();
    nested->Add<Both>(log, "c");
    nested->Add<Exec>(log, "d");
    root.Add(std::move(nested));
    root.Add<Both>(log, "e");

    // Exec b has no initialize phase and is not counted, while the nested list counts once.
    EXPECT_EQ(root.initializeSystems().size(), 3u) << "a, the nested list, e";
    root.Initialize();
    root.Execute();
    root.Cleanup();
    // c and d run where the nested list was added, between b and e.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"init a", "init c", "init e", "execute b", "execute c",
                                        "execute d", "execute e", "cleanup c", "cleanup e"}));
}
