// Stretches and offsets: the side classes, the polyline and contour offset
// geometry on plain records, then the stretch and offset commands on the
// real drawing window with posted clicks and keys (menus and dialogs
// answered by a user on another thread), comparing the stored records and
// undoing each pass in one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_offset.h"
#include "draft2d/edit/ed_stretch.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"

namespace {

using Reals = std::vector<double>;

std::string m(int n) { return msg_text(n); }

void expect_reals(const Reals& got, const Reals& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "real " << i;
}

Reals reals_of(const EntityNode* n)
{
    Reals r((size_t)n->n_reals);
    ent_get_reals(n, r.data(), n->n_reals);
    return r;
}

Reals reals_of(const EntityRecord& e) { return Reals(e.reals, e.reals + e.n_reals); }

EntityRecord polyline(const Reals& xy)
{
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = e.line_type = 1;
    e.n_ints = 2;
    e.ints[0] = (int16_t)(xy.size() / 2);
    for (double v : xy) e.reals[e.n_reals++] = v;
    return e;
}

EntityRecord arc_record(double cx, double cy, double r, double a0, double a1)
{
    EntityRecord e = {};
    e.type = ENT_ARC;
    e.colour = e.line_type = 1;
    for (double v : {cx, cy, r, a0, a1}) e.reals[e.n_reals++] = v;
    return e;
}

EntityNode* stored(EntityRecord e)
{
    EXPECT_EQ(ent_add(1, 1, &e), 0);
    return ent_list_head;
}

// A horizontal dimension measuring from (x1, y) to (x2, y), its dimension
// line at y + 30 and its text "value" above the middle.
EntityRecord horizontal_dim(double x1, double x2, double y, const char* value)
{
    EntityRecord e = {};
    e.type = ENT_DIMENSION;
    e.colour = e.line_type = 1;
    const int16_t ints[] = {0, 1, (int16_t)(std::strlen(value) + 1), 0, 1, 1, 1, -2};
    for (int16_t v : ints) e.ints[e.n_ints++] = v;
    double mid = (x1 + x2) / 2;
    const double r[] = {mid, y + 32, 3.5, 0, 0, 1, 0, mid, y + 32,
                        x1, y, x1, y + 33, x2, y, x2, y + 33, x1, y + 30, x2, y + 30};
    for (double v : r) e.reals[e.n_reals++] = v;
    std::strcpy(e.text, value);
    e.n_text = (int16_t)(std::strlen(value) + 1);
    return e;
}

// Every current entity, oldest first.
std::vector<EntityNode*> all_entities()
{
    std::vector<EntityNode*> out;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) out.push_back(n);
    return out;
}

int count_of(int type)
{
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) n += (e->type & ENT_TYPE_MASK) == type;
    return n;
}

EntityNode* newest_of(int type)
{
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if ((e->type & ENT_TYPE_MASK) == type) return e;
    return nullptr;
}

// Waits on the user's thread; what it waited for in vain is noted, for the
// test's thread to check.
std::string missed;
void wait_until(const char* what, const std::function<bool()>& holds)
{
    if (eventually(holds)) return;
    missed += std::string(what) + " (shown:";
    for (const auto& line : prompt_lines) missed += std::string(" ") + line;
    missed += "); ";
}

// OK pressed; the user goes on once the dialog's closing is over (it takes
// what is queued meanwhile).
void closed_by_ok(const Shown& d)
{
    long closed = win_closes_done;
    press(d, m(2853));
    wait_until("dialog closed", [&] { return dlg_count() == 0 && win_closes_done > closed; });
}

int ok_button(DialogForm* f) { return item_of(f, DLG_PUSH, m(2853)); }

bool prompt_shows(const std::string& text)
{
    for (const auto& line : prompt_lines)
        if (std::strstr(line, text.c_str())) return true;
    return false;
}

// ------------------------------------------------------------------ rules

