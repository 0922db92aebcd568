// The part library editor's dialogs with a user: how many columns the row
// editor takes and how it lays its fields out, what its fields refuse and
// store, the layout dialog's bounds and set-back rules, and the question
// before saving a library that lost a column.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "mech/library/lib_edit.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_write.h"
#include "mech/tests/calc_fixture.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"

namespace {

// A library of one row R1 with n fixed variables v0.. (values 0, 1, ...).
std::string fixed_columns(int n)
{
    // For n = 2 this gives the variables v0 and v1, labelled "Value v0" and "Value v1" on the
    // form, and the data line "0 1". With its single row the table is as long as the variable
    // list, which the save test relies on when it drops a column.
    std::string vars, values;
    for (int i = 0; i < n; i++) {
        vars += "F;v" + std::to_string(i) + ";Value\n";
        values += std::to_string(i) + " ";
    }
    return "<exe>\np;exe\n<endsec>\n<select>\nS\nR1\n<endsec>\n<var>\n" + vars + "<endsec>\n<data>\nR1\n" + values +
           "\n<endsec>\n";
}

// The tests share one course: load a library from text, run an editor dialog under run_with_user
// while a second function plays the user, see that the user met no faults, then check the library
// in memory. The dialogs work on that library directly, so what was stored in it can be checked
// even when the editor was left by the back button.
class LibEdit : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        input_timing_choice1 = 2;  // a click on a list entry picks it
        inp_break = inp_back = 0;
    }
    void TearDown() override
    {
        lib_free_library(lib, nullptr, nullptr);
        CalcTest::TearDown();
    }
    // Reads with the checks off. The fixture goes on owning the library returned, so a test must
    // not free it.
    PartLibrary* load(const std::string& text)
    {
        write_scratch("e.pdt", text);
        char msg[LIB_MSG_SIZE];
        lib_free_library(lib, nullptr, nullptr);
        // Nulled so that a failed read does not leave TearDown a pointer already freed.
        lib = nullptr;
        EXPECT_EQ(lib_read_library_quiet(scratch_path("e.pdt").c_str(), &lib, 0, msg), 0) << msg;
        return lib;
    }
    // Presses OK in the box that says message.
    static bool answer_box(int message, const char* arg = nullptr)
    {
        // The message text serves as the format, so a %s in it is filled with arg. A message
        // without one ignores the argument, and a null arg becomes an empty string because %s must
        // not be given null.
        char text[LIB_MSG_SIZE];
        snprintf(text, sizeof text, msg_text(message), arg ? arg : "");
        DialogSeen box = await_box(text);
        if (box) press(box, msg_text(2853));
        // False when the box did not come, so the user's steps can stop instead of going on with a
        // form in another state.
        return (bool)box;
    }
    PartLibrary* lib = nullptr;
};

