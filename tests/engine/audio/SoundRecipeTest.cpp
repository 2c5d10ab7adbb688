// Reading sound recipes: note names, every field of an effect and of a tune, and an error
// naming the file, the field's path and what it takes (its unit and range) for each mistake.
#include "engine/audio/SoundRecipe.h"
#include "engine/core/ContentFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace wh;
namespace fs = std::filesystem;

namespace {

// The name and the file are the same for all recipes here, so expected errors can start with
// "sounds/beep.json: ". Errors are added to the caller's list, and the result is empty when the
// recipe is refused.
std::optional<SoundDef> Parse(const std::string& text, ContentErrors& errors) {
    return ParseSoundRecipe(text, "beep", "sounds/beep.json", errors);
}

TEST(SoundRecipe, NoteNamesGiveTheirPitch) {
    // Pitches follow equal temperament from A4 at 440 Hz: C4 lies nine semitones below, 440 *
    // 2^(-9/12) = 261.626. C#5 and Db5 are two spellings of one pitch.
    const std::pair<const char*, double> notes[] = {
        {"A4", 440.0},    {"C4", 261.626},  {"C#5", 554.365}, {"Db5", 554.365},
        {"Eb3", 155.563}, {"B9", 15804.27}, {"C1", 32.703},   {"G0", 24.4997},
    };
    for (auto& [name, hz] : notes) EXPECT_NEAR(*NoteHz(name), hz, 0.01) << name;
    // In turn: a letter beyond G, no octave, an octave of two digits, a small letter, two sharps,
    // no letter, nothing at all, a trailing space, and a flat without an octave.
    for (const char* bad : {"H4", "A", "A10", "a4", "C##4", "#4", "", "A4 ", "Cb"})
        EXPECT_FALSE(NoteHz(bad)) << "\"" << bad << "\"";
}

TEST(SoundRecipe, AnEffectIsReadWithEveryFieldInItsUnits) {
    ContentErrors errors;
    // One pitch is written as a note and the sweep's target as a number of hertz, so both ways of
    // giving a pitch are read.
    auto d = Parse(R"({
        "length": 0.5, "gain": 0.6, "loop": false,
        "echo": {"delay": 0.1, "feedback": 0.4, "mix": 0.2},
        "parts": [
          {"wave": "square", "pitch": "A4", "detune": 12, "duty": 0.25, "gain": 0.7,
           "start": 0.05, "length": 0.1,
           "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.3, "release": 0.2},
           "sweep": {"to": 880, "seconds": 0.04},
           "vibrato": {"rate": 5, "depth": 20},
           "filter": {"type": "highpass", "cutoff": 300, "to": 900, "seconds": 0.1, "q": 2}},
          {"wave": "noise", "seed": 9, "length": 0.01}
        ]})",
                   errors);
    // The message looks into the list only when it holds something, since indexing an empty list
    // would crash the test instead of failing it.
    ASSERT_TRUE(d) << (errors.Empty() ? "" : errors.List()[0].Text());
    EXPECT_EQ(d->name, "beep");
    EXPECT_FLOAT_EQ(d->lengthSeconds, 0.5f);
    EXPECT_FLOAT_EQ(d->gain, 0.6f);
    EXPECT_EQ(d->echo, (EchoDef{0.1f, 0.4f, 0.2f}));
    ASSERT_EQ(d->parts.size(), 2u);
    const ToneDef& p = d->parts[0];
    EXPECT_EQ(p.wave, Wave::Square);
    EXPECT_FLOAT_EQ(p.pitchHz, 440);
    EXPECT_FLOAT_EQ(p.detuneCents, 12);
    EXPECT_FLOAT_EQ(p.duty, 0.25f);
    EXPECT_FLOAT_EQ(p.gain, 0.7f);
    EXPECT_FLOAT_EQ(p.startSeconds, 0.05f);
    EXPECT_FLOAT_EQ(p.lengthSeconds, 0.1f);
    // The small structs are compared whole, with their values in the order of their fields; for
    // the filter that is kind, cutoff, target, seconds and q.
    EXPECT_EQ(p.envelope, (EnvelopeDef{0.01f, 0.05f, 0.3f, 0.2f}));
    EXPECT_EQ(p.sweep, (SweepDef{880, 0.04f}));
    EXPECT_EQ(p.vibrato, (VibratoDef{5, 20}));
    EXPECT_EQ(p.filter, (FilterDef{FilterKind::HighPass, 300, 900, 0.1f, 2}));
    EXPECT_EQ(d->parts[1].wave, Wave::Noise);
    EXPECT_EQ(d->parts[1].seed, 9u);
}

