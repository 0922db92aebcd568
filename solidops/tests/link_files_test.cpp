// Assembly links with real drawing files: saving an assembly writes a
// changed linked solid into its part drawing once, opening an assembly
// reloads its linked solids from their part drawings, and a part drawing
// cut short is listed as unreadable while the other links are reloaded.
#include <algorithm>
#include <cctype>

#include "files/formats/dwb_file.h"
#include "files/formats/tests/dwg_fixture.h"
#include "model2d/drw_slots.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/link_groups.h"
#include "solidops/groups/link_part.h"
#include "ui/tests/dlg_user.h"

using namespace dwg_test;

namespace {

struct AssemblyFiles : Files {
    void SetUp() override
    {
        Files::SetUp();
        solid_test::set_mm();
        mesh_circle_segs = 32;
        sol_host = {};
        bool_host_install();
        link_host_install();
        snprintf(drw_file_name, sizeof drw_file_name, "%s", path("assembly.dwb").c_str());
    }
    void TearDown() override
    {
        dwb_3d_link_host = {};
        drw_slot_host.links_leave = nullptr;
        drw_slot_host.links_arrive = nullptr;
        sol_host = {};
        link_mode = 0;
        Files::TearDown();
    }
};

SolidRecord* add_box(double x, double w)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x, 0, x + w, 5));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 8);
    EXPECT_NE(s, nullptr);
    sol_insert(s, 1);
    return s;
}

using solid_test::width_of;

void fresh_drawing()
{
    reset_drawing();
    solid_test::set_mm();
}

// A part drawing as the user saves it: a box of width w defined as its part.
std::string save_part(const std::string& name, double w)
{
    fresh_drawing();
    SolidRecord* box = add_box(0, w);
    std::string file = path(name);
    SolidGroup* g = link_group_new(box, file.c_str(), 0);
    g->kind = GRP_PART;
    link_mode = 2;
    EXPECT_EQ(dwb_write(DWB_WRITE_WHOLE, file.c_str(), 0, 0), 1);
    fresh_drawing();
    return file;
}

// A path compared as the file system takes it: letter case and the kind of
// separator aside (a name read from a file is kept as the check made it).
std::string checked(std::string file)
{
    for (char& c : file)
        c = c == '/' ? '\\' : (char)tolower((unsigned char)c);
    return file;
}

// Whether a row of the question names file: the whole name, or a long
// name's end after "...".
bool names_file(const std::string& row, const std::string& file)
{
    std::string r = checked(row), f = checked(file);
    if (r.rfind("...", 0) != 0) return r == f;
    size_t tail = r.size() - 3;
    return f.size() >= tail && f.compare(f.size() - tail, tail, r, 3) == 0;
}

SolidGroup* link_of_file(const std::string& file)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if ((g->kind & GRP_LINK) && g->link && checked(file) == checked(g->link->file_name)) return g;
    return nullptr;
}

SolidRecord* only_member(const SolidGroup* g) { return g && g->member_count == 1 ? g->members->solid : nullptr; }

// What the question before a write-back showed, as a user saw it.
struct Asked {
    bool came = false;
    std::vector<std::string> files;
    bool yes_by_default = false;
};

// Saves the drawing as name while a user answers the question naming the
// part drawings to be written with the button answer ("Yes" or "No").
Asked save_answering(const std::string& name, const std::string& answer)
{
    Asked a;
    run_with_user([&] { EXPECT_EQ(dwb_write(DWB_WRITE_WHOLE, name.c_str(), 0, 0), 1); },
                  [&] {
                      DialogSeen d = await_box(msg(7800));
                      if (!d) return;
                      a.came = true;
                      a.files = list_entries(d);
                      a.yes_by_default = item_focused(d, button_of(d, msg(2854)));
                      press(d, msg(answer == "Yes" ? 2854 : 2855));
                  });
    return a;
}

