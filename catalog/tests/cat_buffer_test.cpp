// Catalogue files and the item buffer: files built by the tests in both
// byte orders read to the items they hold, read then written byte for
// byte, damaged files refused whole, and every buffer an operation leaves
// decoded and compared.
#include <cstdlib>

#include "catalog/attributes/attr_defs.h"
#include "catalog/cat_buffer.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "catalog/tests/cat_test_buffer.h"
#include "core/file_safe.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"
#include "ui/win_screen.h"

namespace {

std::string m(int n) { return msg_text(n); }

using CatFile = CatTest;

// A tree stored flat: a child follows its parent and has a level one higher, so a subtree is an
// item and the deeper ones directly behind it. The tests below name items by their index here, 0
// to 6.
std::vector<BI> tree()
{
    // 0 a; 1 b (children c, d); 4 e; 5 f (child g)
    return {item(0, "a", {text_value("Material", "Steel")}), item(0, "b", {int_value("Quantity", 2)}),
            item(1, "c"), item(1, "d", {real_value("Mass", 1.5)}), item(0, "e"), item(0, "f"), item(1, "g")};
}

// Puts the level in front of the name, so "1c" is item c at level 1 and one comparison checks
// order and nesting together.
std::vector<std::string> names(const std::vector<BI>& v)
{
    std::vector<std::string> out;
    for (const BI& b : v) out.push_back(std::to_string(b.level) + b.name);
    return out;
}

TEST_F(CatFile, BothByteOrdersReadToTheSameItemsAndAreWrittenInTheMachinesOrder)
{
    BV odd;   // a type without value bytes
    odd.name = "Note";
    odd.flags = 7;
    // Four of these six items are read. "dropped" (0x200) and "highlit" (0x4) are left out, while
    // the bits 1 and 2 are taken off the others and 0x100 stays: 0x103 is read as 0x100 and 0x1 as
    // 0.
    std::vector<BI> stored = {
        item(0, "*Parts OF Pump", {}, 0x103),
        item(1, "Drawings/Shaft1", {text_value("Material", "Steel"), int_value("Quantity", -4),
                                    real_value("Mass", 12.375), odd}),
        item(1, "Drawings/NoName/noname", {text_value("Material", "")}, 0x100),
        item(1, "dropped", {int_value("Quantity", 1)}, 0x200),
        item(2, "_Bolt M8", {real_value("Mass", -0.25)}, 0x1),
        item(2, "highlit", {}, 0x4),   // 4 is no flag of a file
    };
    std::vector<BI> expected = {
        // Names keep the case they were written in: only '/' becomes '\\'.
        item(0, "*Parts OF Pump", {}, 0x100),
        item(1, "Drawings\\Shaft1", stored[1].values),
        item(1, "Drawings\\NoName\\noname", stored[2].values, 0x100),
        item(2, "_Bolt M8", stored[4].values, 0),
    };
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::string path = config_file(big ? "big.arc" : "little.arc");
        std::string file = encode_file(stored, big);
        write_bytes(path, file);
        CatalogueBuffer b;
        ASSERT_EQ(cat_read(path.c_str(), &b), 0);
        // The block holds what follows the 8 bytes of the head, with room to grow behind it.
        EXPECT_EQ(b.capacity, (int32_t)file.size() - 8 + 65534);
        EXPECT_EQ(decode_items(b.items, b.used), expected);
        EXPECT_EQ(b.count, 4);
        // Compares the raw bytes as well as the decoded items, so numbers left in the file's byte
        // order would show.
        EXPECT_EQ(std::string(b.items, (size_t)b.used), encode_items(expected));
        std::string out = config_file("written.arc");
        ASSERT_EQ(cat_write(out.c_str(), b.count, b.items, b.used), 0);
        // The output is little-endian for both inputs, so the byte order of a file does not
        // survive reading and writing.
        EXPECT_EQ(read_bytes(out), encode_file(expected, false));
        cat_buffer_free(&b);
    }
}

