// The calculation commands on real dialogs: a user on another thread types
// the values, presses the buttons and picks from the lists, and the test
// reads the results from the dialogs' labels, fields and lists.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "mech/calc/beam/calc_beam.h"
#include "mech/calc/calc_commands.h"
#include "mech/tests/calc_dialog_fixture.h"
#include "mech/tests/calc_fixture.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"
#include "ui/tests/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------ key joint

TEST_F(CalcDialogs, KeyLengthStandardLengthAndPressure)
{
    // The dialog command blocks this thread until the dialog closes, so the lambda with the clicks
    // runs on the other thread and only notes what it reads. The EXPECT lines stand after the
    // call, when the command has returned. A lambda that left the dialog open would hold the
    // command until run_with_user closes it with Esc.
    run_with_user([] { calc_key_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4278));
                      note("name", label_text(d, label_of(d, msg(4307))));
                      // A typed field fires by default, so the command handles each value before
                      // the next one is typed. The order matters here: b and h are read right
                      // after the diameter 30 has gone in, because that entry fills them from the
                      // table.
                      type(d, field_of(d, msg(4281)), "100");
                      type(d, field_of(d, msg(4282)), "30");
                      note("b", field_text(d, field_of(d, msg(4284))));
                      note("h", field_text(d, field_of(d, msg(4285))));
                      type(d, field_of(d, msg(4283)), "100");
                      type(d, field_of(d, msg(4286)), "1");
                      // The length comes out as 4000 * 100 / (7 * 100 * 30 * 1) = 19.0476 and is
                      // shown rounded up as 19.048, so the key is not shorter than needed. The 7
                      // is the h that the table gave, not a typed value.
                      press(d, msg(4289));
                      note("L", field_text(d, field_of(d, msg(4288))));
                      // This button replaces the computed length in the same field: 19.048 becomes
                      // 20.0. The field is therefore noted before and after the press, or the
                      // first value would be lost.
                      press(d, msg(4290));
                      note("standard", field_text(d, field_of(d, msg(4288))));
                      // A length of the user's own replaces the standard 20.0, and the pressure
                      // must follow it: 4000 * 100 / (7 * 40 * 30 * 1) = 47.62. The ratio shown
                      // after it is 100 / 47.62 = 2.100.
                      type(d, field_of(d, msg(4288)), "40");
                      press(d, msg(4294));
                      // The label is found by its start and read whole. The command appends the
                      // result to the fixed text, so the expected string is the message plus a
                      // blank, the number and the unit.
                      note("p", label_text(d, label_of(d, msg(4291))));
                      note("s", label_text(d, label_of(d, msg(4940))));
                      note("focus back", item_focused(d, button_of(d, msg(2839))) ? "yes" : "no");
                      // The first row's d_from is outside the table.
                      type(d, field_of(d, msg(4282)), "6");
                      // The refusal comes up in a box over the dialog, and the command waits
                      // there. The box has to be answered with Enter before the dialog below takes
                      // the next press.
                      DialogSeen box = wait_dialog(msg(2852));
                      note("range", box_text(box));
                      key_char(box, 13);
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["name"], msg(4307));
    EXPECT_EQ(seen["b"], "8.0");
    EXPECT_EQ(seen["h"], "7.0");
    EXPECT_EQ(seen["L"], "19.048");
    EXPECT_EQ(seen["standard"], "20.0");
    EXPECT_EQ(seen["p"], msg(4291) + " 47.62 MPa");
    EXPECT_EQ(seen["s"], msg(4940) + " 2.100");
    EXPECT_EQ(seen["focus back"], "yes");
    // The message names the two ends of the whole table. The 6.0 in it is also the value just
    // typed: the lower end itself does not belong to the range.
    EXPECT_EQ(seen["range"], msg(4303) + " (" + msg(4304) + " 6.0 " + msg(4305) + " 500.0)");
    // Leaving through msg(2837) sets inp_break to 1. The next test leaves through msg(2839) and
    // finds 0, so the two buttons end the command in different ways for its caller.
    EXPECT_EQ(inp_break, 1);
}

