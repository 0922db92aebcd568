// Symbol libraries and symbols: the ".sym" file read and written (swapped
// files, gaps, numbers twice, damaged files, failed writes), the symbol
// record built from entities, its texts, and the define and insert
// commands driven with clicks and typed keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/symbol/sym_cmds.h"
#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_place.h"
#include "command/cmd_loop.h"
#include "command/panel_menu.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// ------------------------------------------------------------ file images

struct Image {
    std::vector<uint8_t> b;
    // Set this before writing: it affects the values added from then on, not the bytes already in
    // b.
    bool big = false;
    // Takes the low 16 bits, so a negative number goes out in two's complement.
    void i16(int v)
    {
        uint8_t lo = (uint8_t)(v & 0xff), hi = (uint8_t)((v >> 8) & 0xff);
        if (big) b.push_back(hi), b.push_back(lo);
        else b.push_back(lo), b.push_back(hi);
    }
    // For 0x11223344 the big order gives 11 22 33 44 and the little order 44 33 22 11.
    void i32(uint32_t v)
    {
        for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (big ? 8 * (3 - i) : 8 * i)));
    }
    // The bits are copied unchanged into an integer, so that floats follow the same byte order as
    // the other values.
    void f32(float f)
    {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        i32(w);
    }
    // One symbol entry: a polyline element from (x0, 0) to (x1, 0).
    void symbol(int number, float x1, int flags = 0, const char* name = "s")
    {
        // The text length counts the closing zero, so the name "s" takes two bytes.
        int nt = (int)std::strlen(name) + 1;
        i16(number);
        // The ints begin with the number of base points, the text length and the number of ints
        // plus one, here 10 for 9. The element is 1, 2, 0, with 2 as its number of points, and the
        // last 0 ends the elements.
        const int ints[] = {1, nt, 10, 4, 1, 1, 2, 0, 0};
        // The last three values of the head are the counts of ints, text bytes and reals that
        // follow. They must agree with what is written below, because a reader finds the next
        // entry by them.
        int head[8] = {ENT_SYMBOL, 3, 1, 0, flags, 9, nt, 8};
        for (int h : head) i16(h);
        for (int v : ints) i16(v);
        for (int k = 0; k < nt; k++) b.push_back((uint8_t)name[k]);
        // Base point (0, 0), scale 1, angle 0, then the two points of the element. x1 is therefore
        // the real at index 6, where last_real looks.
        const float reals[] = {0, 0, 1, 0, 0, 0, x1, 0};
        for (float r : reals) f32(r);
    }
};

// Writes the magic, the entries and a number 0 as end mark. The entries get end points of 10, 11,
// 12 and so on in file order, so even two entries with the same number can be told apart.
Image image_of(std::initializer_list<int> numbers, bool big = false)
{
    Image im;
    im.big = big;
    im.i32(SYM_LIB_MAGIC);
    int k = 0;
    for (int n : numbers) im.symbol(n, (float)(10 + k++));
    im.i16(0);
    return im;
}

int parse(const Image& im) { return sym_lib_parse(im.b.data(), (long)im.b.size()); }

std::vector<uint8_t> written()
{
    uint8_t* data;
    long size;
    sym_lib_image(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

void empty_library()
{
    // The flush comes before the list is dropped, so a pending change reaches the library's file
    // while one is open; reread depends on that. The fixtures clear sym_lib_open first in SetUp,
    // so no library is open at that point.
    sym_lib_flush();
    sym_lib_list = nullptr;
    sym_max_number = 0;
    sym_lib_changed = 0;
}

// The end point's x of a symbol made by Image::symbol, used as the mark of which entry it is. It
// holds only for entries with one base point and one two-point element.
double last_real(const SymbolEntry* s) { return s->reals[6]; }

// Tests on the list in memory: no library file is open, and the error and go-on flags start from
// known values.
class SymbolLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        sym_lib_open = 0;
        empty_library();
        con_error = 0;
        sys_go_on = 1;
    }
    void TearDown() override
    {
        sym_lib_open = 0;
        empty_library();
    }
};

