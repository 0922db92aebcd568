// The 3D section of the binary drawing file with solids in it: every record
// a model holds comes back, ids and groups are renumbered after loading and
// merging, the order of solids and profile elements turns on every save,
// part drawings read their section alone, and damaged sections are refused
// or read without harm.
#include <algorithm>
#include <map>
#include <random>

#include "dwg_fixture.h"
#include "files/dwb/dwb_layout.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_sec3d.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/solid_fixture.h"

using namespace dwg_test;

namespace {

struct Solids : Files {
    void SetUp() override
    {
        Files::SetUp();
        solid_test::set_mm();
        mesh_circle_segs = 32;
        sol_host = {};
    }
    void TearDown() override
    {
        sol_host = {};
        Files::TearDown();
    }
};

// An extrusion of a rectangle from x, not yet in the list.
SolidRecord* extrusion(double x, int colour, int32_t id)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x, 0, x + 10, 5));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 8);
    EXPECT_NE(s, nullptr);
    s->colour = colour;
    s->id = id;
    return s;
}

SolidRecord* add_extrusion(double x, int colour, int32_t id)
{
    SolidRecord* s = extrusion(x, colour, id);
    sol_insert(s, 0);
    return s;
}

// A revolved disc with an arc in its profile.
SolidRecord* add_disc(int colour, int32_t id)
{
    solid_test::Elems e;
    solid_test::add_circle(&e, 20, 10, 4);
    SolidRecord* s = solid_test::build_solid(SOL_KIND_REVOLVE, e, 360);
    EXPECT_NE(s, nullptr);
    s->colour = colour;
    s->id = id;
    sol_insert(s, 0);
    return s;
}

SolidGroup* add_group(int32_t number, int kind, const char* name)
{
    SolidGroup* g = grp_new();
    std::snprintf(g->name, sizeof g->name, "%s", name);
    g->kind = (uint8_t)kind;
    g->member_flags = 3;
    g->number = number;
    grp_link_in(g, 0);
    if (number > grp_last_number) grp_last_number = number;
    return g;
}

void link_to(SolidRecord* part, SolidRecord* root, SolidRecord* operand, int32_t combo, int with_point)
{
    part->links = (OperandLink*)calloc(1, sizeof(OperandLink));
    part->link_count = 1;
    part->links[0].flags = 2 | 0x40 | (with_point ? 1 : 0);
    part->links[0].operand_id = operand->id;
    part->links[0].word3 = 7;
    part->links[0].point = {1.5, -2.25, 3};
    part->links[0].operand = operand;
    part->combo = combo;
    part->root = root;
    part->root_id = root->id;
}

void add_attribute(SolidRecord* s, int type, const char* name, const char* text, int32_t i, double r)
{
    SolidAttribute a = {};
    a.type = (uint8_t)type;
    std::snprintf(a.name, sizeof a.name, "%s", name);
    a.text = (char*)text;
    a.ivalue = i;
    a.rvalue = r;
    ASSERT_EQ(sol_attr_append(s, &a), 0);
}

// An edge-rounding tool body with its rounding data: points, one face
// naming its origin solids, a pair and two records naming solids.
SolidRecord* add_rounding(int32_t id, SolidRecord* on)
{
    SolidRecord* s = extrusion(40, 5, id);
    s->kind = SOL_KIND_ROUNDING + 1;
    link_to(s, s, on, 2, 0);
    RoundingData* g = (RoundingData*)calloc(1, sizeof(RoundingData));
    g->flags = 1;
    g->n_points = 2;
    g->points = (Point3D*)calloc(2, sizeof(Point3D));
    g->points[1] = {1, 2, 3};
    g->point_bytes = (uint8_t*)calloc(2, 1);
    g->point_bytes[0] = 9;
    g->faces = mesh_face_head_new();
    MeshFace* f = mesh_face_new(3, 1);
    f->normal = {0, 0, 1};
    f->loop_sizes[0] = 3;
    for (int k = 0; k < 3; ++k) f->vertex_index[k] = k;
    f->origin = (FaceOrigin*)malloc(sizeof(FaceOrigin));
    *f->origin = {on->id, 4, id, 5};
    g->faces->next = f;
    g->n_pairs = 1;
    g->pair_bytes = (uint8_t*)calloc(1, 1);
    g->pair_words = (int16_t*)calloc(1, 2);
    g->pair_words[0] = -3;
    g->n_records = 2;
    g->records = (int32_t*)calloc(20, 4);
    for (int k = 0; k < 20; ++k) g->records[k] = 100 + k;
    for (int k : {1, 3, 5, 7, 8}) g->records[k] = on->id, g->records[10 + k] = id;
    g->aux1 = 11;
    g->aux3 = 13;
    s->rounding = g;
    sol_insert(s, 0);
    return s;
}

// Two alternatives of a part-library solid: one of a single part, one of
// a root and a part combined with it.
void add_variants(SolidRecord* s, int32_t first_id)
{
    s->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    SolidRecord* a = extrusion(100, 7, first_id);
    SolidRecord* b = extrusion(120, 8, first_id + 1);
    SolidRecord* c = extrusion(140, 9, first_id + 2);
    a->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    b->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    s->variants->chain[0] = a;
    a->variants->next = b;
    b->next_part = c;
    link_to(c, b, b, 3, 1);
}

// Every kind of record a model holds, with ids 1..n so that loading keeps them.
void build_model()
{
    SolidRecord* plain = add_extrusion(0, 1, 1);
    SolidRecord* disc = add_disc(2, 2);
    SolidRecord* root = add_extrusion(20, 3, 3);
    SolidRecord* tool = add_extrusion(25, 4, 4);
    link_to(root, root, tool, 1, 1);
    link_to(tool, root, root, 1, 0);
    root->next_part = tool;
    add_rounding(5, plain);
    add_variants(disc, 6);
    sol_next_id = 9;
    sol_next_combo = 4;
    // Created oldest first with the numbers loading gives them (newest 1).
    SolidGroup* link = add_group(3, GRP_LINK, "");
    link->link = (LinkRecord*)calloc(1, sizeof(LinkRecord));
    link->link->first = 42;
    std::snprintf(link->link->file_name, 180, "C:\\parts\\shaft.dwb");
    link->link->drawing_count = 2;
    link->link->drawings = (char(*)[180])calloc(2, 180);
    std::snprintf(link->link->drawings[0], 180, "gear.dwb");
    std::snprintf(link->link->drawings[1], 180, "box.dwb");
    grp_add_solid(disc, link, 0, 1, 1);
    SolidGroup* copies = add_group(2, GRP_COPIES, "");
    grp_add_solid(plain, copies, 0, 1, 1);
    grp_add_solid(root, copies, 0, 1, 1);
    SolidGroup* named = add_group(1, GRP_NAMED, "Bolts");
    grp_add_solid(plain, named, 0, 1, 1);
    grp_add_solid(disc, named, 0, 1, 1);
    link_mode = 1;
    add_attribute(plain, SOL_ATTR_TEXT, "Material", "S235", 0, 0);
    add_attribute(plain, SOL_ATTR_INTEGER, "Count", nullptr, 12, 0);
    add_attribute(plain, SOL_ATTR_REAL, "Mass", nullptr, 0, 2.5);
    add_attribute(root, SOL_ATTR_TEXT, "Name", "Flange", 0, 0);
    add_attribute(tool, SOL_ATTR_TEXT, "Dropped", "never written", 0, 0);   // a part, not the root
    sol_profiles_converted = 1;
    sol_last_place_valid = 1;
    v3d_window[0] = -50;
    v3d_window[1] = -40;
    v3d_window[2] = 50;
    v3d_window[3] = 40;
    v3d_stored_views[2].window[1] = 7.5;
    dwb_3d_head[6] = 1;
}

