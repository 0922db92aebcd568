// The binary and text drawing files: layout, round trips of every record
// kind, byte order, the parameter-group table, the 3D section, damaged files
// and safe saving.
#include <io.h>
#include <random>

#include "dwg_fixture.h"
#include "files/dwb/dwb_layout.h"
#include "model2d/ent_store.h"

using namespace dwg_test;

namespace {

// k - 1 float32 values come first in the dimension kinds that drop value k - 1.
int k_floats(int c) { return (c == 3 ? 13 : 9) - 1; }

int16_t i16_at(const std::vector<uint8_t>& b, size_t at) { return (int16_t)(b[at] | b[at + 1] << 8); }
int32_t i32_at(const std::vector<uint8_t>& b, size_t at)
{
    return (int32_t)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

// The drawing's content as the reader leaves it: header, values, lists,
// levels and entities (the view is derived again on reading).
std::string content()
{
    std::string all = expected_dump(0);
    std::string out;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("view", 0) != 0 && line.rfind("3d", 0) != 0) out += line + "\n";
    return out;
}

// A big-endian copy of a little-endian drawing file, converted by walking
// the layout (every number swapped at its own width).
struct Swapper {
    std::vector<uint8_t> b;
    size_t at = 0;
    void sw(int n)
    {
        for (int i = 0; i < n / 2; ++i) std::swap(b[at + i], b[at + n - 1 - i]);
        at += n;
    }
    void run(int n, int width)
    {
        for (int i = 0; i < n; ++i) sw(width);
    }
    int16_t peek16(size_t off) const { return (int16_t)(b[off] | b[off + 1] << 8); }
};

// chunk_ends: where each entity chunk ends in the file, in file order.
std::vector<uint8_t> to_big_endian(std::vector<uint8_t> bytes, std::vector<size_t>* chunk_ends = nullptr)
{
    Swapper s{std::move(bytes)};
    s.sw(4);
    int16_t h[35];
    for (int i = 0; i < 35; ++i) h[i] = s.peek16(4 + 2 * i);
    s.run(35, 2);
    s.run(35, 4);
    s.run(h[18] + h[19] + h[22] + h[23], 8);
    for (int i = 0; i < h[3]; ++i) {
        s.at += 20;
        s.run(3, 2);
    }
    s.run(76, 4);
    for (;;) {
        int16_t head[9];
        for (int i = 0; i < 9; ++i) head[i] = s.peek16(s.at + 2 * i);
        s.run(9, 2);
        if (head[0] == 0) {
            if (head[1]) {
                for (;;) {
                    int16_t g[5];
                    for (int i = 0; i < 5; ++i) g[i] = s.peek16(s.at + 2 * i);
                    s.run(5, 2);
                    if (g[1] == 0) break;
                    s.run(g[1], 2);
                    s.at += g[2];
                    s.run(g[3], 8);
                }
            }
            break;
        }
        std::vector<int16_t> ints(head[5]);
        for (int i = 0; i < head[5]; ++i) ints[i] = s.peek16(s.at + 2 * i);
        s.run(head[5], 2);
        s.at += head[6];
        EntityRecord r = {};
        r.type = head[0];
        r.n_ints = head[5];
        r.n_reals = head[7];
        for (int i = 0; i < head[5]; ++i) r.ints[i] = ints[i];
        // Widths of the reals as the packing rule gives them, found by
        // packing a record of zeros and looking for the 8-byte places.
        int t = r.type & 0x7f, c = r.n_ints > 1 ? r.ints[1] : 0, last = r.n_ints ? r.ints[r.n_ints - 1] : 0;
        int n = head[7];
        std::vector<int> w(n, 4);
        int filler = 0;
        if (t == 3 || t == 11 || t == 12 || (t == 2 && c != 1)) w.assign(n, 8);
        if (t == 8) {
            int k = c == 3 ? 13 : 9;
            if (last >= -11 && last <= -9) {
                // split below
            } else if ((last == -5 || last == -6) && r.ints[4] == 10) {
                for (int i = k; i < k + 3 && i < n; ++i) w[i] = 8;
                filler = 12;
            } else if (last == -7 && r.ints[4] == 11) {
                for (int i = k; i < k + 4 && i < n; ++i) w[i] = 8;
                filler = 48;
            } else if (last >= -4 && last <= -2) {
                for (int i : {k, k + 1, k + 4, k + 5})
                    if (i < n) w[i] = 8;
            }
        }
        if (t == 8 && last >= -11 && last <= -9) {
            for (int i = 0; i < k_floats(c); ++i) s.sw(4);
            for (int i = (c == 3 ? 13 : 9); i < n; ++i) s.sw(8);
        } else {
            for (int i = 0; i < n; ++i) s.sw(w[i]);
        }
        s.at += filler;
        s.run(head[8], 2);
        if (chunk_ends) chunk_ends->push_back(s.at);
    }
    // The 3D section: head, model header, view block, group list, slots, end.
    s.run(3, 2);
    s.run(32, 4);
    s.run(32, 8);
    s.run(1, 4);
    s.run(128, 8);
    s.run(32, 4);
    EXPECT_EQ(s.at, s.b.size());
    return s.b;
}

long stored_entities()
{
    long n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
    return n;
}

}  // namespace

