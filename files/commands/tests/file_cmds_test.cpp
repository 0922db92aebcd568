// The file commands: opening with the converter programs (stand-ins started
// as real child processes), refused files, failed saves, new drawings from
// the default drawing, and the unit conversion, with a user on another
// thread answering the dialogs.
#include <windows.h>

#include <direct.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/sheet/sheet_defdr.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "draft2d/tests/dialog_user.h"
#include "files/commands/file_cmds.h"
#include "files/commands/tests/file_test_files.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "files/formats/tests/dwg_fixture.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"

namespace {

// Runs the file commands on real files in a test folder and checks the globals, the bytes on disk
// and the dialogs they leave behind. A command that shows a dialog waits on the test's thread
// while a User on a second thread finds that dialog by its text and presses a button or key; the
// User's block closes before the test reads what was collected. FileCommands prepares folders,
// names and failure switches, and NewDrawings and Backups build on it with a default drawing file
// and a backup folder. The drawing under test lives in globals, so several tests put back by hand
// what SetUp does not reset.
std::string m(int n) { return msg_text(n); }

using file_test::bytes_of;
using file_test::env;
using file_test::put;

// The writers' temporaries left in a folder (its name ends with "\\").
int temporaries_in(const std::string& folder) { return dwg_test::temporaries(folder.substr(0, folder.size() - 1)); }

// Two names of one file: slashes either way, letters in either case.
std::string folded(std::string p)
{
    // "C:/Tmp/A.DWB" becomes "c:\tmp\a.dwb". The cast keeps a character above 127 from reaching
    // tolower as a negative number, which the C library leaves undefined. Only slashes and case
    // are levelled: a path with ".." in it stays different from its short form.
    for (char& c : p)
        c = c == '/' ? '\\' : (char)std::tolower((unsigned char)c);
    return p;
}
// Both sides go through folded, so a failure prints the lower-case forms. It takes char arrays
// such as drw_file_name as well as strings.
#define EXPECT_SAME_PATH(a, b) EXPECT_EQ(folded(a), folded(b))

// Whether a message box's text names a path: the box breaks a long name
// where its line is full, so the blanks of its lines are left out of both.
bool names_path(const std::string& shown, const std::string& path)
{
    // Blanks are dropped from the path too, not only from the shown text, so a folder with a blank
    // in its name still matches when the box breaks the line there.
    auto packed = [](const std::string& s) {
        std::string out;
        for (char c : folded(s))
            if (!std::isspace((unsigned char)c))
                out += c;
        return out;
    };
    return packed(shown).find(packed(path)) != std::string::npos;
}

// A name as the drawing-name check completes it.
std::string checked(const std::string& name)
{
    // The name check works in place and may lengthen the name, so it gets a buffer of the full
    // FIO_NAME_SIZE and not the string's own characters. A name too long for the buffer is cut by
    // snprintf.
    char buf[FIO_NAME_SIZE] = {};
    std::snprintf(buf, sizeof buf, "%s", name.c_str());
    fio_check_drawing_name(buf, 0);
    return buf;
}

// True for a folder as well as for a file; the converter test uses this to see that the
// conversion's folder is gone.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Adds a line on level 0 and returns its node. This relies on ent_add putting the new entity at
// the head of the list, so the order of the list is newest first. The reals hold x0, y0, x1, y1:
// an upright line has equal reals 0 and 2.
EntityNode* add_line(double x0, double y0, double x1, double y1)
{
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = 1;
    e.line_type = 1;
    e.n_ints = 2;
    e.ints[0] = 2;
    e.n_reals = 4;
    e.reals[0] = x0, e.reals[1] = y0, e.reals[2] = x1, e.reals[3] = y1;
    ent_add(0, 1, &e);
    return ent_list_head;
}

// Follows the older links from the newest entity; an empty drawing gives 0. It counts the drawing
// held in the globals now, so after an open it tells which file was read.
int entities()
{
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
    return n;
}

// Runs call with a user who leaves every dialog shown meanwhile with Esc;
// the texts of those dialogs.
std::string unattended(const std::function<void()>& call)
{
    // Set by the test's thread and polled by the user's thread, hence atomic. The string seen
    // needs no lock, because the test reads it only after the User's block has closed.
    std::atomic<bool> done{false};
    std::string seen;
    {
        User user([&] {
            while (!done) {
                Sleep(30);
                if (dlg_count() > 0) {
                    // A dialog may close by itself during this wait, so the count is taken again
                    // before the newest form is asked for its text.
                    Sleep(200);
                    if (dlg_count() == 0)
                        continue;
                    // Each dialog adds its text and a "|", so two dialogs give "first|second|" and
                    // even a dialog without text leaves a mark. A result of "" therefore means
                    // that no dialog was met, which many tests compare with.
                    seen += form_text(newest_form()) + "|";
                    post_key(newest_dialog(), VK_ESCAPE);
                    // Gives the Esc time to close the dialog; without the pause the next turn
                    // could record the same dialog twice.
                    Sleep(300);
                }
            }
        });
        call();
        // Set only once the command has returned, so the user keeps answering for as long as the
        // command can still show a dialog.
        done = true;
    }
    return seen;
}

// The newest dialog once its texts hold text.
Shown box_with(const std::string& text)
{
    // The predicate can be handed a null form, so that is tested before the text is read. A part
    // of the text is enough, which lets callers pass just the first characters of a message.
    return dialog_where([&](DialogForm* f) { return f && form_text(f).find(text) != std::string::npos; });
}

// The file dialog of Open, left with Esc.
void leave_open_dialog()
{
    // After a refused file the command shows its Open dialog again. A test that expects a refusal
    // has to end with this, or file_open_cmd would go on waiting for an answer.
    Shown d = dialog_where([](DialogForm* f) { return f && form_text(f).find(m(MSG(2114))) != std::string::npos; });
    post_key(d.window, VK_ESCAPE);
}

// Starts each test with an unnamed, unchanged drawing in millimetres (units 1; inches are 0) at
// scale 1. The class deletes none of the files it writes, so a test removes beforehand whatever it
// wants to find absent or freshly written.
class FileCommands : public ScreenInput {
protected:
    // Ends with a backslash, so a file name can be appended directly. Helpers that need the bare
    // folder name cut off the last character.
    std::string dir;

    void SetUp() override
    {
        ScreenInput::SetUp();
        dir = env("QUORLIN_TEST_DIR") + "\\files\\";
        // The result is ignored, as the call fails when the folder is there already.
        // CreateDirectoryA makes only the last folder of a path, so QUORLIN_TEST_DIR itself must
        // exist.
        CreateDirectoryA(dir.c_str(), nullptr);
        std::snprintf(sys_config_dir, sizeof sys_config_dir, "%scfg\\", dir.c_str());
        CreateDirectoryA(sys_config_dir, nullptr);
        std::snprintf(sys_bin_dir, sizeof sys_bin_dir, "%s\\files\\commands\\tests\\bin\\",
                      env("QUORLIN_BINARY_DIR").c_str());
        sys_lib_dir[0] = 0;
        // The two names can differ later: after a.dxf is opened, drw_file_name is a.dwb while
        // file_name_buf is still a.dxf. Both start out as the unnamed drawing.
        std::snprintf(drw_file_name, sizeof drw_file_name, "NONAME");
        std::snprintf(file_name_buf, sizeof file_name_buf, "NONAME");
        // Clears callbacks that another test of the same process may have installed.
        file_formats_host.message = nullptr;
        file_formats_host.rename_drawing = nullptr;
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        drw_modified = 0;
        lev_reset();
        // Either switch makes a write fail on purpose. One left set would break the first save or
        // drawing_file of this test.
        file_safe_test_fail = 0;
        fio_test_fail_write = 0;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, perhaps with a failure still armed. TearDown runs
        // even then, so other suites do not inherit the switch.
        file_safe_test_fail = 0;
        fio_test_fail_write = 0;
        ScreenInput::TearDown();
    }
    std::string at(const std::string& name) const { return dir + name; }
    // The bytes of a drawing of one line.
    std::string drawing_bytes()
    {
        // Goes through template.dwb and leaves the current drawing empty and unchanged. A test
        // that wants lines in its drawing must therefore add them after this call.
        drawing_file("template.dwb");
        return bytes_of(at("template.dwb"));
    }
    // A drawing file of one line, written by the binary writer; the current
    // drawing is emptied.
    void drawing_file(const std::string& name)
    {
        // The first clear makes the file hold exactly one line whatever was loaded before. The
        // second clear and the reset of drw_modified leave nothing that a following command would
        // ask to save.
        drw_clear_model(8);
        add_line(0, 0, 10, 10);
        // On a failure ASSERT_EQ leaves this helper only, not the test that called it; the line
        // then stays in the current drawing.
        ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, at(name).c_str(), 0, 0), 1);
        drw_clear_model(8);
        drw_modified = 0;
    }
};

