#include "boot/boot.hpp"

#include "framework/app.hpp"

namespace lumeko {

std::shared_ptr<void> bootApp(lk::Engine& engine, const BootOptions& options) {
    auto app = std::make_shared<App>(engine, AppOptions{.seed = options.seed});
    app->start();
    return app;
}

}  // namespace lumeko
