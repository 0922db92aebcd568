/*
 * Runs fio_preview_drawing and the old-file conversion on real files in the current directory,
 * with a display made of recording hooks. The hooks fill the shared record seen; tests may set its
 * tracked extents and stop count first, then read back calls, entities and rectangles. View state
 * lives in program globals and outlasts a call, so the fixture resets it before a test, while some
 * tests chain calls on purpose. The stub converter logs its arguments to cdr_args.txt, which tells
 * whether it ran and with which words.
 */
#include "files/dwb/dwb_preview.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <io.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "core/sys_process.h"
#include "dwb_builder.h"
#include "files/dwb/dwb_convert.h"

namespace {

// Mostly output of the hooks, but tracked and stop_after are input: tracked is the answer
// tracked_extents gives, stop_after makes draw_entity interrupt the walk. Assigning {} clears both
// kinds, so set the inputs after such a reset.
struct Seen {
    std::vector<std::string> calls;
    std::vector<EntityRecord> drawn;
    PreviewRect request;
    PreviewRect window;
    PreviewRect tracked;
    int zoom_mode;
    int stop_after;     // clear sys_go_on after this many entities (0: never)
};
Seen seen;
uint8_t panel_active;
double panel_factor[2];
double tol_point = 1e-6;

// The hooks are plain function pointers, so the lambdas capture nothing and reach the test through
// the file-level variables.
void install_display()
{
    PreviewDisplay& d = preview_display;
    d = {};
    d.zoom_extents = [](int mode) { seen.zoom_mode = mode; };
    // The fit hands the request back unchanged, so the views the tests expect are the numbers
    // stored in the file, not ones adjusted to a screen shape.
    d.fit_zoom = [](PreviewRect* req, PreviewRect* fitted) {
        seen.request = *req;
        *fitted = *req;
    };
    d.set_window = [](const PreviewRect* w) { seen.window = *w; };
    d.set_pen = [](int c, int l) { seen.calls.push_back("pen " + std::to_string(c) + " " + std::to_string(l)); };
    d.batch_end = [](int m) { seen.calls.push_back("batch " + std::to_string(m)); };
    d.track_extents = [](int on) { seen.calls.push_back("track " + std::to_string(on)); };
    d.tracked_extents = [](PreviewRect* out) { *out = seen.tracked; };
    d.draw_entity = [](const EntityRecord* r) {
        // The record is copied at once; the tests look at it after the preview has returned, when
        // the caller's record may hold something else.
        seen.drawn.push_back(*r);
        // The entity is recorded before the count is tested, so stop_after = 2 clears sys_go_on
        // during the second draw and leaves exactly two records.
        if (seen.stop_after && (int)seen.drawn.size() >= seen.stop_after)
            sys_go_on = 0;
    };
    d.flush = [] { seen.calls.push_back("flush"); };
    d.panel_active = &panel_active;
    d.panel_factor = panel_factor;
    d.tol_point = &tol_point;
}

// A drawing with two lines (one in doubles, one in float32), an arc, a
// hidden text and a text.
std::vector<uint8_t> standard_drawing(bool big, TestDrawing d = {})
{
    DwbBuilder b;
    b.big = big;
    put_drawing_head(&b, d);
    put_chunk(&b, 2, {2, 0}, "", {0, 0, 10, 10});
    // A second integer of 1 makes put_chunk store these reals as float32. 0.1 has no exact float32
    // form, so the value read back shows which width was used.
    put_chunk(&b, 2, {2, 1}, "", {20, 5, 0.1, 3});
    put_chunk(&b, 3, {0}, "", {5, 5, 3, 0, 90});
    // The 0x400 bit on type 7 is what marks the text as hidden; otherwise it would be drawn like
    // the next one.
    put_chunk(&b, 7 | 0x400, {1}, "hid", {1, 2});
    put_chunk(&b, 7, {1}, "abc", {1, 2}, {1, 7, 0, 0});
    put_end_chunk(&b);
    return b.bytes;
}

std::vector<int> drawn_types()
{
    std::vector<int> t;
    for (const EntityRecord& r : seen.drawn)
        t.push_back(r.type);
    return t;
}

// Exact comparison works because the expected values, such as 148.5 or -25, are exact in float32
// as well as in double.
bool same_rect(const PreviewRect& a, const PreviewRect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

class Preview : public ::testing::Test {
protected:
    // Also called in the middle of a test to start again from the known state, so it must not
    // depend on running only once.
    void SetUp() override
    {
        seen = {};
        panel_active = 0;
        panel_factor[0] = panel_factor[1] = 0;
        // Last and previous view start equal and unlike the zoom of the test drawing (0, 0, 100,
        // 50), so a view that moved or stayed put can be told apart.
        preview_last_view = preview_prev_view = {0, 0, 10, 10};
        preview_extents = {0, 0, 0, 0};
        // The window is two corners given as fractions of the last view; 0, 0 to 1, 1 selects all
        // of it.
        preview_window[0] = preview_window[1] = 0;
        preview_window[2] = preview_window[3] = 1;
        sys_go_on = 1;
        sys_bin_dir[0] = 0;          // no converter unless a test names one
        install_display();
        write_file("plan.dwb", standard_drawing(false));
    }
    void TearDown() override
    {
        preview_display = {};
        sys_bin_dir[0] = 0;
        sys_lib_dir[0] = 0;
        sys_go_on = 1;
    }
};

TEST_F(Preview, DrawsEveryEntityButTheHiddenOnes)
{
    EXPECT_EQ(fio_preview_drawing("plan.dwb", 0), 0);
    ASSERT_EQ(drawn_types(), (std::vector<int>{2, 2, 3, 7}));
    EXPECT_EQ(seen.drawn[0].reals[3], 10.0);
    // The float32 value is expected widened to double, which differs from the double 0.1.
    EXPECT_EQ(seen.drawn[1].reals[2], (double)0.1f);
    EXPECT_EQ(seen.drawn[2].reals[4], 90.0);
    EXPECT_EQ(std::string(seen.drawn[3].text), "abc");
    EXPECT_EQ(seen.drawn[3].n_links, 4);
    EXPECT_EQ(seen.drawn[3].links[1], 7);
    // The whole order is fixed here: the pen is set inside the batch, extents are tracked only
    // around the drawing, and the flush comes last.
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"batch 0", "pen 2 2", "track 1", "track 0",
                                                    "batch 1", "flush"}));
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 100, 50}));
    EXPECT_TRUE(same_rect(seen.window, {-50, -25, 150, 75}));
    EXPECT_TRUE(same_rect(preview_last_view, {0, 0, 100, 50}));
    // The view that was current before the call moves to preview_prev_view, where PREVIEW_PREVIOUS
    // finds it.
    EXPECT_TRUE(same_rect(preview_prev_view, {0, 0, 10, 10}));
}

