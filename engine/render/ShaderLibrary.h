#pragma once
// Shader sources: written once without a #version line; the loader prepends the header of
// the GLSL flavour the context speaks.
#include <string>
#include <string_view>
#include <vector>

namespace wh {

enum class GlslFlavor { Core330, Es300 };

struct ShaderLibrary {
    /// The body of a shader file ("mesh.vert", "letter.frag", …); empty when unknown.
    static std::string_view Source(std::string_view file);
    /// The names of every shader file built into the game.
    static std::vector<std::string> Files();
    /// "#version 330 core" or "#version 300 es" with "precision highp float;", then the body.
    static std::string WithHeader(std::string_view body, GlslFlavor flavor);
};

}  // namespace wh
