/*
 * Animates values over time and chains such animations into sequences. The handles only name a
 * slot, and each call looks the slot up by index and generation, so a handle whose tween is over
 * does nothing. Step advances the top-level slots; a sequence shares out its time among its groups
 * and advances their members itself, one group after another and the members of a group together.
 * Setters and completion callbacks run in the middle of this and may add or kill tweens, so a
 * running slot is only marked as killed and is released once its Advance has returned.
 */
#include "engine/sequence/Tween.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/sequence/SlotList.h"

namespace Brindlewood::Engine {

namespace {

// Sums of float frame times can fall just short of the exact value, so a time within a microsecond
// of its target counts as reached.
constexpr float kTimeTolerance = 1e-6f;
// A time step in seconds, long enough to carry a tween of ordinary length past its delay and
// duration in a single Advance.
constexpr float kForever = 1e9f;

}  // namespace

// ---- Tween handle ----

Tween& Tween::SetEase(Ease ease) {
    if (auto* slot = _runner ? _runner->Find(*this) : nullptr) {
        slot->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* slot = _runner ? _runner->Find(*this) : nullptr) {
        // A negative delay becomes 0. A group's length is measured when a tween is appended or
        // joined, so a delay set later does not lengthen that group.
        slot->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* slot = _runner ? _runner->Find(*this) : nullptr) {
        slot->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* slot = _runner ? _runner->Find(*this) : nullptr) {
        slot->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (_runner != nullptr && _runner->Find(*this) != nullptr) {
        _runner->KillSlot(_slot, complete);
    }
}

bool Tween::IsActive() const {
    const auto* slot = _runner ? _runner->Find(*this) : nullptr;
    // A finished member of a sequence keeps its slot until the sequence is released, so being
    // found is not enough to be active.
    return slot != nullptr && !slot->complete && !slot->killRequested;
}

float Tween::totalDuration() const {
    const auto* slot = _runner ? _runner->Find(*this) : nullptr;
    return slot != nullptr ? _runner->TotalDuration(*slot) : 0.0f;
}

// ---- Sequence handle ----

TweenSequence& TweenSequence::Append(Tween tween) {
    TweenRunner* runner = _tween._runner;
    auto* sequence = runner ? runner->Find(_tween) : nullptr;
    auto* member = runner ? runner->Find(tween) : nullptr;
    // Only a tween that has not started and belongs to no sequence can be added, and a sequence
    // cannot be added to itself. In the other cases the call changes nothing.
    if (sequence == nullptr || member == nullptr || member->nested || member->started ||
        &tween == &_tween || tween == _tween) {
        return *this;
    }
    // From here on Step passes over the tween, and its time comes from the sequence alone.
    member->nested = true;
    TweenRunner::Group group;
    group.members.push_back(tween);
    group.duration = runner->TotalDuration(*member);
    sequence->groups.push_back(std::move(group));
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    TweenRunner* runner = _tween._runner;
    auto* sequence = runner ? runner->Find(_tween) : nullptr;
    if (sequence == nullptr || sequence->groups.empty()) {
        // With no group to join, the tween opens the first one. Append also deals with a sequence
        // that is over.
        return Append(tween);
    }
    auto* member = runner->Find(tween);
    if (member == nullptr || member->nested || member->started || tween == _tween) {
        return *this;
    }
    member->nested = true;
    TweenRunner::Group& group = sequence->groups.back();
    group.members.push_back(tween);
    float total = runner->TotalDuration(*member);
    // A group lasts as long as its longest member: joining a tween of 0.5 s to a group of 0.3 s
    // makes it 0.5 s, while one of 0.2 s leaves it at 0.3 s.
    if (total > group.duration) {
        group.duration = total;
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenRunner* runner = _tween._runner;
    auto* sequence = runner ? runner->Find(_tween) : nullptr;
    if (sequence == nullptr) {
        return *this;
    }
    // The pause is a tween of its own that changes nothing and only gives its group a length.
    uint32_t index = runner->NewSlot(TweenRunner::Kind::Interval, sequence->owner, seconds);
    return Append(runner->HandleOf(index));
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    TweenRunner* runner = _tween._runner;
    auto* sequence = runner ? runner->Find(_tween) : nullptr;
    if (sequence == nullptr) {
        return *this;
    }
    uint32_t index = runner->NewSlot(TweenRunner::Kind::Callback, sequence->owner, 0.0f);
    // The callback is the completion callback of a tween of length 0, so it is called as soon as
    // the sequence reaches its group.
    runner->_slots[index].onComplete = std::move(callback);
    return Append(runner->HandleOf(index));
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
    _tween.OnComplete(std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::SetDelay(float seconds) {
    _tween.SetDelay(seconds);
    return *this;
}

void TweenSequence::Kill(bool complete) {
    _tween.Kill(complete);
}

bool TweenSequence::IsActive() const {
    return _tween.IsActive();
}

// ---- Runner ----

uint32_t TweenRunner::NewSlot(Kind kind, const SceneObject* owner, float duration) {
    const uint32_t index = TakeSlot(_slots, _free);
    Slot& slot = _slots[index];
    uint32_t generation = slot.generation;
    // The groups vector is carried over the reset to reuse its memory, and the generation is
    // carried over so that handles to earlier tweens of this slot stay stale.
    std::vector<Group> groups = std::move(slot.groups);
    groups.clear();
    slot = Slot{};
    slot.groups = std::move(groups);
    slot.generation = generation;
    slot.kind = kind;
    slot.inUse = true;
    slot.owner = owner;
    slot.duration = duration > 0.0f ? duration : 0.0f;
    // Step gives a tween no time in the frame it was created in, since that frame's delta passed
    // before it existed.
    slot.createdInFrame = _frame;
    return index;
}

TweenRunner::Slot* TweenRunner::Find(const Tween& tween) {
    if (tween._runner != this || tween._slot >= _slots.size()) {
        return nullptr;
    }
    Slot& slot = _slots[tween._slot];
    // The generation tells this tween from earlier ones that used the same slot.
    return slot.inUse && slot.generation == tween._generation ? &slot : nullptr;
}

const TweenRunner::Slot* TweenRunner::Find(const Tween& tween) const {
    return const_cast<TweenRunner*>(this)->Find(tween);
}

Tween TweenRunner::Alpha(IAlphaTarget& target, float to, float duration) {
    uint32_t index = NewSlot(Kind::Alpha, &target.TweenOwner(), duration);
    _slots[index].alphaTarget = &target;
    // Only the goal is stored. The starting value is read when the tween really starts, so a
    // delayed or chained tween begins from whatever the target shows by then.
    _slots[index].to.x = to;
    return HandleOf(index);
}

Tween TweenRunner::Color(IColorTarget& target, Engine::Color to, float duration) {
    uint32_t index = NewSlot(Kind::Color, &target.TweenOwner(), duration);
    _slots[index].colorTarget = &target;
    _slots[index].to = {to.r, to.g, to.b, to.a};
    return HandleOf(index);
}

Tween TweenRunner::Scale(ITransformTarget& object, Vector3 to, float duration) {
    uint32_t index = NewSlot(Kind::Scale, &object.TweenOwner(), duration);
    _slots[index].object = &object;
    _slots[index].to = {to.x, to.y, to.z, 0.0f};
    return HandleOf(index);
}

Tween TweenRunner::Move(ITransformTarget& object, Vector3 to, float duration) {
    uint32_t index = NewSlot(Kind::Move, &object.TweenOwner(), duration);
    _slots[index].object = &object;
    _slots[index].to = {to.x, to.y, to.z, 0.0f};
    return HandleOf(index);
}

Tween TweenRunner::MoveLocal(ITransformTarget& object, Vector3 to, float duration) {
    uint32_t index = NewSlot(Kind::MoveLocal, &object.TweenOwner(), duration);
    _slots[index].object = &object;
    _slots[index].to = {to.x, to.y, to.z, 0.0f};
    return HandleOf(index);
}

Tween TweenRunner::Float(SceneObject& owner, float from, float to, float duration,
                         std::function<void(float)> setter) {
    uint32_t index = NewSlot(Kind::Float, &owner, duration);
    // Here the caller gives the starting value, so nothing is read from a target at the start.
    _slots[index].from.x = from;
    _slots[index].to.x = to;
    _slots[index].setter = std::move(setter);
    return HandleOf(index);
}

Tween TweenRunner::PunchScale(ITransformTarget& object, Vector3 punch, float duration, int vibrato,
                              float elasticity) {
    uint32_t index = NewSlot(Kind::Punch, &object.TweenOwner(), duration);
    Slot& slot = _slots[index];
    slot.object = &object;
    // For a punch this is the size of the swing added to the starting scale, not a scale to end
    // at.
    slot.to = {punch.x, punch.y, punch.z, 0.0f};
    slot.vibrato = vibrato < 0 ? 0 : vibrato;
    slot.elasticity = Clamp01(elasticity);
    return HandleOf(index);
}

Tween TweenRunner::ShakePosition(ITransformTarget& object, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    uint32_t index = NewSlot(Kind::Shake, &object.TweenOwner(), duration);
    Slot& slot = _slots[index];
    slot.object = &object;
    slot.strength = strength;
    slot.vibrato = vibrato < 1 ? 1 : vibrato;
    slot.randomness = Clamp(randomness, 0.0f, 180.0f);
    slot.snapping = snapping;
    slot.fadeOut = fadeOut;
    // The shake is cut into straight moves, vibrato of them per second: 10 for 0.5 s gives 5. At
    // least 2 are needed, one to go out and one to come back.
    int segments = static_cast<int>(static_cast<float>(slot.vibrato) * slot.duration);
    slot.shakeSegments = segments < 2 ? 2 : segments;
    return HandleOf(index);
}

TweenSequence TweenRunner::NewSequence(SceneObject& owner) {
    uint32_t index = NewSlot(Kind::Sequence, &owner, 0.0f);
    return TweenSequence(HandleOf(index));
}

void TweenRunner::KillOwnedBy(const SceneObject& owner) {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse && _slots[i].owner == &owner) {
            KillSlot(i, false);
        }
    }
}

void TweenRunner::KillAll() {
    // Top-level tweens go first, and sequences take their members along. The second pass reaches
    // members of a sequence that is running and could only be marked.
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse && !_slots[i].nested) {
            KillSlot(i, false);
        }
    }
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse) {
            KillSlot(i, false);
        }
    }
}

