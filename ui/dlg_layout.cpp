// Layout of a form: every item's pixel position in character cells of the
// screen font, the groups that align and centre items, multi-column forms,
// guests, and the hit table of the clickable parts.
#include <cstdlib>
#include <cstring>

#include "core/sys_start.h"
#include "ui/dlg_internal.h"
#include "ui/win_screen.h"

namespace {

// The values index Column::open, so a new kind must stay below that array's size of 8; slot 0 is
// unused.
enum GroupKind { G_ROW = 1, G_STACK = 2, G_LEFT_STACK = 3, G_CHECKS = 4, G_FIELDS = 5, G_SLIDERS = 6, G_PICTURE = 7 };

// The range is inclusive and may hold items of other kinds in between, so the adjusting functions
// test each item's kind before they touch it.
struct Group {
    int kind;
    int first, last;   // indexes into the column's item list
};

// One column's working state, cleared at the start of each placing pass. Positions are worked out
// as if the column stood at the window's left edge; dlg_layout_form shifts them when there are
// several columns.
struct Column {
    DialogItem* items[DLG_MAX_ITEMS];
    int count;
    Group groups[DLG_MAX_GROUPS];
    int group_count;
    int open[8];        // index into groups of the open group of each kind, -1 none
    // y is the running cursor, in most placers the baseline of the next line of text. W is the
    // largest right edge reported through grow; it never shrinks during a pass.
    int x0, y, W;
    int width, end_y;
};

// Font measures taken once per layout: cell width, line height, ascent, descent and half a cell.
// dsc is height minus ascent, so asc + dsc equals lh, and the box sums below rely on that.
struct Layout {
    DialogForm* form;
    int cw, lh, asc, dsc, half;
    int group_total;
    bool warned_groups;
};

int text_len(const char* s) { return (int)strlen(s); }

void grow(Column& c, int right)
{
    if (right > c.W) c.W = right;
}

void open_group(Layout& L, Column& c, int kind, int index)
{
    // The total is shared by the columns, so no single column's groups array can overflow. A
    // refused group leaves no new index in open; its items stay where they were placed, and the
    // message is logged once per layout.
    if (L.group_total >= DLG_MAX_GROUPS) {
        if (!L.warned_groups)
            sys_log("Dialog \"%s\": more than %d layout groups, the others are not aligned.\n", L.form->title,
                    DLG_MAX_GROUPS);
        L.warned_groups = true;
        return;
    }
    L.group_total++;
    c.groups[c.group_count] = {kind, index, index};
    // If a group of this kind is still open, the new one replaces it in open; the older one keeps
    // the last index it was extended to.
    c.open[kind] = c.group_count++;
}

void close_group(Column& c, int kind, int index)
{
    // Closing or extending without an open group does nothing, so the placers need not know
    // whether open_group was refused or never called.
    if (c.open[kind] < 0) return;
    c.groups[c.open[kind]].last = index;
    c.open[kind] = -1;
}

void extend_group(Column& c, int kind, int index)
{
    if (c.open[kind] >= 0) c.groups[c.open[kind]].last = index;
}

// Moves an item and everything drawn at a position of its own by dx.
void shift_item(DialogItem* it, int dx)
{
    if (!dx) return;
    it->x += dx;
    switch (it->kind) {
    // A text item's second line has its own x, which must follow the first.
    case DLG_TEXT: dlg_as<DlgText>(it)->x2 += dx; break;
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: {
        DlgButton* b = dlg_as<DlgButton>(it);
        // Boxes of check and radio items are set again from text_x at the end of the layout; for
        // push buttons the box moved here is the final one.
        b->text_x += dx;
        b->caption_x += dx;
        b->box.x0 += dx;
        b->box.x1 += dx;
        break;
    }
    case DLG_SLIDER: {
        DlgSlider* s = dlg_as<DlgSlider>(it);
        s->value_x += dx;
        s->track_x += dx;
        s->knob_x += dx;
        break;
    }
    case DLG_FIELD: {
        DlgField* f = dlg_as<DlgField>(it);
        f->field_x += dx;
        f->label_x += dx;
        f->box.x0 += dx;
        f->box.x1 += dx;
        break;
    }
    case DLG_SAMPLE: dlg_as<DlgSample>(it)->x2 += dx; break;
    // The other kinds keep no second horizontal position here, so moving x is enough. A choice
    // list's title has only a y of its own.
    default: break;
    }
}

// ------------------------------------------------------------ placing one item

struct RowState {
    bool checks_open = false;   // a row of check boxes is being filled
    int check_x = 0;
    bool buttons_open = false;
    int button_x = 0;
    bool lists_open = false;
    // Left edge for the next list of the row, the cursor at which the row began, and the lowest
    // frame bottom seen so far.
    int list_x = 0, list_y = 0, list_bottom = 0;
};

void place_label(Layout& L, Column& c, DialogItem* it)
{
    DlgLabel* l = dlg_as<DlgLabel>(it);
    it->x = c.x0;
    it->y = c.y;
    // The indent is counted in cells and added to the text length, so the column also leaves room
    // for it.
    grow(c, (dlg_guest_indent(L.form, it, nullptr) + l->text_length) * L.cw);
    c.y += L.lh + 2;
}

void place_text(Layout& L, Column& c, DialogItem* it)
{
    DlgText* t = dlg_as<DlgText>(it);
    it->x = t->x2 = c.x0;
    it->y = c.y;
    grow(c, text_len(t->line1) * L.cw);
    c.y += L.lh + 2;
    // y2 is set only when there is a second line; item_rows makes the same test before it reads
    // y2.
    if (t->line2[0]) {
        t->y2 = c.y;
        grow(c, text_len(t->line2) * L.cw);
        c.y += L.lh + 2;
    }
}

void place_check(Layout& L, Column& c, RowState& rs, DialogItem* it, int index)
{
    DlgButton* b = dlg_as<DlgButton>(it);
    bool lone = b->row_count <= 0;
    // A row also starts when none is open, so a row whose first position is absent still gets a
    // fresh left edge.
    if (lone || b->row_position == 1 || !rs.checks_open) {
        c.y += 2;
        rs.check_x = c.x0;
        rs.checks_open = !lone;
    }
    // The group spans all rows of a stack: it opens at the first row and closes only at the end of
    // the last one, which lets align_checks line up boxes across rows.
    if (b->stack_position == 1 && b->stack_count > 0) open_group(L, c, G_CHECKS, index);
    extend_group(c, G_CHECKS, index);
    int x = rs.check_x;
    it->x = x;
    it->y = c.y;
    b->caption_x = x;
    b->caption_y = c.y;
    // The box follows the caption after half a cell, and the text starts one cell after the 10
    // pixel box. With 8 pixel cells, x 8 and a two-letter caption, the box is at 8 + 16 + 4 = 28
    // and the text at 28 + 10 + 8 = 46. Other code gets the box back as text_x - 10 - cw, so the
    // two must change together.
    int bx = b->caption[0] ? x + text_len(b->caption) * L.cw + L.half : x;
    b->text_x = bx + 10 + L.cw;
    b->text_y = c.y;
    int right = b->text_x + (text_len(b->text) + dlg_guest_indent(L.form, it, nullptr)) * L.cw;
    grow(c, right);
    // Two cells separate one item's text from the next item of the row.
    rs.check_x = right + 2 * L.cw;
    bool row_end = lone || b->row_position >= b->row_count;
    // The cursor moves down only at the row's end; until then the items share one baseline.
    if (row_end) {
        c.y += L.lh + 2;
        rs.checks_open = false;
        if (b->stack_position == b->stack_count) close_group(c, G_CHECKS, index);
    }
}

void button_box(Layout& L, DlgButton* b, int x, int y)
{
    b->h.x = x;
    b->h.y = y;
    b->caption_x = x + L.half;
    b->caption_y = y;
    // Half a cell on each side of the caption and 4 pixels above and below the font, which makes
    // the box lh + 8 high. With 8 pixel cells, "OK" at x 8 gets a box from 8 to 32 and its caption
    // at 12.
    b->box = {x, y - L.asc - 4, x + 2 * L.half + text_len(b->caption) * L.cw, y + L.dsc + 4};
}

void place_push(Layout& L, Column& c, RowState& rs, DialogItem* it, int index)
{
    DlgButton* b = dlg_as<DlgButton>(it);
    // A row_count of -1 marks a stack that keeps its left edge; a count of 0 or less with a stack
    // count marks a centred stack. Everything else is laid out as a row.
    bool stacked = b->row_count == -1 || (b->row_count <= 0 && b->stack_count >= 1);
    if (stacked) {
        if (b->stack_position <= 1) {
            c.y += 8;
            // A centred stack of one opens no group, so that button is neither widened nor
            // centred.
            if (b->row_count == -1) open_group(L, c, G_LEFT_STACK, index);
            else if (b->stack_count > 1) open_group(L, c, G_STACK, index);
        } else {
            // Boxes are lh + 8 high, so this step leaves 2 pixels between stacked buttons.
            c.y += L.lh + 10;
        }
        button_box(L, b, c.x0, c.y);
        grow(c, b->box.x1);
        int kind = b->row_count == -1 ? G_LEFT_STACK : G_STACK;
        extend_group(c, kind, index);
        if (b->stack_position >= b->stack_count) {
            close_group(c, kind, index);
            c.y += L.lh + 6;
        }
        return;
    }
    // A button with neither a row nor a stack count also comes here: it starts a row and, once its
    // position reaches the count, closes it again, so it is centred as a row of one.
    if (b->row_position <= 1 || !rs.buttons_open) {
        c.y += 12;
        rs.button_x = c.x0;
        rs.buttons_open = true;
        open_group(L, c, G_ROW, index);
    }
    button_box(L, b, rs.button_x, c.y);
    grow(c, b->box.x1);
    // Boxes of a row stand 12 pixels apart at their natural widths; rows are centred later but not
    // widened.
    rs.button_x = b->box.x1 + 12;
    extend_group(c, G_ROW, index);
    if (b->row_position >= b->row_count) {
        close_group(c, G_ROW, index);
        rs.buttons_open = false;
        c.y += L.lh + 6 + 4;
    }
}

void place_list(Layout& L, Column& c, RowState& rs, DialogItem* it)
{
    DlgList* l = dlg_as<DlgList>(it);
    if (it->kind == DLG_TEXT_LIST) {
        it->x = c.x0;
        it->y = c.y - 10;
        // dlg_list_geom is given nothing but the list, so x and y must be stored before it is
        // asked.
        DlgListGeom g = dlg_list_geom(l);
        grow(c, g.bar_x + 10);
        c.y = g.y + g.height + L.lh;
        return;
    }
    DlgChoiceList* ch = dlg_as<DlgChoiceList>(it);
    bool in_row = ch->row_count > 1;
    int x = c.x0;
    // A later list of a row returns to the height where the row began and continues to the right.
    // If no row is open, it starts one itself, whatever its position.
    if (in_row && ch->row_position > 1 && rs.lists_open) {
        c.y = rs.list_y;
        x = rs.list_x;
    } else if (in_row) {
        rs.lists_open = true;
        rs.list_y = c.y;
        rs.list_bottom = 0;
    }
    it->x = x;
    ch->title_y = c.y;
    // With a title, the title takes the cursor's baseline and the list goes below its descent;
    // without one, the list moves up 10 pixels as a text list does.
    it->y = ch->title[0] ? c.y + L.dsc + 4 : c.y - 10;
    DlgListGeom g = dlg_list_geom(l);
    int right = g.bar_x + 10;
    // A title may be wider than its list, so the wider of the two sets the column's width.
    if (ch->title[0] && x + text_len(ch->title) * L.cw > right) right = x + text_len(ch->title) * L.cw;
    grow(c, right);
    int bottom = g.y + g.height;
    if (!in_row) {
        c.y = bottom + L.lh;
        return;
    }
    if (bottom > rs.list_bottom) rs.list_bottom = bottom;
    rs.list_x = g.bar_x + 10 + L.cw;
    // Only the last list moves the cursor, and it goes below the tallest list of the row, not
    // below itself.
    if (ch->row_position >= ch->row_count) {
        rs.lists_open = false;
        c.y = rs.list_bottom + L.lh;
    }
}

void place_picture(Layout& L, Column& c, DialogItem* it, int index)
{
    DlgPicture* p = dlg_as<DlgPicture>(it);   // a canvas shares the fields used here
    it->x = c.x0;
    // A picture's y is its top edge, not a baseline; the final step below adds a line height to
    // get back to a baseline.
    it->y = c.y + 2 - L.asc;
    grow(c, c.x0 + p->width);
    // The group holds just this item. It serves as a note to centre the picture later, when the
    // column's width is known.
    if (p->centred) {
        open_group(L, c, G_PICTURE, index);
        close_group(c, G_PICTURE, index);
    }
    c.y = it->y + p->height + 4 + L.lh;
}

void place_slider(Layout& L, Column& c, DialogItem* it, int index)
{
    DlgSlider* s = dlg_as<DlgSlider>(it);
    if (s->row_position == 1 && s->row_count > 0) open_group(L, c, G_SLIDERS, index);
    extend_group(c, G_SLIDERS, index);
    // The value takes the upper line and the label the line below it; the track starts just under
    // the value line.
    s->value_y = c.y;
    int label_line = c.y + L.lh;
    it->x = c.x0;
    it->y = label_line;
    s->track_x = c.x0 + (text_len(s->label) + 1) * L.cw;
    s->track_y = c.y + 1 + L.dsc;
    grow(c, s->track_x + s->length * L.cw);
    if (s->row_position == s->row_count) close_group(c, G_SLIDERS, index);
    // The next item must clear whichever reaches lower, the 18 pixel track or the label. From y
    // 100 with ascent 12 and descent 4, the track ends at 123, below 120, so the cursor goes to
    // 105 + 22 + 12 = 139. With ascent 15 and descent 5 it ends at 124, above 125, so the label
    // decides and gives 144.
    if (s->track_y + 18 < label_line + L.dsc) c.y = label_line + L.lh + 4;
    else c.y = s->track_y + 22 + L.asc;
}

void place_field(Layout& L, Column& c, DialogItem* it, int index)
{
    DlgField* f = dlg_as<DlgField>(it);
    // A row_position of -1 means the caller gave the label width in label_length. Such a field
    // takes part in no group, so adjust_fields is not run on its behalf.
    bool fixed = f->row_position == -1;
    bool grouped = !fixed && f->row_count > 1;
    if (!fixed && f->row_position == 1 && f->row_count > 0) open_group(L, c, G_FIELDS, index);
    if (!fixed) extend_group(c, G_FIELDS, index);
    int baseline = c.y + 10;
    it->x = c.x0;
    it->y = baseline;
    int len = text_len(f->label);
    int bx;
    if (fixed) {
        // The label ends 8 pixels before the box. With 8 pixel cells, x0 8, label_length 10 and a
        // four-letter label, the box starts at 8 + 80 + 8 = 96 and the label at 96 - 8 - 32 = 56.
        bx = c.x0 + f->label_length * L.cw + 8;
        f->label_x = bx - 8 - len * L.cw;
    } else {
        // A provisional place, with the label at the left edge; adjust_fields moves box and label
        // once the longest label of the group is known.
        bx = c.x0 + (len + 1) * L.cw + 8;
        f->label_x = c.x0;
    }
    f->field_x = bx;
    // The box has room for one cell more than the field's width plus 8 pixels; the lower edge is 4
    // pixels under the descent, as for push buttons.
    f->box = {bx, baseline - L.asc - 4, bx + (f->width + 1) * L.cw + 8, c.y + 14 + L.dsc};
    grow(c, f->box.x1);
    bool last = !grouped || f->row_position >= f->row_count;
    if (!fixed && f->row_position >= f->row_count) close_group(c, G_FIELDS, index);
    // Fields within a group stand 2 pixels closer together than a field and what follows it.
    c.y += (last ? 20 : 18) + L.lh;
}

void place_sample_at(Layout& L, DialogItem* it, int x, int baseline)
{
    DlgSample* s = dlg_as<DlgSample>(it);
    it->x = x;
    it->y = baseline;
    // Sample mode 1 is four cells wide, other modes six. The height is one line, from one pixel
    // above the ascent.
    s->x2 = x + (s->sample_mode == 1 ? 4 : 6) * L.cw;
    s->y2 = baseline - 1 - L.asc + L.lh;
}

void place_item(Layout& L, Column& c, RowState& rs, DialogItem* it, int index)
{
    // index is the item's place in the column's list, not in the form; the groups store it. A kind
    // not named here takes no room and leaves the cursor alone.
    switch (it->kind) {
    case DLG_LABEL: place_label(L, c, it); break;
    case DLG_TEXT: place_text(L, c, it); break;
    case DLG_CHECK: case DLG_RADIO: place_check(L, c, rs, it, index); break;
    case DLG_PUSH: place_push(L, c, rs, it, index); break;
    case DLG_TEXT_LIST: case DLG_CHOICE_LIST: place_list(L, c, rs, it); break;
    case DLG_PICTURE: case DLG_CANVAS: place_picture(L, c, it, index); break;
    case DLG_SLIDER: place_slider(L, c, it, index); break;
    case DLG_FIELD: place_field(L, c, it, index); break;
    case DLG_SAMPLE:
        place_sample_at(L, it, c.x0, c.y);
        grow(c, dlg_as<DlgSample>(it)->x2);
        c.y = c.y - 1 - L.asc + 2 * L.lh + 2;
        break;
    case DLG_ROW_BREAK:
        // The separator starts at the window's left edge; keep_separators_in_columns may narrow it
        // when there are several columns.
        it->x = 0;
        it->y = c.y + 2 - L.asc;
        c.y = it->y + L.lh;
        break;
    case DLG_PROGRESS: {
        DlgProgress* p = dlg_as<DlgProgress>(it);
        it->x = c.x0;
        it->y = c.y + 2 - L.asc;
        grow(c, c.x0 + p->width * L.cw + 4);
        c.y = it->y + 22 + L.lh;
        break;
    }
    default: break;
    }
}

// ------------------------------------------------------------ adjusting groups

// The row of check boxes an index starts: its last index.
int check_row_end(Column& c, int i, int last)
{
    DlgButton* b = dlg_as<DlgButton>(c.items[i]);
    // An item outside any row is a row of its own, so only it will move.
    if (b->row_count <= 0) return i;
    int j = i;
    while (j < last) {
        DlgButton* n = dlg_as<DlgButton>(c.items[j]);
        if (n->row_position >= n->row_count) break;
        j++;
    }
    return j;
}

void shift_check(DlgButton* b, int dx)
{
    // The caption is left behind here; dlg_layout_form sets caption_x again from text_x after all
    // groups are adjusted.
    b->text_x += dx;   // the box follows the text: its left edge is text_x - 10 - cw
    b->h.x += dx;
}

void align_checks(Layout& L, Column& c, const Group& g)
{
    // Box x of a check box: its text start - 10 - cw.
    auto box_x = [&](DlgButton* b) { return b->text_x - 10 - L.cw; };
    auto position_of = [](DlgButton* b) {
        int p = b->row_position;
        // Positions outside 1 to 10 count as 1, so lone check boxes line up with the first boxes
        // of rows.
        return p < 1 || p > 10 ? 1 : p;
    };
    // Positions go from left to right because moving one box also moves the later ones of its row,
    // so the next target must be measured afterwards. With first boxes at 40 and 56, the first row
    // moves by 16, and its second box, at 120, is compared as 136.
    for (int p = 1; p <= 10; p++) {
        int target = -1 << 30;
        for (int i = g.first; i <= g.last; i++) {
            DialogItem* it = c.items[i];
            if (!dlg_is_button(it->kind) || it->kind == DLG_PUSH) continue;
            DlgButton* b = dlg_as<DlgButton>(it);
            // The target is the rightmost box of this position, so boxes only ever move to the
            // right and cannot run into their captions.
            if (position_of(b) == p && box_x(b) > target) target = box_x(b);
        }
        if (target == -1 << 30) continue;
        for (int i = g.first; i <= g.last; i++) {
            DialogItem* it = c.items[i];
            if (!dlg_is_button(it->kind) || it->kind == DLG_PUSH) continue;
            DlgButton* b = dlg_as<DlgButton>(it);
            if (position_of(b) != p) continue;
            int dx = target - box_x(b);
            if (!dx) continue;
            // This box and the later ones of its row move together.
            int end = check_row_end(c, i, g.last);
            for (int j = i; j <= end; j++) {
                DialogItem* n = c.items[j];
                if (n->kind != DLG_CHECK && n->kind != DLG_RADIO) continue;
                DlgButton* nb = dlg_as<DlgButton>(n);
                // A position that is not higher than the current one belongs to the next row and
                // must not be moved along.
                if (j > i && position_of(nb) <= p) break;
                shift_check(nb, dx);
            }
        }
    }
    // Text may have moved right, so the column's width is taken again before anything is centred
    // in it.
    for (int i = g.first; i <= g.last; i++) {
        DialogItem* it = c.items[i];
        if (it->kind != DLG_CHECK && it->kind != DLG_RADIO) continue;
        DlgButton* b = dlg_as<DlgButton>(it);
        grow(c, b->text_x + (text_len(b->text) + dlg_guest_indent(L.form, it, nullptr)) * L.cw);
    }
}

void adjust_buttons(Layout& L, Column& c, const Group& g, bool centre, bool widen)
{
    int widest = 0, right = 0;
    for (int i = g.first; i <= g.last; i++) {
        if (c.items[i]->kind != DLG_PUSH) continue;
        DlgButton* b = dlg_as<DlgButton>(c.items[i]);
        if (b->box.x1 - b->box.x0 > widest) widest = b->box.x1 - b->box.x0;
    }
    for (int i = g.first; i <= g.last; i++) {
        if (c.items[i]->kind != DLG_PUSH) continue;
        DlgButton* b = dlg_as<DlgButton>(c.items[i]);
        if (widen) {
            // All boxes take the width of the widest, and the caption is centred again within the
            // new box.
            b->box.x1 = b->box.x0 + widest;
            b->caption_x = b->box.x0 + (widest - text_len(b->caption) * L.cw) / 2;
        }
        if (b->box.x1 > right) right = b->box.x1;
    }
    if (!centre) return;
    // The column will be W + 2 cells wide and the group starts one cell in, which gives this form
    // of the centring sum. With 8 pixel cells, W 200 and right 100, dx is 54: the group runs from
    // 62 to 154 in a width of 216, with 62 left on both sides.
    int dx = (c.W - right + L.cw) / 2;
    for (int i = g.first; i <= g.last; i++)
        if (c.items[i]->kind == DLG_PUSH) shift_item(c.items[i], dx);
}

// The longest label of the group's items of the kind (at least least).
int longest_label(Column& c, const Group& g, int kind, int least)
{
    // The starting value sets a minimum: sliders pass 3, so their tracks line up as if some label
    // had at least three characters.
    int longest = least;
    for (int i = g.first; i <= g.last; i++) {
        if (c.items[i]->kind != kind) continue;
        const char* label = kind == DLG_FIELD ? dlg_as<DlgField>(c.items[i])->label : dlg_as<DlgSlider>(c.items[i])->label;
        if (text_len(label) > longest) longest = text_len(label);
    }
    return longest;
}

void adjust_fields(Layout& L, Column& c, const Group& g)
{
    int longest = longest_label(c, g, DLG_FIELD, 0);
    // The group's first item is the field that opened it, so its x is the common left edge. With x
    // 8, 8 pixel cells and a longest label of six, the boxes start at 64; place_field had put that
    // one at 72, so dx can be negative.
    int bx = c.items[g.first]->x + 8 + longest * L.cw;
    for (int i = g.first; i <= g.last; i++) {
        if (c.items[i]->kind != DLG_FIELD) continue;
        DlgField* f = dlg_as<DlgField>(c.items[i]);
        int dx = bx - f->field_x;
        f->field_x += dx;
        f->box.x0 += dx;
        f->box.x1 += dx;
        f->label_x = bx - 8 - text_len(f->label) * L.cw;
        // Each field records the shared label width in place of its earlier value.
        f->label_length = longest;
        grow(c, f->box.x1);
    }
}

void adjust_sliders(Layout& L, Column& c, const Group& g)
{
    int longest = longest_label(c, g, DLG_SLIDER, 3);
    // Tracks start 4 pixels after the longest label, and each label is set flush right against
    // that gap.
    int tx = c.items[g.first]->x + 4 + longest * L.cw;
    for (int i = g.first; i <= g.last; i++) {
        if (c.items[i]->kind != DLG_SLIDER) continue;
        DlgSlider* s = dlg_as<DlgSlider>(c.items[i]);
        s->track_x = tx;
        s->h.x = tx - 4 - text_len(s->label) * L.cw;
        grow(c, tx + s->length * L.cw);
    }
}

// ------------------------------------------------------------ guests

DialogItem* host_of(DialogForm* form, DialogItem* guest)
{
    // An item names its guest by the guest's position in the form block; null means that nobody
    // hosts this item.
    int pos = dlg_item_pos(form, guest);
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it))
        if (it->guest_offset == pos) return it;
    return nullptr;
}