TEST_F(Preview, BigEndianTwinReadsTheSame)
{
    fio_preview_drawing("plan.dwb", 0);
    std::vector<EntityRecord> little = seen.drawn;
    seen = {};
    write_file("big.dwb", standard_drawing(true));
    // With no converter directory, a big-endian file mistaken for an old one would give -1. The 0
    // below therefore shows that the reader itself accepted the swapped byte order.
    sys_bin_dir[0] = 0;
    EXPECT_EQ(fio_preview_drawing("big.dwb", 0), 0);
    ASSERT_EQ(seen.drawn.size(), little.size());
    // The comparison covers whole records, unused array space included, so nothing outside the
    // counted values may differ between the two byte orders either.
    for (size_t i = 0; i < little.size(); ++i)
        EXPECT_EQ(std::memcmp(&seen.drawn[i], &little[i], sizeof(EntityRecord)), 0) << i;
    EXPECT_TRUE(same_rect(seen.window, {-50, -25, 150, 75}));
}

TEST_F(Preview, ModesChooseTheView)
{
    TestDrawing sheet;
    // The sheet view is the size in values 2 and 3 divided by the scale in value 1: 420 / 2 = 210
    // and 297 / 2 = 148.5.
    sheet.values[1] = 2;
    sheet.values[2] = 420;
    sheet.values[3] = 297;
    write_file("sheet.dwb", standard_drawing(false, sheet));
    fio_preview_drawing("sheet.dwb", PREVIEW_SHEET);
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 210, 148.5}));

    SetUp();
    fio_preview_drawing("plan.dwb", PREVIEW_EXTENTS);     // before any extents: all 0
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 0, 0}));
    seen.tracked = {1, 2, 3, 4};
    // Only now is tracked set, so this run is the one that stores 1, 2, 3, 4 as the extents the
    // next call asks for.
    fio_preview_drawing("plan.dwb", 0);
    EXPECT_TRUE(same_rect(preview_extents, {1, 2, 3, 4}));
    fio_preview_drawing("plan.dwb", PREVIEW_EXTENTS);
    EXPECT_TRUE(same_rect(seen.request, {1, 2, 3, 4}));
    // The mode 0 run left the view 0, 0, 100, 50 and the extents run replaced it with 1, 2, 3, 4,
    // so the previous view is the first of the two.
    fio_preview_drawing("plan.dwb", PREVIEW_PREVIOUS);   // the view before the last
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 100, 50}));

    SetUp();
    fio_preview_drawing("plan.dwb", PREVIEW_WINDOW);     // initial fractions: the last view again
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 10, 10}));
    // The last view is still 0 to 10 on both axes, so fractions 0.5 to 1 give 5 to 10.
    preview_window[0] = preview_window[1] = 0.5;
    fio_preview_drawing("plan.dwb", PREVIEW_WINDOW);
    EXPECT_TRUE(same_rect(seen.request, {5, 5, 10, 10}));
    fio_preview_drawing("plan.dwb", 77);                  // unknown: the saved zoom
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 100, 50}));

    TestDrawing flat;
    // The saved window is only 0.005 high. The window expected afterwards is the full 200 by 100
    // one, not that sliver.
    flat.window[3] = flat.window[1] + 0.005;
    write_file("flat.dwb", standard_drawing(false, flat));
    fio_preview_drawing("flat.dwb", 0);
    EXPECT_TRUE(same_rect(seen.window, {-50, -25, 150, 75}));
    TestDrawing noscale;                                 // scale 0: no sheet, saved zoom kept
    write_file("noscale.dwb", standard_drawing(false, noscale));
    fio_preview_drawing("noscale.dwb", PREVIEW_SHEET);
    EXPECT_TRUE(same_rect(seen.request, {0, 0, 100, 50}));
}

