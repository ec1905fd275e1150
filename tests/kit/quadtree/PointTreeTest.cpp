// Point quadtree: which cell owns a point, nearest-object answers confined to one
// deepest cell, objects kept apart by identity, reuse after Clear, and the
// depth limits the tree accepts.
#include "kit/quadtree/PointTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "support/EngineFixture.h"

namespace {

// An object handle whose hash always collides: the tree must still keep every
// distinct token apart.
struct Token {
    int id = 0;
    // Compares the ids, which is the one thing that tells two tokens apart once their hashes
    // agree.
    friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace

template <>
struct std::hash<Token> {
    // With the same hash for each token, a hashed container has to fall back on equality. A tree
    // that took the hash for identity would merge them all into one.
    size_t operator()(const Token&) const noexcept { return 0; }
};

namespace Quillnest::Util::Quadtree {
namespace {

using testing_support::EngineTest;

class PointTreeTest : public EngineTest {};

// Counts the node itself plus everything below it, so a leaf gives 1 and a full tree of depth 3
// gives 1 + 4 + 16 = 21.
size_t CountCells(const PointNode<int>& node) {
    size_t n = 1;
    for (const auto& child : node.Children()) n += CountCells(child);
    return n;
}

// Follows the first child only. That is enough because the tree is built full, with all its leaves
// on the same level.
int DeepestDepth(const PointNode<int>& node) {
    const PointNode<int>* n = &node;
    while (!n->Children().empty()) n = &n->Children().front();
    return n->Depth();
}

TEST_F(PointTreeTest, BuildsFourChildrenInFixedOrderDownToTheLimit) {
    PointTree<int> tree({10.f, 20.f}, {8.f, 4.f}, 3);
    const auto& root = tree.Root();
    EXPECT_EQ(root.Depth(), 1);
    EXPECT_FALSE(root.IsLastDepth());
    EXPECT_EQ(root.Size(), glm::vec3(8.f, 4.f, 0.f));
    EXPECT_EQ(root.BoundLeftBottom(), glm::vec2(6.f, 18.f));
    EXPECT_EQ(root.BoundRightTop(), glm::vec2(14.f, 22.f));

    ASSERT_EQ(root.Children().size(), 4u);
    // Child centres lie a quarter of the parent's size away from its centre: 10 ± 2 across and 20
    // ± 1 up. The order is lower-left, lower-right, upper-left, upper-right, and the border rule
    // tested below depends on it.
    const glm::vec2 expected[] = {{8.f, 19.f}, {12.f, 19.f}, {8.f, 21.f}, {12.f, 21.f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& child = root.Children()[i];
        EXPECT_EQ(child.Center(), expected[i]);
        EXPECT_EQ(child.Size(), glm::vec3(4.f, 2.f, 0.f));
        EXPECT_EQ(child.Depth(), 2);
        ASSERT_EQ(child.Children().size(), 4u);
        for (const auto& leaf : child.Children()) {
            EXPECT_TRUE(leaf.IsLastDepth());
            EXPECT_TRUE(leaf.Children().empty());
        }
    }
    EXPECT_EQ(CountCells(root), 1u + 4u + 16u);
}

struct BorderCase {
    const char* name;
    glm::vec2 pos;
    size_t child;  // index of the root's child that must own the point
};

TEST_F(PointTreeTest, PointOnASharedBorderGoesToTheFirstCellInOrder) {
    // Root [-10, 10]²; children: 0 lower-left, 1 lower-right, 2 upper-left, 3 upper-right.
    const BorderCase cases[] = {
        {"centre of the root", {0.f, 0.f}, 0},    {"border of 0 and 1", {0.f, -5.f}, 0},
        {"border of 2 and 3", {0.f, 5.f}, 2},     {"border of 0 and 2", {-5.f, 0.f}, 0},
        {"border of 1 and 3", {5.f, 0.f}, 1},     {"lower-left corner", {-10.f, -10.f}, 0},
        {"upper-right corner", {10.f, 10.f}, 3},  {"right edge", {10.f, -3.f}, 1},
        {"top edge, left half", {-3.f, 10.f}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointTree<int> tree({0.f, 0.f}, {20.f, 20.f}, 2);
        ASSERT_TRUE(tree.Add(7, c.pos));
        // The point must be counted in one child only, although a border point touches two of them
        // and the root's centre touches all four.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tree.Root().Children()[i].Count(), i == c.child ? 1u : 0u);
        int found = 0;
        // The query has to settle the tie the same way as Add did. If it picked the other cell, it
        // would miss an object lying exactly at the queried point.
        EXPECT_TRUE(tree.TryGetNearby(c.pos, found));
        EXPECT_EQ(found, 7);
    }
}

TEST_F(PointTreeTest, PointOutsideTheRectangleIsRefusedWhenTheTreeHasSubCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The root spans -10 to 10 on both axes, so 10.01 is just outside. Comparisons with NaN are
    // false, so such a position must not slip through a test that only looks for values beyond the
    // edges.
    const glm::vec2 outside[] = {{10.01f, 0.f}, {0.f, -10.5f}, {-11.f, 11.f}, {nan, 0.f}, {0.f, nan}};
    // Starts at 2 because a root without children takes objects from outside its rectangle too,
    // which has its own test below.
    for (int depth : {2, 3}) {
        for (glm::vec2 pos : outside) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " pos " << FormatPosition(pos));
            PointTree<int> tree({0.f, 0.f}, {20.f, 20.f}, depth);
            // One object is present throughout, so the failed query below can't be explained by an
            // empty tree.
            ASSERT_TRUE(tree.Add(1, {0.f, 0.f}));
            logs_.clear();
            EXPECT_FALSE(tree.Add(2, pos));
            EXPECT_EQ(tree.Count(), 1u);
            EXPECT_EQ(CountLogged("[Quillnest.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: " +
                                  FormatPosition(pos)),
                      1u);
            int found = 99;
            EXPECT_FALSE(tree.TryGetNearby(pos, found));
            EXPECT_EQ(found, 0) << "a failed query resets the value";
        }
    }
}

TEST_F(PointTreeTest, PositionsReadWithTwoDecimalsInMessages) {
    EXPECT_EQ(FormatPosition({1.f, -2.5f}), "(1.00, -2.50)");
    // As a float, 12.345 is stored slightly above that value, so it rounds up to 12.35.
    EXPECT_EQ(FormatPosition({12.345f, 0.f}), "(12.35, 0.00)");
}

TEST_F(PointTreeTest, NearestIsChosenWithinTheQueriedCellOnly) {
    // Depth 2 over [0, 8]²: the lower-left cell is [0, 4]².
    PointTree<int> tree({4.f, 4.f}, {8.f, 8.f}, 2);
    tree.Add(1, {1.f, 1.f});
    tree.Add(2, {3.f, 3.f});
    tree.Add(3, {4.5f, 3.9f});  // just across the border, in the lower-right cell

    int found = 0;
    ASSERT_TRUE(tree.TryGetNearby({1.5f, 1.2f}, found));
    EXPECT_EQ(found, 1);
    // Object 2 is about 1.27 away and object 3 only 0.6, but the search doesn't leave the
    // lower-left cell. Callers get the nearest object of the cell, not of the whole tree.
    ASSERT_TRUE(tree.TryGetNearby({3.9f, 3.9f}, found));
    EXPECT_EQ(found, 2) << "object 3 is nearer but lives in the neighbouring cell";
    ASSERT_TRUE(tree.TryGetNearby({7.f, 0.f}, found));
    EXPECT_EQ(found, 3);

    found = 42;
    EXPECT_FALSE(tree.TryGetNearby({1.f, 7.f}, found)) << "upper-left cell is empty";
    EXPECT_EQ(found, 0);
}

TEST_F(PointTreeTest, EqualDistancesGoToTheObjectAddedFirst) {
    // Depth 1 puts all objects into one cell, so only distance and order decide. All three lie
    // exactly 2 from the origin.
    PointTree<int> tree({0.f, 0.f}, {10.f, 10.f}, 1);
    tree.Add(5, {2.f, 0.f});
    tree.Add(6, {-2.f, 0.f});
    tree.Add(7, {0.f, 2.f});
    int found = 0;
    ASSERT_TRUE(tree.TryGetNearby({0.f, 0.f}, found));
    EXPECT_EQ(found, 5);

    // Moving the first one keeps its place in the order.
    tree.Add(5, {0.f, -2.f});
    ASSERT_TRUE(tree.TryGetNearby({0.f, 0.f}, found));
    EXPECT_EQ(found, 5);
    tree.Remove(5);
    ASSERT_TRUE(tree.TryGetNearby({0.f, 0.f}, found));
    EXPECT_EQ(found, 6);
}

TEST_F(PointTreeTest, DistinctObjectsNeverShareAnEntryEvenWithCollidingHashes) {
    // All three tokens land in the upper-right cell, [0, 5] on both axes, so they share a cell as
    // well as a hash.
    PointTree<Token> tree({0.f, 0.f}, {10.f, 10.f}, 2);
    tree.Add(Token{1}, {1.f, 1.f});
    tree.Add(Token{2}, {3.f, 3.f});
    tree.Add(Token{3}, {3.f, 3.f});  // same hash and same place as 2
    EXPECT_EQ(tree.Count(), 3u);

    Token found;
    ASSERT_TRUE(tree.TryGetNearby({1.1f, 1.f}, found));
    EXPECT_EQ(found.id, 1);
    ASSERT_TRUE(tree.TryGetNearby({3.f, 3.f}, found));
    // Tokens 2 and 3 are both at distance 0, and the one added earlier is returned.
    EXPECT_EQ(found.id, 2);

    EXPECT_TRUE(tree.Remove(Token{2}));
    ASSERT_TRUE(tree.TryGetNearby({3.f, 3.f}, found));
    EXPECT_EQ(found.id, 3) << "removing one object must not take the other with it";
    EXPECT_EQ(tree.Count(), 2u);
}

TEST_F(PointTreeTest, ObjectsAreKeptByPointerIdentity) {
    struct Enemy {
        int level;
    };
    Enemy a{1}, b{1};  // equal contents, different objects
    PointTree<const Enemy*> tree({0.f, 0.f}, {10.f, 10.f}, 3);
    // If the tree compared what the pointers refer to, the second Add would only move the first
    // enemy. The two queries, each 0.1 from one enemy and 0.3 from the other, would then give the
    // same answer.
    tree.Add(&a, {1.f, 1.f});
    tree.Add(&b, {1.2f, 1.f});
    const Enemy* found = nullptr;
    ASSERT_TRUE(tree.TryGetNearby({1.3f, 1.f}, found));
    EXPECT_EQ(found, &b);
    ASSERT_TRUE(tree.TryGetNearby({0.9f, 1.f}, found));
    EXPECT_EQ(found, &a);
}

TEST_F(PointTreeTest, ReAddingInTheSameCellUpdatesThePosition) {
    PointTree<int> tree({0.f, 0.f}, {10.f, 10.f}, 1);
    tree.Add(1, {-4.f, 0.f});
    tree.Add(2, {0.f, 0.f});
    tree.Add(1, {4.f, 0.f});
    EXPECT_EQ(tree.Count(), 2u);
    int found = 0;
    ASSERT_TRUE(tree.TryGetNearby({3.f, 0.f}, found));
    EXPECT_EQ(found, 1);
    // Object 2 is 4 away and the moved object 1 is 8 away. A leftover entry at the old place would
    // be at distance 0 and win.
    ASSERT_TRUE(tree.TryGetNearby({-4.f, 0.f}, found));
    EXPECT_EQ(found, 2) << "the old position must be gone";
}

TEST_F(PointTreeTest, RemoveTakesTheObjectOutWhereverItIs) {
    PointTree<int> tree({0.f, 0.f}, {16.f, 16.f}, 3);
    tree.Add(1, {-7.f, -7.f});
    tree.Add(1, {7.f, 7.f});  // the same object added again in another cell
    tree.Add(2, {7.5f, 7.5f});
    // Adding an object in another cell doesn't take it out of the first one, so object 1 has two
    // entries and Count tells entries rather than distinct objects. An owner that moves an object
    // between cells should remove it before adding it again.
    ASSERT_EQ(tree.Count(), 3u);

    // One call clears both entries, 3 down to 1, so removal can't stop at the first cell where it
    // finds the object.
    EXPECT_TRUE(tree.Remove(1));
    EXPECT_EQ(tree.Count(), 1u);
    int found = 0;
    EXPECT_FALSE(tree.TryGetNearby({-7.f, -7.f}, found));
    ASSERT_TRUE(tree.TryGetNearby({7.f, 7.f}, found));
    EXPECT_EQ(found, 2);

    EXPECT_FALSE(tree.Remove(1)) << "nothing left to remove";
    EXPECT_FALSE(tree.Remove(99));
    EXPECT_EQ(tree.Count(), 1u);
}

TEST_F(PointTreeTest, ClearEmptiesTheCellsAndKeepsTheTreeUsable) {
    PointTree<int> tree({0.f, 0.f}, {10.f, 10.f}, 3);
    // The points run down a diagonal from (-4.5, 4.5) to about (4.05, -4.05), which spreads them
    // over several cells and keeps them inside the rectangle.
    for (int i = 0; i < 20; ++i) tree.Add(i, {-4.5f + 0.45f * i, 4.5f - 0.45f * i});
    const size_t cells = CountCells(tree.Root());
    tree.Clear();

    EXPECT_EQ(tree.Count(), 0u);
    // Clear drops the objects but not the cells, so the tree can be filled again without being
    // rebuilt.
    EXPECT_EQ(CountCells(tree.Root()), cells);
    int found = 5;
    EXPECT_FALSE(tree.TryGetNearby({0.f, 0.f}, found));

    EXPECT_TRUE(tree.Add(100, {2.f, 2.f}));
    ASSERT_TRUE(tree.TryGetNearby({2.1f, 2.f}, found));
    EXPECT_EQ(found, 100);
    EXPECT_TRUE(logs_.empty());
}

// Centre and size not exact in binary: the children's bounds, computed from
// their own centres, miss the parent's by a rounding step, so every point of
// the root's rectangle must still find its cell.
TEST_F(PointTreeTest, EveryBorderPointOfAnInexactRectangleIsAccepted) {
    const glm::vec2 center{0.3f, 0.7f};
    const glm::vec2 size{0.9f, 1.1f};
    // The corners are computed from centre and half size, and the probes use these very values, so
    // they sit on the root's edges without further rounding.
    const glm::vec2 lo = center - size * 0.5f;
    const glm::vec2 hi = center + size * 0.5f;
    struct Probe {
        const char* name;
        glm::vec2 pos;
        size_t child;
    };
    const Probe probes[] = {
        {"lower-left corner", lo, 0},
        {"lower-right corner", {hi.x, lo.y}, 1},
        {"upper-left corner", {lo.x, hi.y}, 2},
        {"upper-right corner", hi, 3},
        {"centre", center, 0},
        {"bottom edge midpoint", {center.x, lo.y}, 0},
        {"top edge midpoint", {center.x, hi.y}, 2},
        {"left edge midpoint", {lo.x, center.y}, 0},
        {"right edge midpoint", {hi.x, center.y}, 1},
    };
    // Each level halves the size and derives new centres, so a deeper tree has more places where
    // rounding can open a gap.
    for (int depth : {2, 3, 5}) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << p.name << " at depth " << depth);
            PointTree<int> tree(center, size, depth);
            // States the precondition: the root itself must accept the point. Without that, a
            // refusal by Add would be correct and the case would prove nothing.
            ASSERT_TRUE(tree.Root().Contains(p.pos));
            logs_.clear();
            EXPECT_TRUE(tree.Add(7, p.pos));
            EXPECT_TRUE(logs_.empty());
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(tree.Root().Children()[i].Count(), i == p.child ? 1u : 0u) << "child " << i;
            int found = 0;
            EXPECT_TRUE(tree.TryGetNearby(p.pos, found));
            EXPECT_EQ(found, 7);
        }
    }
}

TEST_F(PointTreeTest, DepthOneRootHoldsEveryObjectInsideOrOutside) {
    {
        PointTree<int> tree({0.f, 0.f}, {10.f, 10.f}, 1);
        // With no children to choose between, Add doesn't check the bounds. Queries from inside
        // and outside the rectangle both reach the object.
        EXPECT_TRUE(tree.Add(3, {40.f, -70.f})) << "outside the rectangle";
        EXPECT_TRUE(logs_.empty());
        int found = 0;
        EXPECT_TRUE(tree.TryGetNearby({0.f, 0.f}, found));
        EXPECT_EQ(found, 3);
        EXPECT_TRUE(tree.TryGetNearby({41.f, -70.f}, found));
        EXPECT_EQ(found, 3);
    }
    PointTree<int> tree({0.f, 0.f}, {10.f, 10.f}, 1);
    EXPECT_TRUE(tree.Root().IsLastDepth());
    EXPECT_TRUE(tree.Root().Children().empty());
    tree.Add(1, {-5.f, -5.f});
    tree.Add(2, {5.f, 5.f});
    int found = 0;
    // The one cell sees both corners from anywhere in the rectangle.
    ASSERT_TRUE(tree.TryGetNearby({4.f, 4.f}, found));
    // Squared distances are 2 to object 2 and 162 to object 1. For the next query they are 32 to
    // object 1 and 72 to object 2.
    EXPECT_EQ(found, 2);
    ASSERT_TRUE(tree.TryGetNearby({-1.f, -1.f}, found));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(tree.Root().Entries().size(), 2u);
}

struct DepthCase {
    int32_t requested;
    int32_t used;
    const char* log;  // nullptr when the limit is accepted quietly
};

TEST_F(PointTreeTest, DepthLimitBelowOneIsRefusedAndHugeOnesAreCapped) {
    // The cap matters because the cells are built up front and each level has four times as many:
    // depth 10 already means 349525 cells. The extreme integers check that the limit is corrected
    // before it is used for building, and that the message still shows the number asked for.
    const DepthCase cases[] = {
        {1, 1, nullptr},
        {4, 4, nullptr},
        {PointTree<int>::MAX_DEPTH_LIMIT, PointTree<int>::MAX_DEPTH_LIMIT, nullptr},
        {0, 1,
         "[Quillnest.Util.Quadtree.PointTree] 깊이 제한은 1 이상이어야 합니다. 1 을 사용합니다. depthLimit: "
         "0"},
        {-5, 1,
         "[Quillnest.Util.Quadtree.PointTree] 깊이 제한은 1 이상이어야 합니다. 1 을 사용합니다. depthLimit: "
         "-5"},
        {INT_MIN, 1, "depthLimit: -2147483648"},
        {11, 10,
         "[Quillnest.Util.Quadtree.PointTree] 깊이 제한이 너무 큽니다. 10 으로 줄입니다. depthLimit: 11"},
        {INT_MAX, 10, "depthLimit: 2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        logs_.clear();
        PointTree<int> tree({0.f, 0.f}, {1024.f, 1024.f}, c.requested);
        // Checks the depth actually built, not just the message.
        EXPECT_EQ(DeepestDepth(tree.Root()), c.used);
        if (c.log) {
            // A corrected limit is reported once, not again for each cell.
            EXPECT_EQ(logs_.size(), 1u);
            EXPECT_TRUE(Logged(engine::LogLevel::Error, c.log));
        } else {
            EXPECT_TRUE(logs_.empty());
        }
        // Whatever was asked for, the tree works.
        EXPECT_TRUE(tree.Add(1, {100.f, -200.f}));
        int found = 0;
        EXPECT_TRUE(tree.TryGetNearby({100.f, -200.f}, found));
        EXPECT_EQ(found, 1);
    }
}

// Cross-check against an independent model: a uniform grid of 2^(depth-1) cells a
// side, searched by brute force. Random points avoid borders, where the two
// would legitimately pick cells differently only on exact ties.
TEST_F(PointTreeTest, AgreesWithABruteForceSearchOfTheSameCell) {
    constexpr int depth = 4;
    // Depth 4 halves each side three times, which gives 8 by 8 cells, each 25 wide and 10 high.
    constexpr int side = 1 << (depth - 1);
    const glm::vec2 minCorner{-50.f, 10.f};
    const glm::vec2 size{200.f, 80.f};
    // The tree takes its centre, here (50, 50), while the model works from the lower corner.
    PointTree<int> tree(minCorner + size * 0.5f, size, depth);
    // The fixed seed yields the same points in each run, so a mismatch can be reproduced.
    engine::RandomSource random(1234);

    // Numbers the cells row by row from the lower corner. The point (60, 35) is in column 110 / 25
    // = 4 and row 25 / 10 = 2, which gives 2 * 8 + 4 = 20. The min keeps a point on the far edge,
    // where the division gives 8, in the last column or row.
    auto cellOf = [&](glm::vec2 p) {
        const int cx = std::min(side - 1, static_cast<int>((p.x - minCorner.x) / (size.x / side)));
        const int cy = std::min(side - 1, static_cast<int>((p.y - minCorner.y) / (size.y / side)));
        return cy * side + cx;
    };
    auto randomPoint = [&] {
        return glm::vec2(random.Range(minCorner.x, minCorner.x + size.x),
                         random.Range(minCorner.y, minCorner.y + size.y));
    };

    std::vector<glm::vec2> points;
    for (int i = 0; i < 400; ++i) {
        points.push_back(randomPoint());
        ASSERT_TRUE(tree.Add(i, points.back()));
    }
    // Takes out 0, 7, 14 and so on up to 343. Later multiples of 7, from 350, stay in the tree.
    for (int i = 0; i < 50; ++i) tree.Remove(i * 7);  // also exercise removal

    for (int q = 0; q < 500; ++q) {
        const glm::vec2 query = randomPoint();
        int expected = -1;
        float best = 0.f;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            // Must skip exactly the ids removed above, so the two conditions have to change
            // together with that loop.
            if (i % 7 == 0 && i / 7 < 50) continue;
            if (cellOf(points[i]) != cellOf(query)) continue;
            const glm::vec2 d = points[i] - query;
            const float dist = d.x * d.x + d.y * d.y;
            // The strict comparison keeps the lowest index on equal distances, which matches the
            // tree's rule that the object added first wins.
            if (expected < 0 || dist < best) {
                expected = i;
                best = dist;
            }
        }
        int found = -1;
        const bool ok = tree.TryGetNearby(query, found);
        SCOPED_TRACE(FormatPosition(query));
        // An empty cell leaves expected at -1, and the tree must then report failure instead of
        // looking in a neighbouring cell.
        EXPECT_EQ(ok, expected >= 0);
        if (ok) {
            EXPECT_EQ(found, expected);
        }
    }
}

}  // namespace
}  // namespace Quillnest::Util::Quadtree