bool place_guest(Layout& L, Column& c, DialogItem* host, DialogItem* guest)
{
    int gx, gy;
    switch (host->kind) {
    case DLG_LABEL:
        gx = host->x + dlg_as<DlgLabel>(host)->text_length * L.cw + L.cw;
        gy = host->y;
        break;
    case DLG_CHECK: case DLG_RADIO: {
        DlgButton* b = dlg_as<DlgButton>(host);
        // A check box without text puts its guest directly where the text would start, without the
        // extra cell.
        gx = b->text_x + text_len(b->text) * L.cw + (b->text[0] ? L.cw : 0);
        gy = b->text_y + 2;
        break;
    }
    case DLG_PUSH: {
        DlgButton* b = dlg_as<DlgButton>(host);
        gx = b->box.x1 + 6 + L.cw;
        gy = b->caption_y;
        break;
    }
    case DLG_SAMPLE:
        gx = dlg_as<DlgSample>(host)->x2 + L.cw;
        gy = host->y;
        break;
    // Other kinds cannot carry a guest; it then stays unplaced with x at -1.
    default: return false;
    }
    if (guest->kind == DLG_SAMPLE) {
        place_sample_at(L, guest, gx, gy);
        grow(c, dlg_as<DlgSample>(guest)->x2 + L.cw);
    } else {
        guest->x = gx;
        guest->y = gy;
        grow(c, gx + dlg_as<DlgLabel>(guest)->text_length * L.cw);
    }
    return true;
}