TEST_F(SymbolLibrary, MagicAndEndMarkAloneLoadEmpty)
{
    // The parser returns 1 for a library that was read, even an empty one, 0 for a wrong magic and
    // -1 for damaged contents.
    EXPECT_EQ(parse(image_of({})), 1);
    EXPECT_EQ(sym_lib_list, nullptr);
    EXPECT_EQ(sym_max_number, 0);
    // A wrong magic loads nothing and says so in con_error.
    Image bad;
    bad.i32(4711);
    bad.i16(0);
    EXPECT_EQ(parse(bad), 0);
    EXPECT_EQ(con_error, 1);
}

TEST_F(SymbolLibrary, SwappedFileLoadsAndIsWrittenBackLittleEndian)
{
    ASSERT_EQ(parse(image_of({1, 2}, true)), 1);
    SymbolEntry* s;
    ASSERT_TRUE(sym_find(2, &s));
    EXPECT_EQ(s->head[0], ENT_SYMBOL);
    EXPECT_EQ(s->head[1], 3);
    EXPECT_EQ(s->ints[3], 4);
    // Number 2 is the second entry of the image, so its end point is 10 + 1.
    EXPECT_DOUBLE_EQ(last_real(s), 11);
    EXPECT_STREQ(s->text, "s");
    // The image expected here is built without the big flag: the byte order of the file read is
    // not remembered for writing.
    EXPECT_EQ(written(), image_of({1, 2}).b);
}

TEST_F(SymbolLibrary, GapsAreKeptAndTheLaterOfANumberTwiceWins)
{
    ASSERT_EQ(parse(image_of({1, 4})), 1);
    EXPECT_EQ(sym_max_number, 4);
    // No filler is written for the missing numbers 2 and 3; each entry carries its own number.
    EXPECT_EQ(written(), image_of({1, 4}).b);
    empty_library();
    ASSERT_EQ(parse(image_of({1, 2, 2})), 1);
    // Both entries numbered 2 stay in the list after reading. The double is dropped only on
    // writing, where the image below has a single number 2.
    EXPECT_EQ(sym_lib_count(), 3);
    SymbolEntry* s;
    ASSERT_TRUE(sym_find(2, &s));
    EXPECT_DOUBLE_EQ(last_real(s), 12);   // the one stored later in the file
    Image want;
    want.i32(SYM_LIB_MAGIC);
    want.symbol(1, 10);
    want.symbol(2, 12);
    want.i16(0);
    EXPECT_EQ(written(), want.b);
}

TEST_F(SymbolLibrary, FlagsAreMaskedAndRealsKeepFloatPrecision)
{
    Image im;
    im.i32(SYM_LIB_MAGIC);
    im.symbol(1, 0.1f, 0x7FFF);
    im.i16(0);
    ASSERT_EQ(parse(im), 1);
    // Of the fifteen bits set in the file, the low eight and 0x800 are kept.
    EXPECT_EQ(sym_lib_list->head[4], 0x8FF);
    // An exact comparison is right here, because widening a float to double loses nothing. The
    // result is still not the double 0.1, which the next line shows.
    EXPECT_DOUBLE_EQ(last_real(sym_lib_list), (double)0.1f);
    EXPECT_NE(last_real(sym_lib_list), 0.1);
}

TEST_F(SymbolLibrary, DamagedFilesLoadNothing)
{
    // One good symbol is loaded first, so that the loop can show that a failed read leaves it
    // alone.
    ASSERT_EQ(parse(image_of({1})), 1);
    // Counts beyond an entity record, or a file that ends early.
    Image big_count;
    big_count.i32(SYM_LIB_MAGIC);
    big_count.i16(2);
    const int head[8] = {ENT_SYMBOL, 1, 1, 0, 0, 300, 0, 0};
    for (int h : head) big_count.i16(h);
    // All 300 ints the head announces are really there, followed by an end mark. The data does not
    // run out, so it is the count itself that is refused.
    for (int k = 0; k < 300; k++) big_count.i16(0);
    big_count.i16(0);
    Image negative = image_of({2});
    // The offset skips the magic (4), the number (2) and seven head values of 2 bytes, which gives
    // bytes 20 and 21. Two bytes of 0xff read as -1 in either byte order.
    negative.b[4 + 2 + 2 * 7] = 0xff, negative.b[4 + 2 + 2 * 7 + 1] = 0xff;   // n_reals -1
    Image cut = image_of({2, 3});
    // Five bytes are the end mark and three bytes of the last real, so symbol 2 is complete and
    // symbol 3 is not. The count of 1 below shows that even the complete one is not added.
    cut.b.resize(cut.b.size() - 5);
    Image no_end = image_of({2});
    // Only the end mark is missing here; all the entries are complete.
    no_end.b.resize(no_end.b.size() - 2);
    for (const Image* im : {&big_count, &negative, &cut, &no_end}) {
        EXPECT_EQ(parse(*im), -1);
        EXPECT_EQ(sym_lib_count(), 1) << "what was loaded stays, nothing is added";
        EXPECT_EQ(sym_max_number, 1);
    }
}

