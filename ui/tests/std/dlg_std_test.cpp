// The standard dialogs on real windows: the file selection dialog over
// directory trees built in the test's scratch directory, the text loader
// and viewer, the list, value and table dialogs and the drawing preview,
// answered through posted input and macro records.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// Gives the process's current directory. The buffer starts as an empty string, so a call that
// writes nothing yields "". Several tests compare the result after a dialog with the directory set
// before it, since that directory is shared by the whole process.
std::string cwd()
{
    char b[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof b, b);
    return b;
}

// Binary mode keeps every byte as given, which the loader and viewer tests need for their "\r\n"
// endings and exact file sizes. A failed open ends only this helper: the failure is recorded, but
// the calling test goes on.
void write_file(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Deletes depth first, because RemoveDirectoryA takes only an empty directory. Results are not
// checked, so a directory that does not exist is no error; SetUp relies on that when the scratch
// directory was never made.
void remove_tree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            // Without this skip the recursion would enter the same directory again and climb into
            // its parent.
            if (n == "." || n == "..") continue;
            std::string p = dir + "\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(p);
            else {
                // DeleteFileA refuses a read-only file, so the attributes are cleared first.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(p.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // The search handle keeps the directory in use, so it is closed before the directory
        // itself is removed.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// Turns a packed string list into a vector that EXPECT_EQ can compare and print. With n = 0 the
// list is never touched, so a null list is fine then.
std::vector<std::string> entries(const char* list, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) out.push_back(dlg_strlist_entry(list, n, i));
    return out;
}

// The items of the newest form, found by kind and text.
int find_item(DialogForm* f, int kind, const char* text)
{
    // Counts items of all kinds, not just the wanted one, so that the result can be handed to
    // dlg_item_at. When nothing matches the result is -1.
    int i = 0;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it), i++) {
        if (it->kind != kind) continue;
        // Null text takes the first item of the kind. This comes before the casts below, so a kind
        // without a branch there, such as DLG_TEXT_LIST, can be looked up only this way.
        if (!text) return i;
        // Each kind keeps its text in a different member. The last branch treats every remaining
        // kind as a DlgButton, so a search with text must name a field, choice list, label or
        // button kind.
        const char* t = kind == DLG_FIELD ? ((DlgField*)it)->label
                        : kind == DLG_CHOICE_LIST ? ((DlgChoiceList*)it)->title
                        : kind == DLG_LABEL ? ((DlgLabel*)it)->text
                                            : ((DlgButton*)it)->caption;
        if (!strcmp(t, text)) return i;
    }
    return -1;
}
// The cast is unchecked: T must match the kind that find_item was asked for, and an index of -1
// must be caught before.
template <class T> T* at(DialogForm* f, int i) { return (T*)dlg_item_at(f, i); }

// Posts a click to the middle of the button's box and returns without waiting for its effect;
// callers that need the effect wait for it themselves.
void click_button(XDrawableRec* w, DialogForm* f, const char* caption)
{
    int i = find_item(f, DLG_PUSH, caption);
    ASSERT_GE(i, 0) << caption;
    DlgBox b = at<DlgButton>(f, i)->box;
    post_click(w, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}

// Clicks row j of the list (as shown, from its first visible row); the
// tests that choose this way let one click choose.
void click_row(XDrawableRec* w, DialogForm* f, int list, int j)
{
    // The row's place is read from the window's hit table and not worked out from the list's box,
    // so the click lands where the dialog itself put the row.
    DlgList* l = at<DlgList>(f, list);
    int slot = -1;
    // Searches from the newest registry slot downwards and stops before slot 0. Both the object
    // and the kind must match, so another kind of window belonging to the same form is passed
    // over.
    for (int i = win_registry_count - 1; i >= 1 && slot < 0; i--)
        if (win_registry[i].object == f && win_registry[i].kind == WIN_KIND_DIALOG) slot = i;
    ASSERT_GE(slot, 0);
    // Rows have consecutive ids from first_row_id, so row 2 of a list whose first id is 10 is
    // entry 12 of the table. j is not checked against the number of rows.
    const HitRect& r = win_registry[slot].hit_table[l->first_row_id + j];
    Sleep(100);   // the list is drawn and waits for input
    post_click(w, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}

// Replaces the text of a field and presses Enter in it.
void type_into(XDrawableRec* w, DialogForm* f, const char* label, const char* text)
{
    // A null label picks the first field of the form, which the table test uses for its value
    // dialog.
    int i = find_item(f, DLG_FIELD, label);
    ASSERT_GE(i, 0) << label;
    DlgBox b = at<DlgField>(f, i)->box;
    // The click puts the input into this field before any key is sent.
    post_click(w, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    // Backspace deletes to the left, so the cursor must stand at the end for the whole old text to
    // go.
    post_key(w, VK_END);
    // The fixed count has to exceed the length of the old text; a field holding more than 200
    // characters would keep its beginning.
    for (int k = 0; k < 200; k++) post_char(w, 8);
    post_text(w, text);
    post_char(w, 13);
}

// Waits until the newest form's item satisfies the test (or a while passed).
template <class P> bool wait_for(P p)
{
    // Tries 5000 times with a pause of at least a millisecond, so it gives up after five seconds
    // or more. The callers here ignore the result: a wait that runs out shows up as a failed
    // expectation later.
    for (int i = 0; i < 5000; i++) {
        if (p()) return true;
        Sleep(1);
    }
    return false;
}

// Waits until n dialogs are open, and a little more: a closing window takes
// the input queued meanwhile.
void wait_count(int n)
{
    wait_for([n] { return dlg_count() == n; });
    Sleep(50);
}

std::string field_text(DialogForm* f, const char* label)
{
    int i = find_item(f, DLG_FIELD, label);
    return i < 0 ? std::string("<none>") : std::string(at<DlgField>(f, i)->text);
}

std::vector<std::string> list_entries(DialogForm* f, const char* title)
{
    int i = find_item(f, DLG_CHOICE_LIST, title);
    if (i < 0) return {"<none>"};
    DlgList* l = at<DlgList>(f, i);
    return entries(l->entries, l->entry_count);
}

std::string label_text(DialogForm* f, int n)   // the n-th label's text
{
    // The count goes down only for labels, because && stops at other kinds. With n = 0 the first
    // label matches, with n = 1 the second.
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it))
        if (it->kind == DLG_LABEL && n-- == 0) return ((DlgLabel*)it)->text;
    return "";
}

// The first label or text line of the newest box.
std::string box_text(DialogForm* f)
{
    // Takes whichever comes first in the form's order. Of a text item only the first line is
    // returned, so tests of longer messages compare just the beginning.
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it)) {
        if (it->kind == DLG_LABEL) return ((DlgLabel*)it)->text;
        if (it->kind == DLG_TEXT) return ((DlgText*)it)->line1;
    }
    return "";
}