TEST_F(CatFile, ReadThenWriteIsByteIdentical)
{
    std::vector<BI> clean = tree();
    // Uses a flag that reading keeps and a long text, since a flag or item that reading drops
    // would make the bytes differ.
    clean[2].flags = 0x100;
    clean[3].values.push_back(text_value("Drawing", std::string(300, 'x')));
    std::string path = config_file("clean.arc"), out = config_file("clean2.arc");
    write_bytes(path, encode_file(clean));
    CatalogueBuffer b;
    ASSERT_EQ(cat_read(path.c_str(), &b), 0);
    ASSERT_EQ(cat_write(out.c_str(), b.count, b.items, b.used), 0);
    EXPECT_EQ(read_bytes(out), read_bytes(path));
    cat_buffer_free(&b);
    // An empty catalogue too.
    write_bytes(path, encode_file({}));
    ASSERT_EQ(cat_read(path.c_str(), &b), 0);
    EXPECT_EQ(b.count, 0);
    // Without items there is no size to go by, yet a block is still allocated, ready for the first
    // insert.
    EXPECT_EQ(b.capacity, CAT_BLOCK_NEW);
    ASSERT_EQ(cat_write(out.c_str(), b.count, b.items, b.used), 0);
    EXPECT_EQ(read_bytes(out), encode_file({}));
    cat_buffer_free(&b);
}

TEST_F(CatFile, DamagedFilesAreRefusedWholeWithAMessage)
{
    std::string good = encode_file({item(0, "a", {text_value("Material", "Steel"), int_value("Q", 3)})});
    // Overwrites one 32-bit word of the good file, low byte first, so each case differs from a
    // readable file in one place.
    auto with = [&](size_t at, uint32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; k++) s[at + (size_t)k] = (char)(v >> (8 * k));
        return s;
    };
    // Offsets: head 0..7, item 8 (length, level, flags), name "a" at 20,
    // first value at 22 (its name at 50, its text at 59), second at 65.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"seven bytes", good.substr(0, 7)},
        {"not the magic", with(0, 100147)},
        {"count too high", with(4, 2)},
        {"count too low", with(4, 0) + ""},
        {"item shorter than 17", with(8, 16)},
        {"item past the file", with(8, (uint32_t)good.size())},
        {"a byte missing at the end", good.substr(0, good.size() - 1)},
        {"name not ended in the item", [&] {
             // Replaces each NUL from the name onwards, so a search for the end of the name would
             // run out of the item unless it is bounded.
             std::string s = good;
             for (size_t i = 20; i < s.size(); i++)
                 if (!s[i]) s[i] = 'z';
             return s;
         }()},
        {"value shorter than 29", with(22, 28)},
        {"value past its item", with(22, 200)},
        {"text value not ended", [&] {
             // The value needs 28 + 9 + 6 = 43 bytes. With a length of 42 the NUL of "Steel" lies
             // outside it.
             std::string s = with(22, 28 + 9 + 5);   // name and "Steel" without its NUL
             return s;
         }()},
        {"integer value cut", with(65, 28 + 2 + 3)},
        {"no zero word closing the item", with(good.size() - 4, 5)},
        {"trailing bytes", good + std::string(3, '\0')},
        {"level below 0", with(12, 0x80000000u)},
        {"first item deeper than the file has items", with(12, 2)},
        {"an item two deeper than the one before",
         encode_file({item(0, "a", {}), item(1, "b", {}), item(3, "c", {})})},
    };
    // Each message box is answered by a played record: the record is gone
    // once the box was shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(config_file("bad.arc"), c.bytes);
        CatalogueBuffer b;
        // Two things are checked at once: the inner result 1 says that the file was refused, the
        // outer one that exactly the expected box was shown.
        EXPECT_EQ(play_messages(1, [&] { EXPECT_EQ(cat_read(config_file("bad.arc").c_str(), &b), 1); }), 1);
        // A refused file leaves no part of itself in the buffer, so nothing has to be freed here.
        EXPECT_TRUE(b.items == nullptr && b.count == 0 && b.used == 0);
    }
    // What the boxes say.
    std::vector<std::string> said;
    // Played answers do not show what a box says, so two of the failures are run again with a user
    // on another thread who reads the text before pressing OK.
    run_with_user(
        [&] {
            CatalogueBuffer b;
            write_bytes(config_file("bad.arc"), cases[3].bytes);
            cat_read(config_file("bad.arc").c_str(), &b);
            cat_read(config_file("missing.arc").c_str(), &b);
        },
        [&] {
            for (int k = 0; k < 2; k++) {
                DialogSeen d = await_item(m(2853));
                said.push_back(box_text(d));
                // The count is taken before the press. Waiting until it rises makes sure that the
                // first box is gone; otherwise the next await_item could find it again instead of
                // the second.
                long closes = win_closes_done;
                press(d, m(2853));
                eventually([&] { return win_closes_done > closes; });
            }
        });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    ASSERT_EQ(said.size(), 2u);
    // The damaged file and the missing one are told apart by their messages.
    EXPECT_NE(said[0].find(m(2377)), std::string::npos) << said[0];
    EXPECT_NE(said[1].find(m(1341)), std::string::npos) << said[1];
}