// The item at the start of a guest chain.
DialogItem* chain_root(DialogForm* form, DialogItem* it)
{
    // The bound ends the walk even when the guest links form a loop.
    for (int steps = 0; steps < DLG_MAX_ITEMS; steps++) {
        DialogItem* h = host_of(form, it);
        if (!h) break;
        it = h;
    }
    return it;
}

void place_guests(Layout& L, Column& c, DialogItem** all, int n)
{
    // A guest may itself host another guest and may come before its host in the form, so the sweep
    // repeats until it places nothing more.
    for (bool placed = true; placed;) {
        placed = false;
        for (int i = 0; i < n; i++) {
            DialogItem* g = all[i];
            if (g->x != -1 || (g->kind != DLG_LABEL && g->kind != DLG_SAMPLE)) continue;
            DialogItem* host = host_of(L.form, g);
            // The host must have its final position first; a later sweep tries again.
            if (!host || host->x == -1) continue;
            DialogItem* root = chain_root(L.form, host);
            bool in_column = false;
            for (int k = 0; k < c.count && !in_column; k++) in_column = c.items[k] == root;
            // Only a real placement asks for another sweep. Counting a refused host as progress
            // would repeat the loop for ever.
            if (in_column && place_guest(L, c, host, g)) placed = true;
        }
    }
}