TEST_F(Files, EmptyDrawingLayout)
{
    std::string name = path("empty.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> b = file_bytes(name);
    ASSERT_EQ(b.size(), 2108u);
    EXPECT_EQ(b[0], 0x32);
    EXPECT_EQ(b[1], 0x87);
    EXPECT_EQ(b[2], 0x01);
    EXPECT_EQ(b[3], 0x00);
    EXPECT_EQ(i16_at(b, 4 + 2 * 3), 1);            // one level, "0"
    EXPECT_EQ(std::string((const char*)&b[214]), "0");
    EXPECT_EQ(i16_at(b, 544), 0);                   // the end chunk
    EXPECT_EQ(i16_at(b, 546), 0);
    EXPECT_EQ(i16_at(b, 548), 1);
    EXPECT_EQ(i16_at(b, 562), 32);                  // the 3D head
    EXPECT_EQ(i16_at(b, 564), 32);
    EXPECT_EQ(i16_at(b, 566), 8);
    EXPECT_EQ(i32_at(b, 568 + 16), 1);              // model header words 4, 5, 6
    EXPECT_EQ(i32_at(b, 568 + 20), 1);
    EXPECT_EQ(i32_at(b, 568 + 24), 1);
    EXPECT_EQ(temporaries(work_dir()), 0);
    save_for_decoder("empty.dwb");
    save_for_decoder("empty.dwa");
}

TEST_F(Files, DimensionPackingDropsOneValue)
{
    std::vector<double> r = quarter_reals(20, 8);
    add(rec(ENT_DIMENSION, dim_ints(3, 0, -10), "", r));
    std::string name = path("dim.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> b = file_bytes(name);
    // 562 bytes of an empty 2D part, the chunk: head, 7 ints, 104 bytes of reals.
    EXPECT_EQ(b.size(), 2108u + 18 + 14 + 104);
    reset_drawing();
    ASSERT_EQ(dwb_read(name.c_str(), 1, -1, 0), 1);
    ASSERT_NE(ent_list_head, nullptr);
    EXPECT_EQ(ent_real(ent_list_head, 12), 0.0);
    EXPECT_EQ(ent_real(ent_list_head, 11), r[11]);
    EXPECT_EQ(ent_real(ent_list_head, 13), r[13]);
    save_for_decoder("dim_read_back.dwb");
}

TEST_F(Files, NarrowingByPacking)
{
    const double third = 1.0 / 3;
    add(rec(ENT_LINE, {2, 1}, "", {third, 0, 1, 1}));   // float32
    add(rec(ENT_LINE, {2, 2}, "", {third, 0, 1, 1}));   // doubles
    add(rec(ENT_ARC, {}, "", {third, 0, 1, 0, 90}));
    std::string name = path("narrow.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    reset_drawing();
    ASSERT_EQ(dwb_read(name.c_str(), 1, -1, 0), 1);
    EntityNode* arc = ent_list_head;
    EntityNode* dbl = arc->older;
    EntityNode* flt = dbl->older;
    EXPECT_EQ(ent_real(flt, 0), (double)(float)third);
    EXPECT_EQ(ent_real(dbl, 0), third);
    EXPECT_EQ(ent_real(arc, 0), third);
    save_for_decoder("narrow_read_back.dwb");
}

TEST_F(Files, WholeDrawingRoundTripsBothFormats)
{
    build_full_drawing();
    std::string before = content();
    for (const char* kind : {"full.dwb", "full.dwa"}) {
        SCOPED_TRACE(kind);
        build_full_drawing();
        save_for_decoder(kind);
        std::string file = path("decode") + "\\" + kind;
        reset_drawing();
        bool text = std::string(kind).find(".dwa") != std::string::npos;
        ASSERT_EQ(text ? dwa_read(file.c_str()) : dwb_read(file.c_str(), 0, -1, 0), 1);
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(shown().empty()) << shown()[0];
        // Rows not named by any entity were not written; none stays marked.
        EXPECT_EQ(asoc_group_count, 2);
        EXPECT_EQ(asoc_group_find(6), -1);
        int row = asoc_group_find(5);
        ASSERT_GE(row, 0);
        EXPECT_EQ(asoc_group_table[row].names[5], 'A');
        EXPECT_EQ(asoc_group_table[row].names[6], 0);      // the NUL inside the name
        EXPECT_EQ(asoc_group_table[row].names[7], 'm');
        EXPECT_EQ(std::string(asoc_group_table[row].names + 30, 5), "12345");   // all five id bytes
        EXPECT_EQ(asoc_group_table[row].state, 1);
    }
}

TEST_F(Files, SavedTwiceIsByteIdentical)
{
    for (const char* kind : {".dwb", ".dwa"}) {
        SCOPED_TRACE(kind);
        build_full_drawing();
        std::string first = path(std::string("first") + kind), a = path(std::string("a") + kind),
                    b = path(std::string("b") + kind);
        bool text = kind[3] == 'a';
        auto save = [&](const std::string& n) { return text ? dwa_write(0, n.c_str(), 0, 0) : dwb_write(0, n.c_str(), 0, 0); };
        auto open = [&](const std::string& n) {
            reset_drawing();
            return text ? dwa_read(n.c_str()) : dwb_read(n.c_str(), 0, -1, 0);
        };
        ASSERT_EQ(save(first), 1);
        ASSERT_EQ(open(first), 1);
        ASSERT_EQ(save(a), 1);
        ASSERT_EQ(open(a), 1);
        ASSERT_EQ(save(b), 1);
        EXPECT_EQ(file_bytes(a), file_bytes(b));
    }
}

TEST_F(Files, BigEndianFileReadsAsTheLittleEndianOne)
{
    build_full_drawing();
    v3d_window[0] = -40;   // a 3D window and a view slot as a file may carry them
    v3d_window[3] = 30;
    v3d_stored_views[1].xf.m[1] = 2.5;
    dwb_3d_head[6] = 1;   // the slots hold valid data
    dwb_3d_head[20] = 77;
    grp_last_number = 1;   // what reading a model without groups gives
    std::string little = path("little.dwb"), big = path("big.dwb"), again = path("again.dwb");
    ASSERT_EQ(dwb_write(0, little.c_str(), 0, 0), 1);
    std::string before = content();
    put_bytes(big, to_big_endian(file_bytes(little)));
    CreateDirectoryA(path("decode").c_str(), nullptr);
    put_bytes(path("decode\\big.dwb"), file_bytes(big));
    std::ofstream(path("decode\\big.dwb.expect"), std::ios::binary) << expected_dump(0);
    reset_drawing();
    ASSERT_EQ(dwb_read(big.c_str(), 0, -1, 0), 1);
    EXPECT_EQ(content(), before);
    EXPECT_EQ(dwb_3d_head[20], 77);   // the 3D section's values are kept
    EXPECT_EQ(v3d_stored_views[1].xf.m[1], 2.5);
    // Written back little-endian: the same bytes as the file it came from,
    // but for the view state block, which the reader derives again.
    ASSERT_EQ(dwb_write(0, again.c_str(), 0, 0), 1);
    std::vector<uint8_t> x = file_bytes(little), y = file_bytes(again);
    ASSERT_EQ(x.size(), y.size());
    size_t state = 4 + 70 + 140 + 8 * (3 + 2 + 1 + 1) + 26 * 3 + 176;
    for (size_t i = 0; i < x.size(); ++i)
        if (i < state || i >= state + 128)
            ASSERT_EQ(x[i], y[i]) << "byte " << i;
}

// Every node of the entity list as a read leaves it for the screen: type,
// colour, world box (bit for bit), pixel box, whether it is on the screen
// and its pixel cache word for word.
std::string screen_state()
{
    std::ostringstream out;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        out << n->type << " c" << n->colour << " s" << (n->state & ENT_ON_SCREEN) << " box";
        for (double v : n->box) out << " " << hex((const char*)&v, 8);
        out << " px";
        for (int16_t v : n->px_box) out << " " << v;
        out << " :";
        const uint16_t* c = ent_cache(n);
        for (int32_t i = 0; c && i < n->cache_words; i++) out << " " << std::hex << c[i] << std::dec;
        out << "\n";
    }
    return out.str();
}

// A text of the given lines (each ended by its NUL, as the program
// stores texts), in a font, at an angle and a slant.
EntityRecord text_rec(std::string text, int lines, int font, double x, double y, double angle = 0,
                      double slant = 0, int colour = 3)
{
    text.push_back(0);
    std::vector<double> r = {x, y, 3.5, angle, slant, 0.8, 1};
    for (int i = 0; i < lines; i++) {
        r.push_back(x);
        r.push_back(y - 6 * i);
    }
    return rec(ENT_TEXT, {3, lines, (int)text.size(), font}, text, r, {}, colour);
}

// The pixel caches and boxes a drawing read records on the band workers are
// the ones the main thread records entity by entity, on a drawing of every
// kind that is drawn (the plain ones the workers record beside the ones
// left to the main thread), more than one chunk of the workers long.
TEST_F(Files, CachesRecordedOnTheBandWorkersAreTheMainThreads)
{
    build_full_drawing();
    snprintf(scr_font_names[7], sizeof scr_font_names[7], "nosuch");
    add(rec(ENT_ARC, {}, "", {200, 150, 40, 0, 360}));                   // a circle on the canvas
    add(rec(ENT_ARC, {}, "", {200, 150, 900, 10, 350}));                 // one through its border
    add(rec(ENT_ARC, {}, "", {100, 100, 5, 30, 40}));                    // too short for a native arc
    EntityRecord dashed = rec(ENT_ARC, {}, "", {300, 100, 20, 0, 360});
    dashed.line_type = 3;
    add(dashed);
    add(rec(ENT_LINE, {5, 1}, "", {-2000, 100, 100, 120, 200, 80, 2000, 90, 2100, 95}));   // clipped twice
    add(rec(ENT_LINE, {4, 1}, "", {100, 100, 2000, 100, 2000, 150, 100, 150}));          // out and in again
    EntityRecord open_mark = rec(ENT_LINE, {2, 1}, "", {5, 5, 60, 70}, {}, 0x40 | 5);
    add(open_mark);
    EntityRecord typed = rec(ENT_LINE, {2, 1}, "", {5, 75, 60, 10});
    typed.line_type = 2;
    add(typed);
    add(rec(ENT_HATCH, {12}, "", {0, 0, 50, 0, 0, 5, 50, 5, 0, 10, 50, 10, 0, 15, 50, 15, 0, 20, 50, 20, 0, 25, 50, 25}));
    for (int font = 1; font <= 5; font++) add(text_rec("Fg 42", 1, font, 20, 200 + 8 * font));
    add(text_rec("turned", 1, 2, 150, 220, 30));
    add(text_rec("leaning", 1, 3, 150, 240, 0, 15));
    add(text_rec(std::string("two\0lines", 9), 2, 4, 250, 240));
    add(text_rec("no second line", 2, 1, 250, 200));   // names a line its bytes do not hold
    add(text_rec("missing font", 1, 8, 250, 180));
    EntityRecord outside = text_rec("far", 1, 1, 5000, 5000);
    add(outside);
    // A block with a nested block, members first.
    for (int k = 0; k < 3; k++) add(rec(ENT_LINE | ENT_BLOCK_MEMBER | ENT_MEMBER, {2, 1}, "", {k, 0.0, k + 2.0, 3}));
    add(rec(ENT_BLOCK | ENT_NESTED_HEAD | ENT_BLOCK_MEMBER | ENT_MEMBER, {0, 3, 0}, "in", {0, 0}));
    add(rec(ENT_ARC | ENT_BLOCK_MEMBER | ENT_MEMBER, {}, "", {9, 9, 3, 0, 360}));
    add(text_rec("member", 1, 1, 9, 9));
    add(rec(ENT_BLOCK, {0, 6, 0}, "out", {0, 0}));
    // A block whose run a plain line breaks: reading it gives its members
    // back to the drawing, drawn again then.
    for (int k = 0; k < 3; k++) add(rec(ENT_LINE | ENT_BLOCK_MEMBER | ENT_MEMBER, {2, 1}, "", {k, 20.0, k + 2.0, 23}));
    add(rec(ENT_ARC | ENT_BLOCK_MEMBER | ENT_MEMBER, {}, "", {9, 29, 3, 0, 360}));
    add(rec(ENT_BLOCK, {0, 4, 0}, "broken", {0, 20}));
    EntityNode* plain = ent_list_head->older->older;
    plain->type = ENT_LINE;
    plain->kind_mask = ent_kind_mask(ENT_LINE);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-100, 500);
    for (int i = 0; i < 20000; i++) {
        double x = at(random), y = at(random);
        int colour = 1 + i % 9;
        if (i % 10 < 7) add(rec(ENT_LINE, {2, 1}, "", {x, y, x + 30, y + 10}, {}, colour));
        else if (i % 10 < 9) add(rec(ENT_ARC, {}, "", {x, y, 1 + i % 17, i % 90, 100.0 + i % 250}, {}, colour));
        else add(text_rec("Part 7", 1, 1 + i % 4, x, y, i % 3 ? 0 : 45, 0, colour));
    }
    std::string file = path("workers.dwb");
    ASSERT_EQ(dwb_write(0, file.c_str(), 0, 0), 1);

    std::string state[2];
    int64_t by_workers[2];
    for (int on = 0; on < 2; on++) {
        reset_drawing();
        shown().clear();
        scr_cache_defer_on = (uint8_t)on;
        ASSERT_EQ(dwb_read(file.c_str(), 0, -1, 0), 1);
        state[on] = screen_state();
        by_workers[on] = scr_cache_deferred;
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0], "Blocks or groups with broken member lists were dissolved (2)");
    }
    scr_cache_defer_on = 1;
    EXPECT_EQ(by_workers[0], 0);
    EXPECT_GT(by_workers[1], 20000);
    std::istringstream a(state[0]), b(state[1]);
    int node = 0;
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb); node++) ASSERT_EQ(la, lb) << "node " << node;
    EXPECT_EQ(state[0].size(), state[1].size());
}

