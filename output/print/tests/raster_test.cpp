// Raster printing in-process: the band rasteriser of the definition-file
// printers through their driver slots, the band buffer of the screen
// output, the ESC/P and PCL outputs of drawings (read back by the decoders
// of raster_decode.h and compared dot by dot), and the printer setup files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <io.h>
#include <string>
#include <vector>

#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_output.h"
#include "model2d/tests/store_fixture.h"
#include "output/plot/plot.h"
#include "output/plot/tests/output_test_files.h"
#include "output/print/prn.h"
#include "output/print/prn_raster.h"
#include "output/print/tests/raster_decode.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

using namespace store_test;
using namespace output_test;
using namespace raster_test;

namespace {

// A printer of one dot an inch (so that a document of w x h inches is w x h
// dots) whose codes are marked in the stream: <S> document, <P> page,
// <B?1> before a band or row and <E> after it, <|> between the two passes,
// </P> and </S> at the ends.
const char* const kBandDef =
    "8\r\n0;0\r\n10000;10000;1;1;0;0;0;0;0\r\n"
    "1;1\r\n40;1;S\r\n0;0;0;S\r\n<S>\r\n"
    "2;1\r\n40;1;P\r\n0;0;0;P\r\n<P>\r\n"
    "3;1\r\n40;1;B\r\n0;0;0;B\r\n<B?1>\r\n"
    "4;1\r\n40;1;E\r\n0;0;0;E\r\n<E>\r\n"
    "5;1\r\n40;1;EP\r\n0;0;0;EP\r\n</P>\r\n"
    "6;1\r\n40;1;ES\r\n0;0;0;ES\r\n</S>\r\n"
    "7;1\r\n40;1;M\r\n0;0;0;M\r\n<|>\r\n";

struct Raster : Store {
    void SetUp() override
    {
        Store::SetUp();
        CreateDirectoryA("cfg", nullptr);
        snprintf(sys_config_dir, sizeof sys_config_dir, ".\\cfg\\");
        const char* src = std::getenv("QUORLIN_SOURCE_DIR");
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\data\\lib\\", src ? src : ".");
        for (const char* f : {"print.con", "lprn.con", "lwprn.con", "llprn.con", "printers.con", "lprinters.con"})
            _unlink((std::string("cfg\\") + f).c_str());
        plot_host.message = [](const char* t) { said().push_back(t); };
        plot_host.notice = [](const char*) {};
        said().clear();
        drw_header[DRW_HDR_UNITS] = 1;   // millimetres
        drw_values[DRW_VAL_SCALE] = 1;
        drw_values[DRW_VAL_SHEET_W] = 297;
        drw_values[DRW_VAL_SHEET_H] = 210;
        put_file("band.def", kBandDef);
        for (auto& p : scr_pen_widths) p = {};
        scr_pen_scale = 1;
    }
    void TearDown() override
    {
        prn_undo_choice();
        plot_host = {};
        scr_raster_mode = 0;
        Store::TearDown();
    }
    // One page through the slots of a driver type: the pen, then the
    // segments (x1 y1 x2 y2); the bytes sent.
    std::string page(int type, double w, double h, const std::vector<std::vector<int>>& segments,
                     int red = 0, int green = 0, int blue = 0, int width = 1)
    {
        static PrinterDef p;
        prn_undo_choice();
        p = PrinterDef{};
        p.driver_type = type;
        snprintf(p.definition_file, sizeof p.definition_file, "band.def");
        p.to_file = 1;
        p.context.printer = &p;
        EXPECT_EQ(prn_open_printer(&p), 1);
        // No progress window on the test's drawing area: it shows only on
        // the program's screen (a played macro keeps it closed as well).
        int playing = mac_playing;
        mac_playing = 1;
        snprintf(prn_out_name, sizeof prn_out_name, "band.prn");
        EXPECT_EQ(prn_start_doc(w, h), 1);
        prn_start_page();
        prn_set_pen(width, red, green, blue, 1);
        for (const auto& s : segments) {
            prn_move(s[0], s[1]);
            prn_line(s[2], s[3]);
        }
        prn_end_page();
        EXPECT_EQ(prn_end_doc(), 1);
        mac_playing = playing;
        prn_raster_release(&p.context);
        prn_undo_choice();
        return slurp("band.prn");
    }
    // The bands of a stream of kBandDef: the bytes between each "<B...>" and
    // the "<E>" or "<|>" after it.
    static std::vector<std::string> bands(const std::string& s, std::string* mark = nullptr)
    {
        std::vector<std::string> out;
        size_t at = 0;
        while ((at = s.find("<B", at)) != std::string::npos) {
            size_t open = s.find('>', at);
            if (mark) *mark = s.substr(at, open - at + 1);
            size_t e1 = s.find("<E>", open), e2 = s.find("<|>", open);
            size_t end = std::min(e1, e2);
            out.push_back(s.substr(open + 1, end - open - 1));
            at = end;
        }
        return out;
    }
};

int count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) n++;
    return n;
}