int save(const std::string& name) { return dwb_write(0, name.c_str(), 0, 0); }
int open(const std::string& name)
{
    reset_drawing();
    return dwb_read(name.c_str(), 0, -1, 0);
}

// The model's lines sorted: the same model whatever the order of its lists.
std::string sorted_dump()
{
    std::istringstream in(model_dump());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

std::vector<int32_t> ids_in_list()
{
    std::vector<int32_t> ids;
    for (SolidRecord* s = sol_list_head; s; s = s->next) ids.push_back(s->id);
    return ids;
}

// The stored heads of the top-level solids of a file, in file order.
std::vector<std::vector<int32_t>> stored_heads(const std::string& name)
{
    std::vector<std::vector<int32_t>> heads;
    DwbReader r;
    EXPECT_EQ(dwb_open_read(&r, name.c_str()), 1);
    int has_3d = 0;
    EXPECT_GE(dwb_skip_2d_part(&r, &has_3d, 0), 0);
    EXPECT_EQ(has_3d, 1);
    Dwb3dSink sink = {};
    sink.ctx = &heads;
    sink.solid = [](void* ctx, const Dwb3dSolid* s, int part) {
        std::vector<int32_t> h(s->head, s->head + 32);
        h.push_back(part);
        ((std::vector<std::vector<int32_t>>*)ctx)->push_back(h);
    };
    int version = 0;
    EXPECT_EQ(dwb_walk_3d(&r, &sink, &version), DWB_SEC_OK);
    dwb_close_read(&r);
    return heads;
}


// A big-endian twin of a little-endian 3D part file (no entities, no
// parameter-group table), made by walking the layout and turning every
// number at its own width.
struct Turner {
    std::vector<uint8_t> b;
    size_t at = 0;
    int32_t i32(size_t off) const
    {
        return (int32_t)(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | (uint32_t)b[off + 3] << 24);
    }
    int16_t i16(size_t off) const { return (int16_t)(b[off] | b[off + 1] << 8); }
    void turn(int n, int width)
    {
        for (int k = 0; k < n; ++k, at += (size_t)width)
            for (int i = 0; i < width / 2; ++i) std::swap(b[at + i], b[at + width - 1 - i]);
    }
    int32_t take32() { int32_t v = i32(at); turn(1, 4); return v; }
    int16_t take16() { int16_t v = i16(at); turn(1, 2); return v; }
    void name() { int16_t n = take16(); at += (size_t)n; }

    void solid_body(const std::vector<int32_t>& h)
    {
        turn(22, 8);
        turn(h[18], 4);
        turn(h[24], 8);
        turn(3, 4);
        for (int i = 0; i < h[13]; ++i) {
            int32_t flags = take32();
            turn(2, 4);
            if (flags & 1) turn(3, 8);
        }
        turn(h[4], 4);
        for (int i = 0; i < h[5]; ++i) {
            int32_t kind = take32();
            turn(1, 4);
            if (kind == 2) turn(2 * take16(), 8);
            if (kind == 3) turn(5, 8);
            if (kind == 14) {
                int16_t c[4];
                for (int16_t& v : c) v = take16();
                turn(2 * (c[1] + c[2]), 8);
            }
        }
        if (h[0] >= 64 && h[0] <= 67) {
            int32_t r[6];
            for (int32_t& v : r) v = take32();
            if (r[0] & 1) {
                turn(3 * r[1], 8);
                at += (size_t)r[1];
                for (;;) {
                    int16_t nv = take16();
                    if (nv < 0) break;
                    if (nv == 0) continue;
                    turn(3, 8);
                    at += 2;
                    int16_t loops = take16();
                    turn(2, 2);
                    uint8_t origin = b[at++];
                    if (origin) turn(1, 4), turn(1, 2), turn(1, 4), turn(1, 2);
                    at += (size_t)nv;
                    turn(loops, 2);
                    turn(nv, 4);
                    turn(nv, 2);
                }
                for (int i = 0; i < r[2]; ++i) at += 1, turn(1, 2);
                turn(3 * r[3], 8);
            }
            int32_t records = take32();
            turn(1, 4);
            turn(10 * records, 4);
        }
    }
    // A solid record and what it owns; its kind.
    int32_t solid(bool top)
    {
        std::vector<int32_t> h(32);
        for (int32_t& v : h) v = take32();
        if (h[0] <= 0) return h[0];
        solid_body(h);
        if (top && (h[28] & 2))
            while (solid(false) != -2) {
            }
        if (top && (h[28] & 0x400))
            for (;;) {
                int16_t a[8];
                for (int16_t& v : a) v = take16();
                if (a[0] == 127) break;
                at += (size_t)a[1] + (size_t)a[2];
                if (a[0] == 1) turn(1, 4);
                if (a[0] == 2) turn(1, 8);
            }
        return h[0];
    }
};

std::vector<uint8_t> part_file_big_endian(std::vector<uint8_t> bytes)
{
    Turner t{std::move(bytes)};
    t.turn(1, 4);
    int16_t h[35];
    for (int i = 0; i < 35; ++i) h[i] = t.i16(4 + 2 * i);
    t.turn(35, 2);
    t.turn(35, 4);
    t.turn(h[18] + h[19] + h[22] + h[23], 8);
    for (int i = 0; i < h[3]; ++i) t.at += 20, t.turn(3, 2);
    t.turn(76, 4);
    t.turn(9, 2);   // the end chunk: no entity, no table
    t.turn(3, 2);
    t.turn(32, 4);
    t.turn(32, 8);
    for (;;) {
        int32_t number = t.take32();
        if (number == 0) break;
        t.at += 120;
        uint8_t kind = t.b[t.at + 1];
        t.at += 2;
        if (kind & 0x0C) {
            t.turn(1, 4);
            t.name();
            int32_t n = t.take32();
            for (int i = 0; i < n; ++i) t.name();
        }
        if (kind & 0x10) {
            t.turn(2, 4);
            int32_t flags = t.take32();
            for (int k = 0; k < 2; ++k)
                if (flags >> k & 1) t.turn(16, 8);
        }
    }
    t.turn(128, 8);
    while (t.solid(true) != 0) {
    }
    EXPECT_EQ(t.at, t.b.size());
    return t.b;
}

} // namespace

TEST_F(Solids, EveryRecordOfTheModelComesBack)
{
    build_model();
    std::string before = sorted_dump();
    save_for_decoder("solids.dwb");
    std::string a = path("decode\\solids.dwb"), b = path("solids_again.dwb");
    // Loading turns the lists; a second round trip turns them back.
    ASSERT_EQ(open(a), 1);
    ASSERT_EQ(save(b), 1);
    ASSERT_EQ(open(b), 1);
    EXPECT_EQ(sorted_dump(), before);
    EXPECT_EQ(sol_next_id, 9);   // 8 solids and parts, renumbered densely
    EXPECT_EQ(grp_last_number, 4);   // 3 groups numbered 1 to 3 on reading
    EXPECT_EQ(link_mode, 1);
    EXPECT_EQ(sol_profiles_converted, 1);
    EXPECT_EQ(v3d_window[2], 50);
    EXPECT_EQ(v3d_stored_views[2].window[1], 7.5);
    // The parts of a combination find their root again; the chains hang on their solid.
    SolidRecord* disc = nullptr;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->colour == 2) disc = s;
    ASSERT_NE(disc, nullptr);
    ASSERT_NE(disc->variants, nullptr);
    SolidRecord* second = disc->variants->chain[0]->variants->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next_part->root, second);
    EXPECT_EQ(second->next_part->root_id, second->id);
    EXPECT_TRUE(second->edit_flags & SOL_ED_REDUCED);
    // Group members name their solids by the new ids.
    for (SolidGroup* g = grp_head; g; g = g->next)
        for (GroupMember* m = g->members; m; m = m->next) EXPECT_EQ(m->solid_id, m->solid->id);
}

