#pragma once
// The rendered sounds of a run, by name. A sound is rendered once and never changed after:
// the mixer's voices point into it. A sound can be reserved by name first and filled in when
// its rendering (on a worker) is done; until then it plays nothing. A bank for a backend
// nobody hears is silent: its sounds have their lengths and no samples.
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundDef.h"
#include "engine/audio/Synth.h"

#include <string>
#include <string_view>
#include <vector>

namespace wh {

class SoundBank {
  public:
    /// Renders every definition, in order (ids are positions). A sound whose peak reaches
    /// full scale gets a warning line (the mixer would round it off: turn its gain down).
    static SoundBank Render(const std::vector<SoundDef>& defs);
    /// The sounds of `defs` with their names and lengths, silent: nothing is rendered. They
    /// play as long as rendered ones would (the null backend's voices end on time).
    static SoundBank Silent(const std::vector<SoundDef>& defs);
    /// Render's warning line for one sound. Main thread.
    static void WarnIfLoud(const RenderedSound& s);

    /// Adds a rendered sound; its id is the number of sounds before it.
    int Add(RenderedSound sound);
    /// Adds a sound still to be rendered: found by name, silent until Fill.
    int Reserve(std::string name);
    /// Gives a reserved sound its samples (once; `sound` must carry the reserved name).
    /// Main thread, before any voice can play it.
    void Fill(int id, RenderedSound sound);
    /// True when the sound can play: rendered, or silent with its length.
    bool Ready(int id) const { return At(id).Frames() > 0; }
    /// The id of the sound named `name`, or -1. Allocates nothing.
    int Find(std::string_view name) const;
    size_t Size() const { return sounds_.size(); }
    /// The sound of a valid id.
    const RenderedSound& At(int id) const { return sounds_.at(size_t(id)); }
    /// What the mixer plays for a valid id (no samples for a silent one, no frames while it
    /// is not ready).
    SoundData Data(int id) const;

  private:
    std::vector<RenderedSound> sounds_;
};

}  // namespace wh
