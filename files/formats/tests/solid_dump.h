// The 3D model as the drawing file must carry it, one line a group, solid,
// alternative end, attribute or rounding record, in the order of the file
// (groups oldest first, solids newest first).  The independent decoder
// (files/tests/dwg_decode.py) prints the same lines from the file alone.
#pragma once
#include <cstdio>
#include <sstream>
#include <string>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

namespace dwg_test {

// Turns the groups and solids in memory into text that can be compared line by line. model_dump
// walks the global group list, then the solid list; dump_solid decides which records appear and
// goes into alternative ends, and dump_body writes one record's fields in a fixed order. They
// share one output stream and only read the model. Reals pass through n9, whose nine significant
// digits print 1.0/3 as 0.333333333.
inline std::string n9(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}



// The bars between sections are written even when a section is empty, so values cannot slide into
// the next one.
inline void dump_body(std::ostringstream& o, const SolidRecord* s, const char* what)
{
    o << what << ' ' << s->kind << ' ' << s->colour << ' ' << s->id << ' ' << s->combo << ' ' << s->root_id << " |";
    for (double v : s->placement.m) o << ' ' << n9(v);
    o << ' ' << n9(s->placement.t.x) << ' ' << n9(s->placement.t.y) << ' ' << n9(s->placement.t.z) << " |";
    // Reads ten doubles in a row from ref_point.x on, so the order and layout of profile_params
    // decide what is printed.
    const double* p = &s->profile_params.ref_point.x;
    for (int k = 0; k < 10; ++k) o << ' ' << n9(p[k]);
    o << " |";
    // A linked group gives its current number; without the pointer the number stored in the
    // membership stands in.
    for (const GroupMembership* m = s->groups; m; m = m->next)
        if (!(m->state & GRP_MS_NOT_SAVED)) o << ' ' << (m->group ? m->group->number : m->group_number);
    o << " |";
    for (int k = 0; s->params && k < s->param_count; ++k) o << ' ' << n9(s->params[k]);
    o << " |";
    for (int k = 0; s->links && k < s->link_count; ++k) {
        const OperandLink& l = s->links[k];
        o << ' ' << l.flags << ' ' << l.operand_id << ' ' << l.word3;
        if (l.flags & 1) o << ' ' << n9(l.point.x) << ' ' << n9(l.point.y) << ' ' << n9(l.point.z);
        o << ';';
    }
    o << " |";
    for (int k = 0; s->contours && k < s->contour_len; ++k) o << ' ' << s->contours[k];
    o << " |";
    for (const ProfileElement* e = s->profile_elems; e; e = e->next) {
        o << ' ' << e->kind << ' ' << e->id;
        if (e->kind == PROF_POLYLINE)
            for (int k = 0; e->points && k < e->n_points; ++k) o << ' ' << n9(e->points[k].x) << ' ' << n9(e->points[k].y);
        if (e->kind == PROF_ARC && e->arc)
            o << ' ' << n9(e->arc->cx) << ' ' << n9(e->arc->cy) << ' ' << n9(e->arc->r) << ' ' << n9(e->arc->a0) << ' '
              << n9(e->arc->a1);
        o << ';';
    }
    o << '\n';
    // Kinds 64 to 67 get a second line.
    if (s->kind >= 64 && s->kind <= 67) {
        const RoundingData* g = s->rounding;
        o << "rounding";
        if (g) {
            o << ' ' << g->flags << ' ' << g->n_points << ' ' << g->n_pairs << ' ' << g->n_points2 << ' ' << g->aux1
              << ' ' << g->aux2 << ' ' << g->aux3 << " |";
            for (int k = 0; (g->flags & 1) && k < g->n_points; ++k)
                o << ' ' << n9(g->points[k].x) << ' ' << n9(g->points[k].y) << ' ' << n9(g->points[k].z) << ' '
                  << (int)g->point_bytes[k];
            o << " |";
            // Starts at faces->next, so the list's first node is never printed.
            for (const MeshFace* f = (g->flags & 1) && g->faces ? g->faces->next : nullptr; f; f = f->next) {
                o << ' ' << f->n_vertices;
                if (f->origin) o << " o " << f->origin->solid_a << ' ' << f->origin->solid_b;
                for (int k = 0; k < f->n_vertices; ++k) o << ' ' << f->vertex_index[k];
                o << ';';
            }
            o << " |";
            for (int k = 0; g->records && k < 10 * g->n_records; ++k) o << ' ' << g->records[k];
        } else {
            // Seven zeros and three bars, the same shape as a record whose counts and flags are
            // all zero.
            o << " 0 0 0 0 0 0 0 | | |";
        }
        o << '\n';
    }
}

inline void dump_solid(std::ostringstream& o, const SolidRecord* s, int top)
{
    // Returning here also drops the solid's alternatives and attributes. Bit 0x20 excludes kind
    // 33, for example, but not 64 to 67, where it is clear.
    if ((s->group_flags & SOL_GRP_NOT_SAVED) || (s->kind & 0x20)) return;
    if (s->kind >= 64 && s->kind <= 67 && !(s->links && s->link_count > 0)) return;
    dump_body(o, s, top ? "solid" : "part");
    // Parts of an alternative are dumped with top 0, which keeps them from listing variants or
    // attributes of their own.
    if (top && s->variants) {
        for (int c = 0; c < 2; ++c)
            for (const SolidRecord* alt = s->variants->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr) {
                for (const SolidRecord* p = alt; p; p = p->next_part) dump_solid(o, p, 0);
                // Closes each alternative, even one whose parts were all skipped.
                o << "alt\n";
            }
    }
    // A solid with links whose root is another solid prints no attributes, even with the flag set.
    bool attributes = top && (s->solid_flags & SOL_FL_ATTRIBUTES) && !(s->link_count > 0 && s->root != s);
    for (const SolidAttribute* a = attributes ? s->attributes : nullptr; a; a = a->next) {
        o << "attr " << (int)a->type << ' ' << (int)a->is_name << ' ' << a->name << " = ";
        if (a->type == SOL_ATTR_TEXT) o << (a->text ? a->text : "");
        else if (a->type == SOL_ATTR_INTEGER) o << a->ivalue;
        else o << n9(a->rvalue);
        o << '\n';
    }
}

// The groups and solids of the model.
inline std::string model_dump()
{
    std::ostringstream o;
    for (const SolidGroup* g = grp_tail; g; g = g->prev) {
        if (g->state_flags & GRP_NOT_SAVED) continue;
        o << "3dgroup " << g->number << ' ' << (int)g->kind << ' ' << (int)g->member_flags << ' ' << g->name;
        if ((g->kind & (GRP_LINK | GRP_PART)) && g->link) {
            o << " | " << g->link->first << ' ' << g->link->file_name << ' ' << g->link->drawing_count;
            for (int k = 0; k < g->link->drawing_count; ++k) o << ' ' << g->link->drawings[k];
        }
        if ((g->kind & GRP_MERGED) && g->merge) {
            const MergeRecord* m = g->merge;
            o << " | " << (m->result ? m->result->id : m->result_id) << ' ' << m->state << ' ' << m->flags;
            for (int k = 0; k < 2; ++k)
                if (m->flags >> k & 1) {
                    // Bit k of flags tells whether view k is present: with flags 2 only views[1]
                    // is printed.
                    for (double v : m->views[k].xf.m) o << ' ' << n9(v);
                    o << ' ' << n9(m->views[k].xf.t.x) << ' ' << n9(m->views[k].xf.t.y) << ' ' << n9(m->views[k].xf.t.z);
                    for (double v : m->views[k].window) o << ' ' << n9(v);
                }
        }
        o << '\n';
    }
    for (const SolidRecord* s = sol_list_head; s; s = s->next) dump_solid(o, s, 1);
    return o.str();
}

}  // namespace dwg_test
