// The catalogue's editors on real dialogs: a user on another thread presses
// their buttons, clicks their list rows and types into their fields, and the
// test reads the lists, the message boxes and the files written.
#include <windows.h>
#include <direct.h>

#include <algorithm>

#include <cstring>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/tests/cat_fixture.h"
#include "command/inp_point.h"
#include "command/mac.h"
#include "command/inp_track.h"
#include "core/sys_settings.h"
#include "core/file_safe.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// Items in the dialogs are found by their text, so the tests name buttons by message number. In
// these tests 2853 is OK, 2837 leaves a dialog, 2854 is yes and 2855 no; in the list editors 2532
// inserts, 2533 edits, 2534 deletes, 2552 moves and 3004 saves.
std::string m(int n)
{
    return msg_text(n);
}

// Base of the editor tests. Each test hands run_with_user a command and a user; the user mostly
// just gathers rows, texts and states into locals of the test, and the expectations on them follow
// once run_with_user has returned.
class Editors : public CatTest {
protected:
    void SetUp() override
    {
        CatTest::SetUp();
        input_timing_choice1 = 2;   // a click on a list row picks it
        drw_header[DRW_HDR_UNITS] = 1;
    }
    void TearDown() override
    {
        // Faults that the user noted while pressing and waiting become test failures here. A
        // dialog still open at this point would be in the way of the next test, so the count must
        // be back at zero.
        for (const std::string& f : take_user_faults()) ADD_FAILURE() << "user: " << f;
        EXPECT_EQ(dlg_count(), 0);
    }
    // Answers a message box with OK and gives its text.
    static std::string answer_box(int open)
    {
        // open is the number of dialogs with the box included: over an editor it is 2, the editor
        // and its box. The text is read before OK is pressed, since the box is gone afterwards.
        DialogSeen b = await_dialogs(open);
        std::string t = box_text(b);
        // Taken before the press, so that a rise above it can only come from a closing that
        // finished later. Read after the press, it might already include this box, and the wait
        // below would run out.
        long closed = win_closes_done;
        press(b, m(2853));
        // Gone, its closing over, before the next input: the closing takes
        // what is queued meanwhile, and no later wait may find the box.
        if (!eventually([&] { return dlg_count() < open && win_closes_done > closed; }))
            user_fault("a box stays open: " + t);
        return t;
    }
    // A file of the configuration directory chosen in the file dialog.
    static void choose_file(const char* name)
    {
        DialogSeen fd = await_dialogs(1);
        type(fd, item_of(fd, m(2847)), sys_config_dir);
        settle(fd);
        type(fd, item_of(fd, m(2848)), name);
    }
    static void new_definition(const DialogSeen& ed, const char* name, const char* role = nullptr)
    {
        // The rows are kept before the dialog is confirmed, because a change in them is the sign
        // that the new entry has arrived. The caller must already have caused the definition
        // dialog to open as the second one. Without a role, the role preset in the dialog stays.
        std::vector<std::string> before = rows(ed);
        DialogSeen d = await_dialogs(2);
        type(d, item_of(d, m(3066)), name);
        if (role) click(d, item_of(d, role));
        press(d, m(2853));
        eventually([&] { return rows(ed) != before; });
        settle(ed);
    }
};

// Walks one list through its states. Edit and delete on the empty list and a move with a single
// entry are each refused with a box. Then three entries are made, one is moved and one is deleted,
// and what was saved is loaded again to compare it with the rows seen.
TEST_F(Editors, TheListEditorsActionsOnTheAttributeDefinitions)
{
    std::string edit_empty, delete_empty, move_one, after_moves, after_delete, status;
    std::vector<std::string> first, moved, deleted;
    run_with_user([] { attr_defs_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  status = label_text(ed, item_of(ed, m(2995)));
                  press(ed, m(2533));
                  edit_empty = answer_box(2);
                  press(ed, m(2534));
                  delete_empty = answer_box(2);
                  // Insert into the empty list opens the dialog at once.
                  press(ed, m(2532));
                  new_definition(ed, "Mass", m(6524).c_str());
                  press(ed, m(2552));
                  move_one = answer_box(2);
                  // The next goes after the entry clicked.
                  press(ed, m(2532));
                  // With an entry present, insert waits for a click that says where to insert.
                  // Area goes behind row 0 and Omit behind row 1, which gives Mass, Area, Omit.
                  pick(ed, 0);
                  new_definition(ed, "Area");
                  pick(ed, 1);
                  new_definition(ed, "Omit");
                  first = rows(ed);
                  // The first moved onto the last ends last.
                  press(ed, m(2552));
                  // The first click takes the entry and the second names its new place: Mass,
                  // Area, Omit becomes Area, Omit, Mass.
                  pick(ed, 0);
                  pick(ed, 2);
                  moved = rows(ed);
                  // A click, then delete, deletes that entry.
                  press(ed, m(2839));
                  // Row 0 is Area by now, so Omit and Mass remain. That is also the order expected
                  // from the file below.
                  pick(ed, 0);
                  press(ed, m(2534));
                  deleted = rows(ed);
                  press(ed, m(3004));
                  press(ed, m(2837));
              });
    EXPECT_EQ(status, m(2995));
    EXPECT_NE(edit_empty.find(m(2538)), std::string::npos) << edit_empty;
    EXPECT_NE(delete_empty.find(m(2538)), std::string::npos) << delete_empty;
    EXPECT_NE(move_one.find(m(3063)), std::string::npos) << move_one;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].substr(0, 4), "Mass");
    // The name takes the first 20 columns of a row, and the rest shows the settings of the
    // definition. Comparing from column 20 checks these apart from the padding of the name.
    EXPECT_EQ(first[0].substr(20), " TM  20  20      L  ");
    EXPECT_EQ(first[1].substr(0, 4), "Area");
    EXPECT_EQ(first[2].substr(0, 4), "Omit");
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].substr(0, 4), "Area");
    EXPECT_EQ(moved[2].substr(0, 4), "Mass");
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].substr(0, 4), "Omit");
    std::vector<AttrDef> d(ATTR_DEFS_MAX);
    // Loading the file again shows that the save wrote the rows as they stood after the move and
    // the deletion, not in the order of their creation.
    ASSERT_EQ(attr_defs_load(d.data()), 2);
    EXPECT_STREQ(d[0].name, "Omit");
    EXPECT_STREQ(d[1].name, "Mass");
    EXPECT_EQ(d[1].flags, 0x1001);
}

