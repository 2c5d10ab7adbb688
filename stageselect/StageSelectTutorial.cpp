// The stage select's three one-time lessons: the nine stages of the first block after the
// first clear, its eight lines after the second, and the skin shop the first time the
// new-skin badge shows. A lesson dims the screen, cuts holes over what it is about, stops
// the game clock (whatever was about to animate waits for it) and ends by itself; its own
// waits run on real time.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/PlayerRecord.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"
#include "ui/MyExtensions.h"

#include <array>

namespace wordhook {
namespace {

// The lines of a block as lesson 2 walks them: three cells and the marker's turn, degrees.
struct LessonLine {
    std::array<int, 3> cells;
    float degrees;
};
constexpr LessonLine LESSON_LINES[] = {
    {{0, 1, 2}, 0},  {{3, 4, 5}, 0},  {{6, 7, 8}, 0},   {{0, 3, 6}, 90},
    {{1, 4, 7}, 90}, {{2, 5, 8}, 90}, {{0, 4, 8}, 135}, {{2, 4, 6}, 45},
};
constexpr int LESSON_ROUNDS = 2;

void SetActive(wh::Object* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

int StageSelectManager::ChooseLesson(int tutorial, int newSkin, int clearedCount, bool badge) {
    if (tutorial == 0 && clearedCount == 1) return 1;
    if (tutorial == 1 && clearedCount == 2) return 2;
    if (newSkin == 0 && badge) return 3;
    return 0;
}

// Step 11 of the set-up: at most one lesson; its key is stored as it starts (the record's
// next save flushes it), so it runs once per install.
void StageSelectManager::StartTutorial(bool badge) {
    if (!wh::Prefs::IsOpen()) {
        wh::Log::Error("stage select: no preference store, so no lesson");
        MyExtensions::Hide(tutorialCanvas.Get());
        return;
    }
    auto& store = wh::Prefs::Store();
    int lesson =
        ChooseLesson(int(store.GetInt(TUTORIAL_KEY)), int(store.GetInt(TUTORIAL_NEWSKIN_KEY)),
                     PlayerRecord::GetClearedCount(), badge);
    if (lesson == 0) {
        MyExtensions::Hide(tutorialCanvas.Get());
        return;
    }
    OnStartTutorial();
    lesson_ = lesson;
    if (lesson == 1) {
        StartCoroutine(StagesLesson());
        store.SetInt(TUTORIAL_KEY, 1);
    } else if (lesson == 2) {
        StartCoroutine(LinesLesson());
        store.SetInt(TUTORIAL_KEY, 2);
    } else {
        StartCoroutine(ShopLesson());
        store.SetInt(TUTORIAL_NEWSKIN_KEY, 1);
    }
}

void StageSelectManager::OnStartTutorial() {
    if (scrollRect) scrollRect->SetEnabled(false);
    MyExtensions::Show(tutorialCanvas.Get());
    wh::Runtime::Get().SetTimeScale(0);
}

void StageSelectManager::OnEndTutorial() {
    if (scrollRect) scrollRect->SetEnabled(true);
    MyExtensions::Hide(tutorialCanvas.Get());
    wh::Runtime::Get().SetTimeScale(1);
    lesson_ = 0;
}

// The first `cutouts` holes and the chosen pointers show; everything else of the overlay hides.
void StageSelectManager::ShowLessonParts(size_t cutouts, bool finger, bool line, bool fingerBig) {
    for (size_t i = 0; i < tutorialCutouts.size(); ++i)
        if (tutorialCutouts[i]) SetActive(tutorialCutouts[i]->GetObject(), i < cutouts);
    if (tutorialFinger) SetActive(tutorialFinger->GetObject(), finger);
    if (tutorialBingoLine) SetActive(tutorialBingoLine->GetObject(), line);
    if (tutorialFingerBig) SetActive(tutorialFingerBig->GetObject(), fingerBig);
}

// Moves an overlay element so that its pivot lies on the centre of `target` on screen.
void StageSelectManager::PlaceAt(wh::Object* element, const wh::Object* target) {
    if (!element || !target) return;
    auto* rect = wh::RectTransform::Of(element);
    auto* to = wh::RectTransform::Of(target);
    auto* parent = element->Parent() ? wh::RectTransform::Of(element->Parent()) : nullptr;
    if (!rect || !to || !parent) return;
    wh::Vec2 local = parent->ScreenToLocal(to->ScreenCenter());
    // The anchored position counts from the anchors' point, not from the parent's pivot.
    wh::Vec2 a = rect->AnchorMin(), p = parent->Pivot(), size = parent->Size();
    rect->SetAnchoredPosition({local.x - (a.x - p.x) * size.x, local.y - (a.y - p.y) * size.y});
}

std::vector<wh::Object*> StageSelectManager::LessonTargets() const {
    std::vector<wh::Object*> out;
    if (stageBlocks.empty() || !stageBlocks[0]) return out;
    for (const auto& b : stageBlocks[0]->GetStageButtons())
        out.push_back(b ? b->GetObject() : nullptr);
    return out;
}

void StageSelectManager::ShowLessonText(int lesson) {
    if (!tutorialText) return;
    size_t i = size_t(lesson - 1);
    tutorialText->SetText(i < tutorialTextStrs.size() ? tutorialTextStrs[i] : std::string());
}

// Lesson 1: a hole and the finger go over each stage of the first block in turn, twice.
wh::Task StageSelectManager::StagesLesson() {
    ShowLessonParts(1, true, false, false);
    ShowLessonText(1);
    for (int round = 0; round < LESSON_ROUNDS; ++round) {
        for (int cell = 0; cell < StageBlockObject::BUTTON_COUNT; ++cell) {
            std::vector<wh::Object*> targets = LessonTargets();  // the panel may be gone
            if (size_t(cell) < targets.size() && !tutorialCutouts.empty() && tutorialCutouts[0]) {
                PlaceAt(tutorialCutouts[0]->GetObject(), targets[size_t(cell)]);
                if (tutorialFinger) PlaceAt(tutorialFinger->GetObject(), targets[size_t(cell)]);
            }
            co_await wh::WaitForSecondsRealtime(LESSON_STEP_SECONDS);
        }
    }
    OnEndTutorial();
}

// Lesson 2: three holes over each line of the first block with the marker across them, twice.
wh::Task StageSelectManager::LinesLesson() {
    ShowLessonParts(3, false, true, false);
    ShowLessonText(2);
    for (int round = 0; round < LESSON_ROUNDS; ++round) {
        for (const LessonLine& line : LESSON_LINES) {
            PlaceLine(line.cells[0], line.cells[1], line.cells[2], line.degrees);
            co_await wh::WaitForSecondsRealtime(LESSON_STEP_SECONDS);
        }
    }
    OnEndTutorial();
}

void StageSelectManager::PlaceLine(int a, int b, int c, float degrees) {
    std::vector<wh::Object*> targets = LessonTargets();
    if (targets.size() < size_t(StageBlockObject::BUTTON_COUNT) || tutorialCutouts.size() < 3)
        return;
    const int cells[] = {a, b, c};
    for (size_t i = 0; i < 3; ++i)
        if (tutorialCutouts[i]) PlaceAt(tutorialCutouts[i]->GetObject(), targets[size_t(cells[i])]);
    if (!tutorialBingoLine || !tutorialCutouts[1]) return;
    PlaceAt(tutorialBingoLine->GetObject(), tutorialCutouts[1]->GetObject());
    tutorialBingoLine->GetObject()->SetLocalRotation(wh::Quat::FromEuler({0, 0, degrees}));
}

// Lesson 3: no holes; the big finger points at the skin-select button for a while.
wh::Task StageSelectManager::ShopLesson() {
    ShowLessonParts(0, false, false, true);
    ShowLessonText(3);
    co_await wh::WaitForSecondsRealtime(SHOP_LESSON_SECONDS);
    OnEndTutorial();
}

}  // namespace wordhook