// ------------------------------------------------------------ hit ids

int ids_of(const DialogItem* it)
{
    // Lists need five ids for the scroll bar's parts, followed by their rows. The kinds with a
    // count here must be the same as those in hit_id_field.
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: case DLG_SLIDER: case DLG_FIELD: return 1;
    case DLG_TEXT_LIST: return 5 + (dlg_as<DlgList>(it)->mode == 2 ? 41 : 1);
    case DLG_CHOICE_LIST: return 5 + dlg_as<DlgList>(it)->rows;
    default: return 0;
    }
}

int* hit_id_field(DialogItem* it)
{
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: return &dlg_as<DlgButton>(it)->hit_id;
    case DLG_SLIDER: return &dlg_as<DlgSlider>(it)->hit_id;
    case DLG_FIELD: return &dlg_as<DlgField>(it)->hit_id;
    case DLG_TEXT_LIST: case DLG_CHOICE_LIST: return &dlg_as<DlgList>(it)->hit_id;
    default: return nullptr;
    }
}

void number_hits(DialogForm* form, DialogItem** all, int n, DlgLayout* out)
{
    int next = 0;
    bool warned = false;
    for (int i = 0; i < n; i++) {
        int* field = hit_id_field(all[i]);
        if (!field) continue;
        int need = ids_of(all[i]);
        // A part that does not fit is skipped without using up ids, so a later and smaller item
        // may still get its own.
        if (next + need > DLG_MAX_HITS) {
            if (!warned)
                sys_log("Dialog \"%s\": more than %d clickable parts, the others do not answer.\n", form->title,
                        DLG_MAX_HITS);
            warned = true;
            *field = -1;
            if (dlg_is_list(all[i]->kind)) dlg_as<DlgList>(all[i])->first_row_id = dlg_as<DlgList>(all[i])->last_row_id = -1;
            continue;
        }
        *field = next;
        if (dlg_is_list(all[i]->kind)) {
            DlgList* l = dlg_as<DlgList>(all[i]);
            // The first five ids are the scroll bar's. For a check box, a choice list of 4 rows
            // and a push button, the ids are 0, then 1 to 9 with rows 6 to 9, then 10.
            l->first_row_id = next + 5;
            l->last_row_id = next + need - 1;
        }
        next += need;
    }
    out->hit_count = next;
}