// Builds the text a message box should show, using the catalog entry as the format. Texts with
// fewer than two placeholders ignore the spare arguments, and the result is cut at 599 characters.
std::string msg(int n, const char* a = "", const char* b = "")
{
    char line[600];
    snprintf(line, sizeof line, msg_text(n), a, b);
    return line;
}

// Gives each test its own scratch directory and puts the global dialog, macro and input state into
// a known condition before and after it. Tests that run several dialogs call reset() between them,
// since a dialog left by Cancel or Back leaves its flags set.
class Std : public ::testing::Test {
protected:
    std::string root, home;
    void SetUp() override
    {
        // The catalog is loaded once per process and kept by later tests. Its path starts at
        // QUORLIN_BINARY_DIR, or at the current directory if that variable is not set.
        if (!msg_count) {
            const char* bin = getenv("QUORLIN_BINARY_DIR");
            ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
        }
        // Remembered before the test body can change directory, so that TearDown can return there.
        home = cwd();
        root = home + "\\scratch_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An aborted run may have left files behind, and these would turn up in the listings the
        // tests compare.
        remove_tree(root);
        CreateDirectoryA(root.c_str(), nullptr);
        reset();
        mac_playing = mac_recording = 0;
        dlg_macro_source_clear();
        dlg_std_host = DlgStdHost();
        sys_flags = 0;
    }
    void TearDown() override
    {
        // Dialogs that a failed test left open are closed before the state they use is put back.
        dlg_close_all();
        // Windows does not remove a directory that is the current one of a process, so the test
        // leaves its scratch directory before remove_tree.
        SetCurrentDirectoryA(home.c_str());
        mac_playing = mac_recording = 0;
        dlg_macro_source_clear();
        dlg_std_host = DlgStdHost();
        remove_tree(root);
        reset();
    }
    // Restores the "go on" state: a dialog left by Cancel sets inp_break, one left by Back sets
    // inp_back and clears sys_go_on. With input_timing_choice1 at 0 a single click in a list only
    // selects the row; the tests that want it to choose set 2.
    static void reset()
    {
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
        input_timing_choice1 = 0;
    }
    // Creates one level only, so the parent has to be made first, as with "tree" before
    // "tree\\sub". The full path is returned even if the creation failed.
    std::string mkdir(const std::string& rel)
    {
        std::string p = root + "\\" + rel;
        CreateDirectoryA(p.c_str(), nullptr);
        return p;
    }
    void file(const std::string& rel, const std::string& text = "x") { write_file(root + "\\" + rel, text); }
};

}   // namespace

// ------------------------------------------------------------ listing

TEST_F(Std, ListingSortsByBytesFiltersFilesAndKeepsDotDotAlone)
{
    // Even an empty directory lists "..", while "." is left out. With no files the file list stays
    // null, so only the directory list is freed.
    std::string empty = mkdir("empty");
    char *dirs, *files;
    int nd, nf;
    ASSERT_EQ(dlg_file_list_dir(empty.c_str(), "*", &dirs, &files, &nd, &nf, 1), 1);
    EXPECT_EQ(entries(dirs, nd), std::vector<std::string>{".."});
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(files, nullptr);
    free(dirs);

    mkdir("tree");
    // '_' (0x5F) sorts before 'a' (0x61), which puts "_z.dwb" first in byte order. "c.txt" is
    // there to be filtered out.
    for (const char* n : {"tree\\b.dwb", "tree\\a.dwb", "tree\\c.txt", "tree\\_z.dwb"}) file(n);
    mkdir("tree\\sub");
    mkdir("tree\\Abc");
    // The directory is given with a trailing backslash here and without one below; both forms have
    // to work. The pattern applies to files only, so both subdirectories are still listed, with
    // "Abc" in lower case.
    ASSERT_EQ(dlg_file_list_dir((root + "\\tree\\").c_str(), "*.dwb", &dirs, &files, &nd, &nf, 1), 1);
    EXPECT_EQ(entries(dirs, nd), (std::vector<std::string>{"..", "abc", "sub"}));
    EXPECT_EQ(entries(files, nf), (std::vector<std::string>{"_z.dwb", "a.dwb", "b.dwb"}));
    free(dirs);
    free(files);
    ASSERT_EQ(dlg_file_list_dir((root + "\\tree").c_str(), "*", &dirs, &files, &nd, &nf, 0), 1);
    EXPECT_EQ(nd, 0) << "directories only when asked";
    // The four are the three .dwb files and c.txt.
    EXPECT_EQ(nf, 4);
    free(files);
    // A missing directory is reported by -1, with both counts set to zero and nothing to free.
    EXPECT_EQ(dlg_file_list_dir((root + "\\missing").c_str(), "*", &dirs, &files, &nd, &nf, 1), -1);
    EXPECT_EQ(nd + nf, 0);
}

TEST_F(Std, AbsoluteDirectoriesLeaveTheCurrentDirectoryAsItWas)
{
    std::string sub = mkdir("one");
    mkdir("one\\two");
    char d[300];
    // "one\\two\\..\\" has to come back as "one", with the step up resolved and the trailing
    // backslash gone.
    snprintf(d, sizeof d, "%s\\two\\..\\", sub.c_str());
    EXPECT_EQ(dlg_file_abs_dir(d, home.c_str()), 0);
    EXPECT_STRCASEEQ(d, sub.c_str());
    EXPECT_EQ(cwd(), home);
    // The failing case is checked for the current directory too, since an early return could leave
    // the process somewhere else.
    snprintf(d, sizeof d, "%s\\nowhere", sub.c_str());
    EXPECT_EQ(dlg_file_abs_dir(d, home.c_str()), -1);
    EXPECT_EQ(cwd(), home);
    char drive[8];
    dlg_file_drive_of("C:\\x\\y", drive);
    EXPECT_STREQ(drive, "C:");
    // A path without a drive gives an empty string, not the current drive.
    dlg_file_drive_of("x\\y", drive);
    EXPECT_STREQ(drive, "");
    char* list;
    int n;
    dlg_file_drives(&list, &n);
    ASSERT_GT(n, 0);
    std::vector<std::string> drives = entries(list, n);
    // Assumes that the machine running the test has a drive C:.
    EXPECT_NE(std::find(drives.begin(), drives.end(), "C:"), drives.end());
    free(list);
}

