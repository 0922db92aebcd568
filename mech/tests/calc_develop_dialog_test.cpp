// The input dialogs of the developments on real dialogs: a user on another
// thread types the values and presses the buttons; the test reads what the
// dialog stored into the command's variables and which messages it showed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_develop_cmd.h"
#include "mech/tests/calc_dialog_fixture.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"

namespace {

// The array and the flag are handed to every dialog by address, so what a dialog writes there
// outlives the call and can be checked after it. Both start afresh in each test, because gtest
// builds a new fixture object for each one.
class DevelopDialogs : public CalcDialogs {
protected:
    char file[CALC_FILE_NAME_SIZE] = "";
    int32_t numbers = 0;

    void SetUp() override
    {
        // The base goes first: it loads the message catalogue, without which no title, label or
        // caption could be looked up by msg().
        CalcDialogs::SetUp();
        std::remove("listing.txt");
    }
    // The message box a value brought up: its text noted, answered with Enter.
    void answer_box(const std::string& key)
    {
        // A message box is a dialog like any other here and is found by its own title, 2852. The
        // wait also proves that the refusal appeared: without a box it ends in a user fault, and
        // an empty text is noted.
        DialogSeen box = wait_dialog(msg(2852));
        note(key, box_text(box));
        // The key is followed by a settle, so the box has had its Enter before the caller looks
        // for the dialog again.
        key_char(box, 13);
    }
    // Types the fields by their labels, each confirmed with Enter.
    static void fill(const DialogSeen& d, std::initializer_list<std::pair<int, const char*>> values)
    {
        // The fields are filled in the order of the list, and a label may be any of the dialog's,
        // so a later call can correct a few values alone. A label that is not found becomes a user
        // fault and the remaining values are still typed.
        for (auto [label, value] : values)
            type(d, field_of(d, msg(label)), value);
    }
};

TEST_F(DevelopDialogs, FirstShowingEmptyFieldsAndTexts)
{
    // Zeros stand for values not given yet: the field of a1 is expected to show an empty text, not
    // "0.000".
    double a1 = 0, a2 = 0, f = 0, D = 0, L = 0;
    int32_t n = 0;
    run_with_user([&] { calc_develop_rro_dialog(&a1, &a2, &f, &D, &L, &n, file, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3681));
                      note("a1 shown", field_text(d, field_of(d, msg(3682))));
                      note("focus", item_focused(d, field_of(d, msg(3682))) ? "a1" : "other");
                      // The flag is 0 here as well as in ReopenedWithTheValuesAndBack, yet here
                      // "on" is expected set and there "off". The two tests differ in the starting
                      // values and in the file name, which is empty here.
                      note("on", checked(d, button_of(d, msg(3709))) ? "set" : "clear");
                      note("off", checked(d, button_of(d, msg(3754))) ? "set" : "clear");
                      // OK on empty fields: the first field's own message.
                      press(d, msg(2853));
                      answer_box("empty");
                      // Not a number: the number parser names the field.
                      d = wait_dialog(msg(3681));
                      type(d, field_of(d, msg(3682)), "abc");
                      answer_box("not a number");
                      d = wait_dialog(msg(3681));
                      // 90 is a proper number but outside the range of this dialog. The limit
                      // belongs to the dialog and not to the label:
                      // BranchOnAPipeDiametersAndDivisions types 90 under the same label and goes
                      // on.
                      type(d, field_of(d, msg(3682)), "90");
                      answer_box("range");
                      d = wait_dialog(msg(3681));
                      note("focus after", item_focused(d, field_of(d, msg(3682))) ? "a1" : "other");
                      // Enter on a good value moves on without storing.
                      type(d, field_of(d, msg(3682)), "30");
                      note("focus next", item_focused(d, field_of(d, msg(3683))) ? "a2" : "other");
                      // This button gives the command up, which the flags below show: inp_break is
                      // 1 and sys_go_on 0. The button used at the end of the next test sets
                      // inp_back instead and leaves inp_break at 0.
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["a1 shown"], "");
    EXPECT_EQ(seen["focus"], "a1");
    EXPECT_EQ(seen["on"], "set");
    EXPECT_EQ(seen["off"], "clear");
    EXPECT_EQ(seen["empty"], msg(3690));
    EXPECT_NE(seen["not a number"].find(msg(2960)), std::string::npos) << seen["not a number"];
    EXPECT_NE(seen["not a number"].find(msg(3691)), std::string::npos) << seen["not a number"];
    EXPECT_EQ(seen["range"], msg(3692));
    EXPECT_EQ(seen["focus after"], "a1");
    EXPECT_EQ(seen["focus next"], "a2");
    // The 30 was accepted by its field a moment ago, so a 0 here shows that accepting a value and
    // storing it are separate steps.
    EXPECT_EQ(a1, 0) << "nothing stored before OK";
    // Unlike the values, the on/off choice is expected back even though the dialog was left
    // without OK: the flag went in as 0 and comes out as 1.
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(DevelopDialogs, ReopenedWithTheValuesAndBack)
{
    // The values are chosen to show the formatting: lengths and angles come back with three
    // decimals, 12.5 as "12.500", while the count of divisions stays a plain "12".
    double a1 = 45, a2 = 0, f = 12.5, D = 100, L = 200;
    int32_t n = 12;
    snprintf(file, sizeof file, "pipe.txt");
    numbers = 0;
    run_with_user([&] { calc_develop_rro_dialog(&a1, &a2, &f, &D, &L, &n, file, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3681));
                      note("a1", field_text(d, field_of(d, msg(3682))));
                      note("f", field_text(d, field_of(d, msg(3684))));
                      note("n", field_text(d, field_of(d, msg(3687))));
                      note("file", field_text(d, field_of(d, msg(3688))));
                      note("off", checked(d, button_of(d, msg(3754))) ? "set" : "clear");
                      // The two buttons exclude each other, so after setting "on" both are read:
                      // "off" has to clear without being clicked itself.
                      click(d, button_of(d, msg(3709)));
                      settle(d);
                      note("on after", checked(d, button_of(d, msg(3709))) ? "set" : "clear");
                      note("off after", checked(d, button_of(d, msg(3754))) ? "set" : "clear");
                      press(d, msg(2839));
                  });
    EXPECT_EQ(seen["a1"], "45.000");
    EXPECT_EQ(seen["f"], "12.500");
    EXPECT_EQ(seen["n"], "12");
    EXPECT_EQ(seen["file"], "pipe.txt");
    EXPECT_EQ(seen["off"], "set");
    EXPECT_EQ(seen["on after"], "set");
    EXPECT_EQ(seen["off after"], "clear");
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(inp_break, 0);
}

// An existing file: "no" (or closing the question) keeps the dialog with
// the values stored so far, "yes" takes the name.
TEST_F(DevelopDialogs, ExistingListingFileIsAskedFor)
{
    // An empty file is enough, since only its existence raises the question. It has to be made
    // here because SetUp has just removed any listing left by an earlier test.
    FILE* out = fopen("listing.txt", "wb");
    ASSERT_NE(out, nullptr);
    fclose(out);
    double a1 = 0, a2 = 0, f = 0, D = 0, L = 0;
    int32_t n = 0;
    // The start of -1 differs both from the 0 that D begins with and from the expected 100, so a
    // user who never got as far as reading D cannot make the check pass.
    double stored_d = -1;
    run_with_user([&] { calc_develop_rro_dialog(&a1, &a2, &f, &D, &L, &n, file, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3681));
                      // The order follows the way Enter leads through the dialog, so after the
                      // file name, the last field, the focus is expected on OK.
                      fill(d, {{3682, "45"}, {3683, "0"}, {3684, "0"}, {3685, "100"}, {3686, "200"}, {3687, "12"},
                               {3688, "listing.txt"}});
                      note("focus on OK", item_focused(d, button_of(d, msg(2853))) ? "yes" : "no");
                      press(d, msg(2853));
                      DialogSeen q = wait_dialog(msg(3783));
                      note("question", box_text(q));
                      // "No" has the focus when the question opens, so a hasty Enter does not take
                      // the name of an existing file.
                      note("default", item_focused(q, button_of(q, msg(3630))) ? "no" : "other");
                      note("buttons", button_of(q, "ANO") >= 0 && button_of(q, "NE") >= 0 ? "ANO NE" : "other");
                      press(q, msg(3630));
                      d = wait_dialog(msg(3681));
                      // D is read while the dialog is still open. wait_dialog has settled by then,
                      // so the command has finished with the OK and the refused question and is
                      // waiting for input again.
                      stored_d = D;
                      press(d, msg(2853));
                      q = wait_dialog(msg(3783));
                      // Escape closes the question without an answer and must count as "no": the
                      // dialog comes back with the file name still in its field.
                      key_char(q, 27);
                      d = wait_dialog(msg(3681));
                      note("after esc", field_text(d, field_of(d, msg(3688))));
                      press(d, msg(2853));
                      // Only this third OK, answered with "yes", ends the dialog. The values were
                      // typed once at the start, so they have to survive both refusals.
                      press(wait_dialog(msg(3783)), msg(3629));
                  });
    EXPECT_EQ(seen["focus on OK"], "yes");
    EXPECT_EQ(seen["question"], msg(3784));
    EXPECT_EQ(seen["default"], "no");
    EXPECT_EQ(seen["buttons"], "ANO NE");
    EXPECT_EQ(stored_d, 100) << "the values before the file name are stored";
    EXPECT_EQ(seen["after esc"], "listing.txt");
    EXPECT_STREQ(file, "listing.txt");
    EXPECT_EQ(a1, 45);
    EXPECT_EQ(L, 200);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break, 0);
    EXPECT_EQ(inp_back, 0);
}

