#pragma once
// The two-app promotion screen "script.newapp": two of the maker's other apps
// as icons on a background, each showing its app's store page (behind the
// parental gate), and a home button back to the main menu.
#include <array>
#include <string>

namespace lumeko {

class App;

inline constexpr const char* kNewAppScene = "script.newapp";
// The promoted apps' Android package names.
inline constexpr std::array<const char*, 2> kNewAppPackages = {"org.lumeko.edu1",
                                                               "org.lumeko.story1"};

void registerNewAppScreen(App& app);

}  // namespace lumeko