// ------------------------------------------------------------ the dialog

TEST_F(Std, AWildcardNameFiltersTheListAndTheDialogStays)
{
    file("a.txt");
    file("b.dwb");
    file("c.txt");
    // The name passed in is empty, so the dialog starts in the current directory. That is also why
    // the chosen file comes back as ".\\c.txt".
    SetCurrentDirectoryA(root.c_str());
    std::vector<std::string> before, after;
    int open_after = 0;
    char buf[256] = "";
    {
        // The lambda plays the user while dlg_file_select below blocks until the dialog is
        // answered. The inner braces end User before the expectations read what the lambda stored.
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            DialogForm* f = newest_form();
            before = list_entries(f, msg_text(MSG(2844)));
            type_into(w, f, msg_text(MSG(2848)), "*.txt");
            // The list shrinks from three entries to two once the pattern has been applied. The
            // newest form is asked for on each try, so no old form pointer is relied on.
            wait_for([&] { return list_entries(newest_form(), msg_text(MSG(2844))).size() == 2; });
            after = list_entries(newest_form(), msg_text(MSG(2844)));
            open_after = dlg_count();
            capture(w, "file_dialog.bmp");   // kept for the reviewer
            // A plain name ends the dialog, where the wildcard before it only changed the list.
            type_into(w, newest_form(), msg_text(MSG(2848)), "c.txt");
        });
        EXPECT_EQ(dlg_file_select(0, buf, "Choose a file"), 1);
    }
    EXPECT_EQ(before, (std::vector<std::string>{"a.txt", "b.dwb", "c.txt"}));
    EXPECT_EQ(after, (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(open_after, 1);
    EXPECT_STREQ(buf, ".\\c.txt") << "a file of the working directory is written relative";
    EXPECT_EQ(cwd(), root);
    EXPECT_EQ(dlg_count(), 0);
}

TEST_F(Std, KindElevenHasNoNameFieldAndReturnsTheDirectory)
{
    std::string d = mkdir("pick");
    mkdir("pick\\inner");
    char buf[256];
    snprintf(buf, sizeof buf, "%s", d.c_str());
    // Starts at -2 so that find_item's -1 for "no such field" differs from a lambda that never got
    // this far.
    int name_fields = -2;
    std::string shown;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            DialogForm* f = newest_form();
            name_fields = find_item(f, DLG_FIELD, msg_text(MSG(2848)));
            // The name is relative to the directory shown, so "inner" leads to pick\\inner.
            type_into(w, f, msg_text(MSG(2847)), "inner");
            wait_for([&] {
                std::string t = field_text(newest_form(), msg_text(MSG(2847)));
                // "\\inner\\" is 7 characters long, and the size check keeps substr from starting
                // before the text. The bare typed word "inner" does not satisfy the wait; only the
                // completed path does.
                return t.size() > 7 && t.substr(t.size() - 7) == "\\inner\\";
            });
            shown = field_text(newest_form(), msg_text(MSG(2847)));
            click_button(w, newest_form(), msg_text(MSG(2853)));
        });
        dlg_file_select(11, buf, "Directory");
    }
    EXPECT_EQ(name_fields, -1);
    EXPECT_STRCASEEQ(buf, (d + "\\inner\\").c_str());
    EXPECT_STRCASEEQ(shown.c_str(), (d + "\\inner\\").c_str());
    EXPECT_EQ(cwd(), home);
}

TEST_F(Std, ADrawingDialogAfterABlockDialogStartsInTheLastDrawingDirectory)
{
    std::string dd = mkdir("drawings"), bd = mkdir("blocks");
    mkdir("drawings\\deeper");
    // The directory settings are stored with a trailing backslash, and the directory field shows
    // them in the same form.
    snprintf(sys_drawing_dir, sizeof sys_drawing_dir, "%s\\", dd.c_str());
    snprintf(sys_block_dir, sizeof sys_block_dir, "%s\\", bd.c_str());
    std::string starts[3];
    // Opens one dialog of the given kind, notes the directory it starts in as starts[n], moves to
    // go_to if given, and breaks off. The path must stay empty and inp_break must be set, which
    // reset() then clears for the next run.
    auto run = [&](int kind, int n, const char* go_to) {
        char buf[256] = "";
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            starts[n] = field_text(newest_form(), msg_text(MSG(2847)));
            if (go_to) {
                type_into(w, newest_form(), msg_text(MSG(2847)), go_to);
                wait_for([&] { return field_text(newest_form(), msg_text(MSG(2847))).find(go_to) != std::string::npos; });
            }
            click_button(w, newest_form(), msg_text(MSG(2837)));
        });
        dlg_file_select(kind, buf, "Drawing");
        EXPECT_STREQ(buf, "") << "broken off";
        EXPECT_EQ(inp_break, 1);
        reset();
    };
    // Drawings first, moving on to "deeper"; then blocks; then drawings again. The third start
    // must be drawings\\deeper, so the last directory is remembered although the first dialog was
    // broken off, and the block dialog between them does not disturb it.
    run(1, 0, "deeper");
    run(3, 1, nullptr);
    run(1, 2, nullptr);
    EXPECT_STRCASEEQ(starts[0].c_str(), (dd + "\\").c_str());
    EXPECT_STRCASEEQ(starts[1].c_str(), (bd + "\\").c_str());
    EXPECT_STRCASEEQ(starts[2].c_str(), (dd + "\\deeper\\").c_str());
}