// A part-library solid stored at other levels keeps the direction of each:
// the up chain runs from the next higher level on, the down chain from the
// next lower one.  Level bits: 4 level 1, 8 level 2, 16 level 4, 32 level 8.
TEST_F(Solids, StoredLevelsComeBackInTheirDirection)
{
    struct Case {
        int32_t placed;
        std::vector<int32_t> up, down;
    };
    const Case cases[] = {
        {4, {16, 32}, {}},       // level 1, levels 4 and 8 above
        {16, {32}, {4}},         // level 4, level 8 above and level 1 below
        {32, {}, {16, 8, 4}},    // level 8, all below
        {8, {16, 32}, {4}},      // level 2, two above and one below
    };
    int32_t id = 1;
    for (size_t c = 0; c < std::size(cases); ++c) {
        SolidRecord* s = add_extrusion(60.0 * c, (int)c + 1, id++);
        s->solid_flags |= cases[c].placed;
        s->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
        for (int way = 0; way < 2; ++way) {
            SolidRecord** at = &s->variants->chain[way];
            for (int32_t bit : way == 0 ? cases[c].up : cases[c].down) {
                SolidRecord* v = extrusion(60.0 * c + bit, 10 * ((int)c + 1) + bit, id++);
                v->solid_flags |= bit;
                v->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
                *at = v;
                at = &v->variants->next;
            }
        }
    }
    sol_next_id = id;
    // A second round trip writes what the first one read.
    for (const char* name : {"levels.dwb", "levels_again.dwb"}) {
        ASSERT_EQ(save(path(name)), 1);
        ASSERT_EQ(open(path(name)), 1);
        for (size_t c = 0; c < std::size(cases); ++c) {
            SCOPED_TRACE(testing::Message() << name << " placed at bit " << cases[c].placed);
            SolidRecord* s = sol_list_head;
            while (s && s->colour != (int)c + 1) s = s->next;
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->solid_flags & SOL_FL_VARIANT_BITS, cases[c].placed);
            EXPECT_FALSE(s->edit_flags & SOL_ED_REDUCED);
            ASSERT_NE(s->variants, nullptr);
            for (int way = 0; way < 2; ++way) {
                std::vector<int32_t> bits;
                for (SolidRecord* v = s->variants->chain[way]; v; v = v->variants ? v->variants->next : nullptr) {
                    bits.push_back(v->solid_flags & SOL_FL_VARIANT_BITS);
                    EXPECT_EQ(v->colour, 10 * ((int)c + 1) + bits.back());
                    EXPECT_TRUE(v->edit_flags & SOL_ED_REDUCED);
                }
                EXPECT_EQ(bits, way == 0 ? cases[c].up : cases[c].down) << "way " << way;
            }
        }
    }
}

TEST_F(Solids, OrderTurnsOnEverySaveAndTheThirdSaveIsTheFirst)
{
    add_extrusion(0, 1, 1);
    add_disc(2, 2);
    std::string s0 = path("turn0.dwb"), s1 = path("turn1.dwb"), s2 = path("turn2.dwb"), s3 = path("turn3.dwb");
    ASSERT_EQ(save(s0), 1);
    ASSERT_EQ(open(s0), 1);
    ASSERT_EQ(save(s1), 1);
    std::vector<int> colours1;
    std::vector<int32_t> first_elements1;
    for (SolidRecord* s = sol_list_head; s; s = s->next) colours1.push_back(s->colour);
    for (ProfileElement* e = sol_list_head->profile_elems; e; e = e->next) first_elements1.push_back(e->id);
    ASSERT_EQ(open(s1), 1);
    std::vector<int> colours2;
    std::vector<int32_t> first_elements2;
    for (SolidRecord* s = sol_list_head; s; s = s->next) colours2.push_back(s->colour);
    for (ProfileElement* e = sol_list_head->next->profile_elems; e; e = e->next) first_elements2.push_back(e->id);
    EXPECT_EQ(colours1, (std::vector<int>{1, 2}));
    EXPECT_EQ(colours2, (std::vector<int>{2, 1}));
    ASSERT_GT(first_elements1.size(), 1u);
    std::reverse(first_elements2.begin(), first_elements2.end());
    EXPECT_EQ(first_elements1, first_elements2);
    ASSERT_EQ(save(s2), 1);
    ASSERT_EQ(open(s2), 1);
    ASSERT_EQ(save(s3), 1);
    EXPECT_EQ(file_bytes(s3), file_bytes(s1));
    EXPECT_NE(file_bytes(s2), file_bytes(s1));
}

TEST_F(Solids, MeshAndWireSolidsAndPartAttributesAreNotWritten)
{
    build_model();
    SolidRecord* mesh = add_extrusion(60, 6, 20);
    mesh->kind = SOL_KIND_MESH;
    SolidRecord* wire = add_extrusion(70, 6, 21);
    wire->kind = SOL_KIND_WIRE;
    std::string a = path("kinds.dwb");
    ASSERT_EQ(save(a), 1);
    auto heads = stored_heads(a);
    int parts = 0;
    for (auto& h : heads) {
        EXPECT_FALSE(h[0] & 0x20) << "kind " << h[0];
        bool non_root_part = h[DWB_SH_LINKS] > 0 && h[32] == 0 && h[1] == 4;   // the tool of the combination
        if (non_root_part) {
            ++parts;
            EXPECT_FALSE(h[DWB_SH_SOLID_FLAGS] & (SOL_FL_ATTRIBUTES | SOL_FL_ATTR_MARK));
        }
        EXPECT_EQ(h[DWB_SH_STATE] & 9, 0);
        for (int k : {6, 7, 8, 9, 11, 12, 15, 16, 17, 19, 20, 21, 22, 29, 30, 31}) EXPECT_EQ(h[k], 0) << k;
    }
    EXPECT_EQ(parts, 1);
    ASSERT_EQ(open(a), 1);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_FALSE(s->kind & 0x20);
        if (s->colour == 4) {
            EXPECT_EQ(s->attributes, nullptr);
        }
    }
}

