// The entity store on the off-screen drawing area of screen_fixture.h: a
// fresh store for every test, messages captured, records built from lists.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "screen_fixture.h"

namespace store_test {

using namespace screen_test;

inline std::vector<std::string>& messages()
{
    static std::vector<std::string> m;
    return m;
}

// Colours of the test palette used below.
enum { TEMP_COLOUR = 9, HIGHLIGHT = 13 };

// The build's message catalogue, so that messages are compared by text.
inline void load_messages()
{
    if (msg_count > 0) return;
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str());
}

struct Store : ::testing::Test {
    void SetUp() override
    {
        load_messages();
        ent_host = {};
        open_area();
        reset_output();
        use_build_fonts();
        ent_store_start();
        drw_clear_model(0);
        scr_mark_forget_all();
        ent_host.message = [](const char* text, int) { messages().push_back(text); };
        messages().clear();
        sys_go_on = 1;
        ent_true_colour = 1;
        ent_highlight_colour = HIGHLIGHT;
        scr_temp_colour = TEMP_COLOUR;
        ent_sel_scope = 0;
        ent_sel_members = 0;
        scr_pick_filter = 0xFFFF;
        scr_pick_centres = 0;
        scr_pick_index_on = 1;
        ent_select_mode = 1;
    }
    void TearDown() override
    {
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
        drw_clear_model(0);
        scr_mark_forget_all();
        ent_host = {};
    }
};

// A record of the given type, colour, integers, text bytes (NULs included)
// and reals; line type 1.
inline EntityRecord make(int type, int colour, std::initializer_list<int> ints, const std::string& text,
                         std::initializer_list<double> reals)
{
    EntityRecord e = {};
    e.type = (int16_t)type;
    e.colour = (int16_t)colour;
    e.line_type = 1;
    for (int v : ints) e.ints[e.n_ints++] = (int16_t)v;
    for (char c : text) e.text[e.n_text++] = c;
    for (double v : reals) e.reals[e.n_reals++] = v;
    return e;
}

inline EntityRecord line(double x0, double y0, double x1, double y1, int colour = 1)
{
    return make(ENT_LINE, colour, {2}, "", {x0, y0, x1, y1});
}

// Stores the record drawn with its cache and its box; the new node.
inline EntityNode* store(EntityRecord e)
{
    EXPECT_EQ(ent_add(1, 1, &e), 0);
    return ent_list_head;
}

inline int list_length(const EntityNode* head)
{
    int n = 0;
    for (; head; head = head->older) n++;
    return n;
}

// Pick box of r world units (here pixels) around (x, y).
inline void pick_around(double x, double y, double r = 2)
{
    scr_pick_box[0] = view_world_to_cv_x(x - r);
    scr_pick_box[1] = view_world_to_cv_y(y - r);
    scr_pick_box[2] = view_world_to_cv_x(x + r);
    scr_pick_box[3] = view_world_to_cv_y(y + r);
}

inline EntityNode* pick_at(double x, double y, double r = 2)
{
    pick_around(x, y, r);
    EntityNode* n = nullptr;
    scr_pick_first(&n);
    return n;
}

// Pixels of exactly this colour in the pixel rectangle (rows from the top).
inline int colour_count(int x0, int y0, int x1, int y1, uint32_t rgb)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) n += rgb_at(x, y) == rgb;
    return n;
}

}  // namespace store_test
