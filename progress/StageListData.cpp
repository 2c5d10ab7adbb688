/*
 * Turns stages.json into a StageListData and checks it on the way. Load gathers the template ids
 * and font characters once as a Known, then passes them down through ReadBlock and ReadStage to
 * the id and theme checks. Problems are reported through the JSON nodes into one ContentErrors
 * while reading goes on, so a single run can report several, and the result may be partly filled.
 * Cached and CachedLogged put Load behind wh::ContentCache. The theme check asks a process-wide
 * letter rule, which has to be set before the reading.
 */
#include "progress/StageListData.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace wordhook {
namespace {
const char* const FILE_NAME = "stages.json";
const char* const FONT_CHARACTERS_FILE = "font_characters.txt";

// The ids a template folder (content/hooks) defines: one per template file, its name without
// ".json". nullopt while the folder does not exist (the catalogue alone is checked then).
std::optional<std::set<std::string>> TemplateIds(const std::string& contentDir,
                                                 const std::string& folder) {
    fs::path dir = fs::path(contentDir) / folder;
    std::error_code ec;
    // With the error_code overload a failed query does not throw: it counts as no folder, and the
    // ids are then checked for form only.
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::set<std::string> ids;
    for (const std::string& file : wh::FilesIn(dir.string(), ".json"))
        ids.insert(fs::path(file).stem().string());
    return ids;
}

// What the checks compare against, gathered once per Load. An absent member turns its check off; a
// set that is present but empty refuses every id.
struct Known {
    std::optional<std::set<std::string>> hooks, stars;
    std::optional<std::u32string> fontCharacters;  // what the browser's font is cut down to
};

// The characters of font_characters.txt (line breaks aside): the browser build ships the
// font with these glyphs only. nullopt without the file.
std::optional<std::u32string> FontCharacters(const std::string& contentDir) {
    // Binary mode keeps the bytes as stored on each platform, which is why the loop below drops
    // carriage returns as well as line feeds.
    std::ifstream in(fs::path(contentDir) / FONT_CHARACTERS_FILE, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u32string chars;
    for (char32_t c : wh::DecodeUtf8(text))
        if (c != U'\n' && c != U'\r') chars += c;
    return chars;
}

// The one letter rule, built on first use, so it can be set at any point of start-up. An empty
// function stands for the default rule.
StageListData::LetterRule& Rule() {
    static StageListData::LetterRule rule;
    return rule;
}

bool HasLetterTemplate(char32_t c) {
    return Rule() ? Rule()(c) : wh::IsLetter(c);
}

// "hook_" followed by lower-case letters, digits and underscores.
bool IsTemplateId(const std::string& id, const std::string& prefix) {
    // The size test also refuses the bare prefix: "hook_" fails, "hook_peg" passes, and "hook_Peg"
    // fails below at the capital P.
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        char c = id[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// A malformed id returns before the lookup, so an id gets one error at most. The error is put on
// the stage node under the field's name.
void CheckId(const wh::JsonNode& stage, const char* field, const std::string& id,
             const std::string& prefix, const std::optional<std::set<std::string>>& known,
             const char* folder) {
    if (!IsTemplateId(id, prefix)) {
        stage.FieldError(field,
                         wh::Quoted(id) + " is not a template id of the form " + prefix + "<name>");
        return;
    }
    if (known && !known->count(id))
        stage.FieldError(
            field, "unknown template id " + wh::Quoted(id) + " (not in content/" + folder + ")");
}

// Every character of the theme as the play scene shows it gets a panel when it has a letter
// template; the others are skipped, which is worth a warning unless they are spaces.
// A character the browser's font does not keep is an error: it would show there as a blank.
void CheckThemeLetters(const wh::JsonNode& node, const std::string& theme, const Known& known) {
    // Counts every occurrence, while the two lists hold each character once. Under the default
    // rule "A1B1" gives 2 letters and one skipped entry, "1", so it earns a warning; "11" gives 0
    // letters and an error.
    int letters = 0;
    std::vector<std::string> skipped, outsideFont;
    // The check runs on the upper-cased form for this device's language, not on the authored text,
    // so a character has to pass in the form it takes there.
    for (const std::string& c : wh::UpperCaseCharacters(theme, wh::DeviceLanguage())) {
        char32_t cp = wh::DecodeUtf8(c).front();
        if (known.fontCharacters && !wh::IsWhiteSpace(cp) &&
            known.fontCharacters->find(cp) == std::u32string::npos &&
            std::find(outsideFont.begin(), outsideFont.end(), c) == outsideFont.end())
            outsideFont.push_back(c);
        // Independent of the font test above: a character can be outside the font and still count
        // as a letter, or end up in both lists.
        if (HasLetterTemplate(cp))
            ++letters;
        else if (!wh::IsWhiteSpace(cp) &&
                 std::find(skipped.begin(), skipped.end(), c) == skipped.end())
            skipped.push_back(c);
    }
    for (const std::string& c : outsideFont)
        node.Error("theme " + wh::Quoted(theme) + ": " + wh::Quoted(c) + " is not in " +
                   FONT_CHARACTERS_FILE + ", the characters the browser's font keeps");
    // This error replaces the warning about skipped characters, which would add nothing when no
    // character gets a panel.
    if (letters == 0) {
        node.Error("theme " + wh::Quoted(theme) +
                   " has no letter with a letter template: no panel, the stage cannot be cleared");
        return;
    }
    if (skipped.empty()) return;
    std::string list;
    for (const std::string& c : skipped) list += (list.empty() ? "" : ", ") + wh::Quoted(c);
    node.Warning("theme " + wh::Quoted(theme) + ": " + list +
                 (skipped.size() == 1 ? " gets" : " get") + " no panel (no letter template)");
}

// Always returns a stage; what could not be read stays empty, and the errors tell the caller.
StageData ReadStage(const wh::JsonNode& node, const Known& known) {
    StageData d;
    if (!node.Valid()) return d;
    if (!node.Json().is_object()) {
        node.Error("must be an object with theme and hookTemplate");
        return d;
    }
    if (auto theme = node.Field("theme"); theme.Valid()) {
        if (!theme.Json().is_string())
            theme.AsString();  // reports the wrong type
        else if (theme.Json().get<std::string>().empty())
            theme.Error("empty theme");
        else {
            // Stored before the check, so a theme that fails it is still in the result.
            d.theme = theme.Json().get<std::string>();
            CheckThemeLetters(theme, d.theme, known);
        }
    }
    // The id is kept even when CheckId refuses it; only the error list shows the refusal.
    if (auto hook = node.String("hookTemplate")) {
        CheckId(node, "hookTemplate", *hook, "hook_", known.hooks, "hooks");
        d.hookTemplate = *hook;
    }
    // No star: the field absent, null or empty.
    if (node.HasValue("starTemplate")) {
        // An empty text must not reach CheckId, which would refuse it as malformed although it
        // means no star.
        auto star = node.String("starTemplate", true);
        if (star && !star->empty()) {
            CheckId(node, "starTemplate", *star, "star_", known.stars, "stars");
            d.starTemplate = *star;
        }
    }
    return d;
}

// A wrong "stages" member still gives a block of nine empty stages. Load appends it, so the blocks
// after it keep their index and with it their stage ids.
StageBlock ReadBlock(const wh::JsonNode& node, const Known& known) {
    StageBlock b;
    wh::JsonNode stages = node.Array("stages");
    if (!stages.Valid()) return b;
    if (stages.Size() != 9) {
        stages.Error("a block holds exactly nine stages, not " + std::to_string(stages.Size()));
        return b;
    }
    for (int i = 0; i < 9; ++i) *b.GetStageData(i) = ReadStage(stages.At(size_t(i)), known);
    return b;
}
}  // namespace

// A field added to StageData has to be added here too, or it stays behind in the exchange.
void StageData::Swap(StageData& other) {
    std::swap(theme, other.theme);
    std::swap(hookTemplate, other.hookTemplate);
    std::swap(starTemplate, other.starTemplate);
}

// The array maps cell 0 to stage1 and cell 8 to stage9; its order fixes the stage ids.
const StageData* StageBlock::GetStageData(int id) const {
    const StageData* cells[] = {&stage1, &stage2, &stage3, &stage4, &stage5,
                                &stage6, &stage7, &stage8, &stage9};
    return id >= 0 && id < 9 ? cells[id] : nullptr;
}

// The cast to const selects the other overload; without it this would call itself without end.
// Casting const away again is sound because the block itself is not const here.
StageData* StageBlock::GetStageData(int id) {
    return const_cast<StageData*>(static_cast<const StageBlock*>(this)->GetStageData(id));
}

// Id 22 gives block 2, cell 4. The pointer leads into stageBlocks, so it holds only while the
// catalogue lives and that vector is unchanged.
const StageData* StageListData::GetStageData(int stageId) const {
    int block = stageId / 9;  // truncates toward zero: −1…−8 land in block 0 with a negative cell
    if (block < 0 || block >= int(stageBlocks.size())) {
        wh::Log::Error("stage catalogue: no stage {} (the catalogue has {} blocks)", stageId,
                       stageBlocks.size());
        return nullptr;
    }
    return stageBlocks[size_t(block)].GetStageData(stageId % 9);
}

// Never returns null: a file that cannot be read or has the wrong root gives an empty catalogue,
// so callers must look at `errors`.
std::shared_ptr<StageListData> StageListData::Load(const std::string& contentDir,
                                                   wh::ContentErrors& errors) {
    auto data = std::make_shared<StageListData>();
    auto doc = wh::ReadJsonFile((fs::path(contentDir) / FILE_NAME).string(), FILE_NAME, errors);
    if (!doc) return data;
    // The node takes the document's address, so `doc` has to outlive the root and the nodes taken
    // from it.
    wh::JsonNode root(&*doc, "(root)", FILE_NAME, &errors);
    if (!doc->is_object()) {
        root.Error("must be an object with stageBlocks and currentStageData");
        return data;
    }
    Known known{TemplateIds(contentDir, "hooks"), TemplateIds(contentDir, "stars"),
                FontCharacters(contentDir)};
    wh::JsonNode blocks = root.Array("stageBlocks");
    if (blocks.Valid() && blocks.Size() == 0)
        blocks.Error("the catalogue needs at least one block");
    for (size_t i = 0; i < blocks.Size(); ++i) {
        wh::JsonNode b = blocks.At(i);
        if (!b.Json().is_object()) {
            b.Error("must be an object with \"stages\"");
            continue;
        }
        data->stageBlocks.push_back(ReadBlock(b, known));
    }
    if (wh::JsonNode cur = root.Object("currentStageData"); cur.Valid())
        data->currentStageData = ReadStage(cur, known);
    return data;
}

}  // namespace wordhook

namespace wordhook {

std::shared_ptr<StageListData> StageListData::Cached(const std::string& contentDir,
                                                     wh::ContentErrors* errors) {
    return wh::ContentCache::Get<StageListData>(
        contentDir, FILE_NAME, [&](wh::ContentErrors& e) { return Load(contentDir, e); }, errors);
}

std::shared_ptr<StageListData> StageListData::CachedLogged(const std::string& contentDir) {
    return wh::ContentCache::GetLogged<StageListData>(
        contentDir, FILE_NAME, [&](wh::ContentErrors& e) { return Load(contentDir, e); });
}

// Affects later readings only; a catalogue already read is not checked again.
void StageListData::SetLetterRule(LetterRule rule) {
    Rule() = std::move(rule);
}

}  // namespace wordhook
