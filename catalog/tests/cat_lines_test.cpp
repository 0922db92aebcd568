// Item lines, list rows and the text files written from them, and the
// exchange of values with drawing descriptions, on small catalogues and
// description files built by the tests.
#include <io.h>
#include <sys/stat.h>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/attributes/cat_tlist.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_exchange.h"
#include "catalog/cat_lines.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "catalog/tests/cat_test_buffer.h"
#include "ui/dlg.h"

namespace {

// Builds one attribute definition from attr_def_new, so fields not passed here keep its defaults.
// flags is the kind of value: 1 text, 2 integer, 3 real. In show, bit 1 puts the attribute into
// the text output, bit 2 into the list, and bit 4 breaks the line after it; 5 is therefore text
// output with a break, but no place in the list.
AttrDef def(const char* name, int flags, int list_w, int show, int text_w, int left, int sep)
{
    AttrDef d = attr_def_new();
    snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = flags;
    d.list_width = list_w;
    d.show_flags = show;
    d.text_width = text_w;
    d.align_left = left;
    d.separator = sep;
    return d;
}

// Sets the view settings to known values before each test, because the line functions read them as
// globals and the tests change them freely.
class Lines : public CatTest {
protected:
    void SetUp() override
    {
        CatTest::SetUp();
        cat_view_width = 70;
        // This setting acts as the width of the name column. A width w gives w + 1 characters and
        // then two dots; -1 gives 24 characters and then two dots.
        cat_view_rows = -1;
        cat_view_opt1 = 1;   // columns
        cat_view_opt2 = 1;   // full paths
        cat_view_opt3 = 1;   // names
    }
    std::string line(const BI& b, const std::vector<AttrDef>& defs, int text_mode = 0, int children = 0)
    {
        // The item has to be in its encoded form, and the local string keeps those bytes alive
        // while the line is made.
        std::string bytes = encode_item(b);
        return cat_item_line(bytes.data(), defs.data(), (int)defs.size(), text_mode, children);
    }
};

TEST_F(Lines, TheNameColumnIndentsPadsAndCuts)
{
    // The first case traced: level 3 indents by 6, "shaft" takes 5, and 10 dots fill up to 21,
    // which is width 20 plus one; the closing two dots follow. The second shows the indent
    // stopping at 10, where level 8 would give 16. With -1 a name longer than 24 is kept whole,
    // but no more than 79 characters of it.
    struct Case {
        int width, level;
        std::string name;
        int full, children;
        std::string want;
    } cases[] = {
        {20, 3, "shaft", 1, 0, "      shaft" + std::string(10, '.') + ".."},
        {15, 8, "ab", 1, 0, std::string(10, ' ') + "ab" + std::string(4, '.') + ".."},
        {-1, 1, "ab", 1, 0, "  ab" + std::string(20, '.') + ".."},
        {-1, 0, "a-name-of-twenty-five-chr", 1, 0, "a-name-of-twenty-five-chr.."},
        {5, 0, "abcdefgh", 1, 0, "abcde@.."},
        {6, 0, "abcdef", 1, 0, "abcdef..."},
        {20, 0, "dir\\sub\\part", 0, 1, "|part" + std::string(16, '.') + ".."},
        {-1, 0, std::string(100, 'n'), 1, 0, std::string(79, 'n') + ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cat_view_rows = c.width;
        // With 0 only the last part of a path is shown, so dir\sub\part becomes part. The '|'
        // before it comes from the children argument, not from the name.
        cat_view_opt2 = c.full;
        EXPECT_EQ(line(item(c.level, c.name), {}, 0, c.children), c.want);
    }
}

TEST_F(Lines, ColumnsRunningValuesAndTextMode)
{
    // The four differ in what they exercise: a value too long for its column, right alignment,
    // show flags of 0, and a line break together with the control code 7 as separator.
    std::vector<AttrDef> defs = {def("Drawing", 1, 20, 3, 12, 1, '|'), def("Quantity", 2, 6, 3, 4, 0, ';'),
                                 def("Hidden", 1, 5, 0, 5, 1, 0), def("Mass", 3, 8, 7, 8, 1, 7)};
    BI b = item(0, "x", {text_value("Drawing", std::string(300, 'd')), int_value("Quantity", 42),
                         text_value("Hidden", "h"), real_value("Mass", 2.5), text_value("Undefined", "u")});
    cat_view_opt3 = 0;
    // Each column takes its list width plus one. Drawing is cut to 20 characters and '@'; 42 is
    // set right in 6 and followed by a blank; 2.5 is set left in 8 and followed by a blank. Hidden
    // has no list bit and Undefined has no definition, so neither appears.
    EXPECT_EQ(line(b, defs), std::string(20, 'd') + "@" + "    42 " + "2.5      ");
    // Text mode uses the text widths and the separators instead: 12 and '|', then 4 and ';'.
    // Drawing is cut without an '@' here. Mass ends in a blank and the byte 1, since its separator
    // is 7 and its show flags contain the break bit.
    EXPECT_EQ(line(b, defs, 1), std::string(12, 'd') + "|" + "  42;" + "2.5     " + " " + "\1");
    cat_view_opt1 = 0;
    cat_view_opt3 = 1;
    cat_view_rows = 5;
    // The name column is "x" and 5 dots, 6 characters for width 5, then its two closing dots.
    // Values follow unpadded, each with "; " after it.
    EXPECT_EQ(line(b, defs), "x.......42; 2.5; ")
        << "running: a value too long for the line is left out";
    // With columns and without names an item with no listed value shows its
    // name.
    cat_view_opt1 = 1;
    cat_view_opt3 = 0;
    EXPECT_EQ(line(item(0, "_bolt", {text_value("Hidden", "h")}), defs), "? _bolt");
}

TEST_F(Lines, ListRowsCarryTheirMarks)
{
    std::vector<AttrDef> defs;
    // The last argument of item is its flags. The rows expected below show how they become the two
    // leading bytes: 0 gives 1 1, 1 gives 2 1, 2 gives 1 2, 3 gives 1 1 again, and 4 gives 2 1.
    std::vector<BI> items = {item(0, "plain"), item(0, "marked", {}, 1), item(1, "flagged", {}, 2),
                             item(1, "both", {}, 3), item(0, "hidden", {}, CAT_HIDDEN), item(0, "high", {}, 4)};
    std::string bytes = encode_items(items);
    int32_t rows = -1;
    char* list = cat_list_rows(&rows, (int32_t)items.size(), bytes.data(), defs.data(), 0);
    ASSERT_EQ(rows, 5);
    std::vector<std::string> got;
    // Rows lie one behind the other, each two mark bytes and a text ended by a zero byte. The mark
    // bytes are never zero, so strlen passes over them and one more step reaches the next row. The
    // row count ends the walk.
    for (const char* r = list; (int)got.size() < rows; r += strlen(r) + 1) got.push_back(r);
    free(list);
    auto row = [](int a, int b, const std::string& t) { return std::string(1, (char)a) + (char)b + t; };
    std::string dots(18, '.');
    EXPECT_EQ(got, (std::vector<std::string>{row(1, 1, "plain" + dots + "..."), row(2, 1, "|marked" + dots + "."),
                                             row(1, 2, "  flagged" + std::string(15, '.') + ".."),
                                             row(1, 1, "  both" + std::string(18, '.') + ".."),
                                             row(2, 1, "high" + std::string(20, '.') + "..")}));
    // A row longer than the list is cut with '@'.
    cat_view_width = 60;
    std::string longname = encode_item(item(0, std::string(90, 'q')));
    list = cat_list_rows(&rows, 1, longname.data(), defs.data(), 0);
    // The text starts after the two mark bytes. A view width of 60 leaves 59 characters of it, 58
    // of the name and the '@'.
    EXPECT_EQ(std::string(list + 2), std::string(58, 'q') + "@");
    free(list);
    // Nothing listed: one blank row, no rows counted.
    std::string hidden = encode_items({item(0, "h", {}, CAT_HIDDEN)});
    list = cat_list_rows(&rows, 1, hidden.data(), defs.data(), 0);
    EXPECT_EQ(rows, 0);
    // The length of 4 takes in the terminating zero, so the check covers both mark bytes, the
    // blank and the end of the row.
    EXPECT_EQ(std::string(list, 4), std::string("\1\1 \0", 4));
    free(list);
}

TEST_F(Lines, TextOutputOfOneLevelAndTheListing)
{
    std::vector<AttrDef> defs = {def("Name", 1, 10, 1, 6, 1, '|'), def("Quantity", 2, 4, 5, 3, 0, ';')};
    // The output starts at index 1, "first". "child" is deeper and is passed over, "hidden" is not
    // listed, and "next" at level 0 ends the run, so "later" is not reached although it is at
    // level 1 again.
    std::vector<BI> items = {item(0, "top"), item(1, "first", {text_value("Name", "Shaft"), int_value("Quantity", 2)}),
                             item(2, "child", {text_value("Name", "Key")}), item(1, "hidden", {}, CAT_HIDDEN),
                             item(1, "second", {text_value("Name", "Pin")}), item(0, "next", {text_value("Name", "No")}),
                             item(1, "later", {text_value("Name", "No")})};
    std::string bytes = encode_items(items);
    std::string path = config_file("list.txt");
    ASSERT_EQ(cat_write_text(1, (int32_t)items.size(), bytes.data(), path.c_str(), defs.data(), 2), 0);
    EXPECT_EQ(read_bytes(path), "Shaft |  2;\r\nPin   |   ;\r\n")
        << "its later siblings, not its children; the break after Quantity; the end at level 0";
    // The listing: every listed item, the list line, two line ends after.
    cat_view_opt1 = 0;
    cat_view_rows = 8;
    ASSERT_EQ(cat_print_list_to(path.c_str(), 3, bytes.data(), defs.data(), 2), 0);
    // Neither definition has the list bit, so the rows are names only. Width 8 gives 9 characters
    // before the two dots: "child" at level 2 has 4 for the indent, 4 for "chil" and one for '@'.
    EXPECT_EQ(read_bytes(path), "|top.......\r\n  |first...\r\n    chil@..\r\n\r\n\r\n");
}

TEST_F(Lines, ThePrintedListGivesEveryColumnItsPlace)
{
    // The running form: a missing value leaves an empty field, so that the
    // n-th field of every row is the same attribute, also for an item whose
    // values stand in another order.
    std::vector<AttrDef> defs = {def("Name", 1, 10, 3, 6, 1, '|'), def("Material", 1, 10, 3, 6, 1, '|'),
                                 def("Note", 1, 10, 1, 6, 1, '|'), def("Mass", 3, 8, 3, 8, 1, '|')};
    // Note lacks the list bit, so a row has three fields and not four. Item "c", whose only value
    // is a Note, therefore prints three empty fields.
    std::vector<BI> items = {item(0, "a", {text_value("Name", "Bolt"), real_value("Mass", 2.5)}),
                             item(0, "b", {real_value("Mass", 1), text_value("Material", "S235")}),
                             item(0, "c", {text_value("Note", "n")}),
                             item(0, "d", {text_value("Name", "Nut"), text_value("Material", "C45"),
                                           real_value("Mass", 0.25)})};
    std::string bytes = encode_items(items);
    std::string path = config_file("printed.txt");
    cat_view_opt1 = 0;
    cat_view_rows = 2;
    ASSERT_EQ(cat_print_list_to(path.c_str(), 4, bytes.data(), defs.data(), 4), 0);
    EXPECT_EQ(read_bytes(path), "a....Bolt; ; 2.5; \r\nb....; S235; 1; \r\nc....; ; ; \r\n"
                                "d....Nut; C45; 0.25; \r\n\r\n\r\n");
}

TEST_F(Lines, MarksFollowTheTreeAndAreRepaintedOnce)
{
    // Rows: a, b, c, d, f (e is hidden).
    std::vector<BI> items = {item(0, "a"), item(1, "b", {}, 1), item(2, "c"), item(1, "d"), item(0, "e", {}, CAT_HIDDEN),
                             item(0, "f")};
    std::string bytes = encode_items(items);
    int32_t n = (int32_t)items.size(), rows;
    char* list = cat_list_rows(&rows, n, bytes.data(), nullptr, 0);
    ASSERT_EQ(rows, 5);
    // Writes the two mark bytes of each row as digits, so "21" means a first byte of 2 and a
    // second of 1.
    auto marks = [&] {
        std::string out;
        const char* r = list;
        for (int i = 0; i < rows; i++, r += strlen(r) + 1) out += std::to_string(r[0]) + std::to_string(r[1]) + " ";
        return out;
    };
    EXPECT_EQ(marks(), "11 21 11 11 11 ");
    cat_list_marks(0, 0, 0, nullptr, 0, list, -1, n, bytes.data());
    EXPECT_EQ(marks(), "11 31 11 11 11 ") << "a mark to repaint once";
    // Mode 0 has cleared the marks in the encoded items as well as in the rows. The mask keeps
    // CAT_HIDDEN, which "e" carries, out of the comparison.
    for (const BI& x : decode_items(bytes.data(), (int32_t)bytes.size())) EXPECT_EQ(x.flags & 0xFF, 0) << x.name;
    // The cases build on each other: each starts from the rows and item flags left by the one
    // before, so their order matters. first and last are item indices, not row numbers; "f" is
    // item 5 but row 4. A mark that has been taken away shows as 3 for one repaint, and a later
    // call turns it into 1 unless it is set again.
    struct Case {
        int mode;
        int32_t first, last;
        const char* after;
    } cases[] = {
        {1, 1, 1, "11 21 21 11 11 "},   // b and its subtree; the 3 of b is overwritten
        {0, 0, 0, "11 31 31 11 11 "},
        {3, 1, 1, "11 21 11 21 11 "},   // b and its later sibling d; c repainted plain
        {0, 0, 0, "11 31 11 31 11 "},
        {2, 3, 3, "11 11 11 32 11 "},   // d flagged, the others plain
        {4, 0, 0, "12 12 12 32 11 "},   // a's subtree flagged; d, marked, keeps its 3
        {0, 0, 0, "13 13 13 13 11 "},
        {8, 1, 5, "13 23 23 23 21 "},   // a range: the hidden item has no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cat_list_marks(c.first, c.last, c.mode, nullptr, 0, list, -1, n, bytes.data());
        EXPECT_EQ(marks(), c.after);
    }
    free(list);
}

TEST_F(Lines, MarksRepaintTheManagersListInPlace)
{
    std::vector<BI> items = {item(0, "a"), item(1, "b"), item(0, "c")};
    std::string bytes = encode_items(items);
    int32_t rows;
    char* list = cat_list_rows(&rows, 3, bytes.data(), nullptr, 0);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int i_list = dlg_add_choice_list(&f, list, "Items", 40, 5, 0, rows, 3, 1, 1, -1);
    dlg_add_row_break(&f);
    CatDialogEnd e = cat_dialog_end(&f);
    // The list is picked, then the dialog cancelled; the pick marks a's subtree.
    dlg_macro_source_clear();
    Answer().add(1, 2);
    int32_t cancel = 4;
    dlg_macro_source_add(20, &cancel, 4);
    dlg_macro_source_play();
    int mode = 2, it, value, picks = 0;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &it, &value, text)) {
        // Only rounds that the shared dialog ending has not dealt with itself reach the list, so
        // picks counts real picks.
        if (mode != 1 || cat_dialog_round(&mode, it, value, e)) continue;
        if (it == i_list) {
            picks++;
            cat_list_marks(0, 0, 1, f, 5, list, i_list, 3, bytes.data());
            const DlgList* l = reinterpret_cast<const DlgList*>(dlg_item_at(f, i_list));
            // The dialog points at the caller's buffer and holds no copy. The marks are changed in
            // place, and the buffer may be freed only after the dialog has ended.
            EXPECT_EQ(l->entries, list);
            EXPECT_EQ(l->h.state, 2) << "the selection stays";
            EXPECT_EQ(l->top, 0);
        }
        cat_dialog_round_end(&mode, it, e);
    }
    dlg_macro_source_clear();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(dlg_macro_host.hide_rows, &cat_hide_rows) << "the painter sees the flag";
    EXPECT_EQ(cat_hide_rows, 0) << "partial repainting only while the marks repaint";
    free(list);
    sys_go_on = 1;
    inp_break = 0;
}

