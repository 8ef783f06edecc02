/*
 * Keeps the text's settings and renders them only when asked. Setters that affect the glyphs mark
 * the result stale, and width(), height() and texture() go through refresh(), so several changes
 * in a row cost one rendering.
 */
#include "platform/display/text.hpp"

#include "platform/backend/raster.hpp"

namespace lk {

std::shared_ptr<Text> Text::create(TextOptions options) {
    return std::make_shared<Text>(std::move(options));
}

Text::Text(TextOptions options) : options_(std::move(options)) {}
Text::~Text() = default;

void Text::setText(std::string t) {
    // The same text keeps its texture, so setting it on every frame costs no rendering.
    if (t == options_.text) return;
    options_.text = std::move(t);
    dirty_ = true;
}

void Text::setFont(std::string font, double size) {
    options_.font = std::move(font);
    options_.fontSize = size;
    dirty_ = true;
}

void Text::setFontSize(double size) {
    options_.fontSize = size;
    dirty_ = true;
}

void Text::setAlign(TextAlign a) {
    options_.align = a;
    dirty_ = true;
}

void Text::setWrapWidth(double w) {
    options_.wrapWidth = w;
    dirty_ = true;
}

void Text::refresh() const {
    if (!dirty_) return;
    dirty_ = false;
    // Size and texture come from one rendering, so they match.
    auto r = detail::rasterizeText(options_);
    texture_ = std::move(r.texture);
    w_ = r.width;
    h_ = r.height;
}

double Text::width() const {
    refresh();
    return w_;
}

double Text::height() const {
    refresh();
    return h_;
}

const TexturePtr& Text::texture() const {
    refresh();
    return texture_;
}

}  // namespace lk
