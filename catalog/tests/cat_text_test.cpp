// The text exchange and the summary catalogue on small catalogues built
// from the file layout: the export lines and their reports, the file's
// end, the import of such files (back to the exported values, levels,
// headings and short lines), and the grouping of the summary.
#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_names.h"
#include "catalog/cat_manager.h"
#include "catalog/cat_summary.h"
#include "catalog/cat_text.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"

namespace {

// Returns a buffer the caller must release with cat_buffer_free; make leaves that to TearDown.
// Room is reserved before the copy because memcpy does not grow the buffer, and used and count are
// set by hand because nothing else learns of the copied items.
CatalogueBuffer buffer_of(const std::vector<BI>& items)
{
    std::string bytes = encode_items(items);
    CatalogueBuffer b;
    cat_buffer_new(&b);
    cat_buffer_reserve(&b, (int64_t)bytes.size(), CAT_GROW_STEP);
    memcpy(b.items, bytes.data(), bytes.size());
    b.used = (int32_t)bytes.size();
    b.count = (int32_t)items.size();
    return b;
}

// names and kinds run in parallel: kinds[i] says for which items a missing value of column i is
// reported, and 0 reports none. With split 1 the fields end in sep; with split 0 each takes width
// characters.
ColumnSet columns(std::vector<std::string> names, std::vector<int32_t> kinds, int split, char sep = ';', int width = 0)
{
    ColumnSet s;
    s.names = std::move(names);
    s.kinds = std::move(kinds);
    s.split_mode = split;
    s.separator = sep;
    s.line_width = width;
    s.code_page = 2;
    return s;
}

// snprintf cuts a name longer than d.name and still ends it with a zero, so the fixed array cannot
// be overrun. The flags join a type with an optional role, as in ATTR_TEXT | ATTR_ROLE_NAME.
AttrDef def(const char* name, int32_t flags)
{
    AttrDef d = attr_def_new();
    snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = flags;
    return d;
}

// Keeps each buffer a test makes or receives until TearDown, so that an ASSERT leaving the test
// early does not lose it. Buffers filled by an import or a summary must be pushed to owned by the
// test itself, after the call that fills them.
class TextExchange : public CatTest {
protected:
    std::vector<CatalogueBuffer> owned;
    void TearDown() override
    {
        for (CatalogueBuffer& b : owned) cat_buffer_free(&b);
    }
    // The reference points into owned, and the next push_back may move the vector's elements. Use
    // it up before making another buffer or adding a result.
    CatalogueBuffer& make(const std::vector<BI>& items)
    {
        owned.push_back(buffer_of(items));
        return owned.back();
    }
    // Exports without attribute definitions, so no column here has a naming role. The report lists
    // stay null unless the test asks for them.
    std::vector<std::string> lines_of(const ColumnSet& s, const CatalogueBuffer& b, std::vector<std::string>* missing = nullptr,
                                      std::vector<std::string>* cut = nullptr)
    {
        std::vector<std::string> lines;
        cat_export_lines(s, b.count, b.items, &lines, missing, cut);
        return lines;
    }
};

TEST_F(TextExchange, SeparatedFieldsEndInTheSeparatorAndQuoteWhatWouldSplit)
{
    ColumnSet s = columns({"Name", "Material", "Note"}, {0, 0, 0}, 1);
    // The heading has no values at all and still gives a line, one separator for each of the three
    // columns.
    CatalogueBuffer& b = make({item(0, "*empty"),
                               item(0, "a", {text_value("Name", "#12"), text_value("Material", "St;37"),
                                             text_value("Note", "say \"hi\"")}),
                               item(0, "b", {text_value("Name", "  plain  "), text_value("Note", "#not first")})});
    std::vector<std::string> lines = lines_of(s, b);
    // Left in the test's directory for python's csv reader (catalog_export_csv).
    const char* dir = getenv("QUORLIN_TEST_DIR");
    // An unset and an empty variable both fall back to the current directory; the null test must
    // come before *dir.
    std::string probe = std::string(dir && *dir ? dir : ".") + "/quoted_export.csv";
    EXPECT_EQ(cat_export_write(probe.c_str(), lines), 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], ";;;");
    // Each field is quoted for its own reason: a leading # would make the line a comment, the
    // semicolon would split the field, and quotes inside the text are doubled and need quotes
    // around them.
    EXPECT_EQ(lines[1], "\"#12\";\"St;37\";\"say \"\"hi\"\"\";");
    // Outer spaces and a # past the start of the line need no quotes. The missing Material leaves
    // an empty field, so the later columns keep their places.
    EXPECT_EQ(lines[2], "  plain  ;;#not first;");
}

