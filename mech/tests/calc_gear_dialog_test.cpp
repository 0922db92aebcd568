// The gear pair commands on real dialogs: a user types the values, takes a
// module from its table, calculates and reads the results list; the
// exchange files are read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mech/calc/calc_commands.h"
#include "mech/calc/gears/gear_dlg.h"
#include "mech/tests/calc_dialog_fixture.h"
#include "ui/tests/dlg_user.h"

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "|";
    return all;
}

std::string file_text(const char* name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Spur pair m 2, z1 20, z2 40 without shift: a = 60, d = 40 and 80, ratio 2;
// the module first taken from its table and then typed over.
TEST_F(CalcDialogs, GearPairListAndExchangeFile)
{
    std::remove("gear1.tmp");
    run_with_user([] { calc_gear_pair(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4969));
                      press(d, msg(4972));
                      DialogSeen modules = wait_dialog_over(d, msg(5132));
                      note("module row", rows(modules).empty() ? "" : rows(modules)[1]);
                      pick(modules, 1);
                      d = wait_dialog(msg(4969));
                      note("picked", field_text_changed(d, field_of(d, msg(4971)), ""));
                      type(d, field_of(d, msg(4971)), "2");
                      type(d, field_of(d, msg(4974)), "20");
                      type(d, field_of(d, msg(4975)), "40");
                      note("ratio", field_text(d, field_of(d, msg(4976))));
                      press(d, msg(4981));
                      DialogSeen list = wait_dialog_over(d, msg(5965));
                      note("lines", joined(list_entries(list)));
                      press(list, msg(2839));
                      d = wait_dialog(msg(4969));
                      note("save", item_disabled(d, button_of(d, msg(4982))) ? "off" : "on");
                      type(d, field_of(d, msg(4978)), "0");
                      note("save after", item_disabled(d, button_of(d, msg(4982))) ? "off" : "on");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["module row"], "   1.125  -  " + msg(5131) + " 2");
    EXPECT_EQ(seen["picked"], "1.125");
    EXPECT_EQ(seen["ratio"], "2.000");
    const std::string& l = seen["lines"];
    EXPECT_NE(l.find(msg(5028) + "       40.000                 80.000|"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5043) + "                  60.000|"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5036) + "                   2.000|"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5027) + "       20                     40|"), std::string::npos) << l;
    EXPECT_EQ(seen["save"], "on");
    EXPECT_EQ(seen["save after"], "off");
    std::string g = file_text("gear1.tmp");
    EXPECT_EQ(g.rfind("#" + msg(5050) + "\n\n#" + msg(5051) + "\n2.000\n", 0), 0u) << g;
    EXPECT_NE(g.find("#" + msg(5081) + "\n60.000\n"), std::string::npos) << g;
    EXPECT_NE(g.find("#" + msg(5055) + "\n40\n"), std::string::npos) << g;
    EXPECT_EQ(inp_break, 1);
}

// An internal pair needs more than 8 teeth between the gears at 20 degrees;
// a driven gear faster than the driving one is refused before anything is
// computed.
TEST_F(CalcDialogs, GearPairRefusals)
{
    run_with_user([] { calc_gear_pair(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4969));
                      press(d, msg(4985));
                      type(d, field_of(d, msg(4971)), "2");
                      type(d, field_of(d, msg(4974)), "20");
                      type(d, field_of(d, msg(4975)), "28");
                      note("ratio", field_text(d, field_of(d, msg(4976))));
                      press(d, msg(4981));
                      DialogSeen box = wait_dialog(msg(2852));
                      note("internal", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4969));
                      type(d, field_of(d, msg(4975)), "29");
                      press(d, msg(4981));
                      box = wait_dialog(msg(2852));
                      note("tip", box_text(box));
                      key_char(box, 13);
                      DialogSeen list = wait_dialog_over(d, msg(5965));
                      note("lines", joined(list_entries(list)));
                      press(list, msg(2839));
                      d = wait_dialog(msg(4969));
                      type(d, field_of(d, msg(4975)), "12");
                      box = wait_dialog(msg(2852));
                      note("order", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4969));
                      press(d, msg(4988));
                      type(d, field_of(d, msg(4971)), "2");
                      type(d, field_of(d, msg(4974)), "20");
                      type(d, field_of(d, msg(4976)), "0.5");
                      box = wait_dialog(msg(2852));
                      note("ratio small", box_text(box));
                      key_char(box, 13);
                      d = wait_dialog(msg(4969));
                      type(d, field_of(d, msg(4976)), "-2.5");
                      note("z2", field_text(d, field_of(d, msg(4975))));
                      note("ratio shown", field_text(d, field_of(d, msg(4976))));
                      note("internal shown", checked(d, button_of(d, msg(4985))) ? "yes" : "no");
                      note("internal off", item_disabled(d, button_of(d, msg(4985))) ? "yes" : "no");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["ratio"], "-1.400");
    EXPECT_EQ(seen["internal"], msg(5967));
    EXPECT_EQ(seen["tip"], msg(5021));
    EXPECT_NE(seen["lines"].find(msg(5027) + "       20                     29|"), std::string::npos) << seen["lines"];
    EXPECT_NE(seen["lines"].find(msg(5039) + "                   9.000|"), std::string::npos) << seen["lines"];
    EXPECT_EQ(seen["order"], msg(5006));
    EXPECT_EQ(seen["ratio small"], msg(5010));
    EXPECT_EQ(seen["z2"], "50");
    EXPECT_EQ(seen["ratio shown"], "-2.500");
    EXPECT_EQ(seen["internal shown"], "yes");
    EXPECT_EQ(seen["internal off"], "yes");
}

