// Every row of every part library the installation brings, inserted in 2D
// the way the part command does it: the library read with its checks, the
// part dialog answered by played records (the row, the first value of each
// value list, the typed values the library's source gives, the default
// options; on the first row each other option item once), the library's
// program started by the launcher, one copy placed by posted input.  Each
// insertion must give one block whose member count is what was stored,
// at least one drawn member besides the attributes, finite coordinates
// within twice the row's largest value of the insertion point, the
// expanded name and the library's attributes, and must leave no
// "tmp0.fbw" or "tmp1.fbw" behind.
//
// The libraries whose programs make solids also insert their first,
// middle and last rows in 3D: the dialog of the 3D view, the program run
// in the 3D mode, its solid records read, then inserted and confirmed in
// the move tool.  Each must give exactly one new root whose level bits and
// stored levels are those the file built, closed by the triangles of its
// faces, with every vertex and frame point finite, and leave no "tmp0.fbw"
// or "tmp1.fbw" behind (the other levels are kept as their frame points).
//
// With LIB_ROWS_PICTURES naming a folder the program makes the libraries'
// pictures instead: each library's middle row inserted the same way and the
// drawing written there as "<library>.dwb" (the build's part_pictures).
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "catalog/tests/cat_play.h"
#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "files/formats/dwb_file.h"
#include "mech/library/lib_dialog.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_import3d.h"
#include "mech/library/lib_insert.h"
#include "mech/library/lib_run.h"
#include "mech/tests/lib_fixture.h"
#include "model2d/ent_model.h"
#include "model2d/scr_font.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "model2d/v3d_values.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solidops/tests/tools/mesh_triangles.h"

