/*
 * Resets, converts, writes and reads the tolerance symbol record. One walk over the fields serves
 * both file directions, so they share a single order. Files hold lengths in millimetres whatever
 * the drawing's unit: the writer converts a copy before the walk, the reader converts the record
 * after it. Defaults, preview colours and unit conversions are modes of tol_state_reset, which the
 * file functions call as well.
 */
#include "symbols/tol_state.h"

#include <cstring>
#include <initializer_list>

#include "annotate/text/text_place.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/view_map.h"
#include "symbols/sym_settings.h"
#include "symbols/weld_state.h"

namespace {

// An empty text together with symbol_no 0 makes the geometry leave the compartment out.
void cell_defaults(TolCell& c)
{
    c.text[0] = 0;
    c.symbol_file[0] = 0;
    c.symbol_no = 0;
    c.spare = 1;
}

// Shared by the full defaults and the layout reset, so both give the same look. The margins are
// ratios of the text height, not lengths.
void layout_defaults(TolFrameState* s)
{
    s->margin_v = s->margin_h = 0.3;
    const WeldPen pen = {1, 1, 3};
    s->frame_arrow = {pen, 5.0, 4.0};
    s->frame_leader_pen = s->frame_box_pen = s->frame_symbol_pen = pen;
    s->datum_term = {pen, 5.0, 1.0};
    s->datum_line_pen = s->datum_box_pen = pen;
    s->target_arrow = {pen, 5.0, 1.0};
    s->target_line_pen = s->target_circle_pen = pen;
}

// The five lengths that unit and scale conversions change.
template <class F> void each_length(TolFrameState* s, F f)
{
    // The margins are left out because they are ratios; the anchor, frame and leader coordinates
    // are not converted either. A new length field has to be added here, or it would keep its old
    // unit.
    f(s->text_height);
    f(s->text_a_width);
    f(s->frame_arrow.size);
    f(s->datum_term.size);
    f(s->target_arrow.size);
}

void pen_values(WeldPen& p, auto& v)
{
    v.integer(p.colour);
    v.integer(p.line_type);
    v.integer(p.level);
}

void arrow_values(TolArrowStyle& a, auto& v)
{
    pen_values(a.pen, v);
    v.real(a.size);
    v.real(a.shape);
}

void cell_values(TolCell& c, auto& v)
{
    v.text(c.text, TOL_CELL_TEXT);
    v.text(c.symbol_file, TOL_CELL_FILE);
    v.integer(c.symbol_no);
    v.integer(c.spare);
}

// The 229 values of a tolerance settings file in their order; the cells go
// row by row although the record holds them column by column.
void walk(TolFrameState& s, auto& v)
{
    // The order of the calls is the file format, so moving one makes existing files read into the
    // wrong fields. The count is 9 values up to leader_count, 168 for 42 cells, 8 for the datum
    // cells, 8 for the text style and width, 14 for the frame's arrow and pens and 22 for the
    // datum and target: 229.
    v.comment(MSG(6281));
    v.integer(s.kind);
    v.comment(MSG(6282));
    v.integer(s.leader_mode);
    // leader_count is stored, but the leader points are not, so reading a file leaves those in the
    // record as they were.
    double* head[] = {&s.margin_v, &s.margin_h, &s.anchor_x, &s.anchor_y, &s.frame_x, &s.frame_y, &s.leader_count};
    for (int i = 0; i < 7; ++i) {
        v.comment(MSG_SPAN(6283, 7) + i);
        v.real(*head[i]);
    }
    for (int row = 0; row < TOL_FILE_ROWS; ++row)
        for (int col = 0; col < TOL_COLUMNS; ++col) {
            // Columns 0 and 1 share the first of the five comments; column 5 gets the last, at
            // offset 4.
            v.comment(col == 0 ? MSG(6290) : MSG_SPAN(6290, 5) + col - 1);
            cell_values(s.cells[col][row], v);
        }
    v.comment(MSG(6295));
    cell_values(s.datum_a, v);
    v.comment(MSG(6296));
    cell_values(s.datum_b, v);
    double* style[] = {&s.text_height, &s.text_slant, &s.text_width_factor};
    for (int i = 0; i < 3; ++i) {
        v.comment(MSG_SPAN(6297, 3) + i);
        v.real(*style[i]);
    }
    int32_t* ints[] = {&s.text_font, &s.text_level, &s.text_line_type, &s.text_colour};
    for (int i = 0; i < 4; ++i) {
        v.comment(MSG_SPAN(6300, 4) + i);
        v.integer(*ints[i]);
    }
    v.comment(MSG(6304));
    v.real(s.text_a_width);
    v.comment(MSG(6305));
    arrow_values(s.frame_arrow, v);
    WeldPen* frame_pens[] = {&s.frame_leader_pen, &s.frame_box_pen, &s.frame_symbol_pen};
    for (int i = 0; i < 3; ++i) {
        v.comment(MSG_SPAN(6306, 3) + i);
        pen_values(*frame_pens[i], v);
    }
    // The datum identifier and the datum target share their three comments.
    TolArrowStyle* arrows[] = {&s.datum_term, &s.target_arrow};
    WeldPen* pens[][2] = {{&s.datum_line_pen, &s.datum_box_pen}, {&s.target_line_pen, &s.target_circle_pen}};
    for (int k = 0; k < 2; ++k) {
        v.comment(MSG_SPAN(6309, 3));
        arrow_values(*arrows[k], v);
        v.comment(MSG_SPAN(6309, 3) + 1);
        pen_values(*pens[k][0], v);
        v.comment(MSG_SPAN(6309, 3) + 2);
        pen_values(*pens[k][1], v);
    }
}

const char* default_path(const char* path)
{
    return path && path[0] ? path : con_user_path("tol.con");
}

}  // namespace

