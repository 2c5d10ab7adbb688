#pragma once
// A shared library opened the first time one of its functions is asked for, not when the
// program starts: a run that never needs it maps neither it nor the libraries it pulls in
// (libcurl brings TLS, Kerberos and LDAP; Debian's SDL2 brings X11, Wayland and PulseAudio).
// The package still depends on it; the install test checks that too (tests/install).
#include <mutex>
#include <string>

namespace wh {

class LazyLibrary {
  public:
    /// `soname` is the name the loader looks up ("libcurl.so.4"); nothing is opened yet.
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The address of the function `name`, opening the library on the first call; nullptr
    /// when the library cannot be opened or lacks it (Error() says why). Any thread. The
    /// library stays open for the rest of the run.
    void* Symbol(const char* name);
    /// Symbol(name) as a pointer to a function of type F.
    template <class F>
    F* Function(const char* name) {
        return reinterpret_cast<F*>(Symbol(name));
    }
    /// Why the library could not be opened (or the last symbol asked for was missing); ""
    /// when nothing failed.
    std::string Error();
    /// The name it opens.
    const char* Soname() const { return soname_; }

  private:
    void* Handle();
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::mutex errorMutex_;
    std::string error_;
};

}  // namespace wh