// The words a stand-in converter was started with, one a line.
std::vector<std::string> words_of(const std::string& path)
{
    // Each word ends with a newline in the log, so the last one adds no empty entry, while an
    // empty argument shows up as an empty string. Callers check the count before they use an
    // index.
    std::vector<std::string> out;
    std::istringstream in(bytes_of(path));
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Returns the path without its last backslash and what follows it. It needs backslashes: a path
// without one comes back whole, because substr then gets npos as its length.
std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

std::string full(const std::string& path)
{
    char out[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof out, out, nullptr);
    // GetFullPathNameA returns 0 on an error and the size it needs when the buffer is too small.
    // In both cases out holds no usable name and the path is returned as it came.
    return n > 0 && n < sizeof out ? std::string(out) : path;
}

bool ends_with(const std::string& s, const std::string& tail)
{
    // The length test has to come first: for an s shorter than tail the unsigned subtraction would
    // wrap and substr would throw.
    return s.size() >= tail.size() && folded(s.substr(s.size() - tail.size())) == folded(tail);
}

TEST_F(FileCommands, DxfConverterWritesIntoAFolderOfItsOwnAndItsDrawingOpens)
{
    put(at("a.dxf"), "WRITE" + drawing_bytes());
    std::remove(at("a.dwb").c_str());
    // The log of an earlier run would pass for this one's if the converter were not started at
    // all.
    std::remove("dxfin_args.txt");
    add_line(1, 2, 3, 4);
    drw_modified = 0;
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("a.dxf").c_str());
    EXPECT_EQ(unattended([] { file_open_cmd(2); }), "");
    // -o the drawing and -e the report, both in the conversion's folder.
    std::vector<std::string> w = words_of("dxfin_args.txt");
    ASSERT_EQ(w.size(), 6u) << bytes_of("dxfin_args.txt");
    EXPECT_EQ(w[0], "-o");
    EXPECT_TRUE(ends_with(w[1], "\\a.dwb")) << w[1];
    EXPECT_EQ(w[2], "-e");
    EXPECT_SAME_PATH(folder_of(w[3]), folder_of(w[1]));
    EXPECT_NE(folded(folder_of(w[1])), folded(folder_of(at("a.dwb"))));
    EXPECT_EQ(w[4], "-s");
    EXPECT_SAME_PATH(w[5], full(at("a.dxf")));
    EXPECT_FALSE(exists(folder_of(w[1]))) << "the conversion's folder is removed";
    EXPECT_FALSE(exists(at("a.dwb"))) << "nothing is written beside the DXF file";
    // The drawing is named as if it lay beside the DXF file, though no such file was written.
    // file_name_buf still names the DXF file, and the next test shows the effect: saving over an
    // existing a.dwb has to be confirmed first.
    EXPECT_SAME_PATH(drw_file_name, at("a.dwb"));
    EXPECT_SAME_PATH(file_name_buf, at("a.dxf"));
    EXPECT_EQ(entities(), 1) << "the converted drawing (one line) replaced the current one";
    EXPECT_EQ(drw_modified, 0);
    EXPECT_EQ(dlg_count(), 0);
    EXPECT_EQ(drw_loaded, 1);
}

TEST_F(FileCommands, AForeignFileBesideADrawingOfItsNameLeavesThatDrawingAndTheWorkingFoldersErr)
{
    // The drawing a.dwb (two lines) and a user's file "err" of the working
    // directory; a.dxf converts to a drawing of one line.
    drw_clear_model(8);
    // Two lines here against one in the converted drawing, so the count of 1 after opening shows
    // that the converter's result was read and not this file.
    add_line(0, 0, 1, 1);
    add_line(5, 5, 6, 6);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, at("a.dwb").c_str(), 0, 0), 1);
    drw_clear_model(8);
    const std::string own = bytes_of(at("a.dwb"));
    put(at("a.dxf"), "WRITE" + drawing_bytes());
    // A converter report written as "err" in the working directory would overwrite this text, and
    // the check in the loop would see it.
    put("err", "the user's own notes");
    struct Case {
        const char* what;
        bool read_only;
    } cases[] = {{"a drawing that may be written", false}, {"a read-only drawing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FILE_ATTRIBUTE_NORMAL also clears a read-only flag left by an earlier run that stopped
        // halfway.
        SetFileAttributesA(at("a.dwb").c_str(), c.read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
        std::snprintf(file_open_name, sizeof file_open_name, "%s", at("a.dxf").c_str());
        EXPECT_EQ(unattended([] { file_open_cmd(2); }), "") << "opening asks nothing";
        EXPECT_EQ(entities(), 1);
        EXPECT_SAME_PATH(drw_file_name, at("a.dwb"));
        EXPECT_TRUE(bytes_of(at("a.dwb")) == own);
        EXPECT_EQ(bytes_of("err"), "the user's own notes");
    }
    // Clears the read-only flag of the last round, so that the yes further down can replace the
    // file.
    SetFileAttributesA(at("a.dwb").c_str(), FILE_ATTRIBUTE_NORMAL);
    // A save replaces a.dwb only on a yes: the question's default keeps it
    // and offers another name, which Esc declines.
    std::string asked;
    {
        User user([&] {
            Shown box = box_with(m(MSG(1132)).substr(0, 5));
            asked = form_text(box.form);
            post_key(box.window, VK_RETURN);
            post_key(box_with(m(MSG(2856))).window, VK_ESCAPE);
        });
        file_save_as(2);
    }
    EXPECT_TRUE(names_path(asked, at("a.dwb"))) << asked;
    EXPECT_TRUE(bytes_of(at("a.dwb")) == own) << "Enter took the default, no";
    sys_go_on = 1;   // as the command loop starts the next command
    inp_break = inp_back = 0;
    {
        User user([&] { press(box_with(m(MSG(1132)).substr(0, 5)), m(MSG(2854))); });
        file_save_as(2);
    }
    EXPECT_FALSE(bytes_of(at("a.dwb")) == own) << "yes replaced it";
    EXPECT_SAME_PATH(file_name_buf, at("a.dwb"));
    // No line is changed; the flag alone makes the drawing count as unsaved. Its return to 0 shows
    // that the save went through.
    drw_modified = 1;
    sys_go_on = 1;
    EXPECT_EQ(unattended([] { file_save_as(2); }), "") << "once saved, its own file is saved without a question";
    EXPECT_EQ(drw_modified, 0);
}

TEST_F(FileCommands, IgesConverterTakesTheNameAloneAndAnOldFormatGoesThroughCdr)
{
    put(at("c.igs"), "WRITE" + drawing_bytes());
    std::remove(at("c.dwb").c_str());
    std::remove("igesin_args.txt");
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("c.igs").c_str());
    EXPECT_EQ(unattended([] { file_open_cmd(2); }), "");
    std::vector<std::string> w = words_of("igesin_args.txt");
    // Five words, not six: igesin gets "-o", the drawing, "-e", the report and the source, without
    // the "-s" that stands before the source for dxfin.
    ASSERT_EQ(w.size(), 5u) << bytes_of("igesin_args.txt");
    EXPECT_EQ(w[0], "-o");
    EXPECT_TRUE(ends_with(w[1], "\\c.dwb")) << w[1];
    EXPECT_EQ(w[2], "-e");
    EXPECT_SAME_PATH(w[4], full(at("c.igs")));
    EXPECT_FALSE(exists(at("c.dwb")));
    EXPECT_SAME_PATH(drw_file_name, at("c.dwb"));

    put(at("old.dwb"), "OLD" + drawing_bytes());
    std::remove("cdr_args.txt");
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("old.dwb").c_str());
    EXPECT_EQ(unattended([] { file_open_cmd(2); }), "");
    EXPECT_SAME_PATH(bytes_of("cdr_args.txt"), at("old.dwb") + "\n-nc\n");
    EXPECT_SAME_PATH(drw_file_name, at("old.dwb"));
    // The length 4 is given because the last byte is zero and a plain literal would end before it.
    // The file began with "OLD" before, so this head proves that it was converted on disk.
    EXPECT_EQ(bytes_of(at("old.dwb")).substr(0, 4), std::string("\x32\x87\x01\x00", 4));
}

// Clears of the drawing area while the 2D view is shown.
int clears_in_2d;
// Takes the place of three hooks at once. Clears made after the switch to the 3D view are not
// counted, because only those seen in the 2D view tell the two ways of opening apart.
void count_clear()
{
    if (!v3d_active)
        clears_in_2d++;
}

TEST_F(FileCommands, WithTheBackBufferADrawingSavedInTheThreeDViewOpensWithoutAnEmptyArea)
{
    drw_clear_model(8);
    add_line(0, 0, 10, 10);
    // The file records which view was in front, so the flag is raised just for the write. Opening
    // the file then has to end with v3d_active 1.
    v3d_active = 1;
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, at("in3d.dwb").c_str(), 0, 0), 1);
    v3d_active = 0;
    // All three hooks are replaced, so a clear is counted whichever one it comes through. They are
    // global and are put back at the end.
    auto* kept_view = view_clear_area_hook;
    auto* kept_ent = ent_host.clear_area;
    auto* kept_host = view_host.clear_area;
    void* kept_buffer = view_backbuffer;
    view_clear_area_hook = ent_host.clear_area = view_host.clear_area = count_clear;
    // Only the address matters: a view_backbuffer that is not null says that a back buffer exists.
    // There is no real buffer behind it, so the kept value returns right after the command.
    static int token;
    for (bool buffer : {false, true}) {
        SCOPED_TRACE(buffer);
        view_backbuffer = buffer ? &token : nullptr;
        clears_in_2d = 0;
        drw_modified = 0;
        std::snprintf(file_open_name, sizeof file_open_name, "%s", at("in3d.dwb").c_str());
        EXPECT_EQ(unattended([] { file_open_cmd(2); }), "");
        view_backbuffer = kept_buffer;
        EXPECT_EQ(v3d_active, 1) << "the drawing opens in the 3D view";
        EXPECT_EQ(entities(), 1);
        // Without the back buffer the area is emptied first; with it the
        // 2D picture stays until the 3D view replaces it.
        if (buffer)
            EXPECT_EQ(clears_in_2d, 0);
        else
            EXPECT_GT(clears_in_2d, 0);
        // Back to the 2D view, where the next round has to start; count_clear counts nothing while
        // v3d_active is set.
        v3d_switch_view(2, 2, 0);
    }
    view_clear_area_hook = kept_view;
    ent_host.clear_area = kept_ent;
    view_host.clear_area = kept_host;
    EXPECT_EQ(v3d_active, 0);
}

