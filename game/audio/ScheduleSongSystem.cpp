/*
 * Turns song requests into one scheduled start of the music and a matching SongTime. The start is
 * computed twice with the same lead of postScheduleDelay, once from the audio clock for playback
 * and once from the frame clock. SongTime is replaced only when a song with a track is found, so
 * on an early return it stays as it was.
 */
#include "game/audio/ScheduleSongSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/shared/IAudioView.h"
#include "game/shared/SongConfigs.h"

namespace Brindlewood::Tessellon {

ScheduleSongSystem::ScheduleSongSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::ScheduleSong()),
      _game(contexts.game),
      _musicViews(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::AudioView(), GameMatcher::MusicAudio()}))) {}

void ScheduleSongSystem::Execute(std::vector<GameEntity*>& entities) {
    // The requests are destroyed before the checks, so a failed one is not retried next frame.
    // Several requests collected together start the song once.
    Engine::DestroyEntities(entities);
    const SongConfig* song = FindCurrentSongConfig(_game);
    if (song == nullptr) {
        return;
    }
    if (song->track == nullptr) {
        Engine::Log::Error("SongConfig " + song->name + " has no track");
        return;
    }
    const SongsConfig& config = *_game.songsConfig().value;
    const double start = _game.dspTime().smoothDspTime + config.postScheduleDelay;
    if (GameEntity* music = _musicViews.GetSingleEntity()) {
        music->audioView().value->PlayScheduled(song->track, start, 1.0f, 0.0f);
    } else {
        // The beat still runs on the audio clock, so the game plays on, only without music.
        Engine::Log::Error("ScheduleSongSystem: the scene has no music audio view");
    }
    // Samples divided by the sample rate give seconds: 441000 samples at 44100 last 10.0. The
    // casts keep the fraction that an integer division would drop.
    const double duration = static_cast<double>(song->track->sampleCount()) /
                            static_cast<double>(song->track->sampleRate());
    const double realStart = _game.realTime().time + config.postScheduleDelay;
    _game.ReplaceSongTime(duration, start, realStart);
}

}  // namespace Brindlewood::Tessellon
