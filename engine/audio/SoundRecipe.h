#pragma once
// Sound recipes: the authored form of a SoundDef, one JSON file per sound in the content
// folder's sounds/ (the file's name without .json is the sound's name). Two forms:
//
// - an effect, in seconds: {"length", "gain", "loop", "echo", "parts": [part…]}
// - a tune, in beats: {"tempo", "beats", "gain", "loop", "echo", "instruments",
//   "patterns", "tracks"}, whose notes become parts when it is read
//
// Every field is checked with its unit and range; an unknown field is an error (a misspelt
// one would otherwise be left at its default unseen). engine/audio/README.md lists them.
#include "engine/audio/SoundDef.h"
#include "engine/core/JsonReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wh {

/// The folder of the recipes inside the content folder.
inline constexpr const char* SOUND_FOLDER = "sounds";

/// The pitch of a note name, "A4" being 440 Hz: a letter A–G, then "#" or "b" or nothing,
/// then the octave 0–9 ("C#5", "Eb3"); nullopt for anything else.
std::optional<double> NoteHz(const std::string& note);

/// Reads the recipe `text` (shown as `shownName` in errors) as the sound `name`; nullopt
/// after recording every problem.
std::optional<SoundDef> ParseSoundRecipe(const std::string& text, const std::string& name,
                                         const std::string& shownName, ContentErrors& errors);
/// Every recipe of `contentDir`/sounds, in file-name order; the bad ones are left out
/// after their errors.
std::vector<SoundDef> LoadSoundRecipes(const std::string& contentDir, ContentErrors& errors);
/// LoadSoundRecipes, once per run (ContentCache): the content check and the start-up that
/// follows it share one reading.
std::shared_ptr<const std::vector<SoundDef>> CachedSoundRecipes(const std::string& contentDir,
                                                                ContentErrors* errors = nullptr);

}  // namespace wh