TEST_F(FileCommands, AResultTheConverterDidNotWriteIsNotOpened)
{
    // This drawing has the very name the result would get beside b.dxf. When the converter writes
    // nothing, it must be neither opened in place of the result nor changed.
    drawing_file("b.dwb");
    std::string before = bytes_of(at("b.dwb"));
    put(at("b.dxf"), "NOTHING");
    add_line(1, 2, 3, 4);
    drw_modified = 0;
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("b.dxf").c_str());
    std::string shown;
    {
        User user([&] {
            Shown box = box_with(m(MSG(1334)));
            shown = form_text(box.form);
            press(box, m(MSG(2853)));
            leave_open_dialog();
        });
        file_open_cmd(2);
    }
    EXPECT_NE(shown.find(m(MSG(1334))), std::string::npos);
    EXPECT_EQ(entities(), 1) << "the current drawing stays";
    EXPECT_STREQ(drw_file_name, "NONAME");
    EXPECT_TRUE(bytes_of(at("b.dwb")) == before);
}

TEST_F(FileCommands, ADamagedDrawingIsRefusedBeforeTheCurrentOneIsTouched)
{
    drawing_file("damaged.dwb");
    std::string whole = bytes_of(at("damaged.dwb"));
    // Keeps the first 40 bytes, so the file starts like a drawing and then breaks off.
    put(at("damaged.dwb"), whole.substr(0, 40));
    add_line(1, 2, 3, 4);
    drw_modified = 0;
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("damaged.dwb").c_str());
    std::string shown;
    {
        User user([&] {
            Shown box = box_with("damaged.dwb");
            // Position 0 asks that the box begins with the message, not merely that it holds it
            // somewhere.
            EXPECT_EQ(form_text(box.form).find(m(MSG(1720)).substr(0, 8)), 0u);
            shown = form_text(box.form);
            press(box, m(MSG(2853)));
            leave_open_dialog();
        });
        file_open_cmd(2);
    }
    EXPECT_TRUE(names_path(shown, at("damaged.dwb"))) << shown;
    EXPECT_EQ(entities(), 1);
    EXPECT_STREQ(drw_file_name, "NONAME");
}

TEST_F(FileCommands, ThePartOfADamagedDrawingReplacesTheDrawingShownOnlyOnYes)
{
    // A saved drawing of six lines whose fourth line is damaged (its count
    // of integers beyond any entity's): the three before it can be read.
    drw_clear_model(8);
    for (int i = 0; i < 6; ++i)
        add_line(i, 0, i, 10);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, at("whole.dwb").c_str(), 0, 0), 1);
    std::string bytes = bytes_of(at("whole.dwb"));
    const std::string line_head("\x02\x00\x01\x00\x01\x00\x00\x00", 8);   // a line, pen 1, line type 1, level 0
    size_t at_line = 0;
    // Steps to the fourth match: the first search starts at 0, the later ones just past the
    // previous hit. The assertion comes before the offset is used to write into the bytes.
    for (int k = 0; k < 4; ++k) {
        at_line = bytes.find(line_head, k ? at_line + 1 : 0);
        ASSERT_NE(at_line, std::string::npos);
    }
    // 300 is 0x012c, stored low byte first: 0x2c at offset 10 of the line and 0x01 at offset 11.
    bytes[at_line + 10] = (char)0x2c, bytes[at_line + 11] = 0x01;   // 300 integers
    put(at("half.dwb"), bytes);
    // The check accepts the file and marks it as partial. That is the state the command has to ask
    // about, unlike the drawing cut to 40 bytes, which is refused outright.
    ASSERT_EQ(dwb_file_check(at("half.dwb").c_str(), -1, 1), 1);
    ASSERT_EQ(dwb_check_partial, 1);
    // The drawing shown, saved.
    drw_clear_model(8);
    std::string part1 = checked(at("part1.dwb"));
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", part1.c_str());
    std::snprintf(file_name_buf, sizeof file_name_buf, "%s", part1.c_str());
    add_line(1, 2, 3, 4);
    // With unsaved changes the command could ask about saving first, and the user below waits for
    // another question.
    drw_modified = 0;
    drw_loaded = 1;
    auto the_question = [] {
        return box_with(m(MSG(7636)).substr(0, 9));
    };
    std::snprintf(file_open_name, sizeof file_open_name, "%s", at("half.dwb").c_str());
    {
        // No, the default, keeps it; the Open dialog comes again.
        User user([&] {
            post_key(the_question().window, VK_RETURN);
            leave_open_dialog();
        });
        file_open_cmd(2);
    }
    EXPECT_EQ(entities(), 1);
    EXPECT_SAME_PATH(drw_file_name, part1);
    {
        User user([&] {
            // Yes brings two more boxes, message 1720 and then 1721. Both have to be confirmed
            // before the command returns.
            press(the_question(), m(MSG(2854)));
            press(box_with(m(MSG(1720)).substr(0, 9)), m(MSG(2853)));
            press(box_with(m(MSG(1721)).substr(0, 12)), m(MSG(2853)));
        });
        file_open_cmd(2);
    }
    int lines = entities();
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 3) << "yes: the lines before the damage";
    // A drawing read in part counts as changed although nobody has edited it.
    EXPECT_EQ(drw_modified, 1);
    // The lines in the file run from (i, 0) to (i, 10), so their reals 0 and 2 are equal. The line
    // shown before ran from (1, 2) to (3, 4) and would fail here with 1 against 3.
    for (EntityNode* e = ent_list_head; e; e = e->older)
        EXPECT_EQ(ent_real(e, 0), ent_real(e, 2)) << "only the half's upright lines, not the drawing shown";
}

TEST_F(FileCommands, AFailedSaveKeepsTheFileAndTheChangesAndStopsTheOpenThatAskedForIt)
{
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", checked(at("s.dwb")).c_str());
    // Equal names mean that the drawing already belongs to its file. The save that follows then
    // asks nothing, which matters because no user is running to answer.
    std::snprintf(file_name_buf, sizeof file_name_buf, "%s", drw_file_name);
    add_line(0, 0, 5, 5);
    file_save_as(2);
    ASSERT_EQ(drw_modified, 0);
    std::string saved = bytes_of(at("s.dwb"));
    ASSERT_FALSE(saved.empty());

    struct Failure {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*arm)();
    } failures[] = {
        {"the folder refuses the file", [] { file_safe_test_fail = FILE_SAFE_FAIL_OPEN; }},
        {"the first write fails", [] { fio_test_fail_write = 1; }},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        add_line(1, 1, 6, 6);
        ASSERT_EQ(drw_modified, 1);
        // A failed save leaves sys_go_on at 0 and inp_break at 1, so both go back to their normal
        // state before the next round.
        sys_go_on = 1, inp_break = 0;
        f.arm();
        {
            User user([&] { press(dialogs_open(1), m(MSG(2853))); });
            file_save_as(2);
        }
        EXPECT_TRUE(bytes_of(at("s.dwb")) == saved) << "the previous file stays byte for byte";
        EXPECT_EQ(drw_modified, 1);
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(inp_break, 1);
        EXPECT_SAME_PATH(drw_file_name, at("s.dwb"));
        // The writer's temporary file must be gone after a failure as well.
        EXPECT_EQ(temporaries_in(dir), 0);
    }

    // Open asks to save the changes; the save fails, so the Open stops and
    // the drawing stays with its changes.
    sys_go_on = 1, inp_break = 0;
    fio_test_fail_write = 1;
    bool open_dialog = false;
    {
        User user([&] {
            press(box_with(m(MSG(5728)).substr(0, 16)), m(MSG(2854)));
            // The question has to be gone first; otherwise dialogs_open(1) could find it again
            // while it closes, and the failure message would stay unanswered.
            eventually([] { return dlg_count() == 0; });
            press(dialogs_open(1), m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
            // Watches for 20 times 50 ms, one second, for an Open dialog that must not come. If
            // one does, Esc closes it, so that the command returns and the test fails instead of
            // hanging.
            for (int i = 0; i < 20 && !open_dialog; ++i) {
                Sleep(50);
                if (dlg_count() > 0) {
                    open_dialog = true;
                    post_key(newest_dialog(), VK_ESCAPE);
                }
            }
        });
        int n = entities();
        file_open_cmd(1);
        EXPECT_EQ(entities(), n);
    }
    EXPECT_FALSE(open_dialog) << "no Open dialog after the failed save";
    EXPECT_EQ(drw_modified, 1);
    EXPECT_TRUE(bytes_of(at("s.dwb")) == saved);
}

TEST_F(FileCommands, ThirtyTwoOpenDrawingsOpenNoMore)
{
    // Pretends that the last slot is in use by raising the index alone; the slots between hold no
    // drawings.
    drw_slot_last = DRW_SLOT_MAX - 1;
    std::string shown;
    {
        User user([&] {
            Shown box = box_with(m(MSG(7290)));
            shown = form_text(box.form);
            press(box, m(MSG(2853)));
        });
        file_open_cmd(5);
    }
    // Put back before the checks and TearDown, so that no later code walks through slots that were
    // never filled.
    drw_slot_last = 0;
    EXPECT_NE(shown.find(m(MSG(7290))), std::string::npos);
    EXPECT_STREQ(drw_file_name, "NONAME");
}