TEST_F(CatFile, AFileThatCannotBeMadeKeepsThePreviousOneAndSaysSo)
{
    std::string path = config_file("kept.arc");
    write_bytes(path, "previous");
    Buf b(tree());
    std::string said;
    int r = 0;
    run_with_user(
        [&] {
            // Makes the opening of the output fail on purpose, so the path where no new file comes
            // about is run without a full disk or a locked folder.
            file_safe_test_fail = FILE_SAFE_FAIL_OPEN;
            r = cat_write(path.c_str(), b.b.count, b.b.items, b.b.used);
        },
        [&] {
            DialogSeen d = await_item(m(2853));
            said = box_text(d);
            press(d, m(2853));
        });
    EXPECT_EQ(r, -1);
    // The old contents must be whole, so the target may not be emptied before its replacement can
    // be written.
    EXPECT_EQ(read_bytes(path), "previous");
    EXPECT_NE(said.find("kept.arc"), std::string::npos) << said;
}

using CatBuffer = CatTest;

// Mode 0 puts the item behind the whole subtree of the index as its sibling, mode 1 makes it the
// first child, and mode 2 puts it at the front. The level the item brings along is replaced, as
// the 5 and the 7 used here show.
TEST_F(CatBuffer, InsertPlacesByModeAndLevel)
{
    // Into an empty buffer modes 0 and 1 give level 0.
    for (int mode : {0, 1}) {
        Buf e({});
        std::string one = encode_item(item(5, "x"));
        ASSERT_EQ(cat_insert_item(one.data(), 0, mode, &e.b), 0);
        EXPECT_EQ(e.items(), std::vector<BI>{item(0, "x")});
    }
    struct Case {
        int32_t index;
        int mode;
        int result;
        std::vector<std::string> after;
    } cases[] = {
        {3, 1, 0, {"0a", "0b", "1c", "1d", "2n", "0e", "0f", "1g"}},   // first child of #3, before its children
        {1, 1, 0, {"0a", "0b", "1n", "1c", "1d", "0e", "0f", "1g"}},
        {1, 0, 0, {"0a", "0b", "1c", "1d", "0n", "0e", "0f", "1g"}},   // behind the subtree of #1
        {5, 0, 0, {"0a", "0b", "1c", "1d", "0e", "0f", "1g", "0n"}},   // behind the last: appended
        {9, 2, 0, {"0n", "0a", "0b", "1c", "1d", "0e", "0f", "1g"}},   // at the front, index unused
        {7, 0, -1, {}}, {-1, 1, -1, {}}, {8, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " mode " + std::to_string(c.mode));
        Buf b(tree());
        std::string before = b.bytes();
        std::string one = encode_item(item(7, "n", {int_value("Q", 1)}));
        // The tree has the indexes 0 to 6, so 7, 8 and -1 are refused in the modes 0 and 1, and
        // the buffer must keep its bytes.
        ASSERT_EQ(cat_insert_item(one.data(), c.index, c.mode, &b.b), c.result);
        if (c.result) EXPECT_EQ(b.bytes(), before);
        else EXPECT_EQ(names(b.items()), c.after);
    }
    // The block grows by 64 KB once fewer than 4096 bytes would stay free.
    Buf g({});
    // One such item takes 60051 bytes: 12 for its head, 4 for the name, 60031 for the value and 4
    // for the closing word. The first still leaves more than 4096 bytes free in a new block, the
    // second does not fit.
    std::string big = encode_item(item(0, "big", {text_value("T", std::string(60000, 'q'))}));
    ASSERT_EQ(cat_insert_item(big.data(), 0, 0, &g.b), 0);
    EXPECT_EQ(g.b.capacity, CAT_BLOCK_NEW);
    ASSERT_EQ(cat_insert_item(big.data(), 0, 0, &g.b), 0);
    EXPECT_EQ(g.b.capacity, 2 * CAT_BLOCK_NEW);
    EXPECT_EQ(g.items().size(), 2u);
}

