/*
 * Stops the notes view when a GameOver or TapFailed comes in, no matter how many entities raised
 * it, since one Stop() reaches the whole pool.
 */
#include "game/audio/CancelNotesSystem.h"

#include "game/shared/IAudioView.h"

namespace Brindlewood::Tessellon {

CancelNotesSystem::CancelNotesSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::GameOver(), GameMatcher::TapFailed()})),
      _notesViews(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::AudioView(), GameMatcher::NotesAudio()}))) {}

void CancelNotesSystem::Execute(std::vector<GameEntity*>&) {
    // Without a notes view this is null and there is nothing to stop.
    if (GameEntity* view = _notesViews.GetSingleEntity()) {
        view->audioView().value->Stop();
    }
}

}  // namespace Brindlewood::Tessellon