void fill_hits(Layout& L, DialogItem** all, int n, HitRect* hits)
{
    for (int i = 0; i < n; i++) {
        DialogItem* it = all[i];
        int* field = hit_id_field(it);
        // Items without an id, or refused one by number_hits, get no rectangle; writing at -1
        // would fall outside the table.
        if (!field || *field < 0) continue;
        int id = *field;
        switch (it->kind) {
        case DLG_CHECK: case DLG_RADIO: {
            DlgButton* b = dlg_as<DlgButton>(it);
            int bx = b->text_x - 10 - L.cw;
            // Only the 10 by 10 square answers to a click, not the text beside it.
            hits[id] = {bx, b->text_y - L.asc + 5, bx + 10, b->text_y - L.asc + 15};
            break;
        }
        case DLG_PUSH: {
            DlgButton* b = dlg_as<DlgButton>(it);
            hits[id] = {b->box.x0, b->box.y0, b->box.x1, b->box.y1};
            break;
        }
        case DLG_SLIDER: {
            DlgSlider* s = dlg_as<DlgSlider>(it);
            hits[id] = {s->track_x, s->track_y, s->track_x + s->length * L.cw, s->track_y + 18};
            break;
        }
        case DLG_FIELD: {
            DlgField* f = dlg_as<DlgField>(it);
            hits[id] = {f->box.x0, f->box.y0, f->box.x1, f->box.y1};
            break;
        }
        case DLG_TEXT_LIST: case DLG_CHOICE_LIST: {
            DlgList* l = dlg_as<DlgList>(it);
            dlg_scroll_hits(l, hits);
            DlgListGeom g = dlg_list_geom(l);
            // The row count is taken from the ids given out, so the rectangles written match the
            // range that number_hits checked against the table.
            int rows = l->last_row_id - l->first_row_id + 1;
            if (it->kind == DLG_CHOICE_LIST)
                for (int j = 0; j < rows; j++)
                    hits[l->first_row_id + j] = {g.x + 4, g.y + 3 + j * g.row_h,
                                                 g.x + (l->width + 1) * L.cw + L.half, g.y + 3 + (j + 1) * g.row_h};
            break;
        }
        default: break;
        }
    }
}