// The file list shows the longest name whole: a part library's name of 21
// characters was cut at the 20 a list of short names takes.
TEST_F(Std, TheFileListShowsTheLongestNameWhole)
{
    std::string dd = mkdir("long");
    write_file(dd + "\\crossedroller11-p.dwb", "x");
    write_file(dd + "\\a.dwb", "x");
    snprintf(sys_drawing_dir, sizeof sys_drawing_dir, "%s\\", dd.c_str());
    // Clears the remembered drawing directory, which would otherwise win over sys_drawing_dir and
    // open the dialog where an earlier test left it.
    dlg_file_last_dirs[0][0] = 0;
    int width = 0;
    std::vector<std::string> names;
    char buf[256] = "";
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            int i = find_item(newest_form(), DLG_CHOICE_LIST, msg_text(MSG(2844)));
            // The list belongs to the open form, so its width is copied now, before the click
            // closes the dialog.
            if (i >= 0) width = at<DlgList>(newest_form(), i)->width;
            names = list_entries(newest_form(), msg_text(MSG(2844)));
            click_button(w, newest_form(), msg_text(MSG(2837)));
        });
        dlg_file_select(1, buf, "Open");
    }
    EXPECT_EQ(names.size(), 2u);
    EXPECT_GE(width, (int)strlen("crossedroller11-p.dwb"));
    reset();
}

// Clicks the radio button that shows the text (the file types show their
// pattern beside an empty caption).
void click_radio(XDrawableRec* w, DialogForm* f, const char* text)
{
    // Compares the button's text member, whereas find_item compares the caption, which is empty
    // for these buttons and could not tell them apart.
    int i = 0;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it), i++)
        if (it->kind == DLG_RADIO && !strcmp(((DlgButton*)it)->text, text)) {
            DlgBox b = ((DlgButton*)it)->box;
            post_click(w, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
            return;
        }
    ADD_FAILURE() << "no radio button " << text;
}

TEST_F(Std, AnImportedNameIsTakenWithoutAQuestionAndABareNameHasTheTypeChosen)
{
    std::string dd = mkdir("imp");
    write_file(dd + "\\a.dwb", "x");
    // Both files exist on purpose: a question about either the drawing or the imported file would
    // have its occasion here.
    write_file(dd + "\\a.dxf", "x");
    snprintf(sys_drawing_dir, sizeof sys_drawing_dir, "%s\\", dd.c_str());
    dlg_file_last_dirs[0][0] = 0;
    // Save mode: no question.
    char buf[256] = "";
    int boxes = 0;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            type_into(w, newest_form(), msg_text(MSG(2848)), "a.dxf");
            // Keeps the highest number of dialogs seen until all are closed or about 300 ms have
            // passed. The file dialog alone gives 1; a question on top of it would give 2. The
            // comma makes Sleep part of each round.
            for (int i = 0; i < 300 && dlg_count() > 0; i++) boxes = std::max(boxes, dlg_count()), Sleep(1);
        });
        dlg_file_select(10, buf, "Save");
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_STRCASEEQ(buf, (dd + "\\a.dxf").c_str());
    // Opening and inserting: the conversion writes nothing beside the
    // file, so a drawing or block file of its name is no matter of a
    // question; a bare name is the file of the type chosen.
    struct Case {
        // Without a clicked type the name comes back as typed, "a" staying "a". With "*.igs"
        // chosen it becomes "a.igs" although no such file exists in the directory, so the result
        // does not depend on finding the file.
        int kind;
        const char* type;   // clicked first, or null
        const char* typed;
        const char* want;
    } cases[] = {
        {1, nullptr, "a.dxf", "a.dxf"},
        {1, "*.dxf", "a", "a.dxf"},
        {1, "*.igs", "a", "a.igs"},
        {1, nullptr, "a", "a"},
        {3, "*.dxf", "a", "a.dxf"},
    };
    // Kind 3 starts from the block directory, so this points to the same files, and the remembered
    // block directory (index 1) is cleared for the same reason as index 0 above.
    snprintf(sys_block_dir, sizeof sys_block_dir, "%s\\", dd.c_str());
    dlg_file_last_dirs[1][0] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.type ? c.type : ""));
        // The buffer still holds the previous result, which must not go into the next dialog as
        // its starting name.
        buf[0] = 0;
        boxes = 0;
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                if (c.type) {
                    // Changing the type needs time to take effect, so the test pauses and then
                    // asks for the window again before typing into it.
                    click_radio(w, newest_form(), c.type);
                    Sleep(300);
                    w = wait_dialogs(1);
                }
                type_into(w, newest_form(), msg_text(MSG(2848)), c.typed);
                for (int i = 0; i < 300 && dlg_count() > 0; i++) boxes = std::max(boxes, dlg_count()), Sleep(1);
            });
            EXPECT_EQ(dlg_file_select(c.kind, buf, "Open"), 1);
        }
        EXPECT_EQ(boxes, 1) << "no question";
        EXPECT_STRCASEEQ(buf, (dd + "\\" + c.want).c_str());
    }
}

TEST_F(Std, PlaybackSuppliesThePathAndAWildcardPathStopsPlayback)
{
    const char path[] = "c:\\given\\x.dwb";
    // The path is stored in a record of type 6, and sizeof counts its terminating zero, which the
    // reader of the record needs.
    dlg_macro_source_add(6, path, sizeof path);
    dlg_macro_source_play();
    char buf[256] = "";
    // No User is set up here: the call has to return the recorded path without opening a window,
    // or it would wait for input that never comes.
    EXPECT_EQ(dlg_file_select(1, buf, "Open"), 1);
    EXPECT_STREQ(buf, path);
    EXPECT_EQ(dlg_count(), 0);

    dlg_macro_source_clear();
    const char wild[] = "c:\\given\\*.dwb";
    dlg_macro_source_add(6, wild, sizeof wild);
    dlg_macro_source_play();
    std::vector<std::string> boxes;
    SetCurrentDirectoryA(root.c_str());
    {
        // A wildcard cannot be the answer, so two message boxes come first, each closed by Enter,
        // and then the real dialog opens for the user.
        User user([&] {
            for (int n = 0; n < 2; n++) {
                XDrawableRec* w = wait_dialogs(1);
                boxes.push_back(box_text(newest_form()));
                post_char(w, 13);
                // The next box may open as soon as this one closes, so the dialog count alone
                // might never be seen at 0. A changed text also counts as progress.
                wait_for([&] { return dlg_count() == 0 || box_text(newest_form()) != boxes.back(); });
            }
            XDrawableRec* w = wait_dialogs(1);
            boxes.push_back(box_text(newest_form()));   // the dialog's prompt
            click_button(w, newest_form(), msg_text(MSG(2837)));
        });
        dlg_file_select(0, buf, "The dialog");
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], msg_text(MSG(5801)));
    EXPECT_EQ(boxes[1], msg_text(MSG(5802)));
    // Playback has to be switched off by the rejected path, or later dialogs would go on reading
    // from the same records.
    EXPECT_EQ(mac_playing, 0);
}