void tol_state_reset(TolFrameState* s, int mode)
{
    switch (mode) {
    case TOL_RESET_DRAG:
        // The old colours are lost, so this mode belongs on a copy made for the preview.
        for (WeldPen* p : {&s->frame_arrow.pen, &s->frame_leader_pen, &s->frame_box_pen, &s->frame_symbol_pen,
                           &s->datum_term.pen, &s->datum_line_pen, &s->datum_box_pen, &s->target_arrow.pen,
                           &s->target_line_pen, &s->target_circle_pen})
            p->colour = 10;
        s->text_colour = 10;
        break;
    case TOL_RESET_FROM_INCH:
        // Does nothing in a millimetre drawing. The two modes TOL_RESET_TO_INCH and
        // TOL_RESET_TO_MM do not ask for the unit, so applying one twice converts twice.
        if (drw_is_inch()) each_length(s, [](double& v) { v = weld_inch_to_mm(v); });
        break;
    case TOL_RESET_DEFAULTS:
        s->kind = TOL_FRAME;
        s->leader_mode = 1;
        s->anchor_x = s->anchor_y = 0;
        s->frame_x = s->frame_y = 0;
        s->leader_count = 0;
        // Only the rows that go to the file are cleared; row 7 and the leader points keep their
        // contents.
        for (auto& column : s->cells)
            for (int row = 0; row < TOL_FILE_ROWS; ++row) cell_defaults(column[row]);
        cell_defaults(s->datum_a);
        cell_defaults(s->datum_b);
        s->text_height = 5.0;
        s->text_slant = 0.0;
        s->text_width_factor = 1.0;
        s->text_font = 1;
        s->text_level = 1;
        s->text_line_type = 1;
        s->text_colour = 7;
        s->text_a_width = 0.0;
        layout_defaults(s);
        break;
    case TOL_RESET_LAYOUT:
        layout_defaults(s);
        break;
    case TOL_RESET_TO_INCH:
        each_length(s, [](double& v) { v = weld_mm_to_inch(v); });
        break;
    case TOL_RESET_TO_MM:
        each_length(s, [](double& v) { v = weld_inch_to_mm(v); });
        break;
    case TOL_RESET_TO_DRAWING: {
        double scale = text_paper_scale();
        // Lengths grow at scales below 1: a text height of 5 at scale 0.5 becomes 10. The scale
        // must not be 0.
        each_length(s, [scale](double& v) { v /= scale; });
        break;
    }
    default:
        break;
    }
}

int tol_settings_write(const char* path, TolFrameState* s)
{
    const char* target = default_path(path);
    bool inch = drw_is_inch();
    // walk needs a changeable record because it also serves reading, so the writer hands it a copy
    // that can be put into millimetres.
    TolFrameState copy = *s;
    if (inch) tol_state_reset(&copy, TOL_RESET_TO_MM);
    SymSettingsWriter w(MSG(6325));
    SymSettingsOut out{w};
    walk(copy, out);
    // Leaving before the assignment below keeps the caller's record unchanged on a failed write.
    if (!w.write(target)) return 0;
    // Without this step an inch drawing would get its record back with millimetre lengths.
    if (inch) tol_state_reset(&copy, TOL_RESET_TO_INCH);
    *s = copy;
    return 1;
}

int tol_settings_read(const char* path, TolFrameState* s)
{
    SymSettingsReader r(default_path(path));
    if (!r.ok()) return 0;
    // The values go straight into the record, so the conversion to inches has to follow the walk,
    // which would otherwise overwrite it.
    walk(*s, r);
    if (drw_is_inch()) tol_state_reset(s, TOL_RESET_TO_INCH);
    return 1;
}
