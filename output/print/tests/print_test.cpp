// Printers in-process: definition files, option bytes, control strings and
// escapes, the "prns.def" table, the driver wrappers with the vector driver,
// the printer pens through the plot primitives, the page layout, and the
// Windows printer on the test prefix's PostScript printer (its jobs are
// appended to jobs.ps by the printer fixture).
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <io.h>
#include <sstream>
#include <string>
#include <vector>

#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/file_safe.h"
#include "model2d/scr_output.h"
#include "model2d/tests/store_fixture.h"
#include "output/plot/plot.h"
#include "output/plot/tests/output_test_files.h"
#include "output/plot/prn_print.h"
#include "core/tests/line_texts.h"
#include "output/print/prn.h"
#include "output/print/tests/wine_test_printer.h"
#include "ui/pal_colours.h"

using namespace store_test;
using namespace output_test;

namespace {


template <size_t N> std::string bytes(const char (&s)[N]) { return std::string(s, N - 1); }

// A definition of a raster-style printer language: fixed items, a text
// item, a switch and a choice of resolutions, and the vector codes.
const char* const kDefinition =
    "# test printer\r\n"
    "6\r\n"
    "0;0\r\n"
    "8.5;11;300;300;0.25;0.25;0.5;0.5;1\r\n"
    "1;3\r\n"
    "40;2;Start\r\n"
    "0;0;0;row\r\n"
    "\\E*b?1W\r\n"
    "0;0;0;width\r\n"
    "?2?3\r\n"
    "30;1;Copies\r\n"
    "0;0;0;66\r\n"
    "\\E&l?P\r\n"
    "10;1;Compress\r\n"
    "0;0;0;on\r\n"
    "\\E*b2M\r\n"
    "2;1\r\n"
    "20;3;Resolution\r\n"
    "100;150;150;Draft\r\n"
    "R150\r\n"
    "100;300;300;Normal\r\n"
    "R300\r\n"
    "100;600;600;Fine\r\n"
    "R600\r\n"
    "3;1\r\n"
    "40;1;Move\r\n"
    "0;0;0;Move\r\n"
    "M?4,?5;\r\n"
    "4;2\r\n"
    "40;1;Line\r\n"
    "0;0;0;Line\r\n"
    "L?4,?5;\r\n"
    "40;1;Literal\r\n"
    "0;0;0;Literal\r\n"
    "?0?a?\r\n"
    "7;1\r\n"
    "40;1;Pen\r\n"
    "0;0;0;Pen\r\n"
    "P?6,?7;\r\n";

// Item indices of kDefinition.
enum { I_ROW, I_WIDTH, I_COPIES, I_COMPRESS, I_DRAFT, I_NORMAL, I_FINE, I_MOVE, I_LINE, I_LITERAL, I_PEN };

struct Definition : ::testing::Test {
    PrnDefinition def{};
    void SetUp() override
    {
        ASSERT_EQ(prn_def_parse(kDefinition, strlen(kDefinition), &def), 1);
        def.doc_w = 8, def.doc_h = 10;
    }
    void TearDown() override { prn_def_free(&def); }
    std::string code(int c, const std::vector<uint8_t>& bytes = {})
    {
        std::string s;
        prn_def_control_string(&s, c, bytes.empty() ? nullptr : bytes.data(), (int32_t)bytes.size(), &def);
        return s;
    }
    std::string sent(const std::string& s)
    {
        std::string b;
        EXPECT_TRUE(prn_escape_decode(s, &b));
        return b;
    }
    std::vector<uint8_t> with(std::vector<PrnOption> list)
    {
        std::vector<PrnOption> all = prn_options_decode(nullptr, 0, &def);
        for (const PrnOption& o : list)
            for (PrnOption& a : all)
                if (a.item == o.item) a = o;
        return prn_options_encode(all, &def);
    }
};

}   // namespace

TEST_F(Definition, ReadsPageItemsAndGroups)
{
    EXPECT_EQ(def.item_count, 11);
    EXPECT_DOUBLE_EQ(def.paper_w, 8.5);
    EXPECT_EQ(def.dpi_x, 300);
    EXPECT_EQ(def.pen_flag, 1);
    EXPECT_EQ(def.items[I_NORMAL].group, def.items[I_DRAFT].group);
    EXPECT_STREQ(def.items[I_NORMAL].group_title, "Resolution");
    EXPECT_EQ(def.items[I_COPIES].type, PRN_ITEM_TEXT);
    EXPECT_STREQ(def.items[I_COPIES].label, "66");
    EXPECT_EQ(def.items[I_FINE].kind, PRN_ITEM_RESOLUTION);
    EXPECT_STREQ(def.items[I_ROW].templ, "\\E*b?1W");
}