TEST(StretchRules, SideClassesPerAxis)
{
    const Seg2 vertical = {150, 0, 150, 10}, horizontal = {0, 120, 10, 120}, slanted = {0, 0, 10, 10};
    struct Case {
        const Seg2* cut;
        double x, y;
        int cx, cy;
    } cases[] = {
        {&vertical, 200, 5, 1, 2},   {&vertical, 100, -50, 0, 2}, {&vertical, 150, 77, 2, 2},
        {&horizontal, -40, 130, 2, 1}, {&horizontal, 300, 100, 2, 0},
        // Off a slanted line both axes decide: (10, 0) has its foot at (5, 5).
        {&slanted, 10, 0, 1, 0},     {&slanted, 3, 3, 2, 2},
    };
    for (const Case& c : cases) {
        uint8_t cx = 9, cy = 9;
        ASSERT_EQ(ed_side_classes(c.cut, c.x, c.y, &cx, &cy), 0);
        EXPECT_EQ(cx, c.cx) << c.x << " " << c.y;
        EXPECT_EQ(cy, c.cy) << c.x << " " << c.y;
    }
    // A cut line without length has no sides.
    const Seg2 point = {5, 5, 5, 5};
    uint8_t cx = 9, cy = 9;
    EXPECT_EQ(ed_side_classes(&point, 1, 1, &cx, &cy), -1);
    EXPECT_EQ(cx, 9);
}

TEST(OffsetRules, PolylineCopies)
{
    struct Case {
        const char* name;
        Reals line;
        double d;
        int q;
        Reals want;
    } cases[] = {
        // A closed rectangle drawn counter-clockwise, outward (right): the
        // corners are the crossings of the moved sides, first equal to last.
        {"rectangle", {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, 5, 1, {-5, -5, 15, -5, 15, 15, -5, 15, -5, -5}},
        {"rectangle inward", {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, 2, 0, {2, 2, 8, 2, 8, 8, 2, 8, 2, 2}},
        // A spike running straight back keeps its copy on the same side.
        {"spike", {0, 0, 10, 0, 5, 0}, 2, 0, {0, 2, 10, 2, 5, 2}},
        // Collinear segments: the vertex between them moves along the normal.
        {"collinear", {0, 0, 5, 0, 10, 0}, 3, 1, {0, -3, 5, -3, 10, -3}},
        {"two points", {0, 0, 0, 10}, 4, 0, {-4, 0, -4, 10}},
        {"corner", {0, 0, 10, 0, 10, 10}, 1, 0, {0, 1, 9, 1, 9, 10}},
    };
    for (const Case& c : cases) {
        EntityRecord e = polyline(c.line);
        ed_offset_polyline(&e, c.d, c.q);
        SCOPED_TRACE(c.name);
        expect_reals(reals_of(e), c.want);
    }
}

// The contour rules need the entity store: groups are built from it.
class Contours : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
    }
    // The entities given, selected and chained from (sx, sy) into a group
    // with its outline; the group's head.
    static EntityNode* contour(std::initializer_list<EntityRecord> pieces, double sx, double sy, int points = 1)
    {
        for (EntityRecord e : pieces) ent_select_toggle(0, stored(e), 1);
        EntityRecord head = {};
        head.type = ENT_GROUP;
        head.n_ints = 2;
        head.n_reals = 2;
        head.reals[0] = sx, head.reals[1] = sy;
        EXPECT_EQ(blk_chain_group(&head, points, 1), 1);
        ent_unselect_all();
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if ((n->type & 0x7f) == ENT_GROUP) return n;
        return nullptr;
    }
    static EntityNode* first_member(EntityNode* head)
    {
        EntityNode* n = head;
        for (int i = 0; i < ent_int(head, 1); ++i) n = n->older;
        return n;
    }
};

TEST_F(Contours, ClosedSlotOutwardMeetsAtTheMovedCircles)
{
    EntityNode* head = contour({polyline({0, -5, 20, -5}), arc_record(20, 0, 5, 270, 450), polyline({20, 5, 0, 5}),
                                arc_record(0, 0, 5, 90, 270)},
                               0, -5);
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(ed_is_contour(head));
    EntityRecord h;
    ent_get(&h, head);
    EntityRecord work;
    int before = (int)all_entities().size();
    // Outward is the right of the travel (the slot runs counter-clockwise).
    ASSERT_EQ(ed_offset_group(0, &h, &work, head, 2, 1, first_member(head)), 1);
    std::vector<EntityNode*> now = all_entities();
    ASSERT_EQ((int)now.size(), before + 4);
    // The copies, in chain order from the start member.
    std::vector<Reals> copy;
    for (size_t i = now.size() - 4; i < now.size(); ++i) copy.push_back(reals_of(now[i]));
    expect_reals(copy[0], {0, -7, 20, -7}, 1e-9);
    EXPECT_NEAR(copy[1][2], 7, 1e-9);
    expect_reals(copy[2], {20, 7, 0, 7}, 1e-9);
    EXPECT_NEAR(copy[3][2], 7, 1e-9);
    // The arcs end where the lines meet them.
    ArcGeom a = {copy[1][0], copy[1][1], copy[1][2], copy[1][3], copy[1][4]};
    double x, y;
    geo_arc_end_pt(&a, &x, &y, 0);
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, -7, 1e-9);
    geo_arc_end_pt(&a, &x, &y, 1);
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, 7, 1e-9);
    // The outline is rebuilt: closed, one point a member plus two.
    EXPECT_EQ(h.ints[0], 6);
    EXPECT_EQ(h.ints[1], 4);
    EXPECT_NEAR(h.reals[0], 0, 1e-9);
    EXPECT_NEAR(h.reals[1], -7, 1e-9);
    EXPECT_NEAR(h.reals[10], 0, 1e-9);
    EXPECT_NEAR(h.reals[11], -7, 1e-9);
}

