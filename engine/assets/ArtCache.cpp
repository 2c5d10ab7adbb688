#include "engine/assets/ArtCache.h"

#include "engine/assets/ArtPool.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteInfo.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace wh {
namespace {
std::vector<std::string> g_readDirs;
std::string g_writeDir;
std::string g_contentDir = "content";
bool g_loadPixels = false;
std::map<std::string, std::shared_ptr<Sprite>> g_sprites;
uint32_t g_generation = 1;                              // bumped whenever g_sprites is emptied
std::map<std::string, std::shared_ptr<ArtJob>> g_jobs;  // by PNG name; main thread only
std::map<std::string, std::string> g_generated;         // generated art: path → SVG text

// The PNGs whose pixels the first frame took, kept for the next start (RememberFirstFrame).
struct DrawnArt {
    std::string png;
    int width = 0, height = 0;
};
std::vector<DrawnArt> g_firstFrame;
bool g_firstFrameOver = false;
std::string g_rememberedText;  // the list as the last start wrote it
constexpr const char* FIRST_FRAME_FILE = "first-frame-art.txt";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Index of the first element's '<' after the XML declaration, comments, a doctype and
// whitespace; npos when the prologue never ends.
size_t SkipPrologue(const std::string& text) {
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a UTF-8 byte order mark
    for (;;) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const char* close = text.compare(i, 2, "<?") == 0          ? "?>"
                            : text.compare(i, 4, "<!--") == 0      ? "-->"
                            : text.compare(i, 9, "<!DOCTYPE") == 0 ? ">"
                                                                   : nullptr;
        if (!close) return i;
        size_t from = i + 2;
        // A doctype's internal subset may hold '>' of its own.
        if (close[0] == '>' && text.find('[', i) < text.find('>', i)) from = text.find(']', i);
        size_t end = from == std::string::npos ? from : text.find(close, from);
        if (end == std::string::npos) return end;
        i = end + std::strlen(close);
    }
}

// The attributes of the root <svg> tag, read by hand in one pass: a regex per attribute
// recursed once per character of a value and overflowed the stack on long ones. Empty
// `why` with false means there is no <svg> root at all.
bool RootAttributes(const std::string& text, std::map<std::string, std::string>& attrs,
                    std::string& why) {
    size_t i = SkipPrologue(text);
    if (i == std::string::npos || text.compare(i, 4, "<svg") != 0 || i + 4 >= text.size() ||
        !(IsSpace(text[i + 4]) || text[i + 4] == '>' || text[i + 4] == '/'))
        return false;
    for (i += 4;;) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i == text.size()) return why = "the tag never closes", false;
        if (text[i] == '>' || text.compare(i, 2, "/>") == 0) return true;
        size_t nameEnd = text.find_first_of(" \t\n\r=>/", i);
        if (nameEnd == i || nameEnd == std::string::npos) return why = "a stray character", false;
        std::string name = text.substr(i, nameEnd - i);
        i = nameEnd;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i + 1 >= text.size() || text[i] != '=')
            return why = "the attribute " + name + " has no value", false;
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        size_t close = i < text.size() && (text[i] == '"' || text[i] == '\'')
                           ? text.find(text[i], i + 1)
                           : std::string::npos;
        if (close == std::string::npos)
            return why = "the value of " + name + " is not a closed quoted text", false;
        if (!attrs.emplace(name, text.substr(i + 1, close - i - 1)).second)
            return why = "the attribute " + name + " is repeated", false;
        i = close + 1;
    }
}

std::string Attribute(const std::map<std::string, std::string>& attrs, const char* name) {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
}

bool ParseLength(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    std::string unit = end ? std::string(end) : "";
    return end != s.c_str() && (unit.empty() || unit == "px") && std::isfinite(out) && out > 0;
}

std::vector<double> Numbers(const std::string& s) {
    std::vector<double> v;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
        for (char& c : tok)
            if (c == ',') c = ' ';
        std::istringstream t(tok);
        double d;
        while (t >> d) v.push_back(d);
    }
    return v;
}

std::vector<std::string> SvgFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".svg")
            out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The PNG named `name` in the first cache that has it, or "".
std::string CachedPng(const std::string& name) {
    std::error_code ec;
    for (auto& d : g_readDirs)
        if (fs::exists(fs::path(d) / name, ec)) return (fs::path(d) / name).string();
    if (!g_writeDir.empty() && fs::exists(fs::path(g_writeDir) / name, ec))
        return (fs::path(g_writeDir) / name).string();
    return {};
}