TEST_F(Std, RecordingStoresTheChosenPath)
{
    file("r.txt");
    SetCurrentDirectoryA(root.c_str());
    mac_recording = 1;
    char buf[256] = "";
    uint8_t open_during = 0;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            // Noted while the dialog is open, because the flag must be 1 during it and 0 again
            // afterwards.
            open_during = inp_dialog_open;
            type_into(w, newest_form(), msg_text(MSG(2848)), "r.txt");
        });
        dlg_file_select(0, buf, "Recorded");
    }
    EXPECT_EQ(open_during, 1);
    EXPECT_EQ(inp_dialog_open, 0);
    EXPECT_EQ(mac_recording, 1);
    int bytes;
    const uint8_t* rec = dlg_macro_source_recorded(&bytes);
    // Makes sure the head and some text are present before they are read. The type is the second
    // 32-bit number and the path starts at byte 8; ".\\r.txt" with its zero takes 8 bytes more.
    ASSERT_GE(bytes, 12);
    EXPECT_EQ(((const int32_t*)rec)[1], 6);
    EXPECT_STREQ((const char*)rec + 8, ".\\r.txt");
}

// ------------------------------------------------------------ text loader and viewer

TEST_F(Std, TheLoaderExpandsTabsAndEndsTheLastLine)
{
    // A tab with the setting 2 becomes two spaces, so "a\tb" is 4 wide. Control characters are
    // dropped ("xy"), and a last line without a newline still counts. In flags, 2 marks the empty
    // text and 1 the line of 161 characters.
    struct Case {
        std::string text;
        int tab;
        std::vector<std::string> lines;
        int width, flags;
    } cases[] = {
        {"a\tb\n", 2, {"a  b"}, 4, 0},
        {"one\r\ntwo", 1, {"one", "two"}, 3, 0},
        {"x\x01y\n", 1, {"xy"}, 2, 0},
        {"", 1, {}, 0, 2},
        {std::string(161, 'w') + "\n", 1, {std::string(161, 'w')}, 161, 1},
    };
    for (const Case& c : cases) {
        file("t.txt", c.text);
        int n, width, flags = 0, length;
        char* lines = dlg_load_text_lines((root + "\\t.txt").c_str(), &n, &width, &flags, -1, c.tab, 0, &length);
        ASSERT_TRUE(lines);
        EXPECT_EQ(entries(lines, n), c.lines) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(flags, c.flags) << c.text;
        // The loader hands the list over, so each round frees it, including the one for the empty
        // file, where it is not null but has no lines.
        free(lines);
    }
    int n, width, flags = 0, length;
    file("t.txt", "12345");
    // The limit is 4 bytes and the file has 5, so nothing is loaded; the calls with -1 have no
    // such limit. A missing file gives null in the same way.
    EXPECT_EQ(dlg_load_text_lines((root + "\\t.txt").c_str(), &n, &width, &flags, 4, 1, 0, &length), nullptr);
    EXPECT_EQ(dlg_load_text_lines((root + "\\none.txt").c_str(), &n, &width, &flags, -1, 1, 0, &length), nullptr);
}

TEST_F(Std, PictureLinesBecomeBandsOfRowsWhenThePictureExists)
{
    std::string help = mkdir("help");
    snprintf(sys_help_dir, sizeof sys_help_dir, "%s\\", help.c_str());
    // Only the existence of the file counts here, as its content is no drawing.
    write_file(help + "\\pic.dwb", "x");
    // The marker on the first line remains ordinary text. Of the later ones only "pic" has a file
    // and becomes rows; "gone" has none, and the name of 200 characters gives no picture either,
    // so both lines vanish.
    file("h.txt", "##D pic first line\nbefore\n##D pic rest\n##D gone\n##D " + std::string(200, 'p') + "\nafter\n");
    int n, width, flags = 1, length;
    // The picture table is global, so it is emptied to make the expected count of 1 independent of
    // earlier loads.
    dlg_text_pictures = nullptr;
    dlg_text_picture_count = 0;
    char* lines = dlg_load_text_lines((root + "\\h.txt").c_str(), &n, &width, &flags, -2, 2, 1, &length);
    ASSERT_TRUE(lines);
    int row_h = char_height + 6;
    // The picture is 63 characters wide and half as high, rounded to whole rows. With characters
    // of 8 by 16 a row is 22 high and the picture 63 * 8 / 2 = 252, so 252 / 22 = 11.45 gives 11
    // rows and a height of 242.
    int rows = (int)((63 * char_width / 2) / (double)row_h + 0.5);
    std::vector<std::string> want = {"##D pic first line", "before"};
    // Each row carries its offset into the picture, at a row height of 22 the values 0, 22 and so
    // on up to 220.
    for (int r = 0; r < rows; r++) want.push_back("#$0 " + std::to_string(r * row_h));
    want.push_back("after");
    EXPECT_EQ(entries(lines, n), want);
    EXPECT_EQ(width, length) << "limit -2 gives the total length";
    ASSERT_EQ(dlg_text_picture_count, 1);
    EXPECT_EQ(dlg_text_pictures[0].width, 63 * char_width);
    EXPECT_EQ(dlg_text_pictures[0].height, rows * row_h);
    EXPECT_EQ(dlg_text_pictures[0].rows, rows);
    if (char_width == 8 && char_height == 16) {
        EXPECT_EQ(rows, 11);
    }
    free(lines);
}

