// The part dialog: the choices it keeps, the part program's input block and
// the name and attributes built from them, and the dialog itself with a user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "mech/library/lib_dialog.h"
#include "mech/library/lib_file.h"
#include "mech/tests/calc_fixture.h"
#include "mech/tests/lib_fixture.h"
#include "model2d/v3d_values.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"

namespace {

// Builds small part libraries from text, makes choices in a PartDialogState and checks what comes
// out: the binary input block of lib_build_tmp0 and the form of lib_build_form. The calls follow
// an order: lib_state_start, then a row, then values and options, because choosing a row clears
// the choice made before. The last tests run lib_part_dialog itself while a second function plays
// the user. The block is released with free and the form with delete; the library stays with the
// fixture.
int32_t i32_at(const uint8_t* b, int at)
{
    // Lowest byte first, whatever the byte order of the machine. The unsigned casts keep a top
    // byte of 0x80 or more from being shifted into the sign of an int; four bytes of 0xFF give -1.
    return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

double f64_at(const uint8_t* b, int at)
{
    uint64_t u = 0;
    // Starts at the highest byte and shifts each further one in below it; memcpy then takes the 64
    // bits over as a double without a pointer cast.
    for (int i = 7; i >= 0; i--) u = u << 8 | b[at + i];
    double v;
    memcpy(&v, &u, 8);
    return v;
}

class LibDialog : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        input_timing_choice1 = 2;  // a click on a list entry picks it
        // Both are globals that a test can leave set, as the Back button does with inp_back.
        inp_break = inp_back = 0;
    }
    // Reads text with the library checks on. The library held before is freed, so a test may load
    // several times but has to start its PartDialogState again on the new one.
    PartLibrary* load(const std::string& text)
    {
        write_scratch("d.pdt", text);
        char msg[LIB_MSG_SIZE];
        lib_free_library(lib, nullptr, nullptr);
        // Nulled before reading, so that TearDown does not free the old library a second time if
        // the read fails.
        lib = nullptr;
        EXPECT_EQ(lib_read_library_quiet(scratch_path("d.pdt").c_str(), &lib, 1, msg), 0) << msg;
        return lib;
    }
    void TearDown() override
    {
        lib_free_library(lib, nullptr, nullptr);
        v3d_active = 0;
        CalcTest::TearDown();
    }
    PartLibrary* lib = nullptr;
};

TEST_F(LibDialog, InputBlockOfTheChosenValues)
{
    ASSERT_TRUE(load(lib_text_small()));
    // In 2D: the second value of the choice, its follower with it; the
    // 3D-typed value has no field and is written as 0.
    PartDialogState s;
    lib_state_start(&s, lib, 0);
    EXPECT_FALSE(lib_state_complete(&s));
    lib_state_choose_row(&s, 0);
    EXPECT_FALSE(lib_state_complete(&s)) << "the choice has no value yet";
    // Variable 1, entry 1: both count from 0.
    ASSERT_TRUE(lib_state_choose_value(&s, 1, 1));
    EXPECT_TRUE(lib_state_complete(&s));
    int size = 0;
    uint8_t* b = lib_build_tmp0(&s, &size);
    ASSERT_NE(b, nullptr);
    // Four words, four doubles, one option word and the units word: 16 + 32 + 4 + 4 = 56.
    ASSERT_EQ(size, 56);
    EXPECT_EQ(i32_at(b, 0), -1);
    EXPECT_EQ(i32_at(b, 4), 2);
    EXPECT_EQ(i32_at(b, 8), 4);
    EXPECT_EQ(i32_at(b, 12), 1);
    // 16 comes from the row, 25 is the second entry of the choice, and 14 is the follower's entry
    // at the same position.
    const double values[4] = {16, 25, 14, 0.0};
    for (int i = 0; i < 4; i++) EXPECT_EQ(f64_at(b, 16 + 8 * i), values[i]) << i;
    // Options are written counted from 0, so the third item is 2.
    EXPECT_EQ(i32_at(b, 48), 2) << "the row allows the third item only";
    EXPECT_EQ(i32_at(b, 52), 1) << "millimetres";
    free(b);

    // In 3D the 3D-typed value must be given first.
    lib_state_start(&s, lib, 1);
    lib_state_choose_row(&s, 0);
    lib_state_choose_value(&s, 1, 1);
    EXPECT_FALSE(lib_state_complete(&s));
    lib_state_set_typed(&s, 3, 5);
    EXPECT_TRUE(lib_state_complete(&s));
    b = lib_build_tmp0(&s, &size);
    ASSERT_EQ(size, 56);
    EXPECT_EQ(i32_at(b, 4), 3);
    const double values3d[4] = {16, 25, 14, 5};
    for (int i = 0; i < 4; i++) EXPECT_EQ(f64_at(b, 16 + 8 * i), values3d[i]) << i;
    free(b);
}

