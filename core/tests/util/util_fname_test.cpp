/*
 * Checks how typed file names are completed, refused and folded in case. The fio_check functions
 * rewrite the name in the caller's buffer, adding a directory and an ending, and return 1 or 0;
 * for drawings and blocks they also report through globals such as fio_drawing_kind and
 * fio_drawing_file_mode. Directories, modes, language and case rule are globals as well, so the
 * fixture sets the common ones before a test and a test that sets others clears them itself. The
 * last tests call the helpers for case, bare names and binary names directly.
 */
#include "core/util_fname.h"

#include <direct.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/sys_paths.h"
#include "core/sys_start.h"

namespace {

class NameChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(sys_drawing_dir, "d:\\draw\\");
        sys_drawing_dir1[0] = 0;
        std::strcpy(sys_drawing_dir2, "e:\\two\\");
        std::strcpy(sys_block_dir, "d:\\blk\\");
        std::strcpy(sys_symbol_dir, "d:\\sym\\");
        std::strcpy(sys_plot_dir, "d:\\plot\\");
        // Three different modes, so that the mode reported afterwards tells which of the three
        // drawing directories was chosen.
        sys_drawing_mode = 0600;
        sys_drawing_mode1 = 0640;
        sys_drawing_mode2 = 0644;
        name_case_mode = 0;
        sys_lang = 1;
        // Stays -1 when a check picks no drawing directory, which the dollar-name test relies on.
        fio_drawing_file_mode = -1;
    }
    void TearDown() override
    {
        name_case_mode = 0;
        sys_lang = 0;
    }
    // Works on a copy because fn changes its argument. A name longer than the buffer would be cut
    // here, so the length test fills its buffer itself.
    static std::string check(int (*fn)(char*, int), const char* typed, int flag, int* result)
    {
        char name[FIO_NAME_SIZE];
        std::snprintf(name, sizeof name, "%s", typed);
        *result = fn(name, flag);
        return name;
    }
};

TEST_F(NameChecks, DrawingNamesAreCompleted)
{
    int r = 0;
    EXPECT_EQ(check(fio_check_drawing_name, "part7", 1, &r), "d:\\draw\\part7.dwb");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(fio_drawing_kind, 0);
    EXPECT_EQ(fio_drawing_file_mode, 0600);
    EXPECT_EQ(check(fio_check_drawing_name, "Part7.DXF", 0, &r), "d:\\draw\\part7.dxf");
    EXPECT_EQ(fio_drawing_kind, 3);
    // The name is completed with the directory even though its ending is refused.
    EXPECT_EQ(check(fio_check_drawing_name, "part7.txt", 0, &r), "d:\\draw\\part7.txt");
    EXPECT_EQ(r, 0);
    // A name with a directory of its own gets none added; its slashes become backslashes.
    EXPECT_EQ(check(fio_check_drawing_name, "c:/x/part7.igs", 1, &r), "c:\\x\\part7.igs");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(fio_drawing_kind, 4);
    // A leading "#" selects sys_drawing_dir2 and its mode, and is dropped from the name.
    EXPECT_EQ(check(fio_check_drawing_name, "#p", 1, &r), "e:\\two\\p.dwb");
    EXPECT_EQ(fio_drawing_file_mode, 0644);
}

TEST_F(NameChecks, EmptyAlternateDirectoryIsTheCurrentOne)
{
    char cwd[200];
    ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
    // The root of a drive already ends in a backslash, other directories need one added.
    std::string expect = std::string(cwd) + (cwd[std::strlen(cwd) - 1] == '\\' ? "" : "\\") + "part7.dwb";
    int r = 0;
    std::string got = check(fio_check_drawing_name, "@part7", 1, &r);
    // In a deeper working directory the text is not compared; result and mode must hold all the
    // same.
    if (std::strlen(cwd) <= 79)
        EXPECT_EQ(got, expect);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(fio_drawing_file_mode, 0640);
}

