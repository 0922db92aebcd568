// Drawings for the drawing-file tests: a fresh store on the off-screen area,
// a drawing of every record kind, and a neutral dump of what a file must
// hold, which the independent decoder (files/tests/dwg_decode.py) produces
// from the saved file too.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dwformat.h"
#include "core/fio_writer.h"
#include "core/sys_start.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "files/formats/file_settings.h"
#include "model2d/asoc_groups.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/view/v3d_view.h"
#include "model2d/tests/store_fixture.h"
#include "solid_dump.h"

namespace dwg_test {

using namespace store_test;

inline std::vector<std::string>& shown()
{
    static std::vector<std::string> m;
    return m;
}
inline std::string& drawing_name()
{
    static std::string n;
    return n;
}

inline std::string work_dir()
{
    const char* d = std::getenv("QUORLIN_TEST_DIR");
    return d ? std::string(d) : std::string(".");
}

inline std::string path(const std::string& name) { return work_dir() + "\\" + name; }

inline std::vector<uint8_t> file_bytes(const std::string& name)
{
    std::ifstream f(name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void put_bytes(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

inline bool exists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Files whose names begin with "~" in the folder (the writers' temporaries).
inline int temporaries(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\~*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

inline EntityRecord rec(int type, std::vector<int> ints, const std::string& text, std::vector<double> reals,
                        std::vector<int> links = {}, int colour = 3, int level = 0)
{
    EntityRecord e = {};
    e.type = (int16_t)type;
    e.colour = (int16_t)colour;
    e.line_type = 1;
    e.level = (int16_t)level;
    for (int v : ints) e.ints[e.n_ints++] = (int16_t)v;
    for (char c : text) e.text[e.n_text++] = c;
    for (double v : reals) e.reals[e.n_reals++] = v;
    for (int v : links) e.links[e.n_links++] = (int16_t)v;
    return e;
}

inline void add(EntityRecord e) { ASSERT_EQ(ent_add(0, 1, &e), 0); }

// reals 0.25 * (base + i): exact in float32 and in six digits.
inline std::vector<double> quarter_reals(int n, int base)
{
    std::vector<double> r;
    for (int i = 0; i < n; ++i) r.push_back(0.25 * (base + i));
    return r;
}

// A dimension's integers: ints[1] = c, ints[4] = k4, the last value last.
inline std::vector<int> dim_ints(int c, int k4, int last)
{
    return {8, c, 0, 0, k4, 1, last};
}

// A parameter-group row with an id, item values, names and values.
inline void add_group(int id, std::vector<int16_t> items, const std::string& names, std::vector<double> values,
                      int state = 1)
{
    ParamGroup g = {};
    g.id = (int16_t)id;
    g.state = (int16_t)state;
    g.eq_count = (int16_t)items.size();
    g.name_bytes = (int16_t)names.size();
    g.value_count = (int16_t)values.size();
    g.equations = items.data();
    g.names = (char*)names.data();
    g.values = values.data();
    ASSERT_GE(asoc_group_store(&g, 0), 0);
}

// A 30-byte name record: the id text, then the name (NULs kept).
inline std::string name_record(const std::string& id, const std::string& name)
{
    std::string r(30, '\0');
    r.replace(0, id.size(), id);
    r.replace(5, name.size(), name);
    return r;
}

// Resets everything a drawing file carries to a known state.
inline void reset_drawing()
{
    drw_clear_model(0);
    asoc_groups_free();
    for (int i = 0; i < DRW_HEADER_COUNT; ++i) drw_header[i] = 0;
    lev_reset();
    drw_header[0] = 1;        // line type
    drw_header[2] = 1;        // colour
    drw_header[4] = 1;        // millimetres
    drw_header[11] = 1;
    drw_header[12] = 1;
    drw_header[14] = drw_header[15] = 1;
    drw_header[24] = 3;
    for (double& v : drw_values) v = 0;
    drw_values[1] = 1;
    drw_values[2] = 420;
    drw_values[3] = 297;
    drw_values[4] = 3.5;
    drw_values[14] = 0.625;
    drw_values[15] = -0.125;
    drw_values[24] = 2.5;
    drw_values[27] = 1;
    drw_values[29] = 1;
    drw_values[30] = 0.5;
    cons_vert_count = cons_horz_count = cons_ang1_count = cons_ang2_count = 0;
    view_zoom_req = {0, 0, 420, 297};
    for (int m = 1; m <= 8; ++m) view_memories[m] = {0, 0, 420, 297};
    for (double& v : drw_spare_values) v = 0;
    for (double& v : view_state_block) v = 0;
    dwb_3d_reset();
}

// A drawing of every record kind: lines (float and double packing), an arc,
// texts (with a NUL, ending in a digit), every dimension packing case, a
// block and a group with members, an attribute with links, parameter-group
// members and rows, levels and construction lines.
inline void build_full_drawing()
{
    reset_drawing();
    drw_values[1] = 2;     // scale: the paper lengths are stored times 2
    drw_values[5] = 1.25;
    drw_values[22] = 0.75;
    lev_add("walls", 2, 3, 1);
    lev_add("dims", 4, 1, 2);
    cons_vert_count = 3;
    cons_vert_list[0] = 10; cons_vert_list[1] = 20.5; cons_vert_list[2] = -7.25;
    cons_horz_count = 2;
    cons_horz_list[0] = 5; cons_horz_list[1] = 6;
    cons_ang1_count = 1;
    cons_ang1_list[0] = 1.5;
    cons_ang2_count = 1;
    cons_ang2_list[0] = -2.5;
    drw_spare_values[3] = 4.5;
    view_memories[3] = {10, 20, 110, 90};

    add(rec(ENT_LINE, {2, 1}, "", {0, 0, 100, 50}));              // float32 points
    add(rec(ENT_LINE, {3, 2}, "", {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}, {}, 4, 1));   // doubles
    add(rec(ENT_ARC, {}, "", {50, 50, 25, 0, 90}));
    add(rec(ENT_POINT, {}, "", {12.5, 13.5}));
    add(rec(ENT_TEXT, {1}, std::string("ab\0cd", 5), {10, 20, 3.5, 0}));
    add(rec(ENT_TEXT, {1}, "x7", {10, 30, 3.5, 0}));               // ends in a digit
    add(rec(ENT_HATCH, {1, 2, 3}, "", quarter_reals(9, 4)));
    for (int c : {3, 1}) {
        int k = c == 3 ? 13 : 9;
        std::vector<double> r = quarter_reals(20, 8);
        r[(size_t)k - 1] = 0;   // the value not stored by the -9..-11 kinds
        add(rec(ENT_DIMENSION, dim_ints(c, 0, -10), "", r, {}, 3, 2));
        add(rec(ENT_DIMENSION, dim_ints(c, 10, -5), "", quarter_reals(18, 1), {}, 3, 2));
        add(rec(ENT_DIMENSION, dim_ints(c, 11, -7), "", quarter_reals(19, 2), {}, 3, 2));
        add(rec(ENT_DIMENSION, dim_ints(c, 0, -3), "", quarter_reals(20, 3), {}, 3, 2));
        add(rec(ENT_DIMENSION, dim_ints(c, 0, 4), "25", quarter_reals(12, 5), {}, 3, 2));
    }
    // A block of two members and a group of one, members first.
    add(rec(ENT_LINE | ENT_BLOCK_MEMBER | ENT_MEMBER, {2, 2}, "", {0, 0, 10, 0}));
    add(rec(ENT_ARC | ENT_BLOCK_MEMBER | ENT_MEMBER, {}, "", {5, 5, 2, 0, 360}));
    add(rec(ENT_BLOCK, {0, 2, 0}, "door", {0, 0, 10, 10}));
    add(rec(ENT_LINE | ENT_GROUP_MEMBER | ENT_MEMBER, {2, 2}, "", {0, 1, 2, 3}));
    add(rec(ENT_GROUP, {0, 1}, "", {0, 1, 2, 3}));
    add(rec(ENT_ATTRIBUTE, {0, 0, 0, 0, 1}, "PART=12", {1, 2, 3.5, 0}, {0, 7, 2, 0}));
    // Parameter-group members: rows 5 and 9 are named, row 6 is not.
    add(rec(ENT_LINE, {2, 2}, "", {0, 0, 40, 0}, {1, 5, 2, 1}));
    add(rec(ENT_LINE, {2, 2}, "", {40, 0, 40, 30}, {1, 5, 2, 2, 1, 9, 2, 1}));
    add_group(5, {3, 1, 5, 5, 1}, name_record("2", std::string("A\0mm", 4)) + name_record("12345", "width"),
              {2, 4, 0.5, 12.25}, 1);
    add_group(6, {1, 0}, "", {}, 0);
    add_group(9, {1}, name_record("7", "h"), {1.5}, 2);
    file_dim_settings_units(0);
}

inline std::string num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// A real as the file keeps it: float32 (binary, narrow 1) or six digits of
// "%g" (text, narrow 2); 0 keeps it whole.
inline double kept(double v, int narrow)
{
    if (narrow == 1) return (double)(float)v;
    if (narrow == 2) {
        char b[400];
        std::snprintf(b, sizeof b, "%g", v);
        if (std::strchr(b, 'e')) std::snprintf(b, sizeof b, "%f", v);
        return std::strtod(b, nullptr);
    }
    return v;
}

inline std::string hex(const char* p, int n)
{
    std::string s;
    char b[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", (uint8_t)p[i]);
        s += b;
    }
    return s.empty() ? "-" : s;
}

// The neutral dump of what a file saved now must hold: text 1 for the
// text form (no 3D section, header word 11 0, flags of 8 bits).  The groups
// are those named by the entities.
inline std::string expected_dump(int text)
{
    std::ostringstream o;
    drw_scale_units(1);
    int32_t h[DRW_HEADER_COUNT];
    for (int i = 0; i < DRW_HEADER_COUNT; ++i) h[i] = drw_header[i];
    h[3] = lev_count();
    h[18] = cons_vert_count; h[19] = cons_horz_count; h[22] = cons_ang1_count; h[23] = cons_ang2_count;
    h[33] = sol_list_head ? 1 : 0;
    h[34] = 0;
    if (text) h[11] = 0;
    o << "header";
    for (int32_t v : h) o << ' ' << (int16_t)v;
    o << "\nvalues";
    int narrow = text ? 2 : 1;
    for (double v : drw_values) o << ' ' << num(kept(v, narrow));
    o << '\n';
    drw_scale_units(0);
    const double* lists[4] = {cons_vert_list, cons_horz_list, cons_ang1_list, cons_ang2_list};
    for (int k = 0; k < 4; ++k) {
        o << "cons " << k;
        for (int i = 0; i < h[k == 0 ? 18 : k == 1 ? 19 : k == 2 ? 22 : 23]; ++i)
            o << ' ' << num(kept(lists[k][i], text ? 2 : 0));
        o << '\n';
    }
    for (int i = 0; i < lev_count(); ++i)
        o << "level " << lev_table[i].name << ' ' << lev_table[i].colour << ' ' << lev_table[i].line_type << ' '
          << lev_table[i].number << '\n';
    o << "view";
    const double* zoom = &view_zoom_req.x0;
    for (int i = 0; i < 4; ++i) o << ' ' << num(kept(zoom[i], narrow));
    for (int m = 1; m <= 8; ++m)
        for (int i = 0; i < 4; ++i) o << ' ' << num(kept((&view_memories[m].x0)[i], narrow));
    for (double v : drw_spare_values) o << ' ' << num(kept(v, narrow));
    for (double v : view_state_block) o << ' ' << num(kept(v, narrow));
    o << '\n';
    std::vector<int> named;
    EntityRecord* e = new EntityRecord;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        ent_get(e, n);
        int flags = text ? (e->flags & 0xff) : e->flags;
        o << "entity " << e->type << ' ' << e->colour << ' ' << e->line_type << ' ' << e->level << ' ' << flags
          << " |";
        for (int i = 0; i < e->n_ints; ++i) o << ' ' << e->ints[i];
        o << " | " << hex(e->text, e->n_text) << " |";
        for (int i = 0; i < e->n_reals; ++i) o << ' ' << num(kept(e->reals[i], text ? 2 : 0));
        o << " |";
        for (int i = 0; i < e->n_links; ++i) o << ' ' << e->links[i];
        o << '\n';
        for (int i = 0; i + 3 < e->n_links; i += 4)
            if (e->links[i] == 1) named.push_back(e->links[i + 1]);
    }
    delete e;
    o << "end " << (named.empty() ? 0 : 1) << '\n';
    for (int32_t i = 0; i < asoc_group_count; ++i) {
        const ParamGroup& g = asoc_group_table[i];
        bool is_named = false;
        for (int id : named) is_named |= id == g.id;
        if (!is_named) continue;
        o << "group " << g.id << ' ' << g.state << " |";
        for (int k = 0; k < g.eq_count; ++k) o << ' ' << g.equations[k];
        o << " | " << hex(g.names, g.name_bytes) << " |";
        for (int k = 0; k < g.value_count; ++k) o << ' ' << num(kept(g.values[k], text ? 2 : 0));
        o << '\n';
    }
    if (!text) {
        o << "3d 32 32 8 |";
        int32_t words[32];
        for (int k = 0; k < 32; ++k) words[k] = dwb_3d_head[k];
        words[0] = words[1] = words[2] = 0;
        words[3] = sol_profiles_converted;
        words[4] = sol_next_id;
        words[5] = sol_next_combo;
        words[6] |= 1;
        words[7] = grp_last_number;
        words[8] = sol_last_place_valid;
        words[9] = link_mode;
        for (int32_t v : words) o << ' ' << v;
        o << " |";
        const double* xf = &v3d_view_xf.m[0];
        for (int k = 0; k < 32; ++k) o << ' ' << num(k < 12 ? xf[k] : k < 16 ? v3d_window[k - 12] : k < 28 ? (&sol_last_placement.m[0])[k - 16] : k < 31 ? sol_last_offset[k - 28] : 0.0);
        o << " |";
        const double* slots = &v3d_stored_views[0].xf.m[0];
        for (int k = 0; k < 128; ++k) o << ' ' << num(slots[k]);
        o << '\n' << model_dump();
    }
    return o.str();
}

// Saves the drawing under name in the decode folder with its expected dump
// beside it, for the decoder's check after the tests.
inline void save_for_decoder(const std::string& name)
{
    std::string dir = path("decode");
    CreateDirectoryA(dir.c_str(), nullptr);
    bool text = name.size() > 4 && name.substr(name.size() - 4) == ".dwa";
    std::string expect = expected_dump(text ? 1 : 0);
    std::string file = dir + "\\" + name;
    ASSERT_EQ(text ? dwa_write(0, file.c_str(), 0, 0) : dwb_write(0, file.c_str(), 0, 0), 1);
    std::ofstream(file + ".expect", std::ios::binary) << expect;
}

struct Files : Store {
    void SetUp() override
    {
        Store::SetUp();
        shown().clear();
        drawing_name() = "";
        file_formats_host.message = [](const char* text) { shown().push_back(text); };
        file_formats_host.rename_drawing = [](const char* name) { drawing_name() = name; };
        opt_noasoc = opt_noblock = 0;
        fio_test_fail_write = 0;
        file_safe_test_fail = 0;
        reset_drawing();
        file_dim_settings_units(0);   // the workstation's copy: the drawing's own settings
    }
    void TearDown() override
    {
        file_formats_host = {};
        reset_drawing();
        Store::TearDown();
    }
};

}  // namespace dwg_test