TEST_F(TextExchange, FixedWidthCutsPadsAndReportsByKind)
{
    // Kinds: 1 always, 2 drawing items, 3 headings.
    ColumnSet s = columns({"Name", "<o>", "Drawn", "Head"}, {1, 0, 2, 3}, 0, ';', 6);
    std::string long_name(40, 'x');
    CatalogueBuffer& b = make({item(0, long_name, {text_value("Name", "Abcdefgh")}),
                               item(0, "*Group", {text_value("Name", "abc")})});
    std::vector<std::string> missing, cut;
    std::vector<std::string> lines = lines_of(s, b, &missing, &cut);
    ASSERT_EQ(lines.size(), 2u);
    // Four columns of six make 24 characters. "Abcdefgh" is cut to "Abcdef", which leaves no gap
    // before the "1" of the next column.
    EXPECT_EQ(lines[0], "Abcdef1                 ");
    EXPECT_EQ(lines[1], "abc   0                 ");
    // Reports shorten a long item name: of the 40 characters 35 remain behind three dots.
    std::string shown = "..." + std::string(35, 'x');
    EXPECT_EQ(cut, (std::vector<std::string>{"Name : " + shown}));
    // The first item also lacks Head and the heading also lacks Drawn, but kinds 3 and 2 do not
    // apply to them, so neither is reported.
    EXPECT_EQ(missing, (std::vector<std::string>{"Drawn : " + shown, "Head : *Group"}));
}

