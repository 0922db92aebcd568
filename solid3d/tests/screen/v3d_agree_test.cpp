// The two shaded renderers on the real drawing area: a box, a cylinder
// through it and a quarter ring in three colours, seen in the axonometric
// view, drawn by the z-buffer (read back from the window) and by OpenGL
// (read back with glReadPixels), agree pixel for pixel but along the face
// outlines.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_cmds.h"
#include "solid3d/view/mesh_tess.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;   // top row first
    const uint8_t* at(int x, int y) const { return &rgb[((size_t)y * w + x) * 3]; }
};

// The drawing area as the screen shows it.
Picture window_picture()
{
    Picture p;
    p.w = view_px_w, p.h = view_px_h;
    HDC src = drawing_area_window->dc, mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateCompatibleBitmap(src, p.w, p.h);
    HGDIOBJ old = SelectObject(mem, bmp);
    GdiFlush();
    BitBlt(mem, 0, 0, p.w, p.h, src, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = p.w;
    bi.biHeight = -p.h;   // top row first
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    int stride = (p.w * 3 + 3) & ~3;
    std::vector<uint8_t> bgr((size_t)stride * p.h);
    GetDIBits(mem, bmp, 0, p.h, bgr.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    p.rgb.resize((size_t)p.w * p.h * 3);
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            for (int c = 0; c < 3; c++) p.rgb[((size_t)y * p.w + x) * 3 + c] = bgr[(size_t)y * stride + x * 3 + 2 - c];
    return p;
}

Picture gl_picture()
{
    Picture p;
    p.w = view_px_w, p.h = view_px_h;
    std::vector<uint8_t> up((size_t)p.w * p.h * 3);
    EXPECT_EQ(v3d_gl_read_pixels(up.data(), p.w, p.h), 1);
    p.rgb.resize(up.size());
    for (int y = 0; y < p.h; y++)
        memcpy(&p.rgb[(size_t)y * p.w * 3], &up[(size_t)(p.h - 1 - y) * p.w * 3], (size_t)p.w * 3);
    return p;
}

void pixel_of(const Point3D& q, int* x, int* y)
{
    *x = (int)std::trunc((q.x - v3d_fit_window[0]) * v3d_scale_x + 0.5);
    *y = view_px_h - (int)std::trunc((q.y - v3d_fit_window[1]) * v3d_scale_y + 0.5);
}

// The projected outlines of every front face, widened by two pixels.
std::vector<uint8_t> outline_band(std::vector<uint8_t>* lines = nullptr)
{
    const int W = view_px_w, H = view_px_h;
    std::vector<uint8_t> line((size_t)W * H), band((size_t)W * H);
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < W && y < H) line[(size_t)y * W + x] = 1;
    };
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
            if (sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf) <= 0.001) continue;
            int first = 0;
            for (int l = 0; l < f->n_loops; l++) {
                int n = f->loop_sizes[l];
                for (int i = 0; i < n; i++) {
                    int x0, y0, x1, y1;
                    pixel_of(s->proj_vertices[f->vertex_index[first + i]], &x0, &y0);
                    pixel_of(s->proj_vertices[f->vertex_index[first + (i + 1) % n]], &x1, &y1);
                    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
                    for (int k = 0; k <= steps; k++) {
                        double t = steps ? (double)k / steps : 0;
                        plot((int)std::lround(x0 + t * (x1 - x0)), (int)std::lround(y0 + t * (y1 - y0)));
                    }
                }
                first += n;
            }
        }
    if (lines) *lines = line;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!line[(size_t)y * W + x]) continue;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    int u = x + dx, v = y + dy;
                    if (u >= 0 && v >= 0 && u < W && v < H) band[(size_t)v * W + u] = 1;
                }
        }
    return band;
}

