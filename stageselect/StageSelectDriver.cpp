#include "stageselect/StageSelectDriver.h"

#include "engine/driver/Driver.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

#include <nlohmann/json.hpp>

namespace wordhook::StageSelectDriver {
namespace {
using json = nlohmann::json;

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

// {"looks": [[9 looks of block 0], [block 1], …]}; a missing panel or button reads null.
json Section() {
    auto* m = StageSelectManager::Instance();
    if (!m) return nullptr;
    json looks = json::array();
    for (const auto& block : m->stageBlocks) {
        json row = json::array();
        if (block)
            for (const auto& b : block->GetStageButtons())
                row.push_back(b ? json(LookName(b->CurrentLook())) : json(nullptr));
        looks.push_back(block ? row : json(nullptr));
    }
    return {{"looks", looks}};
}
}  // namespace

void Register() {
    wh::Driver::AddStateSection("stageSelect", Section);
}

}  // namespace wordhook::StageSelectDriver