TEST_F(TextExchange, TheDrawingColumnNamesTheItemAndEmptyValuesAreMissing)
{
    // The column of the attribute that names the item gives a drawing's
    // name when the item has no value of it; an empty text is reported like
    // a missing value, for every item that lacks it.
    AttrDef defs[3] = {def("Name", ATTR_TEXT | ATTR_ROLE_NAME), def("Drawing", ATTR_TEXT | ATTR_ROLE_ITEM),
                       def("Material", ATTR_TEXT)};
    // Name is demanded of every item and Material of all but headings; the other columns are never
    // reported.
    ColumnSet s = columns({"<i>", "Name", "Drawing", "Material", "<o>"}, {0, 1, 0, 2, 0}, 1);
    CatalogueBuffer& b = make({item(0, "*Pump", {}),
                               item(1, "D-100", {text_value("Name", "Shaft"), text_value("Material", "C45")}),
                               item(1, "D-101", {text_value("Name", "Cover")}),
                               item(1, "_Bolt", {text_value("Name", "Bolt"), text_value("Material", "")}),
                               item(1, "parts\\D-102", {text_value("Name", "Pin"), text_value("Drawing", "P-7")})});
    std::vector<std::string> lines, missing, cut;
    cat_export_lines(s, b.count, b.items, &lines, &missing, &cut, defs, 3);
    // D-100 and D-101 have no Drawing value, so their names fill the column. "_Bolt" leaves it
    // empty because its name is no drawing's, though its "<o>" is 1 like a drawing's. The last
    // item's own value P-7 goes before its name.
    EXPECT_EQ(lines, (std::vector<std::string>{"0;;;;0;", "1;Shaft;D-100;C45;1;", "1;Cover;D-101;;1;",
                                               "1;Bolt;;;1;", "1;Pin;P-7;;1;"}));
    // The reports follow the order of the items. "*Pump" lacks Material too, but kind 2 passes
    // headings over; "_Bolt" is reported because its Material is an empty text.
    EXPECT_EQ(missing, (std::vector<std::string>{"Name : *Pump", "Material : D-101", "Material : _Bolt",
                                                 "Material : parts\\D-102"}));
    EXPECT_EQ(cat_export_header(s), "#<i>;Name;Drawing;Material;<o>;");
    ColumnSet fixed = columns({"<i>", "Name"}, {0, 0}, 0, ';', 4);
    // The # stands before the first column and takes none of its width: 1 + 4 + 4 gives nine
    // characters, so the titles sit one place to the right of their columns.
    EXPECT_EQ(cat_export_header(fixed), "#<i> Name");
    // Imported again: the Drawing field names the drawing items; the
    // header is passed over.
    lines.insert(lines.begin(), cat_export_header(s));
    std::string path = config_file("named.txt");
    ASSERT_EQ(cat_export_write(path.c_str(), lines), 0);
    CatalogueBuffer got;
    std::vector<std::string> reports;
    // Five items from six lines of text: the header is not counted.
    EXPECT_EQ(cat_import_file(path.c_str(), s, defs, 3, &got, &reports), 5);
    owned.push_back(got);
    std::vector<BI> back = decode_items(got.items, got.used);
    ASSERT_EQ(back.size(), 5u);
    std::vector<std::string> names;
    for (const BI& i : back) names.push_back(i.name);
    // The heading's Name field was empty, so only its mark comes back. "_Bolt" is rebuilt from its
    // Name because its Drawing field is empty, and the last item takes P-7, since its path was
    // never exported.
    EXPECT_EQ(names, (std::vector<std::string>{"*", "D-100", "D-101", "_Bolt", "P-7"}));
    EXPECT_EQ(back[1].values.size(), 2u);   // Name and Material: the drawing number is the name
}

TEST_F(TextExchange, FixedWidthLinesBeginningWithAHashAreReported)
{
    // The import passes such a line over as a comment: the export says so.
    ColumnSet s = columns({"Name", "<o>"}, {0, 0}, 0, ';', 5);
    CatalogueBuffer& b = make({item(0, "a", {text_value("Name", "#1")}), item(0, "b", {text_value("Name", "x#")})});
    std::vector<std::string> lines, missing, cut, skipped;
    // skipped names the item, not the line. The line is still written; only a # in the first place
    // counts, so "x#" is not listed.
    cat_export_lines(s, b.count, b.items, &lines, &missing, &cut, nullptr, 0, &skipped);
    EXPECT_EQ(lines, (std::vector<std::string>{"#1   1    ", "x#   1    "}));
    EXPECT_EQ(skipped, (std::vector<std::string>{"a"}));
}

TEST_F(TextExchange, TheFileEndsWithTwoEmptyLines)
{
    std::string path = config_file("ends.txt");
    ASSERT_EQ(cat_export_write(path.c_str(), {"a;", "b;"}), 0);
    EXPECT_EQ(read_bytes(path), "a;\r\nb;\r\n\r\n\r\n");
}

