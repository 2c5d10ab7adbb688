#pragma once
// The player's persisted progress, loaded once from the preference store and written back
// whole, with a flush, after every change; plus the outcome of the last evaluated clear,
// the balance changes no counter has shown yet and the retries of this run.
//
// Stage ids: block index × 9 + cell index, cells 0–8 row by row through the 3×3 grid.
// Everything runs on the main thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace wordhook {

class PlayerRecord {
  public:
    /// The text a stored value with NUL bytes is kept aside as (a text cannot hold NUL): each
    /// NUL written \u0000 and each backslash doubled, nothing else changed.
    static std::string EscapeNul(const std::string& s);
    PlayerRecord() = delete;

    /// The format this build writes; 10102 and older recompute "STAR" at load.
    static constexpr int SAVE_VERSION = 10103;

    /// An int list stored as the compact JSON text {"value":[…]}.
    struct SerializeableIntList {
        std::vector<int> value;

        /// Reads and parses the text under `key`; absent or unusable text gives an empty list
        /// (unusable text is kept under key + "_CORRUPT" and logged). Repeated ids load once;
        /// ids outside the key's range (StoredKeys.h) are left out (the text is kept aside);
        /// members besides "value" and whole numbers written as reals (4.0) are read.
        static SerializeableIntList GetFromStore(const std::string& key);
        /// Stores the list's text form under `key` (written at the next flush).
        void SetToStore(const std::string& key) const;
        /// The stored form, e.g. {"value":[0,4,13]}.
        std::string ToJson() const;
        bool Contains(int id) const;
    };

    /// Name–value pairs of the common analytics parameters.
    using LogData = std::vector<std::pair<std::string, std::string>>;

    /// The distinct bingo cells in first-seen order, worked out while walked.
    class BingoIdRange {
      public:
        class Iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            using pointer = const int*;
            using reference = int;
            Iterator() = default;
            int operator*() const;
            Iterator& operator++();
            Iterator operator++(int) {
                Iterator t = *this;
                ++*this;
                return t;
            }
            bool operator==(const Iterator& o) const;

          private:
            friend class BingoIdRange;
            explicit Iterator(size_t i, bool end) : i_(i), end_(end) {}
            void SkipSeen();
            bool AtEnd() const;
            size_t i_ = 0;
            bool end_ = true;
        };
        Iterator begin() const;
        Iterator end() const;
    };

    // ---- loading and saving
    /// Loads the record once; later calls do nothing.
    static void Initialize();
    /// Writes every persisted field, then flushes the store.
    static void Save();
    static bool IsInitialized() { return isInitialized; }
    /// The format version found at load (0 when absent).
    static int SaveVersion();

    // ---- counters (getters load; setters store and save)
    static int TotalStartCount();
    static void SetTotalStartCount(int v);
    static int TotalClearCount();
    static void SetTotalClearCount(int v);
    static int TotalRetryCount();
    static void SetTotalRetryCount(int v);
    static int TotalSkipCount();
    static void SetTotalSkipCount(int v);

    // ---- balances and block
    static int UnlockedBlock();
    static void SetUnlockedBlock(int v);
    static int Coin();
    /// Stores the balance and sets PrevAddCoin to the change (saturated), then saves.
    static void SetCoin(int v);
    static int Star();
    static void SetStar(int v);
    static inline int PrevAddCoin = 0;
    static inline int PrevAddStar = 0;
    static inline int CurrentRetryCount = 0;

    // ---- id lists: Add… returns false and changes nothing when the id is present, and
    // also (after a log line) for an id the list can never hold: a negative one, a stage
    // past the catalogue, a passage that leads into no block (passages start at 1)
    static bool AddClearStage(int stageId);
    static bool IsClearedStage(int stageId);
    static bool AddStarEarnedStage(int stageId);
    static bool IsStarEarnedStage(int stageId);
    static bool AddUnlockSkin(int skinId);
    static bool IsUnlockedSkin(int skinId);
    static bool AddUnlockFontSkin(int id);
    static bool IsUnlockedFontSkin(int id);
    static bool AddUnlockDecal(int decalId);
    static bool IsUnlockedDecal(int decalId);
    static bool AddAcquiredFreeCoin(int passageId);
    static bool IsAcquiredFreeCoin(int passageId);
    static bool AddAcquiredRewardCoin(int passageId);
    static bool IsAcquiredRewardCoin(int passageId);
    /// The seven persisted lists by field name ("clearStageList", …), in save order.
    static std::vector<std::pair<std::string, std::vector<int>>> Lists();
    static int GetClearedCount();
    static std::vector<int> GetClearedList();

    // ---- the clear evaluation
    /// Bingo lines through the cell of `stageId`; fills bingoIds; `complete` when all nine
    /// stages of its block are cleared.
    static int CheckBingo(int stageId, bool& complete);
    /// True when the three cells are set in `flags`; then appends them to bingoIds.
    static bool IsBingo(const std::array<bool, 9>& flags, int i0, int i1, int i2);
    /// A bingo in the highest unlocked block (or above) raises UnlockedBlock by one.
    static bool CheckUnlock(int stageId, bool isBingo);
    static int CurrentBingoNum() { return currentBingoNum; }
    static void SetCurrentBingoNum(int v) { currentBingoNum = v; }
    static bool CurrentUnlockFlag() { return currentUnlockFlag; }
    static void SetCurrentUnlockFlag(bool v) { currentUnlockFlag = v; }
    static BingoIdRange CurrentBingoIds() { return {}; }
    /// The bingo cells with repeats, as found.
    static const std::vector<int>& BingoIds() { return bingoIds; }
    static void ResetBingoFlag();

    /// Clears, fills and returns the one reused list of the four all-time totals.
    static LogData& GetLogData();

    /// a + b clamped to the int range: counters and balances never wrap.
    static int SaturatingAdd(int a, int64_t b);
    /// The number of stages in the catalogue (block count × 9), set at start-up; 0 while no
    /// catalogue is known, when only negative stage ids are refused.
    static void SetStageCount(int stages) { stageCount = stages > 0 ? stages : 0; }
    /// Forgets the loaded record, the run's state and the stage count, as at app start (tests).
    static void Unload();

  private:
    static bool AddTo(SerializeableIntList& list, int id);
    /// True for an id in [first, end) (end 0: no upper bound); otherwise logs and refuses.
    static bool Accepts(const char* list, int id, int first, int64_t end);
    static int64_t PassageEnd();
    static bool IsIn(const SerializeableIntList& list, int id);
    static int EvaluateClear(int stageId);

    static inline int saveVersion = 0;
    static inline int totalStartCount = 0;
    static inline int totalClearCount = 0;
    static inline int totalRetryCount = 0;
    static inline int totalSkipCount = 0;
    static inline SerializeableIntList clearStageList;
    static inline std::vector<int> bingoIds;
    static inline int currentBingoNum = 0;
    static inline bool currentUnlockFlag = false;
    static inline int unlockedBlock = 0;
    static inline int coin = 0;
    static inline int star = 0;
    static inline SerializeableIntList starEarnedStageList;
    static inline SerializeableIntList unlockedSkinList;
    static inline SerializeableIntList unlockedFontSkinList;
    static inline SerializeableIntList unlockedDecalList;
    static inline SerializeableIntList acquiredFreeCoinList;
    static inline SerializeableIntList acquiredRewardCoinList;
    static inline bool isInitialized = false;
    static inline bool evaluatingClear = false;
    static inline int stageCount = 0;
    static inline LogData _logDataList;
};

}  // namespace wordhook