// Gives its tests a template "tb" with four fields, the attribute definitions, and the links that
// pair fields with attributes in either direction.
class Exchange : public CatTest {
protected:
    std::vector<AttrDef> defs;
    std::vector<TemplateLink> links;
    void SetUp() override
    {
        CatTest::SetUp();
        defs = {def("Name", 1, 20, 3, 20, 1, 124), def("Mass", 3, 8, 3, 8, 0, 124), def("Count", 1, 8, 3, 8, 0, 124),
                def("Weight", 3, 8, 3, 8, 0, 124), def("Size", 2, 8, 3, 8, 0, 124)};
        Template t;
        t.title = "Title block";
        for (auto [name, flags] : {std::pair{"Name", 1}, {"Mass", 3}, {"Number", 2}, {"Size", 2}}) {
            TemplateField f = cat_template_field_new();
            snprintf(f.name, sizeof f.name, "%s", name);
            f.flags = flags;
            f.box_x2 = f.box_y2 = 10;
            t.fields.push_back(f);
        }
        // This writer returns 1 on success, unlike the description functions below, which return
        // 0.
        ASSERT_EQ(cat_ims_write(config_file("tb.ims").c_str(), t), 1);
        auto link = [](const char* f, const char* a, int opt) {
            TemplateLink l{};
            snprintf(l.template_name, sizeof l.template_name, "tb");
            snprintf(l.field, sizeof l.field, "%s", f);
            snprintf(l.attribute, sizeof l.attribute, "%s", a);
            l.option = (uint8_t)opt;
            return l;
        };
        // Number is linked to three attributes, one of them, Free, without a definition. Option 1
        // takes the value from the parent item, so Mass is filled from the parent's Name.
        links = {link("Name", "Name", 0), link("Number", "Count", 0), link("Number", "Weight", 0),
                 link("Number", "Free", 0), link("Mass", "Name", 1), link("Size", "Size", 0)};
    }
    std::string drawing(const char* name) { return config_file(name); }
    void describe(const char* name, const std::vector<std::vector<char>>& records)
    {
        InfBlock b;
        // Emptied first, so that the file holds exactly the records passed in.
        b.data.clear();
        for (const auto& r : records) b.data.insert(b.data.end(), r.begin(), r.end());
        ASSERT_EQ(cat_inf_write_file(cat_item_inf_path(drawing(name).c_str()).c_str(), b), 0);
    }
};

