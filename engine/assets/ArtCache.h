#pragma once
// The art pipeline: sprites and textures are SVG files under the content folder. Each is
// rasterised with rsvg-convert (an argument vector, never a shell) into a PNG named after
// the hash of the SVG's bytes, so a changed SVG gets a fresh PNG and an unchanged one is
// never rasterised twice. The build fills one cache for the shipped content; art of a
// --content folder that no cache holds is rasterised at start-up into the user's cache, in
// parallel by a bounded pool of processes off the main thread (ArtPool.h). A frame waits
// only for the pixels it draws: a sprite's texture knows its size at once and gets its
// pixels when first drawn, its PNG rasterised first if no worker got to it yet.
//
// Art may also be generated: a program composes an SVG's text (a picture made from other
// content) and registers it under a path of its own, which sprites use like any other. Its
// PNG is keyed by the hash of that text, so it is made again whenever the inputs change; the
// text is written next to the PNG when rsvg-convert needs a file.
//
// Sizes and nine-slice borders come from the SVG's root element, so they are known in
// every mode, also when nothing is rasterised: width and height (pixels; the viewBox when
// they are absent) and data-slice="LEFT TOP RIGHT BOTTOM" in the SVG's pixels (the same
// attribute the UI layer reads for layout).
#include "engine/assets/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

struct SvgInfo {
    int width = 0, height = 0;
    SliceBorder border;
};

class ArtCache {
  public:
    /// The cache the build filled for the shipped content (compiled in).
    static std::string BuildCacheDir();
    /// Folders searched for PNGs in order (the build's cache first) and the writable one.
    static void Configure(std::vector<std::string> readDirs, std::string writeDir);
    /// Reads the size and border from the root <svg> element; false and `error` naming the file.
    static bool ReadSvgInfo(const std::string& svgPath, SvgInfo& info, std::string& error);
    /// ReadSvgInfo of an SVG's text; `svgPath` only names the file in errors.
    static bool ParseSvgInfo(const std::string& text, const std::string& svgPath, SvgInfo& info,
                             std::string& error);
    /// Hex FNV-1a 64 of the file's bytes: the cache key.
    static std::string HashKey(const std::string& bytes);
    /// The cached PNG of an SVG, rasterising it into the writable folder when no cache has
    /// it (waits for it); empty and `error` naming the file when that fails.
    static std::string PngFor(const std::string& svgPath, std::string& error);
    /// Runs rsvg-convert for one file at w×h pixels, writing `pngPath` atomically.
    static bool Rasterise(const std::string& svgPath, const std::string& pngPath, int w, int h,
                          std::string& error);
    /// How many rsvg-convert processes run at once: 0 (the default) is one per processor
    /// this process may use, at most 8.
    static void SetWorkers(int n);
    /// Starts decoding the pixels the last start's first frame drew (RememberFirstFrame), then
    /// queues every SVG under `folder` and every generated one that no cache holds for
    /// rasterising in the background and returns how many were queued; returns at once. A failure
    /// is logged, naming the file, when its art is drawn or at FinishPreparing. Main thread.
    static int StartPreparing(const std::string& folder);
    /// The first frame is over: the PNGs whose pixels it took are noted in the writable folder
    /// for the next start to decode ahead (written only when the list changed). Later calls do
    /// nothing. Main thread.
    static void RememberFirstFrame();
    /// While paused, the background work waits (start-up: the first frame's art goes first,
    /// with every processor); art a frame draws is still rasterised at once. Main thread.
    static void PauseBackground(bool paused);
    /// Waits for the background rasterising to end (pixels not decoded yet are not decoded:
    /// nobody will draw them) and logs every failure not reported yet. Main thread; at the
    /// end of a run.
    static void FinishPreparing();
    /// Makes sure every SVG under `folder` has a cached PNG, rasterising in parallel, and
    /// waits; returns the number rasterised, or -1 with every failure in `errors`.
    static int PrepareFolder(const std::string& folder, std::vector<std::string>& errors);
    /// Registers generated art: `svg` (a whole SVG document) answers Assets::LoadSprite and the
    /// preparing functions under the returned path, "generated/<stem>-<hash of svg>.svg"
    /// (characters of `stem` other than letters, digits, '-' and '_' become '_'). Main thread.
    static std::string AddGenerated(const std::string& stem, std::string svg);
    /// The text of the generated art at `path`; nullptr when none is registered there.
    static const std::string* GeneratedSvg(const std::string& path);
    /// Every registered generated path, sorted.
    static std::vector<std::string> GeneratedPaths();
    /// Forgets every generated SVG (tests; a content reload registers its own again).
    static void ClearGenerated();
    /// PrepareFolder for the generated art: rasterises every one no cache holds and waits;
    /// the number rasterised, or -1 with every failure in `errors`.
    static int PrepareGenerated(std::vector<std::string>& errors);
    /// Rasterises every generated SVG into `outDir` (the build step); same result.
    static int BakeGenerated(const std::string& outDir, std::vector<std::string>& errors);
    /// Reads the root element of every SVG under `folder`; returns how many there are and
    /// adds (file relative to `folder`, reason) for each that is unreadable or malformed.
    static int ValidateFolder(const std::string& folder,
                              std::vector<std::pair<std::string, std::string>>& errors);
    /// Rasterises every SVG under `folder` into `outDir` (the build step); same result.
    static int BakeFolder(const std::string& folder, const std::string& outDir,
                          std::vector<std::string>& errors);
};

/// Sprites and textures by their path relative to the content folder (an .svg, or a .png).
/// Pixels are loaded only when the renderer draws pixels; sizes always.
class Assets {
  public:
    /// Where relative art paths start (the runtime's content folder).
    static void SetContentDir(std::string dir);
    /// The content folder in use.
    static const std::string& ContentDir();
    /// Loads pixels from now on (the GL backend is active); sizes are always loaded.
    static void SetLoadPixels(bool on);
    /// The sprite at `path`, loaded once; nullptr and `error` naming the file when missing
    /// or unreadable. With pixels on, its texture's pixels arrive when first drawn; when they
    /// cannot be made (rsvg-convert fails) the error is logged then and it draws plain.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string& error);
    /// The texture of LoadSprite(path).
    static std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error);
    /// Forgets every loaded sprite (tests; a content reload).
    static void Clear();
    /// Changes whenever loaded sprites are forgotten (Clear, a change of SetLoadPixels), so a
    /// sprite kept from an earlier LoadSprite is known to be stale; never 0.
    static uint32_t Generation();
};

}  // namespace wh
