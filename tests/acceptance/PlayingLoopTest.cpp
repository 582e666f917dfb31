// Whole levels played through the headless game: the real scene, views and pipeline, the
// offline audio device and scripted touches at chosen moments.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/scene/SceneObject.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"
#include "game/tile/TileView.h"
#include "game/time/BeatUtils.h"
#include "game/types/Level.h"
#include "tools/lab/Autoplay.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Brindlewood::Tessellon::BeatUtils;
using Brindlewood::Tessellon::GameMatcher;
using Brindlewood::Tessellon::Level;
using Brindlewood::Tessellon::Target;
using Brindlewood::Tessellon::Lab::Autoplay;
using Brindlewood::Tessellon::Lab::AutoplayOptions;

AutoplayOptions PlayLevel(int number) {
    AutoplayOptions options;
    options.level = number;
    return options;
}

// The score the streak rules give for a run's verdicts: a perfect tap adds one to the streak,
// anything else ends it; taps judged in one frame all score with the streak of that frame.
int ExpectedScore(const Autoplay& run) {
    const json& config = run.events().front();
    const double perfect = config["perfectTapWindowMs"].get<double>() / 1000.0;
    const int perfectScore = config["perfectTapScore"];
    const int cap = config["maxTapScoreMultiplier"];
    std::map<int64_t, std::vector<double>> deltasByFrame;
    for (const json& v : run.EventsOf("verdict")) {
        EXPECT_EQ(v["kind"], "success");
        deltasByFrame[v["frame"].get<int64_t>()].push_back(v["delta"].get<double>());
    }
    int streak = 0;
    int score = 0;
    for (const auto& [frame, deltas] : deltasByFrame) {
        for (double d : deltas) {
            EXPECT_LE(std::fabs(d), perfect);
            ++streak;
        }
        score += static_cast<int>(deltas.size()) * std::min(streak, cap) * perfectScore;
    }
    return score;
}

TEST(PlayingLoop, ALevelPlayedOnTheBeatFinishesWithTheStreakScore) {
    for (int level : {3, 7}) {  // single taps; two-tile chords
        SCOPED_TRACE("level " + std::to_string(level));
        Autoplay run(PlayLevel(level));
        run.Run();
        const json summary = run.Summary();
        EXPECT_TRUE(summary["finished"].get<bool>());
        ASSERT_EQ(run.EventsOf("level_loaded").size(), 1u);
        const size_t targets = run.EventsOf("level_loaded")[0]["targets"];
        EXPECT_EQ(run.EventsOf("verdict").size(), targets);
        EXPECT_EQ(summary["score"], ExpectedScore(run));
        EXPECT_EQ(summary["high_score"], summary["score"]);
        EXPECT_TRUE(run.EventsOf("game_over").empty());
        EXPECT_EQ(run.EventsOf("level_finished").size(), 1u);
    }
}

TEST(PlayingLoop, TapsInsideTheWindowScoreOnTheRampAndOneJustOutsideEndsTheLevel) {
    // The window is 130 ms either side, perfect within 50; between them the points fall from
    // 50 to 10 at its edge.
    for (auto [error, points] : {std::pair{90.0, 30}, {-90.0, 30}, {126.0, 12}, {-126.0, 12}}) {
        SCOPED_TRACE(error);
        AutoplayOptions options = PlayLevel(2);
        options.timingErrorMs = error;
        Autoplay run(options);
        run.Run();
        EXPECT_TRUE(run.Summary()["finished"].get<bool>());
        const auto verdicts = run.EventsOf("verdict");
        EXPECT_EQ(verdicts.size(), 4u);
        for (const json& v : verdicts) {
            EXPECT_EQ(v["kind"], "success");
            EXPECT_NEAR(v["delta"].get<double>(), error / 1000.0, 1e-5);
        }
        for (const json& s : run.EventsOf("tap_score")) {
            EXPECT_EQ(s["points"], points);
        }
    }
    for (double error : {131.0, -131.0}) {
        SCOPED_TRACE(error);
        AutoplayOptions options = PlayLevel(2);
        options.timingErrorMs = error;
        Autoplay run(options);
        run.Run();
        const auto verdicts = run.EventsOf("verdict");
        ASSERT_EQ(verdicts.size(), 1u);
        // Early, the tap itself fails; late, the target has run out of time by then.
        EXPECT_EQ(verdicts[0]["kind"], error > 0 ? "expired" : "failed");
        const auto over = run.EventsOf("game_over");
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0]["frame"], verdicts[0]["frame"]);
        EXPECT_EQ(over[0]["beat_time"]["bar"], error > 0 ? 1 : 0);
        EXPECT_FALSE(run.Summary()["finished"].get<bool>());
        EXPECT_EQ(run.Summary()["score"], 0);
    }
}