TEST_F(LibEdit, RowEditorColumnsAndItsTwoColumnLayout)
{
    // The form holds the variables and the row name. With 16 variables one column is enough, 17 to
    // 36 take two, and 37 are refused with a message.
    struct {
        int vars;
        bool opens;
        size_t columns;  // distinct field columns
    } cases[] = {{16, true, 1}, {17, true, 2}, {36, true, 2}, {37, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vars);
        ASSERT_TRUE(load(fixed_columns(c.vars)));
        std::set<int> xs;
        std::vector<int> first_column;
        int result = -1;
        run_with_user([&] { result = lib_edit_rows(lib, 0, 0, -1); },
                      [&] {
                          // A refused library gets the message alone, so xs stays empty and
                          // matches the 0 columns of its case.
                          if (!c.opens) {
                              answer_box(5453);
                              return;
                          }
                          DialogSeen d = wait_dialog(msg_text(5426));
                          if (!d) return;
                          int name = field_of(d, msg_text(5465));
                          // The row name stands in the first column, so its x tells that column
                          // from the second.
                          int x0 = dlg_item_at(d.form, name)->x;
                          xs.insert(x0);
                          for (int i = 0; i < c.vars; i++) {
                              int f = field_of(d, "Value v" + std::to_string(i));
                              if (f < 0) continue;
                              int x = dlg_item_at(d.form, f)->x;
                              xs.insert(x);
                              if (x == x0) first_column.push_back(i);
                          }
                          press(d, msg_text(2839));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(xs.size(), c.columns);
        // 17 variables and the name make 18 fields, split 9 and 9. The name takes one place in the
        // first column, which leaves 8 for variables.
        if (c.vars == 17) {
            EXPECT_EQ(first_column.size(), 8u) << "nine fields with the row name";
        }
    }
}

TEST_F(LibEdit, RowFieldsRefuseAndStore)
{
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nR1 R2\n<endsec>\n<var>\nF;f;Big\nC;c;Choice\n"
                     "T;t;Text\n<endsec>\n<data>\nR1\n1e20\n3 <>\nx\nR2\n2\n4 <>\ny\n<endsec>\n"));
    int result = -1;
    std::string shown;
    run_with_user([&] { result = lib_edit_rows(lib, 0, 0, -1); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      int big = field_of(d, "Big f"), choice = field_of(d, "Choice c");
                      int name = field_of(d, msg_text(5465));
                      shown = field_text(d, big);
                      // With false the text is only put into the field and is judged when the
                      // button is pressed.
                      type(d, choice, "1e3", false);
                      press(d, msg_text(5456));
                      // The choice's field refuses an exponent, though the file may hold 1e20 for
                      // a fixed variable. The message names the field by title and name.
                      if (!answer_box(5464, "Choice c")) return;
                      d = wait_dialog(msg_text(5426));
                      // Row names are separated by blanks in the file, where "R1 R2" is two rows,
                      // so a blank inside a name is refused. Blanks at the end, as typed further
                      // down, are cut off instead.
                      type(d, name, "R 1", false);
                      press(d, msg_text(5456));
                      if (!answer_box(5468)) return;
                      d = wait_dialog(msg_text(5426));
                      type(d, name, "R1  ", false);
                      // The comma is taken as the decimal sign and the blank separates the
                      // entries: this stores 1.5 and 2.
                      type(d, choice, "1,5 2", false);
                      press(d, msg_text(5456));  // stores R1 and shows R2
                      d = wait_dialog(msg_text(5426));
                      // Waits until the field no longer holds the typed text, the sign that R2 has
                      // taken the place of R1.
                      field_text_changed(d, name, "R1  ");
                      press(d, msg_text(2839));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(shown, "1" + std::string(20, '0'));
    // 1 although the editor was left by the back button, because a row had been stored before
    // that.
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(lib->rows[0].s, "R1");
    EXPECT_EQ(lib->cell(0, 1).values, (std::vector<double>{1.5, 2}));
    EXPECT_EQ(lib->cell(0, 0).value, 1e20) << "the value shown stores back unchanged";
    EXPECT_EQ(lib->cell(1, 1).values, std::vector<double>{4});
}

// Column mode: only the chosen variable's field; storing the last row says
// so and closes the editor; no new rows.
TEST_F(LibEdit, ColumnModeStoresDownTheColumn)
{
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nR1 R2\n<endsec>\n<var>\nF;f;Fixed\nC;c;Choice\n"
                     "<endsec>\n<data>\nR1\n1\n3 <>\nR2\n2\n4 <>\n<endsec>\n"));
    int result = -1;
    // Both start with the wrong answer, so the checks below fail if the user's steps never reach
    // the form.
    bool fixed_shown = true, insert_off = false;
    // Opens on the second row with variable 1, the choice, alone. R2 is the last row, so a single
    // store reaches the end.
    run_with_user([&] { result = lib_edit_rows(lib, 3, 1, 1); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      fixed_shown = field_of(d, "Fixed f") >= 0 || field_of(d, msg_text(5465)) >= 0;
                      insert_off = item_disabled(d, button_of(d, msg_text(5457)));
                      type(d, field_of(d, "Choice c"), "7 8", false);
                      press(d, msg_text(5456));
                      answer_box(5528);
                      eventually([] { return dialogs_open() == 0; });
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_FALSE(fixed_shown);
    EXPECT_TRUE(insert_off);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lib->cell(1, 1).values, (std::vector<double>{7, 8}));
    // R1 lies above the starting row and keeps its value.
    EXPECT_EQ(lib->cell(0, 1).values, std::vector<double>{3});
    EXPECT_STREQ(lib->rows[1].s, "R2");
}

TEST_F(LibEdit, AttributeNamesAndReferences)
{
    // "<m>" makes Length a reference to the variable m, which is kind 1 below; "steel" is a
    // literal, kind 0.
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nR1\n<endsec>\n<attrib>\nLength;<m>\nMaterial;steel\n"
                     "<endsec>\n<var>\nF;m;Length\n<endsec>\n<data>\nR1\n5\n<endsec>\n"));
    int result = -1;
    run_with_user([&] { result = lib_edit_attributes(lib, 0); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      int name = field_of(d, msg_text(5476));
                      // Without the false the entry is confirmed at once, so the name is refused
                      // before any button is pressed.
                      type(d, name, "Material");  // the name of the other attribute
                      if (!answer_box(5481, "Material")) return;
                      d = wait_dialog(msg_text(5426));
                      type(d, name, "material", false);  // another case is another name
                      // The new attribute is made from the fields as they stand: it gets the typed
                      // name and the reference to m shown for Length, and comes right after
                      // Length.
                      press(d, msg_text(5457));
                      settle(d);
                      press(d, msg_text(5459));  // on to "Material", a literal
                      settle(d);
                      click(d, button_of(d, msg_text(5480)));
                      settle(d);
                      press(d, msg_text(5456));  // a reference without a variable
                      if (!answer_box(5482)) return;
                      d = wait_dialog(msg_text(5426));
                      press(d, msg_text(2839));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(result, 1);
    // Length, material, Material. The refused change to the last one must leave its kind and its
    // text as they were.
    ASSERT_EQ(lib->attributes.size(), 3u);
    EXPECT_STREQ(lib->attributes[1].name, "material");
    EXPECT_EQ(lib->attributes[1].kind, 1);
    EXPECT_STREQ(lib->attributes[1].ref, "m");
    EXPECT_EQ(lib->attributes[2].kind, 0);
    EXPECT_STREQ(lib->attributes[2].value, "steel");
}

TEST_F(LibEdit, RenamedOptionGroup)
{
    // Both variables name their group by its title, so a new title has to reach their name2 too,
    // or they would refer to a group that no longer exists.
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nR1\n<endsec>\n<opt>\nKind\nOne\nTwo\n<endsec>\n"
                     "<var>\nD;d;Kind;First\nD;e;Kind;Second\n<endsec>\n<data>\nR1\n1 <> 2 <>\n<endsec>\n"));
    run_with_user([&] { lib_option_items_dialog(lib); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      pick(d, 0);  // the group's title
                      DialogSeen r = wait_dialog_over(d, msg_text(5426));
                      if (!r) return;
                      type(r, field_of(r, msg_text(5501)), "Style", false);
                      press(r, msg_text(5456));
                      d = await_dialogs(1);
                      // The three rows are the title and its two items. Waiting for the new title
                      // makes sure that the next pick meets the refilled list.
                      eventually([&] { return rows(d).size() == 3 && rows(d)[0] == "Style"; });
                      pick(d, 2);  // the second item
                      r = wait_dialog_over(d, msg_text(5426));
                      if (!r) return;
                      type(r, field_of(r, msg_text(5501)), std::string(70, 'z'), false);
                      press(r, msg_text(5456));
                      d = await_dialogs(1);
                      press(d, msg_text(5456));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_STREQ(lib->groups[0].title, "Style");
    EXPECT_STREQ(lib->vars[0].name2, "Style");
    EXPECT_STREQ(lib->vars[1].name2, "Style") << "every option variable of the group follows";
    // 70 characters were typed and 59 are kept; the rest is cut without a message.
    EXPECT_EQ(std::string(lib->groups[0].items[1].s), std::string(59, 'z'));
}

// A fixed variable retyped "A": only a choice variable is taken as the one
// it follows, and its column then holds as many copies as the choice's list.
TEST_F(LibEdit, RetypedToFollowerThroughTheDialogs)
{
    // The typed variable has no cell in the data, so 2.5 belongs to f and the list 3 4 5 to c.
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nR1\n<endsec>\n<var>\nF;f;Fixed\nR;r;Typed\n"
                     "C;c;Choice\n<endsec>\n<data>\nR1\n2.5\n3 4 5 <>\n<endsec>\n"));
    int result = -1;
    std::string shown;
    run_with_user([&] { result = lib_edit_vars(lib, 0); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      click(d, button_of(d, msg_text(5520)));
                      settle(d);
                      press(d, msg_text(5522));
                      DialogSeen p = wait_dialog_over(d, msg_text(5426));
                      if (!p) return;
                      pick(p, 1);  // the typed variable
                      press(p, msg_text(2853));
                      if (!answer_box(5526)) return;
                      // The refusal leaves the list of variables open over the editor, hence two
                      // dialogs, and another variable can be picked at once.
                      p = await_dialogs(2);
                      pick(p, 2);  // the choice
                      press(p, msg_text(2853));
                      d = await_dialogs(1);
                      // The label shows the followed variable once the editor has taken the pick
                      // over; only then is it time to store.
                      eventually([&] { return label_text(d, label_of(d, "c")) == "c"; });
                      shown = label_text(d, label_of(d, "c"));
                      press(d, msg_text(5456));
                      settle(d);
                      press(d, msg_text(2839));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(shown, "c");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lib->vars[0].type, PARTVAR_FOLLOWER);
    EXPECT_STREQ(lib->vars[0].name2, "c");
    // The choice has three entries, so the single 2.5 is repeated three times and the follower has
    // a value at each position of the choice.
    EXPECT_EQ(lib->cell(0, 0).values, (std::vector<double>{2.5, 2.5, 2.5}));
    char msg[LIB_MSG_SIZE];
    // load reads without checks, so the links are checked here on the library as the dialog left
    // it.
    EXPECT_EQ(lib_check_links(lib, msg), 0) << msg;
}