// On the test's screen: the library's messages go to the prompt area.
class SymbolFiles : public ScreenInput {
protected:
    std::string path = "symtest.sym";   // in the working directory
    void SetUp() override
    {
        ScreenInput::SetUp();
        sym_lib_open = 0;
        empty_library();
        con_error = 0;
        // The failed-write test makes the file read-only, and Windows does not delete a read-only
        // file. The attribute is therefore cleared first, in case an earlier run stopped halfway.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    void TearDown() override
    {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        sym_lib_open = 0;
        empty_library();
        ScreenInput::TearDown();
    }
    static int parse(const Image& im) { return sym_lib_parse(im.b.data(), (long)im.b.size()); }
    void put(const Image& im)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(im.b.data(), 1, im.b.size(), f);
        std::fclose(f);
    }
    std::vector<uint8_t> file()
    {
        std::string t = ui_file_text(path.c_str());
        return std::vector<uint8_t>(t.begin(), t.end());
    }
    // Chooses the library through the preset name, so no file dialog has to be answered.
    // sym_choose_library only opens it here; the tests call sym_lib_read for the contents.
    void take()
    {
        std::snprintf(file_preset_name, sizeof file_preset_name, "%s", path.c_str());
        file_preset_active = 1;
        sys_go_on = 1;
        sym_choose_library();
    }
};

TEST_F(SymbolFiles, APresetLibraryIsTakenReadAndWrittenOnFlush)
{
    put(image_of({1, 3}));
    take();
    ASSERT_TRUE(sym_lib_open);
    EXPECT_TRUE(file_preset_active) << "the callers see that it was accepted";
    ASSERT_TRUE(sym_lib_read());
    EXPECT_EQ(sym_max_number, 3);
    SymbolEntry* s;
    ASSERT_TRUE(sym_find(3, &s));
    sym_lib_delete(s);
    EXPECT_TRUE(sym_lib_changed);
    sym_lib_flush();
    EXPECT_FALSE(sym_lib_changed);
    // With 3 deleted, the file must equal an image of symbol 1 alone, gap and end mark included.
    EXPECT_EQ(file(), image_of({1}).b);
}

TEST_F(SymbolFiles, ADamagedLibraryIsRefusedAndNotOverwritten)
{
    Image cut = image_of({1, 2});
    // Three bytes take away the end mark and the last byte of symbol 2.
    cut.b.resize(cut.b.size() - 3);
    put(cut);
    take();
    ASSERT_TRUE(sym_lib_open);
    // Set again right before the read, so that the check below shows that the read itself clears
    // it.
    sys_go_on = 1;
    EXPECT_FALSE(sym_lib_read());
    EXPECT_FALSE(sys_go_on);
    EXPECT_FALSE(sym_lib_open) << "the library is not taken";
    EXPECT_EQ(sym_lib_list, nullptr);
    // Neither a flush nor a close may write once the read was refused. An empty list written here
    // would replace the damaged file, which still holds data.
    sym_lib_flush();
    sym_lib_close();
    EXPECT_EQ(file(), cut.b);
}