TEST_F(Definition, DefaultsFromItemsAndTheirGeometry)
{
    std::vector<PrnOption> d = prn_options_decode(nullptr, 0, &def);
    ASSERT_EQ(d.size(), 3u);   // copies (text), compress (switch), resolution (choice)
    int32_t pw, ph, dw, dh, rx, ry;
    // The first choice item is chosen: its resolution item rules.
    prn_def_geometry(nullptr, 0, &def, &pw, &ph, &dw, &dh, &rx, &ry);
    EXPECT_EQ(rx, 150);
    EXPECT_EQ(dw, 1200);
    EXPECT_EQ(pw, (int32_t)(8.0 * 150));
    EXPECT_EQ(ph, (int32_t)(10.0 * 150));
    std::vector<uint8_t> fine = with({{I_DRAFT, -1, I_FINE, ""}});
    prn_def_geometry(fine.data(), (int32_t)fine.size(), &def, &pw, &ph, &dw, &dh, &rx, &ry);
    EXPECT_EQ(rx, 600);
    EXPECT_EQ(dh, 6000);
}

TEST_F(Definition, ControlStringsOfTheDocumentStart)
{
    std::vector<uint8_t> normal = with({{I_DRAFT, -1, I_NORMAL, ""}});   // 8 in at 300 dpi: 2400 dots
    EXPECT_EQ(sent(code(1, normal)), bytes("\x1b*b300W\x60\x09\x1b&l66P"));
    std::vector<uint8_t> empty_text = with({{I_DRAFT, -1, I_NORMAL, ""}, {I_COPIES, -1, -1, ""}});
    EXPECT_EQ(sent(code(1, empty_text)), bytes("\x1b*b300W\x60\x09\x1b&lP"));
    std::vector<uint8_t> compress = with({{I_DRAFT, -1, I_NORMAL, ""}, {I_COMPRESS, 1, -1, ""}});
    EXPECT_EQ(sent(code(1, compress)), bytes("\x1b*b300W\x60\x09\x1b&l66P\x1b*b2M"));
    // A choice contributes only its chosen item.
    EXPECT_EQ(code(2, normal), "R300");
    EXPECT_EQ(code(2), "R150");
}

TEST_F(Definition, PlaceholdersOfPointsAndPens)
{
    def.cur_x = 12, def.cur_y = 0;
    EXPECT_EQ(code(3), "M12,1500;");   // y 0 is the document's top: its height in dots
    def.cur_y = 1500;
    EXPECT_EQ(code(4), "L12,0;?0?a?");   // "?" before a non-digit or at the end as written
    def.pen_number = 3, def.pen_width = 3;   // 3 dots at 150 dpi
    EXPECT_EQ(code(7), "P3,0.508000;");
}

TEST_F(Definition, OptionBytesRoundTripAndFaultyBytes)
{
    std::vector<PrnOption> list = {{I_COPIES, -1, -1, "12"}, {I_COMPRESS, 1, -1, ""}, {I_DRAFT, -1, I_FINE, ""}};
    std::vector<uint8_t> b = prn_options_encode(list, &def);
    EXPECT_EQ(b, (std::vector<uint8_t>{I_COPIES, 0, '1', '2', 0, I_COMPRESS, 0, 1, I_DRAFT, 0, I_FINE, 0}));
    std::vector<PrnOption> back = prn_options_decode(b.data(), (int32_t)b.size(), &def);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].text, "12");
    EXPECT_EQ(back[1].state, 1);
    EXPECT_EQ(back[2].chosen, I_FINE);
    // Bytes that do not fit the definition empty the list: nothing but the
    // fixed items contributes.
    const std::vector<std::vector<uint8_t>> faulty = {
        {I_COPIES, 0, '1', '2'},   // a text without its end
        {40, 0, 1},                // no such item
        {I_ROW, 0, 1},             // a fixed item
        {I_COMPRESS},              // cut inside the index
        {I_DRAFT, 0, I_FINE},      // cut inside the choice
    };
    for (const auto& f : faulty) {
        EXPECT_TRUE(prn_options_decode(f.data(), (int32_t)f.size(), &def).empty());
        EXPECT_EQ(code(1, f), "\\E*b300W\\x60\\x09");   // the page line's resolution
        EXPECT_EQ(code(2, f), "");
    }
}

TEST_F(Definition, LongTextsAreNeverCut)
{
    std::string copies(250, '7');
    std::vector<uint8_t> b = with({{I_COPIES, -1, -1, copies}});
    std::string s = code(1, b);
    EXPECT_NE(s.find("\\E&l" + copies + "P"), std::string::npos);
    EXPECT_GT(s.size(), 255u);
}

TEST(PrinterEscapes, Table)
{
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"\\E\\e\\F\\f\\N\\n\\R\\r\\\\", true, std::string("\x1b\x1b\x0c\x0c\n\n\r\r\\")},
        {"\\x41\\x7e\\xFF", true, std::string("A~\xff")},
        {"plain;text", true, "plain;text"},
        {"\\q", false, ""},
        {"AB\\x4G", false, ""},
        {"AB\\", true, "AB"},    // cut off at the end: dropped
        {"AB\\x4", true, "AB"},
        {"AB\\x", true, "AB"},
    };
    for (const Case& c : cases) {
        std::string b = "x";
        EXPECT_EQ(prn_escape_decode(c.text, &b), c.ok) << c.text;
        EXPECT_EQ(b, c.bytes) << c.text;
    }
}

