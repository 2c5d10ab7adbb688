// The end of a run: the outside services and the preference store are closed by the app,
// after the runtime's shutdown, never left to static destructors at exit (whose order is
// not ours: the log may be gone by then).
#include "tests/support/HeadlessConfig.h"

#include "app/GameModules.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(GameShutdown, ClosesTheServicesAndFlushesTheStoreBeforeStaticsDie) {
    const wh::RuntimeConfig cfg = whtest::HeadlessConfig();
    {
        wh::Runtime rt(cfg);
        ASSERT_EQ(wordhook::GameModules::Register(rt, wordhook::Options{}), 0);
        rt.Start();
        rt.Frame(1.0 / 60);
        ASSERT_NE(wh::Services::Ads(), nullptr);
        rt.Shutdown();
        wh::Prefs::Store().SetInt("WRITTEN_AFTER_THE_QUIT_HOOKS", 1);
        wordhook::GameModules::Shutdown();
        EXPECT_FALSE(wh::Prefs::IsOpen());
        EXPECT_EQ(wh::Services::Ads(), nullptr);
        EXPECT_EQ(wh::Services::Analytics(), nullptr);
    }
    wh::PreferenceStore file((std::filesystem::path(cfg.dataDir) / wh::Prefs::FILE_NAME).string());
    EXPECT_EQ(file.GetInt("WRITTEN_AFTER_THE_QUIT_HOOKS"), 1) << "the last flush happened";
    wordhook::GameModules::Shutdown();  // a second call (or one without a run) does nothing
}