// Here delete is pressed before the row is clicked; the tests that follow click first. Both orders
// have to delete the entry.
TEST_F(Editors, DeletingTheLastEntryAndSavingDeletesTheFile)
{
    AttrDef one = attr_def_new();
    strcpy(one.name, "Only");
    ASSERT_EQ(attr_defs_write(&one, 1), 0);
    std::vector<std::string> after;
    bool asked = false;
    run_with_user([] { attr_defs_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  press(ed, m(2534));
                  pick(ed, 0);
                  after = rows(ed);
                  press(ed, m(3004));
                  // Leaving an unchanged list asks nothing.
                  press(ed, m(2837));
                  // If the editor asked something, a dialog would stay open and the count would
                  // never reach zero within the wait, so asked becomes true exactly when the wait
                  // runs out.
                  asked = !eventually([] { return dlg_count() == 0; });
              });
    // A list without entries still shows one row of two blanks. Waits for a first entry therefore
    // have to look at the text of the row and not only at the number of rows.
    EXPECT_EQ(after, std::vector<std::string>{"  "});
    EXPECT_FALSE(file_exists(config_file("stand.ams")));
    EXPECT_FALSE(asked);
}

// The definition is written straight to the file first, so there are bytes to compare with. The
// deletion happens only in the editor's list, and answering no on leaving must drop it without
// touching stand.ams.
TEST_F(Editors, LeavingAChangedListAsksAndNoLeavesTheFile)
{
    AttrDef one = attr_def_new();
    strcpy(one.name, "Kept");
    ASSERT_EQ(attr_defs_write(&one, 1), 0);
    std::string before = read_bytes(config_file("stand.ams")), question;
    run_with_user([] { attr_defs_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  pick(ed, 0);
                  press(ed, m(2534));
                  press(ed, m(2837));
                  // The question is recognised by its no button. Waiting for a number of dialogs
                  // would not tell it from the editor, which may still be open.
                  DialogSeen q = await_item(m(2855));
                  question = box_text(q);
                  press(q, m(2855));
              });
    EXPECT_NE(question.find(m(2537)), std::string::npos) << question;
    EXPECT_EQ(read_bytes(config_file("stand.ams")), before);
}

// A save that fails must lose nothing on either side: the old file keeps its bytes, and the list
// still counts as changed, so leaving asks again. The list is altered by a deletion and an
// insertion, so a file written by mistake would differ from the old one.
TEST_F(Editors, AFailedWriteKeepsThePreviousFileAndTheListModified)
{
    AttrDef one = attr_def_new();
    strcpy(one.name, "Kept");
    ASSERT_EQ(attr_defs_write(&one, 1), 0);
    std::string before = read_bytes(config_file("stand.ams")), box, question;
    run_with_user([] { attr_defs_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  pick(ed, 0);
                  press(ed, m(2534));
                  press(ed, m(2532));
                  new_definition(ed, "New");
                  // Switched on only now, directly before the save, so that the preparing
                  // attr_defs_write and the work in the list run as usual. It is a global and must
                  // be cleared after the run, or later writes would fail too.
                  file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
                  press(ed, m(3004));
                  box = answer_box(2);
                  // Still modified: leaving asks.
                  press(ed, m(2837));
                  DialogSeen q = await_item(m(2855));
                  question = box_text(q);
                  press(q, m(2855));
              });
    file_safe_test_fail = 0;
    EXPECT_NE(box.find(cat_msg(2551, config_file("stand.ams").c_str())), std::string::npos) << box;
    EXPECT_NE(question.find(m(2537)), std::string::npos) << question;
    EXPECT_EQ(read_bytes(config_file("stand.ams")), before);
}