RasterBandState band_of(int width, int top, int height)
{
    RasterBandState s;
    s.width = width;
    s.rows = 1000;
    s.band_height = height;
    s.band_top = top;
    s.band_end = top + height;
    s.cells.assign((size_t)width * height, RasterCell{});
    return s;
}

bool cell(const RasterBandState& s, int x, int y)
{
    if (x < 0 || x >= s.width || y < s.band_top || y >= s.band_top + s.band_height) return false;
    const RasterCell& c = s.cells[(size_t)(y - s.band_top) * s.width + x];
    return c.red + c.green + c.blue != 0;
}

int cells_set(const RasterBandState& s)
{
    int n = 0;
    for (const RasterCell& c : s.cells) n += c.red + c.green + c.blue != 0;
    return n;
}

}   // namespace

// ---- the definition-file raster printers ------------------------------------------

TEST_F(Raster, BandsRowsAndWidthsByDriverType)
{
    // A page of 100 rows: 13 bands of 8 for the 8-dot columns (the last for
    // rows 96 to 103), 4 bands of 32 rows = 128 rows sent for the row printer.
    std::string s = page(PRN_DRIVER_COL8, 40, 100, {{5, 99, 5, 99}});
    EXPECT_EQ(s.substr(0, 3), "<S>");
    EXPECT_EQ(s.substr(s.size() - 8), "</P></S>");
    std::vector<std::string> b = bands(s);
    ASSERT_EQ(b.size(), 13u);
    for (const std::string& band : b) EXPECT_EQ(band.size(), 40u);
    EXPECT_EQ((uint8_t)b[12][5], 0x80 >> 3);   // row 99 is the fourth of rows 96-103
    s = page(PRN_DRIVER_ROWS, 40, 100, {});
    EXPECT_EQ(bands(s).size(), 128u);
    EXPECT_EQ(count(s, "<P>"), 1);

    // 2401 dots across: rows of 301 bytes, the seven dots past the width 0.
    std::string mark;
    s = page(PRN_DRIVER_ROWS, 2401, 3, {{0, 1, 2400, 1}}, 0, 0, 0, 1);
    b = bands(s, &mark);
    EXPECT_EQ(mark, "<B301>");
    ASSERT_EQ(b.size(), 32u);
    EXPECT_EQ(b[1], std::string(300, '\xff') + "\x80");
    EXPECT_EQ(b[0], std::string(301, '\0'));

    // Column layouts: one dot in row r of the band lands in byte/bit by type.
    struct Case {
        int type, row;
        size_t byte;   // within the column's bytes (both passes in a row)
        int bit;
        size_t per_column;
    } cases[] = {
        {PRN_DRIVER_COL24, 0, 0, 0x80, 3},   {PRN_DRIVER_COL24, 13, 1, 0x80 >> 5, 3},
        {PRN_DRIVER_COL24, 23, 2, 0x01, 3},  {PRN_DRIVER_COL8X2, 4, 0, 0x80 >> 2, 1},
        {PRN_DRIVER_COL8X2, 15, 1, 0x01, 1}, {PRN_DRIVER_COL24X2, 18, 1, 0x80 >> 1, 3},
        {PRN_DRIVER_COL24X2, 47, 5, 0x01, 3},
    };
    for (const Case& c : cases) {
        int h = prn_raster_band_height(c.type);
        s = page(c.type, 6, h, {{2, c.row, 2, c.row}});
        b = bands(s);
        std::string all;
        for (const std::string& x : b) all += x;
        ASSERT_EQ(all.size(), 6 * c.per_column * (c.type >= PRN_DRIVER_COL8X2 ? 2 : 1)) << c.type;
        size_t pass = c.byte / c.per_column, at = pass * 6 * c.per_column + 2 * c.per_column + c.byte % c.per_column;
        for (size_t k = 0; k < all.size(); k++)
            EXPECT_EQ((uint8_t)all[k], k == at ? c.bit : 0) << "type " << c.type << " row " << c.row << " byte " << k;
        EXPECT_EQ(count(s, "<|>"), c.type >= PRN_DRIVER_COL8X2 ? 1 : 0);
    }
}