TEST_F(DevelopDialogs, BranchOnAPipeDiametersAndDivisions)
{
    double a = 0, d = 0, D = 0;
    int32_t n = 0;
    run_with_user([&] { calc_develop_rrr_dialog(&a, &d, &D, &n, file, &numbers); },
                  [&] {
                      DialogSeen w = wait_dialog(msg(3731));
                      // D = 50 is smaller than d = 60, but Enter on D still moves on to the
                      // divisions. The comparison of the two diameters waits for OK.
                      fill(w, {{3682, "90"}, {3732, "60"}, {3733, "50"}});
                      note("D smaller on Enter", item_focused(w, field_of(w, msg(3687))) ? "passed" : "refused");
                      // The count of divisions is checked at its own Enter, with a message for
                      // each case: 1 is too few, and 3 is refused as odd.
                      type(w, field_of(w, msg(3687)), "1");
                      answer_box("n 1");
                      type(wait_dialog(msg(3731)), field_of(w, msg(3687)), "3");
                      answer_box("n odd");
                      w = wait_dialog(msg(3731));
                      fill(w, {{3687, "12"}, {3688, "listing.txt"}});
                      press(w, msg(2853));
                      answer_box("D smaller on OK");
                      w = wait_dialog(msg(3731));
                      // After the refused OK the focus is on D, the field to correct, and not on
                      // the first field.
                      note("focus", item_focused(w, field_of(w, msg(3733))) ? "D" : "other");
                      type(w, field_of(w, msg(3733)), "60");
                      press(w, msg(2853));
                  });
    EXPECT_EQ(seen["D smaller on Enter"], "passed");
    EXPECT_EQ(seen["n 1"], msg(3707));
    EXPECT_EQ(seen["n odd"], msg(3742));
    EXPECT_EQ(seen["D smaller on OK"], msg(3741));
    EXPECT_EQ(seen["focus"], "D");
    EXPECT_EQ(D, 60);
    // A branch as wide as the main pipe is allowed, but d is stored a trifle smaller: 60 becomes
    // 59.9999. Code that takes d from this dialog must not expect the typed value back in that
    // case.
    EXPECT_DOUBLE_EQ(d, 60 - 0.0001);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(sys_go_on, 1);
}