TEST_F(Editors, TheDefinitionDialogsRules)
{
    std::vector<AttrDef> others(1, attr_def_new());
    strcpy(others[0].name, "Taken");
    // The definition starts as an integer, so that the change of its type by the item role further
    // down can be seen in the result.
    AttrDef d = attr_def_new();
    d.flags = ATTR_INT;
    std::string taken, hashed;
    bool break_left_clear = false, both_cleared = false;
    // Starts at a value that stands for neither outcome, so a dialog that never returned is not
    // taken for a confirmed or a refused one.
    int confirmed = -1;
    run_with_user([&] { confirmed = attr_def_dialog(&d, others.data(), 1, -1); },
              [&] {
                  DialogSeen f = await_dialogs(1);
                  // No button is pressed after the typing: ending the input in the name field is
                  // enough to have the name checked, and each refusal leaves the dialog open for
                  // the next attempt. Taken is already in the list of others, while #Weight is
                  // refused with a message of its own.
                  type(f, item_of(f, m(3066)), "Taken");
                  taken = answer_box(2);
                  type(f, item_of(f, m(3066)), "#Weight");
                  hashed = answer_box(2);
                  // The line break needs the text output.
                  click(f, item_of(f, m(3081)));
                  break_left_clear = !checked(f, item_of(f, m(3081)));
                  // The text output goes on, the line break follows and is accepted this time.
                  // Switching the output off again must clear the break with it, since it may not
                  // stand alone.
                  click(f, item_of(f, m(3080)));
                  click(f, item_of(f, m(3081)));
                  click(f, item_of(f, m(3080)));
                  both_cleared = !checked(f, item_of(f, m(3080))) && !checked(f, item_of(f, m(3081)));
                  // An item role makes the integer a text.
                  click(f, item_of(f, m(3077)));
                  type(f, item_of(f, m(3066)), "Part file", false);
                  press(f, m(2853));
              });
    EXPECT_NE(taken.find(m(2577)), std::string::npos) << taken;
    EXPECT_NE(hashed.find(m(3087)), std::string::npos) << hashed;
    EXPECT_TRUE(break_left_clear);
    EXPECT_TRUE(both_cleared);
    EXPECT_EQ(confirmed, 1);
    EXPECT_STREQ(d.name, "Part file");
    // ATTR_INT has given way to ATTR_TEXT through the role alone; no type button was clicked.
    // show_flags ends at 0 because both boxes had been cleared before the OK.
    EXPECT_EQ(d.flags, ATTR_TEXT | ATTR_ROLE_ITEM);
    EXPECT_EQ(d.show_flags, 0);
}

// Every bad input has to bring its box, and the boxes are gathered in order: three for the
// separators, two for the widths and one for the extension field, six in all. After that the
// editor is left with no, so no column file may appear.
TEST_F(Editors, TheColumnEditorRefusesBadSeparatorsAndWidths)
{
    AttrDef one = attr_def_new();
    strcpy(one.name, "Name");
    ASSERT_EQ(attr_defs_write(&one, 1), 0);
    std::vector<std::string> boxes;
    run_with_user([] { cat_columns_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  for (const char* sep : {"N", " ", "#"}) {
                      type(ed, item_of(ed, m(5671)), sep);
                      boxes.push_back(answer_box(2));
                  }
                  click(ed, item_of(ed, m(5670)));
                  int width = item_of(ed, m(5672));
                  // The width field is disabled until the click on item 5670 has been handled, and
                  // that happens on the other thread. Typing before that would go nowhere, so the
                  // flag is polled first.
                  if (!eventually([&] { return !(dlg_item_at(ed.form, width)->flags & DLG_F_DISABLED); }))
                      user_fault("the width field stays disabled");
                  for (const char* w : {"3", "1001"}) {
                      type(ed, item_of(ed, m(5672)), w);
                      boxes.push_back(answer_box(2));
                  }
                  // Enter in the extension field checks the width too.
                  type(ed, item_of(ed, m(5673)), "txt");
                  // The width field still holds the refused 1001, so confirming the extension
                  // brings the width message once more. This is why three of the boxes carry
                  // message 5683 although only two widths were typed.
                  boxes.push_back(answer_box(2));
                  press(ed, m(2837));
                  DialogSeen q = await_item(m(2855));
                  press(q, m(2855));
              });
    ASSERT_EQ(boxes.size(), 6u);
    for (int i = 0; i < 3; i++) EXPECT_NE(boxes[i].find(m(5682)), std::string::npos) << boxes[i];
    for (int i = 3; i < 6; i++) EXPECT_NE(boxes[i].find(m(5683)), std::string::npos) << boxes[i];
    EXPECT_FALSE(file_exists(config_file("stand.ems")));
}