TEST_F(Raster, BlackAndColouredPensBothPrint)
{
    for (int red : {0, 255}) {
        std::vector<std::string> b = bands(page(PRN_DRIVER_COL8, 8, 8, {{0, 3, 7, 3}}, red));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0], std::string(8, (char)(0x80 >> 3))) << red;
    }
}

TEST_F(Raster, FootprintsOfPenWidths)
{
    RasterCell ink = {255, 255, 255, 1};
    // A segment of one point with pen width 1 is one dot.
    RasterBandState s = band_of(40, 0, 32);
    RasterSegment one = {10, 10, 10, 10, 1, 255, 255, 255, 1};
    prn_band_segment(&one, &s);
    EXPECT_EQ(cells_set(s), 1);
    EXPECT_TRUE(cell(s, 10, 10));

    // Width 3 along x: three dots high from end to end, plus-shaped ends.
    s = band_of(40, 0, 32);
    RasterSegment flat = {10, 10, 30, 10, 3, 255, 255, 255, 1};
    prn_band_segment(&flat, &s);
    for (int x = 10; x <= 30; x++)
        for (int y = 9; y <= 11; y++) EXPECT_TRUE(cell(s, x, y)) << x << "," << y;
    EXPECT_TRUE(cell(s, 9, 10));
    EXPECT_TRUE(cell(s, 31, 10));
    EXPECT_FALSE(cell(s, 9, 9));
    EXPECT_FALSE(cell(s, 31, 11));
    EXPECT_EQ(cells_set(s), 21 * 3 + 2);

    // Single points of wider pens: a plus of five dots for width 5, filled
    // discs from width 6 on.
    s = band_of(40, 0, 32);
    RasterSegment plus = {20, 16, 20, 16, 5, 255, 255, 255, 1};
    prn_band_segment(&plus, &s);
    EXPECT_EQ(cells_set(s), 5);
    EXPECT_TRUE(cell(s, 19, 16) && cell(s, 21, 16) && cell(s, 20, 15) && cell(s, 20, 17));
    for (int w : {7, 8, 9}) {
        s = band_of(40, 0, 32);
        RasterSegment dot = {20, 16, 20, 16, w, 255, 255, 255, 1};
        prn_band_segment(&dot, &s);
        int r = (w - 1) / 2;
        EXPECT_TRUE(cell(s, 20 - r, 16)) << w;
        EXPECT_TRUE(cell(s, 20, 16 + r)) << w;
        EXPECT_TRUE(cell(s, 20, 16)) << w;
        EXPECT_FALSE(cell(s, 20 - r - 2, 16)) << w;
        EXPECT_FALSE(cell(s, 20 + r + 1, 16 + r + 1)) << w;
    }
    prn_band_stamp(0, 0, 2, ink, &s);   // a stamp at the corner stays inside the band

    // A segment just above a band by less than half the pen width still
    // touches it and is drawn into its first row.
    s = band_of(40, 16, 8);
    RasterSegment close_by = {5, 14, 30, 14, 5, 255, 255, 255, 1};
    EXPECT_EQ(prn_band_touches(&close_by, &s), 1);
    prn_band_segment(&close_by, &s);
    EXPECT_TRUE(cell(s, 15, 16));
    RasterSegment away = {5, 8, 30, 8, 5, 255, 255, 255, 1};
    EXPECT_EQ(prn_band_touches(&away, &s), 0);
}

// ---- the band buffer ------------------------------------------------------------------