// A table with a gap between two rows refuses a diameter in the gap as it
// refuses one outside; the typed-in entry frees the key section.
TEST_F(CalcDialogs, KeyDiameterInAGapAndTypedInSection)
{
    // Two rows with diameters 10 to 20 and 30 to 40 leave 25 uncovered. The last number of each
    // row is the count of the values on the line after it, so a row and its line have to be
    // changed together.
    write_scratch("calcdata/022575.dat", "2\r\n10;20;6;6;2\r\n14;16\r\n30;40;10;8;2\r\n22;25\r\n");
    run_with_user([] { calc_key_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4278));
                      press(d, msg(4280));
                      DialogSeen list = wait_dialog(msg(4306));
                      pick(list, 2);
                      // The list has closed and the command is back in the first dialog. Waiting
                      // for the title again makes sure that it takes input there before the next
                      // field is typed.
                      d = wait_dialog(msg(4278));
                      type(d, field_of(d, msg(4282)), "25");
                      DialogSeen box = wait_dialog(msg(2852));
                      note("gap", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4278));
                      // After the refusal the focus must be on the diameter, so that the user can
                      // correct it at once.
                      note("gap focus", item_focused(d, field_of(d, msg(4282))) ? "yes" : "no");
                      press(d, msg(4280));
                      list = wait_dialog(msg(4306));
                      pick(list, 3);
                      d = wait_dialog(msg(4278));
                      // With the typed-in entry b can be edited, while the button for the standard
                      // length goes inactive. The two checks belong together: one shows what the
                      // entry opens, the other what it closes.
                      note("b active", item_disabled(d, field_of(d, msg(4284))) ? "no" : "yes");
                      note("standard active", item_disabled(d, button_of(d, msg(4290))) ? "no" : "yes");
                      note("name", label_text(d, label_of(d, msg(4310))));
                      // Only the first element names std::pair; the type of the list is deduced
                      // from it and the other braces convert to that type, so whichever element
                      // stands first must keep the name. The diameter 25, refused a moment ago as
                      // lying in the gap, is accepted here because no table row is needed any
                      // more.
                      for (auto [label, value] : {std::pair{4281, "100"}, {4282, "25"}, {4283, "100"}, {4284, "8"},
                                                  {4285, "7"}, {4286, "2"}})
                          type(d, field_of(d, msg(label)), value);
                      press(d, msg(4289));
                      note("L", field_text(d, field_of(d, msg(4288))));
                      press(d, msg(2839));
                  });
    // The box gives 10.0 and 40.0, the outer ends of the table, although 25 lies between them. The
    // gap itself is not named in the message.
    EXPECT_EQ(seen["gap"], msg(4303) + " (" + msg(4304) + " 10.0 " + msg(4305) + " 40.0)");
    EXPECT_EQ(seen["gap focus"], "yes");
    EXPECT_EQ(seen["b active"], "yes");
    EXPECT_EQ(seen["standard active"], "no");
    EXPECT_EQ(seen["name"], msg(4310));
    EXPECT_EQ(seen["L"], "11.429");   // 4000 * 100 / (7 * 100 * 25 * 2), rounded up
    EXPECT_EQ(inp_break, 0);
    EXPECT_EQ(inp_back, 0);
}

// ------------------------------------------------------------ spline joint