// Takes a column set from the editor to the file and back. Both the chosen column and the texts of
// the two fields must arrive, although the save button is never pressed and the file is written
// only through the question on leaving.
TEST_F(Editors, TheColumnEditorWritesWhatItReadsBack)
{
    AttrDef defs[2] = {attr_def_new(), attr_def_new()};
    strcpy(defs[0].name, "Name");
    strcpy(defs[1].name, "Mass");
    ASSERT_EQ(attr_defs_write(defs, 2), 0);
    std::vector<std::string> list;
    run_with_user([] { cat_columns_edit_cmd(); },
              [&] {
                  DialogSeen ed = await_dialogs(1);
                  press(ed, m(2532));
                  DialogSeen c = await_dialogs(2);
                  // Row 1 is Mass, the second of the two definitions written above; picking the
                  // second shows that the click and not a preset decides.
                  pick(c, 1);
                  click(c, item_of(c, m(5686)));
                  press(c, m(2853));
                  // The empty list has one row too, so the size alone would be met at once. The
                  // text of the row tells the new entry from the blank one.
                  eventually([&] { return rows(ed).size() == 1 && rows(ed)[0] != "  "; });
                  list = rows(ed);
                  type(ed, item_of(ed, m(5671)), ";", false);
                  type(ed, item_of(ed, m(5673)), "csv");
                  // Cancel of a changed list asks; yes takes the separator too.
                  press(ed, m(2837));
                  DialogSeen q = await_item(m(2854));
                  press(q, m(2854));
              });
    ASSERT_EQ(list.size(), 1u);
    // The name is filled up to 40 columns, 4 letters and 36 blanks, followed by the kind. The same
    // 1 comes back in kinds when the file is read.
    EXPECT_EQ(list[0], std::string("Mass") + std::string(36, ' ') + " 1");
    ColumnSet s;
    ASSERT_EQ(cat_columns_read(&s, 1), 1);
    EXPECT_EQ(s.names, std::vector<std::string>{"Mass"});
    EXPECT_EQ(s.kinds, std::vector<int32_t>{1});
    EXPECT_EQ(s.separator, ';');
    EXPECT_EQ(s.extension, "csv");
}

TEST_F(Editors, ANewTemplateIsTitledByItsPathAndSavedWithoutFieldsDeleted)
{
    std::string path = config_file("sheet.ims");
    // The file has to be missing, because it is a new template that brings the question whether
    // fields are placed. A file left by an earlier run would be opened instead.
    remove(path.c_str());
    std::string title, after_title;
    bool deleted = false;
    run_with_user([] { cat_template_edit_cmd(); },
              [&] {
                  choose_file("sheet");
                  DialogSeen q = await_item(m(2855));
                  press(q, m(2855));   // a list-only template
                  DialogSeen ed = await_item(m(3527));
                  title = box_text(ed);
                  // Puts a file where the template would be saved, so that the save has something
                  // to delete. Without it, the later check that no file exists would hold even if
                  // the save did nothing.
                  write_bytes(path, "stale");
                  press(ed, m(3004));
                  deleted = !file_exists(path);
                  press(ed, m(3527));
                  DialogSeen t = await_dialogs(2);
                  type(t, item_of(t, m(2394)), "Sheet");
                  eventually([&] { return box_text(ed).find("Sheet") != std::string::npos; });
                  after_title = box_text(ed);
                  press(ed, m(2837));
                  // The title was changed after the save, so leaving asks again. The no keeps the
                  // template from being written, which is why the path is still free at the end.
                  DialogSeen leave = await_item(m(2855));
                  press(leave, m(2855));
              });
    // The path as the name check leaves it: folded to lower case.
    std::string stem = path.substr(0, path.size() - 4);
    for (char& ch : stem) ch = (char)tolower((unsigned char)ch);
    for (char& ch : title) ch = (char)tolower((unsigned char)ch);
    // Message 3529 is a format. Only the part in front of its first percent sign is fixed text,
    // and in the title the path without .ims must follow it directly.
    std::string head = m(3529).substr(0, m(3529).find('%'));
    for (char& ch : head) ch = (char)tolower((unsigned char)ch);
    EXPECT_NE(title.find(head + stem), std::string::npos) << title;
    EXPECT_TRUE(deleted);
    EXPECT_NE(after_title.find("Sheet"), std::string::npos) << after_title;
    EXPECT_FALSE(file_exists(path));
}