TEST_F(Contours, ASingleClosedPolylineMeetsItselfAtItsStart)
{
    EntityNode* head = contour({polyline({40, 220, 60, 220, 60, 240, 40, 240, 40, 220})}, 40, 220);
    ASSERT_NE(head, nullptr);
    EntityRecord h;
    ent_get(&h, head);
    EntityRecord work;
    ASSERT_EQ(ed_offset_group(0, &h, &work, head, 4, 1, first_member(head)), 1);
    expect_reals(reals_of(ent_list_head), {36, 216, 64, 216, 64, 244, 36, 244, 36, 216});
    EXPECT_NEAR(h.reals[0], 36, 1e-9);
    EXPECT_NEAR(h.reals[5], 216, 1e-9);
}

TEST_F(Contours, ArcRadiusPassingZeroFailsWholeAndLeavesNothing)
{
    EntityNode* head = contour({polyline({0, -3, 20, -3}), arc_record(20, 0, 3, 270, 450), polyline({20, 3, 0, 3}),
                                arc_record(0, 0, 3, 90, 270)},
                               0, -3);
    ASSERT_NE(head, nullptr);
    EntityRecord h;
    ent_get(&h, head);
    EntityRecord work;
    int before = (int)all_entities().size();
    EXPECT_EQ(ed_offset_group(0, &h, &work, head, 4, 0, first_member(head)), -1);
    EXPECT_EQ((int)all_entities().size(), before);
    // Inward by 2 is possible.
    EXPECT_EQ(ed_offset_group(0, &h, &work, head, 2, 0, first_member(head)), 1);
}

TEST_F(Contours, OpenChainKeepsItsFreeEndsAndGroupsWithoutOutlineAreNoContours)
{
    EntityNode* head = contour({polyline({0, 0, 10, 0}), polyline({10, 0, 10, 10})}, 0, 0);
    ASSERT_NE(head, nullptr);
    EntityRecord h;
    ent_get(&h, head);
    EntityRecord work;
    // The second member as start: an open chain is not turned round.
    EntityNode* second = head->older;
    ASSERT_EQ(ed_offset_group(0, &h, &work, head, 1, 0, second), 1);
    std::vector<EntityNode*> now = all_entities();
    expect_reals(reals_of(now[now.size() - 2]), {0, 1, 9, 1});
    expect_reals(reals_of(now[now.size() - 1]), {9, 1, 9, 10});

    EntityNode* plain = contour({polyline({50, 0, 60, 0}), polyline({60, 0, 60, 10})}, 50, 0, 0);
    EXPECT_FALSE(ed_is_contour(plain));
    EXPECT_TRUE(ed_is_contour(head));
}

// ------------------------------------------------------------------ command 63

class Stretches : public DraftCommands {
protected:
    void SetUp() override
    {
        DraftCommands::SetUp();
        ed_dim_host = {};
        missed.clear();
        std::memset(prompt_lines, 0, sizeof prompt_lines);
    }
    void TearDown() override
    {
        EXPECT_EQ(missed, "");
        DraftCommands::TearDown();
    }
};

