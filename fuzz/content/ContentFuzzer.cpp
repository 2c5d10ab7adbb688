// The content check on a copy of the shipped content with one JSON file replaced.
// Input: the first line names the file ("stages.json", "skins/skins.json", …), the rest is
// its new text. The check must list errors, never crash, and the copy is restored after
// every input so inputs never depend on each other.
#include "fuzz/FuzzSupport.h"

#include "base/BaseModule.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "play/PlayModule.h"
#include "progress/ProgressModule.h"
#include "skins/SkinsModule.h"
#include "skinselect/SkinSelectModule.h"
#include "stageselect/StageSelectModule.h"
#include "ui/UiModule.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The files an input may replace, each with the check that reads it. The other checks are
// turned off for that input: they would only read the unchanged files again.
struct Target {
    const char* file;
    const char* check;
};
const Target TARGETS[] = {{"stages.json", "stages"},          {"settings.json", "settings"},
                          {"skins/skins.json", "skins"},      {"skins/fontskins.json", "skins"},
                          {"skins/decals.json", "skins"},     {"hooks/hook_arc.json", "hooks"},
                          {"stars/star_center.json", "hooks"}};
const char* const CHECKS[] = {"stages", "settings", "skins", "hooks"};

void RegisterChecks() {
    using namespace wordhook;
    BaseModule::RegisterContent();
    ProgressModule::RegisterContent();
    SkinsModule::RegisterContent();
    PlayModule::RegisterContent();
    StageSelectModule::RegisterContent();
    SkinSelectModule::RegisterContent();
    UiModule::RegisterContent();
}

struct Content {
    fs::path dir;
    std::map<std::string, std::string> originals;  // file → its shipped text
    std::unique_ptr<wh::Runtime> runtime;
};

// Every content type but the art (the SVG fuzzer covers that), as a start registers them.
Content& Setup() {
    static Content c = [] {
        Content s;
        s.dir = whfuzz::ScratchDir("content") / "content";
        fs::copy(WORDHOOK_SOURCE_DIR "/content", s.dir, fs::copy_options::recursive);
        for (const Target& t : TARGETS) s.originals[t.file] = whfuzz::ReadFile(s.dir / t.file);
        whfuzz::QuietLog();
        wh::RuntimeConfig cfg;
        cfg.headless = true;
        cfg.contentDir = s.dir.string();
        s.runtime = std::make_unique<wh::Runtime>(cfg);
        RegisterChecks();
        whfuzz::Require(wh::CheckContent(s.dir.string()).Empty(), "the shipped content passes");
        return s;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Content& c = Setup();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t eol = input.find('\n');
    if (eol == std::string::npos) return 0;
    const std::string name = input.substr(0, eol);
    const Target* target = nullptr;
    for (const Target& t : TARGETS)
        if (name == t.file) target = &t;
    if (!target) return -1;  // not a content file: not worth keeping
    for (const char* check : CHECKS)
        if (std::string(check) != target->check)
            wh::AddContentValidator(
                check, [](const std::string&, wh::ContentErrors&) { return std::string(); });
    fs::path file = c.dir / target->file;
    whfuzz::WriteFile(file, input.substr(eol + 1));
    wh::ContentErrors errors = wh::CheckContent(c.dir.string());
    for (auto& e : errors.List())
        whfuzz::Require(!e.file.empty() && !e.reason.empty(), "an error names its file and reason");
    whfuzz::WriteFile(file, c.originals[target->file]);
    RegisterChecks();
    return 0;
}