// Opens the drawing while a user answers the list of part drawings that
// could not be read, if one comes (with notice set): its rows.
std::vector<std::string> open_answering(const std::string& name, bool notice)
{
    std::vector<std::string> listed;
    int read = -9;
    run_with_user([&] { read = dwb_read(name.c_str(), 0, -1, 0); },
                  [&] {
                      if (!notice) return;
                      DialogSeen d = await_item(msg(6008));
                      if (!d) return;
                      listed = rows(d);
                      press(d, msg(2853));
                  });
    EXPECT_GE(read, 0) << name;
    return listed;
}

TEST_F(AssemblyFiles, ASavedChangeIsWrittenBackOnce)
{
    std::string part = save_part("wb_part.dwb", 10);
    std::vector<uint8_t> as_saved = file_bytes(part);
    SolidRecord* box = add_box(40, 20);
    link_group_new(box, part.c_str(), 1);
    link_mode = 1;
    box->group_flags |= SOL_GRP_CHANGED;
    const std::string assembly = path("wb_assembly.dwb");
    Asked asked = save_answering(assembly, "Yes");
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    ASSERT_EQ(asked.files.size(), 1u) << "the save names the part drawing first";
    EXPECT_TRUE(names_file(asked.files[0], part)) << asked.files[0];
    EXPECT_TRUE(asked.yes_by_default) << "a drawing beside the assembly, changed here";
    std::vector<uint8_t> written = file_bytes(part);
    EXPECT_NE(written, as_saved) << "the changed solid is written into its part drawing";
    EXPECT_FALSE(box->group_flags & SOL_GRP_CHANGED);
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
    EXPECT_EQ(file_bytes(part), written) << "no change since: the part drawing is left as it is";

    fresh_drawing();
    SolidRecord* content = nullptr;
    SolidGroup* part_group = nullptr;
    ASSERT_EQ(link_read_part(1, -1, part.c_str(), &content, &part_group), 0);
    EXPECT_DOUBLE_EQ(width_of(content), 20);
}

// A change that could not be written back is saved with its mark, and
// opening the assembly keeps it instead of taking the part drawing's older
// content.
TEST_F(AssemblyFiles, AChangeNotWrittenBackIsKeptOnOpening)
{
    std::string part = save_part("kept_part.dwb", 10);
    SolidRecord* box = add_box(0, 20);
    link_group_new(box, part.c_str(), 1);
    link_mode = 1;
    box->group_flags |= SOL_GRP_CHANGED;
    const std::string assembly = path("kept_assembly.dwb");
    void (*save_parts)() = dwb_3d_link_host.save_parts;
    dwb_3d_link_host.save_parts = nullptr;   // the write-back fails: the mark stays
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
    dwb_3d_link_host.save_parts = save_parts;

    fresh_drawing();
    ASSERT_GE(dwb_read(assembly.c_str(), 0, -1, 0), 0);
    SolidRecord* opened = only_member(link_of_file(part));
    ASSERT_NE(opened, nullptr);
    EXPECT_DOUBLE_EQ(width_of(opened), 20);
    EXPECT_TRUE(opened->group_flags & SOL_GRP_CHANGED) << "written back at the next save";
    EXPECT_TRUE(opened->group_flags & SOL_GRP_CHANGE_READ) << "a mark the file brought, not an edit of this run";
}