// Sets only the name, the integer type and item 3076 in the field dialog. The values expected at
// the end for colour, font, height and width factor are therefore the defaults that the editor
// gave the field and the file kept.
TEST_F(Editors, AListOnlyTemplatesFieldsKeepTheDefaultsAndReadBack)
{
    std::string path = config_file("plist.ims");
    remove(path.c_str());
    std::vector<std::string> list;
    bool integer_shown = false;
    run_with_user([] { cat_template_edit_cmd(); },
              [&] {
                  choose_file("plist");
                  DialogSeen q = await_item(m(2855));
                  press(q, m(2855));
                  DialogSeen ed = await_item(m(3527));
                  press(ed, m(2532));
                  DialogSeen f = await_dialogs(2);
                  type(f, item_of(f, m(3066)), "Count");
                  click(f, item_of(f, m(3071)));
                  click(f, item_of(f, m(3076)));
                  press(f, m(2853));
                  eventually([&] { return rows(ed).size() == 1 && rows(ed)[0] != "  "; });
                  list = rows(ed);
                  // Editing it shows the integer radio selected.
                  press(ed, m(2533));
                  pick(ed, 0);
                  DialogSeen e = await_dialogs(2);
                  // Looks at both radio buttons, as the integer one being set proves little if the
                  // text one were set as well.
                  integer_shown = checked(e, item_of(e, m(3071))) && !checked(e, item_of(e, m(3070)));
                  press(e, m(2853));
                  settle(ed);
                  press(ed, m(3004));
                  press(ed, m(2837));
              });
    ASSERT_EQ(list.size(), 1u);
    // The name is filled up to 21 columns, 5 letters and 16 blanks, and the texts for the type and
    // the alignment follow, each behind a blank.
    EXPECT_EQ(list[0], std::string("Count") + std::string(16, ' ') + " " + m(2561) + " " + m(2564));
    EXPECT_TRUE(integer_shown);
    Template t;
    ASSERT_EQ(cat_ims_read(path.c_str(), &t), 1);
    EXPECT_EQ(t.placed, 0);
    ASSERT_EQ(t.fields.size(), 1u);
    const TemplateField& f = t.fields[0];
    EXPECT_EQ(f.flags, 0x202);
    EXPECT_EQ(f.colour, 1);
    EXPECT_EQ(f.font, 2);
    EXPECT_EQ(f.height, 3.0);
    EXPECT_EQ(f.width_factor, 1.0);
    EXPECT_EQ(f.x + f.y + f.box_x1 + f.box_x2 + f.angle, 0.0);
}

// The build's stroke fonts for the texts the commands draw in the drawing,
// the library directory put back afterwards.
struct BuildFonts {
    char kept[sizeof sys_lib_dir];
    // The directory must point at the build's fonts before scr_load_font runs, since the font is
    // loaded from there. The whole array is kept and copied back by the destructor; the font names
    // and the loaded font stay as set here.
    BuildFonts()
    {
        memcpy(kept, sys_lib_dir, sizeof kept);
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\", build_file("fonts").c_str());
        const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
        for (int i = 0; i < 8; i++) snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
        scr_load_font(0, "simplex");
        scr_font_current = 1;
    }
    ~BuildFonts() { memcpy(sys_lib_dir, kept, sizeof kept); }
};

// Whether a line of the prompt area holds the text.
bool prompt_shows(const std::string& text)
{
    // Looks for a part of a line, so a prompt is also found when other text stands before or
    // behind it.
    for (int i = 0; i < PROMPT_LINES; i++)
        if (strstr(prompt_lines[i], text.c_str())) return true;
    return false;
}

// Types a point as absolute coordinates once its prompt is shown.
void type_point(int prompt, const char* xy)
{
    // The two waits keep the points apart. Typing before the prompt is shown could reach whatever
    // had the input before, and going on before it has vanished could give the next point to the
    // old prompt.
    if (!eventually([&] { return prompt_shows(m(prompt)); })) user_fault("no prompt " + m(prompt));
    ui_type(xy);
    ui_key(VK_RETURN);
    if (!eventually([&] { return !prompt_shows(m(prompt)); })) user_fault("the point is not taken: " + m(prompt));
}