TEST_F(Preview, PanelModeMeasuresLinesForPicking)
{
    panel_active = 1;
    EXPECT_EQ(fio_preview_drawing("plan.dwb", 0), 0);
    // Lines span x 0..20, y 0..10 (their third point is far away and left
    // out); the zoom is 100 x 50.
    EXPECT_DOUBLE_EQ(panel_factor[0], 5);
    // The factors are zoom size over line span: 100 / 20 = 5 and 50 / 10 = 5.
    EXPECT_DOUBLE_EQ(panel_factor[1], 5);
    // Panel mode neither batches nor tracks extents; the pen and the flush remain.
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"pen 2 2", "flush"}));

    DwbBuilder b;
    put_drawing_head(&b, TestDrawing{});
    put_chunk(&b, 3, {0}, "", {5, 5, 3, 0, 90});
    // The chunk claims 200 points but holds four reals, which is two points. They span 1 by 1, so
    // the factors become 100 and 50; the arc adds nothing to the span.
    put_chunk(&b, 2, {200, 0}, "", {1, 1, 2, 2});   // more points than reals: only two taken
    put_end_chunk(&b);
    write_file("panel.dwb", b.bytes);
    fio_preview_drawing("panel.dwb", 0);
    EXPECT_DOUBLE_EQ(panel_factor[0], 100);
    EXPECT_DOUBLE_EQ(panel_factor[1], 50);

    DwbBuilder arcs;
    put_drawing_head(&arcs, TestDrawing{});
    put_chunk(&arcs, 3, {0}, "", {5, 5, 3, 0, 90});
    put_end_chunk(&arcs);
    write_file("arcs.dwb", arcs.bytes);
    fio_preview_drawing("arcs.dwb", 0);
    // Without a line there is no span to divide by, and the factors must be 1 rather than those
    // left by the panel before.
    EXPECT_EQ(panel_factor[0], 1.0);
    EXPECT_EQ(panel_factor[1], 1.0);
}

TEST_F(Preview, PanelPicturesFallBackToTheLibrary)
{
    panel_active = 1;
    _mkdir("lib");
    // The file exists only under lib, so the plain name has to fail before the library copy is
    // found. The directory string carries its own trailing backslash.
    write_file("lib\\panel7.dwb", standard_drawing(false));
    std::strcpy(sys_lib_dir, "lib\\");
    EXPECT_EQ(fio_preview_drawing("panel7.dwb", 0), 0);
    EXPECT_EQ(seen.drawn.size(), 4u);
    seen = {};
    EXPECT_EQ(fio_preview_drawing("missing7.dwb", 0), 0);
    EXPECT_TRUE(seen.calls.empty());
}

