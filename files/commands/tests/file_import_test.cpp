// The batch conversion: the pattern rule, the readers' command lines and
// the words they arrive as, and conversion runs over folders with the
// stand-in readers started as real child processes (a folder name with
// blanks, failing and silent readers, existing and read-only outputs).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "files/commands/file_import.h"
#include "files/commands/tests/file_test_files.h"
#include "files/dwb/dwb_convert.h"
#include "core/con_reader.h"
#include "draft2d/tests/dialog_user.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"

namespace {

using file_test::bytes_of;
using file_test::env;
using file_test::put;

// True for a folder as well as a file, since only the lookup of the attributes has to succeed.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> words(const std::string& line) { return imp_command_words(line.c_str()); }

// A name is cut at its dot and takes the extension of the previous pattern: "a.b*" after "*.dxf"
// loses ".b*" and becomes "a.dxf". After "all", which has no dot, there is no extension to add, so
// "*.dwb" leaves just "*". An empty name and a name with a folder in it are refused, each with its
// own message number.
TEST(ImportPattern, TheTypedNameKeepsTheExtensionOfThePatternBefore)
{
    struct Case {
        const char* typed;
        const char* previous;
        int refused;
        const char* result;
    } cases[] = {
        {"ab*", "*.dxf", 0, "ab*.dxf"},
        {"ab*.txt", "*.dxf", 0, "ab*.dxf"},
        {"a.b*", "*.dxf", 0, "a.dxf"},
        {"x?", "*.igs", 0, "x?.igs"},
        {"*.dwb", "all", 0, "*"},
        {"", "*.dxf", MSG(2903), nullptr},
        {"dir\\*", "*.dxf", MSG(2850), nullptr},
        {"c:\\x\\*.dxf", "*.dxf", MSG(2850), nullptr},
    };
    for (const Case& c : cases) {
        // The preset text shows that a refusal leaves the caller's buffer as it was; those rows
        // have a null result.
        char out[IMP_PATTERN_MAX + 1] = "unchanged";
        EXPECT_EQ(imp_pattern_apply(c.typed, c.previous, out), c.refused) << c.typed;
        EXPECT_STREQ(out, c.result ? c.result : "unchanged") << c.typed;
    }
    // Longer than the pattern is held: refused, not cut.
    std::string long_one(IMP_PATTERN_MAX - 3, 'a');
    char out[IMP_PATTERN_MAX + 1] = "";
    // The typed text alone would fit with two characters to spare, but ".dxf" takes it to
    // IMP_PATTERN_MAX + 2.
    EXPECT_EQ(imp_pattern_apply((long_one + "*").c_str(), "*.dxf", out), MSG(2850));
    std::string full(IMP_PATTERN_MAX, 'a');
    EXPECT_EQ(imp_pattern_apply((full + "x").c_str(), "*", out), MSG(2850));
    // Exactly IMP_PATTERN_MAX characters are still accepted, the last byte of the buffer being the
    // terminator; the line before had one more and was refused.
    EXPECT_EQ(imp_pattern_apply(full.c_str(), "*", out), 0);
    EXPECT_EQ(out, full);
}

// Each command is built as one line and split again by words(), so the quoting and the splitting
// are checked together: a path with blanks must come back as a single word.
TEST(ImportCommand, TheReaderGetsItsOptionsAsSeparateWordsAndPathsWithBlanksWhole)
{
    ImportOptions o = {};
    EXPECT_EQ(words(imp_dxf_command("p", "T\\a.b.dwb", "S\\a.b.dxf", o)),
              (std::vector<std::string>{"p", "-o", "T\\a.b.dwb", "-s", "S\\a.b.dxf"}));
    o.block_mode = 2;
    EXPECT_EQ(words(imp_dxf_command("p", "T\\a.bkb", "S\\a.dxf", o)),
              (std::vector<std::string>{"p", "-o", "T\\a.bkb", "-bc", "-s", "S\\a.dxf"}));
    // Cleared so that the block mode set above adds no "-bc" to the next command.
    o = {};
    o.dialect = 3;
    // This dialect puts three words in the line, the last of them empty. The empty word must
    // survive the split, or the reader would take "-s" in its place.
    EXPECT_EQ(words(imp_dxf_command("p", "o", "i", o)),
              (std::vector<std::string>{"p", "-o", "o", "-versacad", "0.18", "", "-s", "i"}));
    o = {};
    o.dialect = 1;
    o.units_mode = 2;
    o.block_mode = 1;
    o.no_colours = 1;
    o.use_p_file = 1;
    std::snprintf(o.p_file, sizeof o.p_file, "c:\\my set\\p.dwb");
    EXPECT_EQ(words(imp_dxf_command("c:\\pro gram\\dxfin.exe", "c:\\t t\\a.bkb", "c:\\s s\\a.dxf", o)),
              (std::vector<std::string>{"c:\\pro gram\\dxfin.exe", "-o", "c:\\t t\\a.bkb", "-p",
                                        "c:\\my set\\p.dwb", "-mi", "-b", "-d1", "-ncol", "-s", "c:\\s s\\a.dxf"}));
    o.use_p_file = 0;
    // p_file still holds its path here. Word 3 is the first one after the output name, where "-p"
    // stood before, so finding "-mi" there shows that both "-p" and its path are gone.
    EXPECT_EQ(words(imp_dxf_command("p", "o", "i", o))[3], "-mi") << "p_file is passed only when chosen";
    EXPECT_EQ(words(imp_iges_command("p", "T\\a.dwb", "S 1\\a.igs")),
              (std::vector<std::string>{"p", "-o", "T\\a.dwb", "S 1\\a.igs"}));

    // At most sixteen words after the program; nothing for an empty line.
    std::string many = "p";
    for (int i = 0; i < 20; ++i)
        many += " w" + std::to_string(i);
    // Of w0 to w19 only w0 to w15 are kept; with the program that makes 17 words, and the rest are
    // dropped.
    std::vector<std::string> w = words(many);
    ASSERT_EQ(w.size(), 17u);
    EXPECT_EQ(w.back(), "w15");
    EXPECT_TRUE(words("").empty());
    EXPECT_EQ(imp_run_command(""), -1);
}

// Runs imp_convert_run against real folders and child processes. The callbacks are static
// functions without an object, so the scripted answers and the collected status texts are static
// too and outlive a single test; SetUp resets the counters and the texts, while answers keeps its
// old values until a test sets them.
class ImportRuns : public ::testing::Test {
protected:
    std::string source, target;
    ImportOptions options = {};
    static int answers[8], answer_count, asked;
    static std::vector<std::string> shown;