TEST_F(CalcDialogs, SplineTypedInSize)
{
    run_with_user([] { calc_spline_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4396));
                      // The size fields are inactive when the dialog opens. The state is noted
                      // before the list is used, since the pick of the typed-in entry unlocks them
                      // and the loop below then types into them.
                      note("size fields", item_disabled(d, field_of(d, msg(4402))) ? "inactive" : "active");
                      press(d, msg(4398));
                      DialogSeen list = wait_dialog(msg(4428));
                      pick(list, 3);
                      d = wait_dialog(msg(4396));
                      for (auto [label, value] : {std::pair{4399, "200"}, {4400, "100"}, {4401, "40"}, {4402, "32"},
                                                  {4403, "38"}, {4404, "0.4"}, {4405, "8"}})
                          type(d, field_of(d, msg(label)), value);
                      // The expected length agrees with 2000 * 200 / (0.75 * 8 * 2.2 * 35 * 100) =
                      // 8.658008, rounded up to 8.659. Here 35 is the mean of 32 and 38, and 2.2
                      // is half their difference less twice 0.4.
                      press(d, msg(4410));
                      note("L", field_text(d, field_of(d, msg(4409))));
                      // The check uses the length that the previous press left in the field. At
                      // 8.659 the pressure falls just below the allowed 100, to 99.99. The shaft
                      // stress is 200000 / (pi/16 * 32^3) = 31.085, and 40 / 31.085 gives the
                      // 1.287.
                      press(d, msg(4408));
                      note("p", label_text(d, label_of(d, msg(4411))));
                      note("t", label_text(d, label_of(d, msg(4414))));
                      note("s2", label_text(d, label_of(d, msg(4943))));
                      // f equal to (D - d)/4 is refused.
                      type(d, field_of(d, msg(4404)), "1.5");
                      DialogSeen box = wait_dialog(msg(2852));
                      // With 32 and 38 the limit is 6 / 4 = 1.5, so the typed value sits exactly
                      // on it. The effective height would be 3 - 2 * 1.5 = 0, which leaves no
                      // surface to carry the load.
                      note("chamfer", box_text(box));
                      key_char(box, 13);
                      press(wait_dialog(msg(4396)), msg(2837));
                  });
    EXPECT_EQ(seen["size fields"], "inactive");
    EXPECT_EQ(seen["L"], "8.659");
    EXPECT_EQ(seen["p"], msg(4411) + " 99.99 MPa");   // at the rounded-up length
    EXPECT_EQ(seen["t"], msg(4414) + " 31.085 MPa");
    EXPECT_EQ(seen["s2"], msg(4943) + " 1.287");
    EXPECT_EQ(seen["chamfer"], msg(4424));
}

