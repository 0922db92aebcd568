// The catalogue's files read and written directly: the attribute
// definitions, the column file, templates, the template list and drawing
// descriptions, with the shipped files written back unchanged.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/attributes/cat_tlist.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_text.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "core/tests/line_texts.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg_std.h"

namespace {

// Line ends are spelled out because the files are compared byte for byte, so both characters count
// in every expected text.
const char CRLF[] = "\r\n";

// Each text gets its own line end, the last one too, and an empty string makes a blank line. The
// pointers are copied into the result at once, so a caller may pass c_str() of a temporary.
std::string lines(std::initializer_list<const char*> ls)
{
    std::string s;
    for (const char* l : ls) s += std::string(l) + CRLF;
    return s;
}

using AttrDefs = CatTest;

TEST_F(AttrDefs, ListLineShowsEveryColumn)
{
    AttrDef d = attr_def_new();
    strcpy(d.name, "Mass");
    d.flags = ATTR_REAL | ATTR_ROLE_MASS;
    d.list_width = 8;
    d.text_width = 10;
    // The show flags print as three fixed places: bit 0 is F, bit 1 is D, bit 2 is N, and a clear
    // bit leaves a blank. So 3 gives "FD " and the 5 below gives "F N".
    d.show_flags = 3;
    d.align_left = 0;
    d.separator = '|';
    EXPECT_EQ(attr_def_list_line(d), std::string("Mass") + std::string(16, ' ') + " RM   8  10  FD  R |");
    d.flags = ATTR_INT | ATTR_ROLE_COUNT;
    d.show_flags = 5;
    d.align_left = 1;
    d.separator = 7;   // not printable: blank
    // The name column is 20 characters wide. "Mass" was filled up with 16 blanks; this name has 25
    // characters and is cut after the "t" of "than twenty", so the columns to its right stay in
    // place.
    strcpy(d.name, "A name longer than twenty");
    EXPECT_EQ(attr_def_list_line(d), "A name longer than t I#   8  10  F N L  ");
}

TEST_F(AttrDefs, LoadingCutsNamesAndClampsValues)
{
    // A definition is a name line followed by a line of six numbers: flags, show flags, list
    // width, text width, alignment and separator. The first name loses its folder and trailing
    // blanks. In "A" each number after the flags is out of range: 9 becomes 0, the widths 0 and
    // 161 become 3, 5 becomes 0 and 300 becomes 0. The final name has no numbers after it and is
    // not counted, which leaves three.
    write_bytes(config_file("stand.ams"),
                lines({"# comment", "", "c:\\parts\\dir\\Weight  ", "261;0;20;20;1;0", "", "A", "16386;9;0;161;5;300",
                       "B", "-1;1;x;5;1;59", "Last without numbers"}));
    std::vector<AttrDef> d(ATTR_DEFS_MAX);
    ASSERT_EQ(attr_defs_load(d.data()), 3);
    EXPECT_STREQ(d[0].name, "Weight");
    EXPECT_EQ(d[0].flags, 0x101);   // 0x105: the type 5 becomes text
    EXPECT_EQ(d[1].flags, 2);       // 0x4002: only the low byte
    EXPECT_EQ(d[1].show_flags, 0);
    EXPECT_EQ(d[1].list_width, 3);
    EXPECT_EQ(d[1].text_width, 3);
    EXPECT_EQ(d[1].align_left, 0);
    EXPECT_EQ(d[1].separator, 0);
    EXPECT_EQ(d[2].flags, 1);         // -1
    EXPECT_EQ(d[2].list_width, 3);    // "x" keeps the previous definition's 0, clamped
    EXPECT_EQ(d[2].separator, 59);
}

TEST_F(AttrDefs, AtMost126AreLoadedAndAWriteReadsBack)
{
    std::string text;
    // 130 definitions are more than the array holds, so the load has to stop at its limit and not
    // run past the end of d. D125, at index 125, is the 126th and last one kept.
    for (int i = 0; i < 130; i++) text += "D" + std::to_string(i) + CRLF + "1;0;20;20;1;0" + CRLF;
    write_bytes(config_file("stand.ams"), text);
    std::vector<AttrDef> d(ATTR_DEFS_MAX);
    ASSERT_EQ(attr_defs_load(d.data()), ATTR_DEFS_MAX);
    EXPECT_STREQ(d[125].name, "D125");
    ASSERT_EQ(attr_defs_write(d.data(), 3), 0);
    std::vector<AttrDef> back(ATTR_DEFS_MAX);
    ASSERT_EQ(attr_defs_load(back.data()), 3);
    // memcmp compares whole structs, including the bytes behind each name's terminator, so a load
    // must leave those bytes the same each time too.
    EXPECT_EQ(0, memcmp(back.data(), d.data(), 3 * sizeof(AttrDef)));
    // Writing no definitions removes the file, and loading without a file gives 0 definitions, so
    // an empty list also survives the round trip.
    ASSERT_EQ(attr_defs_write(d.data(), 0), 0);
    EXPECT_FALSE(file_exists(config_file("stand.ams")));
    EXPECT_EQ(attr_defs_load(back.data()), 0);
}

}   // namespace