TEST_F(Stretches, CutLineMovesTheVerticesOnItsSideAndWholeEntities)
{
    stored(polyline({100, 100, 150, 100, 200, 100, 200, 150}));
    stored(arc_record(50, 50, 10, 0, 360));
    stored(horizontal_dim(120, 170, 200, "50"));
    click(300, 300);   // the displacement: 20 to the right
    click(320, 300);
    click(150, 50);    // the cut line x = 150
    click(150, 250);
    click(250, 100);   // the moving side
    click(125, 100);   // the selection
    click(60, 50);
    click(140, 230);
    enter();
    esc();
    ed_stretch();
    EXPECT_EQ(ent_undo_step, 1);
    EntityNode* l = newest_of(ENT_LINE);
    ASSERT_NE(l, nullptr);
    // The vertex on the cut line stays.
    expect_reals(reals_of(l), {100, 100, 150, 100, 220, 100, 220, 150});
    Reals c = reals_of(newest_of(ENT_ARC));
    EXPECT_DOUBLE_EQ(c[0], 70);
    EXPECT_DOUBLE_EQ(c[1], 50);
    EntityNode* d = newest_of(ENT_DIMENSION);
    Reals dr = reals_of(d);
    EXPECT_DOUBLE_EQ(dr[13], 190);   // the second measured point
    EXPECT_DOUBLE_EQ(dr[9], 120);
    EXPECT_DOUBLE_EQ(dr[19], 190);   // the dimension line's end
    EXPECT_STREQ(ent_text(d), "70");
    EXPECT_EQ(count_of(ENT_LINE), 1);
    EXPECT_EQ(ent_selected_count, 0);
    // One undo brings the drawing back.
    next_command();
    ent_undo_redo(0);
    expect_reals(reals_of(newest_of(ENT_LINE)), {100, 100, 150, 100, 200, 100, 200, 150});
    EXPECT_DOUBLE_EQ(reals_of(newest_of(ENT_ARC))[0], 50);
    EXPECT_STREQ(ent_text(newest_of(ENT_DIMENSION)), "50");
}

TEST_F(Stretches, CutLineAlongXLetsOnlyYDecideAndRefusesDegenerateInput)
{
    stored(polyline({100, 100, 100, 150, 250, 150}));
    click(300, 300);   // the displacement: 30 up
    click(300, 330);
    click(0, 120);
    click(0, 120);     // the same point: refused, B asked again
    key(' ');
    click(300, 120);
    click(200, 120);   // on the cut line: refused, S asked again
    key(' ');
    click(30, 200);
    click(100, 125);
    enter();
    esc();
    ed_stretch();
    expect_reals(reals_of(newest_of(ENT_LINE)), {100, 100, 100, 180, 250, 180});
    EXPECT_EQ(ent_undo_step, 1);
}

// ------------------------------------------------------------------ commands 211 and 376

TEST_F(Stretches, HorizontalDragMovesOnlyAlongXAndEnterKeepsOneStep)
{
    stored(polyline({100, 100, 200, 100, 200, 150}));
    stored(horizontal_dim(120, 200, 200, "80"));
    {
        User user([&] {
            answer_popup('1');
            wait_until("prompt 2679", [] { return prompt_shows(m(2679)); });
            click(150, 50);    // the cut point: a vertical cut at x = 150
            click(250, 100);   // the moving side
            click(180, 100);
            click(160, 230);
            enter();
            wait_until("prompt 2680", [] { return prompt_shows(m(2680)); });
            click(200, 100);   // base point
            wait_until("drag", [] { return ent_pending_head != nullptr; });
            click(230, 170);   // the target: only its x counts
            enter();
            wait_until("kept", [] { return ent_pending_head == nullptr && ent_undo_step == 1; });
            esc();
        });
        ed_stretch_dir();
    }
    expect_reals(reals_of(newest_of(ENT_LINE)), {100, 100, 230, 100, 230, 150});
    EntityNode* d = newest_of(ENT_DIMENSION);
    Reals dr = reals_of(d);
    EXPECT_DOUBLE_EQ(dr[13], 230);
    EXPECT_DOUBLE_EQ(dr[14], 200);
    EXPECT_STREQ(ent_text(d), "110");
    EXPECT_EQ(ent_undo_step, 1);
    EXPECT_EQ(ent_selected_count, 0);
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_EQ(n->pending & ENT_PEND_DRAGGED, 0);
    next_command();
    ent_undo_redo(0);
    expect_reals(reals_of(newest_of(ENT_LINE)), {100, 100, 200, 100, 200, 150});
    EXPECT_STREQ(ent_text(newest_of(ENT_DIMENSION)), "80");
}