int TweenRunner::activeCount() const {
    int count = 0;
    for (const Slot& slot : _slots) {
        // A sequence counts as one, whatever number of members it has.
        count += slot.inUse && !slot.nested && !slot.killRequested ? 1 : 0;
    }
    return count;
}

void TweenRunner::Step(float deltaTime, float unscaledDeltaTime) {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.inUse || slot.nested || slot.running) {
            continue;
        }
        // A new tween is still advanced, by 0: without a delay it applies its starting value, or
        // completes at once if its duration is 0.
        float dt =
            slot.createdInFrame == _frame ? 0.0f : (slot.unscaled ? unscaledDeltaTime : deltaTime);
        bool done = Advance(i, dt);
        Slot& after = _slots[i];
        // A callback may have released the slot already, or the slot may still be in use further
        // up the call stack; it is freed here in neither case.
        if (after.inUse && !after.running && (done || after.killRequested)) {
            Release(i);
        }
    }
}

float TweenRunner::TotalDuration(const Slot& slot) const {
    if (slot.kind != Kind::Sequence) {
        return slot.delay + slot.duration;
    }
    float total = slot.delay;
    for (const Group& group : slot.groups) {
        // Group lengths already include the delays of their members.
        total += group.duration;
    }
    return total;
}

void TweenRunner::Guard(const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween's ") + what + " failed: " + e.what());
    }
}