TEST_F(SymbolFiles, AFailedWriteKeepsTheOldLibraryAndTheChange)
{
    put(image_of({1}));
    take();
    ASSERT_TRUE(sym_lib_read());
    // Adds symbol 2 to the list in memory, beside symbol 1 read from the file. Being first in its
    // own image it also has the end point 10, as the final comparison expects.
    ASSERT_EQ(parse(image_of({2})), 1);
    sym_lib_changed = 1;
    // The read-only attribute keeps the old file from being replaced. The change flag must survive
    // the failure, or the new symbol would not be written by a later flush.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(sym_lib_write(), -1);
    EXPECT_TRUE(sym_lib_changed);
    EXPECT_EQ(file(), image_of({1}).b);
    EXPECT_EQ(GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES) << "no temporary is left";
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // No room for the new file: the same.
    std::string temp = path + ".new";
    // A directory with the temporary file's name keeps that file from being created, so the write
    // fails one step earlier than before.
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr));
    EXPECT_EQ(sym_lib_write(), -1);
    EXPECT_TRUE(sym_lib_changed);
    EXPECT_EQ(file(), image_of({1}).b);
    RemoveDirectoryA(temp.c_str());
    // With the obstacle gone the same change is written by a plain second call. Nothing had to be
    // loaded or marked again.
    EXPECT_EQ(sym_lib_write(), 0);
    EXPECT_FALSE(sym_lib_changed);
    Image both;
    both.i32(SYM_LIB_MAGIC);
    both.symbol(1, 10);
    both.symbol(2, 10);
    both.i16(0);
    EXPECT_EQ(file(), both.b);
}

TEST_F(SymbolLibrary, TheStarterLibraryReadsAndWritesBackByteForByte)
{
    // Without the environment variable the library is looked for below the working directory.
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string path = std::string(bin ? bin : ".") + "\\symbols\\drawing.sym";
    std::string bytes = ui_file_text(path.c_str());
    ASSERT_FALSE(bytes.empty()) << path;
    ASSERT_EQ(sym_lib_parse((const uint8_t*)bytes.data(), (long)bytes.size()), 1);
    int n = sym_lib_count();
    EXPECT_GE(n, 9);
    // The count equals the highest number, and the loop finds every number from 1 to n. Together
    // that leaves no gap and no number twice.
    EXPECT_EQ(sym_max_number, n) << "numbered 1 to N";
    for (int k = 1; k <= n; k++) {
        SymbolEntry* s;
        ASSERT_TRUE(sym_find(k, &s)) << k;
        EntityRecord e;
        sym_entry_to_record(s, &e);
        char name[ENT_MAX_TEXT + 1], second[ENT_MAX_TEXT + 1];
        sym_record_texts(&e, name, second);
        EXPECT_GT(std::strlen(name), 0u) << k;
        // A search from the back limited to position 0 matches only at the start, so this tests
        // that the second text begins with "ISO ".
        EXPECT_EQ(std::string(second).rfind("ISO ", 0), 0u) << k << " " << second;
        EXPECT_EQ(e.type, ENT_SYMBOL);
        EXPECT_EQ(e.ints[2], e.n_ints + 1);
    }
    std::vector<uint8_t> back = written();
    // Building the string from iterators keeps the zero bytes, so the whole file is compared and
    // not just the part before the first zero.
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
}