// Own ids to new ones: a dense table while they are small, the walk order
// from the list head above 131,072; references outside the table keep theirs.
TEST_F(Solids, IdsAreRenumberedDenseOrInWalkOrder)
{
    struct Case {
        const char* what;
        std::vector<int32_t> ids;    // oldest first
        std::vector<int32_t> after;  // the same solids' new ids
        int32_t next_id;
    } cases[] = {
        {"dense", {5, 9, 200}, {1, 2, 3}, 4},
        {"dense, newest smallest", {200, 9, 5}, {3, 2, 1}, 4},
        // The file lists the newest first and loading turns the list: the
        // solid read last, the oldest here, is the head and gets 1.
        {"search map", {5, 200000, 9}, {1, 2, 3}, 4},
        {"negative id", {5, -4, 9}, {1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_drawing();
        std::vector<SolidRecord*> made;
        for (size_t i = 0; i < c.ids.size(); ++i) made.push_back(add_extrusion(10.0 * i, (int)i + 1, c.ids[i]));
        std::string a = path("ids.dwb");
        ASSERT_EQ(save(a), 1);
        ASSERT_EQ(open(a), 1);
        std::map<int, int32_t> by_colour;
        for (SolidRecord* s = sol_list_head; s; s = s->next) by_colour[s->colour] = s->id;
        for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(by_colour[(int)i + 1], c.after[i]) << i;
        EXPECT_EQ(sol_next_id, c.next_id);
    }

    // References: inside the dense table but to no solid -1, outside it kept.
    reset_drawing();
    SolidRecord* a = add_extrusion(0, 1, 5);
    SolidRecord* b = add_extrusion(20, 2, 9);
    link_to(b, b, a, 4, 0);
    b->links[0].operand_id = 7;
    b->root_id = 500;
    dwb_renumber(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(b->links[0].operand_id, -1);
    EXPECT_EQ(b->root_id, 500);
    EXPECT_EQ(b->combo, 1);
    EXPECT_EQ(sol_next_combo, 2);
    // With the search map every unknown reference keeps its value.
    a->id = 300000;
    b->links[0].operand_id = 7;
    dwb_renumber(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(b->links[0].operand_id, 7);
    EXPECT_EQ(b->id, 1);   // newest first
    EXPECT_EQ(a->id, 2);
}

TEST_F(Solids, MergedDrawingJoinsNamedGroupsAndLiftsItsNumbers)
{
    // The file: a named group "Bolts" and a copies group.
    SolidRecord* f1 = add_extrusion(0, 11, 1);
    SolidRecord* f2 = add_extrusion(20, 12, 2);
    SolidGroup* bolts = add_group(1, GRP_NAMED, "Bolts");
    grp_add_solid(f1, bolts, 0, 1, 1);
    SolidGroup* copies = add_group(2, GRP_COPIES, "");
    grp_add_solid(f1, copies, 0, 1, 1);
    grp_add_solid(f2, copies, 0, 1, 1);
    std::string file = path("merge_me.dwb");
    ASSERT_EQ(save(file), 1);

    // The model: its own "Bolts" (number 3), grp_last_number 5, next id 11.
    reset_drawing();
    SolidRecord* m1 = add_extrusion(50, 1, 10);
    SolidGroup* own = add_group(3, GRP_NAMED, "Bolts");
    grp_add_solid(m1, own, 0, 1, 1);
    add_group(5, GRP_NAMED, "Nuts");
    sol_next_id = 11;
    sol_next_combo = 1;
    ASSERT_EQ(dwb_merge_file(file.c_str(), 0), 0);

    int groups = 0;
    for (SolidGroup* g = grp_head; g; g = g->next) ++groups;
    EXPECT_EQ(groups, 3);   // "Bolts", "Nuts" and the new copies group
    std::vector<int32_t> bolts_ids;
    for (GroupMember* m = own->members; m; m = m->next) bolts_ids.push_back(m->solid->colour);
    EXPECT_EQ(bolts_ids, (std::vector<int32_t>{11, 1}));   // newest first
    SolidGroup* new_copies = grp_head;
    EXPECT_EQ(new_copies->kind, GRP_COPIES);
    // Numbered from the last number + 1 on: 7, and the next would be 9.
    EXPECT_EQ(new_copies->number, 7);
    EXPECT_EQ(grp_last_number, 8);
    int selected = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (s->colour > 10) {
            EXPECT_GE(s->id, 13);
            EXPECT_EQ(s->selected, 1);
            ++selected;
        } else {
            EXPECT_EQ(s->id, 10);
            EXPECT_EQ(s->selected, 0);
        }
        for (GroupMembership* ms = s->groups; ms; ms = ms->next) EXPECT_EQ(ms->group_number, ms->group->number);
    }
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(sol_selected_count, 2);
    EXPECT_GE(sol_next_id, 15);

    // A file without solids merges nothing.
    reset_drawing();
    std::string empty = path("merge_empty.dwb");
    ASSERT_EQ(save(empty), 1);
    add_extrusion(0, 1, 1);
    EXPECT_EQ(dwb_merge_file(empty.c_str(), 0), -1);
}

TEST_F(Solids, MergedGroupsBindToTheirResultsOrGo)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    SolidRecord* result = add_extrusion(20, 2, 2);
    result->solid_flags |= SOL_AUXILIARY;
    SolidRecord* stray = add_extrusion(40, 3, 3);
    stray->solid_flags |= SOL_AUXILIARY;   // the result of no merged group
    SolidGroup* kept = add_group(1, GRP_MERGED, "");
    kept->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    kept->merge->result = result;
    kept->merge->flags = 1;
    kept->merge->views[0].window[2] = 9;
    grp_add_solid(a, kept, 0, 1, 1);
    SolidGroup* lost = add_group(2, GRP_MERGED, "");
    lost->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    lost->merge->result_id = 77;   // no such solid
    grp_add_solid(a, lost, 0, 1, 1);
    std::string file = path("merged.dwb");
    save_for_decoder("merged.dwb");
    ASSERT_EQ(open(path("decode\\merged.dwb")), 1);
    int groups = 0;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        ++groups;
        ASSERT_NE(g->merge, nullptr);
        ASSERT_NE(g->merge->result, nullptr);
        EXPECT_EQ(g->merge->result->colour, 2);
        EXPECT_EQ(g->merge->views[0].window[2], 9);
    }
    EXPECT_EQ(groups, 1);
    std::vector<int> colours;
    for (SolidRecord* s = sol_list_head; s; s = s->next) colours.push_back(s->colour);
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{1, 2}));

    // Merged into a model, the file's merged groups go with their results,
    // and the stray result goes too: no hidden solid is left behind.
    reset_drawing();
    add_extrusion(60, 4, 1);
    ASSERT_EQ(dwb_merge_file(path("decode\\merged.dwb").c_str(), 0), 0);
    EXPECT_EQ(grp_head, nullptr);
    colours.clear();
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_FALSE(s->solid_flags & SOL_AUXILIARY) << s->colour;
        colours.push_back(s->colour);
    }
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{1, 4}));
}

TEST_F(Solids, EmptyGroupsAndDeadAssembliesAreNotSaved)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    add_group(1, GRP_COPIES, "");   // no member
    SolidGroup* link = add_group(2, GRP_LINK, "");
    grp_add_solid(a, link, 0, 1, 1);
    grp_solid_leave_all(a, 0, 1);   // its only member excluded
    link_mode = 1;
    std::string file = path("dead.dwb");
    ASSERT_EQ(save(file), 1);
    EXPECT_EQ(link_mode, 1);   // kept in the model
    for (SolidGroup* g = grp_head; g; g = g->next) EXPECT_EQ(g->state_flags, 0);
    ASSERT_EQ(open(file), 1);
    EXPECT_EQ(grp_head, nullptr);
    EXPECT_EQ(link_mode, 0);
}