// Picks a size from a list instead of typing it: first the series, then an entry in that series,
// after which all four size fields must be filled.
TEST_F(CalcDialogs, SplineSizeFromTheSecondSeries)
{
    run_with_user([] { calc_spline_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4396));
                      press(d, msg(4398));
                      pick(wait_dialog(msg(4428)), 1);
                      d = wait_dialog(msg(4396));
                      note("series", label_text(d, label_of(d, msg(4431))));
                      press(d, msg(4406));
                      DialogSeen sizes = wait_dialog(msg(4434));
                      // Entries count from 0, in list_entries as in pick, so the text noted here
                      // is that of the very entry picked next. The fields read later are compared
                      // with the numbers in it.
                      note("entry", list_entries(sizes)[8]);
                      pick(sizes, 8);
                      d = wait_dialog(msg(4396));
                      note("d", field_text(d, field_of(d, msg(4402))));
                      note("D", field_text(d, field_of(d, msg(4403))));
                      note("f", field_text(d, field_of(d, msg(4404))));
                      note("n", field_text(d, field_of(d, msg(4405))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["series"], msg(4431));
    EXPECT_EQ(seen["entry"], " 8 x  32 x  38");
    EXPECT_EQ(seen["d"], "32");
    EXPECT_EQ(seen["D"], "38");
    EXPECT_EQ(seen["f"], "0.4");
    EXPECT_EQ(seen["n"], "8");
}

// ------------------------------------------------------------ pin joint

TEST_F(CalcDialogs, PinPressureAndShear)
{
    run_with_user([] { calc_pin_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4448));
                      press(d, msg(4450));
                      pick(wait_dialog(msg(4471)), 5);
                      d = wait_dialog(msg(4448));
                      // The values are chosen so that the results are easy to follow: 1000 / (10 *
                      // 10) = 10.00 for the pressure, and 1000 / (pi/4 * 10^2) = 12.73 for the
                      // shear. The last ratio, 10 / 12.73 = 0.785, is below 1 and is still shown
                      // as a result, not refused.
                      for (auto [label, value] : {std::pair{4451, "1000"}, {4452, "20"}, {4453, "10"}, {4454, "10"},
                                                  {4455, "10"}})
                          type(d, field_of(d, msg(label)), value);
                      press(d, msg(4458));
                      note("p", label_text(d, label_of(d, msg(4459))));
                      note("t", label_text(d, label_of(d, msg(4463))));
                      note("s2", label_text(d, label_of(d, msg(4464))));
                      // A diameter from the first table.
                      press(d, msg(4450));
                      pick(wait_dialog(msg(4471)), 0);
                      d = wait_dialog(msg(4448));
                      press(d, msg(4456));
                      pick(wait_dialog(msg(4478)), 7);
                      d = wait_dialog(msg(4448));
                      // The diameter typed earlier was 10, so a 3.0 here can only come from the
                      // pick in the second list.
                      note("d", field_text(d, field_of(d, msg(4454))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["p"], msg(4459) + " 10.00 MPa");
    EXPECT_EQ(seen["t"], msg(4463) + " 12.73 MPa");
    EXPECT_EQ(seen["s2"], msg(4464) + " 0.785");
    EXPECT_EQ(seen["d"], "3.0");
}

// ------------------------------------------------------------ screw joint

TEST_F(CalcDialogs, ScrewStressOnTheMetricTableAndPreload)
{
    run_with_user([] { calc_screw_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4483));
                      type(d, field_of(d, msg(4486)), "10000");
                      type(d, field_of(d, msg(4487)), "200");
                      press(d, msg(4490));
                      // Entry 13 is M10. The pick changes three things that are read next: the
                      // thread's name in the label and the two diameters in their fields.
                      pick(wait_dialog(msg(4521)), 13);
                      d = wait_dialog(msg(4483));
                      note("thread", label_text(d, label_of(d, msg(4484))));
                      note("d3", field_text(d, field_of(d, msg(4488))));
                      note("d2", field_text(d, field_of(d, msg(4489))));
                      // For the metric thread the stress is taken on the mean of the two
                      // diameters: (8.160 + 9.026) / 2 = 8.593, and 10000 / (pi/4 * 8.593^2) =
                      // 172.43. The next test gets another value from the same two numbers when
                      // they are typed in.
                      press(d, msg(4504));
                      note("s", label_text(d, label_of(d, msg(4502))));
                      press(d, msg(4498));
                      // The preload button is looked at only after the press above, which switches
                      // the dialog to the preloaded joint.
                      note("preload active", item_disabled(d, button_of(d, msg(4499))) ? "no" : "yes");
                      type(d, field_of(d, msg(4491)), "500");
                      type(d, field_of(d, msg(4492)), "500");
                      type(d, field_of(d, msg(4493)), "0");
                      // With 500 on both sides and 0 in the third field, half of the 10000 counts
                      // for each: Fv comes out as 5000.000. The stress calculation then shows Fs
                      // as 5000 + 5000 = 10000.000.
                      press(d, msg(4499));
                      note("Fv", field_text(d, field_of(d, msg(4495))));
                      press(d, msg(4504));
                      note("Fs", label_text(d, label_of(d, msg(4496))));
                      // Going back to the simple joint empties the preload fields. The 500 typed
                      // above must be gone, so an empty string is the expected result and not a
                      // sign that nothing was read.
                      press(d, msg(4497));
                      note("c1 after simple", field_text(d, field_of(d, msg(4491))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["thread"], msg(4484) + " " + msg(4515) + " M10");
    EXPECT_EQ(seen["d3"], "8.160");
    EXPECT_EQ(seen["d2"], "9.026");
    EXPECT_EQ(seen["s"], msg(4502) + " 172.43 MPa");
    EXPECT_EQ(seen["preload active"], "yes");
    EXPECT_EQ(seen["Fv"], "5000.000");
    EXPECT_EQ(seen["Fs"], msg(4496) + " 10000.000");
    EXPECT_EQ(seen["c1 after simple"], "");
}

// The mean of two diameters is used for the metric table only. Typed-in values and the trapezoidal
// thread are calculated on the core diameter alone, which gives a higher stress for the same
// numbers: 191.22 against 172.43.
TEST_F(CalcDialogs, ScrewTypedInAndOtherTablesTakeTheCoreDiameter)
{
    run_with_user([] { calc_screw_joint(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4483));
                      press(d, msg(4485));
                      pick(wait_dialog(msg(4516)), 3);
                      d = wait_dialog(msg(4483));
                      for (auto [label, value] : {std::pair{4486, "10000"}, {4487, "200"}, {4488, "8.160"},
                                                  {4489, "9.026"}})
                          type(d, field_of(d, msg(label)), value);
                      press(d, msg(4504));
                      note("typed", label_text(d, label_of(d, msg(4502))));
                      // The second diameter is set equal to the first. That is already refused, so
                      // it has to be larger than the core diameter and not merely no smaller.
                      type(d, field_of(d, msg(4489)), "8.160");
                      DialogSeen box = wait_dialog(msg(2852));
                      note("d2", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4483));
                      press(d, msg(4485));
                      // Another table is chosen while the dialog still holds the typed-in
                      // diameters. The trapezoidal stress of 53.00 shows that the values of the
                      // picked thread have replaced them: with 8.160 it would still be 191.22.
                      pick(wait_dialog(msg(4516)), 1);
                      d = wait_dialog(msg(4483));
                      press(d, msg(4490));
                      pick(wait_dialog(msg(4521)), 6);
                      d = wait_dialog(msg(4483));
                      note("thread", label_text(d, label_of(d, msg(4484))));
                      press(d, msg(4504));
                      note("trapezoidal", label_text(d, label_of(d, msg(4502))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["typed"], msg(4502) + " 191.22 MPa");   // 10000 / (pi/4 8.160^2)
    EXPECT_EQ(seen["d2"], msg(4510));
    EXPECT_EQ(seen["thread"], msg(4484) + " " + msg(4515) + " Tr20x4");
    EXPECT_EQ(seen["trapezoidal"], msg(4502) + " 53.00 MPa");   // on d3 = 15.5
}

// ------------------------------------------------------------ torsion

TEST_F(CalcDialogs, TorsionStressVerdictsAndACircle)
{
    run_with_user([] { calc_section_stress(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4529));
                      type(d, field_of(d, msg(4531)), "100");
                      type(d, field_of(d, msg(4532)), "1000");
                      type(d, field_of(d, msg(4534)), "100");
                      // The stress is 100 * 1000 / 1000 = 100.00, equal to the allowed value, so
                      // the ratio is exactly 1.000. This is the edge of the verdict: equal gets
                      // msg(4536), and 99.99 in the same field gets msg(4537).
                      press(d, msg(4540));
                      note("tau", label_text(d, label_of(d, msg(4538))));
                      note("k", label_text(d, label_of(d, msg(4539))));
                      // The verdict stands in a field whose label is nothing but eight blanks. The
                      // label must match that text, so the number of blanks counts.
                      note("verdict 100", field_text(d, field_of(d, "        ")));
                      type(d, field_of(d, msg(4534)), "99.99");
                      // The verdict is read after a new press, so that it belongs to the 99.99 and
                      // not to the calculation before.
                      press(d, msg(4540));
                      note("verdict 99.99", field_text(d, field_of(d, "        ")));
                      press(d, msg(4533));
                      pick(wait_dialog(msg(4545)), 0);
                      DialogSeen shape = wait_dialog(msg(4552));
                      type(shape, field_of(shape, msg(4554)), "20");
                      press(shape, msg(4555));
                      d = wait_dialog(msg(4529));
                      // The dialog can be waiting for input again before W has been filled from
                      // the shape dialog. Reading until the text differs from 1000 avoids taking
                      // the old value; for a circle of 20 it becomes pi/16 * 20^3 = 1570.796.
                      note("W", field_text_changed(d, field_of(d, msg(4532)), "1000"));
                      // Back out of a hollow circle leaves W as it is.
                      press(d, msg(4533));
                      pick(wait_dialog(msg(4545)), 1);
                      shape = wait_dialog(msg(4552));
                      type(shape, field_of(shape, msg(4558)), "20");
                      // Two equal diameters leave no wall, and the shape dialog refuses them. It
                      // stays open after the box, so the test still has to leave it with its own
                      // button.
                      type(shape, field_of(shape, msg(4559)), "20");
                      DialogSeen box = wait_dialog(msg(2852));
                      note("hollow", box_text(box));
                      key_char(box, 13);
                      shape = wait_dialog(msg(4552));
                      press(shape, msg(2839));
                      d = wait_dialog(msg(4529));
                      // A plain read is right here because no change is expected: waiting for a
                      // different text would only run out its time.
                      note("W after back", field_text(d, field_of(d, msg(4532))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["tau"], msg(4538) + " 100.00 MPa");
    EXPECT_EQ(seen["k"], msg(4539) + " 1.000");
    EXPECT_EQ(seen["verdict 100"], msg(4536));
    EXPECT_EQ(seen["verdict 99.99"], msg(4537));
    EXPECT_EQ(seen["W"], "1570.796");
    EXPECT_EQ(seen["hollow"], msg(4561));
    EXPECT_EQ(seen["W after back"], "1570.796");
}

// Cancel in a dialog opened over another one does not return to the lower one: both close and the
// command ends with inp_break set.
TEST_F(CalcDialogs, TorsionCancelInTheShapeListEndsTheCommand)
{
    run_with_user([] { calc_section_stress(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4529));
                      press(d, msg(4533));
                      press(wait_dialog(msg(4545)), msg(2837));
                      // No dialog is left whose title could be waited for, so the number of open
                      // windows is polled, for 200 * 10 ms = 2 s at most. It is noted before
                      // run_with_user closes leftovers, so a dialog that stayed open would still
                      // show up in the count.
                      for (int i = 0; i < 200 && dialogs_open() > 0; ++i)
                          Sleep(10);
                      note("open", std::to_string(dialogs_open()));
                  });
    EXPECT_EQ(seen["open"], "0");
    EXPECT_EQ(inp_break, 1);
}

// ------------------------------------------------------------ bearing

TEST_F(CalcDialogs, BearingSpectrumEquivalentLoadAndRating)
{
    run_with_user([] { calc_bearing_life(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4611));
                      type(d, field_of(d, msg(4613)), "1");
                      type(d, field_of(d, msg(4614)), "0");
                      type(d, field_of(d, msg(4615)), "1");
                      // Pressed before any step has been stored, the button has nothing to average
                      // and answers with a box. The three factors typed above stay in the dialog
                      // and serve the two steps that follow.
                      press(d, msg(4626));
                      DialogSeen box = wait_dialog(msg(2852));
                      note("no step", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4611));
                      // Each round fills one step and stores it with the last press. After two
                      // steps the label shows 3, the number of the step to be entered next, not
                      // the number of steps stored.
                      for (const char* q : {"1000", "2000"}) {
                          type(d, field_of(d, msg(4619)), q);
                          type(d, field_of(d, msg(4620)), "0");
                          type(d, field_of(d, msg(4621)), "1000000");
                          press(d, msg(4623));
                      }
                      note("step", label_text(d, label_of(d, msg(4618))));
                      // Both steps last equally long, so P is the cube root of (1000^3 + 2000^3) /
                      // 2 = 4.5e9, about 1651. L is the sum of the revolutions, 2000000.
                      press(d, msg(4626));
                      note("P", field_text(d, field_of(d, msg(4628))));
                      note("L", field_text(d, field_of(d, msg(4629))));
                      press(d, msg(4625));
                      DialogSeen list = wait_dialog(msg(4651));
                      // Index 1 is the second step, with its load of 2000. Its columns are padded
                      // with blanks, so the expected string has to keep the exact widths.
                      note("list", list_entries(list)[1]);
                      press(list, msg(2839));
                      d = wait_dialog(msg(4611));
                      // Typed values: 2000 N over 8e8 revolutions from the
                      // revolutions dialog is 18.57 kN for ball bearings.
                      type(d, field_of(d, msg(4628)), "2000");
                      press(d, msg(4622));
                      DialogSeen revs = wait_dialog(msg(4644));
                      type(revs, field_of(revs, msg(4646)), "1500");
                      type(revs, field_of(revs, msg(4647)), "10000");
                      // 1500 per minute over 10000 hours is 1500 * 60 * 10000 = 900000000
                      // revolutions. The result goes into the field of the step, while the life
                      // for the rating is typed separately below as 800000000.
                      press(revs, msg(4648));
                      d = wait_dialog(msg(4611));
                      note("R", field_text(d, field_of(d, msg(4621))));
                      type(d, field_of(d, msg(4629)), "800000000");
                      press(d, msg(4631));
                      note("rating", label_text(d, label_of(d, msg(4630))));
                      // Changes the exponent from 3 to 10/3 with load and life unchanged: 2000 *
                      // 800^(1/3) gives 18.57 kN, 2000 * 800^(3/10) gives 14.86 kN. The second
                      // press is needed to show the new rating.
                      press(d, msg(4617));
                      press(d, msg(4631));
                      note("rating 10/3", label_text(d, label_of(d, msg(4630))));
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["no step"], msg(4945));
    EXPECT_EQ(seen["step"], msg(4618) + "  3");
    EXPECT_EQ(seen["P"], "1651");
    EXPECT_EQ(seen["L"], "2000000");
    EXPECT_EQ(seen["list"], "       2000            0      1000000");
    EXPECT_EQ(seen["R"], "900000000");
    EXPECT_EQ(seen["rating"], msg(4630) + "  18.57");
    EXPECT_EQ(seen["rating 10/3"], msg(4630) + "  14.86");
}

// A second load that k2 turns against the first leaves a step without an
// equivalent load: refused, with the focus on k2.
TEST_F(CalcDialogs, BearingStepWithoutEquivalentLoadIsRefused)
{
    run_with_user([] { calc_bearing_life(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4611));
                      type(d, field_of(d, msg(4613)), "1");
                      type(d, field_of(d, msg(4614)), "-1");
                      type(d, field_of(d, msg(4615)), "1");
                      type(d, field_of(d, msg(4619)), "100");
                      type(d, field_of(d, msg(4620)), "200");
                      type(d, field_of(d, msg(4621)), "1000000");
                      // The step itself is accepted: 1 * 100 - 1 * 200 = -100 is found out only
                      // when the equivalent load is calculated, so the box is expected after the
                      // next press and not after this one.
                      press(d, msg(4623));
                      press(d, msg(4626));
                      DialogSeen box = wait_dialog(msg(2852));
                      note("box", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4611));
                      // P must still be empty: a refused calculation writes no result that could
                      // be taken for a valid one.
                      note("P", field_text(d, field_of(d, msg(4628))));
                      note("focus k2", item_focused(d, field_of(d, msg(4614))) ? "yes" : "no");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["box"], msg(4639));
    EXPECT_EQ(seen["P"], "");
    EXPECT_EQ(seen["focus k2"], "yes");
}

// ------------------------------------------------------------ springs

TEST_F(CalcDialogs, SpringResultListsOfBothCommands)
{
    run_with_user([] { calc_spring_ten(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4229));
                      press(d, msg(4246));
                      // The result list has the same title as the dialog below it. A plain wait
                      // for the title could return the lower dialog, so the wait is told which one
                      // to look past.
                      DialogSeen list = wait_dialog_over(d, msg(4229));
                      std::string all;
                      for (const std::string& line : list_entries(list))
                          all += line + "|";
                      note("299", all);
                      press(list, msg(3792));
                      d = wait_dialog(msg(4229));
                      // Switches what is calculated. D now becomes a result: it heads the list, is
                      // copied into its field in the dialog, and the field is locked against
                      // typing.
                      press(d, msg(4243));
                      press(d, msg(4246));
                      list = wait_dialog_over(d, msg(4229));
                      note("299 D", list_entries(list)[0]);
                      press(list, msg(3792));
                      d = wait_dialog(msg(4229));
                      note("D field", field_text(d, field_of(d, msg(4235))));
                      note("D inactive", item_disabled(d, field_of(d, msg(4235))) ? "yes" : "no");
                      press(d, msg(4242));
                      press(d, msg(3793));
                  });
    // The lines are joined with a bar after each one, so a search text that ends in a bar also
    // proves that the line ends there. The bare 727.10 is looked for anywhere in the list.
    EXPECT_NE(seen["299"].find("Spring index w = 4.4192|"), std::string::npos) << seen["299"];
    EXPECT_NE(seen["299"].find("Total coils nt = 20.4685|"), std::string::npos) << seen["299"];
    EXPECT_NE(seen["299"].find("727.10"), std::string::npos) << seen["299"];
    EXPECT_NE(seen["299"].find(msg(4250) + "|"), std::string::npos) << seen["299"];
    EXPECT_EQ(seen["299 D"], "Mean coil diameter D = 35.0122 mm");
    EXPECT_EQ(seen["D field"], "35.0122");
    EXPECT_EQ(seen["D inactive"], "yes");

    run_with_user([] { calc_spring_ext(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4249));
                      press(d, msg(4246));
                      DialogSeen list = wait_dialog_over(d, msg(4249));
                      std::string all;
                      for (const std::string& line : list_entries(list))
                          all += line + "|";
                      note("300", all);
                      press(list, msg(3793));
                  });
    for (const char* want : {"Deflection s1 at F1 = 40.000 mm|", "Deflection s2 at F2 = 60.000 mm|",
                             "Free length L0 = 236.738 mm|"})
        EXPECT_NE(seen["300"].find(want), std::string::npos) << seen["300"];
}

// Cancel in the wire-diameter list leaves the wire as it was (and ends the
// command); a pick takes the picked diameter.
TEST_F(CalcDialogs, SpringWireDiameterListCancelChangesNothing)
{
    run_with_user([] { calc_spring_ext(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4249));
                      note("before", field_text(d, field_of(d, msg(4234))));
                      press(d, msg(4276));
                      DialogSeen list = wait_dialog_over(d, msg(4249));
                      note("first", list_entries(list)[0]);
                      press(list, msg(3793));
                  });
    // A second run shows what the first one left behind. The cancelled list ended that command, so
    // only a newly opened dialog can tell whether the wire diameter is still 7.92.
    run_with_user([] { calc_spring_ext(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4249));
                      note("after cancel", field_text(d, field_of(d, msg(4234))));
                      press(d, msg(4276));
                      pick(wait_dialog_over(d, msg(4249)), 3);
                      d = wait_dialog(msg(4249));
                      note("picked", field_text(d, field_of(d, msg(4234))));
                      // Puts 7.92 back in place of the picked 0.08 without firing the field; the
                      // button that follows closes the dialog with this text in it.
                      type(d, field_of(d, msg(4234)), "7.92", false);
                      press(d, msg(3792));
                  });
    EXPECT_EQ(seen["before"], "7.92");
    EXPECT_EQ(seen["first"], "0.05");
    EXPECT_EQ(seen["after cancel"], "7.92");
    EXPECT_EQ(seen["picked"], "0.08");
}

