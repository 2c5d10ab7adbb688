#pragma once
// The game's sounds: one recipe each in content/sounds (the file NAME.json for the name
// below), played through the installed AudioSystem. Every play is a no-op when there is no
// audio system (scene tests without one), when sound is off or when the sound is not yet
// rendered; none allocates.
#include "engine/audio/Mixer.h"

#include <cstddef>
#include <optional>

namespace wordhook {

enum class SoundCue {
    LetterPick,     ///< a letter taken from the tray
    LetterReturn,   ///< a letter dropped back into the tray
    LetterRelease,  ///< a held letter let go in the field
    Impact,         ///< a letter meeting the structure or another letter (PlayImpact)
    CounterTick,    ///< a counter's shown value rising a step
    Countdown,      ///< each of the clear countdown's 3, 2, 1 (PlayCountdown)
    Clear,          ///< the stage cleared: a short fanfare
    Star,           ///< the stage's star earned
    Fail,           ///< the stage failed
    Coin,           ///< a coin of a flight reaching its counter (PlayCoin)
    Count,          ///< a counter counting to its new balance
    LockFall,       ///< a passage's lock falling
    BlockOpen,      ///< a new block opening
    Purchase,       ///< something bought
    Button,         ///< a button pressed
    MenuOpen,       ///< the menu opening
    MenuClose,      ///< the menu closing
    PageTurn,       ///< the tray turning a page
};

class GameSounds {
  public:
    static constexpr size_t CUE_COUNT = size_t(SoundCue::PageTurn) + 1;
    /// The looping tune under every scene.
    static constexpr const char* MUSIC = "music";
    /// Impacts slower than this (world units per second) are resting contacts: no sound.
    static constexpr float IMPACT_QUIET_SPEED = 0.6f;
    /// Impacts this fast or faster play at full volume.
    static constexpr float IMPACT_FULL_SPEED = 8.0f;
    /// One letter is heard at most once in this many seconds (a letter rocking on a hook
    /// touches it again and again).
    static constexpr double IMPACT_GAP_SECONDS = 0.25;
    /// Impacts heard in one frame at most (a settling pile touches many times at once).
    static constexpr int IMPACTS_PER_FRAME = 3;

    /// The recipe name of a cue ("letter_pick").
    static const char* Name(SoundCue cue);
    /// When the game plays it, in words (for content errors).
    static const char* When(SoundCue cue);

    /// A buzz that says a letter hangs, and the longer one of the clear, in milliseconds.
    static constexpr int HANG_BUZZ_MS = 20;
    static constexpr int CLEAR_BUZZ_MS = 60;

    /// Plays a cue; false when nothing was played.
    static bool Play(SoundCue cue, wh::PlayParams params = {});
    /// A short vibration where the device has one, behind the Sound switch; false when off.
    static bool Buzz(int milliseconds);
    /// How a buzz reaches the device (the platform's vibration), for the rest of the run.
    static void SetBuzzer(bool (*buzzer)(int milliseconds));
    /// An impact at `speed` (world units per second; see ImpactParams).
    static bool PlayImpact(float speed);
    /// Coin `index` (from 0) of a flight of `count` reaching its counter (see CoinPitch).
    static bool PlayCoin(int index, int count);
    /// The countdown's beep with `secondsLeft` (3, 2 or 1) to go (see CountdownPitch).
    static bool PlayCountdown(int secondsLeft);

    /// How an impact at `speed` sounds: nothing below IMPACT_QUIET_SPEED (and for a speed
    /// that is not a finite number), then louder and a little higher up to full volume at
    /// IMPACT_FULL_SPEED.
    static std::optional<wh::PlayParams> ImpactParams(float speed);
    /// A flight's coins climb the game's scale (C major pentatonic) from the recipe's pitch,
    /// one step a coin, up to an octave.
    static float CoinPitch(int index, int count);
    /// 3 and 2 and 1 climb the scale too, so that the clear's fanfare resolves them.
    static float CountdownPitch(int secondsLeft);
};

}  // namespace wordhook
