#pragma once
// Jigsaw lessons: a word picture cut into four or six pieces.
//   Assemble: every piece is dragged onto the board; wherever it is let go
//             it flies home, so there is no wrong answer (learn1, learn2).
//   Press:    after the question some slots are dimmed as missing; the child
//             presses the missing pieces in a tray with wrong ones among them
//             (learn3, learn4).
//   Drag:     the same, the pieces dragged (learn5, learn6).
// When the picture is whole, it shows with its spoken word, stars burst, the
// mascot praises and the page turns.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "lessons/puzzles/puzzle_boards.hpp"

namespace lumeko::lessons::puzzles {

struct JigsawParams {
    enum class Play { Assemble, Press, Drag };
    int pieces = 4;  // 4 or 6
    Play play = Play::Assemble;
};

class Jigsaw : public LessonOf<JigsawParams> {
  public:
    Jigsaw(App& app, LessonInfo info, JigsawParams params);

    // For tests: the puzzle as it stands.
    const std::string& pictureName() const { return name_; }
    int missingCount() const { return missing_; }
    const std::vector<PuzzlePiece>& pieces() const { return obj_; }
    const std::vector<lk::ImagePtr>& slots() const { return arr_; }
    const lk::ImagePtr& finishedPicture() const { return img_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }
    void afterPraise() override;

  private:
    bool six() const { return params().pieces == 6; }
    bool assemble() const { return params().play == JigsawParams::Play::Assemble; }
    bool press() const { return params().play == JigsawParams::Play::Press; }
    bool drag() const { return params().play == JigsawParams::Play::Drag; }
    int piecesNeeded() const { return assemble() ? params().pieces : missing_; }
    lk::Color dimTint() const;
    int drawMissingCount();

    bool onPieceTouch(std::size_t i, const lk::TouchEvent& e);
    void pressed(std::size_t i, int touchId);
    void released(std::size_t i);
    void assembled(std::size_t i);
    void rightPiece(std::size_t i);
    void wrongPiece(std::size_t i);
    void landed(std::size_t i);

    // The four-piece board fades in, then its slots grow in.
    void showBoard();
    void dealAssembly(bool first);
    void drawMissing();
    // The pieces `drawn` each draw a place; those `shown` lie loose over the
    // room in the order of their places.
    void layLoose(const std::vector<std::size_t>& drawn, const std::vector<std::size_t>& shown);
    void registerFocus(const std::vector<std::size_t>& which);
    // Flies piece i by the distance between its centre and its slot's
    // centre on the stage; `trail` leaves stars behind it.
    void flyHome(std::size_t i, double ms, bool growToSlot, bool trail,
                 std::function<void()> onArrive);
    // The whole picture: slots and pieces give way to it, its word plays;
    // `then` runs when the word has ended.
    void showWhole(std::function<void()> then);

    std::string name_;
    int missing_ = 0;
    bool firstStart_ = true;
    std::vector<int> pool_;
    lk::SoundPtr word_;
    FourPieceBoardPtr board4_;
    std::vector<lk::ImagePtr> arr_;
    std::vector<PuzzlePiece> obj_;
    lk::Bounds room_;  // where the loose pieces lie
    lk::GroupPtr gobj_;
    lk::ImagePtr img_;
    double dx_ = 0;
    int holding_ = -1;  // the touch that drags a piece
    std::vector<lk::TimerHandle> trails_;
};

}  // namespace lumeko::lessons::puzzles