TEST_F(Raster, BandBufferMovesLinesPatternsAndArcs)
{
    prn_raster_size(4, 20);   // 32 x 20 dots
    scr_linetype = 1;
    scr_raster_mode = 1;
    prn_raster_move(-5, 10);
    EXPECT_EQ(prn_band_buffer.x, 0);
    EXPECT_EQ(prn_band_buffer.y, 10);
    prn_raster_draw(40, 10);   // limited to the last column
    for (int x = 0; x < 32; x++) EXPECT_EQ(prn_raster_dot(x, 10), 1) << x;

    // Mode 2 counts rows from the top: y 0 is the last row.
    prn_raster_clear();
    scr_raster_mode = 2;
    prn_raster_move(0, 0);
    prn_raster_draw(31, 0);
    EXPECT_EQ(prn_raster_dot(5, 19), 1);
    EXPECT_EQ(prn_raster_dot(5, 0), 0);
    scr_raster_mode = 1;

    // A dashed pattern restarts at every move: two lines, the same dots.
    prn_raster_clear();
    scr_linetype = 2;
    prn_raster_move(0, 2);
    prn_raster_draw(31, 2);
    prn_raster_move(0, 5);
    prn_raster_draw(31, 5);
    int on = 0;
    for (int x = 0; x < 32; x++) {
        EXPECT_EQ(prn_raster_dot(x, 2), prn_raster_dot(x, 5)) << x;
        on += prn_raster_dot(x, 2);
    }
    EXPECT_GT(on, 8);
    EXPECT_LT(on, 24);
    // A line after a line does not set its first dot again, and the
    // pattern goes on across the corner.
    prn_raster_clear();
    scr_linetype = 1;
    prn_raster_move(3, 3);
    prn_raster_draw(3, 3);
    EXPECT_EQ(prn_raster_dot(3, 3), 1);

    // Clipped at the edges; a line wholly outside draws nothing.
    prn_raster_clear();
    int32_t seg[4] = {-10, -10, 50, 50};
    EXPECT_EQ(prn_raster_clip(seg), 1);
    EXPECT_EQ(seg[0], 0);
    EXPECT_EQ(seg[1], 0);
    EXPECT_EQ(seg[3], 19);
    EXPECT_EQ(prn_raster_line(40, -3, 60, -1), -1);
    EXPECT_EQ(prn_raster_outcode(-1, 25), 1 | 8);

    // Arcs are chords: 10 degrees 3 of them, 1 degree 1.
    EXPECT_EQ(prn_raster_chords(0, 10), 3);
    EXPECT_EQ(prn_raster_chords(30, 31), 1);
    EXPECT_EQ(prn_raster_chords(0, 360), 128);
    scr_raster_mode = 0;
}

// ---- ESC/P output ---------------------------------------------------------------------

namespace {

void matrix_settings(int dots, double paper, double density, int mode, int pins24, int lf, int param)
{
    prn_matrix_int = dots;
    prn_matrix_real_a = paper;
    prn_matrix_real_b = density;
    prn_matrix_mode = mode + (pins24 ? 0x8000 : 0);
    prn_matrix_codes = lf * 256 + param;
    prn_matrix_flag = 0;
}

}   // namespace

TEST_F(Raster, EscpPrintLinesOfA24PinWindow)
{
    // 24 pins, the window, 1440 dots across: every print line is ESC *, the
    // mode, 1440 as 0xA0 0x05 and 4320 bytes; a horizontal world line is one
    // head column down the whole page.
    matrix_settings(1440, 203.2, 1.0 / 3, 39, 1, '+', 48);
    store(line(0, 50, 200, 50));
    view_zoom_rect = {0, 0, 200, 100};
    ASSERT_EQ(prn_escp_print(0, 0, 200, 100, 1, 1, "w24.prn"), 1);
    std::string s = slurp("w24.prn");
    EXPECT_EQ(s.substr(0, 5), "\x1b@\x1b+0");
    EXPECT_EQ(s.substr(s.size() - 2), "\x1b@");
    EscpStream e = escp_decode(s);
    ASSERT_TRUE(e.ok) << e.error;
    ASSERT_FALSE(e.lines.empty());
    size_t at = 0;
    for (const EscpLine& l : e.lines) {
        EXPECT_EQ(l.mode, 39);
        EXPECT_EQ(l.columns, 1440);
        EXPECT_EQ(l.bytes, 4320);
        at = s.find("\x1b*", at);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(s.substr(at + 2, 3), "\x27\xa0\x05");
        at += 5;
    }
    EXPECT_EQ(e.spacings, std::vector<int>{288});
    // 24/180 in a line, and each band a multiple of three bytes a column.
    int column = (int)(50.0 / 100 * 1439);
    int rows = 0, stray = 0;
    for (const auto& d : e.pages[0]) {
        if (std::abs(d.first - column) <= 1) rows++;
        else stray++;
    }
    EXPECT_EQ(stray, 0);
    // The window's height fills the 1440 dots across; along the paper the
    // dots are as dense (density 1/3 of three bytes a column): 2880 rows.
    EXPECT_GE(rows, 2860);
    EXPECT_LE(rows, 2890);
}

