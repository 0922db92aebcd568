// The result dialogs of the mass properties with a user on another thread:
// the mass of a 10 mm steel cube in kilograms and pounds, a density of 0
// refused with the dialog kept, the volume of an inch drawing in its own
// unit first.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/ent_model.h"
#include "solidops/mass_cmds.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"

namespace {

std::string m(int n) { return msg_text(n); }

// The whole text of a form is searched for a substring, so the text passed has to tell the wanted
// dialog from others open at the same time. The null test comes first, so form_text is not called
// without a form.
Shown box_with(const std::string& text)
{
    return dialog_where([&](DialogForm* f) { return f && form_text(f).find(text) != std::string::npos; });
}

class MassDialogs : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        // MATERIALS_DIR has to end in a separator, because the materials test appends ro.dat
        // straight to it.
        std::snprintf(sys_data_dir, sizeof sys_data_dir, "%s", MATERIALS_DIR);
        drw_header[DRW_HDR_UNITS] = 1;
    }
    void TearDown() override
    {
        // drw_header is global and the inch test sets this entry to 0; putting 1 back keeps that
        // from reaching later tests.
        drw_header[DRW_HDR_UNITS] = 1;
        ScreenInput::TearDown();
    }
};

}  // namespace

// The volume dialog stays open under the density dialog and a refusal opens over both, so
// dlg_count climbs to 3 and drops by one at each close. The cube's 1000 mm^3 are 0.001 dm^3, which
// at 7.87 kg per dm^3 weigh 0.00787 kg, or 0.0173504 lb.
TEST_F(MassDialogs, ASteelCubeWeighsItsMassAndADensityOfZeroIsRefused)
{
    std::string before, refusal, after;
    int open_after_refusal = 0;
    bool small_refused = false;
    int state = 1;
    char units[128] = "";
    double masses[2] = {};
    {
        // The script runs on the user's thread while mass_show_volume below holds this one. What
        // it finds goes into locals declared outside the block, which are checked only after User
        // has been destroyed.
        User user([&] {
            Shown volume = box_with(m(MSG(4673)));
            before = form_text(volume.form);
            press(volume, m(MSG(4676)));
            Shown density = dialogs_open(2);
            enter(density, m(MSG(4684)), "0");
            Shown refused = box_with(m(MSG(4685)));
            refusal = form_text(refused.form);
            open_after_refusal = dlg_count();
            post_key(refused.window, VK_RETURN);
            // Waiting for the count to fall to 2 shows that the refusal has gone. Without it the
            // next box_with could find this old box instead of the one the second density brings
            // up.
            eventually([] { return dlg_count() == 2; });
            // Below the drawing's coarse tolerance (0.01 in millimetres).
            enter(density, m(MSG(4684)), "0.005");
            Shown too_small = box_with(m(MSG(4685)));
            small_refused = form_text(too_small.form).find(m(MSG(4685))) != std::string::npos;
            post_key(too_small.window, VK_RETURN);
            eventually([] { return dlg_count() == 2; });
            enter(density, m(MSG(4684)), "7.87");
            press(density, m(MSG(2853)));
            eventually([] { return dlg_count() == 1; });
            Shown weighed = box_with("kg");
            after = form_text(weighed.form);
            press(weighed, m(MSG(2853)));
        });
        mass_show_volume(1000, Point3D{5, 5, 5}, &state, units, masses);
    }
    EXPECT_NE(before.find("mm^3    : 1000"), std::string::npos) << before;
    EXPECT_NE(before.find("dm^3    : 0.001"), std::string::npos) << before;
    EXPECT_NE(refusal.find(m(MSG(4685))), std::string::npos) << "a density of 0 is refused: " << refusal;
    EXPECT_EQ(open_after_refusal, 3) << "over the density dialog";
    EXPECT_TRUE(small_refused) << "a density of 0.005 is refused in a millimetre drawing";
    EXPECT_NE(after.find("kg        : 0.00787"), std::string::npos) << after;
    EXPECT_NE(after.find("lb        : 0.0173504"), std::string::npos) << after;
    EXPECT_EQ(state, 2);
    EXPECT_STREQ(units, "kg");
    // Both unit names share one buffer, the second starting at offset 40; masses holds the two
    // values in the same order.
    EXPECT_STREQ(units + 40, "lb");
    EXPECT_NEAR(masses[0], 0.00787, 1e-15);
    EXPECT_NEAR(masses[1], 0.00787 * 2.2046224760379585, 1e-15);
}

