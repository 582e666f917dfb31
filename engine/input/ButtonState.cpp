#include "engine/input/ButtonState.h"

namespace Brindlewood::Engine {

void ButtonState::BeginFrame() {
    _wentDown = false;
    _wentUp = false;
    while (_pendingCount > 0 && TryApply(_pending[_pendingStart])) {
        _pendingStart = static_cast<uint8_t>((_pendingStart + 1) % kMaxPending);
        --_pendingCount;
    }
}

void ButtonState::Press() {
    if (_pendingCount > 0 || !TryApply(true)) {
        Enqueue(true);
    }
}

void ButtonState::Release() {
    if (_pendingCount > 0 || !TryApply(false)) {
        Enqueue(false);
    }
}

void ButtonState::Reset() {
    *this = ButtonState();
}

bool ButtonState::TryApply(bool press) {
    if (press) {
        if (_held) {
            return true;  // a repeated press changes nothing
        }
        if (_wentDown) {
            return false;
        }
        _wentDown = true;
        _held = true;
        return true;
    }
    if (!_held) {
        return true;  // a release without a press (held before the input began) is dropped
    }
    if (_wentDown || _wentUp) {
        return false;  // the press must be seen held for a frame first
    }
    _wentUp = true;
    _held = false;
    return true;
}

void ButtonState::Enqueue(bool press) {
    if (!press && _dropNextRelease) {
        _dropNextRelease = false;
        return;
    }
    if (_pendingCount == kMaxPending) {
        int last = (_pendingStart + _pendingCount - 1) % kMaxPending;
        if (press) {
            _dropNextRelease = true;
        } else if (_pending[last]) {
            --_pendingCount;  // drop the waiting press together with this release
        }
        return;
    }
    _pending[(_pendingStart + _pendingCount) % kMaxPending] = press;
    ++_pendingCount;
}

}  // namespace Brindlewood::Engine