bool TweenRunner::Advance(uint32_t index, float dt) {
    Slot& slot = _slots[index];
    if (!slot.inUse || slot.killRequested) {
        return true;
    }
    if (slot.complete) {
        return true;
    }
    // While this is set, a kill from a setter or callback marks the slot instead of destroying the
    // function that is being called.
    slot.running = true;
    slot.elapsed += dt;
    bool done = false;
    if (slot.kind == Kind::Sequence) {
        float remaining = dt;
        if (!slot.started) {
            if (slot.elapsed + kTimeTolerance < slot.delay) {
                slot.running = false;
                return false;
            }
            slot.started = true;
            // Time beyond the delay goes to the first group: with a delay of 0.5 s and frames of
            // 0.2 s, the third frame reaches 0.6 s and passes on 0.1 s.
            remaining = slot.elapsed - slot.delay;
        }
        while (slot.group < slot.groups.size() && !slot.killRequested) {
            if (!slot.groupStarted) {
                slot.groupStarted = true;
                slot.groupElapsed = 0.0f;
            }
            const float duration = slot.groups[slot.group].duration;
            float need = duration - slot.groupElapsed;
            float step = remaining < need ? remaining : need;
            // The tolerance can start a sequence slightly before its delay is over, which leaves a
            // tiny negative remainder.
            if (step < 0.0f) {
                step = 0.0f;
            }
            slot.groupElapsed += step;
            // What a group does not use flows into the next one in the same frame. With 0.3 s left
            // and groups of 0.2 s and 0.5 s, the first ends and the second receives 0.1 s.
            remaining -= step;
            const bool groupOver = slot.groupElapsed + kTimeTolerance >= duration;
            // Members may add tweens (the deque keeps this slot where it is) but not members.
            for (size_t m = 0; m < slot.groups[slot.group].members.size(); ++m) {
                Tween member = slot.groups[slot.group].members[m];
                // A member may have been killed on its own; its group keeps its length all the
                // same.
                if (Find(member) != nullptr) {
                    // When the group is over its members are pushed to their end, so rounding
                    // cannot leave one just short of its goal or without its callback.
                    Advance(member._slot, groupOver ? kForever : step);
                }
            }
            if (!groupOver) {
                break;
            }
            ++slot.group;
            slot.groupStarted = false;
        }
        done = slot.group >= slot.groups.size();
    } else {
        if (slot.elapsed + kTimeTolerance < slot.delay) {
            slot.running = false;
            return false;
        }
        if (!slot.started) {
            slot.started = true;
            CaptureStart(slot);
        }
        float local = slot.elapsed - slot.delay;
        float progress = 1.0f;
        if (slot.duration > 0.0f && local + kTimeTolerance < slot.duration) {
            // With a delay of 0.2 s and a duration of 0.5 s, 0.45 s elapsed gives 0.25 / 0.5 =
            // 0.5. A duration of 0 goes straight to 1.
            progress = local / slot.duration;
        }
        Apply(slot, progress);
        done = progress >= 1.0f;
    }
    if (done && !slot.killRequested) {
        // Set before the callback, so that the tween is no longer active inside it and completing
        // it again cannot repeat the call.
        slot.complete = true;
        if (slot.onComplete) {
            Guard("completion callback", slot.onComplete);
        }
    }
    slot.running = false;
    return done || slot.killRequested;
}