TEST(PlayingLoop, AnUntappedTargetExpiresAndEndsTheLevel) {
    AutoplayOptions options = PlayLevel(4);
    options.missAt = 3;
    Autoplay run(options);
    run.Run();
    const auto verdicts = run.EventsOf("verdict");
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_EQ(verdicts[0]["kind"], "success");
    EXPECT_EQ(verdicts[1]["kind"], "success");
    EXPECT_EQ(verdicts[2]["kind"], "expired");
    ASSERT_EQ(run.EventsOf("game_over").size(), 1u);
    EXPECT_FALSE(run.Summary()["finished"].get<bool>());
    // The effects of a game over, in order.
    std::vector<std::string> sfx;
    for (const json& e : run.EventsOf("sfx")) {
        sfx.push_back(e["clip"]);
    }
    EXPECT_EQ(sfx, (std::vector<std::string>{"fail", "explosion"}));
}

// A resource folder with the built sounds and fonts and one level of its own.
class OwnLevel {
public:
    OwnLevel(const std::string& name, const std::string& text)
        : root(fs::temp_directory_path() /
               ("tessellon-acceptance-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "LevelFiles");
        fs::copy(TESSELLON_TEST_ASSETS_DIR "/Audio", root / "Audio", fs::copy_options::recursive);
        fs::copy(TESSELLON_TEST_ASSETS_DIR "/fonts", root / "fonts", fs::copy_options::recursive);
        std::ofstream(root / "level_manifest") << name;
        std::ofstream(root / "LevelFiles" / name) << text;
    }
    ~OwnLevel() { fs::remove_all(root); }
    OwnLevel(const OwnLevel&) = delete;
    OwnLevel& operator=(const OwnLevel&) = delete;

    const fs::path root;
};

TEST(PlayingLoop, ALevelThatFinishesIsNeverAlsoLostWhateverTheFrameRate) {
    // The last target falls due on the level's last sixteenth, 125 ms before its end, so its
    // 130 ms window runs on past the end; the taps before it move the frames' phase about.
    const OwnLevel level("last_call",
                         "2,3,3\n1,1,1,1,1,C5\n1,2,3,0,0,E5\n2,1,2,2,0,G5\n2,4,4,1,1,C6");
    struct Case {
        const char* what;
        bool tapLast;            // autoplay taps the last target on its beat
        int lateTapX, lateTapY;  // a tap on this cell in the level's finishing frame (-1: none)
    };
    const Case cases[] = {
        {"the last target left alone", false, -1, -1},
        {"the last target tapped late, in the finishing frame", false, 1, 1},
        {"a stray tap in the finishing frame", true, 2, 2},
    };
    for (int fps : {24, 25, 30, 48, 50, 59, 60, 72, 90, 100, 120, 144, 165, 200, 240}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(fps) + " fps, " + c.what);
            AutoplayOptions options = PlayLevel(2);
            options.fps = fps;
            options.missAt = c.tapLast ? 0 : 4;
            options.resources = level.root;
            // The harness is deterministic: a first run finds the finishing frame, an equal
            // second one taps in it.
            double finishedAt = 0.0;
            {
                Autoplay probe(options);
                probe.Run();
                ASSERT_EQ(probe.EventsOf("level_finished").size(), 1u);
                finishedAt = probe.EventsOf("level_finished")[0]["time"];
            }
            Autoplay run(options);
            run.Step();  // start-up: the grid exists
            if (c.lateTapX >= 0) {
                auto& game = run.game().contexts().game;
                for (auto* tile : game.GetGroup(GameMatcher::TileView()).GetEntities()) {
                    if (tile->gridPosition().x == c.lateTapX &&
                        tile->gridPosition().y == c.lateTapY) {
                        run.game().input().Tap(
                            finishedAt - 1e-4,
                            run.game().ScreenPointOf(tile->tileView().value->object().position()));
                    }
                }
            }
            run.Run();
            const auto finished = run.EventsOf("level_finished");
            ASSERT_EQ(finished.size(), 1u);
            EXPECT_EQ(finished[0]["time"], finishedAt);
            if (c.lateTapX >= 0) {
                EXPECT_EQ(run.EventsOf("verdict").back()["frame"], finished[0]["frame"])
                    << "the tap is judged in the finishing frame";
            }
            EXPECT_TRUE(run.EventsOf("game_over").empty());
            EXPECT_TRUE(run.Summary()["finished"].get<bool>());
        }
    }
}