TEST_F(TextExchange, AnExportImportsBackToItsValues)
{
    AttrDef defs[3] = {def("Name", ATTR_TEXT | ATTR_ROLE_NAME), def("Count", ATTR_INT), def("Mass", ATTR_REAL)};
    // "Free" has no definition in defs, which tests that an undefined column survives the way
    // there and back.
    ColumnSet s = columns({"<i>", "<o>", "Name", "Count", "Mass", "Free"}, {0, 0, 0, 0, 0, 0}, 1);
    CatalogueBuffer& b = make({
        item(1, "d:\\p\\shaft", {text_value("Name", "Shaft; long"), int_value("Count", 3), real_value("Mass", 2.5)}),
        item(0, "*Bearings", {text_value("Name", "#6204 \"2RS\""), text_value("Free", "  x  ")}),
        item(1, "d:\\p\\ring"),
        item(2, "d:\\p\\pin", {text_value("Name", "Pin")}),
    });
    std::vector<std::string> lines = lines_of(s, b);
    std::string path = config_file("back.txt");
    ASSERT_EQ(cat_export_write(path.c_str(), lines), 0);
    CatalogueBuffer got;
    std::vector<std::string> reports;
    EXPECT_EQ(cat_import_file(path.c_str(), s, defs, 3, &got, &reports), 4);
    owned.push_back(got);
    EXPECT_TRUE(reports.empty());
    std::vector<BI> items = decode_items(got.items, got.used);
    ASSERT_EQ(items.size(), 4u);
    // A first item has no parent: level 0; levels above 1 become 0.
    EXPECT_EQ(items[0].level, 0);
    EXPECT_EQ(items[2].level, 1);
    EXPECT_EQ(items[3].level, 0);
    // No column here carries the drawing's name, so the path "d:\p\shaft" is lost and the name is
    // built from the mark "_" and the Name value.
    EXPECT_EQ(items[0].name, "_Shaft; long");
    EXPECT_EQ(items[1].name, "*#6204 \"2RS\"");
    // The ring had no values, so there is nothing to put behind the mark.
    EXPECT_EQ(items[2].name, "_");
    // Name, Count and Mass: the empty Free field adds no value to the item.
    ASSERT_EQ(items[0].values.size(), 3u);
    EXPECT_EQ(items[0].values[0].text, "Shaft; long");
    EXPECT_EQ(items[0].values[1].i, 3);
    EXPECT_EQ(items[0].values[2].r, 2.5);
    // The type comes from the definition of the column, as the text line itself holds only "3".
    EXPECT_EQ(items[0].values[1].flags, ATTR_INT);
    ASSERT_EQ(items[1].values.size(), 2u);
    EXPECT_EQ(items[1].values[1].name, "Free");
    EXPECT_EQ(items[1].values[1].text, "  x  ");
    EXPECT_EQ(items[1].values[1].nums[0], 10);
}

TEST_F(TextExchange, ImportReportsShortLinesAndSkipsComments)
{
    std::string path = config_file("short.txt");
    write_bytes(path, "# made by hand\r\n\r\nab    7     \r\n*     0    \r\ncd    0     \r\n");
    ColumnSet s = columns({"Name", "<o>"}, {0, 0}, 0, ';', 6);
    CatalogueBuffer got;
    std::vector<std::string> reports;
    EXPECT_EQ(cat_import_file(path.c_str(), s, nullptr, 0, &got, &reports), 3);
    owned.push_back(got);
    std::vector<BI> items = decode_items(got.items, got.used);
    ASSERT_EQ(items.size(), 3u);
    // No naming column: the names are the marks alone; "<o>" other than 1 or 0 is 0.
    EXPECT_EQ(items[0].name, "*");
    EXPECT_EQ(items[1].name, "_");
    // The short line still makes an item, but neither its "*" nor its "0" is taken over.
    EXPECT_TRUE(items[1].values.empty());
    EXPECT_EQ(items[2].name, "*");
    EXPECT_EQ(reports, (std::vector<std::string>{"Line 4 lacks fields"}));
    // A separated line that stops before its last column is reported too.
    write_bytes(path, "a;1;\r\nb\r\n");
    std::vector<std::string> again;
    CatalogueBuffer two;
    // The short line "b" counts as an item here as well, hence 2.
    EXPECT_EQ(cat_import_file(path.c_str(), columns({"Name", "<o>"}, {0, 0}, 1), nullptr, 0, &two, &again), 2);
    owned.push_back(two);
    EXPECT_EQ(again, (std::vector<std::string>{"Line 2 lacks fields"}));
    // A file that does not exist gives -1, which no count of items can be.
    EXPECT_EQ(cat_import_file(config_file("none.txt").c_str(), s, nullptr, 0, &two, &again), -1);
}