TEST_F(SymbolLibrary, DeletingRenumbersOnlyTheNumbersAbove)
{
    ASSERT_EQ(parse(image_of({1, 2, 3, 4, 5})), 1);
    SymbolEntry* s;
    ASSERT_TRUE(sym_find(2, &s));
    sym_lib_delete(s);
    EXPECT_EQ(sym_max_number, 4);
    std::vector<int> numbers;
    std::vector<double> ends;
    for (SymbolEntry* e = sym_lib_list; e; e = e->next) numbers.push_back(e->number), ends.push_back(last_real(e));
    // The list runs from the last entry read to the first. Number 2, with end point 11, is gone,
    // and the former 3, 4 and 5 are now 2, 3 and 4, as their unchanged end points 12, 13 and 14
    // show.
    EXPECT_EQ(numbers, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(ends, (std::vector<double>{14, 13, 12, 10}));
    // With a gap the others keep their numbers.
    empty_library();
    ASSERT_EQ(parse(image_of({1, 5, 7})), 1);
    ASSERT_TRUE(sym_find(1, &s));
    sym_lib_delete(s);
    numbers.clear();
    for (SymbolEntry* e = sym_lib_list; e; e = e->next) numbers.push_back(e->number);
    // Deleting 1 turns 5 into 4 and 7 into 6: each number above drops by one, and the gap between
    // them stays as wide as it was.
    EXPECT_EQ(numbers, (std::vector<int>{6, 4}));
}

// ------------------------------------------------------------ the record

EntityRecord line(std::initializer_list<double> xy, int colour = 2, int line_type = 3)
{
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = (int16_t)colour, e.line_type = (int16_t)line_type;
    e.n_ints = 2;
    // Two coordinates make one point, so four values give a point count of 2.
    e.ints[0] = (int16_t)(xy.size() / 2);
    for (double v : xy) e.reals[e.n_reals++] = v;
    return e;
}

std::vector<int> ints_of(const EntityRecord& e) { return std::vector<int>(e.ints, e.ints + e.n_ints); }
std::vector<double> reals_of(const EntityRecord& e) { return std::vector<double>(e.reals, e.reals + e.n_reals); }

TEST(SymbolRecord, LibraryPointsAreRelativeToTheBasePoint)
{
    EntityRecord s = {};
    ASSERT_EQ(sym_build_record(&s, {10, 20}, {line({10, 20, 30, 20})}, 1, 0, "bar", nullptr), 0);
    // In a library symbol without a second text each line takes three ints, and its colour and
    // line type are left out. The fifth int is 1 for that form.
    EXPECT_EQ(ints_of(s), (std::vector<int>{1, 4, 10, 4, 1, 1, 2, 0, 0}));
    // The base point (10, 20) is subtracted from everything, itself included: it becomes (0, 0),
    // and the line's end (30, 20) becomes (20, 0).
    EXPECT_EQ(reals_of(s), (std::vector<double>{0, 0, 1, 0, 0, 0, 20, 0}));
    EXPECT_EQ(s.n_text, 4);
    EXPECT_STREQ(s.text, "bar");
    // In the drawing every point stays and the elements keep their colours.
    EntityRecord d = {};
    ASSERT_EQ(sym_build_record(&d, {10, 20, 15, 25}, {line({10, 20, 30, 20})}, 0, 0, "", "second"), 0);
    // Two base points give 2 in front. The fifth int is -1 because the elements carry their colour
    // and line type: the line is 1, 2, 0 followed by 2 and 3. The pair 10, 7 belongs to the second
    // text. With the final 0 that makes 13 ints, hence the 14.
    EXPECT_EQ(ints_of(d), (std::vector<int>{2, 8, 14, 4, -1, 10, 7, 1, 2, 0, 2, 3, 0}));
    EXPECT_EQ(reals_of(d), (std::vector<double>{10, 20, 15, 25, 1, 0, 10, 20, 30, 20}));
    char name[ENT_MAX_TEXT + 1], second[ENT_MAX_TEXT + 1];
    sym_record_texts(&d, name, second);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(second, "second");
}

TEST(SymbolRecord, ATextOfThreeLinesGivesThreeTextElements)
{
    EntityRecord t = {};
    t.type = ENT_TEXT;
    t.n_ints = 5;
    t.ints[0] = 3, t.ints[3] = 2, t.ints[4] = -1;
    const double r[7] = {0, 0, 5, 30, 10, 0.8, 1.5};
    for (double v : r) t.reals[t.n_reals++] = v;
    for (const char* l : {"A", "BC", ""}) text_record_add_line(&t, l);
    // The positions of the three lines are set by hand after the lines were added, so that each
    // has its own known values. 13 reals are seven common ones and three pairs.
    t.reals[7] = 1, t.reals[8] = 2, t.reals[9] = 3, t.reals[10] = 4, t.reals[11] = 5, t.reals[12] = 6;
    t.n_reals = 13;
    EntityRecord s = {};
    ASSERT_EQ(sym_build_record(&s, {0, 0}, {t}, 1, 1, "T", nullptr), 0);
    // The argument 1 after the library flag makes the elements carry colour and line type, both 0
    // here, as with the -1 in a drawing symbol.
    EXPECT_EQ(ints_of(s), (std::vector<int>{1, 8, 19, 4, -1, 3, 2, 0, 0, 3, 2, 0, 0, 3, 2, 0, 0, 0}));
    // The length is given because the texts lie behind one another, each with its closing zero: 2
    // bytes for "T", 2 for "A", 3 for "BC" and 1 for the empty line.
    EXPECT_EQ(std::string(s.text, s.n_text), std::string("T\0A\0BC\0\0", 8));
    // Each element has its own position followed by 5, 30, 10 and 0.8 from the text. The last
    // common value, 1.5, is not carried over.
    EXPECT_EQ(reals_of(s), (std::vector<double>{0, 0, 1, 0, 1, 2, 5, 30, 10, 0.8, 3, 4, 5, 30, 10, 0.8, 5, 6, 5, 30,
                                                10, 0.8}));
    // A symbol taken into a symbol gives its elements, not its base points.
    s.type = ENT_SYMBOL;
    EntityRecord outer = {};
    ASSERT_EQ(sym_build_record(&outer, {0, 0}, {s}, 1, 0, "U", nullptr), 0);
    // Without colour and line type each text element shrinks to two ints. The inner symbol's name
    // "T" is not taken along either; the outer name "U" stands in its place.
    EXPECT_EQ(ints_of(outer), (std::vector<int>{1, 8, 13, 4, 1, 3, 2, 3, 2, 3, 2, 0}));
    EXPECT_EQ(std::string(outer.text, outer.n_text), std::string("U\0A\0BC\0\0", 8));
}

TEST(SymbolRecord, AFullRecordIsRefused)
{
    std::vector<EntityRecord> lines;
    // Each line needs three ints and four reals. With 81 lines the record has 5 + 243 + 1 = 249
    // ints and 4 + 324 = 328 reals and still fits; the line added below would make it 252 and 332.
    for (int k = 0; k < 81; k++) lines.push_back(line({0, (double)k, 1, (double)k}));
    EntityRecord s = {};
    EXPECT_EQ(sym_build_record(&s, {0, 0}, lines, 1, 0, "", nullptr), 0);
    lines.push_back(line({0, 0, 1, 1}));
    EXPECT_EQ(sym_build_record(&s, {0, 0}, lines, 1, 0, "", nullptr), -1);
}

TEST(SymbolRecord, SecondTextAddedChangedAndRemoved)
{
    EntityRecord s = {};
    ASSERT_EQ(sym_build_record(&s, {0, 0}, {line({0, 0, 1, 0})}, 1, 0, "name", nullptr), 0);
    char name[ENT_MAX_TEXT + 1], second[ENT_MAX_TEXT + 1];
    // The steps work on the same record one after the other: a second text is added, changed and
    // removed. It takes two ints, so the count goes from 9 to 11, stays there and returns to 9.
    struct Step { const char* name; const char* second; int n_ints; } steps[] = {
        {"new", "ISO 128", 11}, {"new", "ISO 5456", 11}, {"n", "", 9}};
    for (const Step& st : steps) {
        sym_set_texts(&s, st.name, st.second);
        sym_record_texts(&s, name, second);
        EXPECT_STREQ(name, st.name);
        EXPECT_STREQ(second, st.second);
        EXPECT_EQ(s.n_ints, st.n_ints);
        // The stored text length has to follow n_text at each change, and the end mark has to stay
        // the last int, or the elements could not be walked correctly.
        EXPECT_EQ(s.ints[1], s.n_text);
        EXPECT_EQ(s.ints[s.n_ints - 1], 0);
    }
    // After removal no byte of the longer texts is left within the record's text length.
    EXPECT_EQ(std::string(s.text, s.n_text), std::string("n\0", 2));
}

// ------------------------------------------------------------ the commands

class SymbolCommands : public ScreenInput {
protected:
    std::string path = "cmdtest.sym";
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
        sym_lib_open = 0;
        empty_library();
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        std::string fonts = std::string(bin ? bin : ".") + "\\fonts\\";
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", fonts.c_str());
        drw_values[DRW_VAL_SCALE] = 1;
        // Kept before the hot-key handler is replaced, because inp_command_loop is global and
        // would otherwise keep this test's handler.
        kept_loop = inp_command_loop;
        // Handles only the two key codes that switch the input; any other code returns 0 without
        // doing anything.
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();
            if (code == 221) cmd_input_switch2();
            return 0;
        };
        DeleteFileA(path.c_str());
        FILE* f = std::fopen(path.c_str(), "wb");
        // A magic and an end mark are the smallest readable library, so the commands start with an
        // open library that holds no symbols.
        Image im = image_of({});
        std::fwrite(im.b.data(), 1, im.b.size(), f);
        std::fclose(f);
        std::snprintf(file_preset_name, sizeof file_preset_name, "%s", path.c_str());
        file_preset_active = 1;
        sym_choose_library();
        // Choosing leaves the preset flag set when it accepts the name, so it is cleared here for
        // the commands that follow.
        file_preset_active = 0;
    }
    void TearDown() override
    {
        sym_lib_close();
        DeleteFileA(path.c_str());
        inp_command_loop = kept_loop;
        drw_values[DRW_VAL_SCALE] = 1;
        ScreenInput::TearDown();
    }
    InpCommandLoop kept_loop;
    static void esc() { key(27); }
    static void enter() { key(13); }
    static std::vector<EntityRecord> stored()
    {
        std::vector<EntityRecord> out;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            out.emplace_back();
            ent_get(&out.back(), n);
        }
        return out;
    }
    // The library as the file holds it now.
    void reread()
    {
        // Emptying flushes the open library first, and the list is then built again from the file.
        // The tests thus look at what was really saved.
        empty_library();
        sym_lib_read();
    }
};