TEST_F(MassDialogs, AnInchDrawingShowsCubicInchesFirst)
{
    drw_header[DRW_HDR_UNITS] = 0;
    std::string shown;
    int state = 0;
    {
        User user([&] {
            Shown volume = box_with(m(MSG(4673)));
            shown = form_text(volume.form);
            press(volume, m(MSG(2853)));
        });
        mass_show_volume(2, Point3D{0, 0, 0}, &state, nullptr, nullptr);
    }
    // Two cubic inches of 25.4^3 = 16387.064 mm^3 each make 32774.128 mm^3, shown to six digits as
    // 32774.1.
    size_t inch = shown.find("inch^3  : 2"), mm = shown.find("mm^3    : 32774.1");
    EXPECT_NE(inch, std::string::npos) << shown;
    EXPECT_NE(mm, std::string::npos) << shown;
    // A missing text gives npos, the largest size_t, so this order check alone would pass without
    // the millimetre line; the two checks above rule that out.
    EXPECT_LT(inch, mm) << "the drawing's own unit first";
}

// A material clicked in the list stays marked there, and its density is
// put into the field.
TEST_F(MassDialogs, TheMaterialChosenIsMarkedAndGivesItsDensity)
{
    std::vector<std::string> names;
    std::vector<double> densities;
    int bad = 0;
    std::string path = std::string(MATERIALS_DIR) + "ro.dat";
    ASSERT_EQ(mass_load_materials(path.c_str(), &names, &densities, &bad), 0);
    // Row 2 is clicked below and densities[2] is read, so the file needs at least three entries.
    ASSERT_GE(names.size(), 3u);
    // No row has the number -2, so a list that is not found fails the check on the marked row.
    int marked = -2;
    std::string density;
    double rho = -1;
    int kept_timing = input_timing_choice1;
    input_timing_choice1 = 2;   // one click chooses a row
    {
        User user([&] {
            Shown d = box_with(m(MSG(4680)));
            pick_entry(d, 2);
            // The list and the field are read only once the field has stopped showing 7.87, the
            // sign that the click was handled. This relies on row 2 having a density other than
            // 7.87.
            eventually([&] { return field_shown(d.form, m(MSG(4684))) != "7.87"; });
            int list = item_of(d.form, DLG_CHOICE_LIST, "");
            if (list >= 0) marked = dlg_item_at(d.form, list)->state;
            density = field_shown(d.form, m(MSG(4684)));
            press(d, m(MSG(2853)));
        });
        EXPECT_EQ(mass_read_materials(&rho), 0);
    }
    input_timing_choice1 = kept_timing;
    EXPECT_EQ(marked, 2) << "the row clicked is the list's chosen entry";
    char want[32];
    std::snprintf(want, sizeof want, "%g", densities[2]);
    EXPECT_EQ(density, want);
    EXPECT_DOUBLE_EQ(rho, densities[2]);
}

TEST_F(MassDialogs, BackAndCancelCloseEachDialogAndSayHowItWasLeft)
{
    struct Case {
        const char* name;
        int shows;   // a message the dialog shows
        void (*open)();
    };
    const Case cases[] = {
        {"accuracy", MSG(6124), [] { (void)mass_accuracy_dlg(400, 0); }},
        {"volume", MSG(4673), [] { mass_show_volume(1000, Point3D{5, 5, 5}, nullptr, nullptr, nullptr); }},
        {"area", MSG(6134), [] { mass_show_area(600); }},
        {"moment", MSG(5810), [] { mass_show_inertia(1e6); }},
        {"density", MSG(4684), [] {
             double rho = -1;
             EXPECT_EQ(mass_read_materials(&rho), -1);
             EXPECT_EQ(rho, -1) << "the density is left untouched";
         }},
    };
    for (const Case& c : cases) {
        for (int button : {MSG(2839), MSG(2837)}) {
            SCOPED_TRACE(std::string(c.name) + " left by " + m(button));
            // Each way out leaves sys_go_on at 0 and one of the two flags at 1, so all three are
            // set afresh before each of the ten runs.
            sys_go_on = 1, inp_back = 0, inp_break = 0;
            {
                User user([&] {
                    Shown d = box_with(m(c.shows));
                    press(d, m(button));
                });
                c.open();
            }
            EXPECT_EQ(dlg_count(), 0) << "the dialog is closed";
            EXPECT_EQ(sys_go_on, 0);
            // Both buttons clear sys_go_on, and the flag tells them apart: message 2839 sets
            // inp_back, message 2837 sets inp_break.
            EXPECT_EQ(inp_back, button == MSG(2839) ? 1 : 0);
            EXPECT_EQ(inp_break, button == MSG(2837) ? 1 : 0);
        }
    }
    sys_go_on = 1, inp_back = 0, inp_break = 0;
}
