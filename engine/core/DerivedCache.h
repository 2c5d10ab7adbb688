#pragma once
// Derived data kept between runs in the user's cache folder ($XDG_CACHE_HOME/wordhook): results
// that are slow to compute and follow from inputs alone (the content check's verdict, letter
// geometry, generated thumbnails). A result is keyed by what changes it: the caller's key (the
// content, the font, the validators…), the payload's format number and the program's own
// build (its version and its GNU build id; in the browser, which has no build ids, the version
// alone, beside the content hash every key holds). Libraries it loads do not count: a
// preloaded one, or another build of a system library, gives the same result.
//
// Each name keeps a few slots, one file per key ("letters.bin" is stored as
// "letters-<key>.bin"), so two builds or two contents used in turn do not evict each other;
// the oldest written goes when a new one would make more than MAX_SLOTS. A missing, damaged or
// foreign file is ignored (a debug line says why) and the caller computes the result again
// and writes it; readers of a payload still check every size, count and number before using
// it.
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
    /// Results kept per name: enough for a few builds or contents used in turn.
    static constexpr int MAX_SLOTS = 4;
    /// Sets the program's version for BuildIdentity (once at start-up; tests change it).
    static void SetBuildVersion(std::string version);
    /// The version and the program's own build id (not its libraries').
    static const std::string& BuildIdentity();
    /// The file that holds `name`'s result for `format` and `key` in this build.
    static std::string SlotPath(const std::string& dir, const std::string& name, uint32_t format,
                                const Hash128& key);
    /// The payload of `dir`/`name` when it is whole and was written for this build, `format`
    /// and `key`; nullopt otherwise (also when `dir` is empty).
    static std::optional<std::string> Read(const std::string& dir, const std::string& name,
                                           uint32_t format, const Hash128& key);
    /// Writes the slot atomically (a temporary file renamed over it), then removes the oldest
    /// slots of `name` past MAX_SLOTS; false (and a debug line) when the folder cannot be
    /// written. Does nothing for an empty `dir`.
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
