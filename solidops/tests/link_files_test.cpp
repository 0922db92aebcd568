// Assembly links with real drawing files: saving an assembly writes a
// changed linked solid into its part drawing once, opening an assembly
// reloads its linked solids from their part drawings, and a part drawing
// cut short is listed as unreadable while the other links are reloaded.
#include <algorithm>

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

SolidGroup* link_of_file(const std::string& file)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if ((g->kind & GRP_LINK) && g->link && file == g->link->file_name) return g;
    return nullptr;
}

SolidRecord* only_member(const SolidGroup* g) { return g && g->member_count == 1 ? g->members->solid : nullptr; }

TEST_F(AssemblyFiles, ASavedChangeIsWrittenBackOnce)
{
    std::string part = save_part("wb_part.dwb", 10);
    std::vector<uint8_t> as_saved = file_bytes(part);
    SolidRecord* box = add_box(40, 20);
    link_group_new(box, part.c_str(), 1);
    link_mode = 1;
    box->group_flags |= SOL_GRP_CHANGED;
    const std::string assembly = path("wb_assembly.dwb");
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, assembly.c_str(), 0, 0), 1);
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
    EXPECT_EQ(listed, std::vector<std::string>{"F  " + cut});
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