TEST(PrinterDefinitionFile, FaultsRefuseTheFile)
{
    PrnDefinition def{};
    const std::string head = "2\r\n0;0\r\n8;11;300;300;0;0;0;0;0\r\n1;1\r\n40;1;Start\r\n0;0;0;start\r\n";
    EXPECT_EQ(prn_def_parse((head + "IN;\r\n").data(), head.size() + 5, &def), 1);
    prn_def_free(&def);
    const std::string faulty[] = {
        head + std::string(256, 'A') + "\r\n",   // a line over 255 characters
        head,                                      // the template missing
        "2\r\n0;0\r\n8;11;300\r\n",                // a page line cut short
        "x\r\n",                                   // no section count
        "1\r\n1;1\r\n40;-1;Bad\r\n",               // a negative item count
    };
    for (const std::string& f : faulty) {
        EXPECT_EQ(prn_def_parse(f.data(), f.size(), &def), 0);
        EXPECT_EQ(def.items, nullptr);
        EXPECT_EQ(def.item_count, 0);
    }
    const std::string ok255 = head + std::string(255, 'A') + "\r\n";
    EXPECT_EQ(prn_def_parse(ok255.data(), ok255.size(), &def), 1);
    EXPECT_EQ(strlen(def.items[0].templ), 255u);
    prn_def_free(&def);
}

// ---- the table ---------------------------------------------------------------

namespace {

struct Table : Store {
    void SetUp() override
    {
        Store::SetUp();
        CreateDirectoryA("cfg", nullptr);
        CreateDirectoryA("cfg\\printers", nullptr);
        snprintf(sys_config_dir, sizeof sys_config_dir, ".\\cfg\\");
        const char* src = std::getenv("QUORLIN_SOURCE_DIR");
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\data\\lib\\", src ? src : ".");
        plot_host.message = [](const char* t) { said().push_back(t); };
        plot_host.notice = [](const char*) {};
        said().clear();
        _unlink("cfg\\prns.def");
        prn_undo_choice();
    }
    void TearDown() override
    {
        prn_undo_choice();
        prn_free_printers();
        plot_host = {};
        Store::TearDown();
    }
    static std::vector<PrinterDef> parse(const std::string& text)
    {
        std::vector<PrinterDef> v;
        prn_parse_printers(text.data(), text.size(), &v);
        return v;
    }
    void load(const std::string& text)
    {
        put_file("cfg\\prns.def", text);
        prn_load_printers();
    }
};

}   // namespace

TEST_F(Table, FileRoundTrip)
{
    std::string text =
        "# printers\r\n3;\r\n\r\n;\r\n1;x.def;copy /b %s prn; echo done\r\n0; 9;\r\n"
        "1; 2; 3; 4; 5; 6; 7; 8;\r\n265; 0; 0; 0; 0; 0; 0; 0;\r\n"
        "#comment name\r\nWindows\r\n-1;;\r\n1; 0;\r\nLast\r\n2;r.def;\r\n0; 1;\r\n255;\r\n";
    std::vector<PrinterDef> v = parse(text);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_STREQ(v[0].name, "");   // a name line ";" is an empty name
    EXPECT_STREQ(v[0].command, "copy /b %s prn; echo done");
    EXPECT_EQ(v[0].context.option_length, 9);
    EXPECT_EQ(v[0].context.option_bytes[8], 265 & 0xff);
    EXPECT_STREQ(v[1].name, "Windows");   // the "#" line was a comment
    EXPECT_EQ(v[1].driver_type, -1);
    EXPECT_EQ(v[1].to_file, 1);
    EXPECT_STREQ(v[1].document_name, "None");
    EXPECT_EQ(v[2].context.option_bytes[0], 255);
    std::string out = prn_format_printers(v.data(), (int)v.size());
    EXPECT_EQ(out.rfind("\r\n\r\n"), out.size() - 4);   // ends with an empty line
    EXPECT_NE(out.find("\r\n3;\r\n\r\n;\r\n1;x.def;copy /b %s prn; echo done\r\n0; 9;\r\n"
                       "1; 2; 3; 4; 5; 6; 7; 8;\r\n9; 0; 0; 0; 0; 0; 0; 0;\r\n"),
              std::string::npos)
        << out;
    std::vector<PrinterDef> again = parse(out);
    ASSERT_EQ(again.size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_STREQ(again[k].name, v[k].name);
        EXPECT_STREQ(again[k].command, v[k].command);
        EXPECT_EQ(again[k].context.option_length, v[k].context.option_length);
        EXPECT_EQ(memcmp(again[k].context.option_bytes, v[k].context.option_bytes, v[k].context.option_length), 0);
    }
    for (auto* list : {&v, &again})
        for (PrinterDef& p : *list) free(p.context.option_bytes);
}