TEST_F(Raster, EscpStripsTurnsAndWideBands)
{
    // A sheet 3.1 paper widths long, in strips: four strips, each ended by FF.
    matrix_settings(960, 100, 0.6, 1, 0, '3', 24);
    drw_values[DRW_VAL_SHEET_W] = 150;
    drw_values[DRW_VAL_SHEET_H] = 310;
    store(line(10, 5, 140, 300));
    ASSERT_EQ(prn_escp_print(0, 0, 150, 310, 0, 1, "strips.prn"), 1);
    EscpStream e = escp_decode(slurp("strips.prn"));
    ASSERT_TRUE(e.ok) << e.error;
    EXPECT_EQ(e.form_feeds, 4);
    ASSERT_EQ(e.pages.size(), 5u);
    for (int k = 0; k < 4; k++) EXPECT_FALSE(e.pages[(size_t)k].empty()) << k;
    EXPECT_TRUE(e.pages[4].empty());

    // A window taller than wide is turned: a vertical world line goes down
    // the paper in one head column.
    drw_clear_model(0);
    store(line(25, 10, 25, 90));
    ASSERT_EQ(prn_escp_print(0, 0, 50, 100, 1, 1, "turned.prn"), 1);
    e = escp_decode(slurp("turned.prn"));
    ASSERT_TRUE(e.ok) << e.error;
    std::set<int> columns, rows;
    for (const auto& d : e.pages[0]) columns.insert(d.first), rows.insert(d.second);
    EXPECT_LE(columns.size(), 2u);
    EXPECT_GT(rows.size(), 100u);

    // 2880 dots across with 22 bytes along the paper: one band of 66,240
    // bytes, more than a 16-bit index reaches; a dot at the far head column
    // prints where it belongs.
    matrix_settings(2880, 100, 170.5 / 2880, 1, 0, '3', 24);
    EscpPlan plan = prn_escp_plan(100, 100, 100, 2880, 1, 170.5 / 2880, 1, 0);
    EXPECT_EQ(plan.w_bytes, 22);
    EXPECT_EQ(plan.bands, 1);
    EXPECT_EQ(plan.d_bytes, 23);
    drw_clear_model(0);
    store(line(90, 99.9, 95, 99.9));
    ASSERT_EQ(prn_escp_print(0, 0, 100, 100, 1, 1, "wide.prn"), 1);
    e = escp_decode(slurp("wide.prn"));
    ASSERT_TRUE(e.ok) << e.error;
    ASSERT_FALSE(e.pages[0].empty());
    for (const auto& d : e.pages[0]) {
        EXPECT_GE(d.first, 2870) << d.second;
        EXPECT_GE(d.second, 150) << d.first;
    }
}

TEST_F(Raster, EscpSpoolAndOutputFailures)
{
    matrix_settings(960, 203.2, 0.6, 1, 0, 0, 0);
    store(line(10, 10, 100, 100));
    // Through print.con: the temporary file goes to the command.
    _unlink("spooled.prn");
    static const int comments[1] = {MSG(3261)};
    ASSERT_EQ(spool_write_command("print.con", comments, 1, "copy /b %s spooled.prn"), 0);
    ASSERT_EQ(prn_escp_print(0, 0, 297, 210, 0, 0, "_PRN"), 1);
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(slurp("spooled.prn").substr(0, 4), "\x1b@\x1b" "0");
    EXPECT_FALSE(exists("prn1.tmp")) << "made by this run for the command, removed after it";
    sys_go_on = 1, inp_back = 0;
    // A "prn1.tmp" of the user's stays byte for byte.
    put_file("prn1.tmp", "the user's own");
    _unlink("spooled.prn");
    ASSERT_EQ(prn_escp_print(0, 0, 297, 210, 0, 0, "_PRN"), 1);
    EXPECT_EQ(slurp("spooled.prn").substr(0, 4), "\x1b@\x1b" "0");
    EXPECT_EQ(slurp("prn1.tmp"), "the user's own");
    _unlink("prn1.tmp");
    sys_go_on = 1, inp_back = 0;
    // Without print.con: message 1938 and the temporary file is gone.
    _unlink("cfg\\print.con");
    snprintf(sys_lib_dir, sizeof sys_lib_dir, ".\\nolib\\");
    ASSERT_EQ(prn_escp_print(0, 0, 297, 210, 0, 0, "_PRN"), 1);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], msg_text(MSG(1938)));
    EXPECT_FALSE(exists("prn1.tmp"));
    sys_go_on = 1, inp_back = 0;
    said().clear();
    EXPECT_EQ(prn_escp_print(0, 0, 297, 210, 0, 0, "no\\such\\dir\\x.prn"), 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("x.prn"), std::string::npos);
    EXPECT_EQ(scr_pen_scale, 1);
    EXPECT_EQ(scr_raster_mode, 0);
    // An empty area prints nothing between the resets.
    ASSERT_EQ(prn_escp_print(0, 0, 0, 0, 1, 0, "empty.prn"), 1);
    EXPECT_EQ(slurp("empty.prn"), "\x1b@\x1b" "0\x1b@");
}