TEST_F(NameChecks, RefusedNames)
{
    int r = 1;
    for (const char* typed : {"my part.dwb", "p*.dwb", "a>b", ".dwb", "", "d:\\x\\", "a?.dwb"}) {
        check(fio_check_drawing_name, typed, 0, &r);
        EXPECT_EQ(r, 0) << typed;
    }
    // A blank is refused in the bare name but accepted in the directory part.
    EXPECT_EQ(check(fio_check_drawing_name, "c:\\my dir\\plan", 0, &r), "c:\\my dir\\plan.dwb");
    EXPECT_EQ(r, 1);
}

TEST_F(NameChecks, DollarNamesKeepTheirDirectoryOnlyForDrawings)
{
    int r = 0;
    // With "$" in a drawing name the "@" is kept as typed, and just the ending is added; a block
    // name still gets its directory.
    EXPECT_EQ(check(fio_check_drawing_name, "@a$b", 1, &r), "@a$b.dwb");
    EXPECT_EQ(fio_drawing_file_mode, -1);
    EXPECT_EQ(check(fio_check_block_name, "a$b", 1, &r), "d:\\blk\\a$b.bkb");
    EXPECT_EQ(fio_block_kind, 0);
}

TEST_F(NameChecks, OtherKinds)
{
    int r = 0;
    // The leading ".\" stands for the current directory: it is dropped, and sys_symbol_dir is not
    // put in its place.
    EXPECT_EQ(check(fio_check_symbol_name, ".\\x.sym", 0, &r), "x.sym");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(check(fio_check_block_name, "b.bka", 1, &r), "d:\\blk\\b.bka");
    EXPECT_EQ(fio_block_kind, 1);
    char plot[FIO_NAME_SIZE] = "out";
    EXPECT_EQ(fio_check_plot_name(plot), 1);
    EXPECT_STREQ(plot, "d:\\plot\\out.plt");
    char part[FIO_NAME_SIZE] = "bearing";
    sys_part_dir[0] = 0;
    EXPECT_EQ(fio_check_part_name(part, 2), 1);
    EXPECT_STREQ(part, "bearing.pdt");
    char glm[FIO_NAME_SIZE] = "panel.dwb";
    EXPECT_EQ(fio_check_glm_name(glm), 0);
}

TEST_F(NameChecks, TemplatesAndMacrosAreLookedUp)
{
    _mkdir("conf");
    _mkdir("mac1");
    _mkdir("mac2");
    std::strcpy(sys_config_dir, "conf\\");
    std::strcpy(sys_macro_dir, "mac1\\");
    std::strcpy(sys_macro_dir1, "mac2\\");
    if (FILE* f = std::fopen("mac2\\run.mcr", "wb"))
        std::fclose(f);
    int r = 0;
    // With flag 0 the configuration directory is added although no parts.ims exists there; with
    // flag 1 the name stays without a directory.
    EXPECT_EQ(check(fio_check_ims_name, "parts", 0, &r), "conf\\parts.ims");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(check(fio_check_ims_name, "parts", 1, &r), "parts.ims");
    // run.mcr exists in mac2 alone, so flag 0 finds it there, while flag 1 names mac1 without
    // looking. "go" is in neither folder and falls back to mac1.
    EXPECT_EQ(check(fio_check_macro_name, "run", 0, &r), "mac2\\run.mcr");
    EXPECT_EQ(check(fio_check_macro_name, "run", 1, &r), "mac1\\run.mcr");
    EXPECT_EQ(check(fio_check_macro_name, "go", 0, &r), "mac1\\go.mcr");
    EXPECT_EQ(check(fio_check_macro_name, "d\\go", 0, &r), "d\\go.mcr");
    EXPECT_EQ(r, 1);
    // SetUp does not touch these three, so they would otherwise carry over into later tests.
    sys_config_dir[0] = sys_macro_dir[0] = sys_macro_dir1[0] = 0;
}

TEST_F(NameChecks, TooLongResultsAreRefusedNotCut)
{
    std::string typed(FIO_NAME_MAX - 3, 'a');     // ".dwb" would pass 179
    char name[FIO_NAME_SIZE];
    std::strcpy(name, typed.c_str());
    EXPECT_EQ(fio_check_drawing_name(name, 0), 0);
    EXPECT_EQ(std::strlen(name), typed.size());
    // With FIO_NAME_MAX at 179 this is 171 characters, 175 with the ending; the 8 of "d:\draw\"
    // would make 183.
    std::string with_dir(FIO_NAME_MAX - 8, 'b');
    std::strcpy(name, (with_dir + ".dwb").c_str());   // the directory would not fit
    EXPECT_EQ(fio_check_drawing_name(name, 0), 0);
    EXPECT_EQ(std::strlen(name), with_dir.size() + 4);
}