TEST_F(Std, TheViewerRefusesWhatItCannotShowAndPagesByItsRows)
{
    // The first text is one byte over the limit. The second is exactly at it: 100 letters, a
    // newline and 524,187 more newlines make 524,288 bytes, without a line that is too long. The
    // others fail for a line over 160 characters and for having no text.
    struct Case {
        std::string text;
        int message;   // 0: shown
    } cases[] = {
        {std::string(524289, 'a'), MSG(2882)},
        {std::string(524288 - 1, 'a').substr(0, 100) + "\n" + std::string(524288 - 101, '\n'), 0},
        {std::string(161, 'w') + "\n", MSG(2883)},
        {"", MSG(2884)},
    };
    for (const Case& c : cases) {
        file("v.txt", c.text);
        std::string path = root + "\\v.txt";
        std::string shown;
        int kind = -1;
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                DialogForm* f = newest_form();
                // The viewer has a text list and a message box has none, which tells the two
                // apart. Escape then closes either.
                kind = find_item(f, DLG_TEXT_LIST, nullptr) >= 0 ? 0 : 1;
                shown = box_text(f);
                post_char(w, 27);
            });
            dlg_view_text_file(path.c_str(), 0);
        }
        if (c.message) {
            EXPECT_EQ(kind, 1) << c.message;
            // The box gives only its first label or line, so just that much of the expected
            // message is compared.
            EXPECT_EQ(shown, msg(c.message, path.c_str()).substr(0, shown.size())) << c.message;
        } else {
            EXPECT_EQ(kind, 0) << "524,288 bytes are shown";
        }
        reset();
    }
    // 100 lines: 20 rows, page down 60 after three, 80 after four; 3 lines
    // show 5 rows.
    std::string hundred;
    for (int i = 0; i < 100; i++) hundred += "line " + std::to_string(i) + "\n";
    file("v.txt", hundred);
    std::vector<int> tops;
    int rows = 0;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            DialogForm* f = newest_form();
            // The list belongs to the open form, so this pointer is good only until the button at
            // the end closes the dialog.
            DlgList* l = at<DlgList>(f, find_item(f, DLG_TEXT_LIST, nullptr));
            rows = l->rows;
            for (int k = 0; k < 5; k++) {
                int before = l->top;
                click_button(w, f, "PgDn");
                // At 80 the last 20 of the 100 lines are showing and the top cannot move, so
                // waiting for a change would only run out. The short sleep below gives that last
                // click time to be handled.
                wait_for([&] { return l->top != before || before == 80; });
                Sleep(20);
                tops.push_back(l->top);
            }
            click_button(w, f, msg_text(MSG(2839)));
        });
        dlg_view_text_file((root + "\\v.txt").c_str(), 1);
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(tops, (std::vector<int>{20, 40, 60, 80, 80}));
    // Leaving with this button counts as going back: the flow stops and inp_back is set, which
    // reset() has to clear before the next view.
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_back, 1);
    reset();
    file("v.txt", "1\n2\n3\n");
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            DialogForm* f = newest_form();
            // Three lines would need only three rows, but the window does not get smaller than
            // five.
            rows = at<DlgList>(f, find_item(f, DLG_TEXT_LIST, nullptr))->rows;
            post_char(w, 27);
        });
        dlg_view_text_file((root + "\\v.txt").c_str(), 1);
    }
    EXPECT_EQ(rows, 5);
}

TEST_F(Std, TheStartUpTextShowsItsMessageLine)
{
    file("info.txt", "Welcome\n");
    std::string label;
    // The label is expected with this flag set and mode 2 in the call below.
    sys_flags = 1;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            label = label_text(newest_form(), 0);
            post_char(w, 27);
        });
        dlg_view_text_file((root + "\\info.txt").c_str(), 2);
    }
    EXPECT_EQ(label, msg_text(MSG(5944)));
    sys_flags = 0;
}

// ------------------------------------------------------------ list, value and table dialogs

namespace {

// A packed value list: records of the given names and texts, then the end.
std::vector<char> value_list(const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::vector<char> list;
    for (auto& [name, value] : texts) {
        // The size covers the whole record: the head and both strings with their zeros. For
        // "material" and "steel" that is 28 + 9 + 6 = 43, and the next record starts right there.
        int32_t size = ATTR_HEAD + (int32_t)name.size() + 1 + (int32_t)value.size() + 1;
        int32_t head[7] = {size, 1, 0, 0, 0, 0, 0};
        // Copies the seven 32-bit numbers, 28 bytes, which has to agree with ATTR_HEAD, or the
        // sizes would not lead to the next record.
        list.insert(list.end(), (char*)head, (char*)head + 28);
        list.insert(list.end(), name.c_str(), name.c_str() + name.size() + 1);
        list.insert(list.end(), value.c_str(), value.c_str() + value.size() + 1);
    }
    // Four zero bytes form a size of 0, which ends the list. With no texts this is all the list
    // contains.
    list.insert(list.end(), 4, 0);
    return list;
}

}   // namespace

TEST_F(Std, ChooseStringShowsSixTwelveOrNRowsAndCopiesTheChoice)
{
    struct Case {
        // Rows expected for n entries: at least 6, at most 12, and n itself between them, so 3
        // gives 6, 8 gives 8 and 20 gives 12.
        int n, rows;
    } cases[] = {{3, 6}, {8, 8}, {20, 12}};
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (int i = 0; i < c.n; i++) texts.push_back("text " + std::to_string(i));
        std::vector<const char*> p;
        // The pointers refer to the strings in texts, which is complete by now; adding to it later
        // could move the strings and leave these pointers dangling.
        for (auto& t : texts) p.push_back(t.c_str());
        int rows = 0;
        char out[80] = "";
        int index = 1;
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                DialogForm* f = newest_form();
                DlgList* l = at<DlgList>(f, find_item(f, DLG_CHOICE_LIST, nullptr));
                rows = l->rows;
                post_char(w, 27);
            });
            EXPECT_EQ(dlg_choose_string(out, "Choose", c.n, p.data(), &index), c.n);
        }
        EXPECT_EQ(rows, c.rows) << c.n;
        reset();
    }
}

