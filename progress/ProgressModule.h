#pragma once
// How the progress folder joins the app: its content types and checks, the resource
// "StageListData", and the driver's `record` state section.
namespace wh {
class Runtime;
}

namespace wordhook {
namespace ProgressModule {
/// Teaches the settings loader CoinValueSetting and adds the stage catalogue's validator.
void RegisterContent();
/// Registers the resource "StageListData" and the `record` state section; 0 on success.
int Register(wh::Runtime& rt);
}  // namespace ProgressModule
}  // namespace wordhook