// The save names the part drawings it is about to rewrite in one question.
// Its default is No for a drawing outside the assembly's folder and for a
// change that came with the file (not an edit of this run); No writes
// nothing and keeps the marks, so that the next save asks again.
TEST_F(AssemblyFiles, AWriteBackIsAskedFirstWithNoForDrawingsElsewhere)
{
    CreateDirectoryA(path("asm").c_str(), nullptr);
    struct Case {
        const char* what;
        const char* part;
        bool from_file;
        bool yes_by_default;
    } cases[] = {
        {"beside the assembly, changed here", "asm\\beside.dwb", false, true},
        {"in a folder below it", "asm\\sub\\below.dwb", false, true},
        {"outside its folder", "outside.dwb", false, false},
        {"beside it, the change read from the file", "asm\\read.dwb", true, false},
    };
    CreateDirectoryA(path("asm\\sub").c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string part = save_part(c.part, 10);
        const std::string assembly = path("asm\\assembly.dwb");
        snprintf(drw_file_name, sizeof drw_file_name, "%s", assembly.c_str());
        SolidRecord* box = add_box(0, 20);
        link_group_new(box, part.c_str(), 1);
        link_mode = 1;
        box->group_flags |= SOL_GRP_CHANGED;
        if (c.from_file) {
            void (*save_parts)() = dwb_3d_link_host.save_parts;
            dwb_3d_link_host.save_parts = nullptr;
            ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
            dwb_3d_link_host.save_parts = save_parts;
            fresh_drawing();
            open_answering(assembly, false);
            box = only_member(link_of_file(part));
            ASSERT_NE(box, nullptr);
        }
        const std::vector<uint8_t> as_saved = file_bytes(part);
        Asked no = save_answering(assembly, "No");
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        EXPECT_TRUE(no.came);
        ASSERT_EQ(no.files.size(), 1u);
        EXPECT_TRUE(names_file(no.files[0], part)) << no.files[0];
        EXPECT_EQ(no.yes_by_default, c.yes_by_default);
        EXPECT_EQ(file_bytes(part), as_saved) << "No writes nothing";
        EXPECT_TRUE(box->group_flags & SOL_GRP_CHANGED) << "No keeps the mark";
        Asked yes = save_answering(assembly, "Yes");
        EXPECT_TRUE(yes.came) << "asked again at the next save";
        EXPECT_NE(file_bytes(part), as_saved) << "Yes writes the part drawing";
        EXPECT_FALSE(box->group_flags & (SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ));
        fresh_drawing();
    }
}

// A part drawing name read from an assembly passes the check a typed name
// passes: a name the check refuses is neither read by the reload (it is
// listed as unreadable) nor written by a save (listed as not written), and
// the file of that name is left as it was.
TEST_F(AssemblyFiles, ALinkNameReadFromAFileIsCheckedAsATypedOne)
{
    struct Case {
        const char* what;
        const char* name;   // under the test's folder; empty: the assembly's own name
    } cases[] = {
        {"not a drawing name", "victim.txt"},
        {"a name with a blank", "my victim.dwb"},
        {"the assembly itself", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string assembly = path("named_assembly.dwb");
        const std::string victim = c.name[0] ? path(c.name) : assembly;
        if (c.name[0]) {
            // A part drawing under that name, which a save must not rewrite.
            save_part("named_part.dwb", 10);
            CopyFileA(path("named_part.dwb").c_str(), victim.c_str(), FALSE);
        }
        snprintf(drw_file_name, sizeof drw_file_name, "%s", assembly.c_str());
        SolidRecord* box = add_box(0, 20);
        link_group_new(box, victim.c_str(), 1);   // the name as a crafted file holds it
        link_mode = 1;
        box->group_flags |= SOL_GRP_CHANGED;
        void (*save_parts)() = dwb_3d_link_host.save_parts;
        dwb_3d_link_host.save_parts = nullptr;
        ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
        dwb_3d_link_host.save_parts = save_parts;
        const std::vector<uint8_t> kept = file_bytes(victim);

        fresh_drawing();
        std::vector<std::string> unread = open_answering(assembly, true);
        ASSERT_EQ(unread.size(), 1u);
        EXPECT_EQ(checked(unread[0]), checked("F  " + victim)) << "listed, not read";
        SolidGroup* g = link_of_file(victim);
        ASSERT_NE(g, nullptr) << "the link stays, for the user to drop or point elsewhere";
        EXPECT_TRUE(g->state_flags & GRP_NAME_REFUSED);
        ASSERT_NE(only_member(g), nullptr);
        EXPECT_DOUBLE_EQ(width_of(only_member(g)), 20) << "the assembly keeps its own solid";
        if (c.name[0]) {
            std::vector<std::string> not_written;
            run_with_user([&] { EXPECT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1); },
                          [&] {
                              DialogSeen n = await_item(msg(6010));
                              if (!n) return;
                              not_written = rows(n);
                              press(n, msg(2853));
                          });
            ASSERT_EQ(not_written.size(), 1u) << "listed as not written, without a question first";
            EXPECT_EQ(checked(not_written[0]), checked(victim));
            EXPECT_EQ(file_bytes(victim), kept);
        }
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        fresh_drawing();
    }
}

