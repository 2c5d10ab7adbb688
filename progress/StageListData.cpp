#include "progress/StageListData.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace wordhook {
namespace {
using json = nlohmann::json;
const char* const FILE_NAME = "stages.json";

// Ids a template folder (content/hooks/…) or file (content/hooks.json) defines: each file's
// name with and without the prefix, "id" texts and prefixed "name" texts at the top or in
// top-level arrays, and top-level keys that carry the prefix. nullopt while neither exists.
void IdsOfDocument(const json& j, const std::string& prefix, std::set<std::string>& ids) {
    auto take = [&](const json& o) {
        if (!o.is_object()) return;
        if (o.contains("id") && o["id"].is_string()) ids.insert(o["id"].get<std::string>());
        if (o.contains("name") && o["name"].is_string()) {
            std::string name = o["name"].get<std::string>();
            ids.insert(name.rfind(prefix, 0) == 0 ? name : prefix + name);
        }
    };
    take(j);
    if (j.is_array())
        for (auto& e : j) take(e);
    if (!j.is_object()) return;
    for (auto& [key, value] : j.items()) {
        if (key.rfind(prefix, 0) == 0) ids.insert(key);
        if (value.is_array())
            for (auto& e : value) take(e);
    }
}

std::optional<std::set<std::string>> TemplateIds(const std::string& contentDir,
                                                 const std::string& folder,
                                                 const std::string& prefix) {
    fs::path dir = fs::path(contentDir) / folder;
    fs::path single = fs::path(contentDir) / (folder + ".json");
    std::error_code ec;
    bool hasDir = fs::is_directory(dir, ec), hasFile = fs::is_regular_file(single, ec);
    if (!hasDir && !hasFile) return std::nullopt;
    std::set<std::string> ids;
    wh::ContentErrors ignored;  // the templates' own validator reports their errors
    auto read = [&](const fs::path& p) {
        if (auto j = wh::ReadJsonFile(p.string(), p.filename().string(), ignored))
            IdsOfDocument(*j, prefix, ids);
    };
    if (hasDir) {
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() != ".json") continue;
            std::string stem = e.path().stem().string();
            ids.insert(stem);
            ids.insert(stem.rfind(prefix, 0) == 0 ? stem : prefix + stem);
            read(e.path());
        }
    }
    if (hasFile) read(single);
    return ids;
}

struct Known {
    std::optional<std::set<std::string>> hooks, stars;
};

bool IsThemeWord(const std::string& s) {
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

void CheckId(const wh::JsonNode& stage, const char* field, const std::string& id,
             const std::string& prefix, const std::optional<std::set<std::string>>& known,
             const char* folder) {
    if (!std::regex_match(id, std::regex(prefix + "[a-z0-9_]+"))) {
        stage.FieldError(field,
                         "\"" + id + "\" is not a template id of the form " + prefix + "<name>");
        return;
    }
    if (known && !known->count(id))
        stage.FieldError(field,
                         "unknown template id \"" + id + "\" (not in content/" + folder + ")");
}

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
        else if (!IsThemeWord(theme.Json().get<std::string>()))
            theme.Error("theme \"" + theme.Json().get<std::string>() +
                        "\" must be letters A–Z only");
        else
            d.theme = theme.Json().get<std::string>();
    }
    if (auto hook = node.String("hookTemplate")) {
        CheckId(node, "hookTemplate", *hook, "hook_", known.hooks, "hooks");
        d.hookTemplate = *hook;
    }
    if (node.HasValue("starTemplate")) {
        if (auto star = node.String("starTemplate")) {
            CheckId(node, "starTemplate", *star, "star_", known.stars, "stars");
            d.starTemplate = *star;
        }
    }
    return d;
}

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

void StageData::Swap(StageData& other) {
    std::swap(theme, other.theme);
    std::swap(hookTemplate, other.hookTemplate);
    std::swap(starTemplate, other.starTemplate);
}

const StageData* StageBlock::GetStageData(int id) const {
    const StageData* cells[] = {&stage1, &stage2, &stage3, &stage4, &stage5,
                                &stage6, &stage7, &stage8, &stage9};
    return id >= 0 && id < 9 ? cells[id] : nullptr;
}

StageData* StageBlock::GetStageData(int id) {
    return const_cast<StageData*>(static_cast<const StageBlock*>(this)->GetStageData(id));
}

const StageData* StageListData::GetStageData(int stageId) const {
    int block = stageId / 9;  // truncates toward zero: −1…−8 land in block 0 with a negative cell
    if (block < 0 || block >= int(stageBlocks.size())) {
        wh::Log::Error("stage catalogue: no stage {} (the catalogue has {} blocks)", stageId,
                       stageBlocks.size());
        return nullptr;
    }
    return stageBlocks[size_t(block)].GetStageData(stageId % 9);
}

std::shared_ptr<StageListData> StageListData::Load(const std::string& contentDir,
                                                   wh::ContentErrors& errors) {
    auto data = std::make_shared<StageListData>();
    auto doc = wh::ReadJsonFile((fs::path(contentDir) / FILE_NAME).string(), FILE_NAME, errors);
    if (!doc) return data;
    wh::JsonNode root(&*doc, "(root)", FILE_NAME, &errors);
    if (!doc->is_object()) {
        root.Error("must be an object with stageBlocks and currentStageData");
        return data;
    }
    Known known{TemplateIds(contentDir, "hooks", "hook_"),
                TemplateIds(contentDir, "stars", "star_")};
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
