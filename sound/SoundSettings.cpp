/*
 * Keeps the two sound switches in step between the preference store and the audio system. Each
 * setter writes the store first and then tells the audio system, if there is one; Apply reads both
 * choices back at start-up.
 */
#include "sound/SoundSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"

namespace wordhook {
namespace {
bool Stored(const char* key) {
    if (!wh::Prefs::IsOpen()) return true;
    auto& store = wh::Prefs::Store();
    return store.Type(key) != wh::PrefType::Int || store.GetInt(key) != 0;
}

void Store(const char* key, bool on) {
    // With the store closed, the switch still reaches the audio system but is not remembered.
    if (!wh::Prefs::IsOpen()) return;
    auto& store = wh::Prefs::Store();
    store.SetInt(key, on ? 1 : 0);
    store.Save();
}
}  // namespace

bool SoundSettings::SoundOn() {
    return Stored(SOUND_ON_KEY);
}

bool SoundSettings::MusicOn() {
    return Stored(MUSIC_ON_KEY);
}

void SoundSettings::SetSoundOn(bool on) {
    Store(SOUND_ON_KEY, on);
    if (auto* audio = wh::AudioSystem::Current()) audio->SetSoundOn(on);
}

void SoundSettings::SetMusicOn(bool on) {
    Store(MUSIC_ON_KEY, on);
    if (auto* audio = wh::AudioSystem::Current()) audio->SetMusicOn(on);
}

void SoundSettings::Apply() {
    auto* audio = wh::AudioSystem::Current();
    if (!audio) return;
    audio->SetSoundOn(SoundOn());
    audio->SetMusicOn(MusicOn());
}

}  // namespace wordhook