TEST_F(Stretches, DirectionTypedAsTwoPointsHoldsTheTargetToItsLine)
{
    stored(polyline({100, 200, 120, 200}));
    {
        User user([&] {
            answer_popup('3');
            wait_until("prompt 2676", [] { return prompt_shows(m(2676)); });
            switch_key();      // the direction typed as two points
            wait_until("prompt 2677", [] { return prompt_shows(m(2677)); });
            click(0, 0);
            wait_until("prompt 2678", [] { return prompt_shows(m(2678)); });
            click(0, 0);       // the same point: refused
            key(' ');
            click(100, 100);   // 45 degrees
            wait_until("prompt 2679", [] { return prompt_shows(m(2679)); });
            click(110, 200);   // the cut across the direction
            click(140, 210);   // the moving side
            click(115, 200);
            enter();
            wait_until("prompt 2680", [] { return prompt_shows(m(2680)); });
            click(120, 200);
            wait_until("drag", [] { return ent_pending_head != nullptr; });
            click(130, 215);   // its foot on the direction: 12.5 along each axis
            enter();
            wait_until("kept", [] { return ent_pending_head == nullptr && ent_undo_step == 1; });
            esc();
        });
        ed_stretch_dir();
    }
    expect_reals(reals_of(newest_of(ENT_LINE)), {100, 200, 132.5, 212.5});
}

TEST_F(Stretches, WindowMovesInnerEndsAndWholeCrossingCircles)
{
    stored(polyline({100, 100, 200, 100}));
    stored(arc_record(260, 100, 20, 0, 360));
    stored(polyline({400, 400, 450, 400}));   // outside: stays
    {
        User user([&] {
            wait_until("prompt 97", [] { return prompt_shows(m(97)); });
            click(150, 50);   // the window
            click(250, 150);
            wait_until("prompt 2680", [] { return prompt_shows(m(2680)); });
            click(200, 100);
            wait_until("drag", [] { return ent_pending_head != nullptr; });
            click(210, 120);
            enter();
            wait_until("kept", [] { return ent_pending_head == nullptr && ent_undo_step == 1; });
            esc();
        });
        ed_stretch_window();
    }
    EXPECT_EQ(ent_undo_step, 1);
    std::vector<Reals> lines;
    for (EntityNode* n : all_entities())
        if ((n->type & 0x7f) == ENT_LINE) lines.push_back(reals_of(n));
    ASSERT_EQ(lines.size(), 2u);
    expect_reals(lines[0], {100, 100, 210, 120});
    expect_reals(lines[1], {400, 400, 450, 400});
    Reals c = reals_of(newest_of(ENT_ARC));
    EXPECT_DOUBLE_EQ(c[0], 270);
    EXPECT_DOUBLE_EQ(c[1], 120);
}

TEST_F(Stretches, EscDuringTheDragLeavesNoStepAndTheModifiedFlag)
{
    // Each command dragged, then ended with Esc while its target moves.
    for (int command : {376, 211}) {
        drw_clear_model(0);
        ent_undo_step = 0;
        stored(polyline({100, 100, 200, 100}));
        drw_modified = 0;
        {
            User user([&] {
                if (command == 376) {
                    wait_until("prompt 97", [] { return prompt_shows(m(97)); });
                    click(150, 50);
                    click(250, 150);
                } else {
                    answer_popup('1');
                    wait_until("prompt 2679", [] { return prompt_shows(m(2679)); });
                    click(150, 50);
                    click(250, 100);
                    click(180, 100);
                    enter();
                }
                wait_until("prompt 2680", [] { return prompt_shows(m(2680)); });
                click(200, 100);
                wait_until("drag", [] { return ent_pending_head != nullptr; });
                click(230, 130);
                Sleep(100);
                esc();
            });
            if (command == 376) ed_stretch_window();
            else ed_stretch_dir();
        }
        SCOPED_TRACE(command);
        EXPECT_EQ(ent_undo_step, 0);
        EXPECT_EQ(drw_modified, 0);
        expect_reals(reals_of(newest_of(ENT_LINE)), {100, 100, 200, 100});
        EXPECT_EQ(ent_pending_head, nullptr);
        EXPECT_EQ(ent_selected_count, 0);
        std::memset(prompt_lines, 0, sizeof prompt_lines);
    }
}

// ------------------------------------------------------------------ command 62

