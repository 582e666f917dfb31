/*
 * Checks tweens, which change a value of a target over time, alone or as steps of a sequence. A
 * test makes them through the scene's runner, runs frames of known length and reads the target
 * back. A tween made inside a frame does not count that frame's time, so some tests make theirs in
 * FrameDoing to get exact frame numbers. Tweens die with the scene object they belong to.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "engine/sequence/Tween.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace TweenTest {
namespace {

using namespace SceneTest;
using ::testing::ElementsAre;

// A coloured thing the tweens can animate.
class Tint : public Behaviour, public IColorTarget, public IAlphaTarget {
public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    // Ties tweens of this target to the life of its object.
    SceneObject& TweenOwner() const override { return object(); }
};

// Something with a place and a size of its own that belongs to a scene object.
class Marker : public Behaviour, public ITransformTarget {
public:
    Vector3 place{0, 0, 0};
    Vector3 size{1, 1, 1};
    Vector3 localPosition() const override { return place; }
    void SetLocalPosition(Vector3 p) override { place = p; }
    Vector3 localScale() const override { return size; }
    void SetLocalScale(Vector3 s) override { size = s; }
    // The world position is the object's plus the marker's own place, and SetPosition inverts
    // that, so the object itself does not move.
    Vector3 position() const override { return object().position() + place; }
    void SetPosition(Vector3 p) override { place = p - object().position(); }
    SceneObject& TweenOwner() override { return object(); }
};

class TweenTest : public SceneFixture {
protected:
    TweenTest() : object(scene->CreateObject("Thing")), tint(object.AddBehaviour<Tint>()) {}
    TweenRunner& tweens() { return scene->tweens(); }
    // Runs one frame whose game step calls `during`: tweens made there are made inside a frame.
    void FrameDoing(float delta, const std::function<void()>& during) {
        // The step is cleared after the frame, since it can refer to a test's locals and must not
        // run again in later frames.
        loop->SetGameStep(during);
        Frame(delta);
        loop->SetGameStep(nullptr);
    }
    // Declared before tint, because members are initialised in this order and tint is added to
    // this object.
    SceneObject& object;
    Tint& tint;
};

TEST_F(TweenTest, EachKindEndsExactlyOnItsEndValueAndThenCallsBack) {
    object.SetLocalScale({1, 1, 1});
    SceneObject& mover = scene->CreateObject("Mover");
    SceneObject& parent = scene->CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    SceneObject& child = scene->CreateObject("Child", &parent);
    float value = 0.0f;
    int completions = 0;
    auto done = [&] { ++completions; };

    FrameDoing(0.1f, [&] {
        tweens().Alpha(tint, 0.25f, 0.3f).OnComplete(done);
        tweens().Scale(object, {2, 3, 1}, 0.3f).OnComplete(done);
        tweens().MoveLocal(mover, {1, 2, 0}, 0.3f).OnComplete(done);
        // Move works in world space: under a parent at x 10, the child's local x has to end at -6.
        tweens().Move(child, {4, 4, 0}, 0.3f).OnComplete(done);
        tweens().Float(object, 10.0f, 20.0f, 0.3f, [&](float v) { value = v; }).OnComplete(done);
    });
    EXPECT_FLOAT_EQ(value, 10.0f) << "the frame they are made in does not count";
    // This brings the counted time to 0.2 of 0.3, and the next frame completes all five.
    Frames(2, 0.1f);
    EXPECT_EQ(completions, 0);
    Frame(0.1f);
    EXPECT_EQ(completions, 5);
    EXPECT_FLOAT_EQ(tint.color.a, 0.25f);
    EXPECT_EQ(object.localScale(), (Vector3{2, 3, 1}));
    EXPECT_EQ(mover.localPosition(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(child.position().x, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndAnotherEaseCanBeChosen) {
    tint.color = Color(0, 0, 0, 1);
    Tween fade = tweens().Alpha(tint, 0.0f, 1.0f);
    // A frame of no length applies the start value without passing time, so the next delta is the
    // tween's exact age.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(tint.color.a, 1.0f) << "the start value is applied at once";
    Frame(0.5f);
    EXPECT_NEAR(tint.color.a, 1.0f - Evaluate(kDefaultEase, 0.5f), 1e-6f);
    EXPECT_NEAR(tint.color.a, 0.25f, 1e-6f);  // OutQuad: 0.75 of the way at half time
    // Left running, the fade would go on writing alpha and disturb the check of the colour tween.
    fade.Kill();

    tint.color = Color(0, 0, 0, 1);
    tweens().Color(tint, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    Frame(0.0f);
    Frame(0.25f);
    // A quarter of the way in a straight line: red from 0 to 1, green from 0 to 0.5, alpha from 1
    // down to 0.
    EXPECT_NEAR(tint.color.r, 0.25f, 1e-6f);
    EXPECT_NEAR(tint.color.g, 0.125f, 1e-6f);
    EXPECT_NEAR(tint.color.a, 0.75f, 1e-6f);
}

TEST_F(TweenTest, AZeroDurationTweenSetsItsValueInTheFrameItIsMade) {
    tweens().Color(tint, Color(1, 0, 0, 0.8f), 0.0f);
    Frame(0.1f);
    EXPECT_EQ(tint.color, Color(1, 0, 0, 0.8f));
}

TEST_F(TweenTest, ASequenceRunsStepsInOrderWithIntervalsAndCallbacks) {
    std::vector<std::string> log;
    object.SetLocalScale({0, 0, 0});
    tint.color.a = 0.0f;
    auto note = [&](const char* what) {
        // The frame number is read when the callback runs, not when it is made.
        return [this, &log, what] {
            log.push_back(what + std::to_string(services.time.frameCount()));
        };
    };
    TweenSequence sequence;
    FrameDoing(0.1f, [&] {  // frame 1: made here, nothing counted
        sequence = tweens().NewSequence(object);
        // The zoom takes 0 to 0.2, the interval 0.2 to 0.3 and the fade 0.3 to 0.5. Frame 1 counts
        // no time, so 0.3 falls in frame 4 and 0.5 in frame 6, while the callback at time 0
        // already runs in frame 1.
        sequence.AppendCallback(note("start@"))
            .Append(tweens().Scale(object, {1, 1, 1}, 0.2f).SetEase(Ease::Linear))
            .AppendInterval(0.1f)
            .AppendCallback(note("sfx@"))
            .Append(tweens().Alpha(tint, 1.0f, 0.2f).SetEase(Ease::Linear))
            .OnComplete(note("done@"));
    });
    EXPECT_FLOAT_EQ(sequence.AsTween().totalDuration(), 0.5f);
    EXPECT_EQ(object.localScale().x, 0.0f);
    Frame(0.1f);  // 0.1: half way through the zoom
    EXPECT_NEAR(object.localScale().x, 0.5f, 1e-5f);
    Frame(0.1f);  // 0.2: zoom done
    EXPECT_NEAR(object.localScale().x, 1.0f, 1e-6f);
    EXPECT_EQ(tint.color.a, 0.0f) << "the fade waits for the interval";
    Frame(0.1f);  // 0.3: interval over, callback, fade starts from 0
    Frame(0.1f);  // 0.4
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-5f);
    Frame(0.1f);  // 0.5
    EXPECT_FLOAT_EQ(tint.color.a, 1.0f);
    EXPECT_THAT(log, ElementsAre("start@1", "sfx@4", "done@6"));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, JoinedTweensRunTogetherAndTheStepLastsAsLongAsTheLongest) {
    SceneObject& other = scene->CreateObject("Other");
    int after = 0;
    FrameDoing(0.1f, [&] {
        tweens()
            .NewSequence(object)
            .Append(tweens().MoveLocal(object, {1, 0, 0}, 0.1f))
            .Join(tweens().MoveLocal(other, {0, 1, 0}, 0.3f))
            .AppendCallback([&] { ++after; });
    });
    // At 0.2 the first move has ended and holds its value, but the step lasts max(0.1, 0.3) = 0.3,
    // so the callback still waits.
    Frames(2, 0.1f);
    EXPECT_EQ(object.localPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(after, 0);
    Frame(0.1f);
    EXPECT_EQ(other.localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(after, 1);
}

TEST_F(TweenTest, APunchSwingsOutOnceAndComesBackExactly) {
    object.SetLocalScale({1, 1, 1});
    tweens().PunchScale(object, {0.5f, 0.5f, 0.5f}, 1.0f, 0, 0.0f);
    Frame(0.0f);
    float peak = 0.0f;
    // Ten frames of 0.1 cover the whole second. At i == 4 the time is 0.5, where the scale is 1 +
    // 0.5.
    for (int i = 0; i < 10; ++i) {
        Frame(0.1f);
        float x = object.localScale().x;
        EXPECT_GE(x, 1.0f - 1e-6f) << "elasticity 0 never goes below the start";
        peak = std::max(peak, x);
        if (i == 4) {
            EXPECT_NEAR(x, 1.5f, 1e-5f) << "at half time it is out by the whole punch";
        }
    }
    EXPECT_NEAR(peak, 1.5f, 1e-5f);
    EXPECT_EQ(object.localScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndPutsThePositionBack) {
    // A fixed seed makes the shake repeatable.
    services.random.Seed(7);
    object.SetLocalPosition({100, 200, 0});
    tweens().ShakePosition(object, 0.5f, 10.0f, 20, 90.0f, false, false);
    Frame(0.0f);
    // Without this check, a shake that never moved anything would pass the limit too.
    bool moved = false;
    // Thirty sixtieths make up the 0.5 seconds of the shake, so the position must be back after
    // the loop.
    for (int i = 0; i < 30; ++i) {
        Frame(1.0f / 60.0f);
        Vector3 p = object.localPosition();
        float dx = p.x - 100;
        float dy = p.y - 200;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), 10.0f + 1e-3f);
        moved = moved || std::fabs(dx) > 1.0f || std::fabs(dy) > 1.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(object.localPosition(), (Vector3{100, 200, 0}));
}

TEST_F(TweenTest, TweensDieWithTheirObjectWithoutCallingBack) {
    bool called = false;
    tweens().Alpha(tint, 0.0f, 1.0f).OnComplete([&] { called = true; });
    TweenSequence sequence = tweens().NewSequence(object);
    sequence.AppendInterval(0.5f).AppendCallback([&] { called = true; });
    Frame(0.1f);
    EXPECT_EQ(tweens().activeCount(), 2);
    object.Destroy();
    // No frame has run since the destroy, so that call itself removed both tweens. The 2 seconds
    // that follow would have been enough for both callbacks.
    EXPECT_EQ(tweens().activeCount(), 0);
    Frames(20, 0.1f);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, AnythingWithAPlaceAndASizeMovesAndDiesWithTheObjectItBelongsTo) {
    object.SetLocalPosition({10, 0, 0});
    Marker& marker = object.AddBehaviour<Marker>();
    tweens().Scale(marker, {2, 2, 1}, 0.2f);
    // The target is a world position: 14 less the object's 10 leaves 4 for the marker's place.
    tweens().Move(marker, {14, 3, 0}, 0.2f);
    Frames(3, 0.1f);
    EXPECT_EQ(marker.size, (Vector3{2, 2, 1}));
    EXPECT_EQ(marker.place, (Vector3{4, 3, 0}));
    EXPECT_EQ(object.localPosition(), (Vector3{10, 0, 0})) << "its object stays where it is";

    bool called = false;
    tweens().MoveLocal(marker, {0, 0, 0}, 1.0f).OnComplete([&] { called = true; });
    Frame(0.1f);
    // The marker is not a scene object itself; TweenOwner names the object whose destruction ends
    // its tweens.
    object.Destroy();
    EXPECT_EQ(tweens().activeCount(), 0);
    Frames(20, 0.1f);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    bool called = false;
    Tween t = tweens().Scale(object, {4, 4, 4}, 10.0f).OnComplete([&] { called = true; });
    Frame(0.1f);
    // The end value is set and the callback run before this returns, with no frame in between.
    t.Kill(true);
    EXPECT_TRUE(called);
    EXPECT_EQ(object.localScale(), (Vector3{4, 4, 4}));
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::InQuad).Kill();  // a handle of a finished tween is harmless
}

TEST_F(TweenTest, ACallbackMayStartNewTweensAndKillItsOwnSequence) {
    int second = 0;
    TweenSequence sequence = tweens().NewSequence(object);
    // The kill has to stop the second callback, although no interval separates it from this one.
    // The new tween belongs to the object and not to the sequence, so it goes on running.
    sequence.AppendCallback([&] {
        tweens().Float(object, 0, 1, 0.1f, [&](float) { ++second; });
        sequence.Kill();
    });
    sequence.AppendCallback([&] { ADD_FAILURE() << "the sequence was killed"; });
    Frames(3, 0.1f);
    EXPECT_GE(second, 2);
    EXPECT_FALSE(sequence.IsActive());
}

}  // namespace
}  // namespace TweenTest