// ------------------------------------------------------------ separators beside other columns

// The rows of pixels an item covers, top and bottom inclusive; false for
// an item that covers none (a separator, a guest not placed).
bool item_rows(const Layout& L, DialogItem* it, int* top, int* bottom)
{
    // Kinds whose y is a baseline cover ascent to descent; the cases below replace this where y is
    // a top edge or the item is taller than a line.
    int t = it->y - L.asc, b = it->y + L.dsc;
    switch (it->kind) {
    case DLG_TEXT: {
        DlgText* x = dlg_as<DlgText>(it);
        if (x->line2[0]) b = x->y2 + L.dsc;
        break;
    }
    case DLG_PUSH: case DLG_FIELD: {
        DlgBox box = it->kind == DLG_PUSH ? dlg_as<DlgButton>(it)->box : dlg_as<DlgField>(it)->box;
        t = box.y0, b = box.y1;
        break;
    }
    case DLG_TEXT_LIST: case DLG_CHOICE_LIST: {
        DlgList* l = dlg_as<DlgList>(it);
        DlgListGeom g = dlg_list_geom(l);
        t = g.y, b = g.y + g.height;
        // The title stands above the frame, so it sets the top when there is one.
        if (it->kind == DLG_CHOICE_LIST && dlg_as<DlgChoiceList>(it)->title[0]) t = dlg_as<DlgChoiceList>(it)->title_y - L.asc;
        break;
    }
    case DLG_PICTURE: case DLG_CANVAS: t = it->y, b = it->y + dlg_as<DlgPicture>(it)->height; break;
    case DLG_SLIDER: {
        DlgSlider* x = dlg_as<DlgSlider>(it);
        t = x->value_y - L.asc, b = x->track_y + 18;
        break;
    }
    case DLG_SAMPLE: t = it->y - 1 - L.asc, b = dlg_as<DlgSample>(it)->y2; break;
    case DLG_PROGRESS: t = it->y, b = it->y + 18; break;
    case DLG_ROW_BREAK: return false;
    default: break;
    }
    if (it->x == -1) return false;
    *top = t, *bottom = b;
    return true;
}

