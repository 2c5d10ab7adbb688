/*
 * Ties a sound bank, a mixer and a backend together and keeps one process-wide instance whose
 * hooks run from the runtime. An effect goes from the bank's samples to a mixer request, and the
 * backend is told only after the mixer accepts it. Music is kept as a wish (which sound, how loud)
 * apart from whether it was started, so it can wait for its samples or for the music switch.
 * Background renderings come back through the runtime's Post and are dropped if the system has
 * gone.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {
std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
// Which Install is current: the hooks of an earlier one (a runtime keeps its hooks) do
// nothing, so a second Install never mixes twice a frame.
int g_generation = 0;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, SoundBank bank, MixerDef def)
    : bank_(std::move(bank)), mixer_(std::make_unique<Mixer>(def)), backend_(std::move(backend)) {
    // From here on backend_ is not null, so the other methods call it unchecked.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    std::string error;
    if (!backend_->Open(*mixer_, error)) {
        Log::Warning("sound: the {} backend cannot play ({}); the game runs silent",
                     backend_->Name(), error);
        backend_ = std::make_unique<NullAudioBackend>();
        backend_->Open(*mixer_, error);
    }
}

AudioSystem::~AudioSystem() {
    // Closed here, while the mixer still exists, because the backend pulls samples from it.
    if (backend_) backend_->Close();
}

AudioSystem& AudioSystem::Install(Runtime& rt, std::unique_ptr<AudioBackend> backend,
                                  SoundBank bank, MixerDef def) {
    // The old system closes its backend before the new one is built and opens its own.
    Uninstall();
    Installed() = std::make_unique<AudioSystem>(std::move(backend), std::move(bank), def);
    int generation = ++g_generation;
    // The hooks find the system anew each time: it may have been replaced or ended.
    rt.AddPhaseHook(FramePhase::EndOfFrame, [&rt, generation](double) {
        if (AudioSystem* a = Current(); a && generation == g_generation)
            a->Frame(rt.UnscaledDeltaTime());
    });
    rt.AddFocusListener([generation](bool focused) {
        if (AudioSystem* a = Current(); a && generation == g_generation) a->SetFocus(focused);
    });
    // The device's thread must stop before the runtime and the log go.
    rt.AddQuitHook(&AudioSystem::Uninstall);
    return *Installed();
}

AudioSystem* AudioSystem::Current() {
    return Installed().get();
}

void AudioSystem::Uninstall() {
    Installed().reset();
}

void AudioSystem::RenderInBackground(Runtime& rt, std::vector<SoundDef> defs) {
    auto ids = std::make_shared<std::vector<int>>();
    // Ids are reserved before the worker starts, so the names can be found at once and ids[i]
    // belongs to defs[i].
    for (const SoundDef& d : defs) ids->push_back(bank_.Reserve(d.name));
    auto work = std::make_shared<std::vector<SoundDef>>(std::move(defs));
    std::weak_ptr<int> alive = alive_;
    rt.RunWorker([&rt, work, ids, alive, this] {
        auto done = std::make_shared<std::vector<RenderedSound>>();
        for (const SoundDef& d : *work) done->push_back(RenderSound(d));
        rt.Post([done, ids, alive, this] {
            // The captured this may dangle by now; the expired token is what tells, so it is
            // tested before any member is touched.
            if (alive.expired()) return;
            for (size_t i = 0; i < done->size(); ++i) Fill((*ids)[i], std::move((*done)[i]));
        });
    });
}

void AudioSystem::Fill(int id, RenderedSound sound) {
    SoundBank::WarnIfLoud(sound);
    bank_.Fill(id, std::move(sound));
    // Music requested while its samples were still rendering starts now; StartMusic does nothing
    // if it already sounds.
    if (music_.id == id) StartMusic();
}

PlayNote AudioSystem::Note(Sound s, PlayParams p, bool music) const {
    PlayNote n;
    n.sound = s.id;
    // The note borrows the name from the bank rather than copying it.
    n.name = bank_.At(s.id).name.c_str();
    n.frame = Runtime::Exists() ? Runtime::Get().FrameCount() : 0;
    n.volume = p.volume;
    n.pitch = p.pitch;
    n.music = music;
    return n;
}

bool AudioSystem::Play(Sound s, PlayParams params) {
    if (!soundOn_ || !s.Valid() || size_t(s.id) >= bank_.Size()) return false;
    if (!mixer_->Start(bank_.Data(s.id), params)) return false;
    // The clamped values are noted, so the record shows what the mixer plays: a volume of 3 is
    // recorded as 1.
    backend_->Played(Note(s, Mixer::Clamped(params), false));
    return true;
}

void AudioSystem::StartMusic() {
    if (!musicOn_ || !music_.Valid() || musicSounding_) return;
    // A refusal leaves musicSounding_ false, so a later Fill, PlayMusic or SetMusicOn tries again.
    if (!mixer_->StartMusic(bank_.Data(music_.id), musicVolume_)) return;
    musicSounding_ = true;
    backend_->Played(Note(music_, {musicVolume_, 1}, true));
}

bool AudioSystem::PlayMusic(Sound s, float volume) {
    if (!s.Valid() || size_t(s.id) >= bank_.Size()) return false;
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // Asking again for the same tune at the same volume does not restart it. If music is on but
    // not yet sounding, the call goes on and makes another attempt.
    if (s == music_ && v == musicVolume_ && (musicSounding_ || !musicOn_)) return true;
    music_ = s;
    musicVolume_ = v;
    // Cleared so that StartMusic does not take the new tune for one already started.
    musicSounding_ = false;
    StartMusic();
    return true;
}

void AudioSystem::StopMusic() {
    // Forgetting the tune keeps SetMusicOn from bringing it back.
    music_ = {};
    if (musicSounding_) mixer_->StopMusic();
    musicSounding_ = false;
}

bool AudioSystem::Buzz(int milliseconds) {
    if (!soundOn_ || milliseconds <= 0) return false;
    // Counted before the buzzer is looked at, so runs without one count too.
    ++buzzes_;
    if (buzzer_) buzzer_(milliseconds);
    return true;
}

void AudioSystem::SetSoundOn(bool on) {
    // Only the change from on to off sends a request; repeating off costs no room in the mixer's
    // queue.
    if (soundOn_ && !on) mixer_->StopEffects();
    soundOn_ = on;
}

void AudioSystem::SetMusicOn(bool on) {
    musicOn_ = on;
    if (on) {
        StartMusic();
    } else if (musicSounding_) {
        mixer_->StopMusic();
        // music_ is kept, so switching music on again starts the same tune from its beginning.
        musicSounding_ = false;
    }
}

void AudioSystem::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) return;
    master_ = std::clamp(volume, 0.0f, 1.0f);
    mixer_->SetMasterVolume(master_);
}

}  // namespace wh