TEST(SoundRecipe, WhatIsNotWrittenKeepsItsDefault) {
    ContentErrors errors;
    // These are the least an effect can say: a length and its parts, with a pitch for the sine and
    // none for the noise.
    auto d = Parse(R"({"length": 0.3, "parts": [{"wave": "sine", "pitch": 500, "length": 0.1},
                                               {"wave": "noise", "length": 0.1}]})",
                   errors);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->gain, 1);
    EXPECT_FALSE(d->loop);
    // Comparing with a default-built struct ties the reader to the defaults in the definitions, so
    // a default changed there needs no change here.
    EXPECT_EQ(d->echo, EchoDef{});
    EXPECT_EQ(d->parts[0].envelope, EnvelopeDef{});
    EXPECT_EQ(d->parts[0].filter, FilterDef{});
    EXPECT_FLOAT_EQ(d->parts[0].startSeconds, 0);
    // Two noises with the same seed would give the same samples and add up to one louder noise.
    EXPECT_NE(d->parts[0].seed, d->parts[1].seed) << "each noise its own unless a seed is given";
}

// The members point at string literals, which live as long as the program, so the test framework
// can copy and keep the cases freely.
struct BadCase {
    const char* name;
    const char* recipe;
    const char* error;  ///< part of the line: "path: reason"
};

// GoogleTest finds this function through the namespace of BadCase, so the two must stay in the
// same one. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRecipes : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipes, AreRefusedNamingTheFieldAndWhatItTakes) {
    const BadCase& c = GetParam();
    ContentErrors errors;
    // An error has to refuse the whole recipe; a definition with the bad field left out would not
    // do.
    EXPECT_FALSE(Parse(c.recipe, errors));
    // This stops the test when the list is empty, because the message below reads its first entry.
    ASSERT_FALSE(errors.Empty());
    // The expected text may be just the start of the reason, and it may stand anywhere in the
    // list, so a case passes even if its recipe causes further errors.
    EXPECT_TRUE(errors.Contains(std::string("sounds/beep.json: ") + c.error))
        << "got: " << errors.List()[0].Text();
}

// A valid effect of one second with one sine part of 0.1 s, and the given fields added inside that
// part. The fixed text ends in a comma, so the argument must be a string literal with at least one
// field: "gain": 1.5 lands right after "length": 0.1.
#define PART(fields) \
    R"({"length": 1, "parts": [{"wave": "sine", "pitch": "A4", "length": 0.1, )" fields "}]}"
// A tune of 8 beats at 120 a minute, 4 seconds long, with one instrument "k" of a single sine
// layer. The argument adds top-level fields, here the patterns and the tracks, and the macro
// closes the object.
#define TUNE(fields) \
    R"({"tempo": 120, "beats": 8, "instruments": {"k": [{"wave": "sine"}]}, )" fields "}"
// One track that plays the pattern "p" once from beat 0 on the instrument "k". It neither starts
// with a comma nor closes the object, so the text around it must do both.
#define PLAY R"("tracks": [{"instrument": "k", "sequence": [{"pattern": "p", "beat": 0}]}])"