// Kept beside the test for a look: the two pictures and where they differ.
void save_ppm(const char* name, const Picture& p)
{
    FILE* f = fopen(name, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
    fwrite(p.rgb.data(), 1, p.rgb.size(), f);
    fclose(f);
}

SolidRecord* add(SolidRecord* s, int colour)
{
    EXPECT_NE(s, nullptr);
    if (s) {
        s->colour = colour;
        sol_insert(s, 1);
    }
    return s;
}

// The shaded display of both tests, in the axonometric view.
void shaded_axonometric()
{
    v3d_shades32 = 0;
    v3d_display_mode = 3;
    v3d_colour_by_root = 0;
    v3d_gl_depth32 = 1;
    v3d_gl_double_buffer = 0;
    v3d_gl_no_cache = 1;
    v3d_axono_angles[0] = 30, v3d_axono_angles[1] = 30, v3d_axono_angles[2] = 0;
}

// Every test draws in the drawing area's window, in millimetres, and leaves
// no solid, cached picture or OpenGL switch behind.
struct InTheWindow : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(drawing_area_window, nullptr);
        win_set_drawable(drawing_area_window);
        drw_header[DRW_HDR_UNITS] = 1;
        geo_tol_point = 0.001;
    }
    void TearDown() override
    {
        v3d_drop_image_cache(0);
        v3d_gl_flags = 0;
        v3d_active = 0;
        while (sol_list_head) sol_remove(sol_list_head, 1);
    }
};
using ShadedRenderers = InTheWindow;
using SingleFigures = InTheWindow;

}  // namespace

TEST_F(ShadedRenderers, ZBufferAndOpenGlAgree)
{
    solid_test::Elems box, tube, ring;
    solid_test::add_polygon(&box, solid_test::rect(-20, -20, 20, 20));
    add(solid_test::build_solid(SOL_KIND_EXTRUDE, box, 30), 1);
    solid_test::add_circle(&tube, 5, 0, 8);
    add(solid_test::build_solid(SOL_KIND_EXTRUDE, tube, 40), 2);
    solid_test::add_polygon(&ring, solid_test::rect(-10, 45, 10, 55));
    add(solid_test::build_solid(SOL_KIND_REVOLVE_PART, ring, 90), 3);
    ASSERT_NE(sol_list_head, nullptr);

    shaded_axonometric();
    v3d_gl_flags = 0;
    v3d_set_window(-70, -70, 70, 70);
    v3d_active = 1;
    v3d_standard_view(7);

    // The z-buffer picture, as painted into the window.
    win_clear_drawing();
    v3d_sw_render();
    v3d_sw_show(1);
    win_flush();
    Picture soft = window_picture();

    // The same view through OpenGL.
    v3d_gl_flags = 1;
    v3d_gl_ready = 0;
    ASSERT_EQ(v3d_gl_draw_all(0, 0), 1);
    ASSERT_EQ(v3d_gl_flags & 1, 1) << "OpenGL could not be set up";
    Picture gl = gl_picture();

    // With the cached copy the OpenGL picture also reaches the window
    // through the window system (where its OpenGL output stays off screen).
    v3d_gl_no_cache = 0;
    win_clear_drawing();
    ASSERT_EQ(v3d_gl_draw_all(1, 1), 1);
    EXPECT_NE(v3d_image_cache, nullptr);
    EXPECT_EQ(v3d_image_state, 5);
    win_flush();
    Picture shown = window_picture();
    long shown_same = 0;
    for (size_t i = 0; i < shown.rgb.size(); i++) shown_same += std::abs(shown.rgb[i] - gl.rgb[i]) <= 6;
    EXPECT_GE(shown_same * 100, (long)shown.rgb.size() * 99);
    v3d_drop_image_cache(0);
    v3d_gl_flags = 0;

    std::vector<uint8_t> lines;
    std::vector<uint8_t> band = outline_band(&lines);
    Picture diff = soft;
    long total = (long)soft.w * soft.h, same = 0, off_outline = 0, background = 0;
    const uint8_t* bg = v3d_palette_rgb(0);
    for (int y = 0; y < soft.h; y++)
        for (int x = 0; x < soft.w; x++) {
            const uint8_t *a = soft.at(x, y), *b = gl.at(x, y);
            bool close_by = std::abs(a[0] - b[0]) <= 6 && std::abs(a[1] - b[1]) <= 6 && std::abs(a[2] - b[2]) <= 6;
            same += close_by;
            background += std::abs(a[0] - bg[0]) <= 6 && std::abs(a[1] - bg[1]) <= 6 && std::abs(a[2] - bg[2]) <= 6;
            uint8_t* d = &diff.rgb[((size_t)y * soft.w + x) * 3];
            d[0] = d[1] = d[2] = lines[(size_t)y * soft.w + x] ? 100 : band[(size_t)y * soft.w + x] ? 200 : 255;
            if (!close_by) d[0] = 255, d[1] = d[2] = 0;
            if (!close_by && !band[(size_t)y * soft.w + x]) off_outline++, d[2] = 255;
        }
    save_ppm("zbuffer.ppm", soft);
    save_ppm("opengl.ppm", gl);
    save_ppm("difference.ppm", diff);
    // A picture of the model, not an empty one.
    EXPECT_LT(background, total * 9 / 10);
    EXPECT_GE(same * 100, total * 97) << same << " of " << total;
    EXPECT_EQ(off_outline, 0);
}