// Groups read are numbered anew, newest first, from 1 on loading; the
// number after the last one given is the last number.
TEST_F(Solids, GroupsAreNumberedAnewAndTheirEntriesComeBackPaired)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    SolidRecord* b = add_extrusion(20, 2, 2);
    SolidRecord* c = add_extrusion(40, 3, 3);
    SolidGroup* lone = add_group(9, GRP_COPIES, "Id");   // one member: purged on opening
    grp_add_solid(c, lone, 0, 1, 1);
    SolidGroup* copies = add_group(4, GRP_COPIES, "Id");
    grp_add_solid(a, copies, 0, 1, 1);
    grp_add_solid(b, copies, 0, 1, 1);
    SolidGroup* named = add_group(7, GRP_NAMED, "Bolts");
    grp_add_solid(a, named, 0, 1, 1);
    grp_add_solid(c, named, 0, 1, 1);
    grp_last_number = 12;
    std::string file = path("numbers.dwb");
    ASSERT_EQ(save(file), 1);
    ASSERT_EQ(open(file), 1);
    std::vector<int32_t> numbers;
    for (SolidGroup* g = grp_tail; g; g = g->prev) numbers.push_back(g->number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(grp_last_number, 3);
    for (SolidGroup* g = grp_head; g; g = g->next) {
        EXPECT_EQ(g->member_count, 2) << g->number;
        for (GroupMember* m = g->members; m; m = m->next) {
            ASSERT_NE(m->membership, nullptr);
            EXPECT_EQ(m->membership->member, m);
            EXPECT_EQ(m->membership->group, g);
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        int n = 0;
        for (GroupMembership* ms = s->groups; ms; ms = ms->next) {
            ++n;
            EXPECT_EQ(ms->group_number, ms->group->number) << s->colour;
        }
        EXPECT_EQ(s->group_count, n) << s->colour;
    }
}

TEST_F(Solids, ALinkWhoseOnlyMemberIsExcludedFollowsItsLiveCopy)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    SolidRecord* b = add_extrusion(20, 2, 2);
    SolidGroup* copies = add_group(3, GRP_COPIES, "Id");
    grp_add_solid(a, copies, 0, 1, 1);
    grp_add_solid(b, copies, 0, 1, 1);
    SolidGroup* link = add_group(5, GRP_LINK, "Ass");
    link->link = (LinkRecord*)calloc(1, sizeof(LinkRecord));
    std::snprintf(link->link->file_name, 180, "C:\\parts\\pin.dwb");
    grp_add_solid(a, link, 0, 1, 1);
    grp_solid_leave_all(a, 0, 1);   // a is deleted, kept for undo
    link_mode = 1;
    std::string file = path("link_copy.dwb");
    ASSERT_EQ(save(file), 1);
    ASSERT_EQ(link->member_count, 1);
    EXPECT_EQ(link->members->solid, b);
    EXPECT_EQ(b->group_count, 2);
    ASSERT_EQ(open(file), 1);
    EXPECT_EQ(link_mode, 1);
    SolidGroup* read = grp_head;
    while (read && !(read->kind & GRP_LINK)) read = read->next;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->member_count, 1);
    EXPECT_EQ(read->members->solid->colour, 2);
    EXPECT_TRUE(read->members->solid->group_flags & SOL_GRP_MEMBER);
}

TEST_F(Solids, PartDrawingsReadTheirSectionAlone)
{
    build_model();
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 1;   // a part file holds the selection
    std::string part = path("part3d.dwb");
    ASSERT_EQ(dwb_write(DWB_WRITE_3D_ONLY, part.c_str(), 0, 0), 1);
    // Opened as a drawing it shows no entity and all its solids; the model
    // alone replaces the current one alike.
    ASSERT_EQ(open(part), 1);
    EXPECT_EQ(ent_list_head, nullptr);
    std::string whole = sorted_dump();
    EXPECT_NE(whole.find("attr 2 0 Mass = 2.5"), std::string::npos);
    reset_drawing();
    add_extrusion(0, 33, 1);
    ASSERT_EQ(dwb_load_3d_only(part.c_str()), 0);
    EXPECT_EQ(sorted_dump(), whole);

    // Its big-endian twin reads alike.
    std::string big = path("part3d_big.dwb");
    put_bytes(big, part_file_big_endian(file_bytes(part)));
    reset_drawing();
    ASSERT_EQ(open(big), 1);
    EXPECT_EQ(sorted_dump(), whole);
    reset_drawing();
    ASSERT_EQ(dwb_load_3d_only(big.c_str()), 0);
    EXPECT_EQ(sorted_dump(), whole);

    // An unreadable or damaged file keeps the model and says so.
    std::vector<uint8_t> cut = file_bytes(part);
    cut.resize(cut.size() - 300);
    std::string bad = path("part3d_cut.dwb");
    put_bytes(bad, cut);
    for (const std::string& name : {bad, path("no_such_part.dwb")}) {
        shown().clear();
        EXPECT_EQ(dwb_load_3d_only(name.c_str()), 0);
        EXPECT_EQ(sorted_dump(), whole);
        char text[600];
        std::snprintf(text, sizeof text, msg_text(MSG(1720)), name.c_str());
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0], text);
    }

    // The 2D part read over reports the units.
    for (int units : {1, 0}) {
        drw_header[DRW_HDR_UNITS] = (int16_t)units;
        ASSERT_EQ(save(part), 1);
        DwbReader r;
        ASSERT_EQ(dwb_open_read(&r, part.c_str()), 1);
        int has_3d = 0;
        EXPECT_EQ(dwb_skip_2d_part(&r, &has_3d, 0), units == 0 ? 1 : 0);
        EXPECT_EQ(has_3d, 1);
        dwb_close_read(&r);
    }
    drw_header[DRW_HDR_UNITS] = 1;
}

