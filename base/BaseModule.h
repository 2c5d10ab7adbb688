#pragma once
// The base layer joining the app: settings.json and the resource "SettingManager".
namespace wh {
class Runtime;
}

namespace wordhook::BaseModule {

/// Adds settings.json to the content check.
void RegisterContent();
/// Registers the resource "SettingManager"; 0 on success.
int Register(wh::Runtime& rt);

}  // namespace wordhook::BaseModule
