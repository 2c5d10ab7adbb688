#include "sound/SoundModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Runtime.h"
#include "engine/driver/AudioDriver.h"
#include "sound/GameSounds.h"
#include "sound/SoundSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace wordhook::SoundModule {
namespace {

const wh::SoundDef* FindDef(const std::vector<wh::SoundDef>& defs, const std::string& name) {
    for (const wh::SoundDef& d : defs)
        if (d.name == name) return &d;
    return nullptr;
}

std::string Shown(const std::string& name) {
    return std::string(wh::SOUND_FOLDER) + "/" + name + ".json";
}

// A sound the game plays must have its recipe, of the right kind. A recipe that is there but
// fails its own check has its errors already: it is not reported missing as well.
void CheckGameSound(const std::string& dir, const std::vector<wh::SoundDef>& defs,
                    const std::string& name, bool music, const char* when,
                    wh::ContentErrors& errors) {
    const wh::SoundDef* def = FindDef(defs, name);
    if (!def) {
        std::error_code ec;
        if (!fs::exists(fs::path(dir) / wh::SOUND_FOLDER / (name + ".json"), ec))
            errors.Add(Shown(name), "(root)", std::string("missing: the game plays it ") + when);
        return;
    }
    if (music && !def->loop)
        errors.Add(Shown(name), "loop", "must be true: the music plays round and round");
    if (!music && def->loop)
        errors.Add(Shown(name), "loop",
                   std::string("must be false: an effect plays once (") + when + ")");
}
}  // namespace

void RegisterContent() {
    wh::AddContentValidator("sounds", [](const std::string& dir, wh::ContentErrors& errors) {
        auto defs = wh::CachedSoundRecipes(dir, &errors);
        for (size_t i = 0; i < GameSounds::CUE_COUNT; ++i) {
            auto cue = SoundCue(i);
            CheckGameSound(dir, *defs, GameSounds::Name(cue), false, GameSounds::When(cue), errors);
        }
        CheckGameSound(dir, *defs, GameSounds::MUSIC, true, "under every scene", errors);
        return std::to_string(defs->size()) + " sounds";
    });
}

int Register(wh::Runtime& rt) {
    auto recipes = wh::CachedSoundRecipes(rt.Config().contentDir);
    const std::vector<wh::SoundDef>& defs = *recipes;
    // Headless runs (scripts, tests, screenshots, subcommands) never open a sound device, and
    // render nothing: their sounds are silent, with the lengths the rendered ones would have.
    if (rt.Headless()) {
        wh::AudioSystem::Install(rt, std::make_unique<wh::NullAudioBackend>(),
                                 wh::SoundBank::Silent(defs));
    } else {
        auto& windowed =
            wh::AudioSystem::Install(rt, wh::sdl::CreateAudioBackend(), wh::SoundBank{});
        // Rendering holds up nothing: the effects are in within a few milliseconds, long
        // before the first scene wants one, the music (the longest by far) on its own worker.
        std::vector<wh::SoundDef> effects, loops;
        for (const wh::SoundDef& d : defs) (d.loop ? loops : effects).push_back(d);
        windowed.RenderInBackground(rt, std::move(effects));
        windowed.RenderInBackground(rt, std::move(loops));
    }
    auto& audio = *wh::AudioSystem::Current();
    SoundSettings::Apply();
    audio.PlayMusic(audio.Find(GameSounds::MUSIC));
    wh::RegisterAudioDriverSection();
    return 0;
}

}  // namespace wordhook::SoundModule
