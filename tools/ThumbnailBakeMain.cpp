// wordhook-thumbnails CONTENT_DIR CACHE_DIR: the build step that gives every catalogue entry
// without an authored thumbnail its generated one, rasterised into the art cache like the
// content's own SVGs, so a run never waits for them.
#include "engine/assets/ArtCache.h"
#include "skins/SkinContent.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wordhook-thumbnails CONTENT_DIR CACHE_DIR\n");
        return 2;
    }
    wh::ContentErrors problems;
    wordhook::LoadSkinCatalogues(argv[1], problems);
    // Other content errors are the content check's to report; a thumbnail that cannot be
    // made fails the build.
    int failed = 0;
    for (auto& e : problems.List())
        if (e.path.find("thumbnailSprite") != std::string::npos) {
            std::fprintf(stderr, "wordhook-thumbnails: %s\n", e.Text().c_str());
            ++failed;
        }
    std::vector<std::string> errors;
    int n = wh::ArtCache::BakeGenerated(argv[2], errors);
    for (auto& e : errors) std::fprintf(stderr, "wordhook-thumbnails: %s\n", e.c_str());
    if (n < 0 || failed > 0) return 1;
    std::printf("wordhook-thumbnails: %d generated thumbnail(s) rasterised\n", n);
    return 0;
}
