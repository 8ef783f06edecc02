#pragma once
// Sprites from image sheets: a picture cut into equal frames, left to right
// and top to bottom, played by named sequences.
//
//   auto sheet = lk::ImageSheet::create("image/play/bird.png", {.frameWidth = 64,
//                                        .frameHeight = 64, .frameCount = 8});
//   auto bird = lk::Sprite::create(sheet, {{.name = "fly", .start = 1, .count = 8, .time = 800}});
//   bird->setSequence("fly"); bird->play();
//
// Playing sprites advance when the engine calls Sprite::advanceAll(dtMs) once
// per frame (a paused or removed sprite stays put).
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/texture.hpp"

namespace lk {

struct SheetOptions {
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 0;  // 0: every whole frame on the sheet
};

class ImageSheet {
  public:
    static std::shared_ptr<ImageSheet> create(const std::string& path, SheetOptions options);
    ImageSheet(TexturePtr texture, SheetOptions options);
    const TexturePtr& texture() const { return texture_; }
    int frameWidth() const { return options_.frameWidth; }
    int frameHeight() const { return options_.frameHeight; }
    int frameCount() const { return options_.frameCount; }
    // Source rectangle of frame i (1-based) in sheet pixels.
    void frameRect(int frame, int& sx, int& sy, int& sw, int& sh) const;

  private:
    TexturePtr texture_;
    SheetOptions options_;
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

struct SpriteSequence {
    std::string name;
    int start = 1;                 // first frame (1-based)
    int count = 1;                 // frames in a row from start (ignored when frames is set)
    std::vector<int> frames = {};  // explicit frame list, 1-based
    double time = 1000;            // ms for one pass of the sequence
    int loopCount = 0;             // 0: loop forever
};

class Sprite : public DisplayObject {
  public:
    static std::shared_ptr<Sprite> create(ImageSheetPtr sheet,
                                          std::vector<SpriteSequence> sequences = {});
    Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
    ~Sprite() override;
    const char* kind() const override { return "sprite"; }

    // Picks a sequence (frame 1 of it, stopped). Unknown names are logged and ignored.
    void setSequence(const std::string& name);
    const std::string& sequence() const { return sequence_; }
    // Frame within the current sequence (1-based); with no sequences, the sheet frame.
    void setFrame(int frame);
    int frame() const { return frame_; }
    // The sheet frame being shown (1-based).
    int sheetFrame() const;
    void play();
    void pause();
    bool isPlaying() const { return playing_; }

    const ImageSheetPtr& sheet() const { return sheet_; }

    // Steps every playing sprite by dtMs of app time.
    static void advanceAll(double dtMs);
    static void clearAll();  // forgets every playing sprite (a test reset)

    void advance(double dtMs);

  private:
    const SpriteSequence* current() const;
    ImageSheetPtr sheet_;
    std::vector<SpriteSequence> sequences_;
    std::string sequence_;
    int frame_ = 1;
    bool playing_ = false;
    double elapsed_ = 0;
    int loops_ = 0;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace lk
