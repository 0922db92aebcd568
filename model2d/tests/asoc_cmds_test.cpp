// The parameter-group commands with scripted inputs and a test creator of
// dimensions that keeps the creators' contract (points, placement and store
// through asoc_pick_point): binding a rectangle, dimensioning and storing
// it, cancelling, and solving it again through the parameter dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "model2d/asoc_cmds.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/asoc_solve.h"
#include "model2d/geo_kernel.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

struct Script {
    std::deque<std::string> keys;        // "$n" icon choices, "esc"
    std::deque<std::pair<double, double>> points;
    std::deque<EntityNode*> picks;
    std::deque<int> dialog;              // results of the parameter dialog
    std::deque<double> values;
    std::deque<std::string> texts;       // "<back>" steps back
    std::vector<std::string> statuses;   // what the parameter dialog's status line showed
    std::vector<std::string> prompts;    // of the point inputs, in order
    bool back = false;                   // the input just ended by a step back
    int end_choice = 2;
    int selects = 0;
    std::vector<EntityNode*> to_select;
    int select_id = -1;
};
Script* script;

// The test creator: a horizontal (choice 0) or vertical (choice 3) dimension
// between two picked points, placed 10 units off, its text "W" or "H".
void test_creator(int choice)
{
    int kind = choice == 0 ? 1 : 2;
    double x1, y1, x2, y2;
    if (!asoc_pick_point(kind, 0, 1, &x1, &y1, nullptr)) return;
    if (!asoc_pick_point(kind, 0, 2, &x2, &y2, nullptr)) return;
    double px = kind == 1 ? (x1 + x2) / 2 : x1 + 10, py = kind == 1 ? y1 - 10 : (y1 + y2) / 2;
    asoc_pick_point(kind, 0, 3, &px, &py, nullptr);
    EntityRecord d = make(ENT_DIMENSION, 1, {3, 1, 2, 0, 1, kind == 1 ? -2 : -3}, std::string(kind == 1 ? "W" : "H") + '\0',
                          {px, py, 2.5, 0, 0, 1, 1, x1, y1, 0, 0});
    asoc_pick_point(kind, 0, 4, &px, &py, &d);
}

void install_script_host()
{
    asoc_ui_host = {};
    asoc_ui_host.select = [](const char*, int32_t, int) {
        if (script->selects-- <= 0) {
            sys_go_on = 0;
            return -1;
        }
        for (EntityNode* n : script->to_select) n->state |= ENT_SELECTED;
        script->to_select.clear();
        return script->select_id;
    };
    asoc_ui_host.pick = [](const char*, int32_t, double* x, double* y) -> EntityNode* {
        if (script->picks.empty()) return nullptr;
        EntityNode* n = script->picks.front();
        script->picks.pop_front();
        *x = ent_real(n, 0) + 0.1;
        *y = ent_real(n, 1);
        return n;
    };
    asoc_ui_host.get_point = [](const char* prompt, int, double* x, double* y, EntityNode** line) {
        script->prompts.push_back(prompt);
        if (line) *line = nullptr;
        if (script->points.empty()) return 0;
        *x = script->points.front().first;
        *y = script->points.front().second;
        script->points.pop_front();
        return 1;
    };
    asoc_ui_host.stage_key = [](const char*, char* text, int size) {
        if (script->keys.empty() || script->keys.front() == "esc") {
            if (!script->keys.empty()) script->keys.pop_front();
            sys_go_on = 0;
            return 27;
        }
        std::snprintf(text, (size_t)size, "%s", script->keys.front().c_str());
        script->keys.pop_front();
        return (int)ASOC_KEY_MENU;
    };
    asoc_ui_host.end_dialog = [] { return script->end_choice; };
    asoc_ui_host.param_dialog = [](const char* const*, int, const char*) {
        if (script->dialog.empty()) return (int)ASOC_DLG_CANCEL;
        int r = script->dialog.front();
        script->dialog.pop_front();
        return r;
    };
    asoc_ui_host.enter_value = [](const char*, double* v) {
        if (script->values.empty()) return 0;
        *v = script->values.front();
        script->values.pop_front();
        return 1;
    };
    asoc_ui_host.enter_text = [](const char*, char* t, int size) {
        if (script->texts.empty()) return 0;
        std::string text = script->texts.front();
        script->texts.pop_front();
        if (text == "<back>") return -1;
        std::snprintf(t, (size_t)size, "%s", text.c_str());
        return 1;
    };
    asoc_ui_host.param_status = [](const char* status) { script->statuses.push_back(status); };
    asoc_ui_host.took_step_back = [] {
        bool b = script->back;
        script->back = false;
        return b ? 1 : 0;
    };
    asoc_ui_host.run_dimension = test_creator;
}