// Generated art's text as the file rsvg-convert reads: beside its PNG, written once (a
// temporary file renamed over it, so a reader never sees half of it).
bool WriteGeneratedSvg(const std::string& bytes, const std::string& file, std::string& error) {
    std::error_code ec;
    if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size()) return true;
    fs::create_directories(fs::path(file).parent_path(), ec);
    std::string tmp = file + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        error = "cannot store the generated SVG " + file;
        return false;
    }
    return true;
}

// Work on the art of one SVG, by the hash of its bytes: rasterising it when no cache has it,
// decoding it when its pixels are wanted. The job of an SVG still in the pool is shared, so
// the same art is never rasterised twice at once. nullptr and `error` naming the file when
// no folder may take its PNG. `svg` names the file (or the generated path) in errors.
std::shared_ptr<ArtJob> JobForBytes(const std::string& svg, const std::string& bytes,
                                    bool generated, bool pixels, std::string& error) {
    std::string key = ArtCache::HashKey(bytes), name = key + ".png";
    ArtPool& pool = ArtPool::Get();
    SvgInfo info;
    if (!ArtCache::ParseSvgInfo(bytes, svg, info, error)) return nullptr;
    // A job at work on this PNG is shared, and so are pixels decoded ahead of the first frame
    // (StartPreparing), of this very size.
    if (auto it = g_jobs.find(name); it != g_jobs.end()) {
        const std::shared_ptr<ArtJob>& j = it->second;
        bool working = !pool.Done(j);
        bool ahead = !working && pixels && j->ok && j->decoded && !j->rgba.empty();
        if ((working || ahead) && j->width == info.width && j->height == info.height) {
            if (pixels) pool.WantPixels(j);
            return j;
        }
    }
    auto job = std::make_shared<ArtJob>();
    job->svg = svg;
    job->width = info.width;
    job->height = info.height;
    job->decode = pixels;
    job->png = CachedPng(name);
    if (!g_writeDir.empty()) job->writePng = (fs::path(g_writeDir) / name).string();
    if (job->png.empty()) {
        if (job->writePng.empty()) {
            error = "no cache folder to rasterise " + svg + " into";
            return nullptr;
        }
        job->png = job->writePng;
        job->rasterise = true;
    } else if (!pixels) {
        job->done = true;  // nothing to do: a cache has it and nobody wants pixels yet
        return job;
    }
    // rsvg-convert reads files: generated art gets one (also for a damaged PNG made again).
    if (generated && !g_writeDir.empty()) {
        job->generated = svg;
        job->svg = (fs::path(g_writeDir) / (key + ".svg")).string();
        if (!WriteGeneratedSvg(bytes, job->svg, error)) return nullptr;
    }
    g_jobs[name] = job;
    pool.Submit(job, pixels);  // what a frame will draw goes before the rest
    return job;
}

// JobForBytes of a content file, or of generated art by its path.
std::shared_ptr<ArtJob> JobFor(const std::string& svg, bool pixels, std::string& error) {
    if (const std::string* text = ArtCache::GeneratedSvg(svg))
        return JobForBytes(svg, *text, true, pixels, error);
    std::string bytes;
    if (!ReadContentFile(svg, bytes)) {
        error = "cannot read the SVG " + svg;
        return nullptr;
    }
    return JobForBytes(svg, bytes, false, pixels, error);
}

// Logs every failure nobody reported yet and forgets finished jobs. Main thread.
void ReportFailures() {
    ArtPool& pool = ArtPool::Get();
    for (auto it = g_jobs.begin(); it != g_jobs.end();) {
        if (!pool.Done(it->second)) {
            ++it;
            continue;
        }
        ArtJob& job = *it->second;
        if (!job.ok && !job.reported) Log::Error("{}", job.error);
        job.reported = true;
        it = g_jobs.erase(it);
    }
}

// A texture's pixels from a job: they are waited for when first drawn, and a failure is
// logged then, naming the file.
class JobPixels : public PendingPixels {
  public:
    explicit JobPixels(std::shared_ptr<ArtJob> job) : job_(std::move(job)) {}
    bool Take(int, int, std::vector<uint8_t>& rgba) override {
        ArtPool::Get().WantPixels(job_);
        ArtPool::Get().Wait(job_);
        if (!job_->ok) {
            if (!job_->reported) Log::Error("{}", job_->error);
            job_->reported = true;
            return false;
        }
        rgba = std::move(job_->rgba);
        if (!g_firstFrameOver) g_firstFrame.push_back({job_->png, job_->width, job_->height});
        return true;
    }

