// The shaded 3D display without OpenGL: the rasteriser on its buffers
// (single pixels, equal depths, holes, rows of many crossings, partial
// renders), the facing test and the shades of whole solids, the OpenGL
// depth range and edge lift, the view turns and the settings' mappings.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/view_cmds.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_settings.h"
#include "solid3d/view/v3d_cmds.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/pal_colours.h"
#include "v3d_fixture.h"

using namespace solid_test;
using namespace view_test;

namespace {

// The rasteriser on an image of its own size, outside any solid.
struct Raster {
    explicit Raster(int w, int h, int mode)
    {
        v3d_image_w = w, v3d_image_h = h;
        v3d_display_mode = mode;
        v3d_partial = 0;
        EXPECT_EQ(v3d_sw_frame(1), 1);
    }
    ~Raster() { v3d_sw_frame(0); }
    static uint8_t at(int x, int y) { return v3d_sw_image[(size_t)y * v3d_image_w + x]; }
    static int count(uint8_t cell)
    {
        int n = 0;
        for (int i = 0; i < v3d_image_w * v3d_image_h; i++) n += v3d_sw_image[i] == cell;
        return n;
    }
};

std::vector<SwPoint> square(int x0, int y0, int x1, int y1, int z)
{
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

void face(int cell, const std::vector<SwPoint>& p)
{
    int16_t n = (int16_t)p.size();
    v3d_sw_face(cell, 1, &n, p.data());
}

// One face of four vertices with the given normal (the corners need not
// lie on it: the renderer takes the normal for the facing test).
SolidRecord* quad_solid(Point3D normal, double z, int colour)
{
    SolidRecord* s = sol_record_new();
    s->vertex_count = 4;
    s->vertices = (Point3D*)calloc(4, sizeof(Point3D));
    s->vertex_marks = (uint8_t*)calloc(4, 1);
    const double c[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; i++) {
        s->vertices[i] = {c[i][0], c[i][1], z};
        s->vertex_marks[i] = 1;
    }
    s->faces = mesh_face_head_new();
    MeshFace* f = mesh_face_new(4, 1);
    f->loop_sizes[0] = 4;
    for (int i = 0; i < 4; i++) f->vertex_index[i] = i;
    f->normal = normal;
    f->owner = s;
    s->faces->next = f;
    s->colour = colour;
    sol_insert(s, 1);
    return s;
}

struct Shaded : View {
    void SetUp() override
    {
        View::SetUp();
        // Earlier users of the bound contexts may have changed the clearing one.
        XSetFunction(area().display, area().clear, X_GX_COPY);
        XSetForeground(area().display, area().clear, 0);
        blank();
        // Shade k of colour c lies in cell 16 c + k, so a pixel tells both.
        for (int c = 0; c < 10; c++)
            for (int k = 0; k < 32; k++) pal_shade_cells[32 * c + k] = 16 * (c % 8) + (k & 15);
        v3d_shades32 = 0;
        v3d_display_mode = 3;
        v3d_clear_first = 1;
        v3d_partial = 0;
        v3d_edge_kind = 0;
    }
    void TearDown() override
    {
        v3d_zbuf_free();
        v3d_drop_image_cache(0);
        for (XGcRec*& g : scr_x_shade_gcs) g = nullptr;
        v3d_display_mode = 0;
        View::TearDown();
    }
};

}  // namespace

TEST_F(Shaded, FacesOfOnePixelAndAtEqualDepth)
{
    {
        Raster r(20, 20, 3);
        face(7, {{5, 6, 100}, {5, 6, 100}, {5, 6, 100}});
        EXPECT_EQ(Raster::at(5, 6), 7);
        EXPECT_EQ(Raster::count(7), 1);
    }
    // Faces only: the first of two faces at one depth keeps every pixel.
    {
        Raster r(40, 40, 3);
        face(7, square(5, 5, 30, 30, 500));
        face(9, square(5, 5, 30, 30, 500));
        EXPECT_EQ(Raster::count(9), 0);
        EXPECT_EQ(Raster::at(5, 5), 7);
        EXPECT_EQ(Raster::at(17, 17), 7);
    }
    // With edges the second face's outline wins, its inside does not.
    {
        Raster r(40, 40, 4);
        ASSERT_NE(v3d_sw_edge_mask, nullptr);
        std::vector<SwPoint> p = square(5, 5, 30, 30, 500);
        int16_t n = 4;
        v3d_sw_face_edged(7, 1, nullptr, 1, &n, p.data(), 1, 0);
        v3d_sw_face_edged(9, 2, nullptr, 1, &n, p.data(), 1, 0);
        EXPECT_EQ(Raster::at(5, 17), 2);
        EXPECT_EQ(Raster::at(30, 30), 2);
        EXPECT_EQ(Raster::at(17, 17), 7);
        EXPECT_EQ(Raster::count(9), 0);
    }
    // Faces-only renders keep no edge mask.
    {
        Raster r(10, 10, 3);
        EXPECT_EQ(v3d_sw_edge_mask, nullptr);
    }
}

TEST_F(Shaded, NearerFaceCoversAndHolesStayOpen)
{
    Raster r(40, 40, 3);
    face(3, square(2, 2, 36, 36, 100));
    face(4, square(10, 10, 20, 20, 200));   // nearer
    face(5, square(8, 8, 22, 22, 50));      // farther
    EXPECT_EQ(Raster::at(15, 15), 4);
    EXPECT_EQ(Raster::at(9, 9), 3);
    EXPECT_EQ(Raster::count(5), 0);

    // A frame: the hole's outline stops the spans.
    Raster r2(40, 40, 3);
    std::vector<SwPoint> p = square(0, 0, 30, 30, 10);
    std::vector<SwPoint> hole = {{10, 10, 10}, {10, 20, 10}, {20, 20, 10}, {20, 10, 10}};
    p.insert(p.end(), hole.begin(), hole.end());
    int16_t sizes[2] = {4, 4};
    v3d_sw_face(6, 2, sizes, p.data());
    EXPECT_EQ(Raster::at(5, 15), 6);
    EXPECT_EQ(Raster::at(25, 15), 6);
    EXPECT_EQ(Raster::at(15, 15), 0);
    EXPECT_EQ(Raster::at(15, 5), 6);
    EXPECT_EQ(Raster::at(10, 15), 6);   // the hole's own outline
}

TEST_F(Shaded, RowOfMoreThan128CrossingsFillsBetweenEveryHole)
{
    const int holes = 70;   // 2 + 2 x 70 crossings on the middle rows
    Raster r(5 * holes + 10, 12, 3);
    std::vector<SwPoint> p = square(0, 0, 5 * holes + 2, 10, 10);
    std::vector<int16_t> sizes = {4};
    for (int k = 0; k < holes; k++) {
        int x0 = 5 * k + 1, x1 = 5 * k + 4;
        std::vector<SwPoint> h = {{x0, 3, 10}, {x0, 7, 10}, {x1, 7, 10}, {x1, 3, 10}};
        p.insert(p.end(), h.begin(), h.end());
        sizes.push_back(4);
    }
    v3d_sw_face(6, (int)sizes.size(), sizes.data(), p.data());
    for (int k = 0; k < holes; k++) {
        EXPECT_EQ(Raster::at(5 * k + 2, 5), 0) << k;
        EXPECT_EQ(Raster::at(5 * k + 3, 5), 0) << k;
        EXPECT_EQ(Raster::at(5 * k + 5, 5), 6) << k;   // between two holes
    }
    EXPECT_GE(v3d_sw_row_cap, 2 + 2 * holes);
}

TEST_F(Shaded, PartialRenderTouchesNothingOutsideItsRectangle)
{
    for (int c = 0; c < 256; c++) scr_x_shade_gcs[c] = nullptr;
    scr_x_shade_gcs[3] = area().pens[2];   // FIRST_PEN
    scr_x_shade_gcs[4] = area().pens[3];   // SECOND_PEN
    v3d_image_w = W, v3d_image_h = H;
    v3d_partial = 0;
    ASSERT_EQ(v3d_sw_frame(1), 1);
    face(3, square(50, 50, 300, 300, 100));
    v3d_sw_frame(0);
    memcpy(v3d_model_rect, v3d_clip_rect, sizeof v3d_model_rect);
    v3d_sw_show(1);
    EXPECT_EQ(rgb_at(100, 100), FIRST_PEN);
    EXPECT_EQ(rgb_at(350, 350), WHITE);
    std::vector<uint8_t> before(v3d_sw_image, v3d_sw_image + W * H);

    v3d_partial = 1;
    const int32_t clip[4] = {100, 120, 140, 150};
    memcpy(v3d_clip_rect, clip, sizeof clip);
    ASSERT_EQ(v3d_sw_frame(1), 1);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (x < clip[0] || x >= clip[2] || y < clip[1] || y >= clip[3]) v3d_sw_depth[y * W + x] = 12345;
    face(4, square(0, 0, 400, 400, 900));
    bool depth_kept = true;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if ((x < clip[0] || x >= clip[2] || y < clip[1] || y >= clip[3]) && v3d_sw_depth[y * W + x] != 12345)
                depth_kept = false;
    v3d_sw_frame(0);
    EXPECT_TRUE(depth_kept);
    v3d_sw_show(1);
    int changed_outside = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            bool inside = x >= clip[0] && x < clip[2] && y >= clip[1] && y < clip[3];
            uint8_t now = v3d_sw_image[y * W + x];
            if (inside) EXPECT_EQ(now, 4) << x << "," << y;
            else changed_outside += now != before[y * W + x];
        }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_EQ(v3d_partial, 0);
    EXPECT_EQ(rgb_at(clip[0], clip[1]), SECOND_PEN);
    EXPECT_EQ(rgb_at(clip[2] - 1, clip[3] - 1), SECOND_PEN);
    EXPECT_EQ(rgb_at(clip[2], clip[3] - 1), FIRST_PEN);
    EXPECT_EQ(rgb_at(clip[0] - 1, clip[1]), FIRST_PEN);
    EXPECT_EQ(rgb_at(350, 350), WHITE);
}

