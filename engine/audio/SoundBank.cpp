/*
 * Builds the bank and hands out views of it for the mixer. Both factories and Reserve go through
 * Add, so an id is a position in the vector and stays good, as nothing is ever removed. Data
 * points into a sound's own sample buffer.
 */
#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"

#include <cassert>

namespace wh {

void SoundBank::WarnIfLoud(const RenderedSound& s) {
    if (float peak = s.Peak(); peak >= 1.0f)
        Log::Warning("sound \"{}\" peaks at {:.2f} of full scale: lower its gain", s.name, peak);
}

SoundBank SoundBank::Render(const std::vector<SoundDef>& defs) {
    SoundBank bank;
    for (const SoundDef& def : defs) {
        RenderedSound s = RenderSound(def);
        WarnIfLoud(s);
        bank.Add(std::move(s));
    }
    return bank;
}

SoundBank SoundBank::Silent(const std::vector<SoundDef>& defs) {
    SoundBank bank;
    for (const SoundDef& def : defs) {
        RenderedSound s;
        s.name = def.name;
        s.frames = def.Frames();
        s.loop = def.loop;
        bank.Add(std::move(s));
    }
    return bank;
}

int SoundBank::Add(RenderedSound sound) {
    sounds_.push_back(std::move(sound));
    return int(sounds_.size()) - 1;
}

int SoundBank::Reserve(std::string name) {
    RenderedSound s;
    s.name = std::move(name);
    return Add(std::move(s));
}

void SoundBank::Fill(int id, RenderedSound sound) {
    RenderedSound& s = sounds_.at(size_t(id));
    assert(s.Frames() == 0 && "a sound is filled once");
    assert(s.name == sound.name && "a reserved sound is filled with its own rendering");
    // A view that Data gave out before this does not follow the change: it still has no frames, so
    // ask Data again after filling.
    s = std::move(sound);
}

// A linear scan by name; if two sounds share one, the earlier id wins.
int SoundBank::Find(std::string_view name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return int(i);
    return -1;
}

SoundData SoundBank::Data(int id) const {
    const RenderedSound& s = At(id);
    return {s.Silent() ? nullptr : s.samples.data(), s.Frames(), s.loop, id};
}

}  // namespace wh