// The ratio chooser's tooth pairs: up to z1 99 with the first option, up
// to 999 with the second, each list made when a ratio is picked (a switch
// alone leaves the list as it is); a picked pair returns its ratio.
TEST_F(CalcDialogs, GearRatioChooserPairLimits)
{
    double ratio = -1;
    int z1 = 0, z2 = 0;
    // Ratio 2 is row 6 of the table, 1.25 row 2.
    struct Step {
        int option;   // message of the option pressed first, or 0
        int row;              // ratio row picked then, or -1
        const char* name;
    } steps[] = {{0, 6, "2 to 100"}, {5962, -1, "switched"}, {0, 6, "2 to 1000"}, {5961, 2, "1.25 to 100"}};
    run_with_user([&] { calc_gear_ratio_choose(&ratio, &z1, &z2); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(5958));
                      int small = button_of(d, msg(5961)), large = button_of(d, msg(5962));
                      note("ticks at start", std::string(checked(d, small) ? "1" : "0") + (checked(d, large) ? "1" : "0"));
                      size_t shown = 0;
                      for (const Step& st : steps) {
                          if (st.option) click(d, button_of(d, msg(st.option)));
                          if (st.row >= 0) {
                              pick(d, st.row);
                              eventually([&] { return rows(d, 1).size() != shown; });
                          }
                          settle(d);
                          std::vector<std::string> pairs = rows(d, 1);
                          shown = pairs.size();
                          note(std::string(st.name) + " ticks",
                               std::string(checked(d, small) ? "1" : "0") + (checked(d, large) ? "1" : "0"));
                          note(std::string(st.name) + " count", std::to_string(pairs.size()));
                          note(std::string(st.name) + " ends",
                               pairs.empty() ? "" : pairs.front() + "|" + pairs.back());
                      }
                      pick(d, 0, 1);
                  });
    EXPECT_EQ(seen["ticks at start"], "10");
    EXPECT_EQ(seen["2 to 100 count"], "93");
    EXPECT_EQ(seen["2 to 100 ends"], "  z1 =  7    z2 =   14|  z1 = 99    z2 =  198");
    EXPECT_EQ(seen["switched ticks"], "01");
    EXPECT_EQ(seen["switched count"], "93");
    EXPECT_EQ(seen["2 to 1000 count"], "993");
    EXPECT_EQ(seen["2 to 1000 ends"], " z1 =   7   z2 =    14| z1 = 999   z2 =  1998");
    EXPECT_EQ(seen["1.25 to 100 ticks"], "10");
    EXPECT_EQ(seen["1.25 to 100 count"], "23");
    EXPECT_EQ(seen["1.25 to 100 ends"], "  z1 =  8    z2 =   10|  z1 = 96    z2 =  120");
    EXPECT_DOUBLE_EQ(ratio, 1.25);
    EXPECT_EQ(z1, 8);
    EXPECT_EQ(z2, 10);
}

// The module table as the user's data directory holds it: a bad row is told
// with the file, a file without its count line is passed over without a
// word, and a table of no rows shows an empty list that Back leaves.
TEST_F(CalcDialogs, GearModuleTableFaults)
{
    const struct {
        const char* name;
        const char* table;
        int box;          // the message of the box shown, or 0 for none
        bool list;        // the chooser opens
    } cases[] = {
        {"bad row", "2\n1;1\nx\n", 5134, false},
        {"no count", "# modules\nfour\n", 0, false},
        {"missing count", "", 0, false},
        {"no rows", "0\n", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out("calcdata/014608.dat", std::ios::binary | std::ios::trunc);
            out << c.table;
        }
        seen.clear();
        double module = 7;
        volatile bool done = false;
        run_with_user([&] {
                          calc_gear_module_choose(&module);
                          done = true;
                      },
                      [&] {
                          eventually([&] { return done || dialogs_open() > 0; });
                          if (done) return;
                          DialogSeen d = await_dialogs(1);
                          std::string title = d.form ? d.form->title : "";
                          note("title", title);
                          note("text", box_text(d));
                          note("rows", std::to_string(rows(d).size()));
                          if (title == msg(5132)) press(d, msg(2839));
                          else key_char(d, '\r');
                      });
        EXPECT_TRUE(done);
        if (c.box) {
            EXPECT_NE(seen["text"].find(msg(c.box)), std::string::npos) << seen["text"];
            EXPECT_NE(seen["text"].find("014608.dat"), std::string::npos) << seen["text"];
        }
        if (c.list) {
            EXPECT_EQ(seen["title"], msg(5132));
            EXPECT_EQ(seen["rows"], "0");
            EXPECT_EQ(module, -1.0) << "Back";
        }
        if (!c.box && !c.list) {
            EXPECT_EQ(seen.count("title"), 0u) << "shown: " << seen["title"] << " " << seen["text"];
            EXPECT_EQ(module, 7.0);
        }
        EXPECT_EQ(con_error, 0);
    }
}