class Summary : public TextExchange {
protected:
    AttrDef defs[3] = {def("Name", ATTR_TEXT | ATTR_ROLE_NAME), def("Qty", ATTR_TEXT | ATTR_ROLE_COUNT),
                       def("Size", ATTR_TEXT)};
    // Builds the summary of items and returns it decoded, so the result does not depend on the
    // buffers and a test may call this several times. b is used up before out is pushed, as the
    // push may move it.
    std::vector<BI> groups(const std::vector<BI>& items, SummaryOptions o)
    {
        CatalogueBuffer& b = make(items);
        CatalogueBuffer out;
        cat_summary_build(b.count, b.items, defs, 3, o, &out);
        owned.push_back(out);
        return decode_items(out.items, out.used);
    }
    // The role is set on the value itself, because the summary reads it there:
    // cat_summary_quantity gets an encoded item and no definitions.
    static BV n(const char* text)
    {
        BV v = text_value("Name", text);
        v.flags |= ATTR_ROLE_NAME;
        return v;
    }
    static BV q(const char* text)
    {
        BV v = text_value("Qty", text);
        v.flags |= ATTR_ROLE_COUNT;
        return v;
    }
    // The text of the first value with the count role. "?" stands for a group without one, so a
    // comparison with a number fails visibly.
    static std::string qty(const BI& b)
    {
        for (const BV& v : b.values)
            if (v.flags & ATTR_ROLE_COUNT) return v.text;
        return "?";
    }
};

TEST_F(Summary, NormalisedKeysMergeExactOnesStayApart)
{
    std::vector<BI> items = {item(0, "a", {n("Ball Bearing"), q("3")}),
                             item(1, "b", {n("ballbearing"), q("many")}),
                             item(0, "c", {n("BALL  BEARING")}),
                             item(0, "h", {n("ball bearing"), q("5")}, CAT_HIDDEN)};
    SummaryOptions o;
    // The default comparison ignores case and spaces, so all three visible names become one key.
    // Levels do not keep items apart: b stands at level 1 and joins a.
    std::vector<BI> merged = groups(items, o);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].name, "a");
    EXPECT_EQ(merged[0].level, 0);
    EXPECT_EQ(qty(merged[0]), "5");   // 3 + 1 (not a number) + 1 (no quantity); the hidden 5 left out
    o.compare = CAT_COMPARE_EXACT;
    std::vector<BI> apart = groups(items, o);
    // Compared exactly, the three spellings stay apart; the hidden item, a fourth spelling, still
    // makes no group.
    ASSERT_EQ(apart.size(), 3u);
    EXPECT_EQ(apart[1].level, 0);
    EXPECT_EQ(qty(apart[1]), "1");
}