// A cut steeper than the cone's side is refused with the cut's message.
TEST_F(DevelopDialogs, ConeCutAnglesAgainstTheApexAngle)
{
    double a1 = 0, a2 = 0, f = 0, b = 0, H = 0, A = 0;
    int32_t n1 = 0, n2 = 0;
    run_with_user([&] { calc_develop_rkk_dialog(&a1, &a2, &f, &b, &H, &A, &n1, &n2, file, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3710));
                      // With an apex angle of 60 degrees the side of the cone stands 90 - 60/2 =
                      // 60 degrees from the plane across its axis. So a1 = 60 is just refused and
                      // 59.9 passes.
                      fill(d, {{3682, "60"}, {3683, "10"}, {3684, "0"}, {3711, "60"}, {3712, "50"}, {3713, "100"},
                               {3714, "12"}, {3715, "12"}, {3688, "listing.txt"}});
                      press(d, msg(2853));
                      answer_box("a1");
                      d = wait_dialog(msg(3710));
                      note("focus a1", item_focused(d, field_of(d, msg(3682))) ? "yes" : "no");
                      // One angle is corrected and the other spoiled in the same step, to show
                      // that the second cut is checked too, with its own message and its own field
                      // focused.
                      fill(d, {{3682, "59.9"}, {3683, "70"}});
                      press(d, msg(2853));
                      answer_box("a2");
                      d = wait_dialog(msg(3710));
                      note("focus a2", item_focused(d, field_of(d, msg(3683))) ? "yes" : "no");
                      type(d, field_of(d, msg(3683)), "20");
                      press(d, msg(2853));
                  });
    EXPECT_EQ(seen["a1"], msg(3692));
    EXPECT_EQ(seen["focus a1"], "yes");
    EXPECT_EQ(seen["a2"], msg(3695));
    EXPECT_EQ(seen["focus a2"], "yes");
    // The angle is stored in degrees just as typed; the comparison is exact, so a conversion to
    // radians and back could already fail it.
    EXPECT_EQ(a1, 59.9);
    EXPECT_EQ(a2, 20);
    EXPECT_EQ(b, 60);
    EXPECT_EQ(n2, 12);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break, 0);
}

