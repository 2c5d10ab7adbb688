/*
 * Turns JSON recipes into SoundDefs, noting mistakes in a ContentErrors collector and reading on,
 * so that one pass can report many. ReadRecipe is the hub: it tells an effect from a tune, lets
 * ReadEffect or ReadTune fill the parts, adds gain, loop and echo, and returns a sound only if the
 * error count has not grown. A tune is flattened on the way: tracks place patterns of notes on
 * instruments, and a note gives one ToneDef per layer, up to MAX_PARTS. After a bad value the
 * readers leave the default standing, so what they filled in counts only while no error was
 * recorded.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/core/ContentFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace fs = std::filesystem;

namespace wh {
namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------- fields, units and ranges

struct Unit {
    // Both ends are allowed values.
    double min, max;
    const char* unit;  ///< "seconds", "hertz", …; "" for a plain number
};

constexpr Unit SOUND_SECONDS{0.01, 10, "seconds"};
constexpr Unit START_SECONDS{0, 10, "seconds"};
constexpr Unit GATE_SECONDS{0.001, 10, "seconds"};
constexpr Unit ATTACK_SECONDS{0.001, 10, "seconds"};
constexpr Unit DECAY_SECONDS{0, 10, "seconds"};
constexpr Unit RELEASE_SECONDS{0.002, 10, "seconds"};
constexpr Unit GLIDE_SECONDS{0.001, 10, "seconds"};
constexpr Unit ECHO_SECONDS{0.01, 2, "seconds"};
constexpr Unit LEVEL{0, 1, ""};
constexpr Unit FEEDBACK{0, 0.9, ""};
constexpr Unit DUTY{0.05, 0.95, ""};
constexpr Unit Q{0.3, 10, ""};
// A layer's pitch against its note's: 0.125 is three octaves down, 16 four octaves up.
constexpr Unit RATIO{0.125, 16, ""};
constexpr Unit CUTOFF_HZ{20, 20000, "hertz"};
constexpr Unit VIBRATO_HZ{0.1, 20, "hertz"};
constexpr Unit DETUNE_CENTS{-1200, 1200, "cents"};
constexpr Unit VIBRATO_CENTS{0, 100, "cents"};
constexpr Unit TEMPO{30, 240, "beats per minute"};
constexpr Unit LOOP_BEATS{1, 256, "beats"};
constexpr Unit NOTE_BEAT{0, 256, "beats"};
constexpr Unit NOTE_BEATS{0.01, 64, "beats"};
constexpr Unit TRANSPOSE{-24, 24, "semitones"};
constexpr double MIN_HZ = 20, MAX_HZ = 16000;
// The largest signed 32-bit value, so the cast to the uint32_t seed loses nothing.
constexpr int64_t MAX_SEED = 2147483647;
// More would be a mistake, and would make start-up slow.
constexpr size_t MAX_PARTS = 4096;
// Needs its own limit because tempo and beats can each be in range and still make a very long
// tune: 256 beats at 30 per minute last 512 s.
constexpr double MAX_TUNE_SECONDS = 60;

// Worded to follow "a number" in ReadValue's messages: DUTY gives "from 0.05 to 0.95".
std::string Range(const Unit& u) {
    if (!*u.unit) return fmt::format("from {} to {}", u.min, u.max);
    return fmt::format("of {} from {} to {}", u.unit, u.min, u.max);
}

std::string TypeOf(const json& j) {
    return j.is_string()    ? "a text"
           : j.is_boolean() ? "true or false"
           : j.is_array()   ? "a list"
           : j.is_object()  ? "an object"
           : j.is_null()    ? "null"
                            : "a number";
}

// The node as a number in its unit's range; false (after an error) for anything else.
bool ReadValue(const JsonNode& f, const Unit& u, float& out) {
    const json& j = f.Json();
    if (!j.is_number()) {
        f.Error(fmt::format("must be a number {}, not {}", Range(u), TypeOf(j)));
        return false;
    }
    double v = j.get<double>();
    // Compared as a double, before narrowing: 0.01 as a float lies slightly below 0.01 and would
    // fail its own lower limit. `out` is written only once the value has passed.
    if (!std::isfinite(v) || v < u.min || v > u.max) {
        f.Error(fmt::format("must be a number {} (is {})", Range(u), v));
        return false;
    }
    out = float(v);
    return true;
}

// The member as a number in its unit's range. Absent: `out` keeps its default unless
// `required`.
bool ReadNumber(const JsonNode& n, const char* name, const Unit& u, float& out,
                bool required = false) {
    // False is returned for an absent optional member too, which is no error. ReadTune, which uses
    // the result, asks for required members, so there false does mean an error.
    if (!n.Has(name)) {
        if (required) n.Field(name);  // records "missing field"
        return false;
    }
    return ReadValue(n.Field(name), u, out);
}

// Catches misspelt members, which would otherwise be ignored and leave a default in force. One
// error is recorded per unknown name, listing the names that are accepted. An invalid node, or one
// that is not an object, is passed over here.
void CheckFields(const JsonNode& n, std::initializer_list<const char*> known, const char* what) {
    if (!n.Valid() || !n.Json().is_object()) return;
    for (auto& item : n.Json().items()) {
        bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return item.key() == k; });
        if (ok) continue;
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        n.FieldError(item.key().c_str(), fmt::format("unknown field: {} takes {}", what, list));
    }
}

// An object member, or an invalid node (and an error) when it is something else.
JsonNode OptionalObject(const JsonNode& n, const char* name) {
    if (!n.Has(name)) return {};
    return n.Object(name);
}

// ---------------------------------------------------------------- pitches

const char* PITCH_FORM =
    "a note from C1 to B9 (\"A4\", \"C#5\", \"Eb3\") or a number of hertz from 20 to 16000";

// A number is taken as hertz and a text as a note name; other types leave `hz` empty and end in
// the same error. The range check comes after both, so a well-formed name can still be refused:
// NoteHz reads "C0" as about 16.35 Hz, which is below MIN_HZ.
std::optional<double> PitchOf(const JsonNode& f) {
    const json& j = f.Json();
    std::optional<double> hz;
    if (j.is_number())
        hz = j.get<double>();
    else if (j.is_string())
        hz = NoteHz(j.get<std::string>());
    if (!hz || !std::isfinite(*hz) || *hz < MIN_HZ || *hz > MAX_HZ) {
        f.Error(fmt::format("must be a pitch: {} (is {})", PITCH_FORM, j.dump()));
        return std::nullopt;
    }
    return hz;
}

bool ReadPitch(const JsonNode& n, const char* name, float& out) {
    // Fetched without asking Has first, so a missing pitch is an error, unlike ReadNumber's
    // optional members.
    JsonNode f = n.Field(name);
    if (!f.Valid()) return false;
    auto hz = PitchOf(f);
    if (hz) out = float(*hz);
    return hz.has_value();
}

// ---------------------------------------------------------------- the parts of a part

bool ReadWave(const JsonNode& n, Wave& out) {
    static const std::pair<const char*, Wave> waves[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"triangle", Wave::Triangle},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    auto name = n.String("wave");
    if (!name) return false;
    // A match stores the wave and returns true in one comma expression. An unknown name leaves
    // `out` at its default, a sine, so a misspelt "noise" with a seed is also told that only noise
    // has one.
    for (auto& [text, wave] : waves)
        if (*name == text) return out = wave, true;
    n.FieldError("wave", "must be sine, square, triangle, saw or noise (is " + Quoted(*name) + ")");
    return false;
}

void ReadEnvelope(const JsonNode& part, EnvelopeDef& e) {
    JsonNode n = OptionalObject(part, "envelope");
    if (!n.Valid()) return;
    CheckFields(n, {"attack", "decay", "sustain", "release"}, "an envelope");
    ReadNumber(n, "attack", ATTACK_SECONDS, e.attackSeconds);
    ReadNumber(n, "decay", DECAY_SECONDS, e.decaySeconds);
    ReadNumber(n, "sustain", LEVEL, e.sustainLevel);
    ReadNumber(n, "release", RELEASE_SECONDS, e.releaseSeconds);
}

void ReadSweep(const JsonNode& part, SweepDef& s) {
    JsonNode n = OptionalObject(part, "sweep");
    if (!n.Valid()) return;
    CheckFields(n, {"to", "seconds"}, "a sweep");
    // The end pitch may be a note name as well as hertz. PitchOf refuses anything below 20 Hz, so
    // a sweep that was read cannot end up with 0, SweepDef's mark for no sweep.
    ReadPitch(n, "to", s.toHz);
    ReadNumber(n, "seconds", GLIDE_SECONDS, s.seconds, true);
}

void ReadVibrato(const JsonNode& part, VibratoDef& v) {
    JsonNode n = OptionalObject(part, "vibrato");
    if (!n.Valid()) return;
    CheckFields(n, {"rate", "depth"}, "a vibrato");
    ReadNumber(n, "rate", VIBRATO_HZ, v.hz, true);
    ReadNumber(n, "depth", VIBRATO_CENTS, v.cents, true);
}

void ReadFilter(const JsonNode& part, FilterDef& f) {
    JsonNode n = OptionalObject(part, "filter");
    if (!n.Valid()) return;
    CheckFields(n, {"type", "cutoff", "to", "seconds", "q"}, "a filter");
    static const std::pair<const char*, FilterKind> kinds[] = {{"lowpass", FilterKind::LowPass},
                                                               {"highpass", FilterKind::HighPass},
                                                               {"bandpass", FilterKind::BandPass}};
    if (auto type = n.String("type")) {
        for (auto& [text, kind] : kinds)
            if (*type == text) f.kind = kind;
        // No text in the table maps to None, so None after the loop means that the type was not
        // recognised.
        if (f.kind == FilterKind::None)
            n.FieldError("type",
                         "must be lowpass, highpass or bandpass (is " + Quoted(*type) + ")");
    }
    ReadNumber(n, "cutoff", CUTOFF_HZ, f.cutoffHz, true);
    ReadNumber(n, "q", Q, f.q);
    // Either member asks for a glide, and a glide needs both: "to" without "seconds" is reported
    // as incomplete instead of being dropped.
    if (n.Has("to") || n.Has("seconds")) {
        ReadNumber(n, "to", CUTOFF_HZ, f.toHz, true);
        ReadNumber(n, "seconds", GLIDE_SECONDS, f.seconds, true);
    }
}

// What every part and every instrument layer has: the wave and how it is shaped. Checks that
// only a square has a duty and only noise a seed.
void ReadShape(const JsonNode& n, ToneDef& t) {
    // Must be read first: the checks on duty, seed and pitch below depend on the wave.
    ReadWave(n, t.wave);
    ReadNumber(n, "detune", DETUNE_CENTS, t.detuneCents);
    ReadNumber(n, "gain", LEVEL, t.gain);
    if (n.Has("duty") && t.wave != Wave::Square) n.FieldError("duty", "only a square wave has one");
    ReadNumber(n, "duty", DUTY, t.duty);
    if (n.Has("seed")) {
        if (t.wave != Wave::Noise) n.FieldError("seed", "only noise has one");
        if (auto s = n.Int("seed", 1, MAX_SEED)) t.seed = uint32_t(*s);
    }
    // The list serves both callers: "pitch" and "sweep" are members of an effect's part, "ratio"
    // of an instrument's layer, "vibrato" of either.
    for (const char* pitched : {"pitch", "sweep", "vibrato", "ratio"})
        if (t.wave == Wave::Noise && n.Has(pitched))
            n.FieldError(pitched, "noise has no pitch (shape it with a filter)");
    ReadEnvelope(n, t.envelope);
    ReadVibrato(n, t.vibrato);
    ReadFilter(n, t.filter);
}

// ---------------------------------------------------------------- an effect

void ReadPart(const JsonNode& n, ToneDef& t) {
    CheckFields(n,
                {"wave", "pitch", "detune", "duty", "gain", "start", "length", "seed", "envelope",
                 "sweep", "vibrato", "filter"},
                "a part");
    ReadShape(n, t);
    // Noise skips this read because ReadPitch would report its absent pitch as missing. The sweep
    // is read here and not in ReadShape because an instrument's layer does not take one.
    if (t.wave != Wave::Noise) ReadPitch(n, "pitch", t.pitchHz);
    ReadSweep(n, t.sweep);
    ReadNumber(n, "start", START_SECONDS, t.startSeconds);
    ReadNumber(n, "length", GATE_SECONDS, t.lengthSeconds, true);
}

void ReadEcho(const JsonNode& root, EchoDef& e) {
    JsonNode n = OptionalObject(root, "echo");
    if (!n.Valid()) return;
    CheckFields(n, {"delay", "feedback", "mix"}, "an echo");
    // The range starts at 0.01 s, so an echo that was read never has the 0 delay that stands for
    // no echo.
    ReadNumber(n, "delay", ECHO_SECONDS, e.delaySeconds, true);
    ReadNumber(n, "feedback", FEEDBACK, e.feedback);
    ReadNumber(n, "mix", LEVEL, e.mix);
}

void ReadEffect(const JsonNode& root, SoundDef& def) {
    // Gain, loop and echo are accepted here but read by ReadRecipe, which does so for effects and
    // tunes alike.
    CheckFields(root, {"length", "gain", "loop", "echo", "parts"}, "an effect");
    ReadNumber(root, "length", SOUND_SECONDS, def.lengthSeconds, true);
    JsonNode parts = root.Array("parts");
    if (!parts.Valid()) return;
    if (parts.Size() == 0) parts.Error("must hold at least one part");
    if (parts.Size() > MAX_PARTS) parts.Error(fmt::format("holds more than {} parts", MAX_PARTS));
    // A list that is too long is still read up to the limit, so mistakes in its first 4096 parts
    // show up in the same pass.
    for (size_t i = 0; i < parts.Size() && i < MAX_PARTS; ++i) {
        JsonNode p = parts.At(i);
        if (!p.Json().is_object()) {
            p.Error("must be an object (a part: wave, pitch, length, envelope, …)");
            continue;
        }
        ToneDef t;
        t.seed = uint32_t(i + 1);  // each noise its own unless a seed is given
        ReadPart(p, t);
        // Added even if ReadPart found mistakes. Only an element that is not an object is skipped,
        // and that records an error, so whenever CheckPartEnds runs on an effect, index i in
        // def.parts is also index i in the JSON list.
        def.parts.push_back(t);
    }
}

// ---------------------------------------------------------------- a tune

struct Note {
    // `beat` counts from the pattern's start, `beats` is how long the note is held, and `velocity`
    // multiplies its gain.
    float hz = 440, beat = 0, beats = 1, velocity = 1;
};

using Instruments = std::map<std::string, std::vector<ToneDef>>;
using Patterns = std::map<std::string, std::vector<Note>>;

// The object `name` of `root`: a name → a list, each element read by `read` (false: left
// out after its errors).
template <class Item, class Read>
std::map<std::string, std::vector<Item>> ReadNamedLists(const JsonNode& root, const char* name,
                                                        Read read) {
    std::map<std::string, std::vector<Item>> out;
    JsonNode n = root.Object(name);
    if (!n.Valid()) return out;
    for (auto& entry : n.Json().items()) {
        JsonNode list = n.Array(entry.key().c_str());
        if (!list.Valid()) continue;
        // Makes the entry even when the list is empty, so the name can still be found.
        // ReadInstruments then reports an instrument without layers, while an empty pattern is
        // accepted and simply places nothing.
        auto& items = out[entry.key()];
        for (size_t i = 0; i < list.Size(); ++i) {
            Item item;
            if (read(list.At(i), i, item)) items.push_back(item);
        }
    }
    return out;
}

// A layer of an instrument: a part's shape, its pitch a ratio to the note's.
bool ReadLayer(const JsonNode& l, size_t i, ToneDef& t) {
    if (!l.Json().is_object()) {
        l.Error("must be an object (a layer: wave, ratio, gain, envelope, …)");
        return false;
    }
    CheckFields(
        l, {"wave", "ratio", "detune", "duty", "gain", "seed", "envelope", "vibrato", "filter"},
        "an instrument's layer");
    // Set before ReadShape so that a written seed replaces it. PlacePattern copies the layer for
    // each note, so all notes of a noise layer share one seed.
    t.seed = uint32_t(i + 1);
    ReadShape(l, t);
    t.pitchHz = 1;  // the ratio to the note's pitch, until a note gives it
    ReadNumber(l, "ratio", RATIO, t.pitchHz);
    return true;
}

// A note: [pitch, beat, beats] or [pitch, beat, beats, velocity].
bool ReadNote(const JsonNode& n, size_t, Note& note) {
    const json& j = n.Json();
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
        n.Error("must be a note [pitch, beat, beats] or [pitch, beat, beats, velocity]");
        return false;
    }
    // Comparing error counts lets all the fields be read and reported before the note is judged;
    // one bad field is enough to leave it out.
    size_t before = n.ErrorCount();
    if (auto hz = PitchOf(n.At(0))) note.hz = float(*hz);
    ReadValue(n.At(1), NOTE_BEAT, note.beat);
    ReadValue(n.At(2), NOTE_BEATS, note.beats);
    if (j.size() == 4) ReadValue(n.At(3), LEVEL, note.velocity);
    return n.ErrorCount() == before;
}

Instruments ReadInstruments(const JsonNode& root) {
    Instruments out = ReadNamedLists<ToneDef>(root, "instruments", ReadLayer);
    for (auto& [name, layers] : out)
        if (layers.empty())
            root.Field("instruments").FieldError(name.c_str(), "must hold at least one layer");
    return out;
}

Patterns ReadPatterns(const JsonNode& root) {
    return ReadNamedLists<Note>(root, "patterns", ReadNote);
}

struct Tune {
    float tempo = 120, beats = 16;
    // At tempo 120 a beat lasts 0.5 s. ReadTune goes on only after a tempo of 30 to 240 was read,
    // so the divisor is never 0.
    double BeatSeconds() const { return 60.0 / tempo; }
};

// The notes of one use of a pattern on an instrument, as parts.
void PlacePattern(const JsonNode& use, const std::vector<Note>& notes,
                  const std::vector<ToneDef>& layers, float trackGain, const Tune& tune,
                  SoundDef& def) {
    float at = 0, transpose = 0, gain = 1;
    ReadNumber(use, "beat", NOTE_BEAT, at, true);
    ReadNumber(use, "transpose", TRANSPOSE, transpose);
    ReadNumber(use, "gain", LEVEL, gain);
    // Equal-tempered semitones: 12 gives a factor of 2, -12 gives 0.5, 7 about 1.498.
    double shift = std::exp2(transpose / 12.0);
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        double hz = note.hz * shift;
        // A note must start before the tune ends: a pattern placed at beat 12 with a note at its
        // beat 4 lands on 16, which a tune of 16 beats refuses.
        double beat = at + note.beat;
        if (hz < MIN_HZ || hz > MAX_HZ)
            use.Error(fmt::format("transposes note {} to {:.1f} Hz, outside {} to {} Hz", i, hz,
                                  MIN_HZ, MAX_HZ));
        if (beat >= tune.beats)
            use.Error(fmt::format("places note {} at beat {}, past the tune's {} beats", i, beat,
                                  tune.beats));
        for (const ToneDef& layer : layers) {
            ToneDef t = layer;
            // In a layer, pitchHz holds the ratio stored by ReadLayer, so A4 on a layer of ratio 2
            // becomes 880 Hz. The start and length below turn from beats into seconds: beat 6 at
            // tempo 120 starts at 3 s.
            t.pitchHz = float(hz * layer.pitchHz);
            t.startSeconds = float(beat * tune.BeatSeconds());
            t.lengthSeconds = float(note.beats * tune.BeatSeconds());
            // All four factors lie within 0 to 1, so the product does too.
            t.gain = layer.gain * trackGain * gain * note.velocity;
            // The range check above looked at the note without the ratio. A layer that goes higher
            // is capped without an error: 4000 Hz at ratio 16 would be 64000 and becomes 16000.
            if (t.pitchHz > MAX_HZ) t.pitchHz = float(MAX_HZ);
            if (def.parts.size() < MAX_PARTS) def.parts.push_back(t);
        }
    }
}

void ReadTracks(const JsonNode& root, const Instruments& instruments, const Patterns& patterns,
                const Tune& tune, SoundDef& def) {
    JsonNode tracks = root.Array("tracks");
    if (!tracks.Valid()) return;
    if (tracks.Size() == 0) tracks.Error("must hold at least one track");
    std::map<std::string, bool> used;
    // Starts with every pattern marked unplayed, so that the ones still unmarked after all tracks
    // can be warned about.
    for (auto& [name, notes] : patterns) used[name] = false;
    for (size_t i = 0; i < tracks.Size(); ++i) {
        JsonNode track = tracks.At(i);
        if (!track.Json().is_object()) {
            track.Error("must be an object (a track: instrument, gain, sequence)");
            continue;
        }
        CheckFields(track, {"instrument", "gain", "sequence"}, "a track");
        float gain = 1;
        ReadNumber(track, "gain", LEVEL, gain);
        auto name = track.String("instrument");
        auto inst = name ? instruments.find(*name) : instruments.end();
        if (name && inst == instruments.end())
            track.FieldError("instrument", "no instrument is named " + Quoted(*name));
        JsonNode sequence = track.Array("sequence");
        for (size_t k = 0; sequence.Valid() && k < sequence.Size(); ++k) {
            JsonNode use = sequence.At(k);
            if (!use.Json().is_object()) {
                use.Error("must be an object (a use of a pattern: pattern, beat, transpose, gain)");
                continue;
            }
            CheckFields(use, {"pattern", "beat", "transpose", "gain"}, "a use of a pattern");
            auto p = use.String("pattern");
            auto pattern = p ? patterns.find(*p) : patterns.end();
            if (p && pattern == patterns.end())
                use.FieldError("pattern", "no pattern is named " + Quoted(*p));
            // An unknown instrument is acted on only here, after the pattern was looked up, so
            // wrong pattern names in that track's sequence are reported as well.
            if (pattern == patterns.end() || inst == instruments.end()) continue;
            used[*p] = true;
            PlacePattern(use, pattern->second, inst->second, gain, tune, def);
        }
    }
    for (auto& [name, isUsed] : used)
        if (!isUsed)
            root.Field("patterns").Warning("the pattern " + Quoted(name) + " is never played");
}

void ReadTune(const JsonNode& root, SoundDef& def) {
    CheckFields(root,
                {"tempo", "beats", "gain", "loop", "echo", "instruments", "patterns", "tracks"},
                "a tune");
    Tune tune;
    bool timed = ReadNumber(root, "tempo", TEMPO, tune.tempo, true);
    // The read stands before `&& timed` on purpose: the other way round, a bad tempo would
    // short-circuit it and a mistake in the beats would go unreported.
    timed = ReadNumber(root, "beats", LOOP_BEATS, tune.beats, true) && timed;
    // Without both values no beat can be turned into seconds, so nothing further in the tune is
    // read.
    if (!timed) return;
    def.lengthSeconds = float(tune.beats * tune.BeatSeconds());
    if (def.lengthSeconds > MAX_TUNE_SECONDS)
        root.FieldError("beats", fmt::format("make {:.1f} seconds at this tempo; a tune lasts at "
                                             "most {} seconds",
                                             def.lengthSeconds, MAX_TUNE_SECONDS));
    Instruments instruments = ReadInstruments(root);
    Patterns patterns = ReadPatterns(root);
    ReadTracks(root, instruments, patterns, tune, def);
    // PlacePattern stops adding at MAX_PARTS, so a full list may stand for exactly 4096 parts or
    // for more. Both are refused, which leaves 4095 as the most a tune can have, while an effect
    // may hold 4096.
    if (def.parts.size() >= MAX_PARTS)
        root.Error(
            fmt::format("plays {} or more notes and layers; at most {}", MAX_PARTS, MAX_PARTS - 1));
}

// ---------------------------------------------------------------- the whole sound

// Every part must fall silent within the sound; a loop's parts may ring past its end (they
// come round to its start) but no longer than the loop itself.
void CheckPartEnds(const JsonNode& root, const SoundDef& def, bool tune) {
    for (size_t i = 0; i < def.parts.size(); ++i) {
        const ToneDef& t = def.parts[i];
        double end = t.EndSeconds();
        double sounding = t.lengthSeconds + t.envelope.releaseSeconds;
        std::string where =
            tune ? fmt::format("a note at {:.3f} s", t.startSeconds) : fmt::format("parts[{}]", i);
        // In a loop only the sounding time counts, not where it ends: in a loop of 8 s, a note at
        // 7.5 s that sounds for 1 s passes, though it ends at 8.5 s. Without the loop it is
        // refused. The 1e-6 forgives small rounding in the float sums, and the echo is not counted
        // in either case.
        if (def.loop && sounding > def.lengthSeconds + 1e-6)
            root.Error(
                fmt::format("{} sounds for {:.3f} s (length + release), longer than the "
                            "loop of {:.3f} s",
                            where, sounding, def.lengthSeconds));
        else if (!def.loop && end > def.lengthSeconds + 1e-6) {
            std::string text = fmt::format(
                "sounds until {:.3f} s (start {} + length {} + release {}), after the sound's "
                "length of {} s",
                end, t.startSeconds, t.lengthSeconds, t.envelope.releaseSeconds, def.lengthSeconds);
            // An effect's part has its own JSON node to pin the error on. A tune's parts were made
            // from notes and layers, so the error goes to the root and names the note by its time.
            if (tune)
                root.Error(where + " " + text);
            else
                root.Field("parts").At(i).Error(text);
        }
    }
}

}  // namespace

std::optional<double> NoteHz(const std::string& note) {
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
    int semitone = SEMITONES[note[0] - 'A'];
    size_t at = 1;
    // `at` moves past an accidental, so it then points at the octave digit. That digit must be the
    // last character: "A#" and "A10" both fail the length test on the next line, which runs before
    // note[at] is read.
    if (note[1] == '#' || note[1] == 'b') semitone += note[at++] == '#' ? 1 : -1;
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '9') return std::nullopt;
    int octave = note[at] - '0';
    // Semitones above A4, which is 9 above C4. "C#5" gives 12 + 1 - 9 = 4, about 554.37 Hz. The
    // octave is taken from the digit as written, so "Cb4" gives -10, the same pitch as "B3".
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::exp2(fromA4 / 12.0);
}

namespace {
std::optional<SoundDef> ReadRecipe(const json* doc, const std::string& name,
                                   const std::string& shownName, ContentErrors& errors) {
    // The collector may already hold errors from other files, so only growth from this count tells
    // whether this recipe failed.
    size_t before = errors.Count();
    JsonNode root(doc, "(root)", shownName, &errors);
    if (!doc->is_object()) {
        root.Error(
            "must be an object: an effect (length, parts) or a tune (tempo, beats, "
            "instruments, patterns, tracks)");
        return std::nullopt;
    }
    SoundDef def;
    def.name = name;
    // A tune is known by any of its own fields, so that one written without its tempo is
    // told so rather than that an effect takes no beats.
    bool tune = false;
    for (const char* f : {"tempo", "beats", "instruments", "patterns", "tracks"})
        tune = tune || root.Has(f);
    if (tune)
        ReadTune(root, def);
    else
        ReadEffect(root, def);
    ReadNumber(root, "gain", LEVEL, def.gain);
    if (auto loop = root.Has("loop") ? root.Bool("loop") : std::nullopt) def.loop = *loop;
    ReadEcho(root, def.echo);
    // Has to follow the reading of `loop`, which decides the rule applied. It is skipped after any
    // error, since defaults left in place of bad values would cause misleading messages. It can
    // add errors itself, hence the second comparison.
    if (errors.Count() == before) CheckPartEnds(root, def, tune);
    if (errors.Count() != before) return std::nullopt;
    return def;
}
}  // namespace

std::optional<SoundDef> ParseSoundRecipe(const std::string& text, const std::string& name,
                                         const std::string& shownName, ContentErrors& errors) {
    auto doc = ParseJsonText(text, shownName, errors);
    // Nothing is returned both for text that does not parse and for a recipe with mistakes;
    // `errors` tells which.
    return doc ? ReadRecipe(&*doc, name, shownName, errors) : std::nullopt;
}

std::vector<SoundDef> LoadSoundRecipes(const std::string& contentDir, ContentErrors& errors) {
    std::vector<SoundDef> out;
    std::string dir = (fs::path(contentDir) / SOUND_FOLDER).string();
    if (!CheckFolder(dir, SOUND_FOLDER, errors)) return out;
    for (auto& file : FilesIn(dir, ".json")) {
        std::string shown = std::string(SOUND_FOLDER) + "/" + fs::path(file).filename().string();
        auto doc = ReadJsonFile(file, shown, errors);
        if (!doc) continue;
        // The file's stem becomes the sound's name: jump.json defines "jump". A recipe with
        // mistakes is left out and the remaining files are still read, so a caller has to look at
        // `errors` to know that the list is complete.
        if (auto def = ReadRecipe(&*doc, fs::path(file).stem().string(), shown, errors))
            out.push_back(std::move(*def));
    }
    return out;
}

std::shared_ptr<const std::vector<SoundDef>> CachedSoundRecipes(const std::string& contentDir,
                                                                ContentErrors* errors) {
    // The list is const because holders of the pointer may share it. The loader captures
    // contentDir by reference, which is valid only during this call.
    return ContentCache::Get<const std::vector<SoundDef>>(
        contentDir, SOUND_FOLDER,
        [&](ContentErrors& e) {
            return std::make_shared<const std::vector<SoundDef>>(LoadSoundRecipes(contentDir, e));
        },
        errors);
}

}  // namespace wh
