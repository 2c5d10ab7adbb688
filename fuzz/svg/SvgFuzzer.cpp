// An SVG's root tag through the content check, on a content folder that holds this one SVG.
// Input: the SVG file's bytes. A readable root gives a size the renderer can use; anything
// else is one error naming the file, never a crash.
#include "fuzz/FuzzSupport.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>

namespace fs = std::filesystem;

namespace {

// The art check as a start registers it: every SVG's size and nine-slice border.
const fs::path& Setup() {
    static fs::path dir = [] {
        fs::path d = whfuzz::ScratchDir("svg") / "content";
        fs::create_directories(d / "art");
        whfuzz::QuietLog();
        wh::AddContentValidator("art", [](const std::string& folder, wh::ContentErrors& errors) {
            std::vector<std::pair<std::string, std::string>> bad;
            int n = wh::ArtCache::ValidateFolder(folder, bad);
            for (auto& [file, reason] : bad) errors.Add(file, "svg", reason);
            return std::to_string(n) + " SVG files";
        });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Setup();
    fs::path svg = dir / "art" / "piece.svg";
    whfuzz::WriteFile(svg, std::string(reinterpret_cast<const char*>(data), size));
    wh::ContentErrors errors = wh::CheckContent(dir.string());
    whfuzz::Require(errors.Count() <= 1, "one SVG gives at most one error");
    wh::SvgInfo info;
    std::string error;
    bool ok = wh::ArtCache::ReadSvgInfo(svg.string(), info, error);
    whfuzz::Require(ok == errors.Empty(), "the check and the loader agree");
    if (!ok) {
        whfuzz::Require(error.find("piece.svg") != std::string::npos, "the error names the file");
        return 0;
    }
    whfuzz::Require(
        info.width >= 1 && info.width <= 8192 && info.height >= 1 && info.height <= 8192,
        "a size the renderer can use");
    const auto& b = info.border;
    whfuzz::Require(b.left >= 0 && b.right >= 0 && b.top >= 0 && b.bottom >= 0 &&
                        b.left + b.right <= info.width + 1 && b.top + b.bottom <= info.height + 1,
                    "a border inside the sprite");
    return 0;
}