TEST_F(NameChecks, CaseFolding)
{
    struct Case {
        // Mode 0 changes nothing, 1 lowers, 2 raises, and 3 lowers with flag 1 but raises with
        // flag 0. A raised name keeps ".dwb" in small letters, ".txt" is raised along with it, and
        // the directory part is left alone.
        int mode;
        int flag;
        const char* in;
        const char* out;
    } cases[] = {
        {2, 1, "plan.dwb", "PLAN.dwb"}, {2, 1, "PLAN.DWB", "PLAN.dwb"}, {2, 1, "plan.txt", "PLAN.TXT"},
        {2, 1, "view.pre", "view.pre"}, {1, 1, "VIEW.PRE", "view.pre"}, {3, 1, "c:\\D\\Plan.Dwb", "c:\\D\\plan.dwb"},
        {3, 0, "plan.dwb", "PLAN.dwb"}, {0, 1, "PlAn.DwB", "PlAn.DwB"}, {1, 1, "A.B.C", "a.b.c"},
    };
    for (const Case& c : cases) {
        name_case_mode = c.mode;
        char name[FIO_NAME_SIZE];
        std::strcpy(name, c.in);
        fio_fold_name_case(c.flag, name);
        EXPECT_STREQ(name, c.out) << c.mode << " " << c.in;
    }
    name_case_mode = 3;
    int r = 0;
    EXPECT_EQ(check(fio_check_drawing_name, "PLAN", 1, &r), "d:\\draw\\plan.dwb");
}

TEST_F(NameChecks, LowerNameTouchesEightyCharactersAndNationalOnlyInLanguageTwo)
{
    char t[3] = {(char)0xA0, 'a', 0};
    util_lower_name(2, t);
    // Despite the function's name, 2 turns letters into capitals. The byte 0xA0 is left alone
    // while sys_lang is 1.
    EXPECT_EQ((unsigned char)t[0], 0xA0);
    EXPECT_EQ(t[1], 'A');
    sys_lang = 2;
    util_lower_name(2, t);
    EXPECT_EQ((unsigned char)t[0], 0x8F);
    // A second call must not change the byte already converted.
    util_lower_name(2, t);
    EXPECT_EQ((unsigned char)t[0], 0x8F);
    std::string s(90, 'a');
    util_lower_name(2, s.data());
    EXPECT_EQ(s, std::string(80, 'A') + std::string(10, 'a'));
    util_lower_name(7, s.data());
    EXPECT_EQ(s[0], 'A');
}

TEST_F(NameChecks, BareNameCharactersAndBinaryNames)
{
    // The "$" in the directory does not count, just what follows the last backslash.
    EXPECT_EQ(fio_name_has_char("c:\\a$\\b", '$'), 0);
    EXPECT_EQ(fio_name_has_char("c:\\a\\b$", '$'), 1);
    struct Case {
        const char* in;
        const char* out;
        // The source name can change too: "plan" gains ".dwb" in both buffers, while "x.dxf" keeps
        // its own ending and only the output gets ".dwb".
        const char* in_after;
    } cases[] = {
        {"c:\\d\\plan.dwa", "c:\\d\\plan.dwb", "c:\\d\\plan.dwa"},
        {"plan", "plan.dwb", "plan.dwb"},
        {"x.dxf", "x.dwb", "x.dxf"},
        {"x.d.igs", "x.d.igs", "x.d.igs"},
        {"a.b\\plan", "a.b\\plan.dwb", "a.b\\plan.dwb"},
    };
    for (const Case& c : cases) {
        char name[FIO_NAME_SIZE], out[FIO_NAME_SIZE];
        std::strcpy(name, c.in);
        fio_dwb_name(out, name);
        EXPECT_STREQ(out, c.out) << c.in;
        EXPECT_STREQ(name, c.in_after) << c.in;
    }
}

} // namespace
