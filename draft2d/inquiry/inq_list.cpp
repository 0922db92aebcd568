/*
 * Describes a picked entity in a dialog and, on request, the entities linked to it.
 * inq_entity_info() picks a node, copies its record, turns it into text with inq_list_lines() and
 * marks the entity on the drawing while the dialog runs; its links button opens
 * inq_entity_links(). Both dialogs repaint through inq_swap_output(), which must first be given
 * the drawing's targets in mode 1 and is then called in pairs around the drawing. The second
 * dialog reports back through sys_go_on, inp_back and inp_break, which decide whether the first
 * one stays open.
 */
#include "draft2d/inquiry/inq_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "command/inp_measure.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_block_texts.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/util_text.h"

// Null until some other code sets it; symbols are then listed without their texts. The function
// gets two buffers of ENT_MAX_TEXT + 1 characters, both empty beforehand.
void (*inq_symbol_texts)(const EntityRecord* e, char* name, char* second);

namespace {

const double kPi = 3.14159265358979323846;
enum { OWNER_ATTRS = 9701, OWNER_LINKED = 9702, OWNER_LINKED_PAINT = 9703 };
enum { MARK_FIRST = 32005, MARK_ARROW = 128, MARK_POINTS = 129 };

std::string joined(int msg, const char* text)
{
    return std::string(msg_text(msg)) + " " + text;
}

// The length of sig chooses the call: "f" ends at sig[1] and passes a alone, "ff" passes both
// values.
std::string formatted(int msg, const char* sig, double a, double b = 0)
{
    char t[200];
    if (sig[1]) msg_format(t, sizeof t, msg, sig, a, b);
    else msg_format(t, sizeof t, msg, sig, a);
    return t;
}

// Indexed by entity type. The 0 entries, 0 and 9, have no name, and the dialog shows an empty
// label for them.
const int kKindNames[14] = {0, MSG(759), MSG(760), MSG(761), MSG(762), MSG(763), MSG(764),
                            MSG(765), MSG(766), 0, MSG(767), MSG(768), MSG(769), MSG(2647)};

// Each entry ends in its own NUL, so "ab" and "c" become four characters. The callers pass the
// number of entries along, since a plain string read would stop after the first.
std::string entries_of(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + '\0';
    return s;
}

// The pair of output targets that is not current; inq_swap_output() exchanges it with cur_drawable
// and drawing_window.
XDrawableRec* saved_drawable;
XDrawableRec* saved_window;

// The point markers of symbols, blocks and groups (the group's arrow too).
void show_points(const EntityRecord& e)
{
    int type = e.type & ENT_TYPE_MASK;
    if (type != ENT_SYMBOL && type != ENT_BLOCK && type != ENT_GROUP) return;
    scr_prompt_cursor_off();
    // ints[0] is the number of points. Point 0 is skipped because inq_entity_info() marks it under
    // MARK_FIRST.
    int n = e.n_ints > 0 ? e.ints[0] : 0;
    scr_set_colour(5);
    // The second test keeps the reads inside reals whatever the count says: with 6 reals, i = 2
    // reads entries 4 and 5 and i = 3 stops. The markers get the ids from MARK_POINTS upwards.
    for (int i = 1; i < n && 2 * i + 1 < e.n_reals && !inp_break; ++i)
        scr_mark_plus(MARK_ARROW + i, e.reals[2 * i], e.reals[2 * i + 1]);
    // The arrow runs from point 1 to point 2, reals 2 to 5, hence the need for six values.
    if (type == ENT_GROUP && e.n_reals >= 6) {
        const double pts[4] = {e.reals[2], e.reals[3], e.reals[4], e.reals[5]};
        scr_mark_set_origin(pts[0], pts[1]);
        scr_mark_begin(MARK_ARROW, 40);
        scr_draw_arrow_line(2, pts, 4);
        scr_mark_end();
    }
    scr_restore_colour();
}

// Counts points as show_points() does, so every id drawn there is deleted here; the two must
// change together.
void drop_points(const EntityRecord& e)
{
    int n = e.n_ints > 0 ? e.ints[0] : 0;
    for (int i = 1; i < n; ++i) scr_mark_delete(MARK_ARROW + i);
    scr_mark_delete(MARK_ARROW);
}

// ent_true_colour is shared by other drawing code, so it goes back to 1 after either kind of
// repaint.
void highlight(EntityNode* node, int on)
{
    ent_true_colour = on ? 0 : 1;
    ent_repaint_cached(node, ent_true_colour);
    ent_true_colour = 1;
}

} // namespace