class Offsets : public DraftCommands {
protected:
    void SetUp() override
    {
        DraftCommands::SetUp();
        ed_offset_settings = {};
        ed_offset_host = {};
        missed.clear();
        std::memset(prompt_lines, 0, sizeof prompt_lines);
    }
    void TearDown() override
    {
        EXPECT_EQ(missed, "");
        DraftCommands::TearDown();
    }
    // The dialog's box for a refused value: its text, once it is closed.
    static std::string refused(const Shown& d, const std::string& label, const std::string& text)
    {
        ::enter(d, label, text);
        Shown box = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(3218)) < 0; });
        std::string said = form_text(box.form);
        long closed = win_closes_done;
        post_char(box.window, 13);
        eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
        return said;
    }
    // A contour group of the entities given, chained from (sx, sy) with its
    // outline; the pieces chained go, as the group command takes copies of
    // them.  The group's head.
    static EntityNode* chained(std::initializer_list<EntityRecord> records, double sx, double sy)
    {
        std::vector<EntityNode*> pieces;
        for (EntityRecord e : records) pieces.push_back(stored(e)), ent_select_toggle(0, pieces.back(), 1);
        EntityRecord head = {};
        head.type = ENT_GROUP, head.n_ints = 2, head.n_reals = 2;
        head.reals[0] = sx, head.reals[1] = sy;
        EXPECT_EQ(blk_chain_group(&head, 1, 1), 1);
        EntityNode* group = ent_list_head;
        ent_draw_visible(group);
        ent_unselect_all();
        for (EntityNode* n : pieces) ent_delete(n, 1, 1);
        return group;
    }
};

TEST_F(Offsets, DialogRefusesCountsOutOfRangeAndCopiesARectangleTwice)
{
    stored(polyline({100, 100, 200, 100, 200, 200, 100, 200, 100, 100}));
    std::string zero, over, empty, builder_flags;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            int fresh = item_of(d.form, DLG_RADIO, m(3226));
            builder_flags = fresh >= 0 && (dlg_item_at(d.form, fresh)->flags & DLG_F_DISABLED) ? "disabled" : "on";
            zero = refused(d, m(3218), "0");
            over = refused(d, m(3218), "8193");
            empty = refused(d, m(3218), "");
            // 8192 is taken: the focus goes on to the distance.
            ::enter(d, m(3218), "8192");
            int dist = item_of(d.form, DLG_FIELD, m(3219));
            wait_until("8192 taken", [&] { return (dlg_item_at(d.form, dist)->flags & DLG_F_FOCUS) != 0; });
            // The distance has no range: a negative one is taken too.
            ::enter(d, m(3219), "-3");
            wait_until("-3 taken", [&] { return (dlg_item_at(d.form, ok_button(d.form))->flags & DLG_F_FOCUS) != 0; });
            ::enter(d, m(3218), "2");
            ::enter(d, m(3219), "5");
            Sleep(50);
            closed_by_ok(d);
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            click(150, 100);   // the bottom side
            wait_until("prompt 898", [] { return prompt_shows(m(898)); });
            click(150, 50);    // outside
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            esc();
        });
        ed_offset_contour();
    }
    EXPECT_EQ(builder_flags, "disabled");
    EXPECT_NE(zero.find(m(3228)), std::string::npos) << zero;
    EXPECT_NE(over.find(m(3228)), std::string::npos) << over;
    EXPECT_NE(empty.find(m(2961)), std::string::npos) << empty;
    EXPECT_EQ(ed_offset_settings.count, 2);
    EXPECT_EQ(ent_undo_step, 1);
    std::vector<EntityNode*> now = all_entities();
    ASSERT_EQ(now.size(), 3u);
    expect_reals(reals_of(now[1]), {95, 95, 205, 95, 205, 205, 95, 205, 95, 95});
    expect_reals(reals_of(now[2]), {90, 90, 210, 90, 210, 210, 90, 210, 90, 90});
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(all_entities().size(), 1u);
}

TEST_F(Offsets, ArcsInwardPastTheCentreGiveNoCopyAndThroughPointSetsTheDistance)
{
    stored(arc_record(200, 200, 20, 0, 180));
    ed_offset_settings = {3, 30, 0, 0, 0, 0, 1};
    {
        User user([&] {
            Shown d = dialogs_open(1);
            closed_by_ok(d);
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            click(200, 220);   // the arc's top
            wait_until("prompt 898", [] { return prompt_shows(m(898)); });
            click(200, 205);   // inside: inward by 30 > 20
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            step_back();       // back to the dialog: through a point now
            d = dialogs_open(1);
            press(d, m(3222));
            Sleep(50);
            closed_by_ok(d);
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            click(200, 220);
            wait_until("prompt 897", [] { return prompt_shows(m(897)); });
            click(200, 232);   // 12 outside the arc
            wait_until("prompt 888", [] { return prompt_shows(m(888)); });
            esc();
        });
        ed_offset_contour();
    }
    ASSERT_EQ(count_of(ENT_ARC), 4);
    // The through point comes from a pixel: its distance is 12 to rounding.
    EXPECT_NEAR(ed_offset_settings.distance, 12, 1e-9);
    EXPECT_EQ(ed_offset_settings.through, 1);
    std::vector<double> radii;
    for (EntityNode* n : all_entities()) radii.push_back(ent_real(n, 2));
    ASSERT_EQ(radii.size(), 4u);
    for (size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], 20 + 12.0 * i, 1e-9) << i;
}

