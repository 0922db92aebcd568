// The V-belt drive on its real dialog over the shipped tables: a user types
// the drive, calculates and reads the results list; the refusals of the
// speeds and the ratio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mech/calc/calc_commands.h"
#include "mech/tests/calc_dialog_fixture.h"
#include "ui/tests/dlg_user.h"

namespace {

// The value at the end of the listing line that starts with the label.
std::string value_of(const std::vector<std::string>& lines, const std::string& label)
{
    for (const std::string& l : lines)
        if (l.rfind(" " + label, 0) == 0) {
            size_t at = l.find_last_of(' ');
            return at == std::string::npos ? l : l.substr(at + 1);
        }
    return "(no line " + label + ")";
}

// SPZ, P 5 kW, n1 1450, n2 725, d1 100 (a standard diameter: no question),
// a 400, c2 1.2.  By hand: d2 = 200; L = 2a + pi (d1 + d2) / 2 + (d2 - d1)^2
// / 4a = 1277.49, nearest datum length 1250; the axis distance for it
// 386.139; v = pi d1 n1 / 60000 = 7.592 m/s; T1 = P 30000 / (pi n1) = 32.929
// N m; wrap angle 2 acos((d2 - d1) / 2a) = 165.120 deg, c1 between 163 (0.96)
// and 169 (0.97) = 0.964; c3 = (1250 / 1600)^(1/6) = 0.960.
TEST_F(CalcDialogs, BeltDriveSpzDatumLengthAndBelts)
{
    run_with_user([] { calc_belt_drive(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(5531));
                      type(d, field_of(d, msg(5533)), "5");
                      type(d, field_of(d, msg(5534)), "1450");
                      type(d, field_of(d, msg(5535)), "1500");
                      DialogSeen box = wait_dialog(msg(2852));
                      note("n2 above n1", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(5531));
                      type(d, field_of(d, msg(5535)), "725");
                      type(d, field_of(d, msg(5539)), "spz");
                      box = wait_dialog(msg(2852));
                      note("lower case", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(5531));
                      press(d, msg(5540));
                      note("chart", field_text_changed(d, field_of(d, msg(5539)), "spz"));
                      type(d, field_of(d, msg(5539)), "SPZ");
                      type(d, field_of(d, msg(5542)), "100");
                      type(d, field_of(d, msg(5547)), "400");
                      type(d, field_of(d, msg(5548)), "1.2");
                      press(d, msg(5549));
                      DialogSeen list = wait_dialog_over(d, msg(5651));
                      std::vector<std::string> lines = list_entries(list);
                      for (int m : {5586, 5588, 5590, 5593, 5594, 5595, 5596, 5597, 5600, 5602, 5603})
                          note(std::to_string(m), value_of(lines, msg(m)));
                      press(list, msg(2839));
                      d = wait_dialog(msg(5531));
                      note("d2", field_text(d, field_of(d, msg(5543))));
                      note("i", field_text(d, field_of(d, msg(5536))));
                      note("save", item_disabled(d, button_of(d, msg(5550))) ? "off" : "on");
                      press(d, msg(5538));
                      type(d, field_of(d, msg(5536)), "0.5");
                      box = wait_dialog(msg(2852));
                      note("ratio", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(5531));
                      note("save after", item_disabled(d, button_of(d, msg(5550))) ? "off" : "on");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["n2 above n1"], msg(5556));
    EXPECT_EQ(seen["lower case"], msg(5560) + " SPZ SPA SPB SPC Z A B C D E");
    EXPECT_EQ(seen["chart"], "SPZ");   // 5 kW at 1450/min: below 3 + 17/2500 x 950 = 9.46 kW
    EXPECT_EQ(seen["d2"], "200.0");
    EXPECT_EQ(seen["i"], "2.000");
    EXPECT_EQ(seen["5586"], "200.000");
    EXPECT_EQ(seen["5588"], "65.857");
    EXPECT_EQ(seen["5590"], "386.139");
    EXPECT_EQ(seen["5593"], "SPZ");
    EXPECT_EQ(seen["5594"], "3");
    EXPECT_EQ(seen["5595"], "1250.0");
    EXPECT_EQ(seen["5596"], "7.592");
    EXPECT_EQ(seen["5597"], "165.120");
    EXPECT_EQ(seen["5600"], "0.964");
    EXPECT_EQ(seen["5602"], "0.960");
    EXPECT_EQ(seen["5603"], "0.950");
    EXPECT_EQ(seen["save"], "on");
    EXPECT_EQ(seen["ratio"], msg(5558));
    EXPECT_EQ(seen["save after"], "off");
    EXPECT_EQ(inp_break, 1);
}

// The standard pairs: for the nominal ratio 2 (diameter option "standard
// pair", the SPZ series from d_min 63: 63/125, 63/140, 71/140, 71/160,
// 80/160, 90/180, 100/200 ...), and the ones nearest to a d1 of 105 that is
// no standard diameter (after question 5568: 112/224, 100/224, 112/200,
// 100/200 in series 1).  Either pick of 100/200 gives the drive above.
TEST_F(CalcDialogs, BeltDriveStandardPairs)
{
    run_with_user([] { calc_belt_drive(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(5531));
                      type(d, field_of(d, msg(5533)), "5");
                      type(d, field_of(d, msg(5534)), "1450");
                      type(d, field_of(d, msg(5535)), "725");
                      type(d, field_of(d, msg(5539)), "SPZ");
                      press(d, msg(5546));
                      click(d, 17);
                      DialogSeen pairs = wait_dialog_over(d, msg(5641));
                      std::vector<std::string> r = rows(pairs);
                      note("pair 0", r.size() > 0 ? r[0] : "");
                      note("pair 6", r.size() > 6 ? r[6] : "");
                      pick(pairs, 6);
                      d = wait_dialog(msg(5531));
                      note("d1", field_text_changed(d, field_of(d, msg(5542)), ""));
                      note("d2", field_text(d, field_of(d, msg(5543))));
                      type(d, field_of(d, msg(5547)), "400");
                      type(d, field_of(d, msg(5548)), "1.2");
                      press(d, msg(5549));
                      DialogSeen list = wait_dialog_over(d, msg(5651));
                      note("Ld pair", value_of(list_entries(list), msg(5595)));
                      press(list, msg(2839));
                      d = wait_dialog(msg(5531));
                      press(d, msg(5544));
                      type(d, field_of(d, msg(5542)), "105");
                      press(d, msg(5549));
                      DialogSeen q = await_box(msg(5568));
                      note("question", box_text(q));
                      key_char(q, 13);
                      pairs = wait_dialog_over(d, msg(5641));
                      r = rows(pairs);
                      std::string all;
                      for (const std::string& line : r)
                          all += line + "|";
                      note("nearest", all);
                      pick(pairs, 3);
                      list = wait_dialog(msg(5651));
                      note("Ld nearest", value_of(list_entries(list), msg(5595)));
                      note("d nearest", value_of(list_entries(list), msg(5586)));
                      press(list, msg(2837));
                  });
    EXPECT_EQ(seen["pair 0"], "   63.0    125.0     1.98");
    EXPECT_EQ(seen["pair 6"], "  100.0    200.0     2.00");
    EXPECT_EQ(seen["d1"], "100.0");
    EXPECT_EQ(seen["d2"], "200.0");
    EXPECT_EQ(seen["Ld pair"], "1250.0");
    EXPECT_EQ(seen["question"], msg(5568));
    EXPECT_EQ(seen["nearest"], "  112.0    224.0     2.00|  100.0    224.0     2.24|  112.0    200.0     1.79|  100.0    200.0     2.00|");
    EXPECT_EQ(seen["Ld nearest"], "1250.0");
    EXPECT_EQ(seen["d nearest"], "200.000");
    EXPECT_EQ(inp_break, 1);
}

} // namespace