TEST_F(CatBuffer, ReplaceDeleteExtractParentAndRows)
{
    Buf b(tree());
    std::string longer = encode_item(item(1, "c2", {text_value("Material", "Brass")}));
    // A longer item and then a shorter one are put in, so the bytes behind them have to move both
    // ways.
    ASSERT_EQ(cat_replace_item(longer.data(), 2, &b.b), 0);
    std::string shorter = encode_item(item(0, "a"));
    ASSERT_EQ(cat_replace_item(shorter.data(), 0, &b.b), 0);
    EXPECT_EQ(cat_replace_item(shorter.data(), 7, &b.b), -1);
    std::vector<BI> want = tree();
    want[0] = item(0, "a");
    want[2] = item(1, "c2", {text_value("Material", "Brass")});
    EXPECT_EQ(b.items(), want);

    int32_t level, len;
    char name[32], values[256];
    // The values come out as one run of bytes, and the length includes the zero word that closes
    // them.
    ASSERT_EQ(cat_item_extract(&level, name, sizeof name, &len, values, sizeof values, b.b.items, 3), 0);
    EXPECT_EQ(level, 1);
    EXPECT_STREQ(name, "d");
    std::string v = encode_value(real_value("Mass", 1.5), false);
    EXPECT_EQ(std::string(values, (size_t)len), v + std::string(4, '\0'));

    int32_t parent;
    // Parents are given as byte offsets, not as indexes. Offsets change with each replacement, so
    // they are fetched anew here. An item at level 0 has no parent and gives -1.
    EXPECT_EQ(cat_find_parent(&parent, cat_item_offset(b.b.items, 3), b.b.items), cat_item_offset(b.b.items, 1));
    EXPECT_EQ(cat_find_parent(&parent, cat_item_offset(b.b.items, 4), b.b.items), -1);

    // Rows run over the items that are not hidden.
    cat_set_word(b.b.items + cat_item_offset(b.b.items, 1) + 8, CAT_HIDDEN);
    cat_set_word(b.b.items + cat_item_offset(b.b.items, 2) + 8, CAT_HIDDEN);
    EXPECT_EQ(cat_row_to_index(b.b.items, 0, b.b.count), 0);
    // With #1 and #2 hidden, the second visible row is #3.
    EXPECT_EQ(cat_row_to_index(b.b.items, 1, b.b.count), 3);
    EXPECT_EQ(cat_row_to_index(b.b.items, 2, b.b.count), 4);

    // Takes #1 with its children, so three items go and the later ones move up by three: what was
    // #6 is now #3.
    cat_delete_subtree(1, &b.b);
    EXPECT_EQ(names(b.items()), (std::vector<std::string>{"0a", "0e", "0f", "1g"}));
    cat_delete_subtree(3, &b.b);   // the last item
    cat_delete_subtree(9, &b.b);   // ignored
    EXPECT_EQ(names(b.items()), (std::vector<std::string>{"0a", "0e", "0f"}));
}

