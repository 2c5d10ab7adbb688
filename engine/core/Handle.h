#pragma once
// Handles: weak references that answer "not live" as soon as their target is destroyed,
// even before its memory is released at the end of the frame.
#include <memory>

namespace wh {

/// Shared liveness flag; the owner clears it when destruction is requested.
struct LiveToken {
    bool alive = true;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* ptr, std::shared_ptr<LiveToken> token) : ptr_(ptr), token_(std::move(token)) {}
    template <class U>
    Handle(const Handle<U>& o) : ptr_(o.Raw()), token_(o.Token()) {}

    /// True while the target exists and has not been destroyed.
    bool Live() const { return ptr_ && token_ && token_->alive; }
    explicit operator bool() const { return Live(); }
    /// The target, or nullptr when it is not live.
    T* Get() const { return Live() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& o) const { return ptr_ == o.ptr_ && token_ == o.token_; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    T* Raw() const { return ptr_; }
    const std::shared_ptr<LiveToken>& Token() const { return token_; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LiveToken> token_;
};

}  // namespace wh