// ---- PCL output -------------------------------------------------------------------------

TEST_F(Raster, PclRowsHeaderAndImage)
{
    prn_laser_dpi = 100;
    prn_laser_width = 100;
    prn_laser_height = 100;
    prn_laser_factor = 1;
    prn_laser_option = 1;
    store(line(0, 50, 100, 50));
    store(line(50, 0, 50, 100));
    view_zoom_rect = {0, 0, 100, 100};
    ASSERT_EQ(prn_pcl_print(0, 0, 100, 100, 0, 2, "box.las", 1), 1);
    std::string s = slurp("box.las");
    PclStream p = pcl_decode(s);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(s.substr(0, 2), "\x1b" "E");
    EXPECT_EQ(s.substr(s.size() - 6), "\x1b*rB\x1b" "E");
    ASSERT_GE(p.commands.size(), 9u);
    std::vector<std::string> head(p.commands.begin(), p.commands.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"E", "&l2X", "&l1E", "&l0L", "*c0F", "&f6X", "*t100R", "*r0A", "*b0W"}));
    EXPECT_EQ(p.copies, 2);
    EXPECT_EQ(p.dpi, 100);
    EXPECT_NE(std::find(p.commands.begin(), p.commands.end(), "*b0W"), p.commands.end());
    // The cross: one full row and one full column near the middle.
    int w = 0, h = (int)p.rows.size();
    for (const std::string& r : p.rows) w = std::max(w, (int)r.size() * 8);
    EXPECT_GT(h, 380);
    std::map<int, int> by_row, by_col;
    for (const auto& d : p.dots) by_row[d.second]++, by_col[d.first]++;
    int full_row = -1, full_col = -1;
    for (const auto& r : by_row)
        if (r.second > 300) full_row = r.first;
    for (const auto& c : by_col)
        if (c.second > 300) full_col = c.first;
    EXPECT_NEAR(full_row, h / 2, 3);
    EXPECT_NEAR(full_col, 196, 3);
    EXPECT_EQ(p.dots.size(), by_row[full_row] + by_col[full_col] - 1);

    // Spooled through lprn.con, and its absence.
    static const int comments[1] = {MSG(3343)};
    ASSERT_EQ(spool_write_command("lprn.con", comments, 1, "copy /b %s spooled.las"), 0);
    _unlink("spooled.las");
    ASSERT_EQ(prn_pcl_print(0, 0, 100, 100, 0, 1, "_PRN", 1), 1);
    EXPECT_EQ(slurp("spooled.las").substr(0, 7), "\x1b" "E\x1b&l1X");
    EXPECT_FALSE(exists("las.tmp"));
    sys_go_on = 1, inp_back = 0;
    // A "las.tmp" of the user's stays byte for byte.
    put_file("las.tmp", "the user's own");
    _unlink("spooled.las");
    ASSERT_EQ(prn_pcl_print(0, 0, 100, 100, 0, 1, "_PRN", 1), 1);
    EXPECT_EQ(slurp("spooled.las").substr(0, 7), "\x1b" "E\x1b&l1X");
    EXPECT_EQ(slurp("las.tmp"), "the user's own");
    _unlink("las.tmp");
    sys_go_on = 1, inp_back = 0;
    _unlink("cfg\\lprn.con");
    snprintf(sys_lib_dir, sizeof sys_lib_dir, ".\\nolib\\");
    ASSERT_EQ(prn_pcl_print(0, 0, 100, 100, 0, 1, "_PRN", 1), 1);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], msg_text(MSG(1973)));
    EXPECT_FALSE(exists("las.tmp"));
    sys_go_on = 1, inp_back = 0;
}