// Several limits depend on more than one field. A part starting at 0.95 s with length 0.1 and the
// default release of 0.05 ends at 1.1 s, past a length of 1. A8 is 7040 Hz, and 24 semitones up
// make it 28160. Forty beats at 30 a minute last 80 seconds. In a loop of 2 beats, 1 second, a
// note of 3 beats sounds for 1.5 s plus the release of 0.05. A recipe with beats but no tempo is
// still read as a tune, so the tempo is reported as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipes,
    ::testing::Values(
        BadCase{"not an object", "[1]", "(root): must be an object"},
        BadCase{"no length", R"({"parts": [{"wave": "sine", "pitch": 440, "length": 0.1}]})",
                "length: missing field"},
        BadCase{"a length of zero", R"({"length": 0, "parts": []})",
                "length: must be a number of seconds from 0.01 to 10 (is 0)"},
        BadCase{"a length as text", R"({"length": "1s", "parts": []})",
                "length: must be a number of seconds from 0.01 to 10, not a text"},
        BadCase{"no parts", R"({"length": 1, "parts": []})", "parts: must hold at least one part"},
        BadCase{"a misspelt field", R"({"length": 1, "lenght": 2, "parts": []})",
                "lenght: unknown field: an effect takes length, gain, loop, echo, parts"},
        BadCase{"a gain above one", PART(R"("gain": 1.5)"),
                "parts[0].gain: must be a number from 0 to 1 (is 1.5)"},
        BadCase{"a loop that is no flag", R"({"length": 1, "loop": "yes", "parts": [
                    {"wave": "sine", "pitch": 440, "length": 0.1}]})",
                "loop: must be"},
        BadCase{"an unknown wave", R"({"length": 1, "parts": [{"wave": "pulse", "length": 0.1}]})",
                "parts[0].wave: must be sine, square, triangle, saw or noise (is \"pulse\")"},
        BadCase{"a tone without pitch",
                R"({"length": 1, "parts": [{"wave": "sine", "length": 0.1}]})",
                "parts[0].pitch: missing field"},
        BadCase{"no note", PART(R"("start": 0, "sweep": {"to": "H2", "seconds": 0.1})"),
                "parts[0].sweep.to: must be a pitch: a note from C1 to B9"},
        BadCase{"a pitch too low to hear", R"({"length": 1, "parts": [
                    {"wave": "sine", "pitch": 5, "length": 0.1}]})",
                "parts[0].pitch: must be a pitch: a note from C1 to B9 (\"A4\", \"C#5\", \"Eb3\") "
                "or a number of hertz from 20 to 16000 (is 5)"},
        BadCase{"noise with a pitch", R"({"length": 1, "parts": [
                    {"wave": "noise", "pitch": 440, "length": 0.1}]})",
                "parts[0].pitch: noise has no pitch"},
        BadCase{"a duty on a sine", PART(R"("duty": 0.3)"),
                "parts[0].duty: only a square wave has one"},
        BadCase{"a seed on a sine", PART(R"("seed": 3)"), "parts[0].seed: only noise has one"},
        BadCase{"an attack that clicks", PART(R"("envelope": {"attack": 0})"),
                "parts[0].envelope.attack: must be a number of seconds from 0.001 to 10 (is 0)"},
        BadCase{"a release that clicks", PART(R"("envelope": {"release": 0.001})"),
                "parts[0].envelope.release: must be a number of seconds from 0.002 to 10"},
        BadCase{"a sustain above full", PART(R"("envelope": {"sustain": 2})"),
                "parts[0].envelope.sustain: must be a number from 0 to 1 (is 2)"},
        BadCase{"a misspelt envelope field", PART(R"("envelope": {"attak": 0.1})"),
                "parts[0].envelope.attak: unknown field: an envelope takes attack, decay, "
                "sustain, release"},
        BadCase{"an envelope that is a number", PART(R"("envelope": 3)"),
                "parts[0].envelope: must be an object"},
        BadCase{"a negative start", PART(R"("start": -0.1)"),
                "parts[0].start: must be a number of seconds from 0 to 10 (is -0.1)"},
        BadCase{"a part past the end", PART(R"("start": 0.95)"),
                "parts[0]: sounds until 1.100 s (start 0.95 + length 0.1 + release 0.05), after "
                "the sound's length of 1 s"},
        BadCase{"a sweep without its time", PART(R"("sweep": {"to": "A5"})"),
                "parts[0].sweep.seconds: missing field"},
        BadCase{"a filter of an unknown kind",
                PART(R"("filter": {"type": "notch", "cutoff": 500})"),
                "parts[0].filter.type: must be lowpass, highpass or bandpass (is \"notch\")"},
        BadCase{"a filter without cutoff", PART(R"("filter": {"type": "lowpass"})"),
                "parts[0].filter.cutoff: missing field"},
        BadCase{"a filter that rings on forever",
                PART(R"("filter": {"type": "lowpass", "cutoff": 500, "q": 50})"),
                "parts[0].filter.q: must be a number from 0.3 to 10 (is 50)"},
        BadCase{"a glide of the cutoff without its target",
                PART(R"("filter": {"type": "lowpass", "cutoff": 500, "seconds": 0.2})"),
                "parts[0].filter.to: missing field"},
        BadCase{"a vibrato without depth", PART(R"("vibrato": {"rate": 5})"),
                "parts[0].vibrato.depth: missing field"},
        BadCase{"a detune past an octave", PART(R"("detune": 1300)"),
                "parts[0].detune: must be a number of cents from -1200 to 1200 (is 1300)"},
        BadCase{"an echo that never fades", R"({"length": 1, "echo": {"delay": 0.1, "feedback": 1},
                    "parts": [{"wave": "sine", "pitch": 440, "length": 0.1}]})",
                "echo.feedback: must be a number from 0 to 0.9 (is 1)"},
        BadCase{"a part of the wrong kind", R"({"length": 1, "parts": [3]})",
                "parts[0]: must be an object"},
        BadCase{"a tune without tempo", R"({"beats": 8})", "tempo: missing field"},
        BadCase{
            "a tune of an unknown instrument",
            TUNE(
                R"("patterns": {"p": [["A4", 0, 1]]}, "tracks": [{"instrument": "x", "sequence": []}])"),
            "tracks[0].instrument: no instrument is named \"x\""},
        BadCase{
            "a tune of an unknown pattern",
            TUNE(
                R"("patterns": {}, "tracks": [{"instrument": "k", "sequence": [{"pattern": "p", "beat": 0}]}])"),
            "tracks[0].sequence[0].pattern: no pattern is named \"p\""},
        BadCase{"a note that is no note", TUNE(R"("patterns": {"p": [["A4", 0]]}, )" PLAY),
                "patterns.p[0]: must be a note [pitch, beat, beats]"},
        BadCase{"a note of no pitch", TUNE(R"("patterns": {"p": [["Z4", 0, 1]]}, )" PLAY),
                "patterns.p[0][0]: must be a pitch"},
        BadCase{"a note of zero beats", TUNE(R"("patterns": {"p": [["A4", 0, 0]]}, )" PLAY),
                "patterns.p[0][2]: must be a number of beats from 0.01 to 64 (is 0)"},
        BadCase{"a note past the tune's end", TUNE(R"("patterns": {"p": [["A4", 9, 1]]}, )" PLAY),
                "tracks[0].sequence[0]: places note 0 at beat 9, past the tune's 8 beats"},
        BadCase{
            "a transpose out of hearing",
            TUNE(
                R"("patterns": {"p": [["A8", 0, 1]]}, "tracks": [{"instrument": "k", "sequence": [{"pattern": "p", "beat": 0, "transpose": 24}]}])"),
            "tracks[0].sequence[0]: transposes note 0 to 28160.0 Hz"},
        BadCase{"a layer with a pitch",
                R"({"tempo": 120, "beats": 8, "instruments": {"k": [{"wave": "sine", "pitch": 3}]},
                    "patterns": {"p": [["A4", 0, 1]]}, )" PLAY "}",
                "instruments.k[0].pitch: unknown field: an instrument's layer takes wave, ratio"},
        BadCase{"a tune longer than a minute",
                R"({"tempo": 30, "beats": 40, "instruments": {}, "patterns": {}, "tracks": []})",
                "beats: make 80.0 seconds at this tempo; a tune lasts at most 60 seconds"},
        BadCase{
            "a loop's note longer than the loop",
            R"({"tempo": 120, "beats": 2, "loop": true, "instruments": {"k": [{"wave": "sine"}]},
                    "patterns": {"p": [["A4", 0, 3]]}, )" PLAY "}",
            "(root): a note at 0.000 s sounds for 1.550 s (length + release), longer than the loop "
            "of "
            "1.000 s"}));