TEST_F(LibDialog, UnitsWordFollowsTheLibrary)
{
    for (int units : {0, 1, 2}) {
        ASSERT_TRUE(load(lib_text_small("hexnut01", units)));
        PartDialogState s;
        lib_state_start(&s, lib, 0);
        lib_state_choose_row(&s, 0);
        lib_state_choose_value(&s, 1, 0);
        int size;
        uint8_t* b = lib_build_tmp0(&s, &size);
        // The units word is the last one, whatever the number of variables. Of the three units
        // only 1 is written as 0.
        EXPECT_EQ(i32_at(b, size - 4), units == 1 ? 0 : 1) << units;
        free(b);
    }
}

TEST_F(LibDialog, RowsRefreshTheirVariables)
{
    ASSERT_TRUE(load(lib_text_full()));
    PartDialogState s;
    lib_state_start(&s, lib, 0);
    lib_state_choose_row(&s, 1);  // M12
    lib_state_choose_value(&s, 1, 1);
    EXPECT_EQ(s.work[1].value, 11);
    EXPECT_EQ(s.work[2].value, 19) << "the follower takes the same position";
    EXPECT_STREQ(s.work[6].text, "zinc plated");
    // The option cell 2 3: items 2 and 3 allowed, 2 the default.
    EXPECT_EQ(s.chosen[0], 1);
    // One flag for each item. The default, item 2, is index 1 in chosen, which counts from 0.
    EXPECT_EQ(s.allowed[0], (std::vector<char>{0, 1, 1}));
    lib_state_set_typed(&s, 3, 1.5);
    EXPECT_TRUE(lib_state_complete(&s));
    // Another row clears the choice and its follower.
    lib_state_choose_row(&s, 0);
    EXPECT_FALSE(s.work[1].has_value);
    EXPECT_FALSE(s.work[2].has_value);
    EXPECT_FALSE(lib_state_complete(&s));
    // Row 0 allows the first item only, so the option moves with the row from 1 to 0.
    EXPECT_EQ(s.chosen[0], 0);
    EXPECT_EQ(s.allowed[0], (std::vector<char>{1, 0, 0}));
    EXPECT_FALSE(lib_state_choose_value(&s, 1, 5)) << "no such entry";
    char line[256];
    lib_state_summary_line(&s, 1, line, sizeof line);
    EXPECT_STREQ(line, "Height m ?");
    lib_state_summary_line(&s, 0, line, sizeof line);
    EXPECT_STREQ(line, "Thread diameter d 10");
}

TEST_F(LibDialog, NameAndAttributes)
{
    ASSERT_TRUE(load(lib_text_full()));
    // "Material" is handed on as "MAT".
    AttrAlias alias[2] = {{"Length", "HEIGHT"}, {"Material", "MAT"}};
    // The global alias list points at a local array from here on, so the old pointer and count
    // must be back before the test ends.
    AttrAlias* kept = part_attr_aliases;
    int32_t kept_count = part_attr_alias_count;
    part_attr_aliases = alias, part_attr_alias_count = 2;
    // sep splits the row name and mode, a digit character, selects the part: M16-2RS with '-'
    // gives M16 for '1', 2RS for '2' and the whole name for '0'. A name without the separator
    // stays whole, as M12 does with '-' and M16-2RS with '/'.
    struct Case {
        char sep, mode;
        int row;
        const char* name;
    } cases[] = {
        {'-', '1', 2, "Nut M16x2000 Side"}, {'-', '2', 2, "Nut 2RSx2000 Side"}, {'-', '1', 1, "Nut M12x10 Side"},
        {'/', '2', 2, "Nut M16-2RSx2000 Side"}, {'-', '0', 2, "Nut M16-2RSx2000 Side"},
    };
    for (const Case& c : cases) {
        lib->separator = c.sep, lib->name_mode = c.mode;
        PartDialogState s;
        lib_state_start(&s, lib, 0);
        lib_state_choose_row(&s, c.row);
        lib_state_choose_value(&s, 1, 0);
        lib_state_choose_option(&s, 0, 1);
        AttributeForm* f = lib_build_form(&s);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->name, c.name);
        ASSERT_EQ(f->fields.size(), 3u);
        EXPECT_STREQ(f->fields[0].name, "HEIGHT");
        // The alias changes the field's name only; the text is still the chosen height, 10 for M12
        // and 2000 for M16-2RS.
        EXPECT_STREQ(f->fields[0].text, c.row == 1 ? "10" : "2000");
        EXPECT_STREQ(f->fields[1].name, "MAT");
        EXPECT_STREQ(f->fields[1].text, "steel");
        EXPECT_STREQ(f->fields[2].name, "Code");
        EXPECT_STREQ(f->fields[2].text, "<>");
        EXPECT_EQ(f->fields[0].type, 0);
        delete f;
    }
    part_attr_aliases = kept, part_attr_alias_count = kept_count;
    // Names of no variable insert nothing; a "<" without ">" takes the rest.
    strcpy(lib->name_template, "A<q>B<t");
    PartDialogState s;
    lib_state_start(&s, lib, 0);
    lib_state_choose_row(&s, 0);
    char name[LIB_TEXT_SIZE];
    lib_expand_name(&s, name, sizeof name);
    EXPECT_STREQ(name, "ABplain steel");
    // Without template and attributes there is no form.
    lib->name_template[0] = 0;
    lib->attributes.clear();
    EXPECT_EQ(lib_build_form(&s), nullptr);
}

