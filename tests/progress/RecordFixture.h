#pragma once
// A runtime with test coin amounts in its settings and a fresh preference store per case.
#include "base/SettingManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace wordhook::test {

constexpr int BINGO_LINE = 10;
constexpr int COMPLETE_LEVEL = 100;

class RecordFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir_ = fs::path(std::getenv("XDG_DATA_HOME"));
        fs::create_directories(dir_ / "content");
        nlohmann::json settings;
        std::ifstream(fs::path(WORDHOOK_SOURCE_DIR) / "content/settings.json") >> settings;
        auto& coins = settings["dataRecords"][0];
        coins["bingoLine"] = BINGO_LINE;
        coins["completeLevel"] = COMPLETE_LEVEL;
        coins["stageSelectRewardButton"] = {30, 40, 50};
        std::ofstream(dir_ / "content/settings.json") << settings.dump();
        wh::RuntimeConfig cfg;
        cfg.contentDir = (dir_ / "content").string();
        rt_ = std::make_unique<wh::Runtime>(cfg);
        ProgressModule::RegisterContent();
        SettingManager::RegisterResource(*rt_);
        Fresh();
    }
    void TearDown() override {
        PlayerRecord::Unload();
        wh::Prefs::Close();
    }
    /// A new, empty store and an unloaded record, as on a first start.
    wh::PreferenceStore& Fresh() {
        PlayerRecord::Unload();
        return wh::Prefs::Open(
            (dir_ / ("prefs" + std::to_string(++stores_) + ".sqlite3")).string());
    }
    /// Reopens the current store file, as the next run of the app would.
    wh::PreferenceStore& Reopen() {
        std::string path = Store().Path();
        PlayerRecord::Unload();
        return wh::Prefs::Open(path);
    }
    wh::PreferenceStore& Store() { return wh::Prefs::Store(); }
    /// Writes `sqlValue` (an SQL literal such as 5.5, X'00' or CAST(X'3100' AS TEXT)) under
    /// `key` straight into the store file, bypassing the store, then reopens it: values only
    /// another program could have written.
    wh::PreferenceStore& PlantRaw(const std::string& key, const std::string& sqlValue) {
        std::string path = Store().Path();
        wh::Prefs::Close();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string sql = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, " + sqlValue + ")";
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
        sqlite3_close(db);
        PlayerRecord::Unload();
        return wh::Prefs::Open(path);
    }

    std::filesystem::path dir_;
    std::unique_ptr<wh::Runtime> rt_;
    int stores_ = 0;
};

}  // namespace wordhook::test