TEST_F(Table, PrinterNamesReadBackWhateverTheyBeginWith)
{
    // "#1 office", a blank name and the like: each printer keeps its name,
    // and the printers after it keep theirs.
    const std::vector<std::string>& names = line_texts();
    std::vector<PrinterDef> v(names.size());
    for (size_t k = 0; k < v.size(); k++) {
        snprintf(v[k].name, sizeof v[k].name, "%s", names[k].c_str());
        v[k].driver_type = 1;
        snprintf(v[k].definition_file, sizeof v[k].definition_file, "p%d.def", (int)k);
    }
    std::vector<PrinterDef> again = parse(prn_format_printers(v.data(), (int)v.size()));
    ASSERT_EQ(again.size(), v.size());
    for (size_t k = 0; k < v.size(); k++) {
        EXPECT_STREQ(again[k].name, v[k].name);
        EXPECT_STREQ(again[k].definition_file, v[k].definition_file);
    }
    for (PrinterDef& p : again) free(p.context.option_bytes);
}

TEST_F(Table, FaultsKeepTheCompleteRecords)
{
    std::vector<PrinterDef> v = parse("3;\r\nA\r\n-1;;\r\n0; 0;\r\nB\r\n1;b.def;\r\n0; 9;\r\n1; 2; 3;\r\n");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_STREQ(v[0].name, "A");
    EXPECT_TRUE(parse("0;\r\n").empty());
    EXPECT_TRUE(parse("").empty());
}

TEST_F(Table, SavedThroughTheSafeReplacementOrReported)
{
    load("2;\r\nWin\r\n-1;;\r\n0; 0;\r\nVector\r\n1;hpgl.def;lpr %s\r\n1; 0;\r\n");
    ASSERT_EQ(prn_printer_count, 2);
    EXPECT_EQ(prn_printers[1].context.printer, &prn_printers[1]);
    snprintf(prn_printers[1].command, PRN_TEXT_SIZE, "copy %%s a;b");
    prn_save_printers(1);
    EXPECT_EQ(prn_save_printers(0), 0);
    EXPECT_EQ(prn_printers_changed, 0);
    std::string file = slurp("cfg\\prns.def");
    EXPECT_EQ(file.rfind(msg_text(MSG(6336)), 0), 0u);
    EXPECT_NE(file.find("\r\nVector\r\n1;hpgl.def;copy %s a;b\r\n1; 0;\r\n"), std::string::npos);
    // Not writable: reported with the path, the table stays and the old
    // file is whole.
    snprintf(prn_printers[0].name, PRN_TEXT_SIZE, "Renamed");
    file_safe_test_fail = FILE_SAFE_FAIL_OPEN;
    EXPECT_EQ(prn_save_printers(2), -1);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("prns.def"), std::string::npos);
    EXPECT_EQ(slurp("cfg\\prns.def"), file);
    EXPECT_STREQ(prn_printers[0].name, "Renamed");
    prn_load_printers();
    EXPECT_EQ(prn_printer_count, 2);
    EXPECT_STREQ(prn_printers[1].command, "copy %s a;b");
}