TEST_F(Preview, CurrentDrawingAndUnreadableFiles)
{
    EXPECT_EQ(fio_preview_drawing("*", 0), 0);
    EXPECT_EQ(seen.zoom_mode, 1);
    EXPECT_EQ(fio_preview_drawing("**", 0), 0);
    EXPECT_EQ(seen.zoom_mode, 2);
    EXPECT_EQ(fio_preview_drawing("no such file.dwb", 0), 0);
    EXPECT_TRUE(seen.calls.empty());
    // A file that cannot be opened must not disturb the view history, or a later PREVIEW_PREVIOUS
    // would return to the wrong view.
    EXPECT_TRUE(same_rect(preview_last_view, {0, 0, 10, 10}));
}

TEST_F(Preview, EscStopsAfterTheCurrentEntity)
{
    seen.stop_after = 2;
    EXPECT_EQ(fio_preview_drawing("plan.dwb", 0), 0);
    EXPECT_EQ(seen.drawn.size(), 2u);
    // An interrupted preview still flushes, so the entities drawn so far are not left pending.
    EXPECT_EQ(seen.calls.back(), "flush");
}

TEST_F(Preview, CountsOutsideTheirArraysEndTheWalk)
{
    struct Case {
        int n_ints, n_text, n_reals, n_links;
    } cases[] = {{256, 0, 0, 0}, {0, 512, 0, 0}, {0, 0, 512, 0}, {0, 0, 0, 64}, {-1, 0, 0, 0}, {0, 0, -3, 0}};
    // The positive counts are one past the largest accepted: 255 integers, 511 text bytes, 511
    // reals and 63 links. The negative ones would turn into huge sizes if taken as unsigned.
    for (const Case& c : cases) {
        DwbBuilder b;
        put_drawing_head(&b, TestDrawing{});
        put_chunk(&b, 3, {0}, "", {5, 5, 3, 0, 90});
        // The nine words of the chunk head are written by hand because put_chunk takes its counts
        // from the data and could not state a negative one.
        for (int v : {7, 3, 1, 0, 0, c.n_ints, c.n_text, c.n_reals, c.n_links})
            b.i16(v);
        // These zeros outlast the largest claim here, 512 doubles or 4096 bytes, so running out of
        // file cannot be what ends the walk.
        b.zeros(8000);
        put_chunk(&b, 3, {0}, "", {5, 5, 3, 0, 90});
        put_end_chunk(&b);
        write_file("bad.dwb", b.bytes);
        seen.drawn.clear();
        EXPECT_EQ(fio_preview_drawing("bad.dwb", 0), 0);
        EXPECT_EQ(seen.drawn.size(), 1u) << c.n_ints << " " << c.n_text << " " << c.n_reals;
    }
    // The largest counts the arrays hold are read.
    DwbBuilder b;
    put_drawing_head(&b, TestDrawing{});
    // The integers are all 1, and type 7 stores its reals as float32; 0.5 is exact there, so the
    // last slot can be compared directly.
    put_chunk(&b, 7, std::vector<int>(255, 1), std::string(511, 'x'), std::vector<double>(511, 0.5),
              std::vector<int>(63, 2));
    put_end_chunk(&b);
    write_file("full.dwb", b.bytes);
    seen.drawn.clear();
    fio_preview_drawing("full.dwb", 0);
    ASSERT_EQ(seen.drawn.size(), 1u);
    EXPECT_EQ(seen.drawn[0].reals[510], 0.5);
    EXPECT_EQ(seen.drawn[0].links[62], 2);

    for (int word : {3, 18, 19, 22, 23}) {
        TestDrawing d;
        // Word 3 counts level records, 18 and 19 as well as 22 and 23 count construction lines.
        // Each is set too high by one: 256, 101 and 31.
        d.header[word] = word == 3 ? 256 : (word < 20 ? 101 : 31);
        // The builder writes as many records as the header claims, so the file is consistent and
        // only the limit on the count can reject it.
        write_file("bad.dwb", standard_drawing(false, d));
        seen.drawn.clear();
        EXPECT_EQ(fio_preview_drawing("bad.dwb", 0), 0);
        EXPECT_TRUE(seen.drawn.empty()) << word;
    }
    TestDrawing full;
    full.header[18] = full.header[19] = 100;
    full.header[22] = full.header[23] = 30;
    full.header[3] = 4;
    write_file("cons.dwb", standard_drawing(false, full));
    seen.drawn.clear();
    fio_preview_drawing("cons.dwb", 0);
    EXPECT_EQ(seen.drawn.size(), 4u);
}

