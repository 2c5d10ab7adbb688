#pragma once
// A runtime, a fresh preference store and an unloaded player record for catalogue tests.
// The store's file is made anew for every test: tests that share a process (shuffled or
// repeated runs) would otherwise see each other's choices and purchases.
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace wordhook::test {

class SkinFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "skin-fixture";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        rt_ = std::make_unique<wh::Runtime>(cfg);
        PlayerRecord::Unload();
        wh::Prefs::Open((dir_ / "prefs.sqlite3").string());
    }
    void TearDown() override {
        PlayerRecord::Unload();
        wh::Prefs::Close();
        std::filesystem::remove_all(dir_);
    }
    static SkinDataList Skins(std::vector<std::string> names, std::vector<int32_t> prices) {
        SkinDataList list;
        for (auto& n : names) {
            auto s = std::make_shared<SkinData>();
            s->name = n;
            list.skinDataList.push_back(s);
        }
        list.requireCoins = std::move(prices);
        return list;
    }
    static FontSkinDataList Fonts(FontSkinDataList::Type type, int count,
                                  std::vector<int32_t> prices) {
        FontSkinDataList list;
        list.type = type;
        for (int i = 0; i < count; ++i) {
            auto f = std::make_shared<FontSkinData>();
            f->name = "F" + std::to_string(i);
            list.dataList.push_back(f);
        }
        list.requireStars = std::move(prices);
        return list;
    }

    std::filesystem::path dir_;
    std::unique_ptr<wh::Runtime> rt_;
};

}  // namespace wordhook::test