TEST_F(FileCommands, SnapAndGridStepsFollowTheSheetWidth)
{
    // The rows sit on both sides of each limit: a width of 459.9 mm still has a grid of 5 and 460
    // has 10; 32.9 inches has 0.5 and 33 has 1. The inch flag chooses the other set of limits, so
    // a width of 11 gives steps of 0.2.
    struct Case {
        double w;
        int inch;
        double snap, grid, coarse;
    } cases[] = {
        {420, 0, 5, 5, 50},   {459.9, 0, 5, 5, 50},  {460, 0, 5, 10, 100}, {649, 0, 5, 10, 100},
        {650, 0, 10, 20, 100}, {1000, 0, 10, 20, 100}, {11, 1, 0.2, 0.2, 2},  {15, 1, 0.5, 0.5, 5},
        {32.9, 1, 0.5, 0.5, 5}, {33, 1, 0.5, 1, 10},
    };
    for (const Case& c : cases) {
        double s[6];
        // The result comes in pairs: snap in s[0] and s[1], grid in s[2] and s[3], coarse in s[4]
        // and s[5]. The height stays at 100, as the cases vary only the width.
        file_sheet_grid_defaults(s, c.w, 100, c.inch);
        const double want[6] = {c.snap, c.snap, c.grid, c.grid, c.coarse, c.coarse};
        for (int k = 0; k < 6; ++k)
            EXPECT_DOUBLE_EQ(s[k], want[k]) << "width " << c.w << " step " << k;
    }
}

// Gives each test the sheet format lists and a fresh copy of the shipped default drawing in the
// user's folder. A test may spoil that copy; the bytes in shipped stay for comparison.
class NewDrawings : public FileCommands {
protected:
    void SetUp() override
    {
        FileCommands::SetUp();
        static const SheetFormat metric[5] = {
            {"A4", 210, 297}, {"A3", 420, 297}, {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841}};
        static const SheetFormat inch[5] = {
            {"A", 11, 8.5}, {"B", 17, 11}, {"C", 22, 17}, {"D", 34, 22}, {"E", 44, 34}};
        sheet_formats_metric.count = sheet_formats_inch.count = 5;
        std::memcpy(sheet_formats_metric.formats, metric, sizeof metric);
        std::memcpy(sheet_formats_inch.formats, inch, sizeof inch);
        sheet_list_choice = 0;
        shipped = bytes_of(env("QUORLIN_SOURCE_DIR") + "\\data\\lib\\cfg\\defdr.con");
        put(con_user_path("defdr.con"), shipped);
    }
    std::string shipped;
};

TEST_F(NewDrawings, AnUnreadableDefaultDrawingIsReplacedByTheBuiltInOne)
{
    // Against an empty text the byte comparison further down would prove nothing.
    ASSERT_FALSE(shipped.empty());
    put(con_user_path("defdr.con"), "1 2 x");
    std::string shown;
    {
        User user([&] {
            Shown box = box_with(m(MSG(66)));
            shown = form_text(box.form);
            press(box, m(MSG(2853)));
        });
        file_new_drawing(1);
    }
    EXPECT_NE(shown.find(m(MSG(66))), std::string::npos);
    EXPECT_EQ(bytes_of(con_user_path("defdr.con")), shipped) << "the millimetre default is the shipped file";
    EXPECT_EQ(drw_header[DRW_HDR_UNITS], 1);
    // 430 by 307 comes from the default drawing file, whose sheet line reads "1 1 430 307 3", and
    // not from the format list, where A3 is 420 by 297.
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_W], 430);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_H], 307);
    EXPECT_EQ(lev_count(), 1);
    EXPECT_EQ(temporaries_in(sys_config_dir), 0);

    // The inch variant of the same writer.
    drw_header[DRW_HDR_UNITS] = 0;
    sheet_defdr_default();
    std::string inch = bytes_of(con_user_path("defdr.con"));
    // The line ends on both sides make a whole line match and not a piece of a longer one.
    EXPECT_NE(inch.find("\r\n1 1 16 10 0.15\r\n"), std::string::npos);
    EXPECT_NE(inch.find(".01335 .01335 .01335 .012335 .01335"), std::string::npos);
}

TEST_F(NewDrawings, StartFromAFresh3DState)
{
    // What the drawing left behind: its 3D head and view block, the next
    // solid numbers, the assembly mode and the last placement.
    dwb_3d_head[0] = 3, dwb_3d_head[6] = 1, dwb_3d_head[15] = 9;
    dwb_3d_viewblock[4] = 2.5;
    sol_next_id = 41, sol_next_combo = 7;
    link_mode = 2;
    sol_last_place_valid = 1;
    file_new_drawing(1);
    // Goes through all 16 words, not just the three set above.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(dwb_3d_head[k], 0) << k;
    EXPECT_EQ(dwb_3d_viewblock[4], 0);
    EXPECT_EQ(sol_next_id, 1);
    EXPECT_EQ(sol_next_combo, 1);
    EXPECT_EQ(link_mode, 0);
    EXPECT_EQ(sol_last_place_valid, 0);
}

TEST_F(NewDrawings, AMillimetreDefaultTakesTheInchFormatsWhenTheyAreChosen)
{
    sheet_list_choice = 1;
    file_new_drawing(1);
    EXPECT_EQ(drw_header[DRW_HDR_UNITS], 0);
    // 17 by 11 is format B, the second entry of the inch list from SetUp.
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_W], 17);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_H], 11);
    // A width of 17 inches lies between the limits 15 and 33, so snap and grid are 0.5 and the
    // coarse step is 5.
    const double steps[6] = {0.5, 0.5, 0.5, 0.5, 5, 5};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(drw_values[6 + k], steps[k]) << k;
    // The tolerance of 0.01 mm is carried over to inches, about 0.000394.
    EXPECT_NEAR(geo_tol_near, 0.01 / 25.4, 1e-15);
}

TEST_F(NewDrawings, TheScaleSetsTheViewOfTheWholeSheet)
{
    std::string half = shipped;
    size_t at8 = half.find("1 1 430 307 3");
    ASSERT_NE(at8, std::string::npos);
    // 13 is the length of the text just found, "1 1 430 307 3"; any other count would damage the
    // rest of the file. The second number is the scale, changed from 1 to 0.5.
    half.replace(at8, 13, "1 0.5 430 307 3");
    put(con_user_path("defdr.con"), half);
    file_new_drawing(1);
    EXPECT_DOUBLE_EQ(view_zoom_req.x0, 0);
    EXPECT_DOUBLE_EQ(view_zoom_req.y0, 0);
    // At scale 0.5 the sheet covers twice its size in the drawing: 430 / 0.5 = 860 by 307 / 0.5 =
    // 614.
    EXPECT_DOUBLE_EQ(view_zoom_req.x1, 860);
    EXPECT_DOUBLE_EQ(view_zoom_req.y1, 614);
    // The loop variable hides the function m() inside the loop. The view memories are counted from
    // 1 to 8.
    for (int m = 1; m <= 8; ++m)
        EXPECT_DOUBLE_EQ(view_memories[m].x1, 860) << m;
}

TEST_F(NewDrawings, AnOwnSheetSizeInTheDialogSetsItsSteps)
{
    // SetUp does not reset this setting, so it is kept here and put back after the command. No
    // ASSERT may stand in between, as it would leave the test with the changed value.
    int timing = input_timing_choice1;
    input_timing_choice1 = 2;
    {
        User user([&] {
            Shown d = box_with(m(MSG(3022)));
            // Entries count from 0, so the index 5 is one past the five formats: the entry for a
            // size of one's own, which opens the size dialog.
            pick_entry(d, sheet_formats_metric.count);
            Shown size = box_with(m(MSG(3032)));
            enter(size, m(MSG(3033)), "1000");
            enter(size, m(MSG(3034)), "700");
            press(size, m(MSG(2853)));
            // Waits until only the sheet dialog is left, so that the final press does not meet the
            // size dialog while it closes.
            eventually([] { return dlg_count() == 1; });
            Shown again = box_with(m(MSG(3022)));
            press(again, m(MSG(2853)));
        });
        file_new_drawing(0);
    }
    input_timing_choice1 = timing;
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_W], 1000);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_H], 700);
    const double steps[6] = {10, 10, 20, 20, 100, 100};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(drw_values[6 + k], steps[k]) << k;
}

TEST_F(FileCommands, UnitConversionScalesTheDrawingOnceAndCannotBeUndone)
{
    drw_values[DRW_VAL_SHEET_W] = 420;
    drw_values[DRW_VAL_SHEET_H] = 297;
    cons_vert_count = 3;
    cons_horz_count = 5;
    for (int i = 0; i < 3; ++i) cons_vert_list[i] = 25.4 * (i + 1);
    for (int i = 0; i < 5; ++i) cons_horz_list[i] = 2.54 * (i + 1);
    // The line and the pair of an add and a delete get steps of their own. The undo list is thus
    // not empty before the conversion, and finding it empty afterwards has a meaning.
    ++ent_undo_step;
    EntityNode* line = add_line(0, 0, 25.4, 50.8);
    ++ent_undo_step;
    ent_delete(add_line(5, 5, 6, 6), 1, 0);
    {
        User user([&] { press(box_with(m(MSG(6436))), m(MSG(6439))); });
        file_convert_units_cmd();
    }
    EXPECT_EQ(drw_header[DRW_HDR_UNITS], 0);
    // 420 / 25.4 is 16.535 and 297 / 25.4 is 11.693. At that width, between 15 and 33 inches, the
    // steps are 0.5, 0.5 and 5.
    EXPECT_NEAR(drw_values[DRW_VAL_SHEET_W], 16.535, 5e-4);
    EXPECT_NEAR(drw_values[DRW_VAL_SHEET_H], 11.693, 5e-4);
    const double steps[6] = {0.5, 0.5, 0.5, 0.5, 5, 5};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(drw_values[6 + k], steps[k]) << k;
    EntityRecord e;
    ent_get(&e, line);
    EXPECT_NEAR(e.reals[0], 0, 1e-12);
    EXPECT_NEAR(e.reals[2], 1, 1e-12);
    EXPECT_NEAR(e.reals[3], 2, 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cons_vert_list[i], i + 1, 1e-12) << i;
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(cons_horz_list[i], 0.1 * (i + 1), 1e-12) << i;
    EXPECT_EQ(ent_undo_head, nullptr);
    EXPECT_EQ(ent_undo_step, 0);
    EXPECT_EQ(drw_modified, 1);
    EXPECT_NEAR(sol_tol_dist, 1e-05, 1e-20);
    // Runs under unattended because an undo with nothing to undo may show a message, which would
    // otherwise wait for an answer.
    unattended([] { ent_undo_redo(0); });
    ent_get(&e, line);
    EXPECT_NEAR(e.reals[3], 2, 1e-12) << "nothing was undone";
}