TEST_F(Table, ExtentsAndDriversBeforeAndAfterAChoice)
{
    put_file("cfg\\printers\\test.def", kDefinition);
    load("3;\r\nUnknown\r\n7;;\r\n0; 0;\r\nMissing\r\n1;nowhere.def;\r\n0; 0;\r\nTest\r\n1;test.def;\r\n0; 0;\r\n");
    int32_t v[5] = {1, 1, 1, 1, 1};
    prn_get_extents(&v[0], &v[1], &v[2], &v[3], &v[4]);
    for (int32_t x : v) EXPECT_EQ(x, 0);
    prn_move(1, 1);
    EXPECT_EQ(prn_set_pen(1, 0, 0, 0, 1), 0);
    EXPECT_EQ(prn_end_doc(), 0);
    EXPECT_EQ(prn_start_doc(8, 10), 0);
    // A type of no driver and a missing definition file cannot be chosen.
    EXPECT_EQ(prn_open_printer(&prn_printers[0]), 0);
    EXPECT_EQ(prn_ready, 0);
    EXPECT_EQ(prn_open_printer(&prn_printers[1]), 0);
    EXPECT_EQ(prn_ready, 0);
    EXPECT_EQ(prn_current, nullptr);
    EXPECT_EQ(prn_printers[1].opened, 0);
    ASSERT_EQ(prn_open_printer(&prn_printers[2]), 1);
    EXPECT_EQ(prn_printers[2].opened, 1);
    prn_get_extents(&v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_EQ(v[0], 150);
    EXPECT_EQ(v[2], (int32_t)(8.0 * 150));
    EXPECT_EQ(v[3], (int32_t)(10.0 * 150));
    EXPECT_EQ(v[4], 1);
}

TEST_F(Table, VectorPrinterToAFileAndThroughItsCommand)
{
    put_file("cfg\\printers\\test.def", kDefinition);
    // The printer table is the user's own: "-confpath" names its folder.
    snprintf(sys_conf_path, sizeof sys_conf_path, ".\\cfg\\");
    load("1;\r\nTest\r\n1;test.def;copy /b %s spooled.prn\r\n1; 0;\r\n");
    _unlink("doc_0.prn");
    _unlink("tmp.prn");
    _unlink("spooled.prn");
    ASSERT_EQ(prn_open_printer(&prn_printers[0]), 1);
    snprintf(prn_out_name, sizeof prn_out_name, "doc_0.prn");
    ASSERT_EQ(prn_start_doc(8, 10), 1);
    prn_start_page();
    prn_set_pen(3, 255, 0, 0, 2);
    prn_move(10, 20);
    prn_line(30, 1500);
    prn_end_page();
    EXPECT_EQ(prn_end_doc(), 1);
    std::string expected = bytes("\x1b*b150W\xb0\x04\x1b&l66P") + "R150" + "P2,0.508000;" + "M10,1480;" +
                           "L30,0;?0?a?";
    EXPECT_EQ(slurp("doc_0.prn"), expected);
    EXPECT_FALSE(exists("spooled.prn"));   // to a file: no command
    // Through the command: "tmp.prn", then the command with its name.
    prn_printers[0].to_file = 0;
    ASSERT_EQ(prn_start_doc(8, 10), 1);
    prn_start_page();
    prn_move(1, 2);
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_STREQ(prn_out_name, "tmp.prn");
    EXPECT_NE(slurp("spooled.prn").find("M1,1498;"), std::string::npos);
    EXPECT_FALSE(exists("tmp.prn")) << "made by this run for the command, removed after it";
    // A "tmp.prn" of the user's stays byte for byte: the command is given a
    // name of this run's own instead.
    put_file("tmp.prn", "the user's own");
    _unlink("spooled.prn");
    ASSERT_EQ(prn_start_doc(8, 10), 1);
    prn_start_page();
    prn_move(1, 2);
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_STRNE(prn_out_name, "tmp.prn");
    EXPECT_FALSE(exists(prn_out_name));
    EXPECT_NE(slurp("spooled.prn").find("M1,1498;"), std::string::npos);
    EXPECT_EQ(slurp("tmp.prn"), "the user's own");
    // ... and a command that reads "tmp.prn" itself is not run.
    _unlink("spooled.prn");
    snprintf(prn_printers[0].command, sizeof prn_printers[0].command, "copy /b tmp.prn spooled.prn");
    ASSERT_EQ(prn_start_doc(8, 10), 1);
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_FALSE(exists("spooled.prn"));
    EXPECT_EQ(slurp("tmp.prn"), "the user's own");
    ASSERT_EQ(said().size(), 1u);
    said().clear();
    _unlink("tmp.prn");
    sys_conf_path[0] = 0;
    // No command: the file stays, nothing runs; a file that cannot be made
    // is reported and no document opens.
    _unlink("spooled.prn");
    prn_printers[0].command[0] = 0;
    ASSERT_EQ(prn_start_doc(8, 10), 1);
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_TRUE(exists("tmp.prn"));
    EXPECT_FALSE(exists("spooled.prn"));
    prn_printers[0].to_file = 1;
    snprintf(prn_out_name, sizeof prn_out_name, "no\\such\\folder\\x.prn");
    EXPECT_EQ(prn_start_doc(8, 10), 0);
    EXPECT_EQ(prn_job_open, 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("x.prn"), std::string::npos);
}

TEST_F(Table, ShippedPrintersAndTheHpglDefinition)
{
    char path[SYS_DIR_SIZE];
    con_locate_file("prns.def", path, 1);   // copied from the installation
    prn_load_printers();
    ASSERT_EQ(prn_printer_count, 5);
    EXPECT_EQ(prn_printers[0].driver_type, PRN_DRIVER_WINDOWS);
    EXPECT_EQ(prn_printers[1].driver_type, PRN_DRIVER_VECTOR);
    // The raster printers: rows of PCL, 8 and 24 dot columns of ESC/P.
    const int raster[3] = {PRN_DRIVER_ROWS, PRN_DRIVER_COL8, PRN_DRIVER_COL24};
    const int32_t dpi[3][2] = {{150, 150}, {120, 72}, {180, 180}};
    for (int k = 0; k < 3; k++) {
        PrinterDef* p = &prn_printers[2 + k];
        EXPECT_EQ(p->driver_type, raster[k]);
        ASSERT_EQ(prn_open_printer(p), 1) << p->name;
        int32_t e[5];
        prn_get_extents(&e[0], &e[1], &e[2], &e[3], &e[4]);
        EXPECT_EQ(e[0], dpi[k][0]) << p->name;
        EXPECT_EQ(e[1], dpi[k][1]) << p->name;
        EXPECT_EQ(e[4], 0);
        prn_undo_choice();
    }
    ASSERT_EQ(prn_open_printer(&prn_printers[1]), 1);
    int32_t v[5];
    prn_get_extents(&v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_EQ(v[0], 1016);
    EXPECT_EQ(v[1], 1016);
    EXPECT_EQ(v[2], (int32_t)((11.69 - 0.4) * 1016));
    EXPECT_EQ(v[3], (int32_t)((8.27 - 0.4) * 1016));
    EXPECT_EQ(v[4], 1);
    // Every code of the language is there: moves and lines with y from the
    // bottom of the document, pens by number, the page feed switched off.
    PrnDefinition* def = (PrnDefinition*)prn_printers[1].context.driver_data;
    def->doc_w = 4, def->doc_h = 5;
    def->cur_x = 40, def->cur_y = 80, def->pen_number = 3;
    const char* want[8] = {"", "IN;PA;", "SP1;", "PU40,5000;", "PD40,5000;", "PU;", "PU;SP0;", "SP3;"};
    for (int c = 1; c <= 7; c++) {
        std::string s;
        prn_def_control_string(&s, c, nullptr, 0, def);
        EXPECT_EQ(s, want[c]) << c;
    }
}

// ---- pens and the primitives -------------------------------------------------------

namespace {

struct Recorded {
    std::vector<std::string> calls;
};
Recorded rec;

PrintDriver recording_driver()
{
    PrintDriver d{};
    d.move = [](PrintDriverContext*, int32_t x, int32_t y) { rec.calls.push_back("M" + std::to_string(x) + "," + std::to_string(y)); };
    d.line = [](PrintDriverContext*, int32_t x, int32_t y) { rec.calls.push_back("L" + std::to_string(x) + "," + std::to_string(y)); };
    d.pen = [](PrintDriverContext*, int32_t w, int r, int g, int b, int p) {
        char t[80];
        snprintf(t, sizeof t, "P%d:%d,%d,%d:%d", w, r, g, b, p);
        rec.calls.push_back(t);
    };
    return d;
}

}   // namespace

TEST(PrinterPens, DotsOfAWidth)
{
    EXPECT_EQ(prn_pen_dots(0.3, 300, 300), 4);
    EXPECT_EQ(prn_pen_dots(0.3, 600, 600), 7);
    EXPECT_EQ(prn_pen_dots(0.3, 300, 600), 5);
    EXPECT_EQ(prn_pen_dots(0.0009, 600, 600), 0);
    EXPECT_EQ(prn_pen_dots(10, 1016, 1016), 400);
}

TEST_F(Table, PrimitivesReachTheDriverWithPenRecords)
{
    PrinterDef fake{};
    prn_current = &fake;
    prn_ready = prn_job_open = 1;
    prn_driver = recording_driver();
    pal_default_colours(pal_colours);
    pal_colours[3] = {63, 62, 62};   // near white
    plot_pen_widths[1] = {2, 0.5};
    plot_pen_widths[4] = {3, 0.3};
    prn_pen_device[1] = 6, prn_pen_device[4] = 4;
    plot_colour_pens[2] = 7;   // colour 3 on plotter pen 7
    view_zoom_rect = {0, 0, 100, 50};
    prn_device_w = 1000, prn_device_h = 500;
    rec.calls.clear();
    plot_output_mode = 2;
    plot_pen(4);
    plot_pen(0);   // outside 1..9: pen record 1
    plot_move(0, 0);
    plot_draw(100, 50);
    plot_output_mode = 3;
    plot_pen(4);
    plot_output_mode = 0;
    const PaletteEntry& c2 = pal_colours[2];
    char second[80];
    snprintf(second, sizeof second, "P6:%d,%d,%d:0", c2.red * 255 / 63, c2.green * 255 / 63, c2.blue * 255 / 63);
    std::vector<std::string> want = {"P4:0,0,0:0", second, "M0,499", "L1000,-1", "P4:0,0,0:7"};
    EXPECT_EQ(rec.calls, want);
    prn_job_open = prn_ready = 0;
    prn_current = nullptr;
    prn_driver = {};
}

TEST(PrinterPens, WidthLabelsInTheDisplayUnit)
{
    store_test::load_messages();
    char t[64];
    prn_pen_width_text(0.254, 1, t, sizeof t);
    EXPECT_STREQ(t, "0.01");
    prn_pen_width_text(0.35, 0, t, sizeof t);
    EXPECT_STREQ(t, "0.35");
    prn_pen_width_text(0, 0, t, sizeof t);
    EXPECT_STREQ(t, msg_text(MSG(5363)));
}

TEST_F(Table, DocumentNameTooLongForTheOutputFile)
{
    std::string name(252, 'n');
    EXPECT_EQ(prn_select_printer(name.c_str(), 0), 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], msg_text(MSG(6363)));
    EXPECT_EQ(prn_ready, 0);
}

TEST(PrinterDocument, Names)
{
    char out[PRN_TEXT_SIZE];
    prn_document_name("C:\\drawings\\part.dwb", 0, out, sizeof out);
    EXPECT_STREQ(out, "part_0");
    prn_document_name("part.DWB", 1, out, sizeof out);
    EXPECT_STREQ(out, "part_1");
    prn_document_name("a/b.c.dwb.txt", 2, out, sizeof out);
    EXPECT_STREQ(out, "b.c.dwb.txt_2");
    prn_document_name("", 3, out, sizeof out);
    EXPECT_STREQ(out, "NONAME");
    prn_document_name("C:\\NONAME", 3, out, sizeof out);
    EXPECT_STREQ(out, "NONAME");
}

TEST_F(Table, LayoutOnOnePageWorksOnCopies)
{
    drw_values[DRW_VAL_SCALE] = 0.995;
    PrnDrawing d{0.995, {100, 50}};
    double paper[2] = {200, 280}, print[2] = {199.999, 279.999};
    PrnLayout L{};
    ASSERT_EQ(prn_page_layout(0, 0, paper, print, 1, &L, 0, &d), 1);
    EXPECT_DOUBLE_EQ(d.scale, 1);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SCALE], 0.995);
    EXPECT_DOUBLE_EQ(L.used[0], 100);
    EXPECT_DOUBLE_EQ(L.used[1], 50);
    EXPECT_DOUBLE_EQ(L.page[0], 100);
    EXPECT_EQ(L.across * L.down, 1);
    EXPECT_DOUBLE_EQ(L.multiplier, 1);
    // A wide window on portrait paper turns; one that fits either way does
    // not (the turn is undone).
    EXPECT_EQ(L.rotate, 0);
    PrnDrawing big{1, {250, 150}};
    ASSERT_EQ(prn_page_layout(0, 0, paper, print, 1, &L, 0, &big), 1);
    EXPECT_EQ(L.rotate, 1);
    // Fitted: the window widened to the print size's aspect, the dash
    // multiplier world length per paper length.
    PrnDrawing sq{2, {100, 100}};
    ASSERT_EQ(prn_page_layout(0, 1, paper, print, 1, &L, 0, &sq), 1);
    EXPECT_EQ(L.rotate, 1);   // a square window counts as lying differently
    EXPECT_NEAR((L.window.x1 - L.window.x0) / (L.window.y1 - L.window.y0), 279.999 / 199.999, 1e-9);
    EXPECT_DOUBLE_EQ(L.used[0], 279.999);
    EXPECT_NEAR(L.multiplier, (L.window.x1 - L.window.x0) / 279.999 * 2, 1e-12);
    drw_values[DRW_VAL_SCALE] = 1;
}

