#pragma once
// The fruit tree that the counting and the positions lessons hang fruits on:
// a fruit under its leaf, and the ten places on the tree.
#include <array>
#include <cstddef>

#include "framework/lib/mathlib.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::common {

// How far out a leaf sits: half the width it has upright, or tilted (the
// counting tree's leaves sit a little further out), less 10.
enum class LeafReach { Upright, Tilted };

// The fruit's group: the picture under its leaf, which leans left (leaf 1)
// or right (leaf 2) from the fruit's top.
inline lk::GroupPtr fruitUnderLeaf(const lk::ImagePtr& pic, const lk::ImagePtr& leaf, int leafKind,
                                   LeafReach reach = LeafReach::Upright) {
    auto fruit = lk::Group::create();
    double half = leaf->contentBounds().width() / 2 - 10;
    leaf->rotation = leafKind == 1 ? -45 : 45;
    if (reach == LeafReach::Tilted) half = leaf->contentBounds().width() / 2 - 10;
    leaf->x = leafKind == 1 ? -half : half;
    leaf->y = pic->contentBounds().yMin + 25;
    fruit->insert(pic);
    fruit->insert(leaf);
    return fruit;
}

inline constexpr std::size_t kFruitsOnTree = 10;

// Where the k-th of the ten fruits (k below kFruitsOnTree) hangs, from the
// tree's centre: x in fruit widths; y in fruit heights from the tree's top
// edge (the first three) or from its centre.
inline Point placeOnTree(std::size_t k, const lk::Bounds& fruit, double treeTop) {
    struct Place {
        double x, y;
        bool fromTop;
    };
    static constexpr std::array<Place, kFruitsOnTree> kPlaces = {{{0.5, 0.7, true},
                                                                  {-1, 1, true},
                                                                  {1.5, 1.5, true},
                                                                  {-1.6, -1.2, false},
                                                                  {-0.4, -1.6, false},
                                                                  {0.5, -1.5, false},
                                                                  {-1, -0.1, false},
                                                                  {0, -0.3, false},
                                                                  {1.2, -0.75, false},
                                                                  {1, 0.5, false}}};
    const Place& p = kPlaces[k];
    return {p.x * fruit.width(), (p.fromTop ? treeTop : 0) + p.y * fruit.height()};
}

}  // namespace lumeko::lessons::common
