/*
 * Builds the ordered list of systems that GameController runs, with the tracking systems nested as
 * a single entry. Within a frame data flows down the list: input and clocks, song and level
 * requests, tiles, score, level end, views, and at last sound effects, tracking and change
 * listeners. What a system writes can be read by those below it in the same frame, and by those
 * above it one frame later. Moving an Add line can therefore delay a reaction by a frame, or lose
 * it when the cleanup pass comes in between.
 */
#include "game/assembly/GameSystems.h"

#include "game/actions/CleanupActionsSystem.h"
#include "game/actions/CleanupSignalsSystem.h"
#include "game/actions/UpdateWaitSystem.h"
#include "game/actions/WaitThenEnableViewSystem.h"
#include "game/audio/CancelNotesSystem.h"
#include "game/audio/InitSongSystem.h"
#include "game/audio/PlaySfxSystem.h"
#include "game/audio/ScheduleNotesSystem.h"
#include "game/audio/ScheduleSongSystem.h"
#include "game/audio/SfxListenerSystem.h"
#include "game/debug/CleanupDebugSystem.h"
#include "game/debug/DebugLogSystem.h"
#include "game/debug/DebugMultiTapSystem.h"
#include "game/debug/DebugShortcutsSystem.h"
#include "game/entities/EventSystems.h"
#include "game/grid/HideGridGameOverSystem.h"
#include "game/grid/HideGridLevelFinishedSystem.h"
#include "game/grid/InitGridSystem.h"
#include "game/grid/ShowGridSystem.h"
#include "game/input/CleanupInputSystem.h"
#include "game/input/EmitInputSystem.h"
#include "game/input/TouchDownRaycastSystem.h"
#include "game/level/CheckLevelFinishedSystem.h"
#include "game/level/GameOverSystem.h"
#include "game/level/HideLevelProgressSystem.h"
#include "game/level/InitCurrentLevelSystem.h"
#include "game/level/InitLevelsSystem.h"
#include "game/level/LoadLevelSystem.h"
#include "game/level/LoadNextLevelSystem.h"
#include "game/level/RestartLevelSystem.h"
#include "game/level/ResumeLevelSystem.h"
#include "game/level/SaveFinishedLevelSystem.h"
#include "game/level/ShowLevelProgressSystem.h"
#include "game/level/UpdateLevelProgressSystem.h"
#include "game/menu/CalibrationSystems.h"
#include "game/menu/HandleClickContinueButtonSystem.h"
#include "game/menu/HandleClickRestartButtonSystem.h"
#include "game/menu/LevelFinishedMenuSystems.h"
#include "game/menu/ShowStageClearSystem.h"
#include "game/menu/StartMenuSystems.h"
#include "game/menu/StartWaitForGameOverMenuSystem.h"
#include "game/score/CalculateTapScoreSystem.h"
#include "game/score/CleanupScoreSystem.h"
#include "game/score/HideScoreboardSystem.h"
#include "game/score/InitHighScoreSystem.h"
#include "game/score/RenderPerfectTapSystem.h"
#include "game/score/RenderTapScoreSystem.h"
#include "game/score/ResetPerfectTapStreakSystem.h"
#include "game/score/ResetScoreSystem.h"
#include "game/score/ShowScoreboardSystem.h"
#include "game/score/UpdateHighScoreSystem.h"
#include "game/score/UpdatePerfectTapStreakSystem.h"
#include "game/score/UpdateScoreSystem.h"
#include "game/score/UpdateScoreboardViewSystem.h"
#include "game/target/CancelTargetsSystem.h"
#include "game/target/CheckTileTargetExpiredSystem.h"
#include "game/target/CleanupTargetsSystem.h"
#include "game/target/InitLevelTargetsSystem.h"
#include "game/target/ScheduleTargetSystem.h"
#include "game/temperature/InitTemperatureSystem.h"
#include "game/temperature/RenderTemperatureSystem.h"
#include "game/temperature/UpdateTemperatureGameOverSystem.h"
#include "game/temperature/UpdateTemperatureLevelFinishedSystem.h"
#include "game/temperature/UpdateTemperatureLoadingNextLevelSystem.h"
#include "game/temperature/UpdateTemperatureTapScoreSystem.h"
#include "game/tile/CleanupTileSystem.h"
#include "game/tile/DisableTileTapSystem.h"
#include "game/tile/ExplodeTilesSystem.h"
#include "game/tile/FinishFillSystem.h"
#include "game/tile/InitExplodeTilesSystem.h"
#include "game/tile/PlayTapSuccessEffectSystem.h"
#include "game/tile/ProcessTileTapSystem.h"
#include "game/tile/RemoveTileFillColorSystem.h"
#include "game/tile/RenderTapFailedSystem.h"
#include "game/tile/RenderTapSuccessSystem.h"
#include "game/tile/RenderTargetExpiredSystem.h"
#include "game/tile/UpdateTileFillSystem.h"
#include "game/time/PulseSystem.h"
#include "game/time/ResetBeatTimeSystem.h"
#include "game/time/UpdateBeatSystem.h"
#include "game/time/UpdateDspTimeSystem.h"
#include "game/time/UpdateRealTimeSystem.h"
#include "game/time/UpdateSongTimeSystem.h"
#include "game/tracking/EnterWorldMenuTrackingSystem.h"
#include "game/tracking/GameOverTrackingSystem.h"
#include "game/tracking/LevelFinishedTrackingSystem.h"
#include "game/tracking/LevelLoadedTrackingSystem.h"
#include "game/tracking/SelectWorldTrackingSystem.h"
#include "game/tracking/StartTutorialTrackingSystem.h"
#include "game/tracking/TutorialFinishedStatsTrackingSystem.h"
#include "game/tracking/UnlockedWorldTrackingSystem.h"
#include "game/tracking/UpdateTutorialStatsSystem.h"
#include "game/tutorial/DisableTutorialSystem.h"
#include "game/tutorial/PlayTapTutorialSystem.h"
#include "game/tutorial/ScheduleNextTutorialTargetSystem.h"
#include "game/tutorial/StartTutorialSystem.h"
#include "game/tutorial/TutorialTapResultSystem.h"
#include "game/world/WorldSystems.h"

