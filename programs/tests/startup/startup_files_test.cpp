// The start-up files as the program connects them: the colour-slot roles
// they begin with and the web-browser settings read at their end, before
// any web command runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "command/web_pages.h"
#include "core/sys_defaults.h"
#include "model2d/scr_output.h"
#include "programs/main_host.h"
#include "ui/pal_colours.h"

// Puts marker values into the colour roles and the browser program name, runs the start-up load
// once and compares what it left behind.
TEST(StartupFiles, SetTheStartRolesAndReadTheBrowserSettings)
{
    connect_main_program();
    // 99 is none of the values wanted below, so a role the load leaves alone fails instead of
    // passing on an earlier value.
    scr_grid_colour = scr_select_colour = scr_temp_colour = 99;
    ent_highlight_colour = 99;
    pal_panel_colour = pal_panel_text_colour = pal_cursor_colour = pal_xor_colour = 99;
    pal_help_colour_a = pal_help_colour_b = pal_help_colour_c = 99;
    snprintf(web_program, sizeof web_program, "%s", "unread");
    con_load_startup_files();
    // The rows copy the globals as the table is built, so it must follow the load; built before
    // it, each value would be 99.
    struct Role {
        const char* name;
        long value, want;
    } roles[] = {
        {"grid", scr_grid_colour, 11},          {"select", scr_select_colour, 11},
        {"temp", scr_temp_colour, 10},          {"highlight", ent_highlight_colour, 13},
        {"panel", pal_panel_colour, 12},        {"panel text", pal_panel_text_colour, 1},
        {"cursor", pal_cursor_colour, 1},       {"xor", pal_xor_colour, 10},
        {"help a", pal_help_colour_a, 21},      {"help b", pal_help_colour_b, 22},
        {"help c", pal_help_colour_c, 23},
    };
    for (const Role& r : roles) EXPECT_EQ(r.value, r.want) << r.name;
    // Any text other than the marker passes, an empty one too.
    EXPECT_STRNE(web_program, "unread") << "browser settings not read at start-up";
}