// A model whose triangles are mostly far smaller than a pixel, seen whole
// and with a corner of it zoomed in to run off the window's edges: OpenGL
// draws the very picture it draws with every triangle sent, though most of
// them are left out as covering no pixel centre.
TEST_F(ShadedRenderers, TrianglesLeftOutChangeNoPixel)
{
    int kept_segs = mesh_circle_segs, kept_small = mesh_small_arcs;
    mesh_circle_segs = 256;
    mesh_small_arcs = 0;
    for (int i = 0; i < 36; i++) {
        solid_test::Elems disc;
        solid_test::add_circle(&disc, 30.0 * (i % 6), 30.0 * (i / 6), 8 + i % 3);
        add(solid_test::build_solid(SOL_KIND_EXTRUDE, disc, 10 + 2 * (i % 5)), 1 + i % 7);
    }
    mesh_circle_segs = kept_segs;
    mesh_small_arcs = kept_small;
    ASSERT_NE(sol_list_head, nullptr);
    shaded_axonometric();
    v3d_active = 1;
    v3d_gl_flags = 1;
    v3d_gl_ready = 0;
    struct View {
        const char* name;
        double window[4];
        long at_least_left_out;   // per thousand of the triangles sent with every one
    } views[] = {
        {"whole", {-150, -150, 350, 350}, 300},
        {"corner zoomed in", {60, 60, 120, 120}, 1},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        v3d_set_window(v.window[0], v.window[1], v.window[2], v.window[3]);
        v3d_standard_view(7);
        v3d_gl_all_triangles = 1;
        ASSERT_EQ(v3d_gl_draw_all(0, 0), 1);
        ASSERT_EQ(v3d_gl_flags & 1, 1) << "OpenGL could not be set up";
        EXPECT_EQ(v3d_gl_left_out, 0);
        Picture every = gl_picture();
        long sent = 0;
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next)
                if (sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf) > geo_tol_point)
                    mesh_face_triangles(f, [](void* n, int, int, int) { ++*(long*)n; }, &sent);
        v3d_gl_all_triangles = 0;
        ASSERT_EQ(v3d_gl_draw_all(0, 0), 1);
        Picture fewer = gl_picture();
        EXPECT_GE(v3d_gl_left_out * 1000, sent * v.at_least_left_out) << v3d_gl_left_out << " of " << sent;
        long model = 0, differ = 0;
        const uint8_t* bg = v3d_palette_rgb(0);
        for (size_t i = 0; i < every.rgb.size(); i += 3) {
            model += every.rgb[i] != bg[0] || every.rgb[i + 1] != bg[1] || every.rgb[i + 2] != bg[2];
            differ += std::memcmp(&every.rgb[i], &fewer.rgb[i], 3) != 0;
        }
        EXPECT_GT(model, (long)every.rgb.size() / 3 / 40) << "a picture of the model";
        EXPECT_EQ(differ, 0);
    }
}

