#pragma once
// The more-apps screen "module.mMoreApps.mMoreApps_s" as the menus reach it:
// opened by name with a fade, no parameters; its back button returns to the
// scene that opened it. This registration stands until the cross-promotion
// module registers the real screen under the same name.
namespace lumeko {

class App;

void registerMoreAppsPlaceholder(App& app);

}  // namespace lumeko