namespace {

using Columns = CatTest;

TEST_F(Columns, HeaderValuesAndColumnsReadBackAsWritten)
{
    // After the comments and the blank line come the six header values in fixed order: code page,
    // letter case, extension, split mode, separator and line width. The columns follow as
    // name;kind. "*" stands for an empty extension, so that value still has a line of its own.
    // "After;1" is well formed but comes behind the broken line and is not read.
    write_bytes(config_file("stand.ems"),
                lines({"# c", "#", "", "5", "1", "*", "0", "N", "120", "", "<i>;1", "Name;7", "Mass;2", "Broken",
                       "After;1"}));
    ColumnSet s;
    ASSERT_EQ(cat_columns_read(&s, 1), 1);
    EXPECT_EQ(s.code_page, 0);   // 5 is out of range
    EXPECT_EQ(s.letter_case, 1);
    EXPECT_EQ(s.extension, "");
    EXPECT_EQ(s.split_mode, 0);
    EXPECT_EQ(s.separator, 'N');
    EXPECT_EQ(s.line_width, 120);
    ASSERT_EQ(s.count(), 3);   // the line without ";" and a number ends the list
    EXPECT_EQ(s.names[0], "<i>");
    // "Name;7" has a kind out of range. The column is kept and its kind becomes 0; a bad kind does
    // not end the list as a missing number does.
    EXPECT_EQ(s.kinds[1], 0);
    ASSERT_EQ(cat_columns_write(s, 5676), 0);
    std::string text = read_bytes(config_file("stand.ems"));
    // The second argument of the write is a message number, and that message's text has to appear
    // in the file as a complete line.
    EXPECT_NE(text.find(std::string(msg_text(5676)) + CRLF), std::string::npos);
    // The search text runs over four neighbouring lines, so it also proves their order and that
    // nothing stands between them.
    EXPECT_NE(text.find(std::string(CRLF) + "*" + CRLF + "0" + CRLF + "N" + CRLF + "120" + CRLF), std::string::npos);
    ColumnSet back;
    ASSERT_EQ(cat_columns_read(&back, 1), 1);
    EXPECT_EQ(back.names, s.names);
    EXPECT_EQ(back.kinds, s.kinds);
    EXPECT_EQ(back.line_width, 120);
    EXPECT_EQ(back.letter_case, 1);
    // The list shows a message text in place of the raw "<i>". Only the start is compared, as the
    // filling behind it depends on the length of that text.
    EXPECT_EQ(std::string(cat_column_list_line("<i>", 1)).substr(0, strlen(msg_text(5689))), msg_text(5689));
    // An ordinary name is filled up to 40 characters, here 4 and 36 blanks, and the kind follows.
    EXPECT_EQ(cat_column_list_line("Name", 2), std::string("Name") + std::string(36, ' ') + " 2");
    // Names and kinds are parallel lists, so both are emptied together. A set without columns
    // removes the file on writing, whatever its header values are.
    s.names.clear();
    s.kinds.clear();
    ASSERT_EQ(cat_columns_write(s, 5691), 0);
    EXPECT_FALSE(file_exists(config_file("stand.ems")));
    EXPECT_EQ(cat_columns_read(&back, 1), 0);
}

using Templates = CatTest;

// Angle and box_x2 get values that show whether a number was converted: 50 is a length and changes
// with the drawing's units, 30 is an angle and must not. What is not set here keeps the value of a
// new field. The name is copied without a length check, so it must fit the field's array.
TemplateField field(const char* name, double x, double height)
{
    TemplateField f = cat_template_field_new();
    strcpy(f.name, name);
    f.x = x;
    f.height = height;
    f.angle = 30;
    f.box_x2 = 50;
    return f;
}

TEST_F(Templates, FieldsReadBackAndInchDrawingsKeepMillimetresInTheFile)
{
    // The units are read from this global header when a template is written and again when it is
    // read, so they must be set before either call. 1 means millimetres, where numbers pass
    // unchanged.
    drw_header[DRW_HDR_UNITS] = 1;
    Template t;
    t.title = "Sheet";
    t.placed = 1;
    t.fields = {field("Name", 1.0, 3.14159265), field("Drawing", 2.5, 5)};
    std::string path = config_file("t1.ims");
    ASSERT_EQ(cat_ims_write(path.c_str(), t), 1);
    std::string text = read_bytes(path);
    // Reals are written with six significant digits, so 3.14159265 becomes 3.14159. The order is
    // x, y, height, angle, slant, width factor and the four box values.
    EXPECT_NE(text.find("1;0;3.14159;30;0;1;0;0;50;0\r\n"), std::string::npos) << text;
    Template back;
    ASSERT_EQ(cat_ims_read(path.c_str(), &back), 1);
    EXPECT_EQ(back.title, "Sheet");
    ASSERT_EQ(back.fields.size(), 2u);
    EXPECT_STREQ(back.fields[1].name, "Drawing");
    EXPECT_DOUBLE_EQ(back.fields[1].height, 5);
    // Inches: 1.0 is 25.4 in the file; the angle stays.
    drw_header[DRW_HDR_UNITS] = 0;
    t.fields = {field("Name", 1.0, 0.5)};
    ASSERT_EQ(cat_ims_write(path.c_str(), t), 1);
    // Each length is multiplied by 25.4: x 1.0 gives 25.4, the height 0.5 gives 12.7 and box_x2 50
    // gives 1270. Angle, slant and width factor are no lengths and stay 30, 0 and 1.
    EXPECT_NE(read_bytes(path).find("25.4;0;12.7;30;0;1;0;0;1270;0\r\n"), std::string::npos);
    ASSERT_EQ(cat_ims_read(path.c_str(), &back), 1);
    EXPECT_DOUBLE_EQ(back.fields[0].x, 1.0);
    EXPECT_DOUBLE_EQ(back.fields[0].angle, 30);
    // The header is shared by everything that runs in this process, so the millimetres are put
    // back.
    drw_header[DRW_HDR_UNITS] = 1;
}

TEST_F(Templates, RealsOutsideTheSheetTakeTheDefaultsOfANewField)
{
    // x, y, height, angle, slant, width factor and the box: a value that is
    // no finite number within a million millimetres, or a height or width
    // factor not above 0, is the value of a new field.
    struct {
        const char* reals;
        double want[10];
    } cases[] = {
        {"1;2;3.5;30;10;0.8;-5;-6;7;8", {1, 2, 3.5, 30, 10, 0.8, -5, -6, 7, 8}},
        {"nan;inf;-inf;1e300;-1e7;1e6;1000001;-1000000;0;0", {0, 0, 3, 0, 0, 1e6, 0, -1e6, 0, 0}},
        {"0;0;0;0;0;0;0;0;0;0", {0, 0, 3, 0, 0, 1, 0, 0, 0, 0}},
        {"0;0;-2;0;0;-1;0;0;0;0", {0, 0, 3, 0, 0, 1, 0, 0, 0, 0}},
    };
    drw_header[DRW_HDR_UNITS] = 1;   // millimetres
    // In the second row 1e6 and -1000000 are kept while 1000001 is replaced, so the limit itself
    // still counts as inside. The replacement depends on the place: -inf as a height gives 3, nan
    // as x gives 0, and a width factor of 0 gives 1.
    for (auto& c : cases) {
        std::string path = config_file("r.ims");
        write_bytes(path, lines({"T", "1", "F", "1;1;2", c.reals}));
        Template t;
        ASSERT_EQ(cat_ims_read(path.c_str(), &t), 1);
        ASSERT_EQ(t.fields.size(), 1u) << c.reals;
        const TemplateField& f = t.fields[0];
        // The array must list the members in the order of the reals line, since value j is
        // compared with want[j].
        double got[10] = {f.x, f.y, f.height, f.angle, f.slant, f.width_factor, f.box_x1, f.box_y1, f.box_x2, f.box_y2};
        for (int j = 0; j < 10; j++) EXPECT_DOUBLE_EQ(got[j], c.want[j]) << c.reals << " value " << j;
    }
}

TEST_F(Templates, FlagTwoReadsAsPlacedAndAt371FieldsTheReaderStops)
{
    std::string text = lines({"Title", "2"});
    // A field takes three lines: its name, a line of whole numbers and the line of reals. 400 of
    // them are more than the reader takes, and reaching its limit still counts as a successful
    // read.
    for (int i = 0; i < 400; i++) text += lines({("F" + std::to_string(i)).c_str(), "1;1;2", "0;0;3;0;0;1;0;0;0;0"});
    std::string path = config_file("t2.ims");
    write_bytes(path, text);
    Template t;
    ASSERT_EQ(cat_ims_read(path.c_str(), &t), 1);
    EXPECT_EQ(t.placed, 1);
    EXPECT_EQ(t.fields.size(), 371u);
    write_bytes(path, lines({"Empty", "0"}));
    // The same Template still holds 371 fields from the read before, so a result of 0 shows that
    // reading replaces the old fields and does not add to them.
    ASSERT_EQ(cat_ims_read(path.c_str(), &t), 1);
    EXPECT_EQ(t.title, "Empty");
    EXPECT_EQ(t.fields.size(), 0u);
    EXPECT_EQ(cat_ims_read(config_file("missing.ims").c_str(), &t), 0);
    // The name is what stands between the last backslash and the extension; the dot in the folder
    // "a.b" must not be taken for the start of one.
    EXPECT_EQ(cat_template_name("c:\\a.b\\titleblk.ims"), "titleblk");
}

using LineTexts = CatTest;

// Takes blanks from the end only, as the template list reader does. A text of nothing but blanks
// becomes empty.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Every catalogue file that keeps a text on a line of its own gives each
// text back: a comment-like, blank or escape-like one neither vanishes nor
// shifts the lines after it.
TEST_F(LineTexts, EveryCatalogueFileGivesItsTextsBack)
{
    // One row for each kind of text line. round writes the text with known neighbours, reads the
    // file back, checks the neighbours and returns the text it got, so a line that vanished or was
    // split shows up even where the text itself looks right.
    struct File {
        const char* what;
        bool trims;        // the reader drops trailing blanks
        bool semicolons;   // a ';' may stand in the text (a column name is an
                           // attribute name, which holds none)
        std::function<std::string(const std::string&)> round;
    } files[] = {
        {"template list entries", true, true,
         [&](const std::string& t) {
             TemplateLink l = {};
             // The same text goes into all three lines of the entry, cut to 79 characters and a
             // terminator.
             for (char* p : {l.template_name, l.field, l.attribute}) snprintf(p, 80, "%s", t.c_str());
             l.option = 1;
             TemplateLink after = {};
             // The second entry is the marker: entries are made of a fixed number of lines, so one
             // line lost or gained in the first entry would put something else where "next"
             // belongs.
             strcpy(after.template_name, "next");
             std::vector<TemplateLink> w = {l, after};
             EXPECT_EQ(cat_template_list_write(w.data(), 2, false), 0);
             std::vector<TemplateLink> back(CAT_TLIST_ROOM);
             EXPECT_EQ(cat_template_list_read(back.data()), 2);
             EXPECT_EQ(back[0].option, 1);
             EXPECT_STREQ(back[1].template_name, "next");
             // Only template_name is returned to the caller, so the other two texts are checked
             // against it here.
             EXPECT_STREQ(back[0].field, back[0].template_name);
             EXPECT_STREQ(back[0].attribute, back[0].template_name);
             return std::string(back[0].template_name);
         }},
        {"template title", false, true,
         [&](const std::string& t) {
             Template m;
             m.title = t;
             // The placed flag stands on the line after the title. If the title's line were
             // skipped as a comment or a blank, the flag would be read as the title and placed
             // would be wrong.
             m.placed = 1;
             m.fields = {field("F", 1, 2)};
             std::string path = config_file("line.ims");
             EXPECT_EQ(cat_ims_write(path.c_str(), m), 1);
             Template back;
             EXPECT_EQ(cat_ims_read(path.c_str(), &back), 1);
             EXPECT_EQ(back.placed, 1);
             EXPECT_EQ(back.fields.size(), 1u);
             return back.title;
         }},
        {"template field name", false, true,
         [&](const std::string& t) {
             Template m;
             m.title = "T";
             m.fields = {field(t.c_str(), 1, 2), field("G", 3, 4)};
             std::string path = config_file("line.ims");
             EXPECT_EQ(cat_ims_write(path.c_str(), m), 1);
             Template back;
             EXPECT_EQ(cat_ims_read(path.c_str(), &back), 1);
             EXPECT_EQ(back.fields.size(), 2u);
             // The lambda returns a string, and ASSERT macros work only in functions returning
             // void. The size is therefore tested by hand before indexing, and "?" makes the
             // comparison in the loop fail.
             if (back.fields.size() != 2) return std::string("?");
             EXPECT_STREQ(back.fields[1].name, "G");
             return std::string(back.fields[0].name);
         }},
        {"column set extension", false, true,
         [&](const std::string& t) {
             ColumnSet s;
             s.extension = t;
             s.names = {"Name"};
             s.kinds = {2};
             s.separator = '|';
             EXPECT_EQ(cat_columns_write(s, 5691), 0);
             ColumnSet back;
             EXPECT_EQ(cat_columns_read(&back, 1), 1);
             EXPECT_EQ(back.names, s.names);
             EXPECT_EQ(back.separator, '|');
             return back.extension;
         }},
        {"column name", false, false,
         [&](const std::string& t) {
             ColumnSet s;
             // The second column shows whether the first line was read as exactly one column; if
             // it were skipped, kinds would come back as {1} and not {2, 1}.
             s.names = {t, "<o>"};
             s.kinds = {2, 1};
             s.separator = '|';
             EXPECT_EQ(cat_columns_write(s, 5691), 0);
             ColumnSet back;
             EXPECT_EQ(cat_columns_read(&back, 1), 1);
             EXPECT_EQ(back.kinds, s.kinds);
             return back.names.empty() ? std::string("?") : back.names[0];
         }},
        {"export field", false, true,
         [&](const std::string& t) {
             AttrDef defs[1] = {attr_def_new()};
             strcpy(defs[0].name, "Name");
             defs[0].flags = ATTR_TEXT | ATTR_ROLE_NAME;
             ColumnSet s;
             s.names = {"Name", "<o>"};
             s.kinds = {0, 0};
             s.split_mode = 1;
             // The separator is also a character the texts may hold, so a field with ';' in it has
             // to be protected on export and restored on import.
             s.separator = ';';
             s.code_page = 2;
             // The second item has no value for "Name", so its exported field is empty and must
             // still come back as an item of its own.
             std::string bytes = encode_items({item(0, "_x", {text_value("Name", t)}), item(0, "_y")});
             std::vector<std::string> out, missing, cut;
             cat_export_lines(s, 2, bytes.data(), &out, &missing, &cut, defs, 1);
             // The export gives the item lines without the header, so the header is put in front
             // before writing. The import expects it there and does not count it: two items come
             // back.
             out.insert(out.begin(), cat_export_header(s));
             std::string path = config_file("line.txt");
             EXPECT_EQ(cat_export_write(path.c_str(), out), 0);
             CatalogueBuffer back;
             std::vector<std::string> reports;
             EXPECT_EQ(cat_import_file(path.c_str(), s, defs, 1, &back, &reports), 2);
             // Decoding reads the memory of the import buffer, so it has to come before the free.
             // The free in turn comes before the early return, so the buffer is released on both
             // ways out.
             std::vector<BI> got = decode_items(back.items, back.used);
             cat_buffer_free(&back);
             if (got.size() != 2) return std::string("?");
             // An empty text may come back as no value at all; both count as the empty string
             // here.
             return got[0].values.empty() ? std::string() : got[0].values[0].text;
         }},
    };
    for (const File& f : files)
        for (const std::string& t : line_texts()) {
            // A column line is name;kind, so a ';' within the name could not be told from the one
            // that divides the two.
            if (!f.semicolons && t.find(';') != std::string::npos) continue;
            // The trace adds the file kind and the text to each failure inside round as well,
            // where the checks do not mention them.
            SCOPED_TRACE(std::string(f.what) + ": \"" + t + "\"");
            EXPECT_EQ(f.round(t), f.trims ? trimmed(t) : t);
        }
}

TEST_F(Columns, AnySeparatorReadsBack)
{
    // '#' and a blank would be a comment and a blank line; ';' alone has
    // always been the separator ';'.
    for (char sep : {'#', ' ', ';', '|', ',', 'N'}) {
        ColumnSet s;
        s.names = {"Name"};
        s.kinds = {0};
        s.separator = sep;
        ASSERT_EQ(cat_columns_write(s, 5691), 0);
        ColumnSet back;
        ASSERT_EQ(cat_columns_read(&back, 1), 1);
        EXPECT_EQ(back.separator, sep);
        // The extension stands before the separator in the file, the line width and the columns
        // after it. If the separator's line were skipped, the values after it would move up by
        // one.
        EXPECT_EQ(back.extension, "");
        EXPECT_EQ(back.line_width, 0) << sep;
        EXPECT_EQ(back.names, s.names) << sep;
    }
}

using TemplateList = CatTest;

TEST_F(TemplateList, At254EntriesTheReaderStops)
{
    std::vector<TemplateLink> l(CAT_TLIST_ROOM);
    // -2 means there is no list file. A file without entries gives 0, as shown further down, so
    // callers can tell the two apart.
    EXPECT_EQ(cat_template_list_read(l.data()), -2);
    std::string text = lines({"c:\\cfg\\titleblk  ", "Name ", "Attr", "2"});
    // With the entry above this makes 255, one more than the reader takes. Entry i has index i, so
    // the last one kept is F253 at index 253.
    for (int i = 1; i < 255; i++) text += lines({"t", ("F" + std::to_string(i)).c_str(), "A", i == 1 ? "1" : "x"});
    write_bytes(config_file("stand.xms"), text);
    ASSERT_EQ(cat_template_list_read(l.data()), 254);
    EXPECT_STREQ(l[0].template_name, "titleblk");
    EXPECT_STREQ(l[0].field, "Name");
    EXPECT_EQ(l[0].option, 0);   // "2"
    EXPECT_EQ(l[1].option, 1);
    EXPECT_EQ(l[2].option, 0);   // a word
    EXPECT_STREQ(l[253].field, "F253");
    ASSERT_EQ(cat_template_list_write(l.data(), 2, false), 0);
    std::vector<TemplateLink> back(CAT_TLIST_ROOM);
    ASSERT_EQ(cat_template_list_read(back.data()), 2);
    EXPECT_EQ(0, memcmp(back.data(), l.data(), 2 * sizeof(TemplateLink)));
    // With no entries the last argument decides: false leaves a file holding just its header, true
    // removes the file.
    ASSERT_EQ(cat_template_list_write(l.data(), 0, false), 0);
    EXPECT_EQ(cat_template_list_read(back.data()), 0);
    EXPECT_TRUE(file_exists(config_file("stand.xms")));   // the header alone
    ASSERT_EQ(cat_template_list_write(l.data(), 0, true), 0);
    EXPECT_FALSE(file_exists(config_file("stand.xms")));
    char line[64];
    EXPECT_EQ(std::string(cat_template_list_line(l[1], line)),
              "t                 F1                  A                  1");
    // A list that is there but cannot be opened reads as an empty one.
    ASSERT_TRUE(CreateDirectoryA(config_file("stand.xms").c_str(), nullptr));
    EXPECT_EQ(cat_template_list_read(back.data()), 0);
    RemoveDirectoryA(config_file("stand.xms").c_str());
}

// ------------------------------------------------------------ descriptions

int32_t word_at(const std::vector<char>& d, size_t at)
{
    // Copied byte by byte because records have odd lengths and a number may start at any address.
    // There is no range check: at + 4 must not pass the end of d.
    int32_t v;
    memcpy(&v, d.data() + at, 4);
    return v;
}

using Descriptions = CatTest;

TEST_F(Descriptions, RecordsHoldTheirValuesAsNumberAndText)
{
    std::vector<char> r = cat_inf_record(2, 42, 0, "Name", "42");
    // The record's length is the number at offset 4: 28 bytes of head, "Name" with its terminator
    // (5) and "42" with its own (3), 36 in all. The whole number is at offset 16, the name at 28,
    // and the text follows the name at 28 + 5 = 33.
    EXPECT_EQ(word_at(r, 4), 28 + 5 + 3);
    EXPECT_EQ(word_at(r, 16), 42);
    EXPECT_STREQ(r.data() + 33, "42");
    r = cat_inf_record(1, 0, 0, "Name", "Text");
    EXPECT_EQ(r.size(), 38u);
    bool cut = false;
    r = cat_inf_record(1, 0, 0, "N", std::string(300, 'x').c_str(), &cut);
    EXPECT_TRUE(cut);
    // Name and text together get at most 256 bytes. "N" and its terminator take 2, which leaves
    // 254 for the text, so 300 characters are cut and the flag is set.
    EXPECT_EQ(r.size(), 28u + 256u);
}

TEST_F(Descriptions, AValueTenBytesLongerMovesTheRestAndSectionsAreRebuilt)
{
    InfBlock b;
    TemplateField a = cat_template_field_new(), c = cat_template_field_new();
    strcpy(a.name, "A");
    strcpy(c.name, "C");
    int32_t off;
    EXPECT_EQ(cat_inf_find_section("tb", b, &off), 0);
    // Storing a value that is new to the section returns 1. Replacing one, as done with "A" below,
    // returns 0, and so does storing the section's own record.
    EXPECT_EQ(cat_inf_store_record(cat_inf_record(1, 0, 0, "A", "one"), &b, off), 1);
    EXPECT_EQ(cat_inf_store_record(cat_inf_record(1, 0, 0, "C", "two"), &b, off), 1);
    EXPECT_EQ(cat_inf_store_record(cat_inf_record(0, 2, 0, "tb", "Title"), &b, off), 0);
    ASSERT_EQ(cat_inf_find_section("tb", b, &off), 2);
    ASSERT_EQ(off, 0);
    // The template record came first; the values follow it.
    int32_t first = word_at(b.data, 4);
    int32_t used = b.used();
    std::vector<char> v = cat_inf_make_value(a, b, off);
    EXPECT_STREQ(v.data() + 30, "one");
    EXPECT_EQ(cat_inf_store_record(cat_inf_record(1, 0, 0, "A", "one plus ten"), &b, off), 0);
    // The record grows by 12 - 3 = 9 bytes. The next text has 16 characters, and as used still
    // holds the first size, the difference there is 16 - 3 = 13.
    EXPECT_EQ(b.used(), used + 9);   // "one" -> 12 characters
    EXPECT_EQ(cat_inf_store_record(cat_inf_record(1, 0, 0, "A", "one plus ten, 10"), &b, off), 0);
    EXPECT_EQ(b.used(), used + 13);
    // C follows A, so its place is found by adding the new length of A to the start of A. A stale
    // length or records not moved along would miss the name.
    int32_t c_at = first + word_at(b.data, first + 4);
    EXPECT_STREQ(b.data.data() + c_at + 28, "C");
    EXPECT_TRUE(cat_inf_check(b.data.data(), b.used()));
    bool damaged;
    std::vector<std::string> l = cat_inf_listing(b.data.data(), b.used(), &damaged);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[1], "Title :");
    EXPECT_EQ(l[6], " - two");
    // The table's values replace the section; no values remove it.
    std::vector<char> vals = cat_inf_section_values(b, "tb");
    // The values are handed over as a list that begins with a record length: 28 for the head, 2
    // for "A" and 17 for "one plus ten, 10", each with its terminator.
    EXPECT_EQ(word_at(vals, 0), 28 + 2 + 17);
    // Four zero bytes are a length of 0, which ends the list. They have to be there before the
    // rebuild and are counted in the size passed to it.
    vals.insert(vals.end(), 4, 0);
    TemplateField fields[2] = {a, c};
    cat_inf_rebuild_section(fields, 2, &b, vals.data(), (int32_t)vals.size(), "tb", "New title", false, nullptr);
    ASSERT_EQ(cat_inf_find_section("tb", b, &off), 2);
    // The section's record is first in the block, so the title is behind the 28 bytes of head and
    // the 3 bytes of "tb" with its terminator.
    EXPECT_STREQ(b.data.data() + 28 + 3, "New title");
    // A list of nothing but the closing 0 has no values, so the section goes, and as it was the
    // only one the block ends up empty.
    int32_t end = 0;
    cat_inf_rebuild_section(fields, 2, &b, (const char*)&end, 4, "tb", "New title", false, nullptr);
    EXPECT_EQ(b.used(), 0);
}