// An inch drawing gets the notice, and the calculation goes on.
TEST_F(CalcDialogs, InchDrawingGetsTheNoticeFirst)
{
    // One command with the message number of its dialog title. The lambdas in the table capture
    // nothing, so they convert to the plain function pointer.
    struct Case {
        void (*command)();
        int title;
    };
    const Case cases[] = {
        {[] { calc_section_stress(); }, 4529},
        {[] { calc_beam(); }, 4703},
        {[] { calc_gear_pair(); }, 4969},
        {[] { calc_gear_pair2(); }, 5154},
        {[] { calc_belt_drive(); }, 5531},
    };
    for (const Case& k : cases) {
        // The units are set and the notes cleared for every command anew. Without the clearing, a
        // command that showed no notice would pass on the text noted for the one before.
        drw_header[DRW_HDR_UNITS] = 0;
        seen.clear();
        run_with_user(k.command, [&] {
            DialogSeen box = wait_dialog(msg(2852));
            note("notice", box_text(box));
            key_char(box, 13);
            DialogSeen d = wait_dialog(msg(k.title));
            note("dialog", d ? "shown" : "none");
            press(d, msg(2837));
            // The question comes up only for the beam, whose title is 4703. Enter answers it so
            // that the command can end; the other dialogs close at once on the press above.
            if (k.title == 4703) {
                // The beam asks before it closes.
                DialogSeen q = await_box(msg(5799));
                key_char(q, 13);
            }
        });
        EXPECT_EQ(seen["notice"], msg(6454)) << msg(k.title);
        EXPECT_EQ(seen["dialog"], "shown") << msg(k.title);
    }
}

// A missing table at the start: a message in the prompt line that waits for
// a key, and no dialog.
TEST_F(CalcDialogs, MissingFirstTableEndsInThePromptLine)
{
    fs::remove("calcdata/022150.dat");
    // Dialogs are counted before the command starts, so the check is on the difference and does
    // not depend on windows that were open already.
    int before = dialogs_open();
    run_with_user([] { calc_pin_joint(); },
                  [&] {
                      // There is no dialog to wait for, so a fixed pause gives the command time to
                      // open one by mistake. The Enter afterwards is the key that the prompt line
                      // waits for; without it the command would not return.
                      Sleep(300);
                      note("open", std::to_string(dialogs_open() - before));
                      ui_type("\r");
                  });
    EXPECT_EQ(seen["open"], "0");
    EXPECT_EQ(dialogs_open(), before);
}

} // namespace