// ------------------------------------------------------------ single figures

namespace {

// A pixel within one of (x, y) of the colour.
bool colour_near(const Picture& p, int x, int y, const uint8_t* rgb)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= p.w || v >= p.h) continue;
            const uint8_t* c = p.at(u, v);
            if (std::abs(c[0] - rgb[0]) <= 6 && std::abs(c[1] - rgb[1]) <= 6 && std::abs(c[2] - rgb[2]) <= 6)
                return true;
        }
    return false;
}

// A pixel within one of (x, y) that is not the background.
bool drawn_near(const Picture& p, int x, int y)
{
    const uint8_t* bg = v3d_palette_rgb(0);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < p.w && v < p.h && std::memcmp(p.at(u, v), bg, 3) != 0) return true;
        }
    return false;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    void take(int x, int y, int margin)
    {
        x0 = std::min(x0, x - margin), y0 = std::min(y0, y - margin);
        x1 = std::max(x1, x + margin), y1 = std::max(y1, y + margin);
    }
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The renderers of the single-figure drawings: OpenGL with its lines, OpenGL
// for the shaded view alone (the window layer draws the figures) and the
// z-buffer.
struct LineRenderer {
    const char* name;
    int gl_flags;
    bool lines_by_gl;
};
const LineRenderer line_renderers[] = {
    {"OpenGL draws the lines", 3, true},
    {"OpenGL shades only", 1, false},
    {"z-buffer", 0, false},
};

}  // namespace

// One marker and one reference frame drawn on their own over the shaded
// view: their strokes are in the window's picture in their palette colours,
// through the OpenGL picture when OpenGL draws the lines, and nothing else
// in the window's picture changes.
TEST_F(SingleFigures, MarkerAndFrameShowInTheWindow)
{
    solid_test::Elems box;
    solid_test::add_polygon(&box, solid_test::rect(-20, -20, 20, 20));
    SolidRecord* s = add(solid_test::build_solid(SOL_KIND_EXTRUDE, box, 30), 1);
    ASSERT_NE(s, nullptr);
    if (!s->frame_points || s->frame_point_count < 8) {
        free(s->frame_points);
        s->frame_points = (Point3D*)calloc(8, sizeof(Point3D));
        s->frame_point_count = 8;
    }
    // The second frame at a top corner, its axes 100 long: drawn 35 long.
    const Point3D frame[4] = {{-20, -20, 30}, {80, -20, 30}, {-20, 80, 30}, {-20, -20, 130}};
    for (int i = 0; i < 4; i++) s->frame_points[4 + i] = frame[i];

    shaded_axonometric();
    v3d_gl_no_cache = 0;
    v3d_set_window(-70, -70, 70, 70);
    v3d_active = 1;
    v3d_standard_view(7);
    v3d_set_colours();
    Marker3D m = {};
    m.count = 1;
    m.type = 1;
    m.world[0] = {5, 5, 30};
    v3d_marker_project(&m);
    int mx, my;
    pixel_of(m.proj[0], &mx, &my);
    const int strokes[][2] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {-4, -4}, {4, 4}, {-4, 4}, {4, -4}};
    ASSERT_TRUE(s->proj_frame_points);
    const Point3D* fp = s->proj_frame_points + 4;
    double h = 0.125 * (v3d_fit_window[2] - v3d_fit_window[0]) / 50.0;
    Box touched;
    touched.take(mx, my, 8);
    int ax[4], ay[4];
    for (int k = 0; k < 4; k++) {
        double f = k ? h : 0;
        Point3D e = {fp[0].x + f * (fp[k].x - fp[0].x), fp[0].y + f * (fp[k].y - fp[0].y), 0};
        pixel_of(e, &ax[k], &ay[k]);
        touched.take(ax[k], ay[k], 3);
    }

    for (const LineRenderer& r : line_renderers) {
        SCOPED_TRACE(r.name);
        v3d_gl_flags = r.gl_flags;
        v3d_redraw(1, 0);
        ASSERT_EQ(v3d_gl_flags, r.gl_flags) << "OpenGL could not be set up";
        win_flush();
        Picture before = window_picture();
        v3d_marker_draw(&m);
        sol_draw_frame(s);
        win_flush();
        Picture after = window_picture();
        Picture gl = r.gl_flags ? gl_picture() : Picture();
        save_ppm((std::string("figures_") + std::to_string(r.gl_flags) + ".ppm").c_str(), after);

        const uint8_t* marker_rgb = v3d_palette_rgb(28);
        for (const auto& d : strokes) {
            EXPECT_FALSE(colour_near(before, mx + d[0], my + d[1], marker_rgb)) << d[0] << "," << d[1];
            EXPECT_TRUE(colour_near(after, mx + d[0], my + d[1], marker_rgb)) << d[0] << "," << d[1];
            if (r.gl_flags) {
                EXPECT_EQ(colour_near(gl, mx + d[0], my + d[1], marker_rgb), r.lines_by_gl);
            }
        }
        for (int k = 1; k <= 3; k++) {
            SCOPED_TRACE(k);
            int x = (ax[0] + ax[k]) / 2, y = (ay[0] + ay[k]) / 2;
            const uint8_t* axis_rgb = v3d_palette_rgb(24 + k);
            EXPECT_TRUE(colour_near(after, x, y, axis_rgb));
            if (r.gl_flags) {
                EXPECT_EQ(colour_near(gl, x, y, axis_rgb), r.lines_by_gl);
            }
        }
        long elsewhere = 0;
        for (int y = 0; y < after.h; y++)
            for (int x = 0; x < after.w; x++)
                if (!touched.holds(x, y)) elsewhere += std::memcmp(before.at(x, y), after.at(x, y), 3) != 0;
        EXPECT_EQ(elsewhere, 0);
    }
}

