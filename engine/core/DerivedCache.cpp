/*
 * Stores computed results as files and hands them back only while the inputs, format and program
 * build they came from still match. Read and Write both go through BuildKey, which folds the build
 * identity into the caller's key, and SlotPath, which turns the outcome into a file name. They
 * also share Header: Write puts it before the payload, and Read rebuilds it to compare key and
 * checksum. The version is process-wide state that every key depends on, so SetBuildVersion
 * belongs before the first Read or Write. ByteWriter and ByteReader deal only with what is inside
 * a payload and know nothing of files.
 */
#include "engine/core/DerivedCache.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

namespace fs = std::filesystem;

namespace wh {
namespace {
// Four characters without a closing zero, so every use has to pass the length 4.
constexpr char MAGIC[4] = {'W', 'H', 'D', 'C'};
constexpr uint32_t LAYOUT = 1;
// Adds up to 52, the offset where the payload starts; it must equal what Header appends.
constexpr size_t HEADER_BYTES = 4 + 4 + 4 + 16 + 8 + 16;
// Far above any payload we write: a bigger file is not ours.
constexpr uint64_t MAX_PAYLOAD = 64ull << 20;

std::string& Version() {
    static std::string v = "unversioned";
    return v;
}

#if defined(__linux__)
// The GNU build id of the program itself (the first object the loader lists), as hex; its
// path when it has none. Its libraries are left out: a library preloaded into the program,
// or a system library updated under it, does not change what the program computes.
int AddProgramBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& ids = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // Segment addresses are relative to where the program was loaded, so the load address is
        // added.
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes: a name of 5 bytes takes up 8. The
            // padding is not counted in the note's own sizes.
            const char* desc = name + ((n->n_namesz + 3) & ~3u);
            // A note that claims to run past its segment ends the scan of that segment before its
            // descriptor is read.
            if (desc + n->n_descsz > end) break;
            if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                // Hashing gives 16 digits whatever the length of the id.
                ids += HashBytes({desc, n->n_descsz}).Hex().substr(0, 16);
                return 1;  // the program only
            }
            p = desc + ((n->n_descsz + 3) & ~3u);
        }
    }
    std::error_code ec;
    ids += fs::read_symlink("/proc/self/exe", ec).string();
    return 1;
}
#endif

std::string Identity() {
    std::string ids = Version() + ' ';
#if defined(__linux__)
    dl_iterate_phdr(AddProgramBuildId, &ids);
#endif
    return ids;
}

// Shifting instead of copying memory fixes the byte order whatever the machine: 300 becomes 2C 01
// 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xff);
}
uint64_t GetLittleEndian(const char* p, int bytes) {
    uint64_t v = 0;
    // The cast to uint8_t comes first because a plain char of 0x80 or more may be negative, and
    // widening it would set all the higher bits.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(p[i])) << (8 * i);
    return v;
}
uint64_t GetU64(const char* p) {
    return GetLittleEndian(p, 8);
}
uint32_t GetU32(const char* p) {
    return uint32_t(GetLittleEndian(p, 4));
}

// The key the file stores: the caller's key for this build.
Hash128 BuildKey(uint32_t format, const Hash128& key) {
    Hasher h;
    h.Add(DerivedCache::BuildIdentity());
    h.AddNumber(format);
    h.AddNumber(key.lo);
    h.AddNumber(key.hi);
    return h.Finish();
}

// "letters.bin" → ("letters", ".bin").
std::pair<std::string, std::string> StemAndExtension(const std::string& name) {
    fs::path p(name);
    return {p.stem().string(), p.extension().string()};
}

// Keeps the MAX_SLOTS newest slots of `name` (the one just written among them) and removes
// the rest, and the single file of the layout before slots.
void PruneSlots(const fs::path& dir, const std::string& name, const fs::path& kept) {
    // `kept` is left out of the list and counted separately, so it survives even when time stamps
    // tie.
    auto [stem, ext] = StemAndExtension(name);
    std::vector<std::pair<fs::file_time_type, fs::path>> slots;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string f = it->path().filename().string();
        if (f == name) {
            fs::remove(it->path(), ec);
            continue;
        }
        // For "letters.bin" a slot name has 7 + 1 + 16 + 4 = 28 characters. Temporary files end in
        // ".part" and a process id, so they do not match.
        bool slot = f.size() == stem.size() + 1 + 16 + ext.size() && f.rfind(stem + "-", 0) == 0 &&
                    f.compare(f.size() - ext.size(), ext.size(), ext) == 0;
        if (slot && it->path() != kept) slots.emplace_back(it->last_write_time(ec), it->path());
    }
    if (int(slots.size()) < DerivedCache::MAX_SLOTS) return;
    std::sort(slots.begin(), slots.end());  // oldest first
    // Leaves MAX_SLOTS - 1 others beside `kept`: with 5 others and a limit of 4, the loop removes
    // entries 0 and 1, and 3 remain.
    for (size_t i = 0; i + DerivedCache::MAX_SLOTS - 1 < slots.size(); ++i)
        fs::remove(slots[i].second, ec);
}

// The fields start at bytes 0 (magic), 4 (layout), 8 (format), 12 (key), 28 (payload size) and 36
// (checksum). Read uses these offsets as plain numbers, so a change here must be made there too.
std::string Header(uint32_t format, const Hash128& key, std::string_view payload) {
    std::string out(MAGIC, 4);
    PutU32(out, LAYOUT);
    PutU32(out, format);
    Hash128 k = BuildKey(format, key), sum = HashBytes(payload);
    PutU64(out, k.lo);
    PutU64(out, k.hi);
    PutU64(out, payload.size());
    PutU64(out, sum.lo);
    PutU64(out, sum.hi);
    return out;
}

}  // namespace