TEST_F(Summary, QuantitiesSecondKeysAndTheBuiltInCount)
{
    // No definition has the count role here; the quantities are found by the flags on the items'
    // values alone.
    AttrDef plain[1] = {def("Name", ATTR_TEXT | ATTR_ROLE_NAME)};
    BV real_qty = real_value("Q", 2.9);
    real_qty.flags |= ATTR_ROLE_COUNT;
    BV int_qty = int_value("Q", 4);
    int_qty.flags |= ATTR_ROLE_COUNT;
    std::vector<BI> items = {item(0, "a", {n("bolt"), text_value("Size", "M6"), real_qty}),
                             item(0, "b", {n("bolt"), text_value("Size", "M8"), int_qty}),
                             item(0, "c", {n("bolt")}),
                             item(0, "d", {n("bolt"), text_value("Size", "m 8")})};
    // A real quantity is cut, not rounded: 2.9 counts as 2.
    EXPECT_EQ(cat_summary_quantity(encode_item(items[0]).data()), 2);
    SummaryOptions o;
    o.key_attribute = "Size";
    CatalogueBuffer& b = make(items);
    CatalogueBuffer out;
    EXPECT_EQ(cat_summary_build(b.count, b.items, plain, 1, o, &out), 2);
    owned.push_back(out);
    std::vector<BI> got = decode_items(out.items, out.used);
    // c has no size: it joins the first bolt group; d's size matches M8 once normalised.
    ASSERT_EQ(got.size(), 2u);
    // 2 from a and 1 from c, which has no quantity. The sum keeps the type of the group's first
    // quantity, real here and integer for the M8 group, where 4 + 1 gives 5.
    EXPECT_EQ(got[0].values.back().r, 3.0);
    EXPECT_EQ(got[1].values.back().i, 5);
    // Without quantity values every group gets the built-in text count "#".
    CatalogueBuffer& three = make({item(0, "x"), item(0, "y"), item(0, "*z")});
    CatalogueBuffer counted_out;
    cat_summary_build(three.count, three.items, plain, 1, SummaryOptions{}, &counted_out);
    owned.push_back(counted_out);
    std::vector<BI> counted = decode_items(counted_out.items, counted_out.used);
    // None of the three has a Name value, so they share the empty key, the heading included.
    ASSERT_EQ(counted.size(), 1u);
    ASSERT_EQ(counted[0].values.size(), 1u);
    EXPECT_EQ(counted[0].values[0].name, "#");
    EXPECT_EQ(counted[0].values[0].flags, 0x201);
    EXPECT_EQ(counted[0].values[0].text, "3");
    // By item name: drawings by their names, headings by their naming value.
    SummaryOptions by_name;
    by_name.key_kind = CAT_KEY_NAME;
    EXPECT_EQ(groups({item(0, "x"), item(0, "y"), item(0, "x")}, by_name).size(), 2u);
    // Names are file names, the same whatever their case; the group keeps the first one's.
    std::vector<BI> mixed = groups({item(0, "Parts\\D-100"), item(0, "parts\\d-100"), item(0, "D-101")}, by_name);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].name, "Parts\\D-100");
    // The items carry no values, so this is the built-in count, which has the count role as well.
    EXPECT_EQ(qty(mixed[0]), "2");
}

TEST(CatalogueNames, ProposalsAndDirectories)
{
    // The leading mark goes, dots and runs of spaces become a single underscore, and nothing is
    // left of a dot at the start: "_.x" gives "x".
    struct {
        const char* in;
        const char* out;
    } proposals[] = {{"_Housing top.part", "Housing_top_part"}, {"*a  b", "a_b"}, {"_.x", "x"}, {"plain", "plain"}};
    for (auto& c : proposals) EXPECT_EQ(cat_item_file_proposal(c.in), c.out) << c.in;
    EXPECT_EQ(cat_dir_with_slash("C:\\old"), "C:\\old\\");
    EXPECT_EQ(cat_dir_with_slash("D:\\new\\"), "D:\\new\\");
    struct {
        const char* in;
        // The suffix goes before the extension and is not added twice; a name without an extension
        // gets ".arc".
        const char* out;
    } summaries[] = {{"parts.arc", "parts_s.arc"}, {"parts_s.arc", "parts_s.arc"}, {"x", "x_s.arc"}};
    for (auto& c : summaries) EXPECT_EQ(cat_summary_name(c.in), c.out) << c.in;
}

TEST(CatalogueManagerList, VisibleRowsAndTheFirstRowShown)
{
    EXPECT_EQ(cat_manager_visible_rows(1080), 25);
    EXPECT_EQ(cat_manager_visible_rows(1079), 15);
    struct {
        // The first row is the selected one, but no later than the last full page: with 15 rows
        // visible, 40 - 15 = 25, so 26 and 39 both give 25. A list shorter than a page starts at
        // 0.
        int32_t selected, rows, first;
    } cases[] = {{0, 40, 0}, {25, 40, 25}, {26, 40, 25}, {39, 40, 25}, {5, 10, 0}, {3, 1, 0}};
    for (auto& c : cases)
        EXPECT_EQ(cat_manager_first_row(c.selected, c.rows), c.first) << c.selected << " of " << c.rows;
}

}   // namespace