    // Plays the user at the overwrite question: gives the scripted answers in turn, then 1 once
    // they run out. Counting goes on past the script, so asked is the true number of questions.
    static int answer(const char*, int)
    {
        int a = asked < answer_count ? answers[asked] : 1;
        ++asked;
        return a;
    }
    // Uses answers[0] without counting, so it does not disturb the script of the overwrite
    // questions.
    static int read_only_answer(const char*) { return answers[0]; }
    static void status(const char* t) { shown.push_back(t); }

    void SetUp() override
    {
        std::string base = env("QUORLIN_TEST_DIR") + "\\import\\";
        CreateDirectoryA(base.c_str(), nullptr);
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        // The blank in both folder names makes each run pass paths with blanks to the child
        // process.
        source = base + t->name() + " source";
        target = base + t->name() + " target";
        CreateDirectoryA(source.c_str(), nullptr);
        CreateDirectoryA(target.c_str(), nullptr);
        std::snprintf(sys_bin_dir, sizeof sys_bin_dir, "%s\\files\\commands\\tests\\bin\\",
                      env("QUORLIN_BINARY_DIR").c_str());
        // The logs lie in the working folder, so those of an earlier test would otherwise be read
        // as runs of this one.
        std::remove("dxfin_runs.txt");
        std::remove("igesin_runs.txt");
        asked = answer_count = 0;
        shown.clear();
        sys_go_on = 1;
        inp_back = inp_break = 0;
    }

