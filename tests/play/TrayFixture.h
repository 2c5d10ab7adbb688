#pragma once
// The tray as the play scene builds it, on a canvas of a running runtime with the UI and
// tween hooks, styled by a skin whose dot colours are easy to tell apart.
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/TrayBuilder.h"
#include "skins/SkinData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wordhook::test {

class TrayFixture : public ::testing::Test {
  public:
    static constexpr wh::Color CURRENT{1, 0, 0, 1};
    static constexpr wh::Color OTHER{0, 0, 1, 1};

  protected:
    void SetUp() override {
        wh::UiEventSystem::Reset();
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("S", 0, [](wh::Scene&) {});
        wh::TweenEngine::Get().Install(*rt);
        wh::UiSystem::Install(*rt);
        rt->Start();
        canvas = wh::UiFactory::CreateCanvas("Canvas");
        skin.dotCurrentColor = CURRENT;
        skin.dotOtherColor = OTHER;
        tray = BuildTray(canvas);
        tray->Initialize(skin);
        rt->Frame();  // the tray's Start: page width and the page-changed listener
    }
    void TearDown() override {
        wh::UiEventSystem::Reset();
        rt.reset();
    }
    /// One panel per character of `word`, then the one Refresh the controller makes.
    void Fill(const std::string& word) {
        for (char c : word) tray->Add(std::string(1, c));
        tray->Refresh();
        wh::UiSystem::ForceLayout();
    }
    wh::PagedScrollView* View() const { return tray->scrollView.Get(); }
    /// Index of the page the panel sits on, or -1.
    int PageOf(const PanelObject* p) const {
        for (size_t i = 0; i < tray->pageObjects.size(); ++i)
            if (p->GetObject()->Parent() == tray->pageObjects[i]->GetObject()) return int(i);
        return -1;
    }
    /// The panels shown, page by page, each page's in child order: what the player sees.
    std::vector<PanelObject*> Shown() const {
        std::vector<PanelObject*> out;
        for (auto& page : tray->pageObjects) {
            wh::Object* o = page->GetObject();
            if (!o->ActiveSelf()) continue;
            for (size_t k = 0; k < o->ChildCount(); ++k)
                if (o->Child(k)->ActiveSelf())
                    if (auto* p = o->Child(k)->GetComponent<PanelObject>()) out.push_back(p);
        }
        return out;
    }
    wh::Vec2 Center(const wh::Component* c) const {
        return wh::RectTransform::Of(c->GetObject())->ScreenCenter();
    }
    void Settle() {
        for (int i = 0; i < 30; ++i) rt->Frame();
    }

    std::unique_ptr<wh::Runtime> rt;
    wh::Object* canvas = nullptr;
    SkinData skin;
    PanelManager* tray = nullptr;
};

}  // namespace wordhook::test