// A row the user selected without choosing it is written back to the index
// when the list is left with Back or Cancel, so the caller opens it there.
TEST_F(Std, ChooseStringKeepsTheSelectedRowAfterBackAndCancel)
{
    const char* texts[] = {"one", "two", "three", "four"};
    for (const char* leave : {"back", "cancel"}) {
        char out[80] = "";
        int index = 0;
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                DialogForm* f = newest_form();
                int list = find_item(f, DLG_CHOICE_LIST, nullptr);
                click_row(w, f, list, 2);   // one click only selects here
                // Waits for the list to report the selection, so that Back or Escape does not
                // arrive before the click was handled.
                wait_for([&] { return at<DlgList>(f, list)->h.state == 2; });
                if (!strcmp(leave, "back")) click_button(w, f, msg_text(MSG(2839)));
                else post_char(w, 27);
            });
            EXPECT_EQ(dlg_choose_string(out, "Choose", 4, texts, &index), 4) << leave;
        }
        // The index started at 0, so 2 can only come from the clicked row. The output text stays
        // empty, because nothing was chosen.
        EXPECT_EQ(index, 2) << leave;
        EXPECT_STREQ(out, "") << leave;
        reset();
    }
}

TEST_F(Std, EnterValueReadsTypedNumbersAndRefusesAnEmptyField)
{
    int32_t iv = 4, choice = 1;
    double rv = 0;
    char text[256] = "";
    std::string current, empty_box;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            current = field_text(newest_form(), msg_text(MSG(2395)));
            // Enter in the emptied field must open a message box over the dialog, so two dialogs
            // are expected next.
            type_into(w, newest_form(), msg_text(MSG(2395)), "");
            XDrawableRec* b = wait_dialogs(2);
            empty_box = box_text(newest_form());
            post_char(b, 13);
            // The number is typed only after the box is gone, since a closing window would swallow
            // the keys.
            wait_count(1);
            // The field takes an expression: "2*3" is evaluated and stored as 6.
            type_into(w, newest_form(), msg_text(MSG(2395)), "2*3");
        });
        dlg_enter_value(2, 1, "Count", text, &iv, &rv, 0, &choice);
    }
    EXPECT_EQ(current, "4");
    EXPECT_EQ(empty_box, msg_text(MSG(2961)));
    EXPECT_EQ(iv, 6);
    EXPECT_EQ(sys_go_on, 1);
}

// A leading minus is typed like any character: into the value dialog's
// number and into the file dialog's name.
TEST_F(Std, AMinusGoesIntoTheValueAndTheFileNameFields)
{
    int32_t iv = 4, choice = 1;
    double rv = 0;
    char text[256] = "";
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            type_into(w, newest_form(), msg_text(MSG(2395)), "-5");
        });
        dlg_enter_value(2, 1, "Count", text, &iv, &rv, 0, &choice);
    }
    EXPECT_EQ(iv, -5);
    EXPECT_EQ(sys_go_on, 1);

    // The file exists under the name with the minus, so a name that lost its first character would
    // show in the returned path.
    file("-new.txt");
    SetCurrentDirectoryA(root.c_str());
    char buf[256] = "";
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            type_into(w, newest_form(), msg_text(MSG(2848)), "-new.txt");
        });
        EXPECT_EQ(dlg_file_select(0, buf, "Choose a file"), 1);
    }
    EXPECT_STREQ(buf, ".\\-new.txt");
    EXPECT_EQ(dlg_count(), 0);
}

TEST_F(Std, TheTableCutsLongNamesShowsMissingValuesAndStopsAtABrokenRecord)
{
    AttrDefinition defs[3] = {};
    // The name has 33 characters and the table column 25, so the row shows
    // "a_very_long_attribute_nam". The list holds no value for it, which the table marks with
    // "--".
    snprintf(defs[0].name, sizeof defs[0].name, "%s", "a_very_long_attribute_name_indeed");
    defs[0].type = 1;
    snprintf(defs[1].name, sizeof defs[1].name, "%s", "material");
    defs[1].type = 1;
    snprintf(defs[2].name, sizeof defs[2].name, "%s", "mass");
    defs[2].type = 1;
    std::vector<char> good = value_list({{"material", "steel"}, {"mass", "2"}});
    std::vector<char> broken = good;
    int32_t bad = 5;   // the second record's size is below its head
    // The second record starts after the first: the head, then "material" with its zero (9), then
    // "steel" with its zero (6). Its size is overwritten, so the walk stops there: material is
    // still read, while mass appears as missing.
    memcpy(broken.data() + ATTR_HEAD + 9 + 6, &bad, 4);
    struct Case {
        std::vector<char> list;
        std::string mass;
    } cases[] = {{good, "2"}, {broken, "--"}};
    for (Case& c : cases) {
        std::vector<std::string> rows;
        // The used length is taken before the buffer grows to 2048, so that len describes the
        // records and not the spare room for edits.
        int32_t len = (int32_t)c.list.size();
        c.list.resize(2048);
        char work[256] = "";
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                rows = list_entries(newest_form(), "");
                post_char(w, 27);
            });
            EXPECT_EQ(dlg_edit_table(defs, 3, c.list.data(), work, &len, 0), 1);
        }
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], "a_very_long_attribute_nam: --");
        EXPECT_EQ(rows[1], "material                 : steel");
        EXPECT_EQ(rows[2], "mass                     : " + c.mass);
        EXPECT_EQ(inp_break, 1);
        reset();
    }
}

// The table of the values present (mode 1, as the edit of a block's
// existing attributes calls it) lists them and says what a chosen row is
// for: it is edited, not taken away.
TEST_F(Std, TheTableOfPresentValuesAsksForTheAttributeToEdit)
{
    AttrDefinition defs[1] = {};
    snprintf(defs[0].name, sizeof defs[0].name, "%s", "material");
    defs[0].type = 1;
    std::vector<char> list = value_list({{"material", "steel"}});
    int32_t len = (int32_t)list.size();
    list.resize(2048);
    char work[256] = "";
    std::string header;
    std::vector<std::string> rows;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            header = box_text(newest_form());
            rows = list_entries(newest_form(), "");
            post_char(w, 27);
        });
        dlg_edit_table(defs, 1, list.data(), work, &len, 1);
    }
    EXPECT_EQ(rows, std::vector<std::string>{"material                 : steel"});
    // The words are looked for in the English catalog text that SetUp loads; another language
    // would need other words.
    EXPECT_NE(header.find("edit"), std::string::npos) << header;
    EXPECT_EQ(header.find("remove"), std::string::npos) << header;
    reset();
}

