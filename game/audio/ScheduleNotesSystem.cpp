/*
 * Hands the notes of tiles to the audio engine shortly before they are due. Execute() picks
 * targets inside the postScheduleDelay window, IsPositionScheduled() drops those whose sixteenth
 * already has a note, and NoteDspTime() gives the start on the audio clock. The ScheduledNote left
 * on the tile keeps later frames from scheduling the note again until the tile's wait runs out.
 */
#include "game/audio/ScheduleNotesSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ecs/EntitySnapshot.h"
#include "game/shared/IAudioView.h"
#include "game/shared/SongConfigs.h"
#include "game/time/BeatUtils.h"
#include "game/time/SongGrid.h"

namespace Brindlewood::Tessellon {

ScheduleNotesSystem::ScheduleNotesSystem(Contexts& contexts)
    : _game(contexts.game),
      _tiles(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::Target(), GameMatcher::GridPosition(), GameMatcher::TileFillColor()}))),
      _notesViews(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::AudioView(), GameMatcher::NotesAudio()}))),
      _scheduledNotes(contexts.game.GetGroup(GameMatcher::ScheduledNote())) {
    // The first notes of play allocate nothing.
    Engine::ReserveBuffer(_tileBuffer, 0);
    Engine::ReserveBuffer(_scheduledBuffer, 0);
}

// Spreads the columns evenly from -notePanWidth to +notePanWidth: with nX = 3, columns 0, 1 and 2
// give -1, 0 and 1 times the width. A single column is centred, which also avoids dividing by nX -
// 1 = 0.
float ScheduleNotesSystem::GetNotePanning(int32_t x, int32_t nX, float notePanWidth) {
    if (nX < 2) {
        return 0.0f;
    }
    return (2.0f * static_cast<float>(x) / static_cast<float>(nX - 1) - 1.0f) * notePanWidth;
}

// The group is read afresh on each call, so a note scheduled for an earlier tile in the same pass
// already blocks a second one on its sixteenth.
bool ScheduleNotesSystem::IsPositionScheduled(const Target& target) {
    const int32_t position = BeatUtils::GetTotalSixteenths(target.Time());
    _scheduledNotes.GetEntities(_scheduledBuffer);
    for (GameEntity* e : _scheduledBuffer) {
        if (BeatUtils::GetTotalSixteenths(e->scheduledNote().target.Time()) == position) {
            return true;
        }
    }
    return false;
}

double ScheduleNotesSystem::NoteDspTime(const Target& target, float untilDue) {
    const std::optional<SongGrid> grid = SongGrid::Of(_game);
    const double now = _game.dspTime().smoothDspTime;
    if (!grid) {
        return now + static_cast<double>(untilDue);
    }
    // The sixteenth the clock is in carries the current grid label; the note's sixteenth lies
    // as many sixteenths on in the music.
    const int64_t ahead = static_cast<int64_t>(BeatUtils::GetTotalSixteenths(target.Time())) -
                          BeatUtils::GetTotalSixteenths(_game.beatTime().value);
    // If the clock is at grid position 40 with label 8 and the note has label 11, the note lies 3
    // ahead and starts at position 43.
    return grid->MusicStartOf(grid->PositionAt(now) + ahead);
}

void ScheduleNotesSystem::Execute() {
    const SongConfig* song = FindCurrentSongConfig(_game);
    if (song == nullptr) {
        return;
    }
    const SongsConfig& config = *_game.songsConfig().value;
    const GameConfig& game = *_game.gameConfig().value;
    const double now = _game.realTime().time;
    const double beatReference = _game.beatReferenceTime().value;

    _tiles.GetEntities(_tileBuffer);
    for (GameEntity* tile : _tileBuffer) {
        if (tile->hasScheduledNote()) {
            continue;
        }
        const Target target = tile->target().value;
        if (IsPositionScheduled(target)) {
            continue;
        }
        // The large clock values are subtracted as doubles and only the small difference becomes a
        // float. A note due in 0.5 s with an offset of 50 ms leaves 0.45 s.
        const float untilDue =
            static_cast<float>(BeatUtils::GetRealTime(target.Time(), beatReference, game.bpm) - now) -
            game.musicOffsetMs / 1000.0f;
        if (!(untilDue > 0.0f && untilDue <= config.postScheduleDelay)) {
            continue;
        }
        GameEntity* view = _notesViews.GetSingleEntity();
        if (view == nullptr) {
            Engine::Log::Error("ScheduleNotesSystem: the scene has no notes audio view");
            return;
        }
        const float pan =
            GetNotePanning(tile->gridPosition().x, _game.gridConfig().nX, config.notePanWidth);
        view->audioView().value->PlayScheduled(FindNote(*song, target.NoteName()),
                                               NoteDspTime(target, untilDue), 1.0f, pan);
        tile->ReplaceScheduledNote(target);
        // The wait is as long as the time to the note, so the mark goes when the note is due and
        // the tile can take another.
        tile->ReplaceWait(untilDue, [tile] {
            if (tile->hasScheduledNote()) {
                tile->RemoveScheduledNote();
            }
        });
    }
}

}  // namespace Brindlewood::Tessellon
