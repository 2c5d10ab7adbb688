/*
 * Turns the live stage-select scene into a JSON snapshot for the driver. Register hands over
 * Section, which finds the manager and builds the result from smaller helpers for blocks,
 * passages, labels and flying particles. Nothing is cached, so each call reports the scene as it
 * stands at that moment. Missing objects become null, zero, false or shortened entries, which lets
 * a script read a half-built scene.
 */
#include "stageselect/StageSelectDriver.h"

#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"
#include "counters/CoinParticleItem.h"

#include "engine/core/Object.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

#include <nlohmann/json.hpp>

namespace wordhook::StageSelectDriver {
namespace {
using json = nlohmann::json;

// The switch has no default case, so a compiler can warn when a look is added without a name. The
// final return covers a value outside the enumeration.
const char* LookName(StageButtonObject::Look look) {
    switch (look) {
        case StageButtonObject::Look::Locked:
            return "locked";
        case StageButtonObject::Look::Open:
            return "open";
        case StageButtonObject::Look::Cleared:
            return "cleared";
    }
    return "?";
}

const char* LockName(StageBlockLockObject::LockState s) {
    switch (s) {
        case StageBlockLockObject::LockState::Locked:
            return "locked";
        case StageBlockLockObject::LockState::Open:
            return "open";
        case StageBlockLockObject::LockState::Falling:
            return "falling";
    }
    return "?";
}

const char* CoinName(StageBlockLockObject::CoinState s) {
    switch (s) {
        case StageBlockLockObject::CoinState::Hidden:
            return "hidden";
        case StageBlockLockObject::CoinState::Free:
            return "free";
        case StageBlockLockObject::CoinState::Reward:
            return "reward";
        case StageBlockLockObject::CoinState::Spent:
            return "spent";
    }
    return "?";
}

// Null means there is no label, which a script can tell apart from a label holding an empty
// string.
json Text(const wh::Handle<wh::Text>& t) {
    return t ? json(t->GetText()) : json(nullptr);
}

// The text is what the label shows, so a locked button reports "?" and not its theme word.
json Button(const StageButtonObject& b) {
    return {{"cell", b.id},
            {"look", LookName(b.CurrentLook())},
            {"star", b.starImage && b.starImage->GetObject()->ActiveSelf()},
            {"text", Text(b.themeText)},
            {"interactable", b.button && b.button->IsInteractable()}};
}

json Blocks(const StageSelectManager& m) {
    json blocks = json::array();
    for (size_t i = 0; i < m.stageBlocks.size(); ++i) {
        const StageBlockObject* block = m.stageBlocks[i].Get();
        json buttons = json::array();
        // A missing panel still gets an entry, with a null title and no buttons, so that array
        // positions keep matching block indices. Likewise a missing button is null, which keeps
        // each later button at its cell.
        if (block)
            for (const auto& b : block->GetStageButtons())
                buttons.push_back(b ? Button(*b) : json(nullptr));
        blocks.push_back({{"index", int(i)},
                          {"title", block ? Text(block->stageText) : json(nullptr)},
                          {"buttons", buttons}});
    }
    return blocks;
}

json Passages(const StageSelectManager& m) {
    json passages = json::array();
    for (size_t i = 0; i < m.stageBlockLocks.size(); ++i) {
        const StageBlockLockObject* p = m.stageBlockLocks[i].Get();
        if (!p) {
            // Passage k sits at place k - 1, so an empty place 0 is reported as index 1. Such an
            // entry has no other keys, and a script has to check for "lock" before reading it.
            passages.push_back({{"index", int(i) + 1}});
            continue;
        }
        passages.push_back({{"index", p->id},
                            {"lock", LockName(p->GetLockState())},
                            {"coins", CoinName(p->GetCoinState())},
                            {"freeText", Text(p->freeCoinText)},
                            {"rewardText", Text(p->rewardCoinText)}});
    }
    return passages;
}

int Flying(const std::vector<wh::Handle<CoinParticleItem>>& pool) {
    int n = 0;
    // The test yields true or false, which adds 1 or 0; empty handles count as not flying.
    for (const auto& item : pool) n += item && item->IsPlaying();
    return n;
}

// The stage select as a script sees it: the list's scroll and target, every button's look,
// every passage's lock and coins, what the header shows, the badge, the lesson running and
// the coins and stars in the air.
json Section() {
    auto* m = StageSelectManager::Instance();
    // A null section tells a script that the scene is not up, as opposed to being up with empty
    // lists.
    if (!m) return nullptr;
    // The header texts can trail the record: the manager updates the counter only 1 s after it
    // launches the coins, so a script should wait for the text instead of expecting it right after
    // a press.
    const CoinCounter* counter = m->coinCounter.Get();
    const CoinParticle* particle = m->coinParticle.Get();
    // Each conditional wraps its values in json because both arms must have a common type, and
    // null has to be possible beside a number or a text. A lesson number of 0 means that none is
    // running and is reported as null.
    return {{"scroll",
             m->scrollRect ? json(m->scrollRect->VerticalNormalizedPosition()) : json(nullptr)},
            {"targetBlock", m->TargetBlock()},
            {"blocks", Blocks(*m)},
            {"passages", Passages(*m)},
            {"coinText", counter ? Text(counter->coinText) : json(nullptr)},
            {"starText", counter ? Text(counter->starText) : json(nullptr)},
            {"newSkinBadge", m->newSkinObject && m->newSkinObject->ActiveSelf()},
            {"lesson", m->CurrentLesson() ? json(m->CurrentLesson()) : json(nullptr)},
            {"flights",
             {{"coins", particle ? Flying(particle->coins) : 0},
              {"stars", particle ? Flying(particle->stars) : 0}}}};
}
}  // namespace

// Only the function is registered here, so this can run before any stage-select scene exists.
void Register() {
    wh::Driver::AddStateSection("stageSelect", Section);
}

}  // namespace wordhook::StageSelectDriver