  private:
    std::shared_ptr<ArtJob> job_;
};

// Pixels of a plain PNG under the content folder, decoded by the pool.
std::shared_ptr<Texture> DeferredPng(const std::string& full, int w, int h) {
    auto job = std::make_shared<ArtJob>();
    job->png = full;
    job->width = w;
    job->height = h;
    job->decode = true;
    ArtPool::Get().Submit(job, true);
    return Texture::Deferred(w, h, full, std::make_shared<JobPixels>(job));
}
}  // namespace

#ifndef WORDHOOK_ART_CACHE
#define WORDHOOK_ART_CACHE ""
#endif

std::string ArtCache::BuildCacheDir() {
    return WORDHOOK_ART_CACHE;
}

void ArtCache::Configure(std::vector<std::string> readDirs, std::string writeDir) {
    g_readDirs = std::move(readDirs);
    g_writeDir = std::move(writeDir);
}

std::string ArtCache::HashKey(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof(buf), "%016llx", (unsigned long long)h);
    return buf;
}

bool ArtCache::ReadSvgInfo(const std::string& path, SvgInfo& info, std::string& error) {
    std::string text;
    if (!ReadContentFile(path, text)) {
        error = "cannot read the SVG " + path;
        return false;
    }
    return ParseSvgInfo(text, path, info, error);
}

bool ArtCache::ParseSvgInfo(const std::string& text, const std::string& path, SvgInfo& info,
                            std::string& error) {
    std::map<std::string, std::string> tag;
    std::string why;
    if (!RootAttributes(text, tag, why)) {
        error = why.empty() ? "the SVG " + path + " has no <svg> element"
                            : "the SVG " + path + " has a malformed <svg> tag: " + why;
        return false;
    }
    double w = 0, h = 0;
    bool hasW = ParseLength(Attribute(tag, "width"), w),
         hasH = ParseLength(Attribute(tag, "height"), h);
    if (!hasW || !hasH) {
        auto vb = Numbers(Attribute(tag, "viewBox"));
        if (vb.size() != 4 || vb[2] <= 0 || vb[3] <= 0) {
            error = "the SVG " + path + " needs width and height in pixels (or a viewBox)";
            return false;
        }
        w = vb[2];
        h = vb[3];
    }
    if (w > 8192 || h > 8192) {
        error = "the SVG " + path + " is larger than 8192 pixels";
        return false;
    }
    if (std::lround(w) < 1 || std::lround(h) < 1) {  // nothing to rasterise or lay out
        error = "the SVG " + path + " is smaller than one pixel";
        return false;
    }
    info.width = int(std::lround(w));
    info.height = int(std::lround(h));
    std::string slice = Attribute(tag, "data-slice");
    if (!slice.empty()) {
        auto v = Numbers(slice);  // left, top, right, bottom
        bool ok = v.size() == 4;
        for (double d : v) ok = ok && std::isfinite(d) && d >= 0;
        if (!ok || v[0] + v[2] > w || v[1] + v[3] > h) {
            error = "the SVG " + path +
                    " has a bad data-slice (want LEFT TOP RIGHT BOTTOM within its size)";
            return false;
        }
        info.border = {float(v[0]), float(v[3]), float(v[2]), float(v[1])};
    }
    return true;
}

bool ArtCache::Rasterise(const std::string& svg, const std::string& png, int w, int h,
                         std::string& error) {
    return RasteriseSvg(svg, png, w, h, error);
}

void ArtCache::SetWorkers(int n) {
    ArtPool::Get().SetWorkers(n);
}

std::string ArtCache::PngFor(const std::string& svg, std::string& error) {
    auto job = JobFor(svg, false, error);
    if (!job) return {};
    ArtPool::Get().Wait(job);
    if (!job->ok) {
        error = job->error;
        job->reported = true;
        return {};
    }
    return job->png;
}