// The display setting's back buffer as the program's window layer keeps it:
// filled with the background when drawing starts, copied whole at the end.
namespace back_buffer {
XDrawableRec* pixmap;
int begun, copied;
void* begin()
{
    begun++;
    XGcRec* gcs[SCR_GC_COUNT] = {area().clear, area().clear, area().clear, area().clear, area().clear};
    scr_x_bind(area().display, pixmap, gcs);
    XFillRectangle(area().display, pixmap, area().clear, 0, 0, W, H);
    return pixmap;
}
void end()
{
    copied++;
    XCopyArea(area().display, pixmap, area().pixmap, area().clear, 0, 0, W, H, 0, 0);
    XGcRec* gcs[SCR_GC_COUNT] = {area().clear, area().clear, area().clear, area().clear, area().clear};
    scr_x_bind(area().display, area().pixmap, gcs);
}
}  // namespace back_buffer

TEST_F(Shaded, ShowThroughTheBackBufferReplacesTheWholeWindowInOneCopy)
{
    for (int c = 0; c < 256; c++) scr_x_shade_gcs[c] = nullptr;
    scr_x_shade_gcs[3] = area().pens[2];   // FIRST_PEN
    XDrawableRec* stale_pixmap = XCreatePixmap(area().display, area().pixmap, W, H, 24);
    back_buffer::pixmap = stale_pixmap;
    void* kept_buffer = view_backbuffer;
    ViewHost kept_host = view_host;
    view_host.backbuffer_begin = back_buffer::begin;
    view_host.backbuffer_end = back_buffer::end;
    struct Case {
        int buffer_on, partial;
        uint32_t outside;   // a pixel of the window outside the painted rectangle
        int copies;
    } cases[] = {
        {0, 0, SECOND_PEN, 0},   // straight to the window: what was there stays
        {1, 0, WHITE, 1},        // the back buffer starts as background
        {1, 1, SECOND_PEN, 0},   // a partial show paints its rectangle directly
    };
    for (const Case& c : cases) {
        XFillRectangle(area().display, area().pixmap, area().pens[3], 0, 0, W, H);   // stale SECOND_PEN
        back_buffer::begun = back_buffer::copied = 0;
        view_backbuffer = c.buffer_on ? stale_pixmap : nullptr;
        v3d_image_w = W, v3d_image_h = H;
        v3d_partial = 0;
        ASSERT_EQ(v3d_sw_frame(1), 1);
        face(3, square(50, 50, 300, 300, 100));
        v3d_sw_frame(0);
        const int32_t painted[4] = {40, 40, 310, 310};
        memcpy(v3d_model_rect, painted, sizeof painted);
        memcpy(v3d_clip_rect, painted, sizeof painted);
        v3d_partial = c.partial;
        v3d_sw_show(1);
        EXPECT_EQ(rgb_at(100, 100), FIRST_PEN) << c.buffer_on << c.partial;
        EXPECT_EQ(rgb_at(450, 450), c.outside) << c.buffer_on << c.partial;
        EXPECT_EQ(back_buffer::begun, c.copies) << c.buffer_on << c.partial;
        EXPECT_EQ(back_buffer::copied, c.copies) << c.buffer_on << c.partial;
        EXPECT_EQ(scr_x_drawable, area().pixmap) << "drawing goes on into the window";
        EXPECT_EQ(v3d_partial, 0);
    }
    view_backbuffer = kept_buffer;
    view_host = kept_host;
    XFreePixmap(area().display, stale_pixmap);
}

