#pragma once
// Derived data kept between runs in the user's cache folder ($XDG_CACHE_HOME/wordhook): results
// that are slow to compute and follow from inputs alone (the content check's verdict, letter
// geometry). A file is used only when it was written for the same key, the same format
// number and the same build (its version and the build ids of the program and its libraries),
// so a newer, stricter build never reuses an old result. A missing, damaged or foreign file is
// ignored (a debug line says why) and the caller computes the result again and rewrites it;
// readers of a payload still check every size, count and number before using it.
//
// File layout (little-endian): "WHDC", layout 1, payload format, 16-byte key, payload size
// (8 bytes), 16-byte hash of the payload, the payload.
#include "engine/core/Hash.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

class DerivedCache {
  public:
    /// Sets the program's version for BuildIdentity (once at start-up; tests change it).
    static void SetBuildVersion(std::string version);
    /// The version and the build ids of the program and every library it loaded.
    static const std::string& BuildIdentity();
    /// The payload of `dir`/`name` when it is whole and was written for this build, `format`
    /// and `key`; nullopt otherwise (also when `dir` is empty).
    static std::optional<std::string> Read(const std::string& dir, const std::string& name,
                                           uint32_t format, const Hash128& key);
    /// Writes the file atomically (a temporary file renamed over it); false (and a debug
    /// line) when the folder cannot be written. Does nothing for an empty `dir`.
    static bool Write(const std::string& dir, const std::string& name, uint32_t format,
                      const Hash128& key, std::string_view payload);
};

/// Appends little-endian numbers and sized texts to a payload.
class ByteWriter {
  public:
    /// Appends 4 bytes.
    void U32(uint32_t v);
    /// Appends the float's 4 bytes.
    void F32(float v);
    /// Appends the length (4 bytes) and the bytes.
    void Text(std::string_view s);
    /// What was written so far.
    const std::string& Bytes() const { return out_; }

  private:
    std::string out_;
};

/// Reads what ByteWriter wrote, refusing anything that runs past the end. Every method
/// returns false (and leaves Failed() set) on a short payload or a value it refuses.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : in_(bytes) {}
    /// Reads 4 bytes.
    bool U32(uint32_t& v);
    /// Reads a count of items of at least `itemBytes` bytes each: refused above `max` or
    /// when the rest of the payload cannot hold that many.
    bool Count(size_t& n, size_t max, size_t itemBytes);
    /// Reads a float; refused unless finite.
    bool F32(float& v);
    /// Reads a text of at most `max` bytes.
    bool Text(std::string& s, size_t max);
    /// True when every byte was read and nothing was refused.
    bool Done() const { return !failed_ && pos_ == in_.size(); }
    /// True once something was refused.
    bool Failed() const { return failed_; }

  private:
    bool Take(void* out, size_t n);
    std::string_view in_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace wh