// A drawing with assembly links says what the conversion does to them: an
// assembly (link mode 1) or a part definition (2); Esc leaves it unconverted.
TEST_F(FileCommands, UnitConversionOfALinkedDrawingSaysWhatBecomesOfTheLinks)
{
    // Messages 6429 and 6435 go with both kinds of link, 6433 with mode 1 alone and 6434 with mode
    // 2 alone. A drawing without links shows none of the four.
    struct Case {
        int32_t mode;
        std::vector<int> shown, not_shown;
    } cases[] = {
        {0, {}, {MSG(6429), MSG(6433), MSG(6434), MSG(6435)}},
        {1, {MSG(6429), MSG(6433), MSG(6435)}, {MSG(6434)}},
        {2, {MSG(6429), MSG(6434), MSG(6435)}, {MSG(6433)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        link_mode = c.mode;
        sys_go_on = 1;
        inp_break = 0;
        std::string seen = unattended([] { file_convert_units_cmd(); });
        // Reset before the checks, since SetUp leaves link_mode alone and a later test would
        // convert a linked drawing.
        link_mode = 0;
        EXPECT_NE(seen.find(m(MSG(6436))), std::string::npos) << seen;
        for (int n : c.shown) EXPECT_NE(seen.find(m(n)), std::string::npos) << n << ": " << seen;
        for (int n : c.not_shown) EXPECT_EQ(seen.find(m(n)), std::string::npos) << n << ": " << seen;
        EXPECT_EQ(drw_header[DRW_HDR_UNITS], 1) << "Esc converts nothing";
    }
}

TEST_F(FileCommands, UnitConversionTakesTheSolidsAndTheThreeDViewsAlong)
{
    solid_test::free_all_solids();
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 254, 127));
    SolidRecord* box = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 50.8);
    ASSERT_NE(box, nullptr);
    sol_insert(box, 0);
    const double volume = solid_test::volume_of(box);
    v3d_set_window(-100, -50, 300, 250);
    v3d_view_xf.t = {25.4, -50.8, 76.2};
    v3d_stored_views[3].xf.t = {254, 0, -2.54};
    sol_last_offset[0] = 12.7;
    {
        User user([&] { press(box_with(m(MSG(6436))), m(MSG(6439))); });
        file_convert_units_cmd();
    }
    EXPECT_EQ(drw_header[DRW_HDR_UNITS], 0);
    EXPECT_EQ(v3d_active, 0) << "the 2D view stays in front";
    // The box of 254 by 127 by 50.8 mm is 10 by 5 by 2 inches, so its volume becomes 100.
    EXPECT_NEAR(solid_test::volume_of(box), volume / (25.4 * 25.4 * 25.4), 1e-9) << "regenerated in inches";
    // The stored extent of 50.8 has become 2. The solid's definition was converted, not only its
    // shape, so building it again keeps the new size.
    EXPECT_NEAR(box->profile_params.extent, 2, 1e-12);
    EXPECT_NEAR(v3d_window[0], -100 / 25.4, 1e-12);
    EXPECT_NEAR(v3d_window[3], 250 / 25.4, 1e-12);
    EXPECT_NEAR(v3d_view_xf.t.x, 1, 1e-12);
    EXPECT_NEAR(v3d_view_xf.t.z, 3, 1e-12);
    EXPECT_NEAR(v3d_stored_views[3].xf.t.x, 10, 1e-12);
    EXPECT_NEAR(v3d_stored_views[3].xf.t.z, -0.1, 1e-12);
    EXPECT_NEAR(sol_last_offset[0], 0.5, 1e-12);
    {
        // The question depends on the direction: message 6436 from millimetres to inches, 6437
        // from inches back.
        User user([&] { press(box_with(m(MSG(6437))), m(MSG(6439))); });
        file_convert_units_cmd();
    }
    EXPECT_EQ(drw_header[DRW_HDR_UNITS], 1);
    // The bound is relative because the volume is about 1.6 million cubic millimetres; there an
    // absolute 1e-9 would allow for only a few rounding steps.
    EXPECT_NEAR(solid_test::volume_of(box), volume, volume * 1e-12) << "and back to millimetres";
    EXPECT_NEAR(v3d_stored_views[3].xf.t.x, 254, 254e-12);
    solid_test::free_all_solids();
    // SetUp does not reset the stored views, so the changed one is emptied here.
    v3d_stored_views[3] = {};
}

TEST_F(FileCommands, ARelativeNameFindsTheDrawingStoredWithItsFullPath)
{
    // As the name check completes a relative name.
    char name[FIO_NAME_SIZE] = "rel";
    // The check rewrites name in place; from here on it is the completed name and no longer "rel".
    ASSERT_EQ(fio_check_drawing_name(name, 0), 1);
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", name);
    int slot = -1;
    // 0 means that the drawing is open, with its place in slot; 1 means that it is not. The
    // relative name has to be completed before the comparison, or it would not equal the stored
    // full path.
    EXPECT_EQ(file_find_open_drawing("rel.dwb", &slot), 0) << drw_file_name;
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(file_find_open_drawing("other.dwb", &slot), 1);
    EXPECT_EQ(file_find_open_drawing(drw_file_name, &slot), 0);
}

} // namespace

namespace {

TEST_F(FileCommands, OpenDrawingsAreNotLoadedTwiceAndASaveUnderAnotherOnesNameJoinsThem)
{
    drawing_file("y.dwb");
    drawing_file("x.dwb");
    // Names in the checked form, as an open drawing carries them, so that the search for drawings
    // already open can find them.
    std::string x = checked(at("x.dwb")), y = checked(at("y.dwb"));
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", x.c_str());
    std::snprintf(file_name_buf, sizeof file_name_buf, "%s", x.c_str());

    // y into a second drawing window.
    std::snprintf(file_open_name, sizeof file_open_name, "%s", y.c_str());
    // Here the open takes a window of its own: drw_slot_last goes from 0 to 1 and x stays loaded
    // in slot 0.
    EXPECT_EQ(unattended([] { file_open_cmd(6); }), "");
    ASSERT_EQ(drw_slot_last, 1);
    EXPECT_EQ(drw_slot_current, 1);
    EXPECT_SAME_PATH(drw_file_name, y);

    // Opening x into this window offers the window that shows it.
    std::snprintf(file_open_name, sizeof file_open_name, "%s", x.c_str());
    std::string shown;
    {
        User user([&] {
            Shown box = box_with(m(MSG(2829)).substr(0, 8));
            shown = form_text(box.form);
            press(box, m(MSG(2853)));
        });
        file_open_cmd(2);
    }
    EXPECT_TRUE(names_path(shown, x)) << shown;
    EXPECT_EQ(drw_slot_current, 0);
    EXPECT_EQ(drw_slot_last, 1) << "nothing was loaded a second time";
    EXPECT_SAME_PATH(drw_file_name, x);

    // Save as with y's name typed, both questions answered yes: y's window
    // is the one that stays, and x's closes.
    drw_modified = 1;
    // The Save-as dialog starts in the current drawing's folder.
    auto kept_current = dlg_std_host.current_drawing;
    // The lambda reads the global at each call, so the dialog sees the name the drawing has at
    // that moment.
    dlg_std_host.current_drawing = [] { return (const char*)drw_file_name; };
    {
        User user([&] {
            Shown d = box_with(m(MSG(2856)));
            enter(d, m(MSG(2848)), "y.dwb");
            // Two questions follow the name: replacing the file y.dwb, then joining the window
            // that shows y. Waiting until no dialog is open keeps a press from going to one that
            // is just closing.
            eventually([] { return dlg_count() == 0; });
            press(box_with(m(MSG(1132)).substr(0, 5)), m(MSG(2854)));
            eventually([] { return dlg_count() == 0; });
            press(box_with(m(MSG(4667)).substr(0, 12)), m(MSG(2854)));
        });
        file_save_as(1);
    }
    dlg_std_host.current_drawing = kept_current;
    EXPECT_EQ(drw_slot_last, 0);
    EXPECT_SAME_PATH(drw_file_name, y);
}

} // namespace

// ------------------------------------------------------------ backups

namespace {

// The records of a backup index: name, backup, the two flags.
std::vector<std::vector<std::string>> index_records(const std::string& path)
{
    std::vector<std::string> data;
    std::istringstream in(bytes_of(path));
    for (std::string line; std::getline(in, line);) {
        // getline cuts at the line feed only. The carriage return has to go before the test for an
        // empty line, or a blank line would count as data and shift the records after it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        data.push_back(line);
    }
    std::vector<std::vector<std::string>> out;
    // Only whole records are taken: nine data lines give two records and the ninth line is
    // dropped.
    for (size_t i = 0; i + 3 < data.size(); i += 4)
        out.push_back({data[i], data[i + 1], data[i + 2], data[i + 3]});
    return out;
}

// Starts with one open drawing, x.dwb, no registered backups and an interval of 4 steps. The
// backup folder is cleared of the usual copies and of the index.
class Backups : public FileCommands {
protected:
    std::string bak;
    // Owned by the fixture. TearDown takes it out of drw_slots before deleting it, so no slot
    // points to freed memory; without a second drawing it is null and the delete does nothing.
    DrawingSlot* other = nullptr;