// A separator is drawn across the whole window (its x and state 0), but one
// that would run through an item of another column stays within its own
// column: x its left edge, state its right edge.
void keep_separators_in_columns(const Layout& L, DialogItem** all, int n, const int* column_of, const int* left,
                                const int* right)
{
    for (int i = 0; i < n; i++) {
        DialogItem* sep = all[i];
        if (sep->kind != DLG_ROW_BREAK) continue;
        bool crosses = false;
        for (int j = 0; j < n && !crosses; j++) {
            int top, bottom;
            // Items of the separator's own column are left out, as are those that item_rows says
            // cover nothing.
            if (column_of[j] == column_of[i] || !item_rows(L, all[j], &top, &bottom)) continue;
            // The separator is taken as two rows of pixels, y and y + 1; touching either one
            // counts as crossing.
            crosses = top <= sep->y + 1 && bottom >= sep->y;
        }
        sep->x = crosses ? left[column_of[i]] : 0;
        sep->state = crosses ? right[column_of[i]] : 0;
    }
}

// For each item put on the row of another (jumped), the items up to the next
// such item of its column form a block; when the block covers rows that
// earlier items of the same column hold, the named item's row (and with it
// the block) moves down below them.  True when a row moved.
bool push_covered_rows(DialogItem** all, int n, const int* column_of, const int* align_to, const bool* jumped,
                       const int* start_y, const int* end_y, int* push)
{
    bool moved = false;
    for (int i = 0; i < n; i++) {
        // A start of -1 marks an item that was not placed in this pass, such as a guest.
        if (!jumped[i] || start_y[i] < 0) continue;
        int top = start_y[i], bottom = end_y[i];
        for (int k = i + 1; k < n; k++) {
            if (column_of[k] != column_of[i] || start_y[k] < 0) continue;
            // The next jumped item of the column starts a block of its own and is judged
            // separately.
            if (jumped[k]) break;
            if (end_y[k] > bottom) bottom = end_y[k];
        }
        int need = 0;
        for (int j = 0; j < i; j++) {
            // Items that took no height cannot be covered, so they are skipped.
            if (column_of[j] != column_of[i] || start_y[j] < 0 || end_y[j] <= start_y[j]) continue;
            // An item that ends exactly where the block begins does not overlap. If an earlier
            // item holds 40 to 100 and the block 80 to 120, the need is 100 - 80 = 20; the largest
            // need counts.
            if (start_y[j] < bottom && top < end_y[j] && end_y[j] - top > need) need = end_y[j] - top;
        }
        if (need > 0) {
            // align_to counts from 1, hence the - 1; jumped is set only when that index is in
            // range. Pushes add up over the passes.
            push[align_to[i] - 1] += need;
            moved = true;
        }
    }
    return moved;
}

}   // namespace