// The angle comes from acos, which covers 0 to 180, and is mirrored for dy <= 0: (0, -1) gives 90,
// then 270. For (1, 0) the mirroring gives 360, which the last test turns into 0, as it does
// values within geo_tol_deg of 360. A segment without length returns 0 before the division.
double inq_segment_direction(double dx, double dy)
{
    double len = std::hypot(dx, dy);
    if (len == 0) return 0;
    double c = dx / len;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    double a = std::acos(c > 1 ? 1 : (c < -1 ? -1 : c)) * 180 / kPi;
    if (dy <= 0) a = 360 - a;
    if (std::fabs(a - 360) <= geo_tol_deg) a = 0;
    return a;
}

std::vector<std::string> inq_list_lines(const EntityRecord& e, EntityNode* node, int piece)
{
    std::vector<std::string> out;
    // Collects the numbers of the entity's groups: flags 5 give "1 3 ". Eight groups need 17
    // characters with the end, so 20 are enough.
    char groups[20] = "";
    for (int b = 0; b < 8; ++b)
        if (e.flags & (1 << b)) {
            char d[3] = {(char)('1' + b), ' ', 0};
            std::strcat(groups, d);
        }
    if (groups[0]) out.push_back(joined(MSG(4093), groups));
    int type = e.type & ENT_TYPE_MASK;
    const double* r = e.reals;
    char t[200];
    switch (type) {
    case ENT_POINT:
        out.push_back(util_format("X=%g ; Y=%g ", r[0], r[1]));
        break;
    case ENT_LINE: {
        int n = e.n_ints > 0 ? e.ints[0] : 0;
        // A point count larger than the stored coordinates is cut down: a count of 5 with 8 reals
        // lists 4 points.
        if (2 * n > e.n_reals) n = e.n_reals / 2;
        for (int j = 0; j < n; ++j) {
            if (j > 0) {
                double dx = r[2 * j] - r[2 * j - 2], dy = r[2 * j + 1] - r[2 * j - 1];
                // Segment j runs from point j - 1 to point j, so piece numbers start at 1 and a
                // piece of 0 marks no segment.
                bool picked = j == piece;
                out.push_back(util_format(picked ? "*  dx=%g ; dy=%g " : "   dx=%g ; dy=%g ", dx, dy));
                std::string l = formatted(MSG(4443), "ff", std::hypot(dx, dy), inq_segment_direction(dx, dy));
                // The star replaces the first character instead of being put before it, which
                // keeps the line's length unchanged.
                if (picked && !l.empty()) l[0] = '*';
                out.push_back(l);
            }
            std::snprintf(t, sizeof t, "X(%d)=%g ; Y(%d)=%g ", j, r[2 * j], j, r[2 * j + 1]);
            out.push_back(t);
        }
        break;
    }
    case ENT_ARC: {
        std::snprintf(t, sizeof t, "Xr=%g ; Yr=%g ; R=%g", r[0], r[1], r[2]);
        out.push_back(t);
        out.push_back(formatted(MSG(773), "ff", r[3], r[4]));
        // An arc from 350 to 10 degrees gives -340, corrected to 20; with radius 90 its length is
        // 90 * 20 * pi / 180, about 31.4.
        double sweep = r[4] - r[3];
        if (sweep < 0) sweep += 360;   // an arc through 0 degrees
        out.push_back(formatted(MSG(5717), "f", r[2] * sweep * kPi / 180));
        break;
    }
    case ENT_SYMBOL: {
        char name[ENT_MAX_TEXT + 1] = "", second[ENT_MAX_TEXT + 1] = "";
        if (inq_symbol_texts) inq_symbol_texts(&e, name, second);
        if (name[0]) out.push_back(joined(MSG(774), name));
        if (second[0]) out.push_back(joined(MSG(776), second));
        break;
    }
    case ENT_TEXT:
    case ENT_ATTRIBUTE: {
        out.push_back(formatted(MSG(4099), "f", r[2]));
        out.push_back(formatted(MSG(4100), "f", r[3]));
        out.push_back(formatted(MSG(4101), "f", r[4]));
        int font = e.n_ints > 3 ? e.ints[3] : 0;
        // Font numbers start at 1 and the name table at 0; a number out of range gives an empty
        // name.
        const char* name = font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : "";
        msg_format(t, sizeof t, MSG(4102), "s", name);
        out.push_back(t);
        break;
    }
    case ENT_BLOCK:
    case ENT_GROUP: {
        char first[90], second[90];
        ed_block_head_texts(&e, first, second);
        // The limit of 79 characters covers the message and the text together.
        out.push_back(joined(MSG(778), first).substr(0, 79));
        if (second[0]) out.push_back(joined(MSG(780), second).substr(0, 79));
        // Attributes are reached through the node, not the record, so a caller that passes a null
        // node gets the list without them.
        if (e.n_ints > 2 && e.ints[2] > 0 && node) {
            out.push_back(msg_text(MSG(783)));
            EntityNode* a = node;
            while (getb44(&a, OWNER_ATTRS)) {
                char last[ENT_MAX_TEXT + 1], text[ENT_MAX_TEXT + 1];
                ent_text_last(last, a);
                ent_text_first(text, a);
                out.push_back(std::string(last) + ": " + text);
            }
        }
        break;
    }
    default:
        break;
    }
    return out;
}