    void SetUp() override
    {
        FileCommands::SetUp();
        use_backup_dir("bak\\");
        // The drawings lie in the drawing directory, as recovered ones must.
        for (char* d : {sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2})
            std::snprintf(d, SYS_DIR_SIZE, "%s", dir.c_str());
        file_backup_interval = 4;
        file_backup_count = 0;
        file_backup_next = 1;
        file_backup_suspend = 0;
        drw_slot_last = drw_slot_current = 0;
        std::snprintf(drw_file_name, sizeof drw_file_name, "%s", at("x.dwb").c_str());
        ent_undo_step = ent_undo_moves = 0;
    }
    void TearDown() override
    {
        // Comes first, while the backup folder, the slots and the names are still as the test left
        // them.
        file_recover_backups(2, nullptr);
        drw_slot_last = 0;
        drw_slots[1] = nullptr;
        delete other;
        file_backup_interval = 0;
        file_backup_suspend = 0;
        sys_drawing_dir[0] = sys_drawing_dir1[0] = sys_drawing_dir2[0] = 0;
        FileCommands::TearDown();
    }
    void use_backup_dir(const std::string& sub)
    {
        bak = dir + sub;
        CreateDirectoryA(bak.substr(0, bak.size() - 1).c_str(), nullptr);
        // Copies left by an earlier test would satisfy the checks for a copy's existence. The list
        // holds just the names these tests reuse; other files are removed where they are made.
        for (const char* n : {"1.dwb", "2.dwb", "3.dwb", "7.dwb", "backup.con"}) std::remove((bak + n).c_str());
        std::snprintf(sys_backup_dir, sizeof sys_backup_dir, "%s", bak.c_str());
    }
    std::string index() const { return bak + "backup.con"; }
    // Sets the step counter to the given value, it does not add to it, and runs one pass. A null
    // name stands for an ordinary pass; with the drawing's name the same function is told of a
    // save.
    int steps_pass(int steps)
    {
        ent_undo_step = steps;
        return file_autosave(nullptr);
    }
};

}  // namespace

TEST_F(Backups, FirstCopyComesOnThePassAfterMoreThanTheIntervalNotWhenRegistered)
{
    ent_undo_step = 9;   // already past the interval when first seen
    EXPECT_EQ(file_autosave(nullptr), 0);
    EXPECT_FALSE(exists(bak + "1.dwb")) << "the pass that registers the drawing writes no copy";
    auto records = index_records(index());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_SAME_PATH(records[0][0], at("x.dwb"));
    EXPECT_SAME_PATH(records[0][1], bak + "1.dwb");
    // The third field becomes "1" when a copy is written and "0" again on a save. The fourth is
    // "1" for the drawing in the current window and "0" for the one in slot 1 in the next test.
    EXPECT_EQ(records[0][2], "0");
    EXPECT_EQ(records[0][3], "1");
    // Steps count from the registration (0): 4 is not more than 4.
    EXPECT_EQ(steps_pass(4), 0);
    EXPECT_FALSE(exists(bak + "1.dwb"));
    add_line(0, 0, 5, 5);
    // 5 steps since the registration at 0 are more than 4, so this pass writes the copy.
    EXPECT_EQ(steps_pass(5), 0);
    ASSERT_TRUE(exists(bak + "1.dwb"));
    EXPECT_EQ(index_records(index())[0][2], "1");
    EXPECT_EQ(temporaries_in(bak), 0);
    // The copy is a whole drawing that reads back.
    EXPECT_EQ(dwb_file_check((bak + "1.dwb").c_str(), -1, 1), 1);
}

TEST_F(Backups, ASaveResetsTheEntryAndClosingADrawingRemovesItsCopy)
{
    // Two passes are needed: the first only registers the drawing, the second finds 5 steps and
    // writes the copy.
    steps_pass(0);
    steps_pass(5);
    ASSERT_TRUE(exists(bak + "1.dwb"));
    // Saved at step 7: flag 0, and the next copy only after more than 4
    // further steps.
    ent_undo_step = 7;
    EXPECT_EQ(file_autosave(drw_file_name), 0);
    EXPECT_EQ(index_records(index())[0][2], "0");
    // Removed by hand, so that its return shows a new write.
    std::remove((bak + "1.dwb").c_str());
    // 11 - 7 = 4 is not more than the interval; 12 - 7 = 5 is.
    EXPECT_EQ(steps_pass(11), 0);
    EXPECT_FALSE(exists(bak + "1.dwb"));
    EXPECT_EQ(steps_pass(12), 0);
    EXPECT_TRUE(exists(bak + "1.dwb"));

    // A second drawing in slot 1 gets its own entry; closing it takes its
    // entry and its copy away.
    other = new DrawingSlot();
    std::snprintf(other->file_name, sizeof other->file_name, "%s", at("y.dwb").c_str());
    drw_slots[1] = other;
    drw_slot_last = 1;
    EXPECT_EQ(steps_pass(12), 0);
    auto records = index_records(index());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_SAME_PATH(records[1][0], at("y.dwb"));
    EXPECT_EQ(records[1][3], "0");
    // Puts a file where the entry says the copy belongs, so that its removal can be seen.
    put(records[1][1], drawing_bytes());
    std::string second = records[1][1];
    // Closing is imitated by taking the slot away. The next pass finds a registered name that no
    // window holds any more and drops its entry and its copy.
    drw_slot_last = 0;
    drw_slots[1] = nullptr;
    EXPECT_EQ(steps_pass(12), 0);
    EXPECT_FALSE(exists(second));
    records = index_records(index());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_SAME_PATH(records[0][0], at("x.dwb"));
    EXPECT_TRUE(exists(bak + "1.dwb"));
    // Replacing the drawing (the save routine's close) removes the last entry.
    file_recover_backups(1, drw_file_name);
    EXPECT_TRUE(index_records(index()).empty());
    EXPECT_FALSE(exists(bak + "1.dwb"));
}

TEST_F(Backups, RecoveryOpensTheCopyUnderTheDrawingsNameEvenWithEqualsInTheDirectory)
{
    // An index reader that split its lines at "=" would cut this path in two.
    use_backup_dir("b=k\\");
    drawing_file("x.dwb");                 // the drawing's own file: one line
    drw_clear_model(8);
    add_line(0, 0, 1, 1);
    add_line(2, 2, 3, 3);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, (bak + "3.dwb").c_str(), 0, 0), 1);   // its newer copy: two lines
    drw_clear_model(8);
    const std::string name = at("x.dwb"), copy = bak + "3.dwb";
    // An index written by hand: a comment and a blank line, which are skipped, then name, copy and
    // the two flags.
    const char* lines[] = {"# comment", "", name.c_str(), copy.c_str(), "1", "1", ""};
    ASSERT_EQ(file_write_lines_safe(index().c_str(), lines, 7), 1);
    std::snprintf(drw_file_name, sizeof drw_file_name, "NONAME");
    drw_modified = 0;   // the empty start-up drawing
    file_start_blank = 0;
    int result = 0;
    {
        User user([&] {
            Shown box = box_with(m(MSG(3860)));
            press(box, m(MSG(2854)));   // yes
        });
        result = file_recover_backups(0, nullptr);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(file_start_blank, 1);
    EXPECT_SAME_PATH(drw_file_name, at("x.dwb"));
    // The recovered drawing counts as changed, because x.dwb on disk still holds the older state
    // of one line.
    EXPECT_EQ(drw_modified, 1);
    EXPECT_EQ(entities(), 2) << "read from the copy, not from the drawing's own file";
    EXPECT_EQ(file_backup_count, 1);
    // The entry keeps its copy 3.dwb, so the next number is 4.
    EXPECT_EQ(file_backup_next, 4);
    EXPECT_EQ(file_backup_suspend, 0);
    EXPECT_EQ(file_open_rename[0], 0);
}