void TweenRunner::CaptureStart(Slot& slot) {
    switch (slot.kind) {
        case Kind::Alpha:
            slot.from.x = slot.alphaTarget->GetAlpha();
            break;
        case Kind::Color: {
            Engine::Color c = slot.colorTarget->GetColor();
            slot.from = {c.r, c.g, c.b, c.a};
            break;
        }
        case Kind::Scale:
        case Kind::Punch: {
            Vector3 s = slot.object->localScale();
            slot.from = {s.x, s.y, s.z, 0.0f};
            break;
        }
        case Kind::Move: {
            Vector3 p = slot.object->position();
            slot.from = {p.x, p.y, p.z, 0.0f};
            break;
        }
        case Kind::MoveLocal:
        case Kind::Shake: {
            Vector3 p = slot.object->localPosition();
            slot.from = {p.x, p.y, p.z, 0.0f};
            break;
        }
        case Kind::Float:
        case Kind::Sequence:
        case Kind::Interval:
        case Kind::Callback:
            break;
    }
}

void TweenRunner::Apply(Slot& slot, float progress) {
    // Punch and shake follow the plain progress below; the ease has no effect on them.
    const float e = Evaluate(slot.ease, progress);
    const Value& a = slot.from;
    const Value& b = slot.to;
    switch (slot.kind) {
        case Kind::Alpha:
            slot.alphaTarget->SetAlpha(Lerp(a.x, b.x, e));
            break;
        case Kind::Color:
            slot.colorTarget->SetColor(
                {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e), Lerp(a.w, b.w, e)});
            break;
        case Kind::Scale:
            slot.object->SetLocalScale({Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)});
            break;
        case Kind::Move:
            slot.object->SetPosition({Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)});
            break;
        case Kind::MoveLocal:
            slot.object->SetLocalPosition(
                {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)});
            break;
        case Kind::Float:
            if (slot.setter) {
                float value = Lerp(a.x, b.x, e);
                try {
                    slot.setter(value);
                } catch (const std::exception& error) {
                    Log::Error(std::string("A tween's setter failed: ") + error.what());
                }
            }
            break;
        case Kind::Punch: {
            float swing = 0.0f;
            // At the end the swing is exactly 0, which restores the starting scale without
            // rounding error.
            if (progress < 1.0f) {
                const float phase =
                    std::numbers::pi_v<float> * static_cast<float>(slot.vibrato + 1) * progress;
                swing = std::sin(phase);
                if (swing < 0.0f) {
                    swing *= slot.elasticity;
                }
                if (slot.vibrato > 0) {
                    swing *= 1.0f - progress;  // later swings are smaller
                }
            }
            slot.object->SetLocalScale({a.x + b.x * swing, a.y + b.y * swing, a.z + b.z * swing});
            break;
        }
        case Kind::Shake: {
            Vector3 offset{};
            if (progress < 1.0f) {
                const int segments = slot.shakeSegments;
                // The whole part picks the move and the fraction is the way along it: progress 0.5
                // of 5 moves gives 2.5, halfway through the move with index 2.
                float scaled = progress * static_cast<float>(segments);
                int segment = static_cast<int>(scaled);
                if (segment >= segments) {
                    segment = segments - 1;
                }
                // Moves skipped by a long frame are still worked out in order, because each starts
                // where the one before it ended and takes its angle from it.
                while (slot.shakeSegment < segment) {
                    ++slot.shakeSegment;
                    slot.shakeFrom = slot.shakeTo;
                    if (slot.shakeSegment == segments - 1) {
                        // The last move leads back to the starting position.
                        slot.shakeTo = {};
                        continue;
                    }
                    Random& random = _random;
                    if (slot.shakeSegment == 0) {
                        slot.shakeAngle = random.Range(0.0f, 360.0f);
                    } else {
                        // Each move heads roughly opposite to the previous one, up to the
                        // randomness in degrees to either side.
                        slot.shakeAngle += 180.0f + random.Range(-slot.randomness, slot.randomness);
                    }
                    float magnitude = slot.strength;
                    if (slot.fadeOut) {
                        // Of 5 moves, the first reaches 0.8 of the strength and the fourth 0.2.
                        magnitude *= 1.0f - static_cast<float>(slot.shakeSegment + 1) /
                                                static_cast<float>(segments);
                    }
                    const float radians = slot.shakeAngle * std::numbers::pi_v<float> / 180.0f;
                    Vector3 to{std::cos(radians) * magnitude, std::sin(radians) * magnitude, 0.0f};
                    if (slot.snapping) {
                        to = {std::round(to.x), std::round(to.y), 0.0f};
                    }
                    slot.shakeTo = to;
                }
                offset = Lerp(slot.shakeFrom, slot.shakeTo, scaled - static_cast<float>(segment));
            }
            slot.object->SetLocalPosition({a.x + offset.x, a.y + offset.y, a.z});
            break;
        }
        case Kind::Sequence:
        case Kind::Interval:
        case Kind::Callback:
            break;
    }
}