// Starts from a template that already has one placed field, so the new one is number 1 and its
// marker is TEMPLATE_MARK_BASE + 1. The user notes the marker and the rubber box while the points
// are still being asked, as neither can be seen after the editor has closed.
TEST_F(Editors, APlacedFieldsPositionShowsItsTextAtThePointAndARubberBoxFromTheFirstCorner)
{
    std::string path = config_file("placed.ims");
    Template t;
    t.title = "Placed";
    t.placed = 1;
    TemplateField keep = cat_template_field_new();
    strcpy(keep.name, "Keep");
    keep.x = 2, keep.y = 2, keep.box_x1 = 1, keep.box_y1 = 1, keep.box_x2 = 50, keep.box_y2 = 10;
    t.fields = {keep};
    ASSERT_EQ(cat_ims_write(path.c_str(), t), 1);
    BuildFonts fonts;
    const uint8_t kept_state = inp_point_state;
    // Must be set before the first point is typed, since it decides how the coordinates are read.
    // It is put back after the run because the setting is global.
    inp_point_state = 1;   // points typed as absolute coordinates
    view_user_origin[0] = view_user_origin[1] = 0;
    bool marked_at_p = false, marked_before = false, rubber_from_corner = false;
    std::string box_label;
    run_with_user([] { cat_template_edit_cmd(); },
                  [&] {
                      choose_file("placed");
                      type_point(1349, "100,100");   // the origin of the preview
                      DialogSeen ed = await_item(m(3527));
                      press(ed, m(2532));
                      DialogSeen f = await_dialogs(2);
                      type(f, item_of(f, m(3066)), "Number");
                      // Read while the field dialog is open but before a position was asked, so
                      // that the marker seen later is known to come from the point P.
                      marked_before = scr_mark_find(TEMPLATE_MARK_BASE + 1) != nullptr;
                      press(f, m(3539));
                      type_point(1352, "130,120");   // P
                      // The new field's text is shown at P while the corners are asked.
                      marked_at_p = eventually([] { return scr_mark_find(TEMPLATE_MARK_BASE + 1) != nullptr; });
                      type_point(1353, "120,110");
                      if (!eventually([] { return prompt_shows(m(1354)); })) user_fault("no second corner asked");
                      // The origin of the rubber box is in pixels, so the corner 120,110 is
                      // converted before comparing. The y value is subtracted from the height of
                      // the view because the two count in opposite directions. The prompt for the
                      // second corner has to be awaited first, as the box starts from the corner
                      // just taken.
                      rubber_from_corner = inp_rubber_origin[0] == view_world_to_px_x(120) &&
                                           inp_rubber_origin[1] == view_px_h - view_world_to_px_y(110);
                      type_point(1354, "200,125");
                      // The label is looked up anew on each try, and its index is tested before
                      // its text is read, since it may not be found yet while the dialog is being
                      // rebuilt.
                      if (!eventually([&] { return label_of(f, m(3535)) >= 0 &&
                                                   label_text(f, label_of(f, m(3535))).find("OK") != std::string::npos; }))
                          user_fault("the position label does not say OK");
                      box_label = label_text(f, label_of(f, m(3535)));
                      settle(f);
                      press(f, m(2853));
                      eventually([&] { return rows(ed).size() == 2; });
                      settle(ed);
                      press(ed, m(3004));
                      press(ed, m(2837));
                  });
    inp_point_state = kept_state;
    EXPECT_FALSE(marked_before);
    EXPECT_TRUE(marked_at_p) << "no text at the point";
    EXPECT_TRUE(rubber_from_corner) << "the rubber box does not start at the first corner";
    EXPECT_NE(box_label.find("OK"), std::string::npos) << box_label;
    EXPECT_EQ(scr_mark_find(TEMPLATE_MARK_BASE + 1), nullptr) << "the markers are taken off at the end";
    Template back;
    ASSERT_EQ(cat_ims_read(path.c_str(), &back), 1);
    ASSERT_EQ(back.fields.size(), 2u);
    const TemplateField& n = back.fields[1];
    EXPECT_STREQ(n.name, "Number");
    const double scale = cat_sheet_scale();
    // Positions are stored relative to the preview origin 100,100 and in sheet units. P at 130,120
    // becomes 30,20 and the corners 120,110 and 200,125 become 20,10 and 100,25, each times the
    // scale.
    EXPECT_NEAR(n.x, 30 * scale, 1e-9);
    EXPECT_NEAR(n.y, 20 * scale, 1e-9);
    EXPECT_NEAR(n.box_x1, 20 * scale, 1e-9);
    EXPECT_NEAR(n.box_y1, 10 * scale, 1e-9);
    EXPECT_NEAR(n.box_x2, 100 * scale, 1e-9);
    EXPECT_NEAR(n.box_y2, 25 * scale, 1e-9);
}

// ------------------------------------------------------------ descriptions

class DescriptionCommands : public Editors {
protected:
    std::string inf;
    void SetUp() override
    {
        Editors::SetUp();
        // The description belongs to the drawing and takes its name from it: d1.dwb leads to
        // d1.inf in the same directory. It is removed first, so each test starts without one.
        snprintf(drw_file_name, sizeof drw_file_name, "%sd1.dwb", sys_config_dir);
        inf = config_file("d1.inf");
        remove(inf.c_str());
        Template t;
        t.title = "Parts list";
        t.fields = {cat_template_field_new(), cat_template_field_new()};
        strcpy(t.fields[0].name, "Name");
        strcpy(t.fields[1].name, "Count");
        t.fields[1].flags = 2;
        ASSERT_EQ(cat_ims_write(config_file("plist2.ims").c_str(), t), 1);
    }
};