TEST_F(Shaded, ShadesOfTheNormalsCosine)
{
    struct Case { int shades32; double x; int index; } cases[] = {
        {0, 1.0, 15}, {0, 0.5, 8}, {0, 0.0, 0}, {0, -0.2, 0}, {0, 2.0, 15},
        {1, 1.0, 31}, {1, 0.5, 16}, {1, 0.0, 0}, {1, 0.97, 31}, {1, 0.96, 30},
    };
    for (const Case& c : cases) {
        v3d_shades32 = c.shades32;
        EXPECT_EQ(v3d_shade_index(c.x), c.index) << c.shades32 << " " << c.x;
    }
    v3d_shades32 = 0;
    EXPECT_EQ(v3d_shade_cell(2, 1.0), 16 * 2 + 15);
    EXPECT_EQ(v3d_edge_cell(2), 16 * 2 + 1);
    v3d_shades32 = 1;
    EXPECT_EQ(v3d_edge_cell(2), 16 * 2 + 2);
}

TEST_F(Shaded, EdgeOnFacesAreNotDrawnAndTheNearestFaceShows)
{
    // Normal z 0.001 is not above the point tolerance; 0.0015 is.
    quad_solid({0.999999, 0, 0.001}, 5, 1);
    v3d_project_all();
    v3d_sw_render();
    int drawn = 0;
    for (int i = 0; i < W * H; i++) drawn += v3d_sw_image[i] != 0;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(v3d_model_rect[0], 99);   // the projected extents, one pixel wider

    free_all_solids();
    quad_solid({0, 0, 1}, 5, 2);
    quad_solid({std::sqrt(1 - 0.0015 * 0.0015), 0, 0.0015}, 6, 3);   // nearer
    v3d_project_all();
    v3d_sw_render();
    EXPECT_EQ(v3d_sw_image[400 * W + 200], 16 * 3 + 0);   // shade 0 of colour 3
    quad_solid({0, 0, 1}, 7, 4);
    v3d_project_all();
    v3d_sw_render();
    EXPECT_EQ(v3d_sw_image[400 * W + 200], 16 * 4 + 15);
    EXPECT_EQ(v3d_sw_image[50 * W + 50], 0);
}