TEST_F(Files, DrawingsLargerThanTheReadBufferReadWhole)
{
    // Chunks of every width rule and of many lengths, so that chunks lie
    // across each refill of the read buffer at ever other places.
    build_full_drawing();
    for (int i = 0; i < 700; ++i) {
        add(rec(ENT_HATCH, {1, 2, 3}, "", quarter_reals(1 + i % 211, i)));
        add(rec(ENT_LINE, {2, 1 + i % 2}, "", quarter_reals(4, i + 1)));
        add(rec(ENT_TEXT, {1}, std::string(1 + i % 37, 'a' + i % 26), {10, 20, 3.5, 0}));
        add(rec(ENT_DIMENSION, dim_ints(i % 2 ? 3 : 1, 11, -7), "", quarter_reals(19, 2), {0, 7, 2, 0}, 3, 2));
    }
    std::string little = path("large.dwb"), big = path("large_be.dwb"), cut = path("large_cut.dwb");
    ASSERT_EQ(dwb_write(0, little.c_str(), 0, 0), 1);
    std::string before = content();
    std::vector<uint8_t> bytes = file_bytes(little);
    ASSERT_GT(bytes.size(), 3u * DWB_BUFFER_MAX);
    std::vector<size_t> ends;
    put_bytes(big, to_big_endian(bytes, &ends));
    for (const std::string& name : {little, big}) {
        SCOPED_TRACE(name);
        reset_drawing();
        ASSERT_EQ(dwb_read(name.c_str(), 0, -1, 0), 1);
        EXPECT_EQ(content(), before);
    }
    // Cut at the ends of the chunks around the first two refills, in the
    // next chunk's head, in its arrays and at its last byte: read quietly up
    // to the last whole chunk.
    long dropped = (long)ends.size() - stored_entities();
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        size_t end = ends[k];
        bool by_refill = false;
        for (size_t refill : {(size_t)DWB_BUFFER_MAX, (size_t)2 * DWB_BUFFER_MAX})
            by_refill = by_refill || (end + 1200 > refill && end < refill + 1200);
        if (!by_refill) continue;
        for (size_t at : {end, end + 7, end + 20, ends[k + 1] - 1}) {
            SCOPED_TRACE(at);
            put_bytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)at));
            reset_drawing();
            EXPECT_EQ(dwb_read(cut.c_str(), 1, -1, 0), 0);
            EXPECT_EQ(dwb_read_incomplete, 1);
            EXPECT_EQ(stored_entities(), (long)k + 1 - dropped);
        }
    }
}