TEST(PlayingLoop, ALostRunKeepsItsScoreAndNoFurtherTapReachesTheMenus) {
    // Level 8 runs in eighth notes: a target missed late leaves the following ones' taps
    // planned where the game-over menu's buttons come up.
    const size_t targets = [] {
        Autoplay probe(PlayLevel(8));
        probe.RunUntil([&] { return !probe.EventsOf("level_loaded").empty(); });
        return probe.EventsOf("level_loaded").at(0)["targets"].get<size_t>();
    }();
    for (size_t missAt = 2; missAt <= targets; ++missAt) {
        SCOPED_TRACE("missing target " + std::to_string(missAt));
        AutoplayOptions options = PlayLevel(8);
        options.missAt = static_cast<int>(missAt);
        Autoplay run(options);
        run.Run();
        const auto over = run.EventsOf("game_over");
        ASSERT_EQ(over.size(), 1u);
        const auto scores = run.EventsOf("score");
        ASSERT_FALSE(scores.empty());
        EXPECT_LE(scores.back()["frame"], over[0]["frame"]);
        EXPECT_GT(run.Summary()["score"], 0);
        EXPECT_EQ(run.Summary()["score"], scores.back()["value"]);
        EXPECT_EQ(run.EventsOf("level_loaded").size(), 1u) << "nothing restarted or continued";
        EXPECT_EQ(run.EventsOf("verdict").back()["frame"], over[0]["frame"]);
    }
}

// Plays level 4 (two targets a bar), misses its third target (bar 2), then asks to go on as
// the game-over menu's buttons do.
struct AfterAMiss {
    explicit AfterAMiss(const char* request)
        : run([] {
              AutoplayOptions options = PlayLevel(4);
              options.missAt = 3;
              return options;
          }()) {
        run.Run();
        scoreAtFailure = run.Summary()["score"];
        eventsAtFailure = run.events().size();
        run.ClearEnding();
        auto* command = run.game().contexts().command.CreateEntity();
        if (std::string(request) == "restart") {
            command->isRestartLevel(true);
        } else {
            command->isResumeLevel(true);
        }
        run.Run();
    }
    std::vector<json> EventsAfterFailure(const std::string& kind) const {
        return run.EventsOf(kind, eventsAtFailure);
    }

    Autoplay run;
    int scoreAtFailure = 0;
    size_t eventsAtFailure = 0;
};

TEST(PlayingLoop, ContinueRebuildsTheTargetsFromTheFailedBarAndKeepsTheScore) {
    AfterAMiss after("resume");
    EXPECT_GT(after.scoreAtFailure, 0);
    EXPECT_TRUE(after.run.Summary()["finished"].get<bool>());
    // Bar 2 onwards: the eleven targets minus the two of bar 1.
    const auto verdicts = after.EventsAfterFailure("verdict");
    EXPECT_EQ(verdicts.size(), 9u);
    for (const json& v : verdicts) {
        EXPECT_EQ(v["kind"], "success");
    }
    const auto scores = after.EventsAfterFailure("score");
    ASSERT_FALSE(scores.empty());
    EXPECT_GT(scores.front()["value"].get<int>(), after.scoreAtFailure);
}

TEST(PlayingLoop, RestartPlaysTheWholeLevelAgainFromAScoreOfZero) {
    AfterAMiss after("restart");
    EXPECT_TRUE(after.run.Summary()["finished"].get<bool>());
    const auto verdicts = after.EventsAfterFailure("verdict");
    EXPECT_EQ(verdicts.size(), 11u);
    const auto scores = after.EventsAfterFailure("score");
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front()["value"], 0);
}

TEST(PlayingLoop, EveryNoteStartsOnTheSampleItsTargetFallsDueOn) {
    Autoplay run(PlayLevel(8));  // eighth notes; the audio clock runs in step with the frames
    run.Run();
    ASSERT_TRUE(run.Summary()["finished"].get<bool>());
    auto& game = run.game().contexts().game;
    const std::string name = run.EventsOf("level_loaded").at(0)["name"];
    const Level& level = game.loadedLevels().loadedlevelLookup.at(name);
    const float reference = game.beatReferenceTime().value;
    std::set<int64_t> dueSamples;
    for (const Target& t : level.Targets()) {
        dueSamples.insert(std::llround(static_cast<double>(BeatUtils::GetTargetTime(
                                           t, reference, game.gameConfig().value->bpm)) *
                                       48000.0));
    }
    const auto notes = run.EventsOf("note");
    EXPECT_EQ(notes.size(), dueSamples.size());  // one note per grid position
    for (const json& n : notes) {
        const int64_t sample = std::llround(n["dsp_time"].get<double>() * 48000.0);
        // The frame clock is a float: the two clocks agree to within a sample.
        auto near = dueSamples.lower_bound(sample - 1);
        ASSERT_NE(near, dueSamples.end()) << n.dump();
        EXPECT_LE(std::llabs(*near - sample), 1) << n.dump();
    }
}