TEST_F(Raster, PclSettingsOutOfRangeAndHpgl2)
{
    // Settings outside their range print with 300 dots an inch on 190 x 270.
    prn_laser_dpi = 2400;
    prn_laser_width = 5;
    prn_laser_height = 20000;
    prn_laser_factor = 0;
    prn_laser_option = 1;
    LaserSettings ls = prn_laser_settings();
    EXPECT_EQ(ls.dpi, 300);
    EXPECT_EQ(ls.width, 190);
    EXPECT_EQ(ls.height, 270);
    EXPECT_EQ(ls.third, 1);
    PclPlan plan = prn_pcl_plan(841, 1189, 300);
    EXPECT_EQ(plan.row_bytes, 1241);
    EXPECT_EQ(plan.bands, 275);
    EXPECT_EQ(plan.band_rows, 51);

    // HP-GL/2 inside PCL on ordinary paper.
    prn_laser_dpi = 300;
    prn_laser_width = 200;
    prn_laser_height = 280;
    prn_laser_option = 2;
    store(line(10, 10, 100, 100));
    plot_origin_code = 5;
    ASSERT_EQ(prn_pcl_print(0, 0, 297, 210, 0, 1, "vec.las", 0), 1);
    std::string s = slurp("vec.las");
    EXPECT_EQ(s.substr(0, 9), "\x1b" "E\x1b%0BIN;");
    EXPECT_NE(s.find("PD"), std::string::npos);
    EXPECT_NE(s.find("\x1b%0A\x1b" "E"), std::string::npos);
    EXPECT_EQ(plot_origin_code, 5);
    EXPECT_EQ(scr_raster_mode, 0);
}

// ---- setup files -------------------------------------------------------------------------