TEST_F(Files, TextFormSpecifics)
{
    add(rec(ENT_LINE, {2, 2}, "", {123.4567, 0, 1, 2}));
    add(rec(ENT_TEXT, {1}, std::string("ab\0cd", 5), {1, 2, 3, 0}));
    add(rec(ENT_TEXT, {1}, "A12", {4.5, 5, 3, 0}));
    std::string name = path("specifics.dwa");
    ASSERT_EQ(dwa_write(0, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> bytes = file_bytes(name);
    std::string s(bytes.begin(), bytes.end());
    EXPECT_NE(s.find("\r\nab\r\ncd1 2 3 0\r\n"), std::string::npos);   // two lines, the reals right after
    EXPECT_NE(s.find("A124.5 5 3 0"), std::string::npos);
    reset_drawing();
    ASSERT_EQ(dwa_read(name.c_str()), 1);
    EntityNode* t2 = ent_list_head;
    EntityNode* t1 = t2->older;
    EntityNode* ln = t1->older;
    EXPECT_EQ(ent_real(ln, 0), 123.457);
    EXPECT_EQ(std::string(ent_text(t1), 5), std::string("ab\0cd", 5));
    EXPECT_EQ(std::string(ent_text(t2), 3), "A12");
    EXPECT_EQ(ent_real(t2, 0), 4.5);
    save_for_decoder("specifics_read_back.dwa");
    save_for_decoder("specifics_read_back.dwb");
}

TEST_F(Files, ATextDrawingSavedInTheThreeDViewIsDrawnWhenRead)
{
    // The text form keeps header word 34 of a drawing saved while the 3D
    // view was shown; it has no 3D section to show, so it is drawn in 2D.
    for (int shown_3d : {0, 1}) {
        SCOPED_TRACE(shown_3d);
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {0, 0, 10, 10}));
        add(rec(ENT_ARC, {}, "", {5, 5, 3, 0, 360}));
        std::string name = path("seen3d.dwa");
        v3d_active = shown_3d;
        drw_header[34] = shown_3d;
        ASSERT_EQ(dwa_write(0, name.c_str(), 0, 0), 1);
        v3d_active = 0;
        reset_drawing();
        ASSERT_EQ(dwa_read(name.c_str()), 1);
        EXPECT_EQ(drw_header[34], 0);
        int entities = 0;
        for (EntityNode* n = ent_list_head; n; n = n->older, ++entities)
            EXPECT_TRUE(n->state & ENT_ON_SCREEN) << "entity " << entities << " is drawn";
        EXPECT_EQ(entities, 2);
    }
}

