// wordhook-art CONTENT_DIR CACHE_DIR: the build step that rasterises every SVG of the
// content folder into the cache, keyed by each SVG's hash.
#include "engine/assets/ArtCache.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wordhook-art CONTENT_DIR CACHE_DIR\n");
        return 2;
    }
    std::vector<std::string> errors;
    int n = wh::ArtCache::BakeFolder(argv[1], argv[2], errors);
    for (auto& e : errors) std::fprintf(stderr, "wordhook-art: %s\n", e.c_str());
    if (n < 0) return 1;
    std::printf("wordhook-art: %d SVG file(s) rasterised\n", n);
    return 0;
}