TEST_F(Shaded, OpenGlDepthRangeAndEdgeLift)
{
    set_mm();
    v3d_set_window(0, 0, 200, 200);
    struct Lift { int depth32; double lift; } lifts[] = {{1, 0.05}, {0, 0.25}};
    for (const Lift& l : lifts) {
        v3d_gl_depth32 = l.depth32;
        EXPECT_NEAR(v3d_gl_edge_lift(), l.lift, 1e-12) << l.depth32;
    }
    double r[2];
    v3d_gl_depth32 = 0;
    v3d_gl_depth_range(r);
    EXPECT_DOUBLE_EQ(r[0], -3276.8);
    EXPECT_DOUBLE_EQ(r[1], 3276.8);
    v3d_gl_depth32 = 1;
    v3d_gl_depth_range(r);
    EXPECT_DOUBLE_EQ(r[0], -327680);
    EXPECT_DOUBLE_EQ(r[1], 327680);

    // A model reaching past the 16-bit limit takes that side from the model.
    v3d_gl_depth32 = 0;
    quad_solid({0, 0, 1}, 5000, 1);
    v3d_project_all();
    v3d_gl_depth_range(r);
    EXPECT_DOUBLE_EQ(r[0], -5010);
    EXPECT_DOUBLE_EQ(r[1], 3276.8);
    free_all_solids();
    quad_solid({0, 0, 1}, 20, 1);
    v3d_project_all();
    v3d_gl_depth_range(r);
    EXPECT_DOUBLE_EQ(r[0], -30);
    EXPECT_DOUBLE_EQ(r[1], -10);
}

