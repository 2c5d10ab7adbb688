/*
 * Keeps the tray's pages and dots in step with which panels are active. A panel's own active flag
 * records whether its letter is in the tray: Drag and Drop change it, and Refresh derives the page
 * count, the dots and each panel's page from it. Initialize has to come before Add, since new
 * panels take their look from the stored skin, and Add leaves the layout to a later Refresh.
 */
#include "play/PanelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "play/PanelObject.h"
#include "skins/SkinData.h"
#include "sound/GameSounds.h"

namespace wordhook {

void PanelManager::Start() {
    if (!scrollView) return;
    // The same template spaces the pages in AddPage, so the view's snapping and the pages' places
    // agree.
    if (pageTemplate) scrollView->SetPageWidth(pageTemplate->Size().x);
    pageListener_ = scrollView->onPageChanged.AddListener([this](int) {
        GameSounds::Play(SoundCue::PageTurn);
        OnPageChanged();
    });
}

void PanelManager::OnDestroy() {
    // The listener captures `this`, so it must not outlive the tray; a negative id means none was
    // registered.
    if (scrollView && pageListener_ >= 0) scrollView->onPageChanged.RemoveListener(pageListener_);
    pageListener_ = -1;
}

void PanelManager::Initialize(const SkinData& skin) {
    skinData = &skin;
}

void PanelManager::Add(const std::string& id) {
    if (!panelTemplate || !skinData) {
        wh::Log::Error("the tray has no panel template or no skin; letter {} gets no panel", id);
        return;
    }
    wh::Object* copy = wh::Runtime::Get().Instantiate(*panelTemplate->GetObject(), GetObject());
    PanelObject* panel = copy ? copy->GetComponent<PanelObject>() : nullptr;
    if (!panel) return;
    copy->SetName(wh::ListName("panelObjects", panelObjects.size()));
    panel->Initialize(id, *skinData);
    panelObjects.push_back(panel->HandleAs<PanelObject>());
}

// Reads each panel's own flag, not its parents', so a panel on a switched-off page still counts
// and Refresh can place it again.
std::vector<PanelObject*> PanelManager::VisiblePanels() const {
    std::vector<PanelObject*> visible;
    for (auto& p : panelObjects)
        if (p && p->GetObject()->ActiveSelf()) visible.push_back(p.Get());
    return visible;
}

void PanelManager::AddPage() {
    wh::Runtime& rt = wh::Runtime::Get();
    size_t i = pageObjects.size();
    wh::Object* page = rt.Instantiate(*pageTemplate->GetObject(), contentRoot->GetObject());
    wh::Object* dot = rt.Instantiate(*dotTemplate->GetObject(), pageDotRoot->GetObject());
    page->SetName(wh::ListName("pageObjects", i));
    // Side by side, one page width apart: page i shows when the view has moved i widths.
    auto* rect = wh::RectTransform::Of(page);
    rect->SetAnchoredPosition({float(i) * pageTemplate->Size().x, rect->AnchoredPosition().y});
    dot->SetName(wh::ListName("dotObjects", i));
    pageObjects.push_back(rect->HandleAs<wh::RectTransform>());
    dotObjects.push_back(dot->GetComponent<wh::Image>()->HandleAs<wh::Image>());
}

void PanelManager::Refresh() {
    if (!scrollView || !contentRoot || !pageDotRoot || !pageTemplate || !dotTemplate) {
        wh::Log::Error("the tray is missing its view, roots or templates; it is not laid out");
        return;
    }
    std::vector<PanelObject*> visible = VisiblePanels();
    int perPage = panelNumPerPage < 1 ? 1 : panelNumPerPage;
    // Rounded up so that a partly filled last page counts: 9 panels at 4 per page give (9 + 3) / 4
    // = 3 pages, and no panels give 0.
    int pages = (int(visible.size()) + perPage - 1) / perPage;
    while (int(pageObjects.size()) < pages) AddPage();
    scrollView->SetPageCount(pages);
    // Called directly because dots just made by AddPage still have the template's colour.
    OnPageChanged();
    for (size_t i = 0; i < pageObjects.size(); ++i) {
        bool on = int(i) < pages;
        if (pageObjects[i]) pageObjects[i]->GetObject()->SetActive(on);
        if (dotObjects[i]) dotObjects[i]->GetObject()->SetActive(on);
    }
    // Walking in word order puts each page's panels in word order.
    for (size_t k = 0; k < visible.size(); ++k)
        if (auto& page = pageObjects[k / size_t(perPage)])
            visible[k]->GetObject()->SetParent(page->GetObject());
}

void PanelManager::Drag(PanelObject* panel) {
    // Hidden before Refresh counts, so the panels after it move up: at 4 per page the fifth
    // visible one comes onto the first page.
    if (panel) panel->GetObject()->SetActive(false);
    Refresh();
}

void PanelManager::Drop(PanelObject* panel) {
    if (panel) panel->GetObject()->SetActive(true);
    // The panel is laid out on its page before the spring starts.
    Refresh();
    if (panel) SpringBack(panel->GetObject());
}

void PanelManager::SpringBack(wh::Object* o) {
    // Back in its place at once (the layout is the tray's), small, and springing to its size.
    o->SetLocalScale({DROP_SCALE, DROP_SCALE, 1});
    wh::TweenLocalScale(o, {1, 1, 1}, DROP_SPRING_SECONDS).SetEase(wh::Ease::OutBack).SetTarget(o);
}

void PanelManager::OnPageChanged() {
    if (!scrollView || !skinData) return;
    int current = scrollView->CurrentPage();
    for (int i = 0; i < scrollView->PageCount() && i < int(dotObjects.size()); ++i)
        if (dotObjects[i])
            dotObjects[i]->SetColor(i == current ? skinData->dotCurrentColor
                                                 : skinData->dotOtherColor);
}

bool PanelManager::Contains(wh::Vec2 point) const {
    // A hit anywhere in the list counts, so the tray is found even when a panel lies on top of it.
    wh::UiSystem::Raycast(point, hits_);
    for (const wh::RaycastHit& h : hits_)
        if (h.object == GetObject()) return true;
    return false;
}

}  // namespace wordhook