TEST_F(Descriptions, TheBlockStopsAtOneMegabyte)
{
    InfBlock b;
    int32_t off = 0;
    std::string big(200, 'v');
    int stored = 0, r;
    char name[16];
    // The comma expression fills name first and then passes it on, so each turn stores a new name,
    // F0, F1 and so on. A repeated name would replace a record, return 0 and end the loop before
    // the block is full.
    while ((r = cat_inf_store_record(cat_inf_record(1, 0, 0, (snprintf(name, sizeof name, "F%d", stored), name),
                                                    big.c_str()), &b, off)) == 1)
        stored++;
    EXPECT_EQ(r, -1);
    EXPECT_LE(b.capacity, CAT_INF_LIMIT);
    // A record here is at most 28 + 6 + 201 = 235 bytes, so a block that refuses one must be
    // filled to within 300 bytes of its limit, apart from the spare room it keeps.
    EXPECT_GT(b.used(), CAT_INF_LIMIT - 300 - CAT_INF_SPARE);
}

std::string file_of(const std::vector<char>& recs, bool swapped)
{
    std::vector<char> d = swapped ? in_other_order(recs) : recs;
    int32_t magic = CAT_INF_MAGIC;
    std::string out((const char*)&magic, 4);
    // The magic number is not part of the records, so its four bytes are turned round here, the
    // outer pair and the inner pair.
    if (swapped) std::swap(out[0], out[3]), std::swap(out[1], out[2]);
    return out + std::string(d.begin(), d.end());
}