TEST_F(Preview, TruncatedAndRandomFilesNeverCrashOrHang)
{
    std::vector<uint8_t> whole = standard_drawing(false);
    // The head takes 4 + 70 + 140 + 26 + 304 = 544 bytes. Cutting at each length below 600 covers
    // all of it and the start of the first chunk; after that every third length is enough.
    for (size_t n = 0; n < whole.size(); n += (n < 600 ? 1 : 3)) {
        write_file("cut.dwb", std::vector<uint8_t>(whole.begin(), whole.begin() + (long)n));
        seen.drawn.clear();
        int r = fio_preview_drawing("cut.dwb", 0);
        // Below 4 bytes there is no complete magic, so -1 is allowed as well; from 4 bytes on a
        // cut file must still return 0.
        EXPECT_TRUE(r == 0 || (r == -1 && n < 4)) << n;
        EXPECT_LE(seen.drawn.size(), 4u) << n;
    }
    // The fixed seed repeats the same files on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(20261219);
    DwbBuilder head;
    put_drawing_head(&head, TestDrawing{});
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes;
        // Little-endian, these bytes are 0x18732 = 100146, the magic put_drawing_head writes.
        if (round % 3 == 0) {
            bytes = {0x32, 0x87, 0x01, 0x00};                 // the magic, then anything
        } else {
            bytes = head.bytes;                               // a sound head, then random chunks
        }
        size_t extra = rng() % 3000;
        // Odd rounds use only bytes 0 to 3, so a 16-bit word is at most 0x0303 = 771. Such words
        // pass as types and counts more often and lead deeper into the chunk reader.
        for (size_t i = 0; i < extra; ++i)
            bytes.push_back((uint8_t)(round % 2 ? rng() % 4 : rng()));
        write_file("random.dwb", bytes);
        // Taking the round modulo 9 passes modes 0 to 8, and the view state carries over from one
        // random file to the next.
        EXPECT_EQ(fio_preview_drawing("random.dwb", round % 9), 0) << round;
    }
}

// Returns an empty string when the variable is not set, which the callers assert against. The
// trailing backslash lets them append the program name directly.
std::string converter_dir()
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    return bin ? std::string(bin) + "\\files\\dwb\\tests\\bin\\" : std::string();
}