// Cut at every byte of its section and flipped at random bytes there: the
// file is refused with its message and the drawing kept, or opened and
// saved again; never a crash or a hang.
TEST_F(Solids, DamagedSectionsAreRefusedOrReadSafely)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    SolidRecord* b = add_extrusion(20, 2, 2);
    link_to(b, b, a, 1, 1);
    add_attribute(a, SOL_ATTR_TEXT, "Material", "S235", 0, 0);
    SolidGroup* g = add_group(1, GRP_NAMED, "Bolts");
    grp_add_solid(a, g, 0, 1, 1);
    std::string good = path("sec_whole.dwb");
    ASSERT_EQ(save(good), 1);
    std::vector<uint8_t> base = file_bytes(good);
    size_t section = 0;
    {
        DwbReader r;
        ASSERT_EQ(dwb_open_read(&r, good.c_str()), 1);
        int has_3d = 0;
        ASSERT_GE(dwb_skip_2d_part(&r, &has_3d, 0), 0);
        section = base.size() - (size_t)r.remaining;
        dwb_close_read(&r);
    }
    std::string name = path("sec_damaged.dwb"), resaved = path("sec_resaved.dwb");
    auto message = [&](int n) {
        char t[600];
        std::snprintf(t, sizeof t, msg_text(n), name.c_str());
        return std::string(t);
    };
    int refused = 0, opened = 0;
    auto try_file = [&](const std::vector<uint8_t>& bytes) {
        put_bytes(name, bytes);
        reset_drawing();
        add_extrusion(70, 9, 1);
        std::string before = sorted_dump();
        shown().clear();
        int got = dwb_read(name.c_str(), 0, -1, 0);
        if (got != 1) {
            ++refused;
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_TRUE(shown()[0] == message(MSG(1720)) || shown()[0] == message(MSG(4901))) << shown()[0];
            EXPECT_EQ(sorted_dump(), before);
            return;
        }
        ++opened;
        ASSERT_EQ(save(resaved), 1);
        ASSERT_EQ(open(resaved), 1);
    };
    for (size_t cut = section; cut < base.size(); ++cut) {
        std::vector<uint8_t> b(base.begin(), base.begin() + (long)cut);
        try_file(b);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(opened, 0);   // every cut is refused
    std::mt19937 random(72);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> b = base;
        size_t at = section + random() % (base.size() - section);
        b[at] ^= (uint8_t)(1 + random() % 255);
        try_file(b);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

namespace {

// A section written byte by byte as its version lays it out.
struct Bytes {
    std::vector<uint8_t> b;
    template <class T> void put(T v)
    {
        const uint8_t* p = (const uint8_t*)&v;
        b.insert(b.end(), p, p + sizeof v);
    }
    void i16(int16_t v) { put(v); }
    void i32(int32_t v) { put(v); }
    void f64(double v) { put(v); }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

// The 2D part of an entity-free drawing that announces a 3D section.
std::vector<uint8_t> empty_2d_part()
{
    reset_drawing();
    std::string name = path("old_2d.dwb");
    EXPECT_EQ(dwb_write(DWB_WRITE_3D_ONLY, name.c_str(), 0, 0), 1);
    std::vector<uint8_t> b = file_bytes(name);
    b.resize(b.size() - (6 + 128 + 256 + 4 + 1024 + 128));
    return b;
}

// A rectangle from x as four line entities with profile ids first..first+3.
void rectangle_entities(Bytes* s, double x, int32_t first)
{
    const double p[5][2] = {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}, {x, 0}};
    for (int k = 0; k < 4; ++k) {
        const int16_t head[9] = {ENT_LINE, 1, 1, 0, 0, 2, 0, 4, 0};
        for (int16_t v : head) s->i16(v);
        s->i32(first + k);
        s->i16(2);
        s->i16(2);
        for (double v : {p[k][0], p[k][1], p[k + 1][0], p[k + 1][1]}) s->f64(v);
    }
}

// The contours of a rectangle whose first element has the id first.
void rectangle_contours(Bytes* s, int32_t first)
{
    for (int32_t v : {1, 1, 4, first, 0, 0, 0, 0}) s->i32(v);
}

// A model header with the id counters; a view block whose transform is the
// identity moved by t and whose window is w.
void header_and_view(Bytes* s, int version, int32_t next_id, double tx, const double w[4])
{
    for (int k = 0; k < 32; ++k) s->i32(k == 4 ? next_id : k == 5 ? 1 : k == 6 ? 1 : k == 20 ? 55 : 0);
    double view[32] = {};
    if (version == 2) {
        view[0] = 30;   // the angles about z, y and x, then the translation
        view[1] = 20;
        view[3] = tx;
        std::memcpy(view + 6, w, 4 * sizeof(double));
    } else {
        view[0] = view[4] = view[8] = 1;
        view[9] = tx;
        std::memcpy(view + 12, w, 4 * sizeof(double));
    }
    for (double v : view) s->f64(v);
}

// One solid of the version: an extrusion of the rectangle with profile ids
// from first, own id id, colour colour, in group number group (versions
// 5 to 8); version 8 carries its elements.
void old_solid(Bytes* s, int version, int32_t id, int colour, int32_t group, int32_t first, double x)
{
    if (version <= 3) {
        int16_t h[24] = {};
        h[0] = SOL_KIND_EXTRUDE;
        h[1] = (int16_t)colour;
        h[4] = 8;
        h[5] = 99;   // cleared on reading
        h[10] = 1;
        for (int16_t v : h) s->i16(v);
    } else {
        int32_t h[32] = {};
        h[0] = SOL_KIND_EXTRUDE;
        h[1] = colour;
        h[4] = 8;
        h[5] = version == 8 ? 4 : 77;   // versions before 8 carry no elements
        h[10] = 1;
        h[18] = version >= 5 ? 1 : 0;
        h[24] = version >= 4 ? 1 : 0;
        for (int32_t v : h) s->i32(v);
    }
    for (int k = 0; k < 12; ++k) s->f64(k % 4 == 0 ? 1 : 0);
    double profile[10] = {0, 0, 10, 0, 8, 0, 0, 0, 0, 0};
    for (int k = 0; k < (version <= 3 ? 8 : 10); ++k) s->f64(profile[k]);
    if (version >= 5) s->i32(group);
    if (version >= 4) s->f64(2.5);
    s->i32(id);
    s->i32(0);
    s->i32(0);
    rectangle_contours(s, version == 8 ? 0 : first);
    if (version == 8) {
        const double p[5][2] = {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}, {x, 0}};
        for (int k = 0; k < 4; ++k) {
            s->i32(PROF_POLYLINE);
            s->i32(k);
            s->i16(2);
            for (double v : {p[k][0], p[k][1], p[k + 1][0], p[k + 1][1]}) s->f64(v);
        }
    }
}

// A drawing file whose 3D section is of the version: two solids (ids 7
// and 40) and, from version 5 on, a named group "Bolts" holding the first.
std::string old_file(int version, const char* name, double tx = 0)
{
    Bytes s;
    s.b = empty_2d_part();
    s.i16(32);
    s.i16(32);
    s.i16((int16_t)version);
    const double window[4] = {-30, -20, 30, 20};
    header_and_view(&s, version, 41, tx, window);
    if (version >= 5) {
        s.i32(4);
        char group[120] = "Bolts";
        s.b.insert(s.b.end(), group, group + 120);
        s.b.push_back(0);
        s.b.push_back(GRP_NAMED);
        s.i32(0);
    }
    if (version >= 4)
        for (int k = 0; k < 128; ++k) s.f64(k == 20 ? 4.5 : 0);
    if (version < 8) {
        rectangle_entities(&s, 0, 10);
        rectangle_entities(&s, 20, 20);
        s.zeros(18);
    }
    old_solid(&s, version, 7, 3, 4, 10, 0);
    old_solid(&s, version, 40, 4, 0, 20, 20);
    s.zeros(version <= 3 ? 48 : 128);
    std::string file = path(name);
    put_bytes(file, s.b);
    return file;
}

int section_version(const std::string& name)
{
    std::vector<uint8_t> b = file_bytes(name);
    DwbReader r;
    EXPECT_EQ(dwb_open_read(&r, name.c_str()), 1);
    int has_3d = 0;
    dwb_skip_2d_part(&r, &has_3d, 0);
    size_t at = b.size() - (size_t)r.remaining;
    dwb_close_read(&r);
    return (int16_t)(b[at + 4] | b[at + 5] << 8);
}

} // namespace

TEST_F(Solids, OlderVersionsOpenLikeTheirVersionEightTwinAndSaveAsEight)
{
    std::string twin = old_file(8, "v8.dwb");
    ASSERT_EQ(open(twin), 1);
    std::string expect = sorted_dump();
    ASSERT_NE(expect.find("3dgroup 1 1 0 Bolts"), std::string::npos);   // the file had 4: numbered anew
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE(version);
        std::string file = old_file(version, ("v" + std::to_string(version) + ".dwb").c_str());
        ASSERT_EQ(open(file), 1);
        EXPECT_EQ(sorted_dump(), expect);
        EXPECT_EQ(sol_next_id, 3);
        EXPECT_EQ(v3d_stored_views[1].xf.m[4], 4.5);
        EXPECT_EQ(dwb_3d_head[20], 55);
        std::string again = path("v_again.dwb");
        ASSERT_EQ(save(again), 1);
        EXPECT_EQ(section_version(again), 8);
        ASSERT_EQ(open(again), 1);
        ASSERT_EQ(save(again), 1);
        ASSERT_EQ(open(again), 1);
        EXPECT_EQ(sorted_dump(), expect);
    }
    // Versions 2 to 4 carry no groups: the same solids without them.
    std::string no_groups;
    {
        std::istringstream in(expect);
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("3dgroup", 0) == 0) continue;
            size_t g = l.find("| 1 |");   // the membership of the first solid
            if (g != std::string::npos) l.replace(g, 5, "| |");
            no_groups += l + "\n";
        }
    }
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        std::string file = old_file(version, ("v" + std::to_string(version) + ".dwb").c_str());
        ASSERT_EQ(open(file), 1);
        std::string got = sorted_dump();
        if (version == 4) {
            EXPECT_EQ(got, no_groups);
            EXPECT_EQ(v3d_stored_views[1].xf.m[4], 4.5);
        } else {
            // No primitive values before version 4.
            std::string without = no_groups;
            for (size_t at; (at = without.find("| 2.5 |")) != std::string::npos;) without.replace(at, 7, "| |");
            EXPECT_EQ(got, without);
            for (const V3dStoredView& v : v3d_stored_views) EXPECT_EQ(v.window[1], 0);
        }
        EXPECT_EQ(grp_head, nullptr);
        EXPECT_EQ(sol_next_id, 3);
        EXPECT_EQ(v3d_window[2], 30);
        std::string again = path("v_again.dwb");
        ASSERT_EQ(save(again), 1);
        EXPECT_EQ(section_version(again), 8);
    }
    // Version 2 keeps its view as angles.
    old_file(2, "v2.dwb", 3);
    ASSERT_EQ(open(path("v2.dwb")), 1);
    ViewAngles angles = {30, 20, 0, {3, 0, 0}};
    Transform3D xf;
    sol_xf_from_angles(&angles, &xf);
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(v3d_view_xf.m[k], xf.m[k]) << k;
    EXPECT_DOUBLE_EQ(v3d_view_xf.t.x, xf.t.x);
}