TEST_F(SymbolCommands, ALibrarySymbolIsDefinedAtPaperSizeAndInsertedBackAtItsSize)
{
    drw_values[DRW_VAL_SCALE] = 0.5;
    line(10, 20, 30, 20);
    // The input for the whole command is queued before sym_define runs and is then used up in this
    // order. A change in the command's prompts needs the same change here.
    click(10, 20);     // base point
    enter();           // no further points
    click(20, 20);     // the line
    enter();
    ui_type("\r");     // number 1
    ui_type("bar\r");
    esc();
    sym_define(1);
    reread();
    SymbolEntry* s;
    ASSERT_TRUE(sym_find(1, &s));
    EntityRecord rec;
    sym_entry_to_record(s, &rec);
    // The size is multiplied by the drawing scale on its way to paper: the line of 20 at scale 0.5
    // is stored as 10.
    EXPECT_EQ(reals_of(rec), (std::vector<double>{0, 0, 0.5, 0, 0, 0, 10, 0}));
    EXPECT_EQ(stored().size(), 1u) << "the line stays";
    // Inserted at scale 0.5: twice the stored size, scale field 1; turned by
    // 90 degrees typed before the first point.
    file_preset_active = 1;
    file_preset_value = 1;
    ui_key(VK_F10);
    ui_type("90\r");
    click(100, 100);
    enter();
    esc();
    sym_insert();
    auto e = stored();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].type, ENT_SYMBOL);
    // On inserting, the 10 is divided by the scale 0.5 and becomes 20 again. Turned by 90 degrees
    // about (100, 100), the line ends at (100, 120).
    std::vector<double> want = {100, 100, 1, 90, 100, 100, 100, 120};
    ASSERT_EQ(e[1].n_reals, 8);
    // The turn goes through floating-point arithmetic, so the points are compared with a
    // tolerance.
    for (int i = 0; i < 8; i++) EXPECT_NEAR(e[1].reals[i], want[i], 1e-9) << i;
    EXPECT_EQ(ent_undo_step, 2);
    EXPECT_EQ(sym_insert_scale, 1.0);
}

TEST_F(SymbolCommands, ADrawingSymbolReplacesTheSelectedEntities)
{
    line(10, 20, 30, 20);
    line(10, 60, 30, 60);
    click(10, 20);
    enter();
    click(20, 20);
    enter();
    ui_type("\r");
    esc();
    sym_define(0);
    auto e = stored();
    // The picked line is removed and the symbol is stored as the newest entity, so the count stays
    // at 2. The line at y 60, which was not picked, is now first.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].type, ENT_SYMBOL);
    // Coordinates stay where they were drawn, and the base point (10, 20) is stored as it is,
    // unlike in a library symbol.
    EXPECT_EQ(reals_of(e[1]), (std::vector<double>{10, 20, 1, 0, 10, 20, 30, 20}));
    EXPECT_EQ(e[1].ints[4], -1);
    // A single undo has to take away the symbol and bring the line back; otherwise the user would
    // be left with both or with neither.
    ent_undo_redo(0);
    e = stored();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].type, ENT_LINE);
    EXPECT_EQ(e[1].type, ENT_LINE);
}

}  // namespace