// Gives an empty list when the log is missing, so a converter that did not run fails the
// comparison instead of passing on old words; the tests delete the log first for that reason.
std::vector<std::string> converter_args()
{
    std::vector<std::string> lines;
    std::ifstream in("cdr_args.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Preview, OldFilesGoThroughTheConverterAsWords)
{
    std::string dir = converter_dir();
    ASSERT_FALSE(dir.empty());
    std::strcpy(sys_bin_dir, dir.c_str());
    // Windows file names cannot contain quotes, so this word serves only as an argument further
    // down; the file converted next has the same name without them.
    const char* odd = "old & new (1) \"x\".dwb";
    write_file("old & new (1).dwb", {'O', 'L', 'D', '1', '2', '3'});
    _unlink("cdr_args.txt");
    EXPECT_EQ(fio_preview_drawing("old & new (1).dwb", 0), 0);
    EXPECT_EQ(converter_args(), (std::vector<std::string>{"old & new (1).dwb", "-nc"}));
    EXPECT_EQ(seen.calls.back(), "flush");                  // the converted file was read

    write_file("keep.dwb", {'K', 'E', 'E', 'P', 0, 1});
    EXPECT_EQ(fio_preview_drawing("keep.dwb", 0), -1);
    EXPECT_EQ(file_convert_old(1, 1, "keep.dwb"), -1);
    // For the same unconvertible file the second argument decides the answer: 1 gives -1, 2 gives
    // 1.
    EXPECT_EQ(file_convert_old(1, 2, "keep.dwb"), 1);

    _unlink("cdr_args.txt");
    write_file("big.dwb", standard_drawing(true));
    EXPECT_EQ(file_convert_old(1, 1, "big.dwb"), 1);
    EXPECT_FALSE(_access("cdr_args.txt", 0) == 0);         // not handed to the converter

    // Words with blanks, quotes, trailing backslashes and shell signs reach
    // the child unchanged.
    std::string program = dir + "cdr.exe";
    // The word with blanks that ends in a backslash is the delicate one: inside plain quotes that
    // backslash would escape the closing quote and join the next word to it. The stub logs from
    // argv[1], so the program path is not expected back.
    const char* argv[] = {program.c_str(), odd, "c:\\dir with blank\\", "a|b<c>d^e%PATH%", "x\\\\\"y", nullptr};
    file_run_program(program.c_str(), argv);
    EXPECT_EQ(converter_args(),
              (std::vector<std::string>{odd, "c:\\dir with blank\\", "a|b<c>d^e%PATH%", "x\\\\\"y"}));
    EXPECT_EQ(file_run_program("no-such-program-here", argv), -1);
}

// An installation without the converter starts none: a "cdr.exe" that the
// search path (or the current directory) holds is never run, and the old
// file stays as it is.
TEST_F(Preview, AConverterMissingFromTheInstallationIsNotTakenFromThePath)
{
    std::string dir = converter_dir();
    ASSERT_FALSE(dir.empty());
    // 32768 characters hold the longest value Windows allows for an environment variable, with its
    // terminator.
    char kept[32768] = "";
    GetEnvironmentVariableA("PATH", kept, sizeof kept);
    SetEnvironmentVariableA("PATH", (dir + ";" + kept).c_str());
    std::string stub = dir + "cdr.exe";
    ASSERT_TRUE(CopyFileA(stub.c_str(), "cdr.exe", FALSE));
    const std::vector<uint8_t> old = {'O', 'L', 'D', '1', '2', '3'};
    // Covers both an unset converter directory and one that is named but does not exist.
    for (const char* bin : {"", "no_converters\\"}) {
        SCOPED_TRACE(bin);
        std::strcpy(sys_bin_dir, bin);
        write_file("foreign.dwb", old);
        _unlink("cdr_args.txt");
        EXPECT_EQ(fio_preview_drawing("foreign.dwb", 0), -1);
        EXPECT_EQ(file_convert_old(1, 1, "foreign.dwb"), -1);
        EXPECT_FALSE(_access("cdr_args.txt", 0) == 0) << "no converter ran";
        std::ifstream in("foreign.dwb", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now, old);
    }
    // PATH belongs to the whole process, so later tests would inherit the changed one.
    SetEnvironmentVariableA("PATH", kept);
    _unlink("cdr.exe");
}

// A start that Wine lost in the new process's start-up (nothing of the
// converter ran) is tried again; one lost every time fails as a missing
// converter does.
TEST_F(Preview, AConverterStartLostInItsStartUpIsTriedAgain)
{
    std::string dir = converter_dir();
    ASSERT_FALSE(dir.empty());
    std::strcpy(sys_bin_dir, dir.c_str());
    std::string program = dir + "cdr.exe";
    const char* argv[] = {program.c_str(), "again.dwb", nullptr};
    struct Case {
        int lost;
        // Losing one start fewer than SYS_START_ATTEMPTS leaves the last attempt to succeed;
        // losing all of them leaves none.
        bool ran;
    } cases[] = {{1, true}, {SYS_START_ATTEMPTS - 1, true}, {SYS_START_ATTEMPTS, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        _unlink("cdr_args.txt");
        sys_test_lost_starts = c.lost;
        int code = file_run_program(program.c_str(), argv);
        // Zero means that the lost starts were all used up by this one call.
        EXPECT_EQ(sys_test_lost_starts, 0);
        // The stub finds no again.dwb and exits with 1 after writing its log, so a run shows as
        // any code other than -1, not as 0.
        EXPECT_EQ(code == -1, !c.ran);
        EXPECT_EQ(_access("cdr_args.txt", 0) == 0, c.ran);
    }
    sys_test_lost_starts = 0;
}

TEST_F(Preview, ConverterMissingLeavesTheFileAlone)
{
    write_file("old.dwb", {'O', 'L', 'D', 'x'});
    EXPECT_EQ(fio_preview_drawing("old.dwb", 0), -1);
    std::ifstream in("old.dwb", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SetUp left the converter directory empty, so the failed preview must leave the bytes as they
    // were written.
    EXPECT_EQ(content, "OLDx");
}

} // namespace
