#pragma once
// Text in a TTF font. The font is an asset path ("HelveticaNeue.ttf"); a font
// that cannot be opened falls back to a system sans font (logged once per file).
// Lines break at "\n", and at wrapWidth points when it is > 0; align places
// the lines inside the text's box. The text is drawn at its box, so width()
// and height() are the rendered size (or the wrap width).
#include <memory>
#include <string>

#include "platform/display/display_object.hpp"
#include "platform/display/texture.hpp"

namespace lk {

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font = "HelveticaNeue.ttf";
    double fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    double wrapWidth = 0;  // 0: no wrapping
};

class Text : public DisplayObject {
  public:
    static std::shared_ptr<Text> create(TextOptions options);
    explicit Text(TextOptions options);
    ~Text() override;
    const char* kind() const override { return "text"; }

    const std::string& text() const { return options_.text; }
    void setText(std::string t);
    const TextOptions& options() const { return options_; }
    void setFont(std::string font, double size);
    void setFontSize(double size);
    void setAlign(TextAlign a);
    void setWrapWidth(double w);
    // The colour can change without re-rendering the glyphs.
    Color color() const { return options_.color; }
    void setColor(Color c) { options_.color = c; }

    double width() const override;
    double height() const override;
    void setSize(double, double) override {}

    // The rendered glyphs (white, straight alpha); the renderer multiplies them
    // by color() and tint. Null for an empty text.
    const TexturePtr& texture() const;

  private:
    void refresh() const;
    TextOptions options_;
    mutable TexturePtr texture_;
    mutable bool dirty_ = true;
    mutable double w_ = 0, h_ = 0;
};
using TextPtr = std::shared_ptr<Text>;

}  // namespace lk