TEST_F(Backups, DeclinedRecoveryKeepsCopiesThatAreNotOursAndAnUnreadableIndexStartsWithoutBackups)
{
    put(bak + "7.dwb", drawing_bytes());
    put(bak + "copy.dwb", drawing_bytes());
    const std::string a = at("a.dwb"), b = at("b.dwb"), copy = bak + "copy.dwb", seven = bak + "7.dwb";
    // Two records: a.dwb with a copy whose name is no number, and b.dwb with the numbered copy
    // 7.dwb.
    const char* lines[] = {a.c_str(), copy.c_str(), "1", "0", "", b.c_str(), seven.c_str(), "1", "1", ""};
    ASSERT_EQ(file_write_lines_safe(index().c_str(), lines, 10), 1);
    int result = 0;
    {
        User user([&] {
            Shown box = box_with(m(MSG(3860)));
            post_key(box.window, VK_ESCAPE);   // counts as no
        });
        result = file_recover_backups(0, nullptr);
    }
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(exists(bak + "7.dwb"));
    EXPECT_TRUE(exists(bak + "copy.dwb")) << "a name without a number is no copy of ours";
    EXPECT_FALSE(exists(index()));
    // 7 was the highest number listed. It counts although its copy has just been deleted.
    EXPECT_EQ(file_backup_next, 8);
    EXPECT_EQ(file_backup_count, 0);

    // An index that cannot be written: one message, no recovery, and no
    // backups for the run; the index stays.
    ASSERT_EQ(file_write_lines_safe(index().c_str(), lines, 10), 1);
    SetFileAttributesA(index().c_str(), FILE_ATTRIBUTE_READONLY);
    std::string seen = unattended([&] { result = file_recover_backups(0, nullptr); });
    // A read-only index could not be removed by the next test's SetUp.
    SetFileAttributesA(index().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(result, 1);
    EXPECT_NE(seen.find("backup.con"), std::string::npos) << seen;
    EXPECT_EQ(file_backup_suspend, 1);
    EXPECT_EQ(file_autosave(nullptr), -1);
    EXPECT_TRUE(exists(index()));
    file_backup_suspend = 0;
}

TEST_F(Backups, TheIndexDeletesOnlyTheProgramsOwnCopiesInTheBackupDirectory)
{
    // Each line names a file that exists; declining the recovery deletes it
    // only where it is one of the program's copies.
    std::string outside = dir + "out\\";
    CreateDirectoryA(outside.substr(0, outside.size() - 1).c_str(), nullptr);
    struct Case {
        // line is what the index says, file is the file that it leads to; the two differ for bare
        // names and for paths with "..".
        std::string line, file;
        bool deleted;
    };
    const std::string bak_name = bak.substr(dir.size());   // "bak\\"
    // Deleted is a number from 1 up with the ending ".dwb" in either case, bare or straight in the
    // backup folder. A leading zero, the number 0, another or a second ending, or a ".." on the
    // way spares the file, even where the path leads back into the backup folder.
    const Case cases[] = {
        {bak + "1.dwb", bak + "1.dwb", true},                       // as the index is written
        {"2.dwb", bak + "2.dwb", true},                             // bare: in the backup directory
        {bak + "3.DWB", bak + "3.DWB", true},
        {outside + "4.dwb", outside + "4.dwb", false},              // another folder's file
        {bak + "..\\out\\5.dwb", outside + "5.dwb", false},         // a way out of the directory
        {bak + "..\\" + bak_name + "6.dwb", bak + "6.dwb", false},    // in, but by a way out
        {bak + "7.keep", bak + "7.keep", false},
        {bak + "2024.report.txt", bak + "2024.report.txt", false},
        {bak + "08.dwb", bak + "08.dwb", false},
        {bak + "9.dwb.txt", bak + "9.dwb.txt", false},
        {bak + "0.dwb", bak + "0.dwb", false},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        put(c.file, drawing_bytes());
        kept.insert(kept.end(), {at("a.dwb"), c.line, "1", "0", ""});
    }
    // The pointers are gathered only after the last insert. While kept grows it may move its
    // strings, and a short string holds its characters inside itself, so an earlier c_str() could
    // point to freed memory.
    std::vector<const char*> lines;
    for (const std::string& l : kept) lines.push_back(l.c_str());
    ASSERT_EQ(file_write_lines_safe(index().c_str(), lines.data(), (int)lines.size()), 1);
    {
        User user([&] {
            Shown box = box_with(m(MSG(3860)));
            post_key(box.window, VK_ESCAPE);   // counts as no
        });
        file_recover_backups(0, nullptr);
    }
    for (const Case& c : cases)
        EXPECT_EQ(exists(c.file), !c.deleted) << c.line;
    EXPECT_FALSE(exists(index()));
    // The program's own copies are 1, 2 and 3, so 4 comes next; 6.dwb, 7.keep and 9.dwb.txt do not
    // raise it.
    EXPECT_EQ(file_backup_next, 4) << "only the program's copies count for the next number";
    // use_backup_dir clears only a few names, so the files that were spared are removed here.
    for (const Case& c : cases) std::remove(c.file.c_str());
}

TEST_F(Backups, ARecoveredDrawingIsNamedInTheDrawingDirectory)
{
    // Each listed drawing has a newer copy; its name decides what it is
    // called once recovered, so where a save writes it.
    std::string outside = env("QUORLIN_TEST_DIR") + "\\elsewhere\\";   // beside the drawing directory
    CreateDirectoryA(outside.substr(0, outside.size() - 1).c_str(), nullptr);
    put(outside + "v.dwb", drawing_bytes());
    put(at("taken.dwb"), drawing_bytes());
    std::remove(at("v.dwb").c_str());
    std::remove(at("w.dwb").c_str());
    std::remove((outside + "taken.dwb").c_str());
    struct Case {
        // An empty recovered means that the drawing is not opened; "NONAME" means that it is
        // opened but gets no name of its own.
        std::string name, recovered;
        bool unsaved;
    };
    const Case cases[] = {
        {at("x.dwb"), at("x.dwb"), true},                     // in the drawing directory
        {outside + "v.dwb", at("v.dwb"), true},               // outside: its bare name here
        {dir + "..\\files\\w.dwb", at("w.dwb"), true},        // a way out and back: its bare name
        {outside + "taken.dwb", "NONAME", true},              // that name is taken here
        {outside + "y.dwb", "", false},                       // outside, nothing newer: not opened
    };
    int number = 1;
    for (const Case& c : cases) {
        // One listed drawing a start.
        std::string copy = bak + std::to_string(number++) + ".dwb";
        put(copy, drawing_bytes());
        const char* lines[] = {c.name.c_str(), copy.c_str(), c.unsaved ? "1" : "0", "1", ""};
        ASSERT_EQ(file_write_lines_safe(index().c_str(), lines, 5), 1);
        // Each round begins like a start of the program, with an unnamed and unchanged drawing, so
        // the recovered one may take its place.
        std::snprintf(drw_file_name, sizeof drw_file_name, "NONAME");
        drw_modified = 0;
        file_start_blank = 0;
        int result = 0;
        {
            User user([&] {
                Shown box = box_with(m(MSG(3860)));
                press(box, m(MSG(2854)));   // yes
            });
            result = file_recover_backups(0, nullptr);
        }
        if (c.recovered.empty()) {
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_STREQ(drw_file_name, "NONAME") << c.name;
            EXPECT_FALSE(exists(copy)) << "the copy of a drawing that is not opened holds nothing to keep";
        } else if (c.recovered == "NONAME") {
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_NE(std::string(drw_file_name).find("NONAME"), std::string::npos) << drw_file_name;
        } else {
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_SAME_PATH(drw_file_name, c.recovered);
        }
        file_recover_backups(2, nullptr);
    }
    // The drawing outside keeps its bytes even though its copy was recovered. The comparison
    // relies on the writer giving the same bytes each time for the same one-line drawing.
    EXPECT_EQ(bytes_of(outside + "v.dwb"), drawing_bytes());
    EXPECT_EQ(bytes_of(outside + "taken.dwb"), "") << "never written";
}

// ------------------------------------------------------------ names file

TEST_F(FileCommands, NamesFileRoundTripsEmptyTextsAttributesAndLinesThatLookLikeComments)
{
    drw_clear_model(8);
    lev_reset();
    lev_add("walls", 2, 1, 1);
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
    ASSERT_GE(lev_count(), 2);
    std::string level_lines;
    for (int i = 0; i < lev_count(); ++i) level_lines += std::string(lev_table[i].name) + "\r\n";
    // Builds an entity from raw bytes in which each string ends with a zero byte. The length goes
    // into both n_text and ints[2], and the two must agree. It returns the list head, the entity
    // just added.
    auto text_entity = [](int type, const std::string& bytes) {
        EntityRecord e = {};
        e.type = (int16_t)type;
        e.colour = 1;
        e.line_type = 1;
        e.n_ints = 3;
        e.ints[2] = (int16_t)bytes.size();
        std::memcpy(e.text, bytes.data(), bytes.size());
        e.n_text = (int16_t)bytes.size();
        e.n_reals = 4;
        e.reals[2] = 3.5;
        e.n_links = type == ENT_ATTRIBUTE ? 4 : 0;
        ent_add(0, 1, &e);
        return ent_list_head;
    };
    // Comes back whole below, which shows that a line of 300 characters is neither cut nor split.
    const std::string long_text(300, 'q');
    struct Case {
        int type;
        std::string bytes;
    } cases[] = {
        // The store keeps no text entity without a visible character: the
        // empty and the blank texts are attributes.
        {ENT_ATTRIBUTE, std::string("\0", 1)},
        {ENT_ATTRIBUTE, std::string("\0PART=12\0\0", 10)}, // three strings, two empty
        {ENT_TEXT, std::string("#hash\0", 6)},
        {ENT_ATTRIBUTE, std::string("  \0", 3)},
        {ENT_TEXT, std::string("<NULL>\0", 7)},
        {ENT_TEXT, long_text + std::string("\0", 1)},
    };
    std::vector<EntityNode*> nodes;
    // nodes[k] belongs to cases[k]. The file lists the newest first, so nodes[5] supplies the
    // first line of the objects and nodes[0] the last.
    for (const Case& c : cases) nodes.push_back(text_entity(c.type, c.bytes));
    ASSERT_EQ(entities(), 6);
    std::string file = at("names.txt");
    // An empty string goes out as "<NULL>". A text that could be misread, such as one that starts
    // with "#", is blank or is itself "<NULL>", gets "<>" in front; so "<><NULL>" stands for the
    // text "<NULL>".
    file_names_write(file.c_str());
    std::string written = bytes_of(file);
    EXPECT_EQ(written.rfind("# 2D layers\r\n" + level_lines + "\r\n# 2D objects\r\n", 0), 0u) << written;
    // Newest first: the long text, "<NULL>", the blanks, "#hash", the
    // attribute's three lines, the empty text.
    EXPECT_NE(written.find("<><NULL>\r\n<>  \r\n<>#hash\r\n<NULL>\r\nPART=12\r\n<NULL>\r\n<NULL>\r\n"),
              std::string::npos) << written;
    // Read back into a drawing whose texts were all changed meanwhile.
    for (EntityNode* n : nodes) {
        EntityRecord e;
        ent_get(&e, n);
        // Zero bytes stay, so the number of strings and the length are unchanged and the file's
        // lines still fit the entities.
        for (int i = 0; i < e.n_text; ++i)
            if (e.text[i]) e.text[i] = 'z';
        ent_put(&e, n);
    }
    std::string walls = lev_table[1].name;
    std::snprintf(lev_table[1].name, sizeof lev_table[1].name, "other");
    file_names_read(file.c_str());
    for (size_t k = 0; k < nodes.size(); ++k) {
        SCOPED_TRACE(k);
        EntityRecord e;
        ent_get(&e, nodes[k]);
        EXPECT_EQ(std::string(e.text, (size_t)e.n_text), cases[k].bytes);
        EXPECT_EQ(e.ints[2], (int16_t)cases[k].bytes.size());
    }
    EXPECT_EQ(lev_table[1].name, walls);

    // A file that ends inside an entity's lines leaves that entity whole,
    // and a level name longer than 19 characters is cut.
    std::string level0 = lev_table[0].name, more;
    // One line for each further level, as the levels are matched by position.
    for (int i = 2; i < lev_count(); ++i) more += "<NULL>\r\n";
    // The object lines go to the entities newest first: "new long" reaches nodes[5], each "<NULL>"
    // keeps the text of the next one, and the file ends within the three strings of nodes[1].
    put(file, "# 2D layers\r\n<NULL>\r\nabcdefghijklmnopqrstuvwxyz\r\n" + more +
                  "\r\n# 2D objects\r\nnew long\r\n<NULL>\r\n<NULL>\r\n<NULL>\r\nX\r\n");
    file_names_read(file.c_str());
    EXPECT_EQ(lev_table[0].name, level0);
    EXPECT_STREQ(lev_table[1].name, "abcdefghijklmnopqrs");
    EntityRecord e;
    ent_get(&e, nodes[5]);
    EXPECT_EQ(std::string(e.text, (size_t)e.n_text), std::string("new long\0", 9));
    ent_get(&e, nodes[1]);
    EXPECT_EQ(std::string(e.text, (size_t)e.n_text), cases[1].bytes) << "three lines wanted, two left";
}

// The names of named and merged 3D groups, newest first, and the names and
// texts of the solids' attributes go out and come back in their places; an
// identical-copies group and an integer attribute's value are not names.
TEST_F(FileCommands, NamesFileCarriesTheThreeDGroupsAndTheSolidsAttributes)
{
    drw_clear_model(8);
    lev_reset();
    lev_add("0", 1, 1, 0);
    drw_header[DRW_HDR_LEV_COUNT] = 1;
    solid_test::free_all_solids();
    grp_free_all();
    auto group = [](int kind, const char* name) {
        SolidGroup* g = grp_new();
        g->kind = (uint8_t)kind;
        std::snprintf(g->name, sizeof g->name, "%s", name);
        grp_link_in(g, 1);
        return g;
    };
    SolidGroup* bolts = group(GRP_NAMED, "Bolts");
    SolidGroup* copies = group(GRP_COPIES, "Id");
    SolidGroup* top = group(GRP_MERGED, "");   // newest
    auto attribute = [](SolidRecord* s, int type, const char* name, const char* text) {
        SolidAttribute a = {};
        a.type = (uint8_t)type;
        std::snprintf(a.name, sizeof a.name, "%s", name);
        a.text = (char*)text;
        // The value 7 is looked at again after the read, where it shows that the line for the
        // integer attribute changed its name only.
        a.ivalue = 7;
        ASSERT_EQ(sol_attr_append(s, &a), 0);
    };
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 10, 10));
    SolidRecord* older = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 5);
    ASSERT_NE(older, nullptr);
    sol_insert(older, 0);
    attribute(older, SOL_ATTR_TEXT, "PART", "12");
    attribute(older, SOL_ATTR_INTEGER, "LEN", nullptr);
    SolidRecord* newer = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 5);
    ASSERT_NE(newer, nullptr);
    sol_insert(newer, 0);
    attribute(newer, SOL_ATTR_TEXT, "#NOTE", nullptr);
    // The file lists the newest solid first, so the lines checked below depend on this order.
    ASSERT_EQ(sol_list_head, newer);

    std::string file = at("names3d.txt");
    file_names_write(file.c_str());
    std::string written = bytes_of(file);
    // The merged group without a name gives "<NULL>" and the copies group gives no line. An
    // attribute writes its text only if it has one: "#NOTE" takes one line, "PART" two, and the
    // integer "LEN" just its name.
    EXPECT_NE(written.find("\r\n# 3D groups\r\n<NULL>\r\nBolts\r\n\r\n# 3D objects\r\n<>#NOTE\r\nPART\r\n12\r\n"
                           "LEN\r\n\r\n\r\n"),
              std::string::npos) << written;

    // Lines are matched by position: "Top plate" goes to the merged group, "NOTE" to the newer
    // solid, "NUMBER" with "12a" and then "LENGTH" to the two attributes of the older one.
    put(file, "# 2D layers\r\n<NULL>\r\n\r\n# 2D objects\r\n\r\n# 3D groups\r\nTop plate\r\n"
              "<NULL>\r\n\r\n# 3D objects\r\nNOTE\r\nNUMBER\r\n12a\r\nLENGTH\r\n");
    file_names_read(file.c_str());
    EXPECT_STREQ(top->name, "Top plate");
    EXPECT_STREQ(bolts->name, "Bolts") << "<NULL> keeps the name";
    EXPECT_STREQ(copies->name, "Id");
    EXPECT_STREQ(newer->attributes->name, "NOTE");
    EXPECT_STREQ(older->attributes->name, "NUMBER");
    EXPECT_STREQ(older->attributes->text, "12a");
    EXPECT_STREQ(older->attributes->next->name, "LENGTH");
    EXPECT_EQ(older->attributes->next->ivalue, 7);

    // A name longer than its room is cut; a file ending early leaves the
    // rest as it was.
    put(file, "# 2D layers\r\n<NULL>\r\n# 3D groups\r\n" + std::string(200, 'g') + "\r\n");
    file_names_read(file.c_str());
    // 200 letters are cut to the 119 that the name has room for.
    EXPECT_EQ(std::string(top->name), std::string(119, 'g'));
    EXPECT_STREQ(bolts->name, "Bolts");
    EXPECT_STREQ(newer->attributes->name, "NOTE");
    // SetUp clears neither solids nor groups, so they are freed here for the tests that follow.
    solid_test::free_all_solids();
    grp_free_all();
}