#undef PART
#undef TUNE
#undef PLAY

TEST(SoundRecipe, EveryErrorOfAFileIsListedInOnePass) {
    ContentErrors errors;
    // Four mistakes at two depths: two values out of range at the top, and a missing and an
    // unknown field inside the part. The reader has to go on after each one for the later ones to
    // be listed.
    Parse(R"({"length": 0, "gain": 2, "parts": [{"wave": "sine", "length": 0.1, "x": 1}]})",
          errors);
    EXPECT_TRUE(errors.Contains("length: must be"));
    EXPECT_TRUE(errors.Contains("gain: must be"));
    EXPECT_TRUE(errors.Contains("parts[0].pitch: missing field"));
    EXPECT_TRUE(errors.Contains("parts[0].x: unknown field"));
}

// Two notes of a pattern played twice, once a fifth up, on an instrument of two layers.
TEST(SoundRecipe, ATunesNotesBecomePartsInSeconds) {
    ContentErrors errors;
    // A beat lasts 60 / 120 = 0.5 s. A note is written as pitch, beat, beats and, if wanted, a
    // gain: the second starts at beat 1.5, lasts half a beat and has gain 0.5.
    auto d = Parse(R"({
        "tempo": 120, "beats": 8, "loop": true, "gain": 0.5,
        "instruments": {"bell": [
            {"wave": "sine", "gain": 0.8, "envelope": {"release": 0.2}},
            {"wave": "triangle", "ratio": 2, "gain": 0.5}]},
        "patterns": {"two": [["A4", 0, 1], ["C5", 1.5, 0.5, 0.5]]},
        "tracks": [{"instrument": "bell", "gain": 0.5, "sequence": [
            {"pattern": "two", "beat": 0}, {"pattern": "two", "beat": 4, "transpose": 7, "gain": 0.5}]}]
        })",
                   errors);
    ASSERT_TRUE(d) << errors.List()[0].Text();
    EXPECT_FLOAT_EQ(d->lengthSeconds, 4.0f) << "8 beats at 120 a minute";
    EXPECT_TRUE(d->loop);
    // The count is checked before the loop below indexes the parts up to 7.
    ASSERT_EQ(d->parts.size(), 8u) << "2 notes, 2 uses, 2 layers";
    struct Want {
        float hz, start, length, gain;
        Wave wave;
    };
    // Seven semitones up multiply a pitch by 2^(7/12), about 1.498, so A4 becomes roughly 659.26
    // Hz.
    const double fifth = std::exp2(7 / 12.0);
    // The order is by use of the pattern, then by note, then by layer. A part's gain is the
    // product of layer, track, note and use: the seventh has 0.8 * 0.5 * 0.5 * 0.5 = 0.1. The
    // tune's own gain of 0.5 is not multiplied in. That part starts at beat 4 + 1.5 = 5.5, which
    // is 2.75 s, and lasts 0.25 s. The second layer's ratio of 2 doubles the pitch of the first.
    const Want want[] = {
        {440, 0, 0.5f, 0.8f * 0.5f, Wave::Sine},
        {880, 0, 0.5f, 0.5f * 0.5f, Wave::Triangle},
        {523.251f, 0.75f, 0.25f, 0.8f * 0.5f * 0.5f, Wave::Sine},
        {1046.50f, 0.75f, 0.25f, 0.5f * 0.5f * 0.5f, Wave::Triangle},
        {float(440 * fifth), 2, 0.5f, 0.8f * 0.5f * 0.5f, Wave::Sine},
        {float(880 * fifth), 2, 0.5f, 0.5f * 0.5f * 0.5f, Wave::Triangle},
        {float(523.251 * fifth), 2.75f, 0.25f, 0.8f * 0.5f * 0.5f * 0.5f, Wave::Sine},
        {float(1046.50 * fifth), 2.75f, 0.25f, 0.5f * 0.5f * 0.5f * 0.5f, Wave::Triangle},
    };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The wanted pitches are rounded to a few decimals, so they are compared with a small
        // tolerance and not as equal floats.
        EXPECT_NEAR(d->parts[i].pitchHz, want[i].hz, 0.05);
        EXPECT_FLOAT_EQ(d->parts[i].startSeconds, want[i].start);
        EXPECT_FLOAT_EQ(d->parts[i].lengthSeconds, want[i].length);
        EXPECT_FLOAT_EQ(d->parts[i].gain, want[i].gain);
        EXPECT_EQ(d->parts[i].wave, want[i].wave);
    }
    // The 0.2 comes from the first layer, whose envelope gives a release and leaves the other
    // fields out.
    EXPECT_FLOAT_EQ(d->parts[0].envelope.releaseSeconds, 0.2f) << "the layer's own envelope";
}