TEST_F(Shaded, StandardViewsAndFixedTurns)
{
    v3d_view_xf.t = {1, 2, 3};
    v3d_axono_angles[0] = 30, v3d_axono_angles[1] = 30, v3d_axono_angles[2] = 0;
    v3d_standard_view(7);
    Transform3D axono = v3d_view_xf;
    EXPECT_DOUBLE_EQ(axono.t.y, 2);
    v3d_standard_view(3);
    Transform3D v3 = v3d_view_xf;
    v3d_standard_view(0);
    for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(v3.m[i], v3d_view_xf.m[i]) << i;
    EXPECT_DOUBLE_EQ(v3.t.x, 1);
    EXPECT_DOUBLE_EQ(v3d_view_xf.t.x, 0);
    EXPECT_DOUBLE_EQ(v3d_view_xf.t.z, 0);

    // Two half turns about either screen axis give the view back.
    for (int axis = 0; axis < 2; axis++) {
        v3d_standard_view(7);
        v3d_rotate_step(axis, 180);
        EXPECT_GT(std::fabs(v3d_view_xf.m[4] - axono.m[4]) + std::fabs(v3d_view_xf.m[0] - axono.m[0]), 0.1);
        v3d_rotate_step(axis, 180);
        for (int i = 0; i < 9; i++) EXPECT_NEAR(v3d_view_xf.m[i], axono.m[i], 1e-12) << axis << " " << i;
    }
    // A quarter turn about screen x takes the model's y axis onto the viewing axis.
    v3d_standard_view(3);
    v3d_rotate_step(0, 90);
    Point3D y = {0, 1, 0};
    sol_xf_rotate_points(&y, &v3d_view_xf, 1);
    EXPECT_NEAR(std::fabs(y.z), 1, 1e-12);
    EXPECT_NEAR(y.x, 0, 1e-12);
}

TEST_F(Shaded, DragSteps)
{
    v3d_rot_sensitivity = 0.3;
    v3d_rot_proportional = 0;
    ViewAngles zero = {};
    // A diagonal drag about the screen axes turns about screen y only.
    sol_xf_from_angles(&zero, &v3d_view_xf);
    EXPECT_EQ(v3d_drag_turn2(100, 100, 105, 105), 1);
    EXPECT_NEAR(v3d_view_xf.m[4], 1, 1e-12);
    EXPECT_NEAR(v3d_view_xf.m[1], 0, 1e-12);
    EXPECT_NEAR(v3d_view_xf.m[7], 0, 1e-12);
    EXPECT_NEAR(std::asin(std::fabs(v3d_view_xf.m[2])), v3d_rotate_step_angle(5), 1e-12);
    // A steeper one about screen x.
    sol_xf_from_angles(&zero, &v3d_view_xf);
    v3d_drag_turn2(100, 100, 101, 105);
    EXPECT_NEAR(v3d_view_xf.m[0], 1, 1e-12);
    EXPECT_LT(v3d_view_xf.m[4], 1);
    // The step grows with the motion only when it is proportional.
    v3d_rot_proportional = 1;
    EXPECT_NEAR(v3d_rotate_step_angle(10), 2 * v3d_rotate_step_angle(5), 1e-15);
    v3d_rot_proportional = 0;
    EXPECT_DOUBLE_EQ(v3d_rotate_step_angle(10), v3d_rotate_step_angle(5));

    // The drag variant: with the screen-y switch off a horizontal drag does nothing.
    int kept[3] = {v3d_rot_axis[0], v3d_rot_axis[1], v3d_rot_axis[2]};
    v3d_rot_axis[0] = 1, v3d_rot_axis[1] = 0, v3d_rot_axis[2] = 0;
    sol_xf_from_angles(&zero, &v3d_view_xf);
    EXPECT_EQ(v3d_drag_turn(100, 100, 120, 100, 10), 0);
    EXPECT_DOUBLE_EQ(v3d_view_xf.m[0], 1);
    EXPECT_EQ(v3d_drag_turn(100, 100, 100, 120, 10), 1);
    EXPECT_NEAR(v3d_view_xf.m[0], 1, 1e-12);
    EXPECT_LT(v3d_view_xf.m[4], 1);
    for (int i = 0; i < 3; i++) v3d_rot_axis[i] = kept[i];
}

TEST_F(Shaded, SettingsMappings)
{
    // The second of the five display choices is mode 3.
    const int modes[5] = {0, 3, 1, 2, 4};
    for (int i = 0; i < 5; i++) EXPECT_EQ(v3d_display_choice_modes[i], modes[i]) << i;
    // The contrast slider stays inside what "system.con" reads back.
    struct Case { int slider; double contrast; } cases[] = {{100, 0.95}, {0, 0.05}, {66, 0.66}, {3, 0.05}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(v3d_contrast_of_slider(c.slider), c.contrast) << c.slider;
    EXPECT_EQ(v3d_slider_of_contrast(0.66), 66);
    EXPECT_EQ(v3d_slider_of_contrast(0.95), 95);
    EXPECT_EQ(v3d_slider_of_contrast(1.7), 100);
}
