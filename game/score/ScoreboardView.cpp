/*
 * Draws a score on separate digit labels and rolls the figure up to its target in steps. SetScore
 * only moves the target; the repeating CheckScore moves the current figure and redraws it through
 * DisplayScore, which tells CentreDigits how many digits are visible. Start fills the shared digit
 * texts before the first drawing, since DisplayScore takes its texts from them.
 */
#include "game/score/ScoreboardView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

std::array<std::string, 10> ScoreboardView::DigitStrings;

ScoreboardView::ScoreboardView(Fields fields, Contexts& contexts)
    : _digitLabels(std::move(fields.digitLabels)),
      _scrollTime(fields.scrollTime),
      _refreshRate(fields.refreshRate),
      _digitSpacing(fields.digitSpacing),
      _standIn(fields.standIn),
      _contexts(contexts) {
    // Later code uses the labels without a null check, and a score of 0 needs the units label at
    // index 0.
    if (_digitLabels.empty() ||
        std::find(_digitLabels.begin(), _digitLabels.end(), nullptr) != _digitLabels.end()) {
        throw Engine::SceneError("ScoreboardView: a digit label is missing");
    }
}

void ScoreboardView::Awake() {
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddScoreboardView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
}

void ScoreboardView::Start() {
    for (int d = 0; d < 10; ++d) {
        DigitStrings[static_cast<size_t>(d)] = std::to_string(d);
    }
    DisplayScore(0);
    _currentScore = _targetScore = 0;
    StartScoring();
}

void ScoreboardView::StartScoring() {
    // Also keeps the interval from dividing by 0; without a refresh rate no repeating count
    // starts.
    if (_refreshRate > 0.0f) {
        InvokeRepeating([this] { CheckScore(); }, 0.0f, 1.0f / _refreshRate);
    }
}

void ScoreboardView::SetScore(int score) {
    _targetScore = score;
}

void ScoreboardView::Zero() {
    DisplayScore(0);
    _currentScore = _targetScore = 0;
}

void ScoreboardView::CheckScore() {
    if (_currentScore >= _targetScore) {
        _scrollSpeed = 0.0f;
        return;
    }
    const int gap = _targetScore - _currentScore;
    if (_scrollTime <= 0.0f) {
        // No time to count in: the score shows at once.
        _currentScore = _targetScore;
        DisplayScore(_currentScore);
        return;
    }
    const float v = static_cast<float>(gap) / _scrollTime;
    // The speed keeps its peak until the target is reached, so the count does not slow as the gap
    // shrinks. A gap of 100 with scrollTime 0.5 and refreshRate 20 gives 200 a second, in steps of
    // 10.
    if (v > _scrollSpeed) {
        _scrollSpeed = v;
    }
    // Rounded up, so even a small gap moves by at least 1; the last step is cut to land on the
    // target.
    const float step = std::ceil(_scrollSpeed / _refreshRate);
    _currentScore =
        step >= static_cast<float>(gap) ? _targetScore : _currentScore + static_cast<int>(step);
    DisplayScore(_currentScore);
}

void ScoreboardView::DisplayScore(int score) {
    const int n = static_cast<int>(_digitLabels.size());
    int rem = score;
    bool seenDigit = false;
    int shown = 1;
    for (int p = n - 1; p >= 0; --p) {
        const float w = std::pow(10.0f, static_cast<float>(p));
        const int q = static_cast<int>(w * std::trunc(static_cast<float>(rem) / w));
        const int d = q / static_cast<int>(w);
        // For 1205 on three labels the hundreds give 12, and the method leaves before any label
        // has changed.
        if (d > 9) {
            return;
        }
        if (!seenDigit && d != 0) {
            seenDigit = true;
            shown = p + 1;
        }
        // 305 on four labels gives a blank, then 3, 0 and 5: a 0 after the first digit is written.
        _digitLabels[static_cast<size_t>(p)]->SetText(
            seenDigit ? DigitStrings[static_cast<size_t>(d)] : std::string());
        rem -= q;
    }
    // For 0 the loop has blanked the units too.
    if (score == 0) {
        _digitLabels[0]->SetText(DigitStrings[0]);
    }
    CentreDigits(shown);
}

void ScoreboardView::CentreDigits(int shown) {
    if (_digitSpacing <= 0.0f) {
        return;
    }
    // Three digits 40 apart put the units at 40, the tens at 0 and the hundreds at -40.
    const float first = static_cast<float>(shown - 1) * _digitSpacing * 0.5f;
    for (size_t p = 0; p < _digitLabels.size(); ++p) {
        Engine::SceneObject& digit = _digitLabels[p]->object();
        const Engine::Vector3 at = digit.localPosition();
        digit.SetLocalPosition({first - static_cast<float>(p) * _digitSpacing, at.y, at.z});
    }
}

void ScoreboardView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
    if (_standIn != nullptr) {
        _standIn->SetActive(!isEnabled);
    }
}

}  // namespace Brindlewood::Tessellon