TEST_F(DescriptionCommands, TheTableKeepsTheSectionsValuesAndAnEmptySectionIsRefused)
{
    // Mode 2 without values for the template: message 2435.
    std::string box;
    run_with_user([] { cat_inf_edit_cmd(2); },
              [&] {
                  choose_file("plist2");
                  // The box comes because the description has no values for this template yet.
                  // After its OK the command returns to the choice of a template instead of
                  // ending, so that dialog has to be left as well.
                  DialogSeen b = await_box(m(2435));
                  box = box_text(b);
                  press(b, m(2853));
                  DialogSeen again = await_item(m(2848));
                  press(again, m(2837));
              });
    EXPECT_NE(box.find(m(2435)), std::string::npos) << box;
    EXPECT_FALSE(file_exists(inf));

    // A description of the other byte order with a value: the table shows
    // it, OK keeps it, and the file is written back in the local order.
    std::vector<char> recs = cat_inf_record(0, 1, 0, "plist2", "Parts list");
    std::vector<char> v = cat_inf_record(2, 7, 0, "Count", "7");
    recs.insert(recs.end(), v.begin(), v.end());
    // in_other_order turns only the records. The leading magic word is turned by hand below, by
    // writing its four bytes backwards, and only both together make a whole file of the other byte
    // order.
    std::vector<char> other = in_other_order(recs);
    int32_t magic = CAT_INF_MAGIC;
    std::string head((const char*)&magic, 4);
    write_bytes(inf, std::string(head.rbegin(), head.rend()) + std::string(other.begin(), other.end()));
    std::vector<std::string> table;
    run_with_user([] { cat_inf_edit_cmd(2); },
              [&] {
                  choose_file("plist2");
                  DialogSeen t = await_item(m(2853));
                  table = rows(t);
                  press(t, m(2853));
              });
    ASSERT_EQ(table.size(), 1u);
    EXPECT_NE(table[0].find("Count"), std::string::npos);
    EXPECT_NE(table[0].find(": 7"), std::string::npos) << table[0];
    // The expected bytes are built from the records before they were turned. A file left in the
    // other order would fail here even though the table showed the right value.
    EXPECT_EQ(read_bytes(inf), head + std::string(recs.begin(), recs.end()));
}

TEST_F(DescriptionCommands, ADamagedDescriptionIsOverwrittenOnlyWhenAsked)
{
    write_bytes(inf, "not a description at all");
    std::string question;
    run_with_user([] { cat_inf_edit_cmd(0); },
              [&] {
                  DialogSeen q = await_item(m(2855));
                  question = box_text(q);
                  // No must leave the bytes exactly as they were, because the file may be
                  // something other than a description.
                  press(q, m(2855));
              });
    EXPECT_NE(question.find(m(2442)), std::string::npos) << question;
    EXPECT_EQ(read_bytes(inf), "not a description at all");
    write_bytes(inf, "ab");   // under four bytes: the same question
    run_with_user([] { cat_inf_edit_cmd(0); },
              [&] {
                  DialogSeen q = await_item(m(2854));
                  press(q, m(2854));
                  // Yes: an empty description; the template dialog left.
                  DialogSeen fd = await_item(m(2848));
                  press(fd, m(2837));
              });
    EXPECT_FALSE(file_exists(inf));
}

}   // namespace

