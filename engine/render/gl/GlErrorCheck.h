#pragma once
// When the backend asks GL for its errors. glGetError makes the caller wait until the GPU
// has taken everything it was given (in a browser, WebGL's whole command queue), which can
// cost more than drawing the frame did: a debug build asks after every frame, a release build
// once every few seconds, so an error still reaches the log, a few seconds late.

namespace wh::gl {

/// Seconds between two error checks in a release build.
inline constexpr double RELEASE_ERROR_CHECK_SECONDS = 5.0;

class ErrorCheckCadence {
  public:
    explicit ErrorCheckCadence(double intervalSeconds) : interval_(intervalSeconds) {}
    /// True when a frame ending at `nowSeconds` should check: the first frame always, then
    /// the first frame `interval` or more after the last check (every frame at 0).
    bool Due(double nowSeconds) {
        if (checked_ && nowSeconds - last_ < interval_) return false;
        checked_ = true;
        last_ = nowSeconds;
        return true;
    }

  private:
    double interval_;
    double last_ = 0;
    bool checked_ = false;
};

}  // namespace wh::gl
