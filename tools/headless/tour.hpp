#pragma once
// Autoplay without a script: the app played as a child would see it - the
// menu, the category chooser, a few lessons of each category this build has,
// each won by its own auto-solve once its question has been asked, the page
// turns and sticker rewards between them, and home again - with a screenshot
// every few seconds of app time, until the duration has passed.
#include "platform/engine.hpp"

namespace lumeko {

class App;
class Runner;

void runTour(lk::Engine& engine, App& app, Runner& runner, double durationMs, double shotEveryMs);

}  // namespace lumeko
