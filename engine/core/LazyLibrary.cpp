/*
 * Opens a shared library and looks symbols up in it; when either step fails, it leaves a message
 * behind a mutex for Error() to copy out.
 */
#include "engine/core/LazyLibrary.h"

#include <dlfcn.h>

namespace wh {

void* LazyLibrary::Handle() {
    std::call_once(opened_, [this] {
        // Its own symbols stay its own: nothing else binds to them by accident.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            std::lock_guard<std::mutex> lock(errorMutex_);
            error_ = std::string("cannot load ") + soname_ + ": " + (why ? why : "unknown error");
        }
    });
    // A failed open is final: once the lambda has returned, later calls skip dlopen and get the
    // same null.
    return handle_;
}

void* LazyLibrary::Symbol(const char* name) {
    void* h = Handle();
    if (!h) return nullptr;
    void* f = dlsym(h, name);
    if (!f) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        error_ = std::string(soname_) + " has no " + name;
    }
    return f;
}

std::string LazyLibrary::Error() {
    std::lock_guard<std::mutex> lock(errorMutex_);
    return error_;
}

}  // namespace wh