TEST_F(DevelopDialogs, BranchOnAConeDiametersAndFit)
{
    double d1 = 0, d2 = 0, dp = 0, h = 0, e = 0, w = 0;
    int32_t n = 0;
    run_with_user([&] { calc_develop_rkr_dialog(&d1, &d2, &dp, &h, &e, &n, file, &w, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3743));
                      // The divisions are typed first, while the other fields are still empty:
                      // their check at Enter does not depend on them.
                      type(d, field_of(d, msg(3687)), "1");
                      answer_box("n 1");
                      d = wait_dialog(msg(3743));
                      fill(d, {{3732, "60"}, {3733, "60"}, {3744, "30"}, {3745, "30"}, {3686, "40"}, {3687, "12"},
                               {3688, "listing.txt"}});
                      // Both end diameters are 60, so the piece would be a cylinder and not a
                      // cone. This is reported ahead of the fit of the branch.
                      press(d, msg(2853));
                      answer_box("equal");
                      d = wait_dialog(msg(3743));
                      // w = 45 degrees: e must stay below (60 sin w - 15) / cos w = 38.79.
                      type(d, field_of(d, msg(3733)), "120");
                      press(d, msg(2853));
                      answer_box("fit");
                      d = wait_dialog(msg(3743));
                      type(d, field_of(d, msg(3686)), "38");
                      press(d, msg(2853));
                  });
    EXPECT_EQ(seen["n 1"], msg(3707));
    EXPECT_EQ(seen["equal"], msg(3746));
    EXPECT_EQ(seen["fit"], msg(3753));
    EXPECT_EQ(e, 38);
    // The dialog works out w itself and returns it in radians: half the difference of the
    // diameters over the height, (120 - 60) / 2 / 30 = 1, whose arctangent is 45 degrees.
    EXPECT_NEAR(w, 3.14159265358979323846 / 4, 1e-12);
    EXPECT_EQ(sys_go_on, 1);
}

TEST_F(DevelopDialogs, TransitionCentreAndDivisions)
{
    double A = 0, B = 0, cx = 0, cy = 0, H = 0, D = 0;
    int32_t n = 0;
    run_with_user([&] { calc_develop_rrh_dialog(&A, &B, &cx, &cy, &H, &D, &n, file, &numbers); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(3755));
                      fill(d, {{3756, "100"}, {3757, "80"}, {3758, "120"}, {3759, "40"}, {3760, "100"}, {3761, "60"}});
                      // Being even is not enough for this piece: 6 is refused at Enter, while 8
                      // passes below.
                      type(d, field_of(d, msg(3687)), "6");
                      answer_box("n 6");
                      d = wait_dialog(msg(3755));
                      fill(d, {{3687, "8"}, {3688, "listing.txt"}});
                      press(d, msg(2853));
                      // The centre at x = 120 lies outside the side A = 100. Its field took the
                      // value at Enter, and only OK compares the two.
                      answer_box("x beyond A");
                      d = wait_dialog(msg(3755));
                      type(d, field_of(d, msg(3758)), "50");
                      press(d, msg(2853));
                  });
    EXPECT_EQ(seen["n 6"], msg(3782));
    EXPECT_EQ(seen["x beyond A"], msg(3771));
    EXPECT_EQ(cx, 50);
    EXPECT_EQ(n, 8);
    EXPECT_STREQ(file, "listing.txt");
    EXPECT_EQ(sys_go_on, 1);
}

} // namespace