TEST_F(Solids, MergingAnOldDrawingShiftsItsSolidsByTheViewsAndSelectsThem)
{
    std::string file = old_file(3, "v3_merge.dwb", 5);
    add_extrusion(50, 1, 1);
    sol_next_id = 2;
    v3d_view_xf = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0}};
    ASSERT_EQ(dwb_merge_file(file.c_str(), 0), 0);
    int added = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (s->colour == 1) continue;
        ++added;
        EXPECT_EQ(s->placement.t.x, 4);
        EXPECT_EQ(s->selected, 1);
        EXPECT_GE(s->id, 4);
        // The profile elements, numbered from 0, and the contours agree.
        ASSERT_NE(s->profile_elems, nullptr);
        EXPECT_EQ(s->contours[3], 0);
        int n = 0;
        for (ProfileElement* e = s->profile_elems; e; e = e->next) EXPECT_EQ(e->id, 3 - n++);
        EXPECT_EQ(n, 4);
    }
    EXPECT_EQ(added, 2);
    EXPECT_EQ(v3d_view_xf.t.x, 1);   // the model's own view stays
}

TEST_F(Solids, EveryVersionMerges)
{
    for (int version = 2; version <= 8; ++version) {
        SCOPED_TRACE(version);
        std::string file = old_file(version, "merge_any.dwb");
        reset_drawing();
        add_extrusion(50, 1, 1);
        sol_next_id = 2;
        ASSERT_EQ(dwb_merge_file(file.c_str(), 0), 0);
        int n = 0;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            ++n;
            if (s->colour != 1) {
                EXPECT_EQ(s->selected, 1);
                EXPECT_NE(s->profile_elems, nullptr);
            }
        }
        EXPECT_EQ(n, 3);
    }
}

// A drawing merged into a model whose counters (of ids, combinations and
// group numbers) stand at the largest number, as a damaged file can leave
// them: the numbers stay there, none runs over into the negative.
TEST_F(Solids, MergingIntoCountersAtTheLargestNumberStaysAtIt)
{
    std::string file = old_file(8, "merge_largest.dwb");
    reset_drawing();
    add_extrusion(50, 1, 1);
    sol_next_id = sol_next_combo = grp_last_number = INT32_MAX;
    ASSERT_EQ(dwb_merge_file(file.c_str(), 0), 0);
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next, ++n) EXPECT_GT(s->id, 0) << s->colour;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(sol_next_id, INT32_MAX);
    EXPECT_EQ(sol_next_combo, INT32_MAX);
    EXPECT_EQ(grp_last_number, INT32_MAX);
}

// A backup keeps the changed mark of a solid and writes no linked part
// back; a save of an assembly does.  The part-definition section of a linked
// part holds only its solids and the groups marked for write-back, and its
// end record says so.
TEST_F(Solids, BackupsAndLinkedPartSections)
{
    static int saved_parts;
    saved_parts = 0;
    static SolidRecord* a;
    static bool written;
    a = add_extrusion(0, 1, 1);
    written = true;
    // A write-back that succeeds takes the change mark off before the
    // solid is saved; one that fails leaves it, and the mark is saved.
    dwb_3d_link_host.save_parts = [] {
        ++saved_parts;
        if (written) a->group_flags &= ~SOL_GRP_CHANGED;
    };
    a->group_flags |= SOL_GRP_CHANGED;
    SolidRecord* b = add_extrusion(20, 2, 2);
    b->group_flags |= SOL_GRP_PART_DEFINITION;
    SolidGroup* link = add_group(2, GRP_LINK, "");
    grp_add_solid(a, link, 0, 1, 1);
    SolidGroup* part = add_group(1, GRP_PART, "");
    part->state_flags |= GRP_WRITE_BACK;
    grp_add_solid(b, part, 0, 1, 1);
    link_mode = 1;
    std::string file = path("assembly.dwb");
    ASSERT_EQ(dwb_write(DWB_WRITE_BACKUP, file.c_str(), 0, 0), 1);
    EXPECT_EQ(saved_parts, 0);
    auto heads = stored_heads(file);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1][DWB_SH_GROUP_FLAGS], SOL_GRP_CHANGED);   // the oldest is written last
    ASSERT_EQ(save(file), 1);
    EXPECT_EQ(saved_parts, 1);
    EXPECT_EQ(stored_heads(file)[1][DWB_SH_GROUP_FLAGS], 0);
    written = false;
    a->group_flags |= SOL_GRP_CHANGED;
    ASSERT_EQ(save(file), 1);
    EXPECT_EQ(saved_parts, 2);
    EXPECT_EQ(stored_heads(file)[1][DWB_SH_GROUP_FLAGS], SOL_GRP_CHANGED);
    a->group_flags &= ~SOL_GRP_CHANGED;

    ASSERT_EQ(dwb_write(DWB_WRITE_3D_ONLY | DWB_WRITE_LINK_PART, file.c_str(), 0, 0), 1);
    EXPECT_EQ(saved_parts, 2);
    heads = stored_heads(file);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0][1], 2);
    struct Seen {
        std::vector<int> kinds;
        int32_t end_word = 0;
    } seen;
    DwbReader r;
    ASSERT_EQ(dwb_open_read(&r, file.c_str()), 1);
    int has_3d = 0;
    dwb_skip_2d_part(&r, &has_3d, 0);
    Dwb3dSink sink = {};
    sink.ctx = &seen;
    sink.group = [](void* ctx, const Dwb3dGroup* g) { ((Seen*)ctx)->kinds.push_back(g->kind); };
    sink.end = [](void* ctx, const int32_t e[32]) { ((Seen*)ctx)->end_word = e[30]; };
    int version = 0;
    EXPECT_EQ(dwb_walk_3d(&r, &sink, &version), DWB_SEC_OK);
    dwb_close_read(&r);
    EXPECT_EQ(seen.kinds, (std::vector<int>{GRP_PART}));
    EXPECT_EQ(seen.end_word, DWB_END_NEW_PART);
    dwb_3d_link_host = {};
}

TEST_F(Solids, LoadingStartsAFreshUndoJournalAndViewHistory)
{
    SolidRecord* a = add_extrusion(0, 1, 1);
    sol_undo_record(1, UNDO_COLOUR, a);
    v3d_history_push(2);
    v3d_window[2] = 99;
    v3d_history_push(1);
    std::string file = path("history.dwb");
    ASSERT_EQ(save(file), 1);
    ASSERT_EQ(open(file), 1);
    ASSERT_NE(v3d_history, nullptr);
    EXPECT_EQ(v3d_history->older, nullptr);
    EXPECT_EQ(v3d_history->window[2], v3d_window[2]);
    ASSERT_NE(sol_undo_list, nullptr);
    EXPECT_EQ(sol_undo_list->kind, 0);   // only the bottom entry
    EXPECT_EQ(sol_undo_list->older, nullptr);
}