struct Commands : Store {
    Script s;
    std::vector<EntityNode*> sides;
    void SetUp() override
    {
        Store::SetUp();
        script = &s;
        install_script_host();
        asoc_expr_install();
        geo_tol_coarse = 0.01;
        drw_header[DRW_HDR_LAST_ID] = 40;
        sides = {store(line(0, 0, 20, 0)), store(line(20, 0, 20, 10)), store(line(20, 10, 0, 10)),
                 store(line(0, 10, 0, 0))};
    }
    void TearDown() override
    {
        asoc_ui_host = {};
        asoc_groups_free();
        Store::TearDown();
    }
    std::vector<EntityNode*> members(int id)
    {
        std::vector<EntityNode*> out;
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            if (asoc_has_id(n, id)) out.push_back(n);
        return out;
    }
    // Binds the rectangle with a width and a height dimension.
    void bind_rectangle()
    {
        s.selects = 1;
        s.to_select = sides;
        s.keys = {"$0", "$3", "$9"};
        s.points = {{0, 0}, {20, 0}, {20, 0}, {20, 10}};
        asoc_bind_cmd();
    }
};

TEST_F(Commands, BindingDimensioningAndStoringARectangle)
{
    bind_rectangle();
    ASSERT_EQ(asoc_group_count, 1) << (messages().empty() ? "" : messages().back());
    EXPECT_EQ(asoc_group_table[0].id, 41);
    EXPECT_EQ(drw_header[DRW_HDR_LAST_ID], 41);
    EXPECT_EQ(asoc_group_table[0].next_item, 7);
    std::vector<EntityNode*> m = members(41);
    ASSERT_EQ(m.size(), 6u);   // four sides re-stored and two dimensions
    int dims = 0;
    for (EntityNode* n : m) dims += (n->type & ENT_TYPE_MASK) == ENT_DIMENSION;
    EXPECT_EQ(dims, 2);
    // The stored equations: two x classes, two y classes, two dimensions and
    // the two variables the check created.
    int codes[8] = {};
    const ParamGroup& g = asoc_group_table[0];
    for (int p = 1; p < g.eq_count; p += g.equations[p + 1]) ++codes[g.equations[p + 2]];
    EXPECT_EQ(codes[ASOC_X_CLASS], 2);
    EXPECT_EQ(codes[ASOC_Y_CLASS], 2);
    EXPECT_EQ(codes[ASOC_HDIM], 1);
    EXPECT_EQ(codes[ASOC_VDIM], 1);
    EXPECT_EQ(codes[ASOC_VARIABLE], 2);
}

TEST_F(Commands, ACancelledStageLeavesNoTupleAndNoRow)
{
    s.selects = 1;
    s.to_select = sides;
    s.keys = {"$0", "$10"};
    s.points = {{0, 0}, {20, 0}};
    asoc_bind_cmd();
    EXPECT_EQ(asoc_group_count, 0);
    EXPECT_TRUE(members(41).empty());
    EXPECT_EQ(drw_header[DRW_HDR_LAST_ID], 40);
    for (EntityNode* n = ent_list_tail; n; n = n->newer) EXPECT_EQ(n->n_links, 0);
}

TEST_F(Commands, AnUnfinishedFigureIsNotStoredOnFinish)
{
    s.selects = 1;
    s.to_select = sides;
    s.keys = {"$0", "$9", "esc"};   // no height: finish refused, then Esc and cancel
    s.points = {{0, 0}, {20, 0}};
    s.end_choice = 2;
    asoc_bind_cmd();
    EXPECT_EQ(asoc_group_count, 0);
    bool said = false;
    for (auto& m : messages()) said |= m == msg_text(MSG(2712));
    EXPECT_TRUE(said);
}