    // Source goes in without a closing backslash and target with one. The run holds a pointer to
    // the fixture's options, so a test must set them before it calls imp_convert_run.
    ImportRun run_of(int kind, std::vector<std::string> files)
    {
        ImportRun r = {};
        r.kind = kind;
        r.options = &options;
        r.source = source;
        r.target = target + "\\";
        r.files = std::move(files);
        r.ask_overwrite = answer;
        r.ask_read_only = read_only_answer;
        r.status = status;
        return r;
    }
    // The runs' words without "-e" and the report's path, which must lie in
    // a folder of the run's own (gone after it), not the working folder.
    std::string runs(const char* program)
    {
        std::istringstream in(bytes_of(std::string(program) + "_runs.txt"));
        std::string out;
        for (std::string line; std::getline(in, line);) {
            size_t e = line.find("|-e|");
            if (e == std::string::npos) {
                ADD_FAILURE() << "no report file named: " << line;
                out += line + "\n";
                continue;
            }
            // e + 4 steps over "|-e|" to the start of the path. Another word must follow the path,
            // as the rest of the line is taken from the bar found here.
            size_t end = line.find('|', e + 4);
            std::string report = line.substr(e + 4, end - e - 4);
            EXPECT_EQ(report.substr(report.size() - 4), "\\err") << report;
            EXPECT_EQ(GetFileAttributesA(report.substr(0, report.size() - 4).c_str()), INVALID_FILE_ATTRIBUTES)
                << "the report's folder is removed: " << report;
            out += line.substr(0, e) + line.substr(end) + "\n";
        }
        return out;
    }
};
int ImportRuns::answers[8], ImportRuns::answer_count, ImportRuns::asked;
std::vector<std::string> ImportRuns::shown;

TEST_F(ImportRuns, EachFileIsReadUnderItsBaseNameAndFailuresAreNamedAndCounted)
{
    // The build's catalogue, so that the texts compared below are the real ones.
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
    // An empty text would be found in any string, and the checks for the failure messages below
    // would then prove nothing.
    ASSERT_NE(msg_text(MSG(7590))[0], 0);
    put(source + "\\a.b.dxf", "WRITEdrawing a.b");
    put(source + "\\fails.dxf", "anything");
    put(source + "\\silent.dxf", "EMPTY");
    ImportRun r = run_of(CONV_DXF_IN, {"a.b.dxf", "fails.dxf", "silent.dxf"});
    // The result is 1 although two of the three files fail; failures show only in r.failed and in
    // the status texts.
    EXPECT_EQ(imp_convert_run(&r), 1);
    EXPECT_EQ(bytes_of(target + "\\a.b.dwb"), "drawing a.b");
    EXPECT_FALSE(exists(target + "\\fails.dwb"));
    EXPECT_EQ(r.converted, 1);
    EXPECT_EQ(r.failed, 2);
    std::string program = std::string(sys_bin_dir) + "dxfin.exe";
    // All three readers were started, in the order of the list, so a failure does not end the run.
    // Only the last extension is replaced: "a.b.dxf" gives "a.b.dwb".
    EXPECT_EQ(runs("dxfin"), "|-o|" + target + "\\a.b.dwb|-s|" + source + "\\a.b.dxf\n" +
                                  "|-o|" + target + "\\fails.dwb|-s|" + source + "\\fails.dxf\n" +
                                  "|-o|" + target + "\\silent.dwb|-s|" + source + "\\silent.dxf\n");
    std::string all;
    for (const std::string& s : shown)
        all += s + "\n";
    char first[200];
    // Progress names the file by position, total and base name, here 1 of 3 and "a.b"; a failure
    // message gives the full source path with its extension.
    std::snprintf(first, sizeof first, msg_text(MSG(3499)), 1, 3, "a.b");
    EXPECT_NE(all.find(first), std::string::npos) << all;
    for (const char* name : {"fails.dxf", "silent.dxf"}) {
        char line[400];
        std::snprintf(line, sizeof line, msg_text(MSG(7590)), (source + "\\" + name).c_str());
        EXPECT_NE(all.find(line), std::string::npos) << all;
    }
    // The status line goes back to one blank.
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), " ");
}

TEST_F(ImportRuns, BlockModeAndIgesWriteTheirOwnOutputNames)
{
    put(source + "\\a.dxf", "WRITEblocks");
    options.block_mode = 2;
    ImportRun r = run_of(CONV_DXF_IN, {"a.dxf"});
    imp_convert_run(&r);
    EXPECT_EQ(runs("dxfin"), "|-o|" + target + "\\a.bkb|-bc|-s|" + source + "\\a.dxf\n");
    EXPECT_EQ(bytes_of(target + "\\a.bkb"), "blocks");

    put(source + "\\a.igs", "WRITEiges");
    // The options still hold block mode 2, yet the IGES run writes a .dwb and passes no "-bc":
    // that mode counts for DXF only.
    ImportRun g = run_of(CONV_IGES_IN, {"a.igs"});
    imp_convert_run(&g);
    EXPECT_EQ(runs("igesin"), "|-o|" + target + "\\a.dwb|" + source + "\\a.igs\n");
    EXPECT_EQ(g.converted, 1);
}