TEST_F(Raster, SpoolCommandsModelsAndPenFiles)
{
    // "%s" shown as "*" and saved back unchanged.
    EXPECT_EQ(prn_command_shown("copy %s prn"), "copy * prn");
    EXPECT_EQ(prn_command_stored("copy * prn"), "copy %s prn");
    ASSERT_EQ(prn_write_command(0, "copy /b * prn"), 0);
    std::string c;
    ASSERT_EQ(spool_read_command("print.con", &c), 1);
    EXPECT_EQ(c, "copy /b %s prn");
    std::string file = slurp("cfg\\print.con");
    EXPECT_EQ(file.substr(0, 12), "# print.con:");
    ASSERT_EQ(prn_write_command(1, "lpr * ; x"), 0);
    ASSERT_EQ(spool_read_command("lprn.con", &c), 1);
    EXPECT_EQ(c, "lpr %s ; x");
    EXPECT_EQ(slurp("cfg\\lprn.con").substr(0, 11), "# lprn.con:");

    // Model lists: names cut to 79 characters, a faulty line reported.
    std::string name(100, 'n');
    put_file("cfg\\printers.con", "# models\r\n2\r\n" + name + ";1440;203.2;0.5;39;43;48;1;1\r\nshort;960;203;0.6;1;51;24;0;0\r\n");
    int bad = -1;
    std::vector<MatrixPrinterModel> mm = prn_read_matrix_models("cfg\\printers.con", &bad);
    ASSERT_EQ(mm.size(), 2u);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(strlen(mm[0].name), 79u);
    prn_take_matrix_model(mm[0], 0);
    EXPECT_EQ(prn_matrix_int, 1440);
    EXPECT_EQ(prn_matrix_mode, 39 + 0x8000);
    EXPECT_EQ(prn_matrix_codes, 43 * 256 + 48);
    EXPECT_EQ(prn_matrix_flag, 1);
    put_file("cfg\\printers.con", "2\r\nshort;960;203;0.6;1;51;24;0;0\r\nbroken;960;x\r\n");
    mm = prn_read_matrix_models("cfg\\printers.con", &bad);
    EXPECT_TRUE(mm.empty());
    EXPECT_EQ(bad, 3);
    put_file("cfg\\lprinters.con", "1\r\nvector;600;200;287;1;1\r\n");
    std::vector<LaserPrinterModel> lm = prn_read_laser_models("cfg\\lprinters.con", &bad);
    ASSERT_EQ(lm.size(), 1u);
    prn_take_laser_model(lm[0], 0);
    EXPECT_EQ(prn_laser_option, 2);
    EXPECT_EQ(prn_laser_dpi, 600);

    // A value outside what the settings dialogs take makes its line bad
    // (the laser mode past 1 once overflowed when taken).
    struct Bad { const char* file; const char* line; } bad_lines[] = {
        {"printers.con", "wide;10001;203;0.6;1;51;24;0;0"},
        {"printers.con", "flat;960;0;0.6;1;51;24;0;0"},
        {"printers.con", "dense;960;203;nan;1;51;24;0;0"},
        {"printers.con", "mode;960;203;0.6;2147483647;51;24;1;0"},
        {"printers.con", "feed;960;203;0.6;1;256;24;0;0"},
        {"printers.con", "step;960;203;0.6;1;51;-1;0;0"},
        {"lprinters.con", "fine;2001;200;287;1;0"},
        {"lprinters.con", "narrow;600;9;287;1;0"},
        {"lprinters.con", "tall;600;200;1e300;1;0"},
        {"lprinters.con", "factor;600;200;287;0;0"},
        {"lprinters.con", "mode;600;200;287;1;2147483647"},
        {"lprinters.con", "minus;600;200;287;1;-1"},
    };
    for (const Bad& b : bad_lines) {
        SCOPED_TRACE(b.line);
        const bool laser = b.file[0] == 'l';
        std::string good = laser ? "good;600;200;287;1;0" : "good;960;203;0.6;1;51;24;0;0";
        std::string path = std::string("cfg\\") + b.file;
        put_file(path.c_str(), "2\r\n" + good + "\r\n" + b.line + "\r\n");
        bad = 0;
        size_t n = laser ? prn_read_laser_models(path.c_str(), &bad).size()
                         : prn_read_matrix_models(path.c_str(), &bad).size();
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(bad, 3);
        put_file(path.c_str(), "1\r\n" + good + "\r\n");
        n = laser ? prn_read_laser_models(path.c_str(), &bad).size() : prn_read_matrix_models(path.c_str(), &bad).size();
        EXPECT_EQ(n, 1u);
    }

    // The shipped lists read whole.
    std::string lib = std::string(std::getenv("QUORLIN_SOURCE_DIR")) + "\\data\\lib\\cfg\\";
    EXPECT_EQ(prn_read_matrix_models((lib + "printers.con").c_str(), &bad).size(), 4u);
    EXPECT_EQ(prn_read_laser_models((lib + "lprinters.con").c_str(), &bad).size(), 5u);

    // Pen files: comment lines first, nine pens, read back at start-up.
    prn_matrix_pen_table[2] = {3, 0.25};
    ASSERT_EQ(prn_write_pen_file(0), 0);
    std::string pens = slurp("cfg\\lwprn.con");
    EXPECT_EQ(pens.substr(0, 12), "# lwprn.con:");
    EXPECT_NE(pens.find("\r\n3;3;0.25\r\n"), std::string::npos);
    prn_matrix_pen_table[2] = {};
    con_load_startup_files();
    EXPECT_EQ(prn_matrix_pen_table[2].value, 3);
    EXPECT_DOUBLE_EQ(prn_matrix_pen_table[2].real, 0.25);
}

TEST_F(Raster, ProposedOutputNames)
{
    snprintf(sys_prn_dir, sizeof sys_prn_dir, "C:\\out\\");
    snprintf(sys_las_dir, sizeof sys_las_dir, "D:\\las\\");
    char out[DLG_TEXT_SIZE];
    struct Case { const char* file; int laser; const char* want; } cases[] = {
        {"C:\\dwg\\shaft.dwb", 0, "C:\\out\\shaft.prn"},
        {"C:\\dwg\\shaft.dwb", 1, "D:\\las\\shaft.las"},
        {"C:\\dwg\\NONAME1.dwb", 0, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        snprintf(drw_file_name, sizeof drw_file_name, "%s", c.file);
        prn_raster_propose(out, c.laser);
        EXPECT_STREQ(out, c.want) << c.file;
    }
}