TEST_F(Commands, TheParameterDialogSolvesAndRegenerates)
{
    bind_rectangle();
    ASSERT_EQ(asoc_group_count, 1);
    std::vector<EntityNode*> m = members(41);
    EntityNode* bottom = m[0];
    ASSERT_EQ(bottom->type & ENT_TYPE_MASK, ENT_LINE);
    // Fix the bottom's start, give W and H, change H's formula to 2*W, apply, OK.
    s.selects = 1;
    s.select_id = 41;
    s.to_select = {bottom};
    s.picks = {bottom};
    s.dialog = {0, 1, ASOC_DLG_OK};
    s.values = {30, 10};
    asoc_edit_group_cmd();
    double want[4][4] = {{0, 0, 30, 0}, {30, 0, 30, 10}, {30, 10, 0, 10}, {0, 10, 0, 0}};
    int k = 0;
    for (EntityNode* n : members(41)) {
        if ((n->type & ENT_TYPE_MASK) != ENT_LINE) continue;
        ASSERT_LT(k, 4);
        EntityRecord e;
        ent_get(&e, n);
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(e.reals[j], want[k][j]) << k << "," << j;
        EXPECT_NEAR(n->box[2], std::max(want[k][0], want[k][2]), 1.5) << k;
        ++k;
    }
    EXPECT_EQ(k, 4);
    // The values stay with the group: its variables are set now.
    asoc_group_load(asoc_group_find(41));
    int set = 0;
    for (int id = 0; id < asoc_group_build.eq[0]; ++id)
        if (asoc_eq_code(id) == ASOC_VARIABLE) {
            int16_t pay[2];
            int n = 0;
            asoc_eq_part(id, 2, &n, pay);
            set += n == 1 && pay[0] == 1;
        }
    EXPECT_EQ(set, 2);
    asoc_group_end();

    // A new formula for the height and a cancelled dialog after an apply:
    // the applied figure stays.
    s.selects = 1;
    s.to_select = {bottom};
    s.picks = {bottom, members(41)[5]};
    s.dialog = {ASOC_DLG_FORMULA, ASOC_DLG_APPLY, ASOC_DLG_CANCEL};
    s.texts = {"W/2"};
    asoc_edit_group_cmd();
    EntityRecord e;
    ent_get(&e, members(41)[1]);
    EXPECT_DOUBLE_EQ(e.reals[3], 15);
}

// A step back on the formula question, or a formula that does not
// evaluate, picks the dimension again; the status line says what the pick
// is for meanwhile.
TEST_F(Commands, TheFormulaQuestionPicksAgain)
{
    bind_rectangle();
    ASSERT_EQ(asoc_group_count, 1);
    EntityNode* bottom = members(41)[0];
    EntityNode* height = members(41)[5];
    s.selects = 1;
    s.select_id = 41;
    s.to_select = {bottom};
    s.picks = {bottom, height, height, height};
    s.dialog = {0, 1, ASOC_DLG_FORMULA, ASOC_DLG_OK};
    s.values = {30, 10};
    s.texts = {"<back>", "W/(", "W/2"};
    asoc_edit_group_cmd();
    EXPECT_TRUE(s.picks.empty());
    EntityRecord e;
    ent_get(&e, members(41)[1]);
    EXPECT_DOUBLE_EQ(e.reals[3], 15);
    int refused = 0;
    for (auto& m : messages()) refused += m == msg_text(MSG(2720));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(s.statuses, std::vector<std::string>{msg_text(MSG(3132))});
}

}  // namespace

// A step back at the placement point of a series takes its second point
// again in place of the last one: that pick runs with the end search on (and
// the setting is as before afterwards).
std::vector<std::string> series_prompts;
void series_with_a_step_back(int)
{
    double x = 0, y = 0;
    if (!asoc_pick_point(1, 1, 1, &x, &y, nullptr)) return;
    if (!asoc_pick_point(1, 1, 2, &x, &y, nullptr)) return;
    script->back = true;   // at the placement point
    asoc_pick_point(1, 1, 3, &x, &y, nullptr);
    sys_go_on = 1;
    script->prompts.clear();
    asoc_pick_point(1, 1, 2, &x, &y, nullptr);
    series_prompts = script->prompts;
}

TEST_F(Commands, AStepBackAtThePlacementPicksTheSecondPointAgainWithTheEndSearch)
{
    ASSERT_STRNE(msg_text(2660), "");
    uint8_t& setting = sys_settings[SYS_SET_ARC_DISPLAY];
    const uint8_t kept = setting;
    setting &= (uint8_t)~0x4;   // end search off
    series_prompts.clear();
    asoc_ui_host.run_dimension = series_with_a_step_back;
    s.selects = 1;
    s.to_select = sides;
    s.keys = {"$0", "esc"};
    s.points = {{0, 0}, {20, 0}, {20, 0}};
    asoc_bind_cmd();
    ASSERT_FALSE(series_prompts.empty());
    EXPECT_EQ(series_prompts[0], msg_text(2660)) << "the end search is on for the point picked again";
    EXPECT_EQ(setting & 0x4, 0) << "and off again afterwards";
    setting = kept;
}