// The bevel pair dialog given module 3 and 20 and 40 teeth, calculated:
// the list of results it shows.
static DialogSeen bevel_pair_listed()
{
    DialogSeen d = wait_dialog(msg(5154));
    type(d, field_of(d, msg(5156)), "3");
    type(d, field_of(d, msg(5159)), "20");
    type(d, field_of(d, msg(5160)), "40");
    press(d, msg(5171));
    return wait_dialog_over(d, msg(5965));
}

// Bevel pair m 3, z1 20, z2 40: delta1 26.565, re 67.082, da1 65.367,
// b 22.361; "gear2.tmp" after the calculation.
TEST_F(CalcDialogs, BevelPairListAndExchangeFile)
{
    std::remove("gear2.tmp");
    run_with_user([] { calc_gear_pair2(); },
                  [&] {
                      DialogSeen list = bevel_pair_listed();
                      note("lines", joined(list_entries(list)));
                      press(list, msg(2837));
                  });
    const std::string& l = seen["lines"];
    EXPECT_NE(l.find(msg(5192) + "       26.565                 63.435|"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5199) + "                  67.082|"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5193) + "       65.367"), std::string::npos) << l;
    EXPECT_NE(l.find(msg(5206) + "                  22.361|"), std::string::npos) << l;
    std::string g = file_text("gear2.tmp");
    EXPECT_NE(g.find("#" + msg(5226) + "\n67.082\n"), std::string::npos) << g;
    EXPECT_EQ(inp_break, 1);
}

// A "gear2.tmp" this run did not make (the user's own) stays byte for byte:
// the calculation says so and writes no exchange file.
TEST_F(CalcDialogs, TheUsersOwnExchangeFileStaysAsItIs)
{
    {
        std::ofstream out("gear2.tmp", std::ios::binary);
        out << "the user's own";
    }
    char text[200];
    snprintf(text, sizeof text, msg_text(8002), "gear2.tmp");
    std::string told = text;
    run_with_user([] { calc_gear_pair2(); },
                  [&] {
                      DialogSeen list = bevel_pair_listed();
                      press(list, msg(2837));
                      DialogSeen box = await_box(told);
                      note("told", box ? "yes" : "no");
                      if (box) press(box, msg(2853));
                  });
    EXPECT_EQ(seen["told"], "yes");
    EXPECT_EQ(file_text("gear2.tmp"), "the user's own");
    std::remove("gear2.tmp");
}

// The shift options relabel the shift fields (their labels as wide as the
// one they start with): from a centre distance the first asks for a, and the pair m 2, z 20 / 40 spread to a = 61 is listed
// at that distance; given shifts ask for x1 and x2.
TEST_F(CalcDialogs, GearPairShiftFields)
{
    run_with_user([] { calc_gear_pair(); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(4969));
                      type(d, field_of(d, msg(4971)), "2");
                      type(d, field_of(d, msg(4974)), "20");
                      type(d, field_of(d, msg(4975)), "40");
                      press(d, msg(4996));
                      d = wait_dialog(msg(4969));
                      note("a field", eventually([&] { return field_of(d, msg(5130)) >= 0; }) ? "yes" : "no");
                      note("a active",
                           eventually([&] { return !item_disabled(d, field_of(d, msg(5130))); }) ? "yes" : "no");
                      type(d, field_of(d, msg(5130)), "61");
                      press(d, msg(4981));
                      DialogSeen list = wait_dialog_over(d, msg(5965));
                      note("lines", joined(list_entries(list)));
                      press(list, msg(2839));
                      d = wait_dialog(msg(4969));
                      press(d, msg(4993));
                      note("x fields", eventually([&] { return field_of(d, msg(5128)) >= 0 && field_of(d, msg(5129)) >= 0; })
                                           ? "yes" : "no");
                      press(d, msg(4992));
                      note("x gone", eventually([&] { return field_of(d, msg(5128)) < 0; }) ? "yes" : "no");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["a field"], "yes");
    EXPECT_EQ(seen["a active"], "yes");
    EXPECT_NE(seen["lines"].find(msg(5043) + "                  61.000|"), std::string::npos) << seen["lines"];
    EXPECT_EQ(seen["x fields"], "yes");
    EXPECT_EQ(seen["x gone"], "yes");
}

} // namespace
