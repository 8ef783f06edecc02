#pragma once
// Outline matching: a few coloured shapes and their outlines; a tap on
// either member of a pair sends the shape into its outline while its name is
// spoken. Three hanging boards under a row of outlines (a copy flies up), or
// two shapes in front of a rock that glide onto their outlines.
#include <memory>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::shapes_colors {

struct OutlineMatchingParams {
    enum class Kind { HangingBoards, Rock };
    Kind kind = Kind::HangingBoards;
};

class OutlineMatching : public LessonOf<OutlineMatchingParams> {
  public:
    OutlineMatching(App& app, LessonInfo info, OutlineMatchingParams params);

    struct Pair {
        std::string name;
        lk::Color color;
        lk::GroupPtr holder;       // the hanging board, or the shape itself
        lk::DisplayPtr holderPic;  // what shows the shape on the holder
        lk::DisplayPtr outline;    // the outline group (boards) or picture (rock)
        lk::ImagePtr outlinePic;   // the outline picture
        lk::ImagePtr outlineFill;  // boards: the coloured shape shown on a match
        lk::ImagePtr copy;         // boards: the flying copy
        std::string eff;           // rock: "leftAlpha" or "rightAlpha"
        Point place;
        bool ok = false;
        lk::SoundPtr sound;
    };
    const std::vector<std::shared_ptr<Pair>>& pairs() const { return pairs_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override {
        return params().kind == OutlineMatchingParams::Kind::Rock ? 400 : 300;
    }
    void afterPraise() override;
    void cleanUp() override;

  private:
    struct Scenery : lk::Group {
        lk::ImagePtr board;
        lk::GroupPtr gbangtreo;  // the hanging boards, placed by the lesson
        std::vector<std::shared_ptr<Pair>> pairs;
    };
    void buildBoards(Scenery& s);
    void listen(const std::shared_ptr<Pair>& p, lk::DisplayObject& item, bool isOutline);
    void tapBoards(const std::shared_ptr<Pair>& p, bool outlineTapped);
    void tapRock(const std::shared_ptr<Pair>& p, bool outlineTapped);
    // A pair matched by the child, counted: the last wins once its name
    // (`len` ms) has been said, another leaves the next tap to come.
    void pairMatched(double len);
    void makeCopy(Pair& p);
    // Not yet matched, at its place of this round, its outline unseen until
    // the entrance.
    void placeForEntrance(Pair& p, Point at);
    void fly(const std::shared_ptr<Pair>& p, double ms);
    void glide(const std::shared_ptr<Pair>& p, double ms, bool hideOutline);
    void matched();
    void removeCopies();

    std::shared_ptr<Scenery> scenery_;
    lk::GroupPtr outlines_;  // gobj (boards) or gmau (rock)
    lk::GroupPtr shapes_;    // rock: gobj
    std::vector<std::shared_ptr<Pair>> pairs_;
    bool firstDone_ = false;
    bool solvedByChild_ = false;
};

}  // namespace lumeko::lessons::shapes_colors