namespace {

// Programs whose drawing may reach beyond twice the row's largest value,
// with the factor they need and why.  None does so far; a library in
// inches is measured in the drawing's millimetres.
const std::map<std::string, double> kExtentFactor = {};

std::string env_dir(const char* name)
{
    const char* v = getenv(name);
    std::string p = v && *v ? v : ".";
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct LibraryEntry {
    std::string name, program;
    std::map<std::string, std::string> typed;
};

std::vector<LibraryEntry> libraries(const std::string& dir)
{
    std::vector<LibraryEntry> out;
    std::stringstream lines(slurp(dir + "\\libraries.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream words(line);
        LibraryEntry e;
        if (!(words >> e.name >> e.program)) continue;
        std::string w;
        while (words >> w) {
            size_t eq = w.find('=');
            if (eq != std::string::npos) e.typed[w.substr(0, eq)] = w.substr(eq + 1);
        }
        out.push_back(e);
    }
    return out;
}

// The folder of each part program, from the build's list of them.
std::map<std::string, std::string> program_dirs(const std::string& bin)
{
    std::map<std::string, std::string> out;
    std::stringstream ss(slurp(bin + "\\partprog\\suite\\programs.txt"));
    std::string name, path;
    while (ss >> name >> path) {
        if (path[0] == '/') path = "Z:" + path;
        for (char& c : path)
            if (c == '/') c = '\\';
        out[name] = path.substr(0, path.find_last_of('\\') + 1);
    }
    return out;
}

std::string node_text(const EntityNode* n) { return std::string(ent_text(n), (size_t)n->n_text); }

// The strings of an entity's text, split at their NULs.
std::vector<std::string> node_strings(const EntityNode* n)
{
    std::vector<std::string> out;
    std::string t = node_text(n), cur;
    for (char c : t) {
        if (c) {
            cur += c;
        } else {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool exists(const char* name) { return _access(name, 0) == 0; }

// True when the triangles of every face of the solid's parts close it: each
// edge once either way, by vertex index.
bool closed(SolidRecord* solid)
{
    std::map<std::pair<int, int>, int> directed;
    const std::vector<int> t = dump_test::triangles(solid);
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int k = 0; k < 3; k++) directed[{t[i + k], t[i + (k + 1) % 3]}]++;
    for (auto& [e, n] : directed) {
        auto back = directed.find({e.second, e.first});
        if (n != 1 || back == directed.end() || back->second != 1) return false;
    }
    return !t.empty();
}

class LibRows : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        lib_test_fonts(env_dir("QUORLIN_BINARY_DIR") + "\\fonts\\");
        drw_header[DRW_HDR_UNITS] = 1;
        input_timing_choice1 = 2;
        dlg_macro_source_install();
        // A loaded machine must not end a part program early: the limit is
        // the launcher's own, not this test's subject.
        kept_timeout = lib_part_timeout_ms;
        lib_part_timeout_ms = 60000;
    }
    void TearDown() override
    {
        dlg_macro_source_clear();
        lib_part_timeout_ms = kept_timeout;
        ScreenInput::TearDown();
    }

    // The dialog's answerable items, counted from 1 as the form adds them:
    // the row list, a value list a choice, an entry field a typed value
    // (2D), the radio buttons of every group, then the three buttons.
    struct Numbers {
        int rows = 1;
        std::vector<int> lists, fields;
        std::vector<int> group_first;
        int ok = 0, cancel = 0;
    };
    // In the 3D view the 3D-typed values are fields too, the groups shown
    // only in 2D are left out, and the 3D placing button comes first.
    static Numbers numbers(const PartLibrary* lib, bool in_3d = false)
    {
        Numbers n;
        int next = 2;
        for (const PartVar& v : lib->vars)
            if (v.type == PARTVAR_CHOICE) n.lists.push_back(next++);
        for (const PartVar& v : lib->vars)
            if (v.type == PARTVAR_TYPED || (in_3d && v.type == PARTVAR_TYPED_3D)) n.fields.push_back(next++);
        for (const PartOptionList& g : lib->groups) {
            n.group_first.push_back(next);
            if (!(in_3d && (g.flags & 1))) next += (int)g.items.size();
        }
        n.ok = in_3d ? next + 1 : next;
        n.cancel = in_3d ? next + 3 : next + 2;
        return n;
    }

    // The dialog for one row answered with the first value of each list,
    // the library's typed values, option item `item` of group `group` when
    // group >= 0, and OK; 0 when it did not confirm.
    int answer_dialog(const LibraryEntry& e, const std::string& where, const char* path, PartLibrary* lib, int row,
                      int group, int item, bool in_3d, uint8_t** tmp0, AttributeForm** form, int* size)
    {
        const Numbers num = numbers(lib, in_3d);
        dlg_macro_source_clear();
        // The real pointer rests on the drawing area, away from the dialog
        // and its buttons, so that no hint opens and closes under it.
        point_at(100, 50);
        Answer(lib->rows[(size_t)row].s).add(num.rows);
        for (int list : num.lists) Answer().add(list, 0);
        if (group >= 0) Answer().add(num.group_first[(size_t)group] + item, 1);
        Answer ok;
        size_t f = 0;
        for (const PartVar& v : lib->vars) {
            if (!(v.type == PARTVAR_TYPED || (in_3d && v.type == PARTVAR_TYPED_3D))) continue;
            auto t = e.typed.find(v.name);
            if (t == e.typed.end()) {
                ADD_FAILURE() << where << ": no typed value for " << v.name;
                return 0;
            }
            ok.field(num.fields[f++], t->second.c_str());
        }
        ok.add(num.ok);
        // Should the dialog not close, a message is acknowledged and the
        // dialog cancelled, so that the failure shows instead of a wait.
        play_message_ack();
        Answer().add(num.cancel);
        dlg_macro_source_play();
        sys_go_on = 1;
        inp_break = inp_back = 0;
        int confirmed = lib_part_dialog(path, lib, tmp0, form, size, 1);
        dlg_macro_source_clear();
        return confirmed;
    }

    static int enter_then_esc(int* x, int* y, int* key)
    {
        static int calls = 0;
        *x = *y = 5;
        *key = calls++ == 0 ? 13 : 27;
        if (*key == 27) calls = 0;
        return 1;
    }

    // One row in 3D (see the top); false when the program made no solids.
    bool insert_row_3d(const LibraryEntry& e, const char* path, int row)
    {
        PartLibrary* lib = nullptr;
        char msg[LIB_MSG_SIZE] = "";
        EXPECT_EQ(lib_read_library_quiet(path, &lib, 1, msg), 0) << e.name << ": " << msg;
        if (!lib) return false;
        const std::string where = e.name + " row " + lib->rows[(size_t)row].s + " in 3D";
        uint8_t* tmp0 = nullptr;
        AttributeForm* form = nullptr;
        int size = 0;
        v3d_active = 1;
        if (!answer_dialog(e, where, path, lib, row, -1, 0, true, &tmp0, &form, &size)) {
            v3d_active = 0;
            ADD_FAILURE() << where << ": the dialog did not confirm";
            lib_free_library(lib, tmp0, form);
            return false;
        }
        FILE* f = fopen("tmp0.fbw", "wb");
        bool written = f && fwrite(tmp0, 1, (size_t)size, f) == (size_t)size;
        if (f) fclose(f);
        char program[260];
        EXPECT_TRUE(written) << where;
        EXPECT_TRUE(lib_program_path(lib->program, program, sizeof program)) << where;
        EXPECT_EQ(lib_start_program(program), 0) << where;
        _unlink("tmp0.fbw");
        int32_t flags = 0;
        PartNode3D* nodes = nullptr;
        EXPECT_EQ(lib_read_tmp1_3d("tmp1.fbw", &flags, &nodes), 0) << where;
        std::set<int> levels;
        for (PartNode3D* n = nodes; n; n = n->next)
            if (n->kind == LIB3D_SOLID) levels.insert(n->level);
        lib_nodes_free(nodes);
        if (levels.empty()) {
            _unlink("tmp1.fbw");
            v3d_active = 0;
            lib_free_library(lib, tmp0, form);
            return false;
        }
        const int chosen = lib_choose_level(flags);
        // What the insertion would show goes to the test instead of a box.
        static std::vector<std::string> shown;
        shown.clear();
        sol_host.message = [](const char* text, int) { shown.push_back(text); };
        v3d_input_source = enter_then_esc;
        sys_go_on = 1;
        lib_import_3d(form, lib->units, 0);
        v3d_input_source = nullptr;
        sol_host.message = nullptr;
        v3d_active = 0;
        lib_free_library(lib, tmp0, form);
        EXPECT_FALSE(exists("tmp1.fbw")) << where;
        for (const std::string& m : shown) ADD_FAILURE() << where << ": " << m;
        std::vector<SolidRecord*> roots;
        bool finite = true;
        auto check = [&](const SolidRecord* s) {
            for (int i = 0; i < s->vertex_count && s->vertices; i++)
                finite = finite && std::isfinite(s->vertices[i].x) && std::isfinite(s->vertices[i].y) &&
                         std::isfinite(s->vertices[i].z);
            for (int i = 0; i < s->frame_point_count && s->frame_points; i++)
                finite = finite && std::isfinite(s->frame_points[i].x) && std::isfinite(s->frame_points[i].y) &&
                         std::isfinite(s->frame_points[i].z);
        };
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->root == s) roots.push_back(s);
            check(s);
        }
        EXPECT_EQ(roots.size(), 1u) << where;
        if (roots.size() == 1) {
            SolidRecord* r = roots[0];
            auto bit = [](int level) { return level == 1 ? 4 : level == 2 ? 8 : level == 4 ? 16 : 32; };
            std::vector<int> up, down, want_up, want_down;
            for (int level : levels) {
                if (level > chosen) want_up.push_back(level);
                if (level < chosen) want_down.insert(want_down.begin(), level);
            }
            EXPECT_TRUE(closed(r)) << where << ": the solid is not closed";
            for (int way = 0; way < 2 && r->variants; way++)
                for (SolidRecord* v = r->variants->chain[way]; v; v = v->variants ? v->variants->next : nullptr) {
                    int level = 0;
                    for (int l : {1, 2, 4, 8})
                        if ((v->solid_flags & SOL_FL_VARIANT_BITS) == bit(l)) level = l;
                    (way == 0 ? up : down).push_back(level);
                    for (SolidRecord* p = v; p; p = p->next_part) check(p);
                }
            EXPECT_EQ(r->solid_flags & SOL_FL_VARIANT_BITS, levels.size() > 1 ? bit(chosen) : 0) << where;
            EXPECT_EQ(up, want_up) << where;
            EXPECT_EQ(down, want_down) << where;
        }
        EXPECT_TRUE(finite) << where;
        clear_model();
        return true;
    }

    static void clear_model()
    {
        sol_undo_record(3, 0, nullptr);
        while (sol_list_head) sol_remove(sol_list_head, 1);
        while (sol_deleted_head) {
            SolidRecord* s = sol_deleted_head;
            sol_deleted_head = s->next;
            sol_remove(s, 3);
        }
        sol_list_tail = sol_deleted_tail = nullptr;
    }

    // One row through the dialog, the launcher and the placement; option
    // item `item` of group `group` chosen when group >= 0.  Failures name
    // the library and the row.
    void insert_row(const LibraryEntry& e, const char* path, int row, int group, int item,
                    const char* picture = nullptr, bool again = false)
    {
        PartLibrary* lib = nullptr;
        char msg[LIB_MSG_SIZE] = "";
        ASSERT_EQ(lib_read_library_quiet(path, &lib, 1, msg), 0) << e.name << ": " << msg;
        const std::string where = e.name + " row " + lib->rows[(size_t)row].s +
                                  (group >= 0 ? " option " + std::to_string(group) + "/" + std::to_string(item) : "");
        uint8_t* tmp0 = nullptr;
        AttributeForm* form = nullptr;
        int size = 0;
        if (!answer_dialog(e, where, path, lib, row, group, item, false, &tmp0, &form, &size)) {
            ADD_FAILURE() << where << ": the dialog did not confirm";
            lib_free_library(lib, tmp0, form);
            return;
        }
        // The values the program gets; the largest sizes the extent.
        double largest = 0;
        const int n = (int)((uint32_t)tmp0[8] | (uint32_t)tmp0[9] << 8);
        for (int i = 0; i < n; i++) {
            double v;
            memcpy(&v, tmp0 + 16 + 8 * i, 8);
            largest = std::max(largest, std::fabs(v));
        }
        const std::string name = form ? form->name : "";
        // Values in inches are placed in the drawing's millimetres.
        const double factor_units = lib_unit_factor(lib->units);
        std::multiset<std::string> attributes;
        if (form)
            for (const AttributeFormField& fl : form->fields) attributes.insert(fl.name);

        click(100, 50);
        ui_post(drawing_window, WM_CHAR, 13, 1);
        ui_post(drawing_window, WM_CHAR, 27, 1);
        sys_go_on = 1;
        lib_run_request(lib, tmp0, size, form);
        lib_free_library(lib, tmp0, form);
        evt_poll_keys();

        EXPECT_FALSE(exists("tmp0.fbw")) << where;
        EXPECT_FALSE(exists("tmp1.fbw")) << where;
        std::vector<EntityNode*> all;
        for (EntityNode* m = ent_list_head; m; m = m->older) all.push_back(m);
        int blocks = 0;
        for (EntityNode* m : all) blocks += (m->type & ENT_TYPE_MASK) == ENT_BLOCK;
        insertions++;
        if (blocks != 1 || (all[0]->type & ENT_TYPE_MASK) != ENT_BLOCK) {
            drw_clear_model(0);
            // Now and then the posted placement point is lost to the input
            // routine on a loaded machine; the row is given once more, and
            // the count of such rows is printed.
            if (blocks == 0 && !again) {
                retried++;
                insert_row(e, path, row, group, item, picture, true);
                return;
            }
            ADD_FAILURE() << where << ": " << blocks << " blocks";
            return;
        }
        EntityNode* head = all[0];
        EXPECT_EQ(ent_int(head, 1), (int)all.size() - 1) << where << ": members stored";
        EXPECT_EQ(node_strings(head).empty() ? "" : node_strings(head)[0], name) << where;
        const double x0 = ent_real(head, 0), y0 = ent_real(head, 1);
        auto factor = kExtentFactor.find(e.program);
        const double reach = (factor == kExtentFactor.end() ? 2 : factor->second) * largest * factor_units;
        std::multiset<std::string> stored;
        int drawn = 0;
        bool finite = true;
        double farthest = 0;
        for (size_t i = 1; i < all.size(); i++) {
            EntityNode* m = all[i];
            for (int r = 0; r < m->n_reals; r++) finite = finite && std::isfinite(ent_real(m, r));
            if ((m->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) {
                std::vector<std::string> s = node_strings(m);
                stored.insert(s.size() >= 3 ? s[2] : "");
                continue;
            }
            drawn++;
            if (m->box[0] < 1e37) {
                farthest = std::max({farthest, std::fabs(m->box[0] - x0), std::fabs(m->box[2] - x0),
                                std::fabs(m->box[1] - y0), std::fabs(m->box[3] - y0)});
            } else if (m->n_reals >= 2) {
                farthest = std::max({farthest, std::fabs(ent_real(m, 0) - x0), std::fabs(ent_real(m, 1) - y0)});
            }
        }
        EXPECT_TRUE(finite) << where;
        EXPECT_GT(drawn, 0) << where << ": the program drew nothing";
        EXPECT_LE(farthest, reach) << where << ": the part reaches " << farthest << " from its point";
        EXPECT_EQ(stored, attributes) << where;
        if (picture) {
            // The picture's saved view is the part with a margin, so that
            // the part dialog shows it filling its picture; the view of
            // the next insertion is the one before.
            ViewWindow kept = view_zoom_rect;
            view_zoom_extents(-1);
            EXPECT_EQ(dwb_write(DWB_WRITE_WHOLE, picture, 0, 0), 1) << where << ": " << picture;
            view_set_and_redraw(&kept);
        }
        drw_clear_model(0);
    }

    int insertions = 0, retried = 0;
    unsigned kept_timeout = 0;
};

TEST_F(LibRows, EveryRowOfEveryLibraryIsInserted)
{
    const std::string dir = env_dir("QUORLIN_BINARY_DIR") + "\\parts";
    const std::vector<LibraryEntry> libs = libraries(dir);
    ASSERT_FALSE(libs.empty()) << "no libraries in " << dir;
    const std::map<std::string, std::string> dirs = program_dirs(env_dir("QUORLIN_BINARY_DIR"));
    // The libraries are shared out among the shards of the test (every
    // SHARDS-th from SHARD), so that ctest runs them side by side.
    const int shards = std::max(1, atoi(getenv("LIB_ROWS_SHARDS") ? getenv("LIB_ROWS_SHARDS") : "1"));
    const int shard = atoi(getenv("LIB_ROWS_SHARD") ? getenv("LIB_ROWS_SHARD") : "0");
    const char* pictures = getenv("LIB_ROWS_PICTURES");
    if (pictures && !*pictures) pictures = nullptr;
    std::set<std::string> programs;
    int rows = 0, taken = 0, solid_libraries = 0;
    for (size_t li = 0; li < libs.size(); li++) {
        const LibraryEntry& e = libs[li];
        if ((int)(li % (size_t)shards) != shard) continue;
        taken++;
        auto d = dirs.find(e.program);
        ASSERT_NE(d, dirs.end()) << e.name << ": no program " << e.program;
        programs.insert(e.program);
        snprintf(sys_part_dir, sizeof sys_part_dir, "%s", d->second.c_str());
        const std::string path = dir + "\\" + e.name + ".pdt";
        PartLibrary* lib = nullptr;
        char msg[LIB_MSG_SIZE] = "";
        ASSERT_EQ(lib_read_library_quiet(path.c_str(), &lib, 1, msg), 0) << e.name << ": " << msg;
        const int count = (int)lib->rows.size();
        std::vector<int> items;
        for (const PartOptionList& g : lib->groups) items.push_back((int)g.items.size());
        lib_free_library(lib, nullptr, nullptr);
        if (pictures) {
            const std::string picture = std::string(pictures) + "\\" + e.name + ".dwb";
            insert_row(e, path.c_str(), count / 2, -1, 0, picture.c_str());
            rows++;
            continue;
        }
        for (int r = 0; r < count; r++) {
            insert_row(e, path.c_str(), r, -1, 0);
            if (r == 0)
                for (size_t g = 0; g < items.size(); g++)
                    for (int i = 1; i < items[g]; i++) insert_row(e, path.c_str(), r, (int)g, i);
        }
        rows += count;
        if (insert_row_3d(e, path.c_str(), 0)) {
            solid_libraries++;
            for (int r : std::set<int>{count / 2, count - 1})
                if (r > 0) insert_row_3d(e, path.c_str(), r);
        }
    }
    printf("%d libraries of %d programs, %d rows, %d insertions (%d given again), %d libraries with solids\n",
           taken, (int)programs.size(), rows, insertions, retried, solid_libraries);
}

}  // namespace
