#pragma once
// The player's two sound switches, kept in the preference store outside the player record:
// "SOUND_ON" (effects) and "MUSIC_ON" (the tune), 1 or 0, absent meaning on. Start-up applies
// them; the settings menu switches them.
namespace wordhook {

class SoundSettings {
  public:
    static constexpr const char* SOUND_ON_KEY = "SOUND_ON";
    static constexpr const char* MUSIC_ON_KEY = "MUSIC_ON";

    /// The stored choice: off only for a stored 0 (absent, a text or another number: on, as
    /// the preference rules set aside any value but 0 and 1).
    static bool SoundOn();
    static bool MusicOn();
    /// Switches sound effects: stored and saved at once, and applied to the audio system
    /// (off stops the sounding effects). Main thread.
    static void SetSoundOn(bool on);
    /// Switches the music likewise (off fades it out; on brings it back).
    static void SetMusicOn(bool on);
    /// Applies both stored choices to the installed audio system, if any (start-up).
    static void Apply();
};

}  // namespace wordhook
