// The BLOCKS section of the DXF export: a definition for every top-level
// symbol, arrow line, hatch, dimension, block, anonymous block and group,
// with symbols, arrows, hatches and dimensions taken apart into lines, arcs
// and texts.  A block's definition holds its members; members that are
// symbols, arrows, hatches or blocks become INSERTs of nested definitions,
// which later passes over the same span define, as deep as the nesting
// goes.  The references of one pass and the definitions of the next are
// numbered from the same value and meet the same members in the same order,
// so every nested INSERT finds its definition.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "files/exchange/dxf_writer.h"
#include "files/exchange/exchange_elements.h"
#include "model2d/ent_store.h"

namespace {

DxfOut& out() { return dxf_run->out; }

int clamp_count(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

// LINE entities through n points (x, y pairs) in the layer, colour and line
// type of attrs.
void line_segments(const EntityRecord* attrs, const double* p, int n)
{
    for (int i = 0; i + 1 < n; i++) {
        dxf_entity_head("LINE", attrs, 1);
        out().point(" 10", " 20", p[2 * i], p[2 * i + 1]);
        out().point(" 11", " 21", p[2 * i + 2], p[2 * i + 3]);
    }
}

// The open V of the arrowheads: (s, 0.176 s), (0, 0), (s, -0.176 s) turned
// by angle and moved to the tip.
void open_v(const EntityRecord* attrs, double tx, double ty, double angle, double s)
{
    double c = std::cos(angle), sn = std::sin(angle);
    double p[6] = {s, 0.176 * s, 0, 0, s, -0.176 * s};
    for (int i = 0; i < 3; i++) {
        double x = p[2 * i], y = p[2 * i + 1];
        p[2 * i] = tx + x * c - y * sn;
        p[2 * i + 1] = ty + x * sn + y * c;
    }
    line_segments(attrs, p, 3);
}

// An arrowhead at point `at` opening towards point `toward`.
void arrowhead(const EntityRecord* attrs, const double* at, const double* toward, double s)
{
    double dx = toward[0] - at[0], dy = toward[1] - at[1];
    double angle = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
    open_v(attrs, at[0], at[1], angle, s);
}

// Work records of the decompositions.
EntityRecord* work()
{
    static EntityRecord w;
    return &w;
}

void arc_record(EntityRecord* w, const EntityRecord* from, const double* r)
{
    dxf_work_record(w, from, ENT_ARC);
    std::memcpy(w->reals, r, 5 * sizeof(double));
    w->n_reals = 5;
}

// A one-line text record: text at (x, y) with height, rotation, oblique
// angle and width factor.
void text_record(EntityRecord* w, const EntityRecord* from, const char* text, double x, double y, double h,
                 double rot, double obl, double width, int font = 0)
{
    dxf_work_record(w, from, ENT_TEXT);
    size_t n = std::strlen(text);
    if (n > ENT_MAX_TEXT - 2) n = ENT_MAX_TEXT - 2;
    std::memcpy(w->text, text, n);
    w->text[n] = 0;
    w->n_text = (int16_t)(n + 1);
    w->ints[0] = 0;
    w->ints[1] = 1;
    w->ints[2] = (int16_t)(n + 1);
    w->ints[3] = (int16_t)font;
    w->n_ints = 4;
    double r[9] = {x, y, h, rot, obl, width, 0, x, y};
    std::memcpy(w->reals, r, sizeof r);
    w->n_reals = 9;
}

// An arrow line of n points with arrowhead code and the two sizes.
void arrow_parts(const EntityRecord* attrs, const double* p, int n, int code, double s0, double s1)
{
    if (n < 2) return;
    line_segments(attrs, p, n);
    if (code % 10 != 0) arrowhead(attrs, p + 2 * (n - 1), p + 2 * (n - 2), 1.25 * s1);
    if (code > 10) arrowhead(attrs, p, p + 2, 1.25 * s0);
}

void segment_pairs(const EntityRecord* e, const double* p, int n)
{
    DxfOut& o = out();
    const DxfRun::Layer& l = dxf_run->layer_of(e->level);
    // One colour group: by block, or the segment's own colour where it is
    // not its level's.
    for (int i = 0; i + 1 < n; i += 2) {
        o.str("  0", "LINE");
        o.str("  8", l.name);
        o.int6(" 62", e->colour != l.colour ? dxf_colour(e->colour) : 0);
        if (e->line_type != l.line_type) o.str("  6", dxf_ltype_name(e->line_type));
        o.point(" 10", " 20", p[2 * i], p[2 * i + 1]);
        o.point(" 11", " 21", p[2 * i + 2], p[2 * i + 3]);
    }
}

}  // namespace

// ------------------------------------------------------------ contents

void dxf_block_begin(int level)
{
    out().str("  0", "BLOCK");
    out().str("  8", dxf_level_name(level));
    out().line("  2");
}

void dxf_block_end(int level)
{
    out().str("  0", "ENDBLK");
    out().str("  8", dxf_level_name(level));
}

void dxf_write_segments(const EntityRecord* e)
{
    segment_pairs(e, e->reals, clamp_count(dxf_int(e, 0), dxf_reals_count(e) / 2));
}

void dxf_write_arrow(const EntityRecord* e)
{
    int n = clamp_count(dxf_int(e, 0), dxf_reals_count(e) / 2);
    arrow_parts(e, e->reals, n, dxf_int(e, 1), dxf_real(e, 2 * n), dxf_real(e, 2 * n + 1));
}

void dxf_write_symbol_elems(const EntityRecord* e)
{
    int ni = clamp_count(e->n_ints, ENT_MAX_INTS), nr = dxf_reals_count(e);
    int rp = 2 * dxf_int(e, 0) + 2;
    if (rp < 0) return;
    int own = dxf_int(e, 3) == 4 && dxf_int(e, 4) == -1;
    EntityRecord attrs;
    dxf_work_record(&attrs, e, ENT_LINE);
    if (!own && dxf_int(e, 3) == 4) attrs.line_type = (int16_t)dxf_int(e, 4);
    int text_no = 1;   // the element texts follow the symbol's name
    char text[ENT_MAX_TEXT + 1];
    EntityRecord* w = work();
    for (int k = 3; k < ni;) {
        int kind = e->ints[k++];
        if (kind == 0) break;
        int ops = kind == 1 || kind == 5 ? 2 : (kind == 3 || kind == 4 || kind == 6 || kind == 10) ? 1 : 0;
        if (k + ops > ni) break;
        const int16_t* op = e->ints + k;
        k += ops;
        if (kind == 10) text_no++;
        if (kind != 1 && kind != 2 && kind != 3 && kind != 5 && kind != 6) continue;
        EntityRecord pen = attrs;
        if (own) {
            if (k + 2 > ni) break;
            pen.colour = e->ints[k];
            pen.line_type = e->ints[k + 1];
            k += 2;
        }
        int need = kind == 2 ? 5 : kind == 3 ? 6 : kind == 5 ? 2 * op[0] + 2 : 2 * op[0];
        if (need < 0 || rp + need > nr) break;
        const double* r = e->reals + rp;
        rp += need;
        switch (kind) {
        case 1:
            dxf_work_record(w, &pen, ENT_LINE);
            std::memcpy(w->reals, r, (size_t)need * sizeof(double));
            w->n_reals = (int16_t)need;
            w->ints[0] = op[0];
            w->ints[1] = op[1];
            w->n_ints = 2;
            dxf_write_line(w);
            break;
        case 2:
            arc_record(w, &pen, r);
            dxf_write_arc(w);
            break;
        case 3:
            dxf_text_string(e, text_no++, text);
            text_record(w, &pen, text, r[0], r[1], r[2], r[3], r[4], r[5]);
            dxf_write_text(w);
            break;
        case 5: arrow_parts(&pen, r, op[0], op[1], r[2 * op[0]], r[2 * op[0] + 1]); break;
        default: segment_pairs(&pen, r, op[0]); break;
        }
    }
}

void dxf_write_dim_elems(const EntityRecord* e)
{
    int nr = dxf_reals_count(e);
    int texts = dxf_int(e, 1);
    double a = 1.25 * dxf_real(e, 2);
    EntityRecord* w = work();
    exchange_dim_elements(e, 2 * texts + 7, [&](int code, const double* r, int n) {
        switch (code) {
        case 1: line_segments(e, r, 2); break;
        case 2: line_segments(e, r, 3); break;
        case 3: arrow_parts(e, r, 2, 3, a, a); break;
        case 4: arrow_parts(e, r, 3, 3, a, a); break;
        case 5: arrow_parts(e, r, 2, 303, a, a); break;
        case 6:
        case 7: {
            arc_record(w, e, r);
            dxf_write_arc(w);
            double deg = code == 6 ? r[4] : r[3];
            double rad = deg * 0.017453292519943295, radius = std::fabs(r[2]);
            double turn = code == 6 ? rad - 1.5707963 : rad + 1.5707963;
            open_v(e, r[0] + radius * std::cos(rad), r[1] + radius * std::sin(rad), turn, a);
            break;
        }
        case 8: line_segments(e, r, n); break;
        case 9:
            arc_record(w, e, r);
            dxf_write_arc(w);
            break;
        default: break;   // reference points and values: nothing drawn
        }
    });
    char text[ENT_MAX_TEXT + 1];
    for (int i = 0; i < texts && 8 + 2 * i < nr; i++) {
        if (!dxf_text_string(e, i, text)) break;
        double h = dxf_real(e, 2) * (i > 0 ? 0.5 : 1.0);
        text_record(w, e, text, e->reals[7 + 2 * i], e->reals[8 + 2 * i], h, dxf_real(e, 3), dxf_real(e, 4),
                    dxf_real(e, 5), dxf_int(e, 3));
        dxf_write_text(w);
    }
}

// ------------------------------------------------------------ the walk

namespace {

enum : uint8_t { WRITTEN = 1, REFERENCED = 2 };

struct BlockWalk {
    DxfCounters c;
    int pass = 0;
    int open = 0, open_level = 0;
    int remain = 0;
    int window = 0, window_len = 0;
    EntityNode* window_head = nullptr;
    int nested_refs = 0;
    int ref_no = 0, def_no = 0, pass_start = 0;
    // Marks matter only inside the span of the top-level block being
    // defined, the only stretch the walk meets twice: they are kept while a
    // span is walked and forgotten after it.
    std::unordered_map<const EntityNode*, uint8_t> marks;
    EntityRecord e;

