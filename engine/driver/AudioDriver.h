#pragma once
// The driver's "audio" state section: the backend, the switches, the music, the voices, and
// (null backend) the last sounds played with their frame, volume and pitch.
namespace wh {

/// Adds the "audio" section to every state; it reads null while no AudioSystem is installed.
void RegisterAudioDriverSection();

}  // namespace wh