TEST_F(Descriptions, FilesOfEitherByteOrderAreReadAndWrittenInTheLocalOne)
{
    std::vector<char> recs = cat_inf_record(0, 1, 0, "tb", "T");
    std::vector<char> v = cat_inf_record(3, 0, 2.5, "Mass", "2.5");
    recs.insert(recs.end(), v.begin(), v.end());
    std::string path = config_file("d.inf");
    write_bytes(path, file_of(recs, true));
    InfBlock b;
    bool large;
    ASSERT_EQ(cat_inf_read_file(path.c_str(), &b, &large), 0);
    EXPECT_EQ(b.data, recs);
    double real;
    // The real number is at offset 20 of its record. The record before it has 28 + 3 + 2 = 33
    // bytes, so the number starts at byte 53, which is not aligned for a double and has to be
    // copied.
    memcpy(&real, b.data.data() + word_at(b.data, 4) + 20, 8);
    EXPECT_EQ(real, 2.5);
    ASSERT_EQ(cat_inf_write_file(path.c_str(), b), 0);
    EXPECT_EQ(read_bytes(path), file_of(recs, false));
    // Damaged or short: not a description.
    std::string whole = file_of(recs, false);
    // Two bytes less make the last record's length run past the end of the file. This and a file
    // too short for the magic number give -2, while a missing file gives 1.
    write_bytes(path, whole.substr(0, whole.size() - 2));
    EXPECT_EQ(cat_inf_read_file(path.c_str(), &b, &large), -2);
    write_bytes(path, "abc");
    EXPECT_EQ(cat_inf_read_file(path.c_str(), &b, &large), -2);
    EXPECT_EQ(cat_inf_read_file(config_file("none.inf").c_str(), &b, &large), 1);
    // A name length past the record (up to the largest number) is damage.
    for (int32_t name_length : {0, -1, (int32_t)recs.size(), INT32_MAX - 27, INT32_MAX}) {
        std::vector<char> bad = recs;
        // Offset 12 holds the name length. The largest values test for overflow: INT32_MAX - 27
        // plus the 28 bytes of head is one more than an int32_t can hold, so a check that adds
        // first and compares afterwards could be passed by a wrapped sum.
        memcpy(bad.data() + 12, &name_length, 4);
        write_bytes(path, file_of(bad, false));
        EXPECT_EQ(cat_inf_read_file(path.c_str(), &b, &large), -2) << name_length;
        EXPECT_FALSE(cat_inf_check(bad.data(), (int32_t)bad.size())) << name_length;
    }
    // So is a record length past the file, up to the largest number, in
    // either byte order: a record head alone (a file of 32 bytes) or one
    // before a whole record.
    for (int32_t record_length : {29, (int32_t)recs.size() + 1, INT32_MAX - 27, INT32_MAX - 20, INT32_MAX})
        for (size_t after : {(size_t)0, v.size()})
            for (bool swapped : {false, true}) {
                // Only the head of the first record is kept, so the name it announces is missing.
                // With a whole record behind it there are 65 bytes, and a length of 29 fits in
                // those but leaves one byte for a name of three, which is damage as well.
                std::vector<char> bad(recs.begin(), recs.begin() + CAT_INF_HEAD);
                memcpy(bad.data() + 4, &record_length, 4);
                bad.insert(bad.end(), v.begin(), v.begin() + (long)after);
                write_bytes(path, file_of(bad, swapped));
                EXPECT_EQ(cat_inf_read_file(path.c_str(), &b, &large), -2) << record_length << " " << swapped;
            }
    // No records: the file goes.
    InfBlock empty;
    // An empty block is not written as a file with a bare magic number; the file left by the loop
    // above is deleted.
    ASSERT_EQ(cat_inf_write_file(path.c_str(), empty), 0);
    EXPECT_FALSE(file_exists(path));
    EXPECT_EQ(cat_inf_path("c:\\a.b\\draw"), "c:\\a.b\\draw.inf");
    EXPECT_EQ(cat_inf_path("c:\\a.b\\draw.dwb"), "c:\\a.b\\draw.inf");
}