void DerivedCache::SetBuildVersion(std::string version) {
    Version() = std::move(version);
}

const std::string& DerivedCache::BuildIdentity() {
    // The program does not change while it runs; the version may (tests).
    static std::string forVersion, identity;
    // Every key needs the identity, so it is worked out again only after a version change. Callers
    // hold a reference to the same string, whose text then changes under them.
    if (identity.empty() || forVersion != Version()) {
        forVersion = Version();
        identity = Identity();
    }
    return identity;
}

std::string DerivedCache::SlotPath(const std::string& dir, const std::string& name, uint32_t format,
                                   const Hash128& key) {
    auto [stem, ext] = StemAndExtension(name);
    // The name carries just the first 16 of the key's 32 digits; Read compares the whole key in
    // the header.
    return (fs::path(dir) / (stem + "-" + BuildKey(format, key).Hex().substr(0, 16) + ext))
        .string();
}

std::optional<std::string> DerivedCache::Read(const std::string& dir, const std::string& name,
                                              uint32_t format, const Hash128& key) {
    if (dir.empty()) return std::nullopt;
    fs::path path = SlotPath(dir, name, format, key);
    std::string bytes;
    if (!ReadWholeFile(path.string(), bytes)) return std::nullopt;  // not cached yet
    // Another format, other inputs or another build: an old result, silently replaced.
    if (bytes.size() >= HEADER_BYTES && std::memcmp(bytes.data(), MAGIC, 4) == 0 &&
        GetU32(bytes.data() + 4) == LAYOUT &&
        (GetU32(bytes.data() + 8) != format ||
         Header(format, key, {}).compare(12, 16, bytes, 12, 16) != 0))
        return std::nullopt;
    const char* why = nullptr;
    // The min keeps substr from throwing when the file is shorter than a header; the payload is
    // then empty.
    std::string_view payload = std::string_view(bytes).substr(std::min(bytes.size(), HEADER_BYTES));
    if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), MAGIC, 4) != 0 ||
        GetU32(bytes.data() + 4) != LAYOUT)
        why = "not a cache file of ours";
    else if (GetU64(bytes.data() + 28) != payload.size() || payload.size() > MAX_PAYLOAD)
        why = "cut short or padded";
    else if (Header(format, key, payload).compare(36, 16, bytes, 36, 16) != 0)
        why = "damaged (its checksum does not match)";
    if (why) {
        Log::Info("cache: {} is {}; computing it again", path.string(), why);
        return std::nullopt;
    }
    return std::string(payload);
}

bool DerivedCache::Write(const std::string& dir, const std::string& name, uint32_t format,
                         const Hash128& key, std::string_view payload) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path path = SlotPath(dir, name, format, key);
    fs::path tmp = path;
    // The process id keeps two running programs from writing into the same temporary file. It lies
    // in the slot's own folder, so the rename stays within one folder.
    tmp += ".part" + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << Header(format, key, payload) << payload;
        // Flushing brings out write errors before the rename. A folder that could not be created
        // also ends up here, since the stream never opened.
        if (!out.flush()) {
            Log::Info("cache: cannot write {}", tmp.string());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);  // readers see the old file or the new one, never half of one
    if (ec) {
        Log::Info("cache: cannot store {}: {}", path.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    PruneSlots(dir, name, path);
    return true;
}

// ---- ByteWriter / ByteReader ----

void ByteWriter::U32(uint32_t v) {
    PutU32(out_, v);
}

void ByteWriter::F32(float v) {
    // Copies the bit pattern, so the value comes back exactly; ByteReader::F32 refuses infinities
    // and NaN, though.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(out_, bits);
}

void ByteWriter::Text(std::string_view s) {
    PutU32(out_, uint32_t(s.size()));
    out_.append(s);
}

bool ByteReader::Take(void* out, size_t n) {
    // `pos_` never passes the end, so the subtraction cannot wrap. Once `failed_` is set every
    // later read fails too, so a caller may check once after a run of reads.
    if (failed_ || in_.size() - pos_ < n) return failed_ = true, false;
    std::memcpy(out, in_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::U32(uint32_t& v) {
    char b[4];
    if (!Take(b, 4)) return false;
    v = GetU32(b);
    return true;
}

bool ByteReader::Count(size_t& n, size_t max, size_t itemBytes) {
    uint32_t v = 0;
    if (!U32(v)) return false;
    // Dividing avoids the overflow that multiplying the count could cause. With 20 bytes left and
    // items of 8, 20 / 8 = 2, so a count of 3 is refused; an `itemBytes` of 0 skips this test.
    if (v > max || (itemBytes && v > (in_.size() - pos_) / itemBytes)) return failed_ = true, false;
    n = v;
    return true;
}

bool ByteReader::F32(float& v) {
    uint32_t bits = 0;
    if (!U32(bits)) return false;
    // `v` is already overwritten when a non-finite value is refused, so only the return value
    // tells whether to use it.
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v)) return failed_ = true, false;
    return true;
}

bool ByteReader::Text(std::string& s, size_t max) {
    size_t n = 0;
    // Count with items of 1 byte has proved that `n` bytes remain, so the copy below needs no
    // check of its own.
    if (!Count(n, max, 1)) return false;
    s.assign(in_.data() + pos_, n);
    pos_ += n;
    return true;
}

}  // namespace wh