// The dialog with a user: a row, a typed value, an option, OK.
TEST_F(LibDialog, UserConfirmsARowAndAValue)
{
    ASSERT_TRUE(load("<exe>\nnut;exe\n<endsec>\n<select>\nSize\nS1 S2\n<endsec>\n<opt>\nEnd\nFlat\nRound\n<endsec>\n"
                     "<var>\nF;d;Diameter\nR;l;Length\n<endsec>\n<data>\nS1\n4\nS2\n6\n<endsec>\n"));
    uint8_t* tmp0 = nullptr;
    AttributeForm* form = nullptr;
    int size = 0, result = -1;
    // The first function runs the dialog, the second the user's steps; what goes wrong in those
    // steps is fetched with take_user_faults afterwards.
    run_with_user([&] { result = lib_part_dialog(scratch_path("d.pdt").c_str(), lib, &tmp0, &form, &size, 1); },
                  [&] {
                      DialogSeen d = wait_dialog("d");
                      if (!d) return;
                      // The field takes an expression: 2*20 arrives in the block as 40.
                      type(d, field_of(d, "Length"), "2*20");
                      // The typed length has to survive this refusal, since it is not typed again
                      // before the OK that counts.
                      press(d, msg_text(2853));  // no row chosen
                      DialogSeen box = await_box(msg_text(5429));
                      if (box) press(box, msg_text(2853));
                      d = wait_dialog("d");
                      pick(d, 1);
                      click(d, button_of(d, "Round"));
                      settle(d);
                      press(d, msg_text(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    ASSERT_EQ(result, 1);
    // The 20 is the header of 16 bytes and the option word, the 16 is two doubles, and the 4 is
    // the units word. In the block the option word follows the doubles, at 32.
    ASSERT_EQ(size, 20 + 16 + 4);
    EXPECT_EQ(f64_at(tmp0, 16), 6);
    EXPECT_EQ(f64_at(tmp0, 24), 40);
    EXPECT_EQ(i32_at(tmp0, 32), 1);
    EXPECT_EQ(form, nullptr) << "no template, no attributes";
    EXPECT_EQ(lib->placement, 0);
    free(tmp0);
}

TEST_F(LibDialog, BackAndTooManyChoices)
{
    ASSERT_TRUE(load(lib_text_small()));
    uint8_t* tmp0 = nullptr;
    AttributeForm* form = nullptr;
    int size = 0, result = -1;
    run_with_user([&] { result = lib_part_dialog("d.pdt", lib, &tmp0, &form, &size, 1); },
                  [&] {
                      DialogSeen d = wait_dialog("d");
                      if (d) press(d, msg_text(2839));
                  });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(inp_back);
    EXPECT_FALSE(sys_go_on);
    EXPECT_EQ(tmp0, nullptr);

    ASSERT_TRUE(load("<exe>\nnut;exe\n<endsec>\n<select>\nS\nR\n<endsec>\n<var>\nC;a;A\nC;b;B\nC;c;C\n<endsec>\n"
                     "<data>\nR\n1 <> 2 <> 3 <>\n<endsec>\n"));
    run_with_user([&] { result = lib_part_dialog("d.pdt", lib, &tmp0, &form, &size, 1); },
                  [&] {
                      DialogSeen box = await_box(msg_text(5427));
                      if (box) press(box, msg_text(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tmp0, nullptr);
}

// The editor's preview: the first event closes the dialog without results,
// also for a library read without its checks (no rows and data yet).
TEST_F(LibDialog, PreviewClosesAtTheFirstEvent)
{
    write_scratch("p.pdt", "<exe>\nnut;exe\n<endsec>\n<var>\nC;m;Height\nR;l;Length\n<endsec>\n");
    char msg[LIB_MSG_SIZE];
    ASSERT_EQ(lib_read_library_quiet(scratch_path("p.pdt").c_str(), &lib, 0, msg), 0) << msg;
    ASSERT_TRUE(lib->table.empty());
    uint8_t* tmp0 = nullptr;
    AttributeForm* form = nullptr;
    int size = 0, result = -1;
    // The last argument 0 makes this the preview; the tests above pass 1.
    run_with_user([&] { result = lib_part_dialog("p.pdt", lib, &tmp0, &form, &size, 0); },
                  [&] {
                      DialogSeen d = wait_dialog("p");
                      if (d) type(d, field_of(d, "Length"), "5");
                      // No button is pressed: the typing must be enough, so this waits for the
                      // dialog to vanish by itself.
                      eventually([] { return dialogs_open() == 0; });
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tmp0, nullptr);
    EXPECT_EQ(dialogs_open(), 0);
}

}  // namespace