TEST_F(Descriptions, OneMegabyteIsReadWithoutTheNotice)
{
    std::string path = config_file("big.inf");
    for (int extra : {0, 1}) {
        // One value record filling the file to 1,048,576 bytes (+ extra).
        std::vector<char> recs;
        // The 4 bytes of the magic number count towards the file size, so the records get what
        // remains: 1,048,572 bytes, which is 3692 records of 284 and one of 44.
        int32_t left = CAT_INF_LIMIT + extra - 4;
        while (left > 0) {
            int32_t len = left > 284 ? 284 : left;
            // The smallest record has 31 bytes: 28 of head, "F" with its terminator and an empty
            // text's terminator. If fewer would be left over, this record is made shorter to leave
            // exactly 31. With 300 left, 284 would leave 16, so it takes 269.
            if (left - len > 0 && left - len < 31) len = left - 31;
            std::string text(len - 28 - 3, 'x');
            std::vector<char> r = cat_inf_record(1, 0, 0, "F", text.c_str());
            recs.insert(recs.end(), r.begin(), r.end());
            left -= (int32_t)r.size();
        }
        write_bytes(path, file_of(recs, false));
        InfBlock b;
        bool large;
        ASSERT_EQ(cat_inf_read_file(path.c_str(), &b, &large), 0);
        // Both files are read in full. The flag is set only by the byte beyond the limit, not by a
        // file of exactly that size.
        EXPECT_EQ(large, extra == 1);
    }
}