TEST_F(Offsets, ExistingContourRefusesPlainGroupsAndFailsWholeWithItsMessage)
{
    // A group without an outline, then a slot with arcs of radius 3.
    // The pieces chained are copied into the groups; they go, as the group
    // command takes them.
    std::vector<EntityNode*> pieces;
    for (EntityRecord e : {polyline({300, 300, 350, 300}), polyline({350, 300, 350, 350})})
        pieces.push_back(stored(e)), ent_select_toggle(0, pieces.back(), 1);
    EntityRecord plain = {};
    plain.type = ENT_GROUP, plain.n_ints = 2, plain.n_reals = 2;
    plain.reals[0] = 300, plain.reals[1] = 300;
    ASSERT_EQ(blk_chain_group(&plain, 0, 1), 1);
    ent_draw_visible(ent_list_head);
    ent_unselect_all();
    for (EntityNode* n : pieces) ent_delete(n, 1, 1);
    chained({polyline({100, 97, 200, 97}), arc_record(200, 100, 3, 270, 450), polyline({200, 103, 100, 103}),
             arc_record(100, 100, 3, 90, 270)},
            100, 97);
    int before = (int)all_entities().size();
    ed_offset_settings = {1, 4, 0, 1, 0, 0, 1};
    std::string said;
    bool still_picking = false;
    int after_failure = -1;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            closed_by_ok(d);
            wait_until("prompt 889", [] { return prompt_shows(m(889)); });
            click(325, 300);   // a member of the plain group: refused
            Sleep(200);
            still_picking = !prompt_shows(m(898));
            click(150, 97);    // the slot's bottom
            wait_until("prompt 898", [] { return prompt_shows(m(898)); });
            click(150, 100);   // inside: inward by 4 past the radius 3
            Shown box = dialogs_open(1);
            said = form_text(box.form);
            long closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            after_failure = (int)all_entities().size();
            wait_until("prompt 889", [] { return prompt_shows(m(889)); });
            std::memset(prompt_lines, 0, sizeof prompt_lines);
            click(150, 97);
            wait_until("prompt 898 again", [] { return prompt_shows(m(898)); });
            click(150, 90);    // outside
            wait_until("prompt 889 again", [] { return prompt_shows(m(889)); });
            esc();
        });
        ed_offset_contour();
    }
    EXPECT_TRUE(still_picking);
    EXPECT_NE(said.find(m(1453)), std::string::npos) << said;
    EXPECT_EQ(after_failure, before);
    // Outward: a new group of four members, its arcs of radius 7.
    ASSERT_EQ((int)all_entities().size(), before + 5);
    EntityNode* copy = ent_list_head;
    ASSERT_EQ(copy->type & 0x7f, ENT_GROUP);
    EXPECT_EQ(ent_int(copy, 1), 4);
    EXPECT_TRUE(ed_is_contour(copy));
    std::vector<double> radii;
    for (EntityNode* n = copy->older; n && (n->type & ENT_GROUP_MEMBER); n = n->older)
        if ((n->type & 0x7f) == ENT_ARC) radii.push_back(std::fabs(ent_real(n, 2)));
    EXPECT_EQ(radii, (std::vector<double>{7, 7}));
    EXPECT_EQ(ent_undo_step, 2);
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ((int)all_entities().size(), before);
}