// Values that a definition names come first, in the order of the definitions, and the rest follow
// in their old order. "Name" is defined but has no value here and adds nothing.
TEST_F(CatBuffer, MergeOrdersValuesByTheDefinitions)
{
    std::vector<AttrDef> defs(3, attr_def_new());
    strcpy(defs[0].name, "Mass");
    defs[0].show_flags = 6;
    strcpy(defs[1].name, "Name");
    strcpy(defs[2].name, "Size");
    defs[2].show_flags = 1;
    BV size = int_value("Size", 8), note = text_value("Note", "n"), mass = real_value("Mass", 2);
    // The second "Size" is not moved with the first. A definition takes one value of its name, and
    // this one stays among the rest.
    BV again = int_value("Size", 9);
    std::string one = encode_item(item(0, "x", {size, note, mass, again}));
    std::string before = one;
    cat_item_merge(one.data(), nullptr, defs.data(), 3);
    // The values are only put in another order, so the merge works inside the bytes it is given.
    EXPECT_EQ(one.size(), before.size());
    // A value matched by a definition also takes that definition's show_flags as its second
    // number; "Note" and the repeated "Size" keep theirs.
    mass.nums[1] = 6;
    size.nums[1] = 1;
    EXPECT_EQ(decode_items(one.data(), (int32_t)one.size()),
              std::vector<BI>{item(0, "x", {mass, size, note, again})});
}

// The arguments are child (1) or sibling (0), the source index, the target index, and then 0 to
// move or 1 to copy. With a file name the items come from that file and the source index is not
// used to find them.
TEST_F(CatBuffer, MovesCopiesAndInsertedFiles)
{
    {   // #1 with its two children as a child of #0: one level below #0.
        Buf b(tree());
        int32_t used = b.b.used;
        ASSERT_EQ(cat_move_subtree(1, 1, 0, 0, &b.b, nullptr), 0);
        EXPECT_EQ(names(b.items()), (std::vector<std::string>{"0a", "1b", "2c", "2d", "0e", "0f", "1g"}));
        // A move changes levels and places but adds no bytes.
        EXPECT_EQ(b.b.used, used);
    }
    {   // #5 (with #6) behind #1's subtree as a sibling, moved upwards.
        Buf b(tree());
        ASSERT_EQ(cat_move_subtree(0, 5, 1, 0, &b.b, nullptr), 0);
        EXPECT_EQ(names(b.items()), (std::vector<std::string>{"0a", "0b", "1c", "1d", "0f", "1g", "0e"}));
    }
    {   // A copy of #0 as a child of #6.
        Buf b(tree());
        // #6 stands at level 1, so its new child gets 2. The copy lands at the end, because
        // nothing follows #6.
        ASSERT_EQ(cat_move_subtree(1, 0, 6, 1, &b.b, nullptr), 0);
        std::vector<BI> want = tree();
        BI copy = want[0];
        copy.level = 2;
        want.push_back(copy);
        EXPECT_EQ(b.items(), want);
    }
    {   // Into its own descendant, or with a bad index: -2, unchanged.
        Buf b(tree());
        std::string before = b.bytes();
        // #2 lies inside the subtree of #1, so the target would move along with its own source.
        // The next line shows that a copy to such a place is refused too.
        EXPECT_EQ(cat_move_subtree(1, 1, 2, 0, &b.b, nullptr), -2);
        EXPECT_EQ(cat_move_subtree(0, 1, 2, 1, &b.b, nullptr), -2);
        EXPECT_EQ(cat_move_subtree(0, 7, 0, 0, &b.b, nullptr), -2);
        EXPECT_EQ(cat_move_subtree(0, 0, -1, 0, &b.b, nullptr), -2);
        EXPECT_EQ(b.bytes(), before);
    }
    {   // A file that cannot be read: -3, the catalogue as it was.
        Buf b(tree());
        std::string before = b.bytes();
        std::string gone = config_file("gone.arc");
        // The box is the one about the file; the result -3 keeps this case apart from a bad index.
        EXPECT_EQ(play_messages(1, [&] { EXPECT_EQ(cat_move_subtree(0, 0, 1, ' ', &b.b, gone.c_str()), -3); }), 1);
        EXPECT_EQ(b.bytes(), before);
    }
    std::string file = config_file("part.arc");
    // Written big-endian and starting at level 1, so the inserts below check the change of byte
    // order and the shift of levels together.
    write_bytes(file, encode_file({item(1, "p"), item(2, "q"), item(1, "r")}, true));
    {   // Into an empty catalogue: the file's own levels.
        Buf b({});
        ASSERT_EQ(cat_move_subtree(0, 0, 0, ' ', &b.b, file.c_str()), 0);
        EXPECT_EQ(names(b.items()), (std::vector<std::string>{"1p", "2q", "1r"}));
    }
    {   // Behind #1 as siblings: its top items get the level of #1.
        Buf b(tree());
        // The level of #1, which is 0, is added to the file's own levels, so 1, 2, 1 stay as they
        // are. The items go in behind d, the last one of that subtree.
        ASSERT_EQ(cat_move_subtree(0, 0, 1, '@', &b.b, file.c_str()), 0);
        EXPECT_EQ(names(b.items()),
                  (std::vector<std::string>{"0a", "0b", "1c", "1d", "1p", "2q", "1r", "0e", "0f", "1g"}));
    }
    {   // As a child of #3.
        Buf b(tree());
        // #3 stands at level 1, so 2 is the base for its children, and the file's levels 1, 2, 1
        // become 3, 4, 3.
        ASSERT_EQ(cat_move_subtree(1, 0, 3, ' ', &b.b, file.c_str()), 0);
        EXPECT_EQ(names(b.items()),
                  (std::vector<std::string>{"0a", "0b", "1c", "1d", "3p", "4q", "3r", "0e", "0f", "1g"}));
    }
}