int ArtCache::StartPreparing(const std::string& folder) {
    // First of all, the pixels the last start's first frame drew: decoded while the window
    // opens and the content loads, they are ready when the first frame draws them.
    std::error_code ec;
    if (!g_writeDir.empty() &&
        ReadWholeFile((fs::path(g_writeDir) / FIRST_FRAME_FILE).string(), g_rememberedText)) {
        std::istringstream lines(g_rememberedText);
        DrawnArt a;
        while (lines >> a.width >> a.height && std::getline(lines >> std::ws, a.png)) {
            std::string name = fs::path(a.png).filename().string();
            if (g_jobs.count(name) || a.width <= 0 || a.height <= 0 || !fs::exists(a.png, ec))
                continue;
            auto job = std::make_shared<ArtJob>();
            job->png = a.png;
            job->width = a.width;
            job->height = a.height;
            job->decode = true;
            g_jobs[name] = job;
            ArtPool::Get().Submit(job, true);
        }
    }
    int queued = 0;
    std::vector<std::string> svgs = SvgFiles(folder), generated = GeneratedPaths();
    svgs.insert(svgs.end(), generated.begin(), generated.end());
    for (auto& svg : svgs) {
        std::string error;
        auto job = JobFor(svg, false, error);
        queued += job && job->rasterise ? 1 : 0;
    }
    return queued;
}

void ArtCache::RememberFirstFrame() {
    if (g_firstFrameOver) return;
    g_firstFrameOver = true;
    std::string text;
    for (const DrawnArt& a : g_firstFrame)
        text += std::to_string(a.width) + " " + std::to_string(a.height) + " " + a.png + "\n";
    g_firstFrame.clear();
    if (g_writeDir.empty() || text == g_rememberedText) return;
    std::error_code ec;
    fs::create_directories(g_writeDir, ec);
    fs::path file = fs::path(g_writeDir) / FIRST_FRAME_FILE, tmp = file;
    tmp += ".part";
    std::ofstream(tmp, std::ios::trunc) << text;
    fs::rename(tmp, file, ec);  // a hint only: a lost write costs the next start a wait
}

void ArtCache::PauseBackground(bool paused) {
    ArtPool::Get().PauseBackground(paused);
}

void ArtCache::FinishPreparing() {
    // Pixels decoded now would never be drawn: only the PNGs are worth the wait.
    ArtPool::Get().DropDecoding();
    ArtPool::Get().PauseBackground(false);
    // Every SVG queued at start-up gets its PNG, so the next start finds a full cache; the
    // main thread lends a hand with what no worker started yet. Pixels a texture took are
    // not decoded again for nobody.
    std::vector<std::shared_ptr<ArtJob>> jobs;
    for (auto& [name, job] : g_jobs) jobs.push_back(job);
    for (auto& job : jobs) ArtPool::Get().Wait(job, false);
    ReportFailures();
    ArtPool::Get().Stop();  // the workers are idle now: joined, not left to static destruction
}

namespace {
// Makes sure every SVG of `svgs` (files or generated paths) has a cached PNG and waits.
int PrepareList(const std::vector<std::string>& svgs, std::vector<std::string>& errors) {
    std::vector<std::shared_ptr<ArtJob>> jobs;
    for (auto& svg : svgs) {
        std::string error;
        auto job = JobFor(svg, false, error);
        if (!job)
            errors.push_back(error);
        else if (!ArtPool::Get().Done(job))
            jobs.push_back(job);
    }
    int made = 0;
    for (auto& job : jobs) {
        ArtPool::Get().Wait(job);
        if (!job->ok) {
            errors.push_back(job->error);
            job->reported = true;
        } else if (job->made) {
            ++made;
        }
    }
    return errors.empty() ? made : -1;
}

// Runs `prepare` with `outDir` as the only cache folder, then puts the folders back.
int IntoFolder(const std::string& outDir, const std::function<int()>& prepare) {
    auto savedRead = g_readDirs;
    auto savedWrite = g_writeDir;
    g_readDirs.clear();
    g_writeDir = outDir;
    int n = prepare();
    g_readDirs = savedRead;
    g_writeDir = savedWrite;
    return n;
}
}  // namespace

int ArtCache::PrepareFolder(const std::string& folder, std::vector<std::string>& errors) {
    return PrepareList(SvgFiles(folder), errors);
}