void TweenRunner::KillSlot(uint32_t index, bool complete) {
    Slot& slot = _slots[index];
    if (!slot.inUse || slot.killRequested) {
        return;
    }
    if (complete && !slot.complete && !slot.running) {
        // Completing runs the tween to its end in one step, with its final value and completion
        // callback; a sequence goes through all its remaining groups this way.
        Advance(index, kForever);
    }
    Slot& after = _slots[index];
    if (!after.inUse) {
        return;
    }
    if (after.running) {
        // Step releases a marked top-level tween once it has returned, and a marked member goes
        // with its sequence.
        after.killRequested = true;
    } else {
        Release(index);
    }
}

void TweenRunner::Release(uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.inUse) {
        return;
    }
    // Marked as unused first, so a kill that arrives while the functions below are destroyed finds
    // nothing left to release.
    slot.inUse = false;
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    slot.setter = nullptr;
    slot.onComplete = nullptr;
    // A sequence takes its members with it.
    for (Group& group : slot.groups) {
        for (const Tween& member : group.members) {
            if (Find(member) != nullptr) {
                Release(member._slot);
            }
        }
    }
    _slots[index].groups.clear();
    // The slot becomes available only after its members are released and its groups emptied, so a
    // new tween cannot take it over halfway.
    _free.push_back(index);
}

}  // namespace Brindlewood::Engine