void dlg_layout_form(DialogForm* form, DlgLayout* out)
{
    Layout L = {form, char_width, char_height, char_ascent, char_height - char_ascent, char_width / 2, 0, false};
    // The arrays below have DLG_MAX_ITEMS entries, so the count is cut first; the form itself
    // keeps the smaller number.
    if (form->item_count > DLG_MAX_ITEMS) form->item_count = DLG_MAX_ITEMS;
    DialogItem* all[DLG_MAX_ITEMS];
    int n = 0;
    for (DialogItem* it = dlg_first_item(form); it && n < form->item_count; it = dlg_next_item(form, it)) all[n++] = it;
    // The item chain may end before the stored count is reached; the count is then corrected to
    // what was found.
    if (n < DLG_MAX_ITEMS && form->item_count > n) form->item_count = n;
    // The used size ends right after the last item kept, so anything behind it no longer counts as
    // part of the form.
    if (n) form->used = dlg_item_pos(form, all[n - 1]) + all[n - 1]->length;

    // Guests keep x = -1 until step 7; everything else starts unplaced at 0.
    bool guest[DLG_MAX_ITEMS] = {};
    for (int i = 0; i < n; i++)
        if ((all[i]->kind == DLG_LABEL || all[i]->kind == DLG_SAMPLE) && host_of(form, all[i])) {
            guest[i] = true;
            all[i]->x = -1;
        }

    // Ids depend on kinds, modes and row counts, not on positions, so they are given out once
    // before the placing passes. fill_hits adds the rectangles when nothing moves any more.
    number_hits(form, all, n, out);

    int columns = 1;
    int column_of[DLG_MAX_ITEMS] = {};
    int align_to[DLG_MAX_ITEMS] = {};
    if (DlgColumnTable* t = form->column_table) {
        if (t->count >= 2) columns = t->count > DLG_COLUMNS ? DLG_COLUMNS : t->count;
        for (int i = 0; i < n; i++) {
            // A column number beyond the columns in use falls back to the first column.
            if (columns > 1) column_of[i] = t->entry[i][0] < columns ? t->entry[i][0] : 0;
            // Item numbers count from 1; 0 means no alignment. This is read even when there is
            // just one column.
            align_to[i] = t->entry[i][1];
        }
    }

    // An item put on the row of an item of another column must not cover
    // what its own column already holds there: then the row it was put on
    // moves down (push of the named item) and the columns are placed again.
    static Column cols[DLG_COLUMNS];
    int start_y[DLG_MAX_ITEMS], end_y[DLG_MAX_ITEMS], push[DLG_MAX_ITEMS] = {};
    bool jumped[DLG_MAX_ITEMS];
    int height = 0;
    // Moving one row down can make another block cover something, so placing is repeated until no
    // row moves, at most 8 times.
    for (int pass = 0; pass < 8; pass++) {
        for (int i = 0; i < n; i++) {
            start_y[i] = end_y[i] = -1;
            jumped[i] = false;
            // The previous pass placed the guests; without this reset place_guests would take them
            // as done and leave them at old positions.
            if (guest[i]) all[i]->x = -1;
        }
        height = 0;
        for (int ci = 0; ci < columns; ci++) {
            Column& c = cols[ci];
            memset(&c, 0, sizeof c);
            // Zero is a valid group index, so the cleared array must be set to -1 by hand.
            for (int& o : c.open) o = -1;
            c.x0 = L.cw;
            c.y = L.lh;
            int lowest = c.y;
            RowState rs;
            for (int i = 0; i < n; i++) {
                if (column_of[i] != ci || guest[i]) continue;
                int at = align_to[i] - 1;
                // The named item must already be placed in this pass, in an earlier column or
                // earlier in this one. Otherwise the alignment is ignored and the item follows the
                // cursor.
                if (at >= 0 && at < n && start_y[at] >= 0) {
                    c.y = start_y[at];
                    jumped[i] = true;
                }
                c.y += push[i];
                // Recorded after the push, so items aligned to this one follow it down.
                start_y[i] = c.y;
                c.items[c.count] = all[i];
                place_item(L, c, rs, all[i], c.count);
                c.count++;
                end_y[i] = c.y;
                if (c.y > lowest) lowest = c.y;
            }
            // Check boxes come first because aligning them can widen the column, and the button
            // groups below are centred in that width.
            for (int g = 0; g < c.group_count; g++)
                if (c.groups[g].kind == G_CHECKS) align_checks(L, c, c.groups[g]);
            for (int g = 0; g < c.group_count; g++) {
                const Group& gr = c.groups[g];
                switch (gr.kind) {
                case G_ROW: adjust_buttons(L, c, gr, true, false); break;
                case G_STACK: adjust_buttons(L, c, gr, true, true); break;
                case G_LEFT_STACK: adjust_buttons(L, c, gr, false, true); break;
                case G_FIELDS: adjust_fields(L, c, gr); break;
                case G_SLIDERS: adjust_sliders(L, c, gr); break;
                default: break;
                }
            }
            // Pictures wait for a loop of their own, since fields and sliders may still have
            // widened the column. With 8 pixel cells, W 200 and a picture of 100, colw is 216 and
            // the picture runs from 58 to 158.
            for (int g = 0; g < c.group_count; g++)
                if (c.groups[g].kind == G_PICTURE) {
                    DialogItem* it = c.items[c.groups[g].first];
                    int colw = c.W + c.x0 + L.cw;
                    shift_item(it, colw / 2 - dlg_as<DlgPicture>(it)->width / 2 - it->x);
                }
            for (int i = 0; i < c.count; i++) {
                DialogItem* it = c.items[i];
                // Aligning moved the boxes but not their captions; each caption is put back so
                // that it ends half a cell before its box.
                if ((it->kind == DLG_CHECK || it->kind == DLG_RADIO) && dlg_as<DlgButton>(it)->caption[0]) {
                    DlgButton* b = dlg_as<DlgButton>(it);
                    b->caption_x = b->text_x - 10 - L.cw - L.half - text_len(b->caption) * L.cw;
                }
            }
            // Guests come after every adjustment of the column, because their positions are taken
            // from the hosts' final ones.
            place_guests(L, c, all, n);
            // A column without items still gets one pixel of width.
            c.width = c.count || c.W ? c.W + c.x0 + L.cw : 1;
            // The lowest point the column reached: an item put back on an
            // earlier row leaves the cursor above the items before it.
            c.end_y = lowest + 4 - L.asc;
            if (c.end_y > height) height = c.end_y;
        }
        if (!push_covered_rows(all, n, column_of, align_to, jumped, start_y, end_y, push)) break;
    }

    int width = 0;
    if (columns == 1) {
        width = cols[0].width;
    } else {
        for (int ci = 0; ci < columns; ci++) {
            bool edge = ci == 0 || ci == columns - 1;
            // Neighbouring columns give up part of their margins: half a cell for the first and
            // last, a whole cell for those between. With 8 pixel cells, columns of 216 and 120
            // become 212 and 116, and the second one starts at 212.
            cols[ci].width -= edge ? L.half : L.cw;
        }
        int offset = 0, left[DLG_COLUMNS], right[DLG_COLUMNS];
        for (int ci = 0; ci < columns; ci++) {
            left[ci] = offset;
            right[ci] = offset + cols[ci].width;
            // Each column was placed as if it began at 0, so its items move by the widths of the
            // columns before it.
            for (int i = 0; i < cols[ci].count; i++) shift_item(cols[ci].items[i], offset);
            // Guests move with the column of their chain's first item.
            for (int i = 0; i < n; i++) {
                // Guests are not in any column's item list, so the loop above does not reach them.
                if (!guest[i]) continue;
                DialogItem* root = chain_root(form, all[i]);
                for (int k = 0; k < cols[ci].count; k++)
                    if (cols[ci].items[k] == root) shift_item(all[i], offset);
            }
            offset += cols[ci].width;
        }
        width = offset;
        // Runs after the shifts, since the edges it compares and stores are window positions.
        keep_separators_in_columns(L, all, n, column_of, left, right);
    }
    // The table serves one layout: it must come from the malloc family, and it is released here.
    // Clearing the pointer keeps a later layout of the same form from reading or freeing it again.
    free(form->column_table);
    form->column_table = nullptr;

    for (int i = 0; i < n; i++)
        if (all[i]->kind == DLG_CHECK || all[i]->kind == DLG_RADIO) {
            DlgButton* b = dlg_as<DlgButton>(all[i]);
            // The square is worked out from the text position only now, after aligning and column
            // shifts, so earlier changes to these boxes do not matter.
            dlg_check_square(b->text_x, b->text_y, &b->box.x0);
        }
    // Must come last among the position steps: rectangles written before a shift would no longer
    // match what is drawn.
    fill_hits(L, all, n, out->hits);
    // An empty form still gets a window of at least one pixel in each direction.
    out->width = width < 1 ? 1 : width;
    out->height = height < 1 ? 1 : height;
}