// The range from first to last moves one level, deeper or back. The tree stays sound if no item
// ends up more than one level below the one before it, and both ends of the range have to be
// tested for that.
TEST_F(CatBuffer, LevelShiftsRefuseWhatWouldBreakTheTree)
{
    struct Case {
        int deeper;
        int32_t first, last;
        int result;
        std::vector<std::string> after;
    } cases[] = {
        {1, 0, 0, -1, {}},                                               // item #0 cannot be indented
        {0, 0, 0, -1, {}},                                               // nor outdented
        {0, 4, 4, -1, {}},                                               // a level-0 item
        {0, 2, 2, -1, {}},                                               // the next item deeper than the last
        {0, 2, 5, -1, {}},                                               // a level-0 item inside the range
        {1, 2, 2, -1, {}},                                               // deeper than the item before + 1
        {1, 1, 3, 0, {"0a", "1b", "2c", "2d", "0e", "0f", "1g"}},
        {1, 4, 6, 0, {"0a", "0b", "1c", "1d", "1e", "1f", "2g"}},
        {0, 2, 3, 0, {"0a", "0b", "0c", "0d", "0e", "0f", "1g"}},
        {0, 6, 6, 0, {"0a", "0b", "1c", "1d", "0e", "0f", "0g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deeper) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
        std::vector<BI> t = tree();
        // Gives #2 a child, which the plain tree lacks. Moving #2 alone to level 0 would leave
        // that child two levels deeper.
        if (c.first == 2 && c.last == 2 && c.deeper == 0) t[3].level = 2;   // #3 a child of #2
        Buf b(t);
        std::string before = b.bytes();
        EXPECT_EQ(cat_shift_levels(c.deeper, c.first, c.last, b.b.items, b.b.count), c.result);
        // A refusal must come before the first level is written, since the shift works in place.
        if (c.result) EXPECT_EQ(b.bytes(), before);
        else EXPECT_EQ(names(b.items()), c.after);
    }
}

TEST_F(CatBuffer, SubtreeEndMarksAndCounts)
{
    Buf b(tree());
    int32_t n;
    int at_end;
    int32_t p1 = cat_item_offset(b.b.items, 1);
    // The result is the offset of the first item behind the subtree, here #4. The count 3 includes
    // #1 itself, and the last argument is the flag set on the items passed.
    EXPECT_EQ(cat_subtree_end(b.b.items, p1, 0, b.b.used, &n, &at_end, 2), cat_item_offset(b.b.items, 4));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(at_end, 0);
    int32_t p5 = cat_item_offset(b.b.items, 5);
    // The last subtree has no item behind it, so the result is the end of the used bytes and
    // at_end tells so. With 0 as the flag no item is marked.
    EXPECT_EQ(cat_subtree_end(b.b.items, p5, 0, b.b.used, &n, &at_end, 0), b.b.used);
    EXPECT_EQ(at_end, 1);
    std::vector<BI> d = b.items();
    for (int i = 0; i < 7; i++) EXPECT_EQ(d[(size_t)i].flags, i >= 1 && i <= 3 ? 2 : 0) << i;
}

}   // namespace