TEST_F(Offsets, CopiesOfAnOpenContourPickedInItsMiddleFollowEachOther)
{
    // A step of three lines, chained from its left end; the middle one is
    // picked, the side on its right.  Each copy is made from the one
    // before, so the second lies twice the distance out, its ends free.
    EntityNode* source =
        chained({polyline({100, 100, 200, 100}), polyline({200, 100, 200, 200}), polyline({200, 200, 300, 200})}, 100, 100);
    ed_offset_settings = {2, 2, 0, 1, 0, 0, 1};
    std::string refusal;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            closed_by_ok(d);
            wait_until("prompt 889", [] { return prompt_shows(m(889)); });
            std::memset(prompt_lines, 0, sizeof prompt_lines);
            click(200, 150);
            wait_until("prompt 898", [] { return prompt_shows(m(898)); });
            click(210, 150);
            eventually([] { return prompt_shows(m(889)) || dlg_count() > 0; });
            if (dlg_count() > 0) {
                // A copy refused: its box is closed, so that the test ends.
                Shown box = dialogs_open(1);
                refusal = form_text(box.form);
                post_char(box.window, 13);
                wait_until("prompt 889 again", [] { return prompt_shows(m(889)); });
            }
            esc();
        });
        ed_offset_contour();
    }
    EXPECT_EQ(refusal, "");
    std::vector<EntityNode*> heads;
    for (EntityNode* n = ent_list_head; n && n != source; n = n->older)
        if ((n->type & 0x7f) == ENT_GROUP) heads.push_back(n);
    ASSERT_EQ(heads.size(), 2u) << "two copies";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        double d = 2.0 * (2 - k);   // the newest copy lies farthest out
        EntityNode* h = heads[(size_t)k];
        ASSERT_EQ(ent_int(h, 1), 3);
        std::vector<Reals> members;
        EntityNode* n = h->older;
        for (int i = 0; i < 3 && n; ++i, n = n->older) members.insert(members.begin(), reals_of(n));
        ASSERT_EQ(members.size(), 3u);
        expect_reals(members[0], {100, 100 - d, 200 + d, 100 - d});
        expect_reals(members[1], {200 + d, 100 - d, 200 + d, 200 - d});
        expect_reals(members[2], {200 + d, 200 - d, 300, 200 - d});
        Reals outline = reals_of(h);
        ASSERT_GE(outline.size(), 10u);
        outline.resize(10);
        expect_reals(outline, {100, 100 - d, 100, 100 - d, 200 + d, 100 - d, 200 + d, 200 - d, 300, 200 - d});
    }
    EXPECT_EQ(ent_undo_step, 1);
}

// The boundary builder stands in for the user here: it selects the four
// sides of the square in the order picked, starting at its corner.
std::vector<EntityNode*> built_pieces;
int fake_build(double* start)
{
    int tag = 0;
    for (EntityNode* n : built_pieces) ent_select_toggle(0, n, ++tag);
    start[0] = 100, start[1] = 100;
    return 1;
}
void fake_cleanup() { ent_unselect_all(); }

TEST_F(Offsets, NewContourGivesFreeCopiesAndLeavesNoChainBehind)
{
    built_pieces = {stored(polyline({100, 100, 140, 100})), stored(polyline({140, 140, 140, 100})),
                    stored(polyline({140, 140, 100, 140})), stored(polyline({100, 100, 100, 140}))};
    ed_offset_host = {fake_build, fake_cleanup};
    ed_offset_settings = {2, 5, 0, 0, 1, 0, 1};
    std::string fresh_flags;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            int fresh = item_of(d.form, DLG_RADIO, m(3226));
            fresh_flags = fresh >= 0 && (dlg_item_at(d.form, fresh)->flags & DLG_F_CHECKED) ? "checked" : "off";
            closed_by_ok(d);
            wait_until("prompt 898", [] { return prompt_shows(m(898)); });
            click(120, 80);    // below the bottom side: outward
            // The next pass builds the contour again at once.
            wait_until("copies", [] { return ent_undo_step == 1; });
            esc();
        });
        ed_offset_contour();
    }
    EXPECT_EQ(fresh_flags, "checked");
    // The four sources, then two copies of four free sides each.
    std::vector<EntityNode*> now = all_entities();
    ASSERT_EQ(now.size(), 12u);
    for (EntityNode* n : now) {
        EXPECT_EQ(n->type & ~0x7f, 0) << "a copy is a free entity";
        EXPECT_EQ(n->type & 0x7f, ENT_LINE);
    }
    // Each copy is a square 5 and 10 further out, its corners met.
    for (int k = 0; k < 2; ++k) {
        double d = 5.0 * (k + 1);
        double lo = 100 - d, hi = 140 + d;
        int corners = 0;
        for (int i = 4 + 4 * k; i < 8 + 4 * k; ++i) {
            Reals r = reals_of(now[(size_t)i]);
            for (size_t j = 0; j + 1 < r.size(); j += 2) {
                bool on_x = std::fabs(r[j] - lo) < 1e-9 || std::fabs(r[j] - hi) < 1e-9;
                bool on_y = std::fabs(r[j + 1] - lo) < 1e-9 || std::fabs(r[j + 1] - hi) < 1e-9;
                corners += on_x && on_y;
            }
        }
        EXPECT_EQ(corners, 8) << "copy " << k;
    }
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(all_entities().size(), 4u);
}

}  // namespace