// ---- the Windows printer ------------------------------------------------------------

namespace {

// The prefix has the PostScript printer as its default printer only while
// these tests run (its jobs appended to jobs.ps here).
struct DefaultPrinter : ::testing::Environment {
    void SetUp() override
    {
        const char* dir = std::getenv("QUORLIN_TEST_DIR");
        std::string unix_dir = dir ? dir : ".";
        if (unix_dir.size() > 2 && unix_dir[1] == ':') unix_dir = unix_dir.substr(2);
        for (char& c : unix_dir)
            if (c == '\\') c = '/';
        ASSERT_EQ(wine_test_printer_add(("|cat >> " + unix_dir + "/jobs.ps").c_str(),
                                        "Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows\\wineps.drv"),
                  0);
    }
    void TearDown() override { wine_test_printer_remove(); }
};
::testing::Environment* const default_printer = ::testing::AddGlobalTestEnvironment(new DefaultPrinter);

std::string jobs() { return slurp("jobs.ps"); }

// The dialog answered as a user confirming the default printer.
int answer_ok(void* p)
{
    PRINTDLGA* pd = (PRINTDLGA*)p;
    pd->Flags |= PD_RETURNDEFAULT;
    return PrintDlgA(pd);
}

int answer_cancel(void*) { return 0; }

// Jobs reach the file through the spooler's pipe: waits until the count is
// reached (or a while has passed).
std::string jobs_when(int titles)
{
    for (int i = 0; i < 100 && count_of(jobs(), "%%Title:") < titles; i++) Sleep(50);
    return jobs();
}

struct WinPrinter : Table {
    void SetUp() override
    {
        Table::SetUp();
        _unlink("jobs.ps");
        win_print_dialog_hook = nullptr;
        win_print_docs_started = 0;
    }
    void TearDown() override
    {
        if (win_print_dc) win_print_abort_doc();
        win_print_dialog_hook = nullptr;
        Table::TearDown();
    }
};

}   // namespace