// Mode 1 stores the given pair. Any other mode ignores the arguments and exchanges the stored pair
// with the current one, so a second call restores the first state; an unpaired call would leave
// later drawing on the wrong target.
void inq_swap_output(XDrawableRec* drawable, XDrawableRec* window, int mode)
{
    if (mode == 1) {
        saved_drawable = drawable, saved_window = window;
        return;
    }
    XDrawableRec* d = cur_drawable;
    XDrawableRec* w = drawing_window;
    cur_drawable = saved_drawable, drawing_window = saved_window;
    saved_drawable = d, saved_window = w;
}

void inq_entity_links(EntityNode* node)
{
    int values = node->n_links;
    const int16_t* l = ent_links(node);
    // A link takes four values, so 10 values give 2 links and the rest is ignored. With fewer than
    // four no dialog opens and the input state stays untouched.
    int count = values / 4;
    if (count <= 0) return;
    std::vector<std::string> links;
    for (int k = 0; k < count; ++k) {
        char t[100];
        msg_format(t, sizeof t, MSG(4098), "d", k + 1);
        links.push_back(t);
    }
    std::vector<LinkTuple> tuples;
    for (int k = 0; k < count; ++k) tuples.push_back({l[4 * k], l[4 * k + 1], l[4 * k + 2], l[4 * k + 3]});
    std::vector<EntityNode*> lit;
    // Moves the highlight to link k: the entities of the previous link get their own colours back
    // first, then the new ones are collected and painted. The swaps at both ends send this drawing
    // to the stored targets while the dialog is open.
    auto light = [&](int k) {
        inq_swap_output(nullptr, nullptr, 0);
        for (EntityNode* n : lit) highlight(n, 0);
        lit.clear();
        EntityNode* n = nullptr;
        while (getbas(tuples[k].id, &n, OWNER_LINKED_PAINT)) lit.push_back(n);
        for (EntityNode* e : lit) highlight(e, 1);
        inq_swap_output(nullptr, nullptr, 0);
    };
    // Builds the second list for link k. The heading depends on the link's kind and is always
    // there, so the list is never empty; of the linked entities only attributes are listed, though
    // light() highlights them all.
    auto second_list = [&](int k) {
        std::vector<std::string> s;
        s.push_back(msg_text(tuples[k].kind == 0 ? MSG(2527) : MSG(2526)));
        EntityNode* n = nullptr;
        while (getbas(tuples[k].id, &n, OWNER_LINKED))
            if ((n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) {
                char last[ENT_MAX_TEXT + 1], text[ENT_MAX_TEXT + 1];
                ent_text_last(last, n);
                ent_text_first(text, n);
                s.push_back(std::string(last) + ": " + text);
            }
        return s;
    };
    std::string first_entries = entries_of(links);
    std::vector<std::string> members = second_list(0);
    std::string member_entries = entries_of(members);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int list1 = dlg_add_choice_list(&f, first_entries.c_str(), msg_text(MSG(4096)), 20, 6, 0, count, 0, 0, 0, -1);
    int list2 = dlg_add_choice_list(&f, member_entries.c_str(), msg_text(MSG(4097)), 40, 6, 0, (int)members.size(),
                                    0, 0, 0, -1);
    dlg_add_row_break(&f);
    int back = dlg_add_button(&f, 3, msg_text(MSG(3792)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(3793)), "", 0, 0, 2, 2, 0, -1);
    // Matches the second list, which was filled for link 0 as well.
    light(0);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        if (fired == -1) {
        } else if (item == back) {
            mode = 0;
        } else if (item == cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if (item == list1 && value >= 0 && value < count) {
            light(value);
            members = second_list(value);
            member_entries = entries_of(members);
            // Passing list2 where the creating call had -1 refills the existing list for the newly
            // chosen link.
            dlg_add_choice_list(&f, member_entries.c_str(), msg_text(MSG(4097)), 40, 6, 0, (int)members.size(), 0, 0,
                                0, list2);
        }
        if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
    }
    // Delete or Back returns to the listing; Esc or Cancel ends it.
    if (!sys_go_on && inp_back && !inp_break) {
        sys_go_on = 1;
        inp_back = 0;
    }
    // A step back was turned into success just above, so a 0 left here means the whole listing
    // ends, and inp_break tells the caller so.
    if (!sys_go_on) inp_break = 1;
    inq_swap_output(nullptr, nullptr, 0);
    for (EntityNode* n : lit) highlight(n, 0);
    inq_swap_output(nullptr, nullptr, 0);
}

void inq_entity_info()
{
    // Stored before a dialog exists, so that the later swaps bring back the drawing's own targets.
    inq_swap_output(cur_drawable, drawing_window, 1);
    for (;;) {
        double x = 0, y = 0;
        EntityNode* node = nullptr;
        if (!weld_ent_pick(msg_text(MSG(757)), &x, &y, &node, nullptr, 0x4000, 0x58FF, 0)) return;
        // scr_piece is read straight after the pick, which is what it refers to; other types have
        // no piece and use 0.
        int piece = (node->type & ENT_TYPE_MASK) == ENT_LINE ? scr_piece : 0;
        EntityRecord e;
        ent_get(&e, node);
        scr_mark_plus(MARK_FIRST, e.reals[0], e.reals[1]);
        highlight(node, 1);
        int type = e.type & ENT_TYPE_MASK;
        // The range test comes before the table access, and the 0 entries are filtered out before
        // msg_text() is called.
        const char* kind = type >= 1 && type <= 13 && kKindNames[type] ? msg_text(kKindNames[type]) : "";
        char t[200], level_name[LEV_NAME_SIZE + 1] = "";
        int found = 0;
        lev_name_by_number(&found, level_name, e.level);
        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        dlg_add_label(&f, msg_text(MSG(4089)), 12, -1);
        dlg_add_label(&f, kind, 30, -1);
        dlg_add_row_break(&f);
        msg_format(t, sizeof t, MSG(4090), "d", (int)e.colour);
        dlg_add_label(&f, t, 12, -1);
        dlg_add_sample(&f, 1, e.colour, -1);
        dlg_add_row_break(&f);
        msg_format(t, sizeof t, MSG(4091), "ds", (int)e.level, level_name);
        dlg_add_label(&f, t, 40, -1);
        dlg_add_row_break(&f);
        msg_format(t, sizeof t, MSG(4092), "d", (int)e.line_type);
        dlg_add_label(&f, t, 12, -1);
        dlg_add_sample(&f, 2, e.line_type, -1);
        std::vector<std::string> lines = inq_list_lines(e, node, piece);
        show_points(e);
        std::string entries = entries_of(lines);
        if (!lines.empty()) {
            size_t width = 0;
            for (const std::string& l : lines) width = l.size() > width ? l.size() : width;
            dlg_add_row_break(&f);
            int list = dlg_add_text_list(&f, entries.c_str(), (int)width, 8, 0, (int)lines.size(), 0, nullptr, -1);
            dlg_set_item_column(f, list, 1);
        }
        dlg_add_row_break(&f);
        int links = -1;
        if (node->n_links > 0) links = dlg_add_button(&f, 3, msg_text(MSG(4094)), "", 0, 0, 1, 1, 0, -1);
        else dlg_add_label(&f, "", 1, -1);
        dlg_add_row_break(&f);
        int next = dlg_add_button(&f, 3, msg_text(MSG(3791)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
        int back = dlg_add_button(&f, 3, msg_text(MSG(3792)), "", 0, 0, 3, 2, 0, -1);
        int cancel = dlg_add_button(&f, 3, msg_text(MSG(3793)), "", 0, 0, 3, 3, 0, -1);
        int mode = 2, item, value;
        char text[DLG_TEXT_SIZE];
        bool again = false;
        while (dlg_run(&mode, f, &item, &value, text)) {
            int fired = value == -1 ? -1 : item;
            if (fired == -1) {
            } else if (item == next) {
                again = true;
                mode = 0;
            } else if (item == back) {
                sys_go_on = 0;
                inp_back = 1;
                mode = 0;
            } else if (item == cancel) {
                sys_go_on = 0;
                inp_break = 1;
                mode = 0;
            } else if (item == links) {
                // The entity's highlight and mark are withdrawn before the links dialog, which
                // lights and restores entities of its own, possibly this one too. They are put
                // back afterwards, and each group of drawing calls has its own pair of swaps.
                inq_swap_output(nullptr, nullptr, 0);
                highlight(node, 0);
                scr_mark_delete(MARK_FIRST);
                inq_swap_output(nullptr, nullptr, 0);
                inq_entity_links(node);
                inq_swap_output(nullptr, nullptr, 0);
                scr_mark_plus(MARK_FIRST, e.reals[0], e.reals[1]);
                highlight(node, 1);
                inq_swap_output(nullptr, nullptr, 0);
                // Esc or Cancel in the links dialog closes this one as well; Back there leaves
                // sys_go_on at 1 and this dialog open.
                if (!sys_go_on) mode = 0;
            }
            if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
        }
        // Every way out of the dialog passes here, so the point markers, the highlight and the
        // first mark are gone before the next pick or the return.
        drop_points(e);
        scr_restore_colour();
        ent_true_colour = 1;
        ent_redraw(node);
        scr_mark_delete(MARK_FIRST);
        weld_flush();
        // Another pick follows only after the Next button with sys_go_on still set.
        if (!again || !sys_go_on) {
            // Delete ends the listing as a step back.
            if (inp_back && !inp_break) sys_go_on = 0;
            return;
        }
    }
}