TEST_F(LibEdit, LayoutBoundsAndSetBack)
{
    ASSERT_TRUE(load(fixed_columns(1)));
    // A library read without a layout has none; storing the dialog creates it.
    ASSERT_EQ(lib->layout, nullptr);
    run_with_user([&] { lib_layout_dialog(lib); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      int width = field_of(d, msg_text(5502)), rows = field_of(d, msg_text(5506));
                      // 101 is one above the 100 accepted afterwards, and 4 is too small. Each is
                      // refused as soon as it is entered.
                      for (const char* bad : {"4", "101"}) {
                          type(d, width, bad);
                          if (!answer_box(7450)) return;
                          d = wait_dialog(msg_text(5426));
                      }
                      type(d, width, "100");
                      type(d, rows, "5");
                      press(d, msg_text(5456));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    ASSERT_NE(lib->layout, nullptr);
    EXPECT_EQ(lib->layout->f[LAYOUT_PICTURE_W], 100);
    EXPECT_EQ(lib->layout->f[LAYOUT_LIST_ROWS], 5);
    EXPECT_EQ(lib->layout->f[LAYOUT_ROWS_W], 18) << "the editor's own default";

    // The picture switched off: its size goes back to 32 x 12 on storing.
    run_with_user([&] { lib_layout_dialog(lib); },
                  [&] {
                      DialogSeen d = wait_dialog(msg_text(5426));
                      if (!d) return;
                      click(d, button_of(d, msg_text(5510)));
                      settle(d);
                      press(d, msg_text(5456));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(lib->layout->f[LAYOUT_PICTURE], 0);
    // The 100 stored by the first run must be gone.
    EXPECT_EQ(lib->layout->f[LAYOUT_PICTURE_W], 32);
    EXPECT_EQ(lib->layout->f[LAYOUT_PICTURE_H], 12);
}

TEST_F(LibEdit, DeletedColumnAsksBeforeSaving)
{
    // Loaded anew in each round, because the column is gone from memory after either answer.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ASSERT_TRUE(load(fixed_columns(2)));
        int result = -1;
        run_with_user([&] { result = lib_edit_dialog(lib, scratch_path("Bolts.pdt").c_str()); },
                      [&] {
                          DialogSeen d = wait_dialog(msg_text(5426));
                          if (!d) return;
                          press(d, msg_text(5444));
                          DialogSeen v = wait_dialog_over(d, msg_text(5426));
                          if (!v) return;
                          press(v, msg_text(5458));
                          settle(v);
                          press(v, msg_text(2839));
                          d = wait_dialog(msg_text(5426));
                          // The deletion itself passes without a question; it is asked only now,
                          // when the library is to be saved.
                          press(d, msg_text(5463));
                          DialogSeen q = await_box(msg_text(5474));
                          if (q) press(q, msg_text(yes ? 2854 : 2855));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        EXPECT_EQ(result, yes ? 1 : 0);
        EXPECT_EQ(lib->vars.size(), 1u);
        // The table is flat, one cell for each row and variable: 1 x 1 here.
        EXPECT_EQ(lib->table.size(), 1u);
        if (yes) {
            EXPECT_STREQ(lib->select_title, "S");
        }
    }
}

}  // namespace

namespace {

// The text of message after its "%s".
std::string tail_of(int message)
{
    // The boxes are recognised by the text after the inserted name, so the test need not know how
    // that name is written. A message without "%s" is used whole.
    std::string t = msg_text(message);
    size_t at = t.find("%s");
    return at == std::string::npos ? t : t.substr(at + 2);
}

// The save asks for the name until a file is written: a name that cannot
// be written (a directory of that name) says so and the dialog comes again;
// an existing file is replaced only after yes; Cancel writes nothing.
TEST_F(LibEdit, SaveAsksAgainUntilWritten)
{
    ASSERT_TRUE(load(fixed_columns(2)));
    // The name typed below is only "blocked"; the save dialog adds .pdt and so meets this
    // directory.
    std::filesystem::create_directories(scratch_path("blocked.pdt"));
    const std::string target = scratch_path("saved.pdt");
    // A file left by an earlier run would bring up the replace question, which the user's steps do
    // not answer for this name.
    std::remove(target.c_str());
    char path[260];
    snprintf(path, sizeof path, "%s", target.c_str());
    run_with_user([&] { lib_write_library(path, lib); },
                  [&] {
                      DialogSeen d = await_item(msg_text(2848));
                      if (!d) return;
                      type(d, field_of(d, msg_text(2848)), "blocked");
                      // The directory counts as an existing name, so the replace question comes
                      // first and the writing fails only after yes.
                      DialogSeen q = await_box(tail_of(5515));
                      if (!q) return;
                      press(q, msg_text(2854));
                      DialogSeen box = await_box(tail_of(5425));
                      if (!box) return;
                      press(box, msg_text(2853));
                      d = await_item(msg_text(2848));
                      if (d) type(d, field_of(d, msg_text(2848)), "saved");
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    PartLibrary* saved = nullptr;
    char msg[LIB_MSG_SIZE];
    // Read with the checks on, into a pointer of its own that has to be freed apart from lib.
    ASSERT_EQ(lib_read_library_quiet(target.c_str(), &saved, 1, msg), 0) << msg;
    EXPECT_EQ(saved->vars.size(), 2u);
    lib_free_library(saved, nullptr, nullptr);

    // Saved again over it: "no" brings the dialog back, Cancel ends.
    lib->vars.pop_back();
    // With one row the last cell belongs to the last variable, so one pop keeps the table in step
    // with vars. With more rows a cell would have to go from each.
    lib->table.pop_back();
    // No has to come before yes: after no the file must still hold two variables, and once it is
    // replaced it holds one.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        // path is handed over as a writable buffer, so it is filled again for each round.
        snprintf(path, sizeof path, "%s", target.c_str());
        run_with_user([&] { lib_write_library(path, lib); },
                      [&] {
                          DialogSeen d = await_item(msg_text(2848));
                          if (!d) return;
                          type(d, field_of(d, msg_text(2848)), "saved");
                          DialogSeen q = await_box(tail_of(5515));
                          if (!q) return;
                          press(q, msg_text(replace ? 2854 : 2855));
                          if (replace) return;
                          d = await_item(msg_text(2848));
                          if (d) press(d, msg_text(2837));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        ASSERT_EQ(lib_read_library_quiet(target.c_str(), &saved, 1, msg), 0) << msg;
        EXPECT_EQ(saved->vars.size(), replace ? 1u : 2u);
        lib_free_library(saved, nullptr, nullptr);
        // Both flags are global and are put back after each round, so that a cancelled dialog does
        // not affect the next one.
        sys_go_on = 1;
        inp_break = 0;
    }
}

}  // namespace