TEST_F(Files, AReadIntoAResetAreaClearsItOnlyForADrawingSavedInTwoD)
{
    // A drawing saved in the 3D view opens in it: the area the caller reset
    // keeps its picture until the 3D view is shown.
    static int clears;
    auto* kept = view_host.clear_area;
    view_host.clear_area = [] { clears++; };
    for (int shown_3d : {0, 1}) {
        SCOPED_TRACE(shown_3d);
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {0, 0, 10, 10}));
        std::string name = path("reset.dwb");
        v3d_active = shown_3d;
        ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
        v3d_active = 0;
        reset_drawing();
        clears = 0;
        ASSERT_EQ(dwb_read(name.c_str(), 2, -1, 1), 1);
        EXPECT_EQ(drw_header[34], shown_3d);
        if (shown_3d)
            EXPECT_EQ(clears, 0);
        else
            EXPECT_GE(clears, 1);
        EXPECT_EQ(stored_entities(), 1);
    }
    view_host.clear_area = kept;
}

TEST_F(Files, NoGroupTableWithoutMembers)
{
    add(rec(ENT_LINE, {2, 2}, "", {0, 0, 1, 1}));
    add_group(5, {1, 2}, "", {1});
    std::string name = path("nogroups.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> b = file_bytes(name);
    size_t end = 562 - 18 + 18 + 4 + 32;   // the end chunk after one line of doubles
    EXPECT_EQ(i16_at(b, end), 0);
    EXPECT_EQ(i16_at(b, end + 2), 0);
    EXPECT_EQ(i16_at(b, end + 4), 1);
    EXPECT_EQ(asoc_group_table[0].written, 0);
}

TEST_F(Files, NoasocDropsBindingsAndTheTable)
{
    build_full_drawing();
    std::string name = path("noasoc.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    reset_drawing();
    opt_noasoc = 1;
    ASSERT_EQ(dwb_read(name.c_str(), 1, -1, 0), 1);
    EXPECT_EQ(asoc_group_count, 0);
    EXPECT_EQ(opt_noasoc, 0);   // the first drawing only
    for (EntityNode* n = ent_list_head; n; n = n->older)
        for (int k = 0; k + 3 < n->n_links; k += 4) EXPECT_NE(ent_links(n)[k], 1);
}

// A 3D section of an unknown version or head refuses the file (message 4901
// with its name); one that is cut or whose records do not hold is damage
// (1720).
TEST_F(Files, UnreadableThreeDSectionsAreRefused)
{
    add(rec(ENT_LINE, {2, 2}, "", {0, 0, 1, 1}));
    std::string good = path("3d.dwb");
    ASSERT_EQ(dwb_write(0, good.c_str(), 0, 0), 1);
    std::vector<uint8_t> base = file_bytes(good);
    size_t s3d = base.size() - 1546;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        int extra;
        int message;
    } cases[] = {
        {"version 9", s3d + 4, 9, 0, 4901},
        {"version 1", s3d + 4, 1, 0, 4901},
        {"head above 32", s3d, 33, 0, 4901},
        {"second head word above 32", s3d + 2, 33, 0, 4901},
        {"a group where the list ends", s3d + 6 + 128 + 256, 1, 0, 1720},
        {"a solid where the end record is", s3d + 1546 - 128, 1, 0, 1720},
        {"a solid of an unknown kind", s3d + 1546 - 128, 9, 0, 1720},
        {"bytes behind the end record", 0, 0, 32, 1720},
        {"cut short", 0, 0, -1, 1720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = base;
        if (c.extra > 0) b.insert(b.end(), (size_t)c.extra, 0);
        else if (c.extra < 0) b.resize(b.size() - 100);
        else b[c.at] = c.value;
        std::string name = path("3d_bad.dwb");
        put_bytes(name, b);
        build_full_drawing();
        std::string before = content();
        shown().clear();
        EXPECT_EQ(dwb_file_check(name.c_str(), -1, 0), 0);
        EXPECT_EQ(dwb_read(name.c_str(), 0, -1, 0), 0);
        char text[600];
        std::snprintf(text, sizeof text, msg_text(c.message), name.c_str());
        ASSERT_EQ(shown().size(), 2u);
        EXPECT_EQ(shown()[1], text);
        EXPECT_EQ(content(), before);   // refused before anything was read
        // Without its 3D part the drawing reads.
        if (c.message == 4901) EXPECT_EQ(dwb_read(name.c_str(), 1, -1, 1), 1);
    }
}

// Cut at every byte and flipped at random bytes: refused with its message,
// or opened (up to the damage) and saved again; never a crash or a hang.
TEST_F(Files, DamagedFilesAreRefusedOrReadUpToTheDamage)
{
    build_full_drawing();
    std::string good = path("whole.dwb");
    ASSERT_EQ(dwb_write(0, good.c_str(), 0, 0), 1);
    std::vector<uint8_t> base = file_bytes(good);
    size_t entities_at = 4 + 70 + 140 + 8 * 7 + 26 * 3 + 304;
    std::string name = path("damaged.dwb"), resaved = path("resaved.dwb");
    std::string msg1720 = [&] {
        char t[600];
        std::snprintf(t, sizeof t, msg_text(MSG(1720)), name.c_str());
        return std::string(t);
    }();
    std::string msg4901 = [&] {
        char t[600];
        std::snprintf(t, sizeof t, msg_text(MSG(4901)), name.c_str());
        return std::string(t);
    }();
    auto try_file = [&](const std::vector<uint8_t>& b, bool must_refuse_whole) {
        put_bytes(name, b);
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {9, 9, 8, 8}));
        std::string before = content();
        shown().clear();
        drawing_name() = "";
        int got = dwb_read(name.c_str(), 0, -1, 0);
        if (got == 1) {
            EXPECT_FALSE(must_refuse_whole);
        } else if (shown().empty()) {
            EXPECT_EQ(dwb_file_check(name.c_str(), -1, 1), -1);   // not a drawing: the caller converts it
            EXPECT_EQ(content(), before);
            return;
        } else if (!dwb_read_incomplete) {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_TRUE(shown()[0] == msg1720 || shown()[0] == msg4901) << shown()[0];
            EXPECT_EQ(content(), before);
            return;
        } else {
            EXPECT_FALSE(must_refuse_whole);
            ASSERT_GE(shown().size(), 2u);
            EXPECT_EQ(shown()[0], msg1720);
            EXPECT_EQ(drawing_name(), "NONAME");
            EXPECT_EQ(drw_modified, 1);
        }
        view_redraw();
        ASSERT_EQ(dwb_write(0, resaved.c_str(), 0, 0), 1);
        EXPECT_EQ(dwb_file_check(resaved.c_str(), -1, 1), 1);
    };
    for (size_t cut = 0; cut < base.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> b(base.begin(), base.begin() + (long)cut);
        try_file(b, cut < entities_at);
        if (HasFatalFailure()) return;
    }
    std::mt19937 random(28);
    for (int flip = 0; flip < 300; ++flip) {
        std::vector<uint8_t> b = base;
        size_t at = random() % b.size();
        b[at] ^= (uint8_t)(1 + random() % 255);
        SCOPED_TRACE(at);
        try_file(b, false);
        if (HasFatalFailure()) return;
    }
}