TEST(SoundRecipe, APatternNeverPlayedIsAWarning) {
    ContentErrors errors;
    auto d = Parse(R"({"tempo": 120, "beats": 4, "instruments": {"k": [{"wave": "sine"}]},
        "patterns": {"p": [["A4", 0, 1]], "spare": [["B4", 0, 1]]},
        "tracks": [{"instrument": "k", "sequence": [{"pattern": "p", "beat": 0}]}]})",
                   errors);
    // A warning does not refuse the recipe: the tune is still returned, and the message is looked
    // up with HasWarning.
    EXPECT_TRUE(d);
    EXPECT_TRUE(errors.HasWarning("patterns: warning: the pattern \"spare\" is never played"));
}

// Gives a test a content folder on disk with an empty or reused sound folder in it, for loading
// recipes from real files.
class SoundFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // XDG_DATA_HOME must be set before these tests run, since a path cannot be built from a
        // null pointer. Everything the tests write or remove lies in the "content" folder below
        // it.
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        fs::create_directories(dir_ / SOUND_FOLDER);
        // Done before each test, because the tests put different files under the same path.
        ContentCache::Reload();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test loads the folder. A file of the same name is overwritten.
        std::ofstream(dir_ / SOUND_FOLDER / name) << text;
    }
    fs::path dir_;
};

