// The yardstick of the start-up benchmark: the least a program can do to show a frame with
// the game's stack. It links SDL2 and libepoxy as any SDL program does, opens a hidden window
// with an OpenGL 3.3 core context on SDL's offscreen driver (EGL, no display), compiles one
// shader program, draws one triangle, reads a pixel back (so the frame is really drawn), and
// then prints one line, as the game answers its first frame. bench_startup times it from the
// spawn to that line, in the same run as the game.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace {

const char* VERTEX = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";
const char* FRAGMENT = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.2, 0.6, 0.9, 1.0); }
)";

GLuint Stage(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "gl_first_frame: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window =
        SDL_CreateWindow("first frame", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return Fail("no window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("no GL 3.3 context");
    GLuint vs = Stage(GL_VERTEX_SHADER, VERTEX), fs = Stage(GL_FRAGMENT_SHADER, FRAGMENT);
    if (!vs || !fs) return Fail("the shaders do not compile");
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, 540, 960);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4] = {};
    glReadPixels(270, 480, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (pixel[2] < 200) return Fail("the triangle was not drawn");
    std::printf("{\"frame\":1}\n");
    std::fflush(stdout);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