TEST_F(Files, EarlyEndOfATextFileRefusesIt)
{
    build_full_drawing();
    std::string good = path("whole.dwa");
    ASSERT_EQ(dwa_write(0, good.c_str(), 0, 0), 1);
    std::vector<uint8_t> base = file_bytes(good);
    std::string name = path("cut.dwa");
    for (size_t cut : {size_t(0), size_t(10), base.size() / 3, base.size() / 2, base.size() - 30, base.size() - 3}) {
        SCOPED_TRACE(cut);
        put_bytes(name, std::vector<uint8_t>(base.begin(), base.begin() + (long)cut));
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {9, 9, 8, 8}));
        std::string before = content();
        shown().clear();
        EXPECT_EQ(dwa_read(name.c_str()), 0);
        EXPECT_EQ(content(), before);
        ASSERT_EQ(shown().size(), 1u);
        char t[600];
        std::snprintf(t, sizeof t, msg_text(MSG(1720)), name.c_str());
        EXPECT_EQ(shown()[0], t);
    }
    // A bad entity line keeps the entities before it and renames the drawing.
    std::string s(base.begin(), base.end());
    size_t arc = s.find("\r\n3 3 1 0 0 0 0 5 0\r\n");
    ASSERT_NE(arc, std::string::npos);
    s.replace(arc + 2, 1, "x");
    put_bytes(name, std::vector<uint8_t>(s.begin(), s.end()));
    reset_drawing();
    EXPECT_EQ(dwa_read(name.c_str()), 0);
    EXPECT_EQ(dwb_read_incomplete, 1);
    EXPECT_EQ(drawing_name(), "NONAME");
    EXPECT_EQ(list_length(ent_list_head), 1);   // two lines read, the newest removed
}