std::string ArtCache::AddGenerated(const std::string& stem, std::string svg) {
    std::string clean = stem;
    for (char& c : clean)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    std::string path = "generated/" + clean + "-" + HashKey(svg) + ".svg";
    // The UI lays sprites out by their size too: it gets this one's, as no file has it.
    SvgInfo info;
    std::string error;
    if (ParseSvgInfo(svg, path, info, error)) {
        SpriteInfo ui{true, float(info.width), float(info.height), {}};
        ui.border = {info.border.left, info.border.top, info.border.right, info.border.bottom};
        SetKnownSpriteInfo(path, ui);
    }
    g_generated[path] = std::move(svg);
    return path;
}

const std::string* ArtCache::GeneratedSvg(const std::string& path) {
    auto it = g_generated.find(path);
    return it == g_generated.end() ? nullptr : &it->second;
}

std::vector<std::string> ArtCache::GeneratedPaths() {
    std::vector<std::string> out;
    for (auto& [path, text] : g_generated) out.push_back(path);
    return out;
}

void ArtCache::ClearGenerated() {
    g_generated.clear();
    ForgetKnownSpriteInfo();
}

int ArtCache::PrepareGenerated(std::vector<std::string>& errors) {
    return PrepareList(GeneratedPaths(), errors);
}

int ArtCache::BakeGenerated(const std::string& outDir, std::vector<std::string>& errors) {
    return IntoFolder(outDir, [&] { return PrepareGenerated(errors); });
}

int ArtCache::ValidateFolder(const std::string& folder,
                             std::vector<std::pair<std::string, std::string>>& errors) {
    auto files = SvgFiles(folder);
    for (auto& svg : files) {
        SvgInfo info;
        std::string error;
        if (!ReadSvgInfo(svg, info, error))
            errors.emplace_back(fs::relative(svg, folder).string(), error);
    }
    return int(files.size());
}

int ArtCache::BakeFolder(const std::string& folder, const std::string& outDir,
                         std::vector<std::string>& errors) {
    return IntoFolder(outDir, [&] { return PrepareFolder(folder, errors); });
}

// ---- Assets ----

void Assets::SetContentDir(std::string dir) {
    g_contentDir = std::move(dir);
}
const std::string& Assets::ContentDir() {
    return g_contentDir;
}
void Assets::SetLoadPixels(bool on) {
    if (on != g_loadPixels) Clear();
    g_loadPixels = on;
}
void Assets::Clear() {
    g_sprites.clear();
    if (++g_generation == 0) g_generation = 1;
}
uint32_t Assets::Generation() {
    return g_generation;
}

std::shared_ptr<Sprite> Assets::LoadSprite(const std::string& path, std::string& error) {
    auto it = g_sprites.find(path);
    if (it != g_sprites.end()) return it->second;
    if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) {
        error = "the art path " + path + " must stay inside the content folder";
        return nullptr;
    }
    std::string full = (fs::path(g_contentDir) / path).string();
    auto s = std::make_shared<Sprite>();
    s->name = path;
    std::string ext = fs::path(path).extension().string();
    const std::string* generated = ArtCache::GeneratedSvg(path);
    if (generated) full = path;  // no file in the content folder: the text is registered
    if (ext == ".svg") {
        SvgInfo info;
        if (generated ? !ArtCache::ParseSvgInfo(*generated, path, info, error)
                      : !ArtCache::ReadSvgInfo(full, info, error))
            return nullptr;
        s->width = float(info.width);
        s->height = float(info.height);
        s->border = info.border;
        if (g_loadPixels) {
            // Sizes are known now; the pixels come from the pool and are waited for only
            // when the texture is first drawn.
            auto job = JobFor(full, true, error);
            if (!job) return nullptr;
            s->texture =
                Texture::Deferred(info.width, info.height, full, std::make_shared<JobPixels>(job));
        } else {
            s->texture = Texture::SizeOnly(info.width, info.height, full);
        }
    } else if (ext == ".png") {
        int w = 0, h = 0, n = 0;
        if (!stbi_info(full.c_str(), &w, &h, &n)) {
            error = "cannot read the image " + full;
            return nullptr;
        }
        s->width = float(w);
        s->height = float(h);
        s->texture = g_loadPixels ? DeferredPng(full, w, h) : Texture::SizeOnly(w, h, full);
    } else {
        error = "the art file " + full + " is neither .svg nor .png";
        return nullptr;
    }
    g_sprites[path] = s;
    return s;
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path, std::string& error) {
    auto s = LoadSprite(path, error);
    return s ? s->texture : nullptr;
}

}  // namespace wh
