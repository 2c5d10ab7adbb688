/*
 * Turns game events into plays on the installed audio system, finding each sound by its cue's name
 * in one table. Plain cues go straight to Play, while impacts, coins and countdown beeps first get
 * a pitch worked out from a speed or a position. Those pitches are counted in semitones and turned
 * into a factor. The only state kept here is PlayImpact's tally for the current frame.
 */
#include "sound/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {
struct CueInfo {
    const char* name;
    const char* when;
};
// Indexed by the cue's number, so the rows must keep SoundCue's order; with a row too few it would
// still compile and end in null pointers.
constexpr CueInfo CUES[GameSounds::CUE_COUNT] = {
    {"letter_pick", "when a letter is taken from the tray"},
    {"letter_return", "when a letter is dropped back into the tray"},
    {"letter_release", "when a held letter is let go"},
    {"impact", "when a letter meets the structure or another letter"},
    {"tick", "when a counter's value rises a step"},
    {"countdown", "at each of the clear countdown's 3, 2, 1"},
    {"clear", "when a stage is cleared"},
    {"star", "when a stage's star is earned"},
    {"fail", "when a stage fails"},
    {"coin", "when a flying coin reaches its counter"},
    {"count", "while a counter counts to its new balance"},
    {"lock_fall", "when a passage's lock falls"},
    {"block_open", "when a new block opens"},
    {"purchase", "when something is bought"},
    {"button", "when a button is pressed"},
    {"menu_open", "when the menu opens"},
    {"menu_close", "when the menu closes"},
    {"page_turn", "when the tray turns a page"},
};

// The game's key is C major; its pentatonic steps, in semitones above the tonic.
constexpr int PENTATONIC[] = {0, 2, 4, 7, 9};

float Semitones(int n) {
    return float(std::exp2(double(n) / 12.0));
}

// The n-th step up the pentatonic scale, in semitones.
int ScaleStep(int n) {
    // n must not be negative. Step 3 gives 7 semitones; step 5 starts the next octave, 12 * 1 + 0
    // = 12.
    return 12 * (n / 5) + PENTATONIC[n % 5];
}

int64_t Frame() {
    return wh::Runtime::Exists() ? wh::Runtime::Get().FrameCount() : 0;
}
}  // namespace

const char* GameSounds::Name(SoundCue cue) {
    return CUES[size_t(cue)].name;
}

const char* GameSounds::When(SoundCue cue) {
    return CUES[size_t(cue)].when;
}

bool GameSounds::Play(SoundCue cue, wh::PlayParams params) {
    wh::AudioSystem* audio = wh::AudioSystem::Current();
    return audio && audio->Play(audio->Find(Name(cue)), params);
}

bool GameSounds::Buzz(int milliseconds) {
    wh::AudioSystem* audio = wh::AudioSystem::Current();
    return audio && audio->Buzz(milliseconds);
}

void GameSounds::SetBuzzer(bool (*buzzer)(int)) {
    // Does nothing while no audio system is installed, so call it after the installation.
    if (wh::AudioSystem* audio = wh::AudioSystem::Current()) audio->SetBuzzer(buzzer);
}

std::optional<wh::PlayParams> GameSounds::ImpactParams(float speed) {
    if (!std::isfinite(speed) || speed < IMPACT_QUIET_SPEED) return std::nullopt;
    // At speed 2.45, t is 1.85 / 7.4 = 0.25, which gives volume 0.15 + 0.85 * 0.5 = 0.575 and a
    // pitch of about 0.95.
    float t =
        std::min(1.0f, (speed - IMPACT_QUIET_SPEED) / (IMPACT_FULL_SPEED - IMPACT_QUIET_SPEED));
    // Loudness grows quickly at first: a gentle touch is soft but still heard.
    float volume = 0.15f + 0.85f * std::sqrt(t);
    float pitch = Semitones(-2) + (Semitones(2) - Semitones(-2)) * t;
    return wh::PlayParams{volume, pitch};
}

bool GameSounds::PlayImpact(float speed) {
    static int64_t frame = -1;
    static int heard = 0;
    auto params = ImpactParams(speed);
    if (!params) return false;
    if (Frame() != frame) frame = Frame(), heard = 0;
    if (heard >= IMPACTS_PER_FRAME) return false;
    bool played = Play(SoundCue::Impact, *params);
    // Only an impact that really played uses up the frame's allowance.
    heard += played;
    return played;
}

float GameSounds::CoinPitch(int index, int count) {
    if (count <= 1 || index <= 0) return 1;
    constexpr int MAX_STEPS = 5;  // an octave of the pentatonic scale
    // Whole steps spread over the flight: 3 coins take steps 0, 1 and 2, while 11 coins share five
    // steps, so coin 1 gets 1 * 5 / 10 = 0 and coin 10 gets 5.
    int step = std::min(index, count - 1) * std::min(count - 1, MAX_STEPS) / (count - 1);
    return Semitones(ScaleStep(step));
}

bool GameSounds::PlayCoin(int index, int count) {
    return Play(SoundCue::Coin, {1, CoinPitch(index, count)});
}

float GameSounds::CountdownPitch(int secondsLeft) {
    // 3, 2, 1 on the recipe's G, then A, then C: the fanfare starts on the C below.
    int step = std::clamp(3 - secondsLeft, 0, 2);
    constexpr int FROM_G[] = {0, 2, 5};
    return Semitones(FROM_G[step]);
}

bool GameSounds::PlayCountdown(int secondsLeft) {
    return Play(SoundCue::Countdown, {1, CountdownPitch(secondsLeft)});
}

}  // namespace wordhook