TEST_F(Descriptions, APointOnABoxEdgeIsInside)
{
    TemplateField f[2] = {cat_template_field_new(), cat_template_field_new()};
    f[0].box_x1 = 0, f[0].box_y1 = 0, f[0].box_x2 = 10, f[0].box_y2 = 5;
    f[1].box_x1 = 10, f[1].box_y1 = 0, f[1].box_x2 = 20, f[1].box_y2 = 5;
    // The point (10, 5) is on the edge of both boxes, and the first field in the list wins. The
    // next point is on the lower edge of the second box, and the last is just outside it.
    EXPECT_EQ(cat_inf_hit_field(10, 5, f, 2), 0);
    EXPECT_EQ(cat_inf_hit_field(15, 0, f, 2), 1);
    EXPECT_EQ(cat_inf_hit_field(20.001, 2, f, 2), -1);
    AttrDefinition defs[2];
    EXPECT_EQ(cat_inf_fields_as_defs(f, 2, defs), 2);
}

// ------------------------------------------------------------ shipped files

using Shipped = CatTest;

TEST_F(Shipped, EveryShippedFileWritesBackByteIdentical)
{
    // The files are copied into the configuration folder because the read functions take no path
    // and look there.
    for (const char* n : {"stand.ams", "stand.ems", "stand.xms"})
        write_bytes(config_file(n), read_bytes(build_file(std::string("catalog_cfg/") + n)));
    // The shipped bytes are kept before the write, as the writer replaces the same file.
    std::string ams = read_bytes(config_file("stand.ams"));
    std::vector<AttrDef> d(ATTR_DEFS_MAX);
    int n = attr_defs_load(d.data());
    ASSERT_EQ(n, 8);
    // The flag 0x1000 has to survive loading, unlike the 0x4000 in the clamping test above;
    // otherwise it would be missing from the file written back.
    EXPECT_EQ(d[5].flags, 0x1003);
    ASSERT_EQ(attr_defs_write(d.data(), n), 0);
    EXPECT_EQ(read_bytes(config_file("stand.ams")), ams);

    std::string ems = read_bytes(config_file("stand.ems"));
    ColumnSet s;
    ASSERT_EQ(cat_columns_read(&s, 1), 1);
    EXPECT_EQ(s.separator, ';');
    EXPECT_EQ(s.extension, "csv");
    ASSERT_EQ(cat_columns_write(s, 5691), 0);
    EXPECT_EQ(read_bytes(config_file("stand.ems")), ems);

    std::string xms = read_bytes(config_file("stand.xms"));
    std::vector<TemplateLink> l(CAT_TLIST_ROOM);
    int c = cat_template_list_read(l.data());
    ASSERT_EQ(c, 4);
    // The list has entries, so the argument true does not remove the file here.
    ASSERT_EQ(cat_template_list_write(l.data(), c, true), 0);
    EXPECT_EQ(read_bytes(config_file("stand.xms")), xms);

    // In millimetres the numbers are written as they were read. A conversion to inches and back
    // could change the last digit and with it the bytes.
    drw_header[DRW_HDR_UNITS] = 1;
    for (const char* name : {"titleblk.ims", "partlist.ims"}) {
        std::string shipped = read_bytes(build_file(std::string("catalog_cfg/") + name));
        std::string path = config_file(name);
        write_bytes(path, shipped);
        Template t;
        ASSERT_EQ(cat_ims_read(path.c_str(), &t), 1) << name;
        // strcmp gives 0 for equal names, so 7 is the count for titleblk.ims and 6 the one for
        // partlist.ims.
        EXPECT_EQ(t.fields.size(), strcmp(name, "titleblk.ims") ? 6u : 7u);
        ASSERT_EQ(cat_ims_write(path.c_str(), t), 1);
        EXPECT_EQ(read_bytes(path), shipped) << name;
    }
}

}   // namespace