TEST_F(WinPrinter, DocumentOfTheDefaultPrinter)
{
    ASSERT_EQ(win_print_begin_doc(nullptr, "part_0", 1), 1);
    int32_t c[4];
    EXPECT_EQ(win_print_device_caps(&c[0], &c[1], &c[2], &c[3]), 3358);
    EXPECT_EQ(c[0], 300);
    EXPECT_EQ(c[1], 300);
    EXPECT_EQ(c[2], 2329);
    win_print_start_page();
    win_print_set_pen(prn_pen_dots(0.3, c[0], c[1]), 0, 0, 0);
    win_print_move_to(100, 200);
    win_print_line_to(1281, 200);
    win_print_end_page();
    EXPECT_EQ(win_print_end_doc(), 1);
    EXPECT_EQ(win_print_dc, nullptr);
    std::string j = jobs_when(1);
    EXPECT_NE(j.find("%%Title: part_0"), std::string::npos) << j;
    EXPECT_NE(j.find("%%Pages: 1"), std::string::npos);
    EXPECT_NE(j.find("4 setlinewidth"), std::string::npos);
    EXPECT_NE(j.find("100 200 moveto"), std::string::npos);
    EXPECT_NE(j.find("1281 200 lineto"), std::string::npos);
    EXPECT_EQ(win_print_end_doc(), 0);   // no document: a failure, not a crash
}

