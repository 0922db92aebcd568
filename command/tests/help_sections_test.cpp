// The manual as the help key inside a command shows it: the viewer opens
// at the running command's section, and that section holds the command's
// prompts in the words the program shows them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "ui/dlg.h"
#include "ui/dlg_internal.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"
#include "ui/tests/ui_fixture.h"

namespace {

// Blanks of every kind as one blank, none at the ends.
std::string squeezed(const std::string& s)
{
    std::string out;
    for (char c : s) {
        bool blank = c == ' ' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The lines the viewer's text list shows: from its top, as many as it has rows.
std::vector<std::string> shown_lines(const DialogSeen& d)
{
    std::vector<std::string> out;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it)) {
        if (it->kind != DLG_TEXT_LIST) continue;
        const DlgList* l = dlg_as<DlgList>(it);
        const char* p = l->entries;
        for (int k = 0; k < l->entry_count && k < l->top + l->rows; k++) {
            if (k >= l->top) out.push_back(p);
            p += std::string(p).size() + 1;
        }
        break;
    }
    return out;
}

struct Case {
    int command;
    const char* name;
    std::vector<int> prompts;
};

// Each command's help key opens the viewer at its section, which names the
// command and quotes every one of its prompts as the catalogue words them.
void expect_sections_quote_prompts(const std::vector<Case>& cases)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    snprintf(sys_help_dir, sizeof sys_help_dir, "%s/help/", bin ? bin : ".");
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        int kept = cmd_current;
        cmd_current = c.command;
        run_with_user([] { help_context(0); },
                      [&] {
                          DialogSeen d = wait_dialog(msg(MSG(2990)));
                          lines = shown_lines(d);
                          press(d, msg(MSG(2991)));
                      });
        cmd_current = kept;
        std::string page;
        for (const std::string& l : lines) page += l + " ";
        page = squeezed(page);
        // The view opens with the line above the section's marker in sight.
        std::string marker = "##O " + std::to_string(c.command);
        ASSERT_GE(lines.size(), 3u) << c.name;
        size_t at = lines[0] == marker ? 0 : 1;
        EXPECT_EQ(lines[at], marker) << page;
        EXPECT_EQ(lines[at + 1].rfind(std::string(c.name) + ":", 0), 0u) << lines[at + 1];
        for (int m : c.prompts) {
            std::string want = squeezed(msg_text(m));
            EXPECT_NE(page.find("\"" + want), std::string::npos) << c.name << " quotes " << want << "\n" << page;
        }
    }
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
}

TEST(HelpSections, TheHelpKeyInACommandShowsItsPromptsAsTheProgramWordsThem)
{
    expect_sections_quote_prompts({
        {11, "circle", {MSG(672), MSG(673), MSG(674), MSG(679)}},
        {55, "move", {MSG(859), MSG(860), MSG(861), MSG(862)}},
        {131, "block", {MSG(1266), MSG(1268), MSG(1269)}},
        {290, "union", {MSG(3838), MSG(3839), MSG(3994), MSG(3953)}},
        // The prompt first shown, with the reference point option on, and
        // the one without it.
        {258, "extrude", {MSG(3591), MSG(3677), MSG(3655), MSG(3606), MSG(4695), MSG(4696)}},
        {277, "revolve", {MSG(3590), MSG(3677), MSG(3654)}},
    });
}

// The commands of the view, the settings and the 3D view the same way.
TEST(HelpSections, ViewAndThreeDCommandsQuoteTheirPrompts)
{
    expect_sections_quote_prompts({
        {231, "origin", {MSG(166), MSG(167)}},
        {240, "zoomcen", {MSG(198), MSG(199), MSG(385)}},
        {287, "arc2tan", {MSG(3822), MSG(3823), MSG(3826)}},
        {298, "soldist", {MSG(4226), MSG(4227)}},
        {306, "project", {MSG(4446), MSG(4653), MSG(4654)}},
    });
}

// Drawing, editing, construction, inquiry and settings commands: prompts,
// menu items and dialog captions alike.
TEST(HelpSections, DrawingAndEditingCommandsQuoteTheirPromptsMenusAndDialogs)
{
    expect_sections_quote_prompts({
        {8, "pointsarc", {MSG(652), MSG(653), MSG(655), MSG(656)}},
        {22, "ellipse", {MSG(718), MSG(720), MSG(721), MSG(724), MSG(729), MSG(730)}},
        {47, "trim", {MSG(326), MSG(329), MSG(331)}},
        {68, "conhv3", {MSG(440), MSG(444)}},
        {94, "coords", {MSG(745), MSG(746)}},
        {178, "offpath", {MSG(3179), MSG(3185), MSG(1834)}},
        {211, "stretchdir", {MSG(2672), MSG(2675), MSG(2679), MSG(886)}},
        {214, "curve", {MSG(2747), MSG(2741), MSG(2743)}},
    });
}

}   // namespace

// The pages the program shows by itself at start-up: closed by Esc they tell
// the command that shows them again; closed by their button, or opened by
// the user, they say nothing.
TEST(HelpViewer, APageShownAtStartUpTellsHowToSeeItAgain)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    snprintf(sys_help_dir, sizeof sys_help_dir, "%s/help/", bin ? bin : ".");
    ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
    ASSERT_STRNE(msg_text(5955), "");
    const struct {
        int flags;
        bool by_escape;
        int told;   // message of the box shown after the page, 0 none
    } cases[] = {{2, true, 5955}, {4, true, 5956}, {2, false, 0}, {0, true, 0}};
    const int kept = sys_flags;
    for (const auto& c : cases) {
        sys_flags = c.flags;
        std::string told;
        volatile bool done = false;
        run_with_user([&] {
                          help_show(4, 0);
                          done = true;
                      },
                      [&] {
                          DialogSeen d = wait_dialog(msg(MSG(2990)));
                          if (!d) return;
                          if (c.by_escape) key_char(d, 27);
                          else press(d, msg(MSG(2837)));
                          // A box over the viewer, or the command ended.
                          auto box_open = [] {
                              DialogForm* f = newest_form();
                              return f && msg(MSG(2990)).compare(0, 31, f->title) != 0;
                          };
                          eventually([&] { return done || box_open(); });
                          if (!done && box_open()) {
                              DialogSeen box = await_dialogs(dialogs_open());
                              told = box_text(box);
                              key_char(box, '\r');
                          }
                      });
        if (c.told) EXPECT_NE(told.find(msg_text(c.told)), std::string::npos) << c.flags << ": " << told;
        else EXPECT_EQ(told, "") << c.flags;
    }
    sys_flags = kept;
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
}

// A help page's tab stands for two blanks.
TEST(HelpViewer, ATabIsTwoBlanks)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    const char* work = std::getenv("QUORLIN_TEST_DIR");
    ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
    std::string dir = std::string(work ? work : ".") + "/tabhelp/";
    CreateDirectoryA(dir.c_str(), nullptr);
    FILE* f = fopen((dir + "upgrades.en").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("a\tb\r\nsecond\r\n", f);
    fclose(f);
    snprintf(sys_help_dir, sizeof sys_help_dir, "%s", dir.c_str());
    const int kept = sys_flags;
    sys_flags = 0;
    std::vector<std::string> lines;
    run_with_user([] { help_show(4, 0); },
                  [&] {
                      DialogSeen d = wait_dialog(msg(MSG(2990)));
                      lines = shown_lines(d);
                      press(d, msg(MSG(2837)));
                  });
    sys_flags = kept;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "a  b");
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
}