TEST_F(SoundFolder, IsReadInNameOrderLeavingOutABadFileAfterItsErrors) {
    const char* good =
        R"({"length": 0.2, "parts": [{"wave": "sine", "pitch": 440, "length": 0.1}]})";
    // The file "b" is written before "a", so the expected order can't come from the order in which
    // they were made.
    Write("b.json", good);
    Write("a.json", good);
    Write("c.json", R"({"length": 0.2})");
    // A file that is no .json is passed over without an error, which the count of one at the end
    // confirms.
    Write("notes.txt", "not a recipe");
    ContentErrors errors;
    std::vector<SoundDef> defs = LoadSoundRecipes(dir_.string(), errors);
    // The size is checked first, as the next lines index both entries. Their names are the file
    // names without the extension.
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].name, "a");
    EXPECT_EQ(defs[1].name, "b");
    EXPECT_TRUE(errors.Contains("sounds/c.json: parts: missing field"));
    // The one error belongs to c.json; it costs that file its place in the result but not the two
    // good ones.
    EXPECT_EQ(errors.Count(), 1u);
}

TEST_F(SoundFolder, MissingIsAnError) {
    // SetUp has just made the folder, so it has to be removed again; the content folder around it
    // stays.
    fs::remove_all(dir_ / SOUND_FOLDER);
    ContentErrors errors;
    EXPECT_TRUE(LoadSoundRecipes(dir_.string(), errors).empty());
    ASSERT_FALSE(errors.Empty());
    // With no file to name, the error stands under the folder itself, and the result is an empty
    // list.
    EXPECT_TRUE(errors.Contains("sounds: (root): missing folder")) << errors.List()[0].Text();
}

}  // namespace