// A series of values placed from a macro into a description that is
// nearly 1 MB: once the block cannot take a value, the value is not stored
// but its text is placed all the same, nothing is shown, and the series
// goes on to its end.
TEST_F(DescriptionCommands, PastOneMegabyteTheValuesAreStillPlacedAndTheSeriesGoesOn)
{
    // Typed values are at most 77 characters: more values than the 32 KB
    // the block has beyond the file's size are needed to reach 1 MB.
    const int fields = 330;
    Template t;
    t.title = "Big";
    t.placed = 1;
    for (int i = 0; i < fields; i++) {
        TemplateField f = cat_template_field_new();
        snprintf(f.name, sizeof f.name, "F%03d", i);
        // Fifteen fields stand in a row, 20 apart, with the rows 10 apart: field 17 lies at 40,10.
        // Boxes of 18 by 8 leave a gap of 2 on each side, so they do not overlap.
        f.x = (i % 15) * 20, f.y = (i / 15) * 10;
        f.box_x1 = f.x, f.box_y1 = f.y, f.box_x2 = f.x + 18, f.box_y2 = f.y + 8;
        t.fields.push_back(f);
    }
    ASSERT_EQ(cat_ims_write(config_file("big.ims").c_str(), t), 1);
    // Another template's section fills the file to just under 1 MB.
    std::vector<char> recs = cat_inf_record(0, 0, 0, "other", "Other");
    const std::string filler(250, 'o');   // records of the largest size
    // 284 is the size of one filler record: 28 for the header, 5 for Oxxx with its NUL and 251 for
    // the text with its NUL. The 4 is the magic word. The file thus ends between 8284 and 8000
    // bytes under the limit.
    while (recs.size() + 4 + 284 <= CAT_INF_LIMIT - 8000) {
        std::vector<char> v = cat_inf_record(1, 0, 0, "Oxxx", filler.c_str());
        recs.insert(recs.end(), v.begin(), v.end());
    }
    int32_t magic = CAT_INF_MAGIC;
    write_bytes(inf, std::string((const char*)&magic, 4) + std::string(recs.begin(), recs.end()));
    const size_t before = read_bytes(inf).size();
    ASSERT_LE(before, (size_t)CAT_INF_LIMIT);

    auto texts = [] {
        int n = 0;
        // Walks the whole entity list and counts the texts. The command's share is the difference
        // to the count taken before it, so texts already in the drawing do not matter.
        for (EntityNode* e = ent_list_head; e; e = e->older) n += (e->type & ENT_TYPE_MASK) == ENT_TEXT;
        return n;
    };
    BuildFonts fonts;
    const int texts_before = texts();
    const double scale = cat_sheet_scale();
    std::string macro = "File;+;" + config_file("big.ims") + "\r\nCoordR;+;0;0\r\n";
    for (int i = 0; i < fields; i++) {
        char line[400];
        // Each value is placed in the middle of its field's box, 9 and 4 from the corner, divided
        // by the scale because the template is in sheet units. The text has 77 characters, one
        // letter and 76 times v, so a record takes 28 + 5 + 78 = 111 bytes and all 330 need 36630.
        snprintf(line, sizeof line, "CoordR;+;%g;%g\r\nStr;+;%c%s\r\n", (t.fields[i].x + 9) / scale,
                 (t.fields[i].y + 4) / scale, 'a' + i % 26, std::string(76, 'v').c_str());
        macro += line;
    }
    macro += "RET;CoordP\r\n";
    std::string mpath = config_file("series.mcr");
    write_bytes(mpath, macro);
    mac_connect();
    mac_recording = 0;
    std::vector<std::string> shown;
    run_with_user([&] {
                      // A failed ASSERT leaves only this lambda and not the test, so the command
                      // would not start and the user's waits would report it.
                      ASSERT_EQ(mac_play_ctl(1, mpath.c_str()), 1);
                      cat_inf_edit_cmd(1);
                  },
                  [&] {
                      // The macro is over: the template choice opens again,
                      // and leaving it asks whether to save.
                      DialogSeen fd = await_item(m(2848));
                      press(fd, m(2837));
                      DialogSeen q = await_item(m(2854));
                      shown.push_back(box_text(q));
                      press(q, m(2854));
                  });
    mac_play_ctl(0, nullptr);
    dlg_macro_source_install();
    EXPECT_EQ(texts() - texts_before, fields) << "every value is placed";
    // One text means that the question on leaving is all the user had to answer; a box for a value
    // that did not fit would have stood in front of it.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(m(2443)), std::string::npos) << shown[0];
    InfBlock b;
    bool large = false;
    ASSERT_EQ(cat_inf_read_file(inf.c_str(), &b, &large), 0);
    int32_t offset = 0;
    const int count = cat_inf_find_section("big", b, &offset);
    std::vector<char> values = cat_inf_section_values(b, "big");
    int stored = 0;
    // The first word of each record is its length and so the step to the next one. The walk counts
    // what is really there, to compare it with the count that the section itself states.
    for (size_t at = 0; at + 28 < values.size(); at += cat_inf_word(values.data() + at)) stored++;
    EXPECT_GT(stored, 0);
    // If all the values had fitted, the limit would never have been reached and the rest of the
    // test would show nothing about it.
    EXPECT_LT(stored, fields) << "the block took every value";
    EXPECT_EQ(count, stored) << "the section's count is that of the stored values";
    EXPECT_GT(read_bytes(inf).size(), before);
}

// The description is opened from inside a value input and closed again, after which the same value
// is asked anew. The old value is 7 in both number and text, so the 42 at the end can only come
// from the second input.
TEST_F(DescriptionCommands, TheSecondSwitchWhileAValueIsTypedShowsTheDescriptionAndAsksAgain)
{
    InfBlock block;
    block.data = cat_inf_record(0, 1, 0, "plist2", "Parts list");
    std::vector<char> v = cat_inf_record(2, 7, 0, "Count", "7");
    block.data.insert(block.data.end(), v.begin(), v.end());
    InpCommandLoop saved = inp_command_loop;
    // A function key stands for the second switch action, as its command does.
    inp_command_loop.run_hot_key = [](int) {
        // Acts only while the value input allows the switch. Clearing sys_go_on breaks off the
        // running input, and the hit flag tells the reader that it was the switch and not a
        // cancel. The reader has to set sys_go_on again, which is checked below.
        if (inp_switch2_allowed) inp_switch2_hit = 1, sys_go_on = 0;
        return 1;
    };
    int32_t number = 7;
    double real = 0;
    char text[DLG_TEXT_SIZE] = "7";
    std::string listed;
    run_with_user([&] { cat_inf_read_value(2, &number, &real, text, block); },
                  [&] {
                      ui_key(VK_F5);
                      DialogSeen d = await_dialogs(1);
                      listed = box_text(d);
                      long closed = win_closes_done;
                      press(d, m(2853));
                      // Typing 42 before the description has closed completely could lose the keys
                      // to it, so the closing is awaited by its counter as in answer_box.
                      if (!eventually([&] { return dlg_count() == 0 && win_closes_done > closed; }))
                          user_fault("the description stays open");
                      ui_type("42\r");
                  });
    // The loop is a global holding the hook of this test, so the saved one is put back before the
    // expectations.
    inp_command_loop = saved;
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(number, 42);
    // The permission lasts only as long as the value input; left on, the switch would also act in
    // inputs that cannot show a description.
    EXPECT_EQ(inp_switch2_allowed, 0);
    EXPECT_NE(listed.find(m(2964)), std::string::npos) << "the description was not shown: " << listed;
}
