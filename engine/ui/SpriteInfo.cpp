/*
 * Finds a sprite's natural size and nine-slice border without drawing it. GetSpriteInfo asks the
 * registered sizes first, then the cache, and then resolves the path and calls the installed
 * provider or the file reader. The file reader parses either an SVG's start tag or a PNG's first
 * bytes. All lookups share one process-wide cache with no locking, so calls must not overlap
 * across threads.
 */
#include "engine/ui/SpriteInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace wh {
namespace {

// Both maps are keyed by the path as the caller wrote it, whereas the provider receives the
// resolved path. Two spellings of one file therefore get separate entries.
struct SpriteCache {
    std::map<std::string, SpriteInfo> entries;
    std::map<std::string, SpriteInfo> known;  // generated art: no file to read
    std::function<SpriteInfo(const std::string&)> provider;
};

SpriteCache& Cache() {
    static SpriteCache c;
    return c;
}

// The value of `name="…"` (or single quotes) in a start tag; a preceding space keeps
// "width" from matching "stroke-width".
bool Attribute(const std::string& tag, const char* name, std::string& out) {
    std::string key = name;
    // Keeps searching after a false match: for "width" in `<svg stroke-width="2" width="48">` the
    // first hit follows a hyphen and is skipped, and the second yields 48. An unclosed quote ends
    // the search with false.
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + key.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t end = tag.find(tag[i], i + 1);
        if (end == std::string::npos) return false;
        out = tag.substr(i + 1, end - i - 1);
        return true;
    }
    return false;
}

// Reads the leading number, so "24px" gives 24. Text without one, negative values, infinity and
// NaN become 0, which lets ReadSvg fall back to the viewBox.
float Length(const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(f) || f < 0) return 0;
    return f;  // "px" and unit-less; other units are not used by our art
}

SpriteInfo ReadSvg(std::ifstream& in) {
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    SpriteInfo info;
    size_t at = text.find("<svg");
    if (at == std::string::npos) return info;
    size_t close = text.find('>', at);
    // Limits the search to the root tag, so attributes of inner shapes can't be mistaken for the
    // image's size.
    std::string tag = text.substr(at, close == std::string::npos ? std::string::npos : close - at);
    std::string v;
    if (Attribute(tag, "width", v)) info.width = Length(v);
    if (Attribute(tag, "height", v)) info.height = Length(v);
    // One missing side is enough to replace both. With no width, viewBox="0 0 48 24" gives 48 by
    // 24; the first two numbers are read just to get past them.
    if ((info.width <= 0 || info.height <= 0) && Attribute(tag, "viewBox", v)) {
        std::istringstream vb(v);
        float x, y, w, h;
        if (vb >> x >> y >> w >> h) info.width = w, info.height = h;
    }
    if (Attribute(tag, "data-slice", v)) {
        std::istringstream b(v);
        Border br;
        // All four numbers must parse, otherwise the border keeps its default.
        if (b >> br.left >> br.top >> br.right >> br.bottom) info.border = br;
    }
    info.found = info.width > 0 && info.height > 0;
    return info;
}

// A PNG starts with an 8-byte signature, then the IHDR chunk: length at byte 8, type at 12, width
// at 16 and height at 20. Hence 24 bytes suffice, and a shorter file counts as not found.
SpriteInfo ReadPng(std::ifstream& in) {
    unsigned char h[24];
    SpriteInfo info;
    if (!in.read(reinterpret_cast<char*>(h), 24)) return info;
    static const unsigned char SIG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(h, SIG, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return info;
    // PNG stores integers with the high byte first; bytes 0, 0, 2, 128 make 640. Widening before
    // the shift keeps a high top byte out of the sign bit.
    auto be32 = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    info.width = float(be32(h + 16));
    info.height = float(be32(h + 20));
    info.found = info.width > 0 && info.height > 0;
    return info;
}

}  // namespace

// An empty path, one starting with a slash, or a call without a runtime comes back unchanged. With
// the folder "content", "ui/a.svg" becomes "content/ui/a.svg".
std::string ResolveContentPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || !Runtime::Exists()) return path;
    const std::string& dir = Runtime::Get().Config().contentDir;
    return dir.empty() ? path : dir + "/" + path;
}

SpriteInfo ReadSpriteInfoFromFile(const std::string& resolved) {
    std::ifstream in(resolved, std::ios::binary);
    if (!in) return {};
    // The ending is compared exactly, in lower case; files with other endings are read as SVG.
    bool png = resolved.size() > 4 && resolved.compare(resolved.size() - 4, 4, ".png") == 0;
    return png ? ReadPng(in) : ReadSvg(in);
}

SpriteInfo GetSpriteInfo(const std::string& path) {
    auto& c = Cache();
    // Checked before the cache, so a registered size wins even over a path that was already read.
    if (auto it = c.known.find(path); it != c.known.end()) return it->second;
    if (auto it = c.entries.find(path); it != c.entries.end()) return it->second;
    std::string resolved = ResolveContentPath(path);
    SpriteInfo info = c.provider ? c.provider(resolved) : ReadSpriteInfoFromFile(resolved);
    if (!info.found) Log::Warning("sprite \"{}\" has no readable size", path);
    // Failures are cached too, so a bad path warns once rather than at each layout. A file that
    // appears or changes later isn't reread until the cache is cleared.
    c.entries[path] = info;
    return info;
}

void SetKnownSpriteInfo(const std::string& path, SpriteInfo info) {
    Cache().known[path] = info;
}

void ForgetKnownSpriteInfo() {
    Cache().known.clear();
}

void SetSpriteInfoProvider(std::function<SpriteInfo(const std::string&)> provider) {
    Cache().provider = std::move(provider);
    // The cached sizes came from the previous reader. Sizes in known stay, since no reader
    // produced them.
    Cache().entries.clear();
}

}  // namespace wh