TEST_F(Exchange, DescriptionsIntoTheCatalogue)
{
    // The block of template "other" has no link, so its Name "Wrong" must not arrive. The second
    // block names its template with a folder and still matches the link's plain "tb".
    describe("part1", {cat_inf_record(0, 3, 0, "other", "Other"), cat_inf_record(1, 0, 0, "Name", "Wrong"),
                       cat_inf_record(0, 3, 0, "c:\\tpl\\tb", "Title block"), cat_inf_record(1, 0, 0, "Name", "Shaft"),
                       cat_inf_record(2, 12, 0, "Number", "12"), cat_inf_record(3, 0, 7.5, "Mass", "7.5")});
    // The item carries an extension while the description was made for plain "part1"; both lead to
    // the same description file.
    std::string p1 = drawing("part1.dwb");
    Buf buf({item(0, "*Title"), item(0, "_Bolt M8"), item(0, p1, {text_value("Note", "n"), text_value("Name", "Old")})});
    CatalogueBuffer& b = buf.b;
    std::string message;
    ASSERT_EQ(cat_read_descriptions(defs.data(), (int)defs.size(), &message, links.data(), (int)links.size(), &b), 0)
        << message;
    std::vector<BI> got = decode_items(b.items, b.used);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].values.empty() && got[1].values.empty());
    BV name = text_value("Name", "Shaft");
    BV count = text_value("Count", "12");
    // The value takes over the layout of its definition: list width 8, show flags 3, text width 8,
    // and 0 for right alignment.
    count.nums[0] = 8;
    count.nums[1] = 3;
    count.nums[2] = 8;
    count.nums[3] = 0;
    BV weight = real_value("Weight", 12);
    std::copy(count.nums, count.nums + 5, weight.nums);
    BV free_value = int_value("Free", 12);   // no definition: the field's kind, bits 0, ';'
    free_value.nums[0] = 20;
    free_value.nums[1] = 0;
    free_value.nums[2] = 20;
    free_value.nums[3] = 1;
    free_value.nums[4] = ';';
    // One field, Number "12", has become the text "12", the real 12 and the integer 12. Note and
    // Free, which have no definition, stand after the defined ones. Mass 7.5 is not taken, because
    // its link belongs to the parent.
    EXPECT_EQ(got[2], item(0, p1, {name, count, weight, text_value("Note", "n"), free_value}))
        << "replaced, in definition order; the parent's entry not read";
}

