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

const char* const FILES[] = {
    "stages.json",       "settings.json",       "skins/skins.json",       "skins/fontskins.json",
    "skins/decals.json", "hooks/hook_arc.json", "stars/star_center.json", "remote_config.json"};

struct Content {
    fs::path dir;
    std::map<std::string, std::string> originals;
    std::unique_ptr<wh::Runtime> runtime;
};

// Every content type but the art (the SVG fuzzer covers that), as a start registers them.
Content& Setup() {
    static Content c = [] {
        Content s;
        s.dir = whfuzz::ScratchDir("content") / "content";
        fs::copy(WORDHOOK_SOURCE_DIR "/content", s.dir, fs::copy_options::recursive);
        for (const char* f : FILES) s.originals[f] = whfuzz::ReadFile(s.dir / f);
        whfuzz::QuietLog();
        wh::RuntimeConfig cfg;
        cfg.headless = true;
        cfg.contentDir = s.dir.string();
        s.runtime = std::make_unique<wh::Runtime>(cfg);
        using namespace wordhook;
        BaseModule::RegisterContent();
        ProgressModule::RegisterContent();
        SkinsModule::RegisterContent();
        PlayModule::RegisterContent();
        StageSelectModule::RegisterContent();
        SkinSelectModule::RegisterContent();
        UiModule::RegisterContent();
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
    auto original = c.originals.find(input.substr(0, eol));
    if (original == c.originals.end()) return -1;  // not a content file: not worth keeping
    fs::path file = c.dir / original->first;
    whfuzz::WriteFile(file, input.substr(eol + 1));
    wh::ContentErrors errors = wh::CheckContent(c.dir.string());
    for (auto& e : errors.List())
        whfuzz::Require(!e.file.empty() && !e.reason.empty(), "an error names its file and reason");
    whfuzz::WriteFile(file, original->second);
    return 0;
}