// One solid drawn on its own, in the wireframe and the shaded view: its
// edges show; with OpenGL drawing the lines it is a full redraw of the view
// (what was drawn over the window is gone and the OpenGL picture holds the
// solid), otherwise its edges are drawn over what the window shows.
TEST_F(SingleFigures, OneSolidShowsInTheWindow)
{
    shaded_axonometric();
    v3d_gl_no_cache = 0;
    v3d_set_window(-70, -70, 70, 70);
    v3d_active = 1;
    v3d_standard_view(7);
    v3d_set_colours();
    struct Case {
        const char* name;
        int display_mode, gl_flags;
        bool full_redraw;
    } cases[] = {
        {"wireframe, OpenGL lines", 0, 3, true},
        {"wireframe, window layer", 0, 0, false},
        {"shaded, OpenGL lines", 3, 3, true},
        {"shaded, OpenGL shades only", 3, 1, false},
        {"shaded, z-buffer", 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solid_test::Elems first, second;
        solid_test::add_polygon(&first, solid_test::rect(-40, -40, -10, -10));
        add(solid_test::build_solid(SOL_KIND_EXTRUDE, first, 20), 1);
        v3d_display_mode = c.display_mode;
        v3d_gl_flags = c.gl_flags;
        v3d_project_all();
        v3d_redraw(1, 1);
        ASSERT_EQ(v3d_gl_flags, c.gl_flags) << "OpenGL could not be set up";

        solid_test::add_polygon(&second, solid_test::rect(10, 10, 40, 40));
        SolidRecord* s = add(solid_test::build_solid(SOL_KIND_EXTRUDE, second, 20), 2);
        ASSERT_NE(s, nullptr);
        sol_project(s);
        sol_build_edge_list(s);
        sol_update_display(s);
        // A mark drawn over the window where no solid is.
        XFillRectangle(x_display, drawing_area_window, win_gc_axis_a, 3, 3, 8, 8);
        win_flush();
        Picture marked = window_picture();
        const uint8_t* mark_rgb = v3d_palette_rgb(25);
        ASSERT_TRUE(colour_near(marked, 7, 7, mark_rgb));

        v3d_draw_solid(s);
        win_flush();
        Picture after = window_picture();
        Picture gl = c.gl_flags ? gl_picture() : Picture();
        ASSERT_TRUE(s->edges);
        const Point3D* q = s->proj_vertices;
        int edges = 0;
        for (int i = 0; i < s->edges->n_edges; i++) {
            if (!(s->edges->flags[i] & 1)) continue;
            const Point3D &a = q[s->edges->edges[i].from_vertex], &b = q[s->edges->edges[i].to_vertex];
            int x, y;
            pixel_of({(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, &x, &y);
            EXPECT_FALSE(drawn_near(marked, x, y)) << "edge " << i << " was not there before";
            EXPECT_TRUE(drawn_near(after, x, y)) << "edge " << i;
            if (c.full_redraw) {
                EXPECT_TRUE(drawn_near(gl, x, y)) << "edge " << i;
            }
            edges++;
        }
        EXPECT_GE(edges, 12);
        EXPECT_EQ(colour_near(after, 7, 7, mark_rgb), !c.full_redraw);
        v3d_drop_image_cache(0);
        while (sol_list_head) sol_remove(sol_list_head, 1);
    }
}

// The shaded view repainted from its cached copy, which holds no overlays,
// while the OpenGL picture still holds them from the drawing before: the
// marker and the marked solid's edges are shown again.
TEST_F(SingleFigures, RepaintFromTheCopyShowsTheOverlays)
{
    solid_test::Elems box;
    solid_test::add_polygon(&box, solid_test::rect(-20, -20, 20, 20));
    SolidRecord* s = add(solid_test::build_solid(SOL_KIND_EXTRUDE, box, 30), 1);
    ASSERT_NE(s, nullptr);
    s->state_flags |= SOL_ST_SELECTED;
    shaded_axonometric();
    v3d_gl_no_cache = 0;
    v3d_set_window(-70, -70, 70, 70);
    v3d_active = 1;
    v3d_standard_view(7);
    v3d_gl_flags = 3;
    Marker3D m = {};
    m.count = 1;
    m.type = 1;
    m.world[0] = {5, 5, 30};
    v3d_marker_project(&m);
    v3d_markers = &m;
    v3d_redraw(1, 1);
    ASSERT_EQ(v3d_gl_flags, 3) << "OpenGL could not be set up";
    ASSERT_EQ(v3d_image_state, 5);
    win_flush();
    Picture drawn = window_picture();
    v3d_sw_show(0);
    win_flush();
    Picture repainted = window_picture();
    int mx, my;
    pixel_of(m.proj[0], &mx, &my);
    const uint8_t* marker_rgb = v3d_palette_rgb(28);
    const uint8_t* marked_rgb = v3d_palette_rgb(29);
    for (const Picture* p : {&drawn, &repainted}) {
        SCOPED_TRACE(p == &drawn ? "drawn" : "repainted");
        EXPECT_TRUE(colour_near(*p, mx + 4, my, marker_rgb));
        EXPECT_TRUE(colour_near(*p, mx, my - 4, marker_rgb));
        ASSERT_TRUE(s->edges);
        int shown = 0, edges = 0;
        for (int i = 0; i < s->edges->n_edges; i++) {
            if (!(s->edges->flags[i] & 1)) continue;
            const Point3D &a = s->proj_vertices[s->edges->edges[i].from_vertex],
                          &b = s->proj_vertices[s->edges->edges[i].to_vertex];
            int x, y;
            pixel_of({(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, &x, &y);
            shown += colour_near(*p, x, y, marked_rgb);
            edges++;
        }
        EXPECT_GE(edges, 12);
        EXPECT_EQ(shown, edges);
    }
    v3d_markers = nullptr;
}