TEST_F(Exchange, TheCatalogueIntoDescriptions)
{
    std::string assembly = drawing("asm"), part = drawing("part2");
    describe("part2", {cat_inf_record(0, 1, 0, "tb", "Old title"), cat_inf_record(1, 0, 0, "Name", "Old")});
    // A description left by an earlier run would hide whether the call makes a new one.
    remove(cat_item_inf_path(assembly.c_str()).c_str());
    Buf buf({item(0, assembly, {text_value("Name", "Pump")}),
             item(1, part, {text_value("Size", "12.5"), text_value("Name", "Shaft")})});
    const CatalogueBuffer& b = buf.b;
    std::string message;
    std::vector<std::string> failed;
    int longest = -1;
    ASSERT_EQ(cat_write_descriptions(&message, links.data(), (int)links.size(), b, &failed, &longest), 0) << message;
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(longest, 0);
    InfBlock d;
    bool large;
    ASSERT_EQ(cat_inf_read_file(cat_item_inf_path(part.c_str()).c_str(), &d, &large), 0);
    std::vector<char> want;
    // The title now comes from the template and the field count rises from 1 to 3. Size is an
    // integer field, so the text "12.5" is stored as 12. Number is missing because the item has
    // none of its three attributes.
    for (const auto& r : {cat_inf_record(0, 3, 0, "tb", "Title block"), cat_inf_record(1, 0, 0, "Name", "Shaft"),
                          cat_inf_record(3, 0, 0, "Mass", "0"), cat_inf_record(2, 12, 0, "Size", "12")})
        want.insert(want.end(), r.begin(), r.end());
    // The parent's Name went into Mass as a real: "Pump" reads as 0.
    EXPECT_EQ(std::string(d.data.begin(), d.data.end()), std::string(want.begin(), want.end()));
    // The assembly had none: made, its own values only.
    ASSERT_EQ(cat_inf_read_file(cat_item_inf_path(assembly.c_str()).c_str(), &d, &large), 0);
    want.clear();
    // The assembly has no parent, so no Mass is written and the count stays at 1.
    for (const auto& r : {cat_inf_record(0, 1, 0, "tb", "Title block"), cat_inf_record(1, 0, 0, "Name", "Pump")})
        want.insert(want.end(), r.begin(), r.end());
    EXPECT_EQ(std::string(d.data.begin(), d.data.end()), std::string(want.begin(), want.end()));

    // A template that cannot be read ends the run with its path.
    std::vector<TemplateLink> missing = links;
    snprintf(missing[0].template_name, sizeof missing[0].template_name, "gone");
    // Only the first link is passed, the one whose template does not exist.
    EXPECT_EQ(cat_write_descriptions(&message, missing.data(), 1, b, &failed, &longest), -1);
    EXPECT_NE(message.find("gone.ims"), std::string::npos) << message;
    // So does a description that cannot be written, in both directions.
    std::string inf = cat_item_inf_path(part.c_str());
    ASSERT_EQ(_chmod(inf.c_str(), _S_IREAD), 0);
    EXPECT_EQ(cat_write_descriptions(&message, links.data(), (int)links.size(), b, &failed, &longest), -1);
    EXPECT_EQ(message, cat_msg(2484, inf.c_str()));
    // Cleared so that the next comparison cannot succeed on the text of the call before.
    message.clear();
    Buf again({item(0, part)});
    EXPECT_EQ(cat_read_descriptions(defs.data(), (int)defs.size(), &message, links.data(), (int)links.size(), &again.b),
              -1);
    EXPECT_EQ(message, cat_msg(2484, inf.c_str()));
    // The file must be writable again, or write_bytes could not replace it with the damaged one.
    ASSERT_EQ(_chmod(inf.c_str(), _S_IREAD | _S_IWRITE), 0);
    // A damaged description ends the run with its name in the message.
    write_bytes(cat_item_inf_path(part.c_str()), std::string("\x32\x87\x01\x00\x05", 5));
    EXPECT_EQ(cat_write_descriptions(&message, links.data(), (int)links.size(), b, &failed, &longest), -1);
    EXPECT_NE(message.find("part2.inf"), std::string::npos) << message;
    // Only the first ten characters are compared, so the check does not depend on how the rest of
    // the message is filled in.
    EXPECT_NE(message.find(cat_msg(2486, "").substr(0, 10)), std::string::npos) << message;
}

}   // namespace