// Answer 2 covers all later files, so one question is asked and all three are replaced. Answer -1
// skips x only; y and z are asked about again and get 1, which makes three questions. Answer 0
// ends the run at x and leaves all three old.
TEST_F(ImportRuns, OverwriteAllAsksOnceAndSkipAsksAgainAtTheNextExistingOutput)
{
    struct Case {
        int first_answer;
        int questions;
        const char* outputs;   // what each of x, y, z holds after the run
    } cases[] = {
        {2, 1, "new new new"},
        {-1, 3, "old new new"},
        {0, 1, "old old old"},
    };
    for (const Case& c : cases) {
        // Inputs and old outputs are written afresh for each case, since the case before may have
        // replaced them.
        for (const char* n : {"x", "y", "z"}) {
            put(source + "\\" + n + ".dxf", "WRITEnew");
            put(target + "\\" + n + ".dwb", "old");
        }
        answers[0] = c.first_answer;
        answers[1] = answers[2] = 1;
        answer_count = 3;
        asked = 0;
        ImportRun r = run_of(CONV_DXF_IN, {"x.dxf", "y.dxf", "z.dxf"});
        imp_convert_run(&r);
        EXPECT_EQ(asked, c.questions) << c.first_answer;
        std::string got = bytes_of(target + "\\x.dwb") + " " + bytes_of(target + "\\y.dwb") + " " +
                          bytes_of(target + "\\z.dwb");
        EXPECT_EQ(got, c.outputs) << c.first_answer;
    }
}

TEST_F(ImportRuns, AReadOnlyOutputRunsTheReaderOnlyWhenTheUserSaysSo)
{
    put(source + "\\r.dxf", "WRITEnew");
    for (int go : {0, 1}) {
        std::string out = target + "\\r.dwb";
        // The file must be writable before put can replace it. On the first pass it may not exist
        // yet, and the failed call does no harm.
        SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
        put(out, "old");
        SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_READONLY);
        // Without this the log could stem from an earlier pass, and its existence would say
        // nothing about the present one.
        std::remove("dxfin_runs.txt");
        answers[0] = go;
        ImportRun r = run_of(CONV_DXF_IN, {"r.dxf"});
        imp_convert_run(&r);
        EXPECT_EQ(exists("dxfin_runs.txt"), go == 1);
        // Leaves the file writable, so that the next pass or a later run of the tests can replace
        // it.
        SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ImportRuns, ABareProgramNameIsNeverTakenFromTheCurrentDirectory)
{
    // A reader lying in the current directory, none in the program directory.
    std::string stub = env("QUORLIN_BINARY_DIR") + "\\files\\commands\\tests\\bin\\dxfin.exe";
    ASSERT_TRUE(CopyFileA(stub.c_str(), "dxfin.exe", FALSE));
    // The source folder holds no reader, so the copy in the current directory is the only
    // dxfin.exe within reach of a careless search. SetUp puts the directory back for the next
    // test.
    std::snprintf(sys_bin_dir, sizeof sys_bin_dir, "%s\\", source.c_str());
    std::string found;
    EXPECT_EQ(file_search_path("dxfin", &found), 0) << found;
    put(source + "\\a.dxf", "WRITEx");
    ImportRun r = run_of(CONV_DXF_IN, {"a.dxf"});
    imp_convert_run(&r);
    EXPECT_FALSE(exists("dxfin_runs.txt"));
    EXPECT_EQ(r.failed, 1);
    // Removed so that the copy does not lie in the working folder of later tests.
    DeleteFileA("dxfin.exe");
    // The search path itself is searched.
    EXPECT_EQ(file_search_path("cmd", &found), 1);
}

class ImportOptionsDialog : public ScreenInput {};

TEST_F(ImportOptionsDialog, BackKeepsTheClickedValuesAndAnEmptySettingsDrawingIsNotUsed)
{
    ImportOptions o = {};
    sys_go_on = 1;
    inp_back = inp_break = 0;
    {
        // The clicks are prepared before the dialog opens, because imp_options_dialog returns only
        // when the dialog is closed. The inner block ends the user's lifetime before the values
        // are checked.
        User user([] {
            Shown d = dialog_where([](DialogForm* f) {
                return f && form_text(f).find(msg_text(MSG(3467))) != std::string::npos;
            });
            click_item(d, item_of(d.form, DLG_RADIO, msg_text(MSG(3475))));
            click_item(d, item_of(d.form, DLG_RADIO, msg_text(MSG(3471))));
            click_item(d, item_of(d.form, DLG_CHECK, msg_text(MSG(3482))));
            press(d, msg_text(MSG(2839)));
        });
        // The dialog gets pointers straight into o, so what was clicked can be read there even
        // though the dialog was left by going back.
        imp_options_dialog(o.p_file, &o.dialect, &o.block_mode, &o.units_mode, &o.use_p_file, &o.no_colours);
    }
    EXPECT_EQ(o.block_mode, 2);
    EXPECT_EQ(o.dialect, 3);
    // p_file is still empty from the cleared options, and without a name the choice must come back
    // as 0.
    EXPECT_EQ(o.use_p_file, 0) << "no settings drawing was chosen";
    // Going back is reported through the globals: sys_go_on falls to 0 and inp_back is set, while
    // inp_break stays 0, which keeps it apart from a break.
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(inp_break, 0);
}

} // namespace
