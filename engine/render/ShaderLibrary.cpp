#include "engine/render/ShaderLibrary.h"

#include <utility>

namespace wh {

// Defined in the generated ShaderSources.cpp (one entry per file of engine/render/shaders).
extern const std::pair<const char*, const char*> kShaderSources[];
extern const int kShaderSourceCount;

std::string_view ShaderLibrary::Source(std::string_view file) {
    for (int i = 0; i < kShaderSourceCount; ++i)
        if (file == kShaderSources[i].first) return kShaderSources[i].second;
    return {};
}

std::vector<std::string> ShaderLibrary::Files() {
    std::vector<std::string> out;
    for (int i = 0; i < kShaderSourceCount; ++i) out.emplace_back(kShaderSources[i].first);
    return out;
}

std::string ShaderLibrary::WithHeader(std::string_view body, GlslFlavor flavor) {
    std::string s = flavor == GlslFlavor::Core330 ? "#version 330 core\n"
                                                  : "#version 300 es\nprecision highp float;\n";
    // Keep error line numbers matching the file: the header takes the place of line 0.
    s += "#line 1\n";
    s += body;
    return s;
}

}  // namespace wh