    int has(const EntityNode* n, uint8_t bits)
    {
        if (window <= 0) return 0;
        auto it = marks.find(n);
        return it != marks.end() && (it->second & bits);
    }
    void set(const EntityNode* n, uint8_t bits)
    {
        if (window > 0) marks[n] |= bits;
    }
    void read(const EntityNode* n) { dxf_read_node(&e, n); }

    void close()
    {
        if (!open) return;
        dxf_block_end(open_level);
        open = 0;
    }
    // The next node as a member taken along: counted off remain and window.
    EntityNode* next_member(EntityNode* n)
    {
        EntityNode* m = n->older;
        if (!m) return nullptr;
        if (remain > 0) remain--;
        if (window > 0) window--;
        return m;
    }
    EntityNode* pass_over(EntityNode* n, int count)
    {
        if (open && remain == 1) close();
        for (int i = 0; i < count; i++) {
            EntityNode* m = next_member(n);
            if (!m) break;
            n = m;
        }
        return n;
    }
    // A block or group's members written into the open definition (or the
    // group's own): lines and arcs only.
    EntityNode* write_member_lines(EntityNode* n, int count)
    {
        for (int i = 0; i < count; i++) {
            EntityNode* m = next_member(n);
            if (!m) break;
            n = m;
            set(n, WRITTEN);
            int kind = n->type & ENT_TYPE_MASK;
            if (kind != ENT_LINE && kind != ENT_ARC) continue;
            read(n);
            if (kind == ENT_LINE) dxf_write_line(&e);
            else dxf_write_arc(&e);
        }
        return n;
    }
// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    void nested_insert(EntityNode* n, const char* format, int named)
    {
        set(n, REFERENCED);
        read(n);
        char name[64];
        if (named) dxf_block_name(&e, format, ref_no, name);
        else std::snprintf(name, sizeof name, format, ref_no);
        ref_no++;
        nested_refs = 1;
        dxf_write_insert(&e, n, name);
    }
#pragma GCC diagnostic pop
    void head_fixed(const char* name, const char* flags)
    {
        out().line(name);
        out().str(" 70", flags);
        out().str(" 10", "0.0");
        out().str(" 20", "0.0");
    }
    // form 0 a block, 1 a nested block, 2 a group.
    void head_named(int number, int form)
    {
        static const char* const formats[3] = {"%s_%d", "%s__%d", "%s_lin%d"};
        char name[64], flags[16];
        dxf_block_name(&e, formats[form], number, name);
        out().line(name);
        std::snprintf(flags, sizeof flags, "%5d", dxf_int(&e, 2) > 0 ? 66 : 64);
        out().str(" 70", flags);
        out().point(" 10", " 20", dxf_real(&e, 0), dxf_real(&e, 1));
    }
    int complex_members(const EntityNode* head)
    {
        int count = 0, left = ent_int(head, 1);
        for (const EntityNode* m = head->older; m && left > 0; m = m->older, left--) {
            int kind = m->type & ENT_TYPE_MASK;
            if (kind == ENT_SYMBOL || kind == ENT_ARROW || kind == ENT_HATCH) count++;
            if (kind == ENT_BLOCK) {
                count++;
                for (int skip = ent_int(m, 1); skip > 0 && m->older && left > 1; skip--, left--) m = m->older;
            }
        }
        return count;
    }

