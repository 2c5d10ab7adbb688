// The SDL functions the game calls, each opening SDL2 at its first call (engine/core/
// LazyLibrary.h): nothing links SDL2, so a headless run maps neither it nor the X11, Wayland
// and PulseAudio libraries Debian's SDL2 is linked with. Every caller (the window, the
// browser opener, the input adapter, tests) calls the SDL_ names as usual; a function missing
// here fails the link, not the run. Without the library each one returns its failure value
// and SDL_GetError says why. Desktop only: the browser build links SDL itself.
#include "engine/core/LazyLibrary.h"

#include <SDL2/SDL.h>

#include <string>
#include <type_traits>

namespace {
wh::LazyLibrary& Sdl() {
    static wh::LazyLibrary lib(WORDHOOK_SDL_SONAME);
    return lib;
}
}  // namespace

// Defines `name` as a call of SDL2's own, found once; `failed` is returned without SDL2.
#define WH_SDL_FORWARD(ret, name, params, args, failed)                                    \
    extern "C" ret name params {                                                           \
        static auto* real = Sdl().Function<std::remove_pointer_t<decltype(&name)>>(#name); \
        if (!real) return failed;                                                          \
        return real args;                                                                  \
    }

WH_SDL_FORWARD(int, SDL_Init, (Uint32 flags), (flags), -1)
WH_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
WH_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
WH_SDL_FORWARD(void, SDL_Quit, (void), (), void())
WH_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
               SDL_FALSE)
WH_SDL_FORWARD(SDL_bool, SDL_SetHintWithPriority,
               (const char* name, const char* value, SDL_HintPriority priority),
               (name, value, priority), SDL_FALSE)
WH_SDL_FORWARD(int, SDL_ShowSimpleMessageBox,
               (Uint32 flags, const char* title, const char* message, SDL_Window* window),
               (flags, title, message, window), -1)
WH_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
               (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
WH_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
WH_SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
WH_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h),
               void())
WH_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
WH_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
WH_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
WH_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
               (window, context), -1)
WH_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
WH_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
WH_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h),
               void())
WH_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
WH_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
WH_SDL_FORWARD(void, SDL_Delay, (Uint32 ms), (ms), void())
WH_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), (), 0)
WH_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
WH_SDL_FORWARD(int, SDL_OpenURL, (const char* url), (url), -1)
WH_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
               (const char* device, int capture, const SDL_AudioSpec* desired,
                SDL_AudioSpec* obtained, int allowedChanges),
               (device, capture, desired, obtained, allowedChanges), 0)
WH_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pauseOn), (dev, pauseOn),
               void())
WH_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())

extern "C" const char* SDL_GetError(void) {
    static auto* real =
        Sdl().Function<std::remove_pointer_t<decltype(&SDL_GetError)>>("SDL_GetError");
    if (real) return real();
    // Why SDL2 could not be had, kept per thread as SDL keeps its own message.
    thread_local std::string why;
    why = Sdl().Error();
    return why.c_str();
}
