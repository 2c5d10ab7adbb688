/*
 * Switches one stage button between its locked, open and cleared looks. Initialize picks the first
 * look, and the two coroutines later change it through the same setters, so press state, word,
 * skin and star mark change together. A press goes to the panel, which was stored by Initialize.
 */
#include "stageselect/StageButtonObject.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/SkinData.h"
#include "sound/GameSounds.h"
#include "stageselect/StageBlockObject.h"

namespace wordhook {
namespace {
// Room left on each side of the word inside the button, pixels.
constexpr float WORD_MARGIN = 14;
}  // namespace

void StageButtonObject::Awake() {
    if (button) button->onClick.AddListener([this] { OnClick(); });
}

void StageButtonObject::Initialize(StageBlockObject* block, int cellId, std::string stageTheme,
                                   bool isCleared, bool isLocked, bool isStarEarned,
                                   const SkinData& skin) {
    stageBlock = block;
    id = cellId;
    // Kept as a pointer, because the coroutines apply the skin again later; it must outlive them.
    skinData = &skin;
    theme = std::move(stageTheme);
    // Locked is tested first, so a cleared stage in a locked block still shows as locked.
    if (isLocked)
        SetLocked();
    else if (isCleared)
        SetCleared(isStarEarned);
    else
        SetDefault();
}

// A long word shrinks to fit the button instead of running over its edges.
void StageButtonObject::ShowWord(const std::string& word) {
    if (!themeText) return;
    wh::Text* t = themeText.Get();
    // The size is taken once, before any shrinking. Each word starts from it again, so a short
    // word after a long one returns to full size.
    if (authoredFontSize_ <= 0) authoredFontSize_ = t->FontSize();
    t->SetFontSize(authoredFontSize_);
    t->SetText(word);
    float room = t->GetRectTransform()->Size().x - 2 * WORD_MARGIN;
    float need = t->PreferredSize().x;
    // With size 40, room 100 and need 125, the word is set at 32. A rect narrower than its margins
    // gives no positive room and keeps the authored size.
    if (need > room && room > 0) t->SetFontSize(authoredFontSize_ * room / need);
}

void StageButtonObject::SetLocked() {
    look_ = Look::Locked;
    if (button) button->SetInteractable(false);
    ShowWord(LOCKED_TEXT);
    if (skinData)
        skinData->stageSelectButtonLocked.Apply(buttonImage.Get(), frameImage.Get(),
                                                themeText.Get());
    if (starImage) starImage->GetObject()->SetActive(false);
}

void StageButtonObject::SetDefault() {
    look_ = Look::Open;
    if (button) button->SetInteractable(true);
    ShowWord(theme);
    if (skinData)
        skinData->stageSelectButtonUnlocked.Apply(buttonImage.Get(), frameImage.Get(),
                                                  themeText.Get());
    if (starImage) starImage->GetObject()->SetActive(false);
}

void StageButtonObject::SetCleared(bool isStarEarned) {
    look_ = Look::Cleared;
    if (button) button->SetInteractable(true);
    ShowWord(theme);
    if (skinData)
        skinData->stageSelectButtonCleared.Apply(buttonImage.Get(), frameImage.Get(),
                                                 themeText.Get());
    if (!starImage) return;
    starImage->GetObject()->SetActive(isStarEarned);
    if (!isStarEarned || !skinData) return;
    skinData->stageSelectButtonStar.Apply(starImage.Get(), false);
    starImage->SetNativeSize();
    // Comes after the cleared look so that the star's text style is the one applied last.
    skinData->stageSelectButtonStarText.Apply(themeText.Get(), true);
}

void StageButtonObject::OnClick() {
    if (stageBlock) stageBlock->OnClickStageButton(id);
}

void StageButtonObject::PlayBingoAnimation(double interval, bool isStarEarned) {
    StartCoroutine(BingoBlink(interval, isStarEarned));
}

wh::Task StageButtonObject::BingoBlink(double interval, bool isStarEarned) {
    co_await wh::WaitForSeconds(interval);
    SetCleared(isStarEarned);
    // With the default two rounds, the button turns cleared at `interval`, open 0.5 s later,
    // cleared at 1 s, open at 1.5 s and cleared at 2 s.
    for (int i = 0; i < bingoAnimationCount; ++i) {
        co_await wh::WaitForSeconds(BINGO_BLINK_SECONDS);
        SetDefault();
        co_await wh::WaitForSeconds(BINGO_BLINK_SECONDS);
        SetCleared(isStarEarned);
    }
}

void StageButtonObject::PlayOpenAnimation(double interval, bool heard) {
    // Initialize has already opened this button when the record counts its block as unlocked, so
    // it is locked again until its turn and cannot be pressed while waiting.
    SetLocked();
    StartCoroutine(OpenAfter(interval, heard));
}

wh::Task StageButtonObject::OpenAfter(double interval, bool heard) {
    co_await wh::WaitForSeconds(interval);
    SetDefault();
    if (heard) GameSounds::Play(SoundCue::BlockOpen);
}

}  // namespace wordhook