// A write failing at every write in turn, a folder without write permission
// and a failing replacement: the old file stays byte-identical, no temporary
// is left, the result is 0 and message 1450 names the file.
TEST_F(Files, FailedSavesKeepThePreviousFile)
{
    for (int i = 0; i < 4000; ++i) add(rec(ENT_LINE, {2, 2}, "", {0.5 * i, 0, 1, 2}));
    std::string name = path("safe.dwb");
    std::vector<uint8_t> old = {'o', 'l', 'd'};
    char text[600];
    std::snprintf(text, sizeof text, msg_text(MSG(1450)), name.c_str());
    for (const char* kind : {".dwb", ".dwa"}) {
        std::string target = path(std::string("safe") + kind);
        std::snprintf(text, sizeof text, msg_text(MSG(1450)), target.c_str());
        auto save = [&] { return kind[3] == 'b' ? dwb_write(0, target.c_str(), 0, 0) : dwa_write(0, target.c_str(), 0, 0); };
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            put_bytes(target, old);
            shown().clear();
            fio_test_fail_write = n;
            int got = save();
            bool failed = fio_test_fail_write == 0;
            fio_test_fail_write = 0;
            if (!failed) {
                EXPECT_EQ(got, 1);
                break;
            }
            ++failures;
            EXPECT_EQ(got, 0);
            EXPECT_EQ(file_bytes(target), old);
            EXPECT_EQ(temporaries(work_dir()), 0);
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0], text);
            ASSERT_LT(n, 100);
        }
        EXPECT_GE(failures, 3);   // the file takes several writes of the block buffer
        for (int which : {FILE_SAFE_FAIL_OPEN, FILE_SAFE_FAIL_REPLACE}) {
            put_bytes(target, old);
            shown().clear();
            file_safe_test_fail = which;
            EXPECT_EQ(save(), 0);
            EXPECT_EQ(file_bytes(target), old);
            EXPECT_EQ(temporaries(work_dir()), 0);
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0], text);
        }
    }
    // A file that cannot be created where none was: message 2617.
    std::string nowhere = path("no such folder\\x.dwb");
    shown().clear();
    EXPECT_EQ(dwb_write(0, nowhere.c_str(), 0, 0), 0);
    std::snprintf(text, sizeof text, msg_text(MSG(2617)), nowhere.c_str());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], text);
}

// A large file flushed behind its writer: every byte arrives in order, and
// a write that fails after the flushing began still keeps the old file.
TEST_F(Files, FlushedBehindTheWriterLargeFilesStayWholeOrOld)
{
    std::string target = path("behind.bin");
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (int ok : {1, 0}) {
        SCOPED_TRACE(ok);
        put_bytes(target, old);
        FileSafe f;
        ASSERT_EQ(file_safe_open(&f, target.c_str()), 1);
        std::vector<uint8_t> chunk(1 << 20), all;
        for (int i = 0; i < 2 * FILE_SAFE_BEHIND_BYTES / (int)chunk.size() + 3; ++i) {
            for (size_t k = 0; k < chunk.size(); ++k) chunk[k] = (uint8_t)(i * 7 + k * 13);
            ASSERT_EQ(_write(f.fd, chunk.data(), (unsigned)chunk.size()), (int)chunk.size());
            all.insert(all.end(), chunk.begin(), chunk.end());
            file_safe_write_behind(&f);
        }
        EXPECT_NE(f.behind, nullptr);
        EXPECT_EQ(file_safe_finish(&f, ok), ok);
        EXPECT_EQ(f.behind, nullptr);
        EXPECT_TRUE(file_bytes(target) == (ok ? all : old));
        EXPECT_EQ(temporaries(work_dir()), 0);
    }
    DeleteFileA(target.c_str());
}