// 3D part files: the selection written with the groups that hold it and
// without part definitions, merged only when its units match and it reads
// whole, and taken out again with its groups when the placement is cancelled.
namespace {

// The groups of the model, newest first: "kind:name:member colours".
std::string groups()
{
    std::string out;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        out += std::to_string(g->kind) + ":" + g->name + ":";
        for (GroupMember* m = g->members; m; m = m->next) out += std::to_string(m->solid ? m->solid->colour : -1) + ",";
        out += " ";
    }
    return out;
}

int solid_count()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) ++n;
    return n;
}

} // namespace

TEST_F(Solids, PartFileHoldsTheSelectionWithItsNamedGroupsAndWithoutPartDefinitions)
{
    SolidRecord* a = add_extrusion(0, 11, 1);
    SolidRecord* b = add_extrusion(20, 12, 2);
    SolidGroup* part = add_group(1, GRP_PART, "Bracket");
    grp_add_solid(a, part, 0, 1, 1);
    SolidGroup* named = add_group(2, GRP_NAMED, "Holders");
    grp_add_solid(a, named, 0, 1, 1);
    SolidGroup* other = add_group(3, GRP_NAMED, "Others");
    grp_add_solid(b, other, 0, 1, 1);
    link_mode = 2;
    a->selected = 1;
    std::string file = path("part_selection.dwb");
    ASSERT_EQ(file_write_solids(file.c_str()), 1);

    // The model is as it was.
    EXPECT_EQ(link_mode, 2);
    for (SolidGroup* g = grp_head; g; g = g->next) EXPECT_EQ(g->state_flags, 0) << g->name;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        for (GroupMembership* m = s->groups; m; m = m->next) EXPECT_EQ(m->state, 0) << m->group->name;

    // The file holds the selected solid and its named group only.
    reset_drawing();
    link_mode = 0;
    ASSERT_EQ(file_merge_part(file.c_str()), 1);
    EXPECT_EQ(solid_count(), 1);
    ASSERT_NE(sol_list_head, nullptr);
    EXPECT_EQ(sol_list_head->colour, 11);
    EXPECT_EQ(groups(), "1:Holders:11, ");
    EXPECT_EQ(link_mode, 0);
    EXPECT_TRUE(shown().empty());

    // Opened as a drawing it shows no entity and the solid.
    reset_drawing();
    ASSERT_EQ(open(file), 1);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(solid_count(), 1);
}

TEST_F(Solids, PartFileIsMergedOnlyWhenItsUnitsMatchAndItReadsWhole)
{
    SolidRecord* a = add_extrusion(0, 11, 1);
    a->selected = 1;
    std::string inch = path("part_inch.dwb"), mm = path("part_mm.dwb"), none = path("part_none.dwb");
    drw_header[DRW_HDR_UNITS] = 0;
    ASSERT_EQ(file_write_solids(inch.c_str()), 1);
    drw_header[DRW_HDR_UNITS] = 1;
    ASSERT_EQ(file_write_solids(mm.c_str()), 1);
    a->selected = 0;
    ASSERT_EQ(file_write_solids(none.c_str()), 1);
    std::vector<uint8_t> cut = file_bytes(mm);
    cut.resize(cut.size() - 200);
    std::string damaged = path("part_cut.dwb");
    put_bytes(damaged, cut);
    std::string text_file = path("part_text.dwb");
    put_bytes(text_file, std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'});

    struct Case {
        std::string file;
        int message;
    } cases[] = {
        {inch, MSG(6459)}, {damaged, MSG(1720)}, {none, MSG(4182)}, {text_file, MSG(1157)},
    };
    for (const Case& c : cases) {
        reset_drawing();
        add_extrusion(50, 1, 1);
        shown().clear();
        EXPECT_EQ(file_merge_part(c.file.c_str()), 0) << c.file;
        EXPECT_EQ(solid_count(), 1) << c.file;
        ASSERT_EQ(shown().size(), 1u) << c.file;
        char text[600];
        std::snprintf(text, sizeof text, msg_text(c.message), c.file.c_str());
        EXPECT_EQ(shown()[0], text) << c.file;
    }
    // The same inch file goes into an inch drawing.
    reset_drawing();
    drw_header[DRW_HDR_UNITS] = 0;
    EXPECT_EQ(file_merge_part(inch.c_str()), 1);
    drw_header[DRW_HDR_UNITS] = 1;
}

TEST_F(Solids, PartFileInsertionCancelledTakesOutTheSolidsAndTheGroupsThatCameWithThem)
{
    SolidRecord* a = add_extrusion(0, 11, 1);
    SolidGroup* named = add_group(1, GRP_NAMED, "Holders");
    grp_add_solid(a, named, 0, 1, 1);
    SolidGroup* copies = add_group(2, GRP_COPIES, "");
    SolidRecord* b = add_extrusion(20, 12, 2);
    grp_add_solid(a, copies, 0, 1, 1);
    grp_add_solid(b, copies, 0, 1, 1);
    a->selected = b->selected = 1;
    std::string file = path("part_cancel.dwb");
    ASSERT_EQ(file_write_solids(file.c_str()), 1);

    reset_drawing();
    SolidRecord* own = add_extrusion(50, 1, 1);
    SolidGroup* own_group = add_group(1, GRP_NAMED, "Own");
    grp_add_solid(own, own_group, 0, 1, 1);
    std::string before = groups();
    SolidGroup* old_groups = grp_head;
    SolidRecord* old_solids = sol_list_head;
    ASSERT_EQ(file_merge_part(file.c_str()), 1);
    EXPECT_EQ(solid_count(), 3);
    EXPECT_NE(groups(), before);
    link_mode = 1;
    file_drop_inserted(old_groups, old_solids, 0);
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(solid_count(), 1);
    EXPECT_EQ(sol_list_head, own);
    EXPECT_EQ(link_mode, 0);
}

// A rounding tool without links is not kept on reading; one flagged as
// auxiliary is freed all the same (it was kept by the store and lost).
// The file is written with the tool's one link and then cut of it.
TEST_F(Solids, ARoundingToolReadWithoutLinksIsFreedWhateverItsFlags)
{
    static int freed;
    sol_host.free_rounding = [](SolidRecord* s) {
        ++freed;
        rounding_free(s);
    };
    for (int32_t flags : {0, (int32_t)SOL_AUXILIARY}) {
        reset_drawing();
        SolidRecord* plain = add_extrusion(0, 1, 1);
        SolidRecord* tool = add_rounding(5, plain);
        tool->links[0].flags &= ~1;   // no point follows the link
        tool->solid_flags |= flags;
        std::string name = path("rounding_unlinked.dwb");
        ASSERT_EQ(save(name), 1);
        std::vector<uint8_t> b = file_bytes(name);
        const int32_t head[2] = {SOL_KIND_ROUNDING + 1, 5};
        auto at = std::search(b.begin(), b.end(), (const uint8_t*)head, (const uint8_t*)(head + 2));
        ASSERT_NE(at, b.end());
        size_t h = (size_t)(at - b.begin());
        auto word = [&](int k) { return (int32_t*)(b.data() + h + 4 * k); };
        ASSERT_EQ(*word(DWB_SH_LINKS), 1);
        size_t links = h + 128 + 12 * 8 + 10 * 8 + 4 * (size_t)*word(DWB_SH_GROUPS) +
                       8 * (size_t)*word(DWB_SH_PARAMS) + 12;
        *word(DWB_SH_LINKS) = 0;
        b.erase(b.begin() + (long)links, b.begin() + (long)links + 12);
        put_bytes(name, b);
        reset_drawing();
        freed = 0;
        ASSERT_EQ(dwb_read(name.c_str(), 0, -1, 0), 1) << flags;
        EXPECT_EQ(freed, 1) << flags;
        EXPECT_EQ(solid_count(), 1) << flags;
        EXPECT_EQ(sol_list_head->id, 1) << flags;
    }
}
