#pragma once

#include <cstdint>
#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Every frame: schedules on the notes view the note of each tile whose fill has begun, once
// its target is due within postScheduleDelay (on the frame clock, less musicOffsetMs). The note
// is placed on the music's own sixteenth grid on the audio clock, so it sounds exactly on the
// music whatever the frame rate and the sound card's buffers. One note per grid position,
// however many tiles share it; the tile holds ScheduledNote until the note's moment has passed.
class ScheduleNotesSystem final : public Engine::IExecuteSystem {
public:
    explicit ScheduleNotesSystem(Contexts& contexts);

    void Execute() override;

    // Pan of column x on a grid of nX columns: the outer columns at ±notePanWidth, the others
    // evenly between; centred on a grid of one column.
    static float GetNotePanning(int32_t x, int32_t nX, float notePanWidth);

private:
    bool IsPositionScheduled(const Target& target);
    // Where the music has the target's sixteenth; before the song runs, `untilDue` from now.
    double NoteDspTime(const Target& target, float untilDue);

    GameContext& _game;
    GameGroup _tiles;
    GameGroup _notesViews;
    GameGroup _scheduledNotes;
    std::vector<GameEntity*> _tileBuffer;
    std::vector<GameEntity*> _scheduledBuffer;
};

}  // namespace Brindlewood::Tessellon