    EntityNode* handle(EntityNode* n);
    void simple_complex(EntityNode* n, int kind);
};

void BlockWalk::simple_complex(EntityNode* n, int kind)
{
    if (!open && !has(n, WRITTEN)) {
        read(n);
        char name[64];
        dxf_block_begin(e.level);
        int nested = pass > 0;
        int number = nested ? def_no++ : kind == ENT_HATCH ? c.x++ : kind == ENT_ARROW ? c.arrow++ : c.symbol++;
        if (kind == ENT_SYMBOL) {
            dxf_block_name(&e, nested ? "%s__sym%d" : "%s_sym%d", number, name);
            head_fixed(name, "   64");
            dxf_write_symbol_elems(&e);
        } else if (kind == ENT_ARROW) {
            std::snprintf(name, sizeof name, nested ? "arr__%d" : "arr_%d", number);
            head_fixed(name, "   64");
            dxf_write_arrow(&e);
        } else {
            std::snprintf(name, sizeof name, nested ? "*X__%d" : "*X%d", number);
            head_fixed(name, "   65");
            dxf_write_segments(&e);
        }
        dxf_block_end(e.level);
        set(n, WRITTEN | REFERENCED);
    } else if (!has(n, REFERENCED)) {
        nested_insert(n, kind == ENT_SYMBOL ? "%s__sym%d" : kind == ENT_ARROW ? "arr__%d" : "*X__%d",
                      kind == ENT_SYMBOL);
    }
}

EntityNode* BlockWalk::handle(EntityNode* n)
{
    int kind = n->type & ENT_TYPE_MASK;
    switch (kind) {
    case ENT_LINE:
    case ENT_ARC:
    case ENT_TEXT:
        if (open && !has(n, WRITTEN)) {
            read(n);
            if (kind == ENT_LINE) dxf_write_line(&e);
            else if (kind == ENT_ARC) dxf_write_arc(&e);
            else dxf_write_text(&e);
            set(n, WRITTEN);
        }
        return n;
    case ENT_SYMBOL:
    case ENT_ARROW:
    case ENT_HATCH:
        simple_complex(n, kind);
        return n;
    case ENT_DIMENSION:
        // A dimension inside a block is taken apart into the definition that
        // holds it, so that no later pass gives it a definition of its own.
        if (!has(n, WRITTEN)) {
            if (!open && pass == 0) {
                read(n);
                if (dxf_dim_is_symbol(&e)) {   // written in the ENTITIES section itself
                    set(n, WRITTEN);
                    return n;
                }
                dxf_block_begin(e.level);
                char name[64];
                std::snprintf(name, sizeof name, "*D%d", c.dim++);
                head_fixed(name, "   65");
                dxf_write_dim_elems(&e);
                dxf_block_end(e.level);
            } else if (open) {
                read(n);
                dxf_write_dim_elems(&e);
            }
            set(n, WRITTEN);
        }
        return n;
    case ENT_GROUP: {
        int count = ent_int(n, 1);
        if (!open && !has(n, WRITTEN) && pass == 0) {
            read(n);
            int level = e.level;
            dxf_block_begin(level);
            head_named(c.group++, 2);
            n = write_member_lines(n, count);
            dxf_block_end(level);
            return n;
        }
        if (open && !has(n, WRITTEN)) {
            // A group inside a block: its lines and arcs go into the
            // definition that holds it.
            set(n, WRITTEN);
            return write_member_lines(n, count);
        }
        return pass_over(n, count);
    }
    case ENT_BLOCK: {
        int count = ent_int(n, 1);
        if (ent_int(n, 3) == 1) {
            if (!open && !has(n, WRITTEN)) {
                set(n, WRITTEN | REFERENCED);
                read(n);
                int level = e.level;
                dxf_block_begin(level);
                char name[64];
                std::snprintf(name, sizeof name, pass > 0 ? "*X__%d" : "*X%d", pass > 0 ? def_no++ : c.x++);
                head_fixed(name, "   65");
                for (int i = 0; i < count; i++) {
                    EntityNode* m = next_member(n);
                    if (!m) break;
                    n = m;
                    set(n, WRITTEN | REFERENCED);
                    read(n);
                    dxf_write_segments(&e);
                }
                dxf_block_end(level);
                return n;
            }
            if (!has(n, REFERENCED)) nested_insert(n, "*X__%d", 0);
            return pass_over(n, count);
        }
        if (!open && !has(n, WRITTEN)) {
            read(n);
            if (pass == 0) {
                window = window_len = count + 1;
                window_head = n;
            }
            open = 1;
            open_level = e.level;
            dxf_block_begin(e.level);
            set(n, WRITTEN | REFERENCED);
            head_named(pass == 0 ? c.block++ : def_no++, pass == 0 ? 0 : 1);
            remain = count + 1;
            if (pass == 0) {
                ref_no = pass_start = def_no + complex_members(n);
                nested_refs = 0;
            }
            return n;
        }
        if (!has(n, REFERENCED)) {
            nested_insert(n, "%s__%d", 1);
            return pass_over(n, count);
        }
        return n;
    }
    default: return n;   // points, attributes and the rest: nothing here
    }
}

}  // namespace

void dxf_write_blocks(int mode, double, double)
{
    BlockWalk* w = new BlockWalk;
    int prev_taken = 0;
    for (EntityNode* n = ent_list_head; n;) {
        int taken = mode == 0 || (n->state & ENT_SELECTED) || (prev_taken && (n->type & ENT_MEMBER));
        prev_taken = taken;
        if (taken) n = w->handle(n);
        if (w->open && w->remain <= 1) w->close();
        if (w->window == 1 && w->nested_refs) {
            w->pass++;
            w->def_no = w->pass_start;
            w->pass_start = w->ref_no;
            w->nested_refs = 0;
            w->open = 0;
            w->remain = 0;
            w->window = w->window_len;
            n = w->window_head;
            prev_taken = 0;
            continue;
        }
        if (w->window == 1) w->pass = 0;
        n = n->older;
        if (w->remain > 0) w->remain--;
        if (w->window > 0 && --w->window == 0) w->marks.clear();
    }
    w->close();
    delete w;
}