#include "engine/scene/Services.h"
#include "game/time/ClockSource.h"

namespace Brindlewood::Tessellon {

GameSystems::GameSystems(Contexts& contexts, const Engine::Services& services,
                         const InitGridSystem::Settings& initGridSettings, Engine::Camera* uiCamera)
    : Engine::Feature("Game Systems") {
    // Input.
    Add<EmitInputSystem>(contexts, services.input);
    // This is the same camera that InitGridSystem receives further down. Keep the two equal, so
    // that touches are cast through the camera the grid was set up with.
    Add<TouchDownRaycastSystem>(contexts, uiCamera);
    Add<DebugShortcutsSystem>(contexts, services.input, services.store);
    Add<DebugMultiTapSystem>(contexts);
    // The button systems run ahead of the level, world and menu systems, so a request raised by a
    // click can be taken up in the frame of the click.
    Add<HandleClickStartButtonSystem>(contexts);
    Add<HandleClickRestartButtonSystem>(contexts);
    Add<HandleClickContinueButtonSystem>(contexts);
    Add<HandleClickWorldButtonSystem>(contexts);
    Add<HandleClickCloseWorldMenuButtonSystem>(contexts);
    Add<HandleClickNoAdsButtonSystem>(contexts);
    Add<HandleClickCloseNoAdsMenuButtonSystem>(contexts);
    Add<HandleClickSyncButtonSystem>(contexts);
    Add<HandleClickCloseCalibrationButtonSystem>(contexts);
    Add<HandleClickClaimUnlockedWorldSystem>(contexts);
    Add<HandleClickSkipUnlockedWorldSystem>(contexts);

    // Clocks, beat grid, waits.
    Add<UpdateRealTimeSystem>(contexts, services.time);
    // ScheduleNotesSystem combines realTime, dspTime, beatReferenceTime and beatTime in one
    // calculation. The clock systems therefore all stand above it; with one of them below, a
    // note's start would be worked out from values of two different frames.
    Add<UpdateDspTimeSystem>(contexts, ClockSource::Of(services.audio, services.time));
    Add<UpdateSongTimeSystem>(contexts);
    Add<UpdateBeatSystem>(contexts);
    Add<ResetBeatTimeSystem>(contexts);
    // Waits are counted down before the systems that use what their callbacks leave behind. The
    // callback from InitSongSystem flags ScheduleSong, which ScheduleSongSystem below can see in
    // the same frame, and the callback from ScheduleNotesSystem removes ScheduledNote before the
    // tiles are looked at again.
    Add<UpdateWaitSystem>(contexts);

    // Start-up.
    Add<InitGridSystem>(contexts, initGridSettings, uiCamera);
    Add<InitLevelsSystem>(contexts, services.resources);
    Add<InitWorldSystem>(contexts, services.store);
    Add<InitUnlockedWorldsSystem>(contexts, services.store);
    Add<InitWorldButtonDataSystem>(contexts);
    // Its Initialize() creates the request entity with the wait for preScheduleDelay, so the song
    // is not requested during start-up itself but in a later frame, when that wait has run out.
    Add<InitSongSystem>(contexts);
    Add<InitHighScoreSystem>(contexts, services.store);
    Add<InitCalibrationOffsetSystem>(contexts, services.store);
    Add<ScheduleSongSystem>(contexts);
    // Runs before the level and tile systems, so it works with the targets, fill colours and grid
    // positions that the previous frame left on the tiles.
    Add<ScheduleNotesSystem>(contexts);
    Add<CalibrationSystem>(contexts, services.store);

    // Level requests and loading.
    Add<LoadNextLevelSystem>(contexts);
    Add<RestartLevelSystem>(contexts);
    Add<ResumeLevelSystem>(contexts);
    Add<LoadLevelSystem>(contexts);
    // A change to musicOffsetMs made from here on first counts for notes in the next frame, since
    // ScheduleNotesSystem has already read it for this one.
    Add<ApplyCalibrationOffsetSystem>(contexts);
    Add<InitLevelTargetsSystem>(contexts, services.random);
    // The check comes before the tile systems, so what ProcessTileTapSystem and FinishFillSystem
    // change in a frame is seen here one frame later.
    Add<CheckLevelFinishedSystem>(contexts);
    // A Target put on a tile from here on is first weighed for a note in the next frame. It has to
    // arrive more than a frame ahead of its due time, because ScheduleNotesSystem passes over a
    // note whose time left is zero or less.
    Add<ScheduleTargetSystem>(contexts);
    // InitLevelTargetsSystem, this system and ExplodeTilesSystem are handed the same
    // services.random, so changing their order can change which values each of them draws.
    Add<ScheduleNextTutorialTargetSystem>(contexts, services.random);
    Add<SaveFinishedLevelSystem>(contexts, services.store);

    // Tiles and taps.
    Add<UpdateTileFillSystem>(contexts);
    // Expiry is checked before taps are processed. When a target runs out in the very frame of a
    // tap, ProcessTileTapSystem already finds the outcome of this check on the tile.
    Add<CheckTileTargetExpiredSystem>(contexts);
    Add<ProcessTileTapSystem>(contexts);
    Add<FinishFillSystem>(contexts);
    Add<PulseSystem>(contexts);

    // Score.
    Add<UpdatePerfectTapStreakSystem>(contexts);
    // The score systems form a chain: the streak is updated first, then the points for the tap,
    // then the total. In another order a tap would be scored with the streak of the frame before.
    Add<CalculateTapScoreSystem>(contexts);
    Add<UpdateScoreSystem>(contexts);
    // The two resets follow the updates, so when a reset and a scored tap fall in one frame, the
    // reset has the last word.
    Add<ResetScoreSystem>(contexts);
    Add<ResetPerfectTapStreakSystem>(contexts);
    Add<InitTemperatureSystem>(contexts);
    Add<UpdateTemperatureLoadingNextLevelSystem>(contexts);
    Add<UpdateTemperatureTapScoreSystem>(contexts);
    Add<UpdateTemperatureLevelFinishedSystem>(contexts);
    Add<UpdateTemperatureGameOverSystem>(contexts);

    // Level end: explosion, game over, its consequences.
    Add<InitExplodeTilesSystem>(contexts);
    Add<ExplodeTilesSystem>(contexts, services.random);
    // Reacts to TapFailed and GameOver set by the systems above in the same frame. A component set
    // further down misses this run, and the next run acts on it only if Filter still finds it on
    // the entity.
    Add<CancelNotesSystem>(contexts);
    // The systems down to HideGridGameOverSystem come after this one, so those that look for a
    // game over can respond in the frame in which it is declared.
    Add<GameOverSystem>(contexts);
    Add<CancelTargetsSystem>(contexts);
    Add<DisableTileTapSystem>(contexts);
    Add<UnlockNewWorldSystem>(contexts);
    Add<StartWaitForLevelFinishedMenuSystem>(contexts);
    Add<StartWaitForGameOverMenuSystem>(contexts);
    Add<HideGridGameOverSystem>(contexts);
    // A WaitThenEnableView added higher up in the same frame is already shortened by that frame's
    // delta: 0.5 s becomes 0.484 s at a delta of 0.016. The ViewEnabled it writes is in place
    // before GameEventSystems runs.
    Add<WaitThenEnableViewSystem>(contexts);
    Add<UpdateHighScoreSystem>(contexts, services.store);
    Add<InitCurrentLevelSystem>(contexts, services.store);
    Add<StartTutorialSystem>(contexts);
    Add<TutorialTapResultSystem>(contexts);
    Add<SelectWorldSystem>(contexts);
    Add<ClaimUnlockedWorldSystem>(contexts);
    // The save systems follow SelectWorldSystem and ClaimUnlockedWorldSystem, so a choice made in
    // this frame can be stored in this frame.
    Add<SaveCurrentWorldSystem>(contexts, services.store);
    Add<SaveUnlockedWorldsSystem>(contexts, services.store);
    Add<ShowStartMenuSystem>(contexts);
    // Hiding stands after showing, here as for the progress bar and the scoreboard below, so if
    // both are asked for in one frame the hidden state remains.
    Add<HideStartMenuSystem>(contexts);
    Add<ShowLevelFinishedMenuSystem>(contexts);
    Add<HideNextLevelMenuSystem>(contexts);
    Add<HideUnlockedNewWorldMenuSystem>(contexts);

    // Views.
    Add<ShowLevelProgressSystem>(contexts);
    Add<HideLevelProgressSystem>(contexts);
    Add<ShowScoreboardSystem>(contexts);
    Add<HideScoreboardSystem>(contexts);
    Add<ShowGridSystem>(contexts);
    Add<HideGridLevelFinishedSystem>(contexts);
    Add<RenderTapSuccessSystem>(contexts);
    Add<RenderTapFailedSystem>(contexts);
    // The render systems read tap results and scores while they still exist; the cleanup pass
    // begins only when the whole execute pass is over.
    Add<RenderTapScoreSystem>(contexts);
    Add<RenderPerfectTapSystem>(contexts);
    Add<RenderTargetExpiredSystem>(contexts);
    Add<RenderTemperatureSystem>(contexts);
    Add<PlayTapSuccessEffectSystem>(contexts);
    // A tile without TileFillColor falls out of the group that ScheduleNotesSystem walks, so from
    // the next frame on it gets no new note.
    Add<RemoveTileFillColorSystem>(contexts);
    Add<SpawnWorldSystem>(contexts);
    Add<UpdateScoreboardViewSystem>(contexts);
    Add<UpdateLevelProgressSystem>(contexts);
    Add<ShowStageClearSystem>(contexts);

    // Analytics, then the change listeners: views hear of this frame's changes last.
    Add<SfxListenerSystem>(contexts);
    // Stands this low so that PlaySfx commands raised by the systems above are heard in the same
    // frame. It destroys the commands it handles, so the systems below no longer find them.
    Add<PlaySfxSystem>(contexts);
    Add<PlayTapTutorialSystem>(contexts);
    Add<DisableTutorialSystem>(contexts);
    Add<DebugLogSystem>(contexts);
    Add<InitPrizeProgressViewSystem>(contexts);
    Add<TrackingSystems>(contexts, services.analytics);
    // A component changed below this line would not reach its listeners in this frame.
    Add<GameEventSystems>(contexts);

    // Cleanup: verdicts, scores and the one-frame contexts go.
    Add<CleanupInputSystem>(contexts);
    // GameController calls Cleanup() after Execute() has gone through the entire list, so what
    // these systems remove in that phase stays readable for the systems above until then.
    Add<CleanupScoreSystem>(contexts);
    Add<CleanupTileSystem>(contexts);
    Add<CleanupTargetsSystem>(contexts);
    Add<CleanupActionsSystem>(contexts);
    Add<CleanupSignalsSystem>(contexts);
    Add<CleanupDebugSystem>(contexts);
}

// The trackers run together at the one place GameSystems gives them, after PlaySfxSystem and
// before GameEventSystems, and so see the frame's results before cleanup.
TrackingSystems::TrackingSystems(Contexts& contexts, Engine::IAnalyticsSink& analytics)
    : Engine::Feature("Tracking Systems") {
    Add<StartTutorialTrackingSystem>(contexts, analytics);
    Add<LevelLoadedTrackingSystem>(contexts, analytics);
    Add<LevelFinishedTrackingSystem>(contexts, analytics);
    Add<GameOverTrackingSystem>(contexts, analytics);
    // Takes no sink. It stands before TutorialFinishedStatsTrackingSystem, so statistics it
    // updates are current when that system reports.
    Add<UpdateTutorialStatsSystem>(contexts);
    Add<TutorialFinishedStatsTrackingSystem>(contexts, analytics);
    Add<EnterWorldMenuTrackingSystem>(contexts, analytics);
    Add<SelectWorldTrackingSystem>(contexts, analytics);
    Add<UnlockedWorldTrackingSystem>(contexts, analytics);
}

}  // namespace Brindlewood::Tessellon