TEST(PlayingLoop, TheFinishedLevelAndTheHighScoreSurviveANewRun) {
    const fs::path save =
        fs::temp_directory_path() / ("tessellon-acceptance-save-" + std::to_string(::getpid()));
    fs::remove_all(save);
    int score = 0;
    {
        AutoplayOptions options = PlayLevel(2);
        options.saveDir = save;
        Autoplay run(options);
        run.Run();
        score = run.Summary()["score"];
        std::map<std::string, json> saved;
        for (const json& e : run.EventsOf("saved")) {
            saved[e["key"]] = e["value"];
        }
        EXPECT_EQ(saved["FinishedLevel"], 2);
        EXPECT_EQ(saved["HighScore"], score);
    }
    {
        AutoplayOptions options = PlayLevel(3);
        options.saveDir = save;
        Autoplay run(options);
        run.Step();  // start-up only
        auto& game = run.game().contexts().game;
        ASSERT_TRUE(game.hasHighScore());
        EXPECT_EQ(game.highScore().value, score);
    }
    fs::remove_all(save);
}

}  // namespace

// Each game has its own contexts, clock, input and saved data: two alive at once and stepped
// in turns of unequal length play exactly as each does alone.
TEST(PlayingLoop, TwoGamesInOneProcessPlayAsEachDoesAlone) {
    AutoplayOptions onTime = PlayLevel(3);
    AutoplayOptions late = PlayLevel(2);
    late.timingErrorMs = 90.0;
    late.fps = 30;
    Autoplay aloneOnTime(onTime);
    aloneOnTime.Run();
    Autoplay aloneLate(late);
    aloneLate.Run();

    Autoplay first(onTime);
    Autoplay second(late);
    bool firstPlaying = true;
    bool secondPlaying = true;
    for (int turn = 0; firstPlaying || secondPlaying; ++turn) {
        if (firstPlaying) {
            firstPlaying = first.Step();
        }
        if (secondPlaying && turn % 3 == 0) {
            secondPlaying = second.Step();
        }
    }
    EXPECT_EQ(first.events(), aloneOnTime.events());
    EXPECT_EQ(second.events(), aloneLate.events());
    EXPECT_TRUE(first.Summary()["finished"].get<bool>());
    EXPECT_EQ(first.Summary()["high_score"], first.Summary()["score"]);
    EXPECT_EQ(second.Summary()["high_score"], second.Summary()["score"]) << "a store of its own";
    EXPECT_NE(first.game().frame(), second.game().frame()) << "each on its own clock";
}

namespace {

// The analytics lines a game wrote beside its saved data, without their time stamps.
std::vector<json> AnalyticsLines(const fs::path& saveDir) {
    std::vector<json> lines;
    std::ifstream in(saveDir / "Analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json event = json::parse(line);
        event.erase("time");
        lines.push_back(std::move(event));
    }
    return lines;
}

}  // namespace

// Two games alive at once each report to their own analytics, also when the one made first
// ends first and the other plays on to its end afterwards.
TEST(PlayingLoop, TwoGamesInOneProcessReportTheirAnalyticsEachToItsOwnFile) {
    const fs::path root =
        fs::temp_directory_path() / ("tessellon-two-analytics-" + std::to_string(::getpid()));
    fs::remove_all(root);
    AutoplayOptions firstOptions = PlayLevel(3);
    firstOptions.saveDir = root / "first";
    AutoplayOptions secondOptions = PlayLevel(2);
    secondOptions.saveDir = root / "second";

    auto first = std::make_unique<Autoplay>(firstOptions);
    auto second = std::make_unique<Autoplay>(secondOptions);
    for (int turn = 0; first->Step(); ++turn) {
        if (turn < 10) {
            ASSERT_TRUE(second->Step()) << "the second game is still playing";
        }
    }
    first.reset();
    while (second->Step()) {
    }
    second.reset();

    const json started3{{"event", "game_started"}, {"level", "3"}};
    const json won3{{"event", "game_finished"}, {"level", "3"}, {"didWin", true}};
    const json started2{{"event", "game_started"}, {"level", "2"}};
    for (const auto& [saveDir, started, other] :
         {std::tuple{firstOptions.saveDir, started3, "2"},
          std::tuple{secondOptions.saveDir, started2, "3"}}) {
        const std::vector<json> lines = AnalyticsLines(saveDir);
        ASSERT_FALSE(lines.empty()) << saveDir;
        EXPECT_EQ(lines.front(), started) << saveDir;
        EXPECT_EQ(lines.back()["event"], "game_finished") << saveDir << ": reported to the end";
        for (const json& line : lines) {
            EXPECT_NE(line.value("level", ""), other) << saveDir << ": " << line.dump();
        }
    }
    const std::vector<json> firstLines = AnalyticsLines(firstOptions.saveDir);
    json firstEnd = firstLines.back();
    firstEnd.erase("score");
    EXPECT_EQ(firstEnd, won3);
    fs::remove_all(root);
}
