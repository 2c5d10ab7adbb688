#pragma once
// The OpenGL 3.3 core backend (libepoxy). Needs a current GL context on the calling thread
// for its whole life (the window's, or an offscreen one for screenshots).
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderLibrary.h"

#include <memory>
#include <string>
#include <string_view>

namespace wh::gl {

/// Compiles every shader and creates the backend; nullptr and `error` (with the shader's
/// log) when the context is too old or a shader fails. GL's errors are logged at the end of
/// a frame after every frame in a debug build, else at most once every
/// RELEASE_ERROR_CHECK_SECONDS (see GlErrorCheck.h).
std::unique_ptr<RenderBackend> CreateBackend(std::string& error);
/// The same, checking for errors at most once every `errorCheckSeconds` (0: every frame).
std::unique_ptr<RenderBackend> CreateBackend(std::string& error, double errorCheckSeconds);

/// Compiles and links one program from two shader files for `flavor`; 0 and `error` with
/// the compiler's log when it fails. Needs a current context.
unsigned CompileProgram(const std::string& vertFile, const std::string& fragFile, GlslFlavor flavor,
                        std::string& error);

/// The same for shader bodies given directly (names are for messages only).
unsigned CompileProgramSource(const std::string& vertName, std::string_view vertBody,
                              const std::string& fragName, std::string_view fragBody,
                              GlslFlavor flavor, std::string& error);

}  // namespace wh::gl