// An inserted part drawing is linked under the name of the file inserted,
// not the name it holds for itself.
TEST_F(AssemblyFiles, AnInsertedPartDrawingIsLinkedUnderItsOwnFileName)
{
    fresh_drawing();
    SolidRecord* box = add_box(0, 10);
    const std::string file = path("inserted_as.dwb");
    SolidGroup* g = link_group_new(box, path("someone_elses.dwb").c_str(), 0);
    g->kind = GRP_PART;
    link_mode = 2;
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, file.c_str(), 0, 0), 1);
    fresh_drawing();
    ASSERT_EQ(dwb_merge_file(file.c_str(), 0), 0);
    EXPECT_EQ(link_mode, 1);
    EXPECT_NE(link_of_file(file), nullptr);
    EXPECT_EQ(link_of_file(path("someone_elses.dwb")), nullptr);
}

// Opening an assembly puts the part drawings' current content in place of
// the linked solids, each in its own placement; a cut part drawing is a
// read failure that leaves its link as it was.
TEST_F(AssemblyFiles, OpeningAnAssemblyReloadsItsLinks)
{
    std::string grown = save_part("grown.dwb", 10);
    std::string cut = save_part("cut.dwb", 10);
    SolidRecord* a = add_box(0, 10);
    a->placement.t = {50, 0, 0};
    SolidRecord* b = add_box(0, 10);
    b->placement.t = {80, 0, 0};
    link_group_new(a, grown.c_str(), 1);
    link_group_new(b, cut.c_str(), 1);
    link_mode = 1;
    const std::string assembly = path("reload_assembly.dwb");
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
    // Meanwhile the one part grew, and the other file was cut short.
    save_part("grown.dwb", 30);
    std::vector<uint8_t> bytes = file_bytes(cut);
    bytes.resize(bytes.size() / 2);
    put_bytes(cut, bytes);

    fresh_drawing();
    std::vector<std::string> listed;
    int read = -9;
    run_with_user([&] { read = dwb_read(assembly.c_str(), 0, -1, 0); },
                  [&] {
                      DialogSeen d = await_item(msg(6008));
                      if (!d) return;
                      listed = rows(d);
                      press(d, msg(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(checked(listed[0]), checked("F  " + cut));
    EXPECT_GE(read, 0);
    EXPECT_EQ(link_mode, 1);
    SolidRecord* ra = only_member(link_of_file(grown));
    SolidRecord* rb = only_member(link_of_file(cut));
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_DOUBLE_EQ(width_of(ra), 30);
    EXPECT_DOUBLE_EQ(ra->placement.t.x, 50);
    EXPECT_DOUBLE_EQ(width_of(rb), 10) << "the link whose file is cut keeps its solid";
    EXPECT_DOUBLE_EQ(rb->placement.t.x, 80);
}

// Inserting a part drawing the assembly links already makes the inserted
// solid an identical copy of the linked one, not a second link.
TEST_F(AssemblyFiles, InsertingALinkedPartDrawingMakesAnIdenticalCopy)
{
    std::string part = save_part("inserted_part.dwb", 10);
    SolidRecord* linked = add_box(0, 10);
    SolidGroup* g = link_group_new(linked, part.c_str(), 1);
    link_mode = 1;
    ASSERT_EQ(dwb_merge_file(part.c_str(), 0), 0);
    int links = 0, parts = 0;
    for (SolidGroup* h = grp_head; h; h = h->next) {
        links += (h->kind & GRP_LINK) != 0;
        parts += (h->kind & GRP_PART) != 0;
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(parts, 0);
    EXPECT_EQ(only_member(g), linked);
    SolidRecord* inserted = sol_list_head;
    ASSERT_NE(inserted, linked);
    SolidGroup* copies = grp_copy_group_of(linked);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(grp_copy_group_of(inserted), copies);
    EXPECT_EQ(link_group_of(inserted), nullptr);
}

}  // namespace