TEST_F(WinPrinter, SlotsStartOneDocumentAndSetupAbortsTheFirst)
{
    load("1;\r\nWindows\r\n-1;;\r\n0; 0;\r\n");
    PrinterDef* p = &prn_printers[0];
    snprintf(p->document_name, PRN_TEXT_SIZE, "once_0");
    ASSERT_EQ(prn_open_printer(p), 1);
    EXPECT_EQ(win_print_docs_started, 1);
    int32_t v[5];
    prn_get_extents(&v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_EQ(v[2], 2329);
    EXPECT_EQ(v[4], 0);
    ASSERT_EQ(prn_start_doc(8, 11), 1);
    EXPECT_EQ(win_print_docs_started, 1);   // the chooser's document is used
    prn_start_page();
    prn_move(1, 1);
    prn_line(100, 1);
    prn_end_page();
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_EQ(count_of(jobs_when(1), "%%Title: once_0"), 1);
    // Setup twice: each aborts the document started before it.
    _unlink("jobs.ps");
    snprintf(p->document_name, PRN_TEXT_SIZE, "setup_1");
    ASSERT_EQ(prn_open_printer(p), 1);
    win_print_dialog_hook = answer_ok;
    EXPECT_EQ(prn_driver.setup(&p->context), 1);
    EXPECT_EQ(prn_driver.setup(&p->context), 1);
    EXPECT_EQ(win_print_docs_started, 4);
    ASSERT_EQ(prn_start_doc(8, 11), 1);
    prn_start_page();
    prn_end_page();
    EXPECT_EQ(prn_end_doc(), 1);
    EXPECT_EQ(count_of(jobs_when(1), "%%Title:"), 1);
    // A cancelled dialog leaves no document; so does undoing a choice.
    ASSERT_EQ(prn_open_printer(p), 1);
    EXPECT_NE(win_print_dc, nullptr);
    win_print_dialog_hook = answer_cancel;
    EXPECT_EQ(prn_driver.setup(&p->context), 0);
    EXPECT_EQ(win_print_dc, nullptr);
    win_print_dialog_hook = nullptr;
    ASSERT_EQ(prn_open_printer(p), 1);
    EXPECT_NE(win_print_dc, nullptr);
    prn_abort_doc();   // given up before the document printed anything
    EXPECT_EQ(win_print_dc, nullptr);
    ASSERT_EQ(prn_open_printer(p), 1);
    prn_undo_choice();
    EXPECT_EQ(win_print_dc, nullptr);
    EXPECT_EQ(prn_ready, 0);
}

TEST_F(WinPrinter, TallSheetOnTwoPagesWithoutChangingTheDrawing)
{
    // A 190 x 560 mm sheet at 1:1 on the 300 dpi page: two pages down.
    drw_values[DRW_VAL_SCALE] = 0.995;
    drw_values[DRW_VAL_SHEET_W] = 190, drw_values[DRW_VAL_SHEET_H] = 560;
    EntityRecord dashed = line(10, 10, 180, 550, 2);
    dashed.line_type = 2;
    store(dashed);
    store(line(20, 20, 120, 20, 1));
    int before = list_length(ent_list_head);
    drw_modified = 0;
    for (int k = 1; k <= 9; k++) plot_pen_widths[k] = {k, 0.3};
    ASSERT_EQ(win_print_begin_doc(nullptr, "tall_0", 1), 1);
    int32_t c[4];
    win_print_device_caps(&c[0], &c[1], &c[2], &c[3]);
    double paper[2] = {c[2] * 25.4 / c[0], c[3] * 25.4 / c[1]};
    double print[2] = {190, paper[1] - 0.001};
    PrnDrawing d{0.995, {190, 560}};
    PrnLayout L{};
    int asked[2] = {0, 0};
    static int* seen;
    seen = asked;
    prn_pages_answer = [](int across, int down) {
        seen[0] = across, seen[1] = down;
        return 4;
    };
    int r = prn_page_layout(0, 0, paper, print, 1, &L, 0, &d);
    prn_pages_answer = nullptr;
    ASSERT_EQ(r, 1);
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 2);
    EXPECT_EQ(L.rotate, 0);
    EXPECT_NEAR(L.page[1], print[1], 1e-9);
    ViewWindow view = view_zoom_rect;
    prn_print_pages(0, L, c[0], c[1], c[2], c[3], 0);
    EXPECT_EQ(win_print_end_doc(), 1);
    std::string j = jobs_when(1);
    EXPECT_NE(j.find("%%Title: tall_0"), std::string::npos);
    EXPECT_NE(j.find("%%Pages: 2"), std::string::npos) << j.substr(0, 2000);
    EXPECT_NE(j.find("4 setlinewidth"), std::string::npos);
    // The drawing and the view as they were: no dash pieces left, the scale
    // and the modified flag kept.
    EXPECT_EQ(list_length(ent_list_head), before);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SCALE], 0.995);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_EQ(plot_output_mode, 0);
    EXPECT_EQ(scr_to_screen, 1);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x1, view.x1);
    // The second page holds the upper part: the dashed line goes on there
    // (pieces after the second "showpage"-ended page start).
    size_t second = j.find("%%Page: 2");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(j.find("lineto", second), std::string::npos);
    drw_values[DRW_VAL_SCALE] = 1;
    drw_values[DRW_VAL_SHEET_W] = 420, drw_values[DRW_VAL_SHEET_H] = 297;
    for (int k = 1; k <= 9; k++) plot_pen_widths[k] = {k, 0};
}
