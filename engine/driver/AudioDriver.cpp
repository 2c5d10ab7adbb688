/*
 * Builds the "audio" section afresh from the current audio system whenever a state is asked for.
 * The system-wide values are written for every backend, while the counts and details of single
 * plays are added only when the backend keeps a record.
 */
#include "engine/driver/AudioDriver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/driver/Driver.h"

#include <cmath>

namespace wh {
namespace {
using ordered_json = nlohmann::ordered_json;

// Volumes and pitches as set, without float noise in the last digits.
double Rounded(float v) {
    // 0.8f widens to about 0.80000001192 as a double; scaled, rounded and divided it prints as
    // 0.8.
    return std::round(double(v) * 1000.0) / 1000.0;
}

ordered_json Played(const PlayRecord& record) {
    ordered_json list = ordered_json::array();
    for (const PlayNote& n : record.Recent()) {
        ordered_json p;
        p["sound"] = n.name;
        p["frame"] = n.frame;
        p["volume"] = Rounded(n.volume);
        p["pitch"] = Rounded(n.pitch);
        // The key is written only for music, so its absence marks any other sound.
        if (n.music) p["music"] = true;
        list.push_back(p);
    }
    return list;
}
}  // namespace

void RegisterAudioDriverSection() {
    Driver::AddStateSection("audio", []() -> nlohmann::json {
        const AudioSystem* a = AudioSystem::Current();
        // Driver::State leaves a null section out of its object.
        if (!a) return nullptr;
        ordered_json st;
        st["backend"] = a->Backend().Name();
        st["soundOn"] = a->SoundOn();
        st["musicOn"] = a->MusicOn();
        st["masterVolume"] = Rounded(a->MasterVolume());
        Sound music = a->Music();
        st["music"] = music.Valid() ? ordered_json(a->Bank().At(music.id).name) : nullptr;
        st["musicSounding"] = a->GetMixer().MusicId() >= 0;
        st["voices"] = a->GetMixer().ActiveVoices();
        st["buzzes"] = a->Buzzes();
        if (const PlayRecord* r = a->Backend().Record()) {
            st["plays"] = r->Total();
            st["played"] = Played(*r);
        }
        return st;
    });
}

}  // namespace wh
