// 3D nodes: ids, classes, order, node layouts, refusals.
#include "pp_test_util.h"

#include <cmath>

// Builds 3D contours and solids in small part bodies and checks the node list that is written, as
// a text dump or as bytes. Contour and solid numbers are two separate sequences, each starting at
// 1, and a solid refers to its contour by number. Nodes come out newest first, each with the class
// in force when it was made. Geometry is accepted only between contour_begin and contour_end, and
// refused nodes are counted in part_refused_count.
TEST(OutNodes, ClassesIdsAndNewestFirst)
{
    static int ids[4];
    PphOutput3D o = run_3d([]() -> int {
        const double xy[6] = {0, 0, 1, 0, 1, 1};
        contour_polyline(3, xy);  // no contour open: dropped
        set_solid_class(8);
        ids[0] = contour_begin();
        contour_polyline(3, xy);
        contour_end();
        contour_polyline(3, xy);  // after the end: dropped
        set_solid_class(4);
        ids[1] = contour_begin();
        const double arc[5] = {0, 0, 2, 0, 180};
        contour_arc(arc);
        contour_end();
        // Kind 1 writes its value as 0 although 360 is passed; kinds 2 and 3 keep theirs.
        ids[2] = solid_from_contour(1, ids[0], 360.0, 7);
        ids[3] = solid_from_contour(2, ids[1], 360.0, 0);
        // Colours 7 and 9 are kept, while 0 and 10 both come out as colour 1.
        solid_from_contour(3, ids[1], 90.0, 10);
        solid_from_contour(1, ids[1], 0, 9);
        return 0;
    });
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(ids[3], 2);
    // 1 is present even when no class is set; the classes 8 and 4 used here add to it: 1 + 4 + 8.
    EXPECT_EQ(o.flags, 13);
    std::string dump = pph_dump_3d(o);
    EXPECT_EQ(dump,
              "3d flags 13\n"
              "class 4 solid 4 kind 1 contour 2 colour 9 value 0\n"
              "class 4 solid 3 kind 3 contour 2 colour 1 value 90\n"
              "class 4 solid 2 kind 2 contour 2 colour 1 value 360\n"
              "class 4 solid 1 kind 1 contour 1 colour 7 value 0\n"
              "class 4 contour 2 arc centre (0, 0) r 2 0..180\n"
              "class 8 contour 1 line (0, 0) (1, 0) (1, 1)\n");
}

TEST(OutNodes, NodeLayoutsInTheFile)
{
    std::vector<uint8_t> b = run_body(
        []() -> int {
            contour_begin();
            const double xy[6] = {0, 0, 1, 0, 1, 1};
            contour_polyline(3, xy);
            return 0;
        },
        input_3d());
    // flags, a 16-byte head, 6 doubles, 2 int32, the end marker.
    ASSERT_EQ(b.size(), 4u + 16u + 48u + 8u + 16u);
    const uint8_t head[16] = {1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0};
    // Four little-endian 32-bit words; the last two, 6 and 2, count the doubles and integers that
    // follow.
    EXPECT_EQ(0, memcmp(&b[4], head, 16));
}

TEST(OutNodes, PlacementAxesAndCombination)
{
    PphOutput3D o = run_3d([]() -> int {
        solid_place(3, 0.5, 0, 0, 1, 2, 3);
        // Axis letters may be in either case and are stored as numbers, so y and Z become 2 and 3.
        solid_swap_axes(3, 'y', 'Z');
        solid_swap_axes(3, 'X', 'q');  // no node
        solid_combine(1, 2, 3);
        return 0;
    });
    EXPECT_EQ(pph_dump_3d(o),
              "3d flags 1\n"
              "class 1 combine op 1 target 2 tool 3\n"
              "class 1 swap-axes 3 2 3\n"
              "class 1 place 3 rotate (0.5, 0, 0) move (1, 2, 3)\n");
}

TEST(OutNodes, NonFiniteNodesAreRefused)
{
    static int refused, id;
    PphOutput3D o = run_3d([]() -> int {
        contour_begin();
        const double bad[4] = {0, NAN, 1, 1};
        contour_polyline(2, bad);
        const double arc[5] = {0, 0, INFINITY, 0, 90};
        contour_arc(arc);
        id = solid_from_contour(2, 1, NAN, 7);  // the id is still taken
        solid_place(1, 0, 0, 0, 1.0 / 0.0, 0, 0);
        refused = part_refused_count;
        return 0;
    });
    EXPECT_TRUE(o.nodes.empty());
    EXPECT_EQ(id, 1);
    // The polyline, the arc, the solid and the placement count once each.
    EXPECT_EQ(refused, 4);
}

TEST(OutNodes, NodesOfA2DRunAreNeverWritten)
{
    std::vector<uint8_t> b = run_body(
        []() -> int {
            set_solid_class(8);
            contour_begin();
            const double arc[5] = {0, 0, 2, 0, 180};
            contour_arc(arc);
            // In a 2D run no node is stored, yet solid numbers are still handed out.
            EXPECT_EQ(node_list, nullptr);
            EXPECT_EQ(solid_from_contour(1, 1, 0, 7), 1);
            return 0;
        },
        input_2d());
    // Just the 16 leading and 16 closing bytes, with no record between them.
    EXPECT_EQ(b.size(), 32u);
}