TEST_F(Files, TolerancesAndDimensionSettingsFollowTheUnit)
{
    struct Row {
        double* tol;
        double mm, inch;
    } rows[] = {
        {&geo_tol_near, 0.01, 0.00039370078740157485}, {&geo_tol_end, 0.001, 3.9370078740157485e-05},
        {&geo_tol_coarse, 0.01, 0.001},                {&geo_tol_point, 0.001, 0.0001},
        {&sol_tol_dist, 0.0001, 1e-05},                {&geo_tol_zero, 1e-05, 1e-06},
    };
    drw_header[4] = 0;
    file_set_tolerances();
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(*r.tol, r.inch);
    drw_header[4] = 1;
    file_set_tolerances();
    for (const Row& r : rows) EXPECT_EQ(*r.tol, r.mm);
    // Stored from a millimetre drawing at scale 2, loaded into an inch one.
    drw_values[1] = 2;
    drw_values[4] = 5;      // text height, a paper length
    drw_values[5] = 0.75;   // not a length
    drw_header[14] = 4;
    file_dim_settings_units(0);
    drw_header[4] = 0;
    drw_values[4] = drw_values[5] = 0;
    drw_header[14] = 0;
    file_dim_settings_units(1);
    EXPECT_DOUBLE_EQ(drw_values[4], 10 / 25.4);   // paper size: the caller divides by the scale
    EXPECT_EQ(drw_values[5], 0.75);
    EXPECT_EQ(drw_header[14], 4);
    drw_header[4] = 1;
}

TEST_F(Files, NoblockDissolvesBlocksAndGroups)
{
    build_full_drawing();
    std::string name = path("noblock.dwb");
    ASSERT_EQ(dwb_write(0, name.c_str(), 0, 0), 1);
    reset_drawing();
    opt_noblock = 1;
    ASSERT_EQ(dwb_read(name.c_str(), 1, -1, 0), 1);
    EXPECT_EQ(opt_noblock, 0);
    int members = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        EXPECT_NE(n->type & ENT_TYPE_MASK, ENT_BLOCK);
        EXPECT_NE(n->type & ENT_TYPE_MASK, ENT_GROUP);
        members += (n->type & (ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER)) != 0;
    }
    EXPECT_EQ(members, 0);
}

// The default drawing has the text form without its first line.
TEST_F(Files, DefaultDrawingHasNoMagicLine)
{
    lev_add("hidden", 5, 2, 1);
    drw_values[2] = 594;
    std::string name = path("defaults.dwa");
    ASSERT_EQ(dwa_write(0, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> b = file_bytes(name);
    std::string s(b.begin(), b.end());
    s.erase(0, s.find('\n') + 1);
    SetCurrentDirectoryA(work_dir().c_str());
    put_bytes("defdr.con", std::vector<uint8_t>(s.begin(), s.end()));
    reset_drawing();
    ASSERT_EQ(dwa_read("defdr.con"), 1);
    EXPECT_EQ(drw_values[2], 594);
    EXPECT_EQ(lev_count(), 2);
    EXPECT_STREQ(lev_table[1].name, "hidden");
    // The same bytes under another name lack the first line: refused.
    put_bytes("defaults2.dwa", std::vector<uint8_t>(s.begin(), s.end()));
    shown().clear();
    EXPECT_EQ(dwa_read("defaults2.dwa"), 0);
    EXPECT_EQ(shown().size(), 1u);
}

// Random byte changes of a text file: refused, or read up to the damage and
// saved again; never a crash or a hang.
TEST_F(Files, DamagedTextFilesNeverCrash)
{
    build_full_drawing();
    std::string good = path("flips.dwa"), name = path("flipped.dwa"), resaved = path("flipped_again.dwa");
    ASSERT_EQ(dwa_write(0, good.c_str(), 0, 0), 1);
    std::vector<uint8_t> base = file_bytes(good);
    std::mt19937 random(103);
    const char noise[] = "0123456789-+.e \r\n~xA";
    for (int flip = 0; flip < 150; ++flip) {
        std::vector<uint8_t> b = base;
        size_t at = random() % b.size();
        b[at] = (uint8_t)noise[random() % (sizeof noise - 1)];
        SCOPED_TRACE(at);
        put_bytes(name, b);
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {9, 9, 8, 8}));
        std::string before = content();
        shown().clear();
        int got = dwa_read(name.c_str());
        if (got == 0 && !dwb_read_incomplete) {
            EXPECT_EQ(content(), before);
            continue;
        }
        ASSERT_EQ(dwa_write(0, resaved.c_str(), 0, 0), 1);
        EXPECT_EQ(dwa_file_check(resaved.c_str(), 1), 1);
    }
}