TEST_F(FileCommands, NamesReadBackStopAtTheRoomOfTheTextAndKeepTheFollowingInStep)
{
    drw_clear_model(8);
    lev_reset();
    lev_add("0", 1, 1, 0);
    drw_header[DRW_HDR_LEV_COUNT] = 1;
    EntityRecord e = {};
    e.type = ENT_TEXT;
    e.colour = 1;
    e.line_type = 1;
    e.n_ints = 3;
    e.n_reals = 4;
    e.n_text = 2;
    e.text[0] = 'a', e.text[1] = 0;
    ent_add(0, 1, &e);
    EntityNode* first = ent_list_head;
    e.n_text = 4;
    std::memcpy(e.text, "b\0c\0", 4);
    ent_add(0, 1, &e);
    EntityNode* two_lines = ent_list_head;   // written first: the newest
    std::string file = at("names2.txt");
    // Two strings of 400 characters are more than one entity holds. It must still use up both
    // lines, or the second would land in the next entity in place of "last".
    put(file, "# 2D layers\r\n0\r\n# 2D objects\r\n" + std::string(400, 'x') + "\r\n" + std::string(400, 'y') +
                  "\r\nlast\r\n");
    file_names_read(file.c_str());
    EntityRecord got;
    ent_get(&got, two_lines);
    // The text is cut to its room yet still ends with a zero byte, and the length in ints[2]
    // follows the cut.
    EXPECT_LE(got.n_text, ENT_MAX_TEXT - 1);
    EXPECT_EQ(got.text[got.n_text - 1], 0);
    EXPECT_EQ(got.ints[2], got.n_text);
    ent_get(&got, first);
    EXPECT_EQ(std::string(got.text, (size_t)got.n_text), std::string("last\0", 5));
}

// ------------------------------------------------------------ insertion dialog

TEST_F(FileCommands, ChoiceDialogNamesTheConversionAndItsButtonsGiveTheResults)
{
    // Message 6441 goes with conversion 1 and 6442 with conversion 2. Message 6443 shows in the
    // case that has both a conversion and texts, and in neither case that lacks one of them.
    struct Case {
        int conversion, has_texts;
        std::string button;
        int result;
        std::vector<int> shown, not_shown;
    } cases[] = {
        {1, 1, m(MSG(3999)), -1, {MSG(6441), MSG(6443), MSG(3996)}, {MSG(6442)}},
        {2, 0, m(MSG(3998)), 1, {MSG(6442), MSG(3996)}, {MSG(6441), MSG(6443)}},
        {0, 1, m(MSG(3997)), 0, {MSG(3996)}, {MSG(6441), MSG(6442), MSG(6443)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversion);
        std::string text;
        // 99 is none of the dialog's results, so a call that did not happen cannot pass.
        int result = 99;
        {
            User user([&] {
                Shown box = box_with(m(MSG(3996)));
                text = form_text(box.form);
                press(box, c.button);
            });
            sys_go_on = 1;
            result = file_choice3_dialog(0, c.conversion, c.has_texts);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sys_go_on, 1);
        for (int n : c.shown) EXPECT_NE(text.find(m(n)), std::string::npos) << n << ": " << text;
        for (int n : c.not_shown) EXPECT_EQ(text.find(m(n)), std::string::npos) << n << ": " << text;
    }
    // Back sets the step back, Cancel the break; both give 0 with sys_go_on 0.
    for (int back : {1, 0}) {
        {
            User user([&] { press(box_with(m(MSG(3996))), m(back ? MSG(2839) : MSG(2837))); });
            sys_go_on = 1;
            inp_back = inp_break = 0;
            EXPECT_EQ(file_choice3_dialog(0, 0, 0), 0);
        }
        // The result 0 is also what button 3997 gives, so a caller has to look at sys_go_on to
        // tell an answer from Back or Cancel.
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(inp_back, back);
        // Exactly one of the two flags is set: inp_back after Back, inp_break after Cancel.
        EXPECT_EQ(inp_break, 1 - back);
        sys_go_on = 1;
        inp_back = inp_break = 0;
    }
}