// An edit that would make the list longer than the caller's buffer is
// refused and leaves the list as it was; one that fits is stored.
TEST_F(Std, TheTableRefusesAnEditThatOutgrowsTheCallersBuffer)
{
    AttrDefinition defs[1] = {};
    snprintf(defs[0].name, sizeof defs[0].name, "%s", "material");
    defs[0].type = 1;
    const std::vector<char> start = value_list({{"material", "steel"}});
    struct Case {
        // Spare bytes beyond the list's present length. "iron" is one character shorter than
        // "steel" and fits; "stainless" is four longer, more than the two spare bytes, so it is
        // refused with -1 and the list keeps its old content.
        int spare;
        const char* typed;
        int result;
        std::vector<char> after;
    } cases[] = {{2, "stainless", -1, start}, {2, "iron", 1, value_list({{"material", "iron"}})}};
    for (Case& c : cases) {
        input_timing_choice1 = 2;   // one click chooses a row
        std::vector<char> list = start;
        int32_t capacity = (int32_t)start.size() + c.spare, len = (int32_t)start.size();
        list.resize(capacity + 64, 'x');   // bytes past the capacity must stay untouched
        char work[256] = "";
        {
            User user([&] {
                XDrawableRec* w = wait_dialogs(1);
                click_row(w, newest_form(), find_item(newest_form(), DLG_CHOICE_LIST, nullptr), 0);
                XDrawableRec* v = wait_dialogs(2);
                // The second dialog must have its field before type_into looks for it.
                wait_for([] { return find_item(newest_form(), DLG_FIELD, nullptr) >= 0; });
                Sleep(100);
                type_into(v, newest_form(), nullptr, c.typed);
                // After a stored edit the table is open again and needs Escape to end. A refused
                // edit ends the call by itself, so no further key is sent.
                if (c.result == 1) {
                    wait_count(1);
                    Sleep(100);
                    post_char(wait_dialogs(1), 27);
                }
            });
            EXPECT_EQ(dlg_edit_table(defs, 1, list.data(), work, &len, 0, capacity), c.result) << c.typed;
        }
        ASSERT_EQ(len, (int32_t)c.after.size()) << c.typed;
        EXPECT_EQ(std::vector<char>(list.begin(), list.begin() + len), c.after) << c.typed;
        // The 64 bytes after the capacity were filled with 'x'; a changed one would reveal a write
        // beyond the caller's buffer.
        EXPECT_EQ(std::string(list.begin() + capacity, list.end()), std::string(64, 'x')) << c.typed;
        reset();
    }
}

// ------------------------------------------------------------ preview and copy

TEST_F(Std, ACopyKeepsTheOldExtensionAndAnExistingNameIsRefused)
{
    std::string d = mkdir("copies");
    write_file(d + "\\taken.dwb", "x");
    char result[400] = "", name[180] = "orig.dwb";
    std::string box, restored;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            // The name field has an empty label, so "" finds it. The typed name has no extension:
            // "taken" becomes "taken.dwb", taken over from "orig.dwb", and meets the existing
            // file.
            type_into(w, newest_form(), "", "taken");
            XDrawableRec* b = wait_dialogs(2);
            box = box_text(newest_form());
            post_char(b, 13);
            wait_count(1);
            // After the refusal the field has to show the original name again, without its
            // extension.
            restored = field_text(newest_form(), "");
            type_into(w, newest_form(), "", "fresh");
        });
        dlg_copy_name(result, name, (d + "\\").c_str());
    }
    EXPECT_EQ(box, msg(MSG(3842), (d + "\\taken.dwb").c_str()).substr(0, box.size()));
    // An empty text would pass the comparison above, which looks only at as many characters as the
    // box showed.
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(restored, "orig");
    EXPECT_EQ(std::string(result), d + "\\fresh.dwb");
}

namespace {
// Counted up inside the dialog call while the user's lambda polls it, hence atomic.
std::atomic<int> tracked;
// Takes the place of the pointer tracking: it returns at once with key 127, as if Delete were
// pressed before the first corner was set.
int step_back_tracker(int, int*, int*, int* key, int)
{
    tracked++;
    *key = 127;
    return 1;
}
}   // namespace

TEST_F(Std, DeleteBeforeTheFirstCornerStepsBackAndThePreviewStays)
{
    file("p.dwb", "not a drawing");
    dlg_std_host.track_pointer = step_back_tracker;
    tracked = 0;
    int open_after = 0;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            click_button(w, newest_form(), msg_text(MSG(3847)));
            wait_for([] { return tracked > 0; });
            // Leaves time for an unwanted second tracking call or a closing of the preview to show
            // before the dialogs are counted.
            Sleep(50);
            open_after = dlg_count();
            click_button(w, newest_form(), msg_text(MSG(2837)));
        });
        dlg_drawing_preview((root + "\\p.dwb").c_str(), 0);
    }
    EXPECT_EQ(tracked, 1);
    EXPECT_EQ(open_after, 1);
    EXPECT_EQ(inp_break, 1);
}

namespace {
std::string requested;
int request_kind;
// Keeps the name as a string of its own, so the test can read it after the preview has returned,
// whatever became of the pointer.
void take_request(int kind, const char* name)
{
    request_kind = kind;
    requested = name;
}
}   // namespace

TEST_F(Std, OpenLeavesARequestForTheCommandLoop)
{
    file("o.dwb", "x");
    dlg_std_host.open_request = take_request;
    // Cleared first, so that the 96 expected below can only come from this call.
    con_error = 0;
    {
        User user([&] {
            XDrawableRec* w = wait_dialogs(1);
            click_button(w, newest_form(), msg_text(MSG(3544)));
        });
        dlg_drawing_preview((root + "\\o.dwb").c_str(), 0);
    }
    // The preview does not open the drawing itself: it hands kind 2 and the full path to the host,
    // then ends like a broken-off command, with inp_break set and sys_go_on cleared.
    EXPECT_EQ(request_kind, 2);
    EXPECT_EQ(requested, root + "\\o.dwb");
    EXPECT_EQ(con_error, 96);
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(sys_go_on, 0);
    // The fixture's reset() does not cover con_error, so the test clears it for those that follow.
    con_error = 0;
}
