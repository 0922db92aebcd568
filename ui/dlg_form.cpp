// Dialog descriptions: the form block, its item records and the adders;
// and the string lists handed to dialog lists.
#include <io.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/con_tables.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "ui/dlg_internal.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

// Builds a dialog form in one growable heap block: a header, then item records of differing length
// laid end to end. append makes the room and heads a zeroed record, and the adder fills in what
// its kind needs. Given an index of 0 or more, an adder that takes one changes that existing
// record instead, and answers -1 if its kind does not fit. Growth may move the block, so adders
// take the form by address, and record pointers last only until the next append, while indexes and
// byte positions stay good. The closing part packs NUL-terminated strings into growable lists.
static_assert(offsetof(DlgCanvas, canvas_flags) == offsetof(DlgPicture, picture_flags) &&
                  offsetof(DlgCanvas, child_window) == offsetof(DlgPicture, child_window),
              "a canvas record begins as a picture record");
// Code that handles either list kind works through a DlgList pointer to the whole record, which
// holds only while the common part sits at offset 0.
static_assert(offsetof(DlgTextList, l) == 0 && offsetof(DlgChoiceList, l) == 0, "lists begin alike");

// The size becomes the record's length, by which the walk steps on, so a new kind needs its case
// here. An unknown kind gives 0, and a record of length 0 would keep the walk on the same address.
static int item_size(int kind)
{
    switch (kind) {
    case DLG_LABEL: return sizeof(DlgLabel);
    case DLG_TEXT: return sizeof(DlgText);
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: return sizeof(DlgButton);
    case DLG_TEXT_LIST: return sizeof(DlgTextList);
    case DLG_CHOICE_LIST: return sizeof(DlgChoiceList);
    case DLG_PICTURE: return sizeof(DlgPicture);
    case DLG_SLIDER: return sizeof(DlgSlider);
    case DLG_FIELD: return sizeof(DlgField);
    case DLG_SAMPLE: return sizeof(DlgSample);
    case DLG_CANVAS: return sizeof(DlgCanvas);
    case DLG_ROW_BREAK: return sizeof(DialogItem);
    case DLG_PROGRESS: return sizeof(DlgProgress);
    default: return 0;
    }
}

// ------------------------------------------------------------ walking the block

DialogItem* dlg_first_item(DialogForm* form)
{
    if (!form || form->item_count <= 0) return nullptr;
    // The first record starts directly behind the header, where dlg_new sets used for an empty
    // form.
    return (DialogItem*)((char*)form + sizeof(DialogForm));
}

DialogItem* dlg_next_item(DialogForm* form, DialogItem* item)
{
    char* next = (char*)item + item->length;
    // used is the end of the last record, so a next address equal to it already lies outside the
    // block's contents.
    if (next >= (char*)form + form->used) return nullptr;
    return (DialogItem*)next;
}

// Indexes follow the order of appending. Records differ in length, so reaching index n means
// stepping over the n records before it.
DialogItem* dlg_item_at(DialogForm* form, int index)
{
    if (!form || index < 0 || index >= form->item_count) return nullptr;
    DialogItem* it = dlg_first_item(form);
    for (int i = 0; it && i < index; i++) it = dlg_next_item(form, it);
    return it;
}

// A position is a byte offset from the start of the form. Only its range is checked, so it must be
// one that dlg_item_pos gave for a record of this form; an offset into the middle of a record is
// not noticed. Position 0 lies in the header and gives null, which lets 0 stand for no item.
DialogItem* dlg_item_at_pos(DialogForm* form, int position)
{
    if (!form || position < (int)sizeof(DialogForm) || position >= form->used) return nullptr;
    return (DialogItem*)((char*)form + position);
}

// The offset stays valid when the block is moved, which a pointer to the record does not.
int dlg_item_pos(const DialogForm* form, const DialogItem* item)
{
    return (int)((const char*)item - (const char*)form);
}

int dlg_index_of(DialogForm* form, const DialogItem* item)
{
    int i = 0;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it), i++)
        if (it == item) return i;
    return -1;
}

// ------------------------------------------------------------ the block

DialogForm* dlg_new(const char* title)
{
    // calloc leaves the item count and all other header fields at 0, so only the ones that start
    // otherwise are set below.
    DialogForm* f = (DialogForm*)calloc(1, DLG_BLOCK_START);
    if (!f) sys_out_of_memory();
    f->capacity = DLG_BLOCK_START;
    f->used = sizeof(DialogForm);
    snprintf(f->title, sizeof f->title, "%s", title ? title : "");
    util_to_display_cp(f->title);
    // The conversion works in place on the buffer, so the end is set once more after it; a title
    // keeps at most 31 characters.
    f->title[31] = 0;
    return f;
}

// Room for one more record of size bytes (extra: what the kind needs
// beyond it); the block grows by as many steps as that takes.
static bool make_room(DialogForm** form, int size, int extra)
{
    DialogForm* f = *form;
    // Four spare bytes are asked for on top of the record and the kind's extra, so the block never
    // fills to its last byte.
    int need = f->used + size + 4 + extra;
    if (need <= f->capacity) return true;
    int capacity = f->capacity;
    while (need > capacity) capacity += DLG_BLOCK_STEP;
    // The old address is kept as a number, because the pointer itself may no longer be used once
    // realloc has moved the block.
    uintptr_t old_block = (uintptr_t)f;
    DialogForm* moved = (DialogForm*)realloc(f, capacity);
    if (!moved) sys_out_of_memory();
    // realloc leaves the added tail undefined. moved->capacity still holds the old size here,
    // which marks where the tail starts, so the clearing has to come before the new capacity is
    // stored.
    memset((char*)moved + moved->capacity, 0, capacity - moved->capacity);
    moved->capacity = capacity;
    // Tells the rest of the dialog code that the form lives elsewhere, naming the old address so
    // that it can be recognised. Nothing needs telling when the block grew in place.
    if ((uintptr_t)moved != old_block) dlg_form_moved(old_block, moved);
    *form = moved;
    return true;
}

// Appends a zeroed record of the kind; its index, the record in *out.
static int append(DialogForm** form, int kind, DialogItem** out)
{
    int size = item_size(kind);
    make_room(form, size, kind == DLG_ROW_BREAK ? 2 : 0);
    // Read again from *form, since make_room may just have moved the block.
    DialogForm* f = *form;
    DialogItem* it = (DialogItem*)((char*)f + f->used);
    // Adders rely on this zeroing and set only the fields that start with another value.
    memset(it, 0, size);
    it->length = size;
    it->kind = kind;
    it->flags = DLG_F_CHANGED;
    f->used += size;
    *out = it;
    // The count before the increment is the new record's index, so the first item gets 0.
    return f->item_count++;
}

// The item an index names, when it is of one of the kinds (lo..hi).
static DialogItem* existing(DialogForm* form, int index, int lo, int hi)
{
    DialogItem* it = dlg_item_at(form, index);
    // The range test relies on the numeric order of the kinds: dlg_add_button passes DLG_CHECK to
    // DLG_PUSH to accept all three button kinds at once.
    if (!it || it->kind < lo || it->kind > hi) return nullptr;
    return it;
}

// Copies at most max characters and always ends the string, so dst needs max + 1 bytes. With max
// 3, "abcd" becomes "abc"; a null src gives an empty string.
static void copy_cut(char* dst, const char* src, int max)
{
    int n = src ? (int)strnlen(src, max) : 0;
    memcpy(dst, src ? src : "", n);
    dst[n] = 0;
}

// ------------------------------------------------------------ adders

int dlg_add_label(DialogForm** form, const char* text, int length, int index)
{
    if (index >= 0) {
        DlgLabel* l = dlg_as<DlgLabel>(existing(*form, index, DLG_LABEL, DLG_LABEL));
        if (!l) return -1;
        // The length fixed when the label was added stays the limit. A label added as "Name" keeps
        // 4 characters, so a later "Surname" is cut to "Surn".
        copy_cut(l->text, text, l->text_length);
        l->h.flags |= DLG_F_CHANGED;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_LABEL, &it);
    DlgLabel* l = dlg_as<DlgLabel>(it);
    // A negative length means the text's own. A larger one reserves room: length 10 with "Ab"
    // stores two characters but lets a later change use ten.
    if (length < 0) length = text ? (int)strnlen(text, 79) : 0;
    if (length > 79) length = 79;
    l->text_length = length;
    copy_cut(l->text, text, length);
    return i;
}

// Splits text at the wrap column into the two lines of a two-line text.
static void split_two_lines(DlgText* t, const char* text, int column)
{
    if (column > 79) column = 79;
    if (column < 2) column = 2;
    t->wrap_column = column;
    const char* s = text ? text : "";
    int len = (int)strlen(s);
    t->line2[0] = 0;
    if (len <= column) {
        copy_cut(t->line1, s, 79);
        return;
    }
    int blank = -1;
    // Looks backwards from the column for a blank to break at. With column 10, "Open the file now"
    // has blanks at 4 and 8 in reach, so it splits at 8 into "Open the" and "file now". The blank
    // itself is dropped. Position 0 is not tried, as it would leave the first line empty.
    for (int p = column - 1; p >= 1; p--)
        if (s[p] == ' ') {
            blank = p;
            break;
        }
    // A single long word cannot be split: the first line takes column - 1 characters, the rest is
    // dropped and the second line stays empty.
    if (blank < 0) {
        copy_cut(t->line1, s, column - 1);
        return;
    }
    copy_cut(t->line1, s, blank);
    copy_cut(t->line2, s + blank + 1, column - 1);
}

int dlg_add_text(DialogForm** form, const char* text, int wrap_column, int index)
{
    DlgText* t;
    int i = index;
    if (index >= 0) {
        t = dlg_as<DlgText>(existing(*form, index, DLG_TEXT, DLG_TEXT));
        if (!t) return -1;
        t->h.flags |= DLG_F_CHANGED;
    } else {
        DialogItem* it;
        i = append(form, DLG_TEXT, &it);
        t = dlg_as<DlgText>(it);
        t->drawn_length2 = -1;
    }
    split_two_lines(t, text, wrap_column);
    return i;
}

// The flag rules of buttons, on append (fresh) and on modify.
static void button_flags(DialogForm* form, DlgButton* b, int flags, bool fresh)
{
    int old = b->h.flags;
    // Disabled and checked are taken anew from the request each time, while the other bits of the
    // record carry over.
    int nf = old & ~(DLG_F_DISABLED | DLG_F_CHECKED);
    if (flags & DLG_F_DISABLED) nf |= DLG_F_DISABLED;
    if (b->h.kind == DLG_PUSH) {
        // Only push buttons take the focus from the request. One that had it and is not given it
        // again is marked DLG_F_LOST_FOCUS.
        if (flags & DLG_F_FOCUS) nf |= DLG_F_FOCUS;
        else if (old & DLG_F_FOCUS) nf = (nf & ~DLG_F_FOCUS) | DLG_F_LOST_FOCUS;
    } else if (flags & DLG_F_CHECKED) {
        nf |= DLG_F_CHECKED;
        b->h.state = 1;
    }
    // Applies to changes only. A check box with state 1 that is changed with flags 0 goes back to
    // state 0 and gets DLG_F_STATE_CLEARED, and so does a push button whose state is still 1 from
    // being fired.
    if (!fresh && !(flags & DLG_F_CHECKED) && b->h.state) {
        b->h.state = 0;
        nf |= DLG_F_STATE_CLEARED;
    }
    b->h.flags = nf | DLG_F_CHANGED;
    b->requested_flags = flags;
    // At most one item should hold the focus, so the others give it up once this button's own
    // flags are stored.
    if (b->h.kind == DLG_PUSH && (flags & DLG_F_FOCUS)) dlg_clear_focus_except(form, dlg_item_pos(form, &b->h));
}

int dlg_add_button(DialogForm** form, int type, const char* caption, const char* text, int stack_count,
                   int stack_position, int row_count, int row_position, int flags, int index)
{
    if (index >= 0) {
        // A change reaches only the flags; captions and the stack and row placing stay as they
        // were when the button was added.
        DlgButton* b = dlg_as<DlgButton>(existing(*form, index, DLG_CHECK, DLG_PUSH));
        if (!b) return -1;
        button_flags(*form, b, flags, false);
        return index;
    }
    // Types 1 to 3 become kinds 3 to 5 by adding 2, so the numbers of the button kinds must keep
    // matching this offset.
    if (type < 1 || type > 3) return -1;
    DialogItem* it;
    int i = append(form, type + 2, &it);
    DlgButton* b = dlg_as<DlgButton>(it);
    copy_cut(b->caption, caption, 39);
    copy_cut(b->text, text, 39);
    // A stack count of -1 turns stack_position into a fixed caption width from 1 to 38. With width
    // 6, "OK" is padded with four blanks; with width 4, "Continue" becomes "Cont". The placing
    // values are then zeroed, which leads the next test to give the button a row of its own.
    if (b->h.kind == DLG_PUSH && stack_count == -1) {
        int width = stack_position < 1 ? 1 : stack_position > 38 ? 38 : stack_position;
        int n = (int)strlen(b->caption);
        if (n < width) memset(b->caption + n, ' ', width - n);
        b->caption[width] = 0;
        stack_count = stack_position = row_count = row_position = 0;
    }
    if (b->h.kind == DLG_PUSH && !stack_count && !stack_position && !row_count && !row_position)
        row_count = row_position = 1;
    // For check boxes and radio buttons a real stack position wins over the plain row of one, so
    // the row values are cleared.
    if (b->h.kind != DLG_PUSH && stack_count > 0 && stack_position > 0 && row_count == 1 && row_position == 1)
        row_count = row_position = 0;
    b->stack_count = stack_count;
    b->stack_position = stack_position;
    b->row_count = row_count;
    b->row_position = row_position;
    // -1 keeps the item out of dlg_item_by_hit_id until it gets real ids; the zeroed record's 0
    // would match a rectangle with id 0.
    b->hit_id = -1;
    button_flags(*form, b, flags, true);
    return i;
}

// The fields lists of both kinds start with.
static void init_list(DlgList* l, const char* entries, int width, int rows, int mode)
{
    l->width = width;
    l->rows = rows < 1 ? 1 : rows;
    // Only the pointer is kept, so the caller's packed strings must stay in place as long as the
    // list can be drawn or clicked.
    l->entries = entries;
    l->mode = mode;
    l->hit_id = -1;
}

// The clamps of list positions.
static void clamp_top(DlgList* l, int top, int count)
{
    if (count < 0) count = 0;
    if (top > count - 1) top = count - 1;
    // Keeps the last page full. With 10 entries and 4 rows, a top of 9 becomes 6. With 3 entries
    // and 4 rows it becomes -1, which is why the floor at 0 comes last.
    if (top + l->rows > count) top = count - l->rows;
    if (top < 0) top = 0;
    l->top = top;
    l->entry_count = count;
}

int dlg_add_text_list(DialogForm** form, const char* entries, int width, int rows, int top, int entry_count,
                      int mode, char* text_out, int index)
{
    if (index >= 0) {
        DlgTextList* t = dlg_as<DlgTextList>(existing(*form, index, DLG_TEXT_LIST, DLG_TEXT_LIST));
        if (!t) return -1;
        // A change replaces the entries, top and count only; width, rows, mode and text_out stay
        // as first given.
        t->l.entries = entries;
        clamp_top(&t->l, top, entry_count);
        t->l.h.flags |= DLG_F_CHANGED | DLG_F_LIST_MOVED;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_TEXT_LIST, &it);
    DlgTextList* t = dlg_as<DlgTextList>(it);
    // Mode 1 is stored as 2, the mode in which dlg_item_by_hit_id lets the rows of a text list be
    // clicked.
    init_list(&t->l, entries, width, rows, mode == 1 ? 2 : mode);
    t->text_out = text_out;
    clamp_top(&t->l, top, entry_count);
    return i;
}

int dlg_add_choice_list(DialogForm** form, const char* entries, const char* title, int width, int rows,
                        int top, int entry_count, int mode, int row_count, int row_position, int index)
{
    if (index >= 0) {
        DlgChoiceList* c = dlg_as<DlgChoiceList>(existing(*form, index, DLG_CHOICE_LIST, DLG_CHOICE_LIST));
        if (!c) return -1;
        c->l.entries = entries;
        copy_cut(c->title, title, 38);
        clamp_top(&c->l, top, entry_count);
        // On a change the row arguments serve as codes. A row count of -1 asks for a new child
        // window, a row position of -1 drops the selection, and other values keep the selection
        // and only mark the list as moved.
        if (row_count == -1) c->l.h.flags |= DLG_F_NEW_CHILD;
        else if (row_position == -1) {
            c->l.h.state = -1;
            c->l.h.flags |= DLG_F_RESET;
        } else c->l.h.flags |= DLG_F_LIST_MOVED;
        c->l.h.flags |= DLG_F_CHANGED;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_CHOICE_LIST, &it);
    DlgChoiceList* c = dlg_as<DlgChoiceList>(it);
    init_list(&c->l, entries, width, rows, mode == 8 ? 0 : mode);
    // Bit 8 of the mode is kept apart as name_mode, which click_choice_row consults when deciding
    // whether one click confirms.
    c->name_mode = mode & 8;
    copy_cut(c->title, title, 38);
    if (row_count == 0) row_count = row_position = 1;
    c->row_count = row_count;
    c->row_position = row_position;
    // -1 stands for no selection, since 0 is the first entry.
    c->l.h.state = -1;
    clamp_top(&c->l, top, entry_count);
    return i;
}

static int clamp_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int dlg_add_slider(DialogForm** form, const char* label, int minimum, int maximum, int value, int length,
                   int redraw, int step, int divisor, int row_count, int row_position, int index)
{
    if (index >= 0) {
        DlgSlider* s = dlg_as<DlgSlider>(existing(*form, index, DLG_SLIDER, DLG_SLIDER));
        if (!s) return -1;
        // The range is the one given when the slider was added; minimum and maximum passed with a
        // change are ignored.
        s->value = clamp_int(value, s->minimum, s->maximum);
        s->h.state = s->value;
        copy_cut(s->label, label, 38);
        s->h.flags |= DLG_F_CHANGED | (redraw == 1 ? DLG_F_SLIDER_MOVED : 0);
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_SLIDER, &it);
    DlgSlider* s = dlg_as<DlgSlider>(it);
    // A reversed range shrinks to its minimum: 10 to 5 becomes 10 to 10, and the value can only be
    // 10.
    if (maximum < minimum) maximum = minimum;
    s->minimum = minimum;
    s->maximum = maximum;
    s->value = clamp_int(value, minimum, maximum);
    s->h.state = s->value;
    s->length = length < 2 ? 2 : length;
    // A positive step also forces the divisor to 1, whatever was passed for it.
    s->step = step;
    // A divisor of 0 would show an infinite value.
    s->divisor = step > 0 || divisor == 0 ? 1 : divisor;
    copy_cut(s->label, label, 38);
    if (row_count == 0) row_count = row_position = 1;
    s->row_count = row_count;
    s->row_position = row_position;
    s->hit_id = -1;
    return i;
}

static void field_flags(DialogForm* form, DlgField* f, int flags)
{
    int nf = f->h.flags & ~(DLG_F_DISABLED | DLG_F_FOCUS);
    // Disabled wins when a request asks for both, so a disabled field never gets the focus here.
    if (flags & DLG_F_DISABLED) nf |= DLG_F_DISABLED;
    else if (flags & DLG_F_FOCUS) nf |= DLG_F_FOCUS;
    else if (f->h.flags & DLG_F_FOCUS) nf |= DLG_F_LOST_FOCUS;
    f->h.flags = nf | DLG_F_CHANGED;
    if (nf & DLG_F_FOCUS) dlg_clear_focus_except(form, dlg_item_pos(form, &f->h));
}

int dlg_add_field(DialogForm** form, const char* label, const char* text, int width, int value,
                  int row_count, int row_position, int flags, int index)
{
    if (index >= 0) {
        DlgField* f = dlg_as<DlgField>(existing(*form, index, DLG_FIELD, DLG_FIELD));
        if (!f) return -1;
        copy_cut(f->text, text, 255);
        // The label changes only if its length was fixed when the field was added, and an empty or
        // null label leaves the old one standing.
        if (f->label_length && label && label[0]) copy_cut(f->label, label, f->label_length < 38 ? f->label_length : 38);
        int len = (int)strlen(f->text);
        // The new text may be shorter than the old one, so cursor and scroll are brought back
        // inside it.
        if (f->cursor > len) f->cursor = len;
        if (f->scroll > len) f->scroll = 0;
        f->select_from = f->select_to = -1;
        f->h.flags &= ~DLG_F_SELECTION;
        field_flags(*form, f, flags);
        // A mark from 0 to 0 stands for the whole text, as has_mark and delete_mark read it, so
        // the next typed character replaces everything.
        if (f->h.flags & DLG_F_FOCUS) f->select_from = f->select_to = 0;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_FIELD, &it);
    DlgField* f = dlg_as<DlgField>(it);
    copy_cut(f->label, label, 38);
    copy_cut(f->text, text, 255);
    f->width = width < 6 ? 6 : width;
    f->value = value;
    if (row_count == 0) row_count = row_position = 1;
    // A row position of -1 makes row_count the label's length instead. A count of 12 cuts the
    // label to 12 characters and allows later changes up to that length.
    if (row_position == -1) {
        f->label_length = clamp_int(row_count, 0, 38);
        f->label[f->label_length] = 0;
    }
    f->row_count = row_count;
    f->row_position = row_position;
    // A cursor of -1 means not placed yet; dlg_field_edit_key moves it to the end of the text at
    // the first key.
    f->cursor = -1;
    f->select_from = f->select_to = -1;
    f->hit_id = -1;
    field_flags(*form, f, flags);
    return i;
}

// A picture or canvas (a canvas's record begins as a picture's): the size
// in pixels or in cells; its child window comes with the first drawing.
static int append_child_item(DialogForm** form, int kind, int width, int height, int centred, int in_cells,
                             int flags, DlgPicture** out)
{
    DialogItem* it;
    int i = append(form, kind, &it);
    // A canvas is filled through the picture type too, which the offset checks at the top make
    // possible.
    DlgPicture* p = dlg_as<DlgPicture>(it);
    // Sizes are stored in pixels: 40 cells at a char_width of 8 give 320.
    p->width = in_cells ? width * char_width : width;
    p->height = in_cells ? height * char_height : height;
    p->centred = centred;
    p->picture_flags = flags;
    // Slot 0 is a usable registry index, so having no window yet must be -1.
    p->child_slot = -1;
    p->h.flags |= DLG_F_NEW_CHILD;
    *out = p;
    return i;
}

int dlg_add_picture(DialogForm** form, const char* file_name, int width, int height, int centred,
                    int in_cells, int flags, int index)
{
    const char* name = file_name ? file_name : "";
    // The names "*" and "**" pass without a look at the disk. Any other name must be a file that
    // can be read, or the call answers -1 before the form is touched.
    if (strcmp(name, "*") && strcmp(name, "**") && (!name[0] || _access(name, 4) != 0)) return -1;
    if (mac_recording || mac_playing) flags &= ~8;
    if (index >= 0) {
        DlgPicture* p = dlg_as<DlgPicture>(existing(*form, index, DLG_PICTURE, DLG_PICTURE));
        if (!p) return -1;
        copy_cut(p->file_name, name, 79);
        p->picture_flags = flags;
        p->h.flags |= DLG_F_CHANGED | DLG_F_CONTENTS;
        return index;
    }
    DlgPicture* p;
    int i = append_child_item(form, DLG_PICTURE, width, height, centred, in_cells, flags, &p);
    copy_cut(p->file_name, name, 79);
    return i;
}

int dlg_add_canvas(DialogForm** form, int width, int height, int centred, int in_cells, int flags, int index)
{
    if (index >= 0) {
        DialogItem* c = existing(*form, index, DLG_CANVAS, DLG_CANVAS);
        if (!c) return -1;
        // A change only asks for the contents again; the size, placing and flags passed with it
        // are ignored.
        c->flags |= DLG_F_CHANGED | DLG_F_CONTENTS;
        return index;
    }
    if (mac_recording || mac_playing) flags &= ~8;
    DlgPicture* c;
    return append_child_item(form, DLG_CANVAS, width, height, centred, in_cells, flags, &c);
}

int dlg_add_row_break(DialogForm** form)
{
    DialogItem* it;
    return append(form, DLG_ROW_BREAK, &it);
}

static int sample_value(int mode, int value)
{
    if (value < 0) return 1;
    // 0 is kept for mode 1 alone: mode 1 with 0 stays 0, mode 2 with 0 becomes 1. Negative values
    // become 1 in both.
    if (value < 1 && mode != 1) return 1;
    return value;
}

int dlg_add_sample(DialogForm** form, int mode, int value, int index)
{
    if (index >= 0) {
        DlgSample* s = dlg_as<DlgSample>(existing(*form, index, DLG_SAMPLE, DLG_SAMPLE));
        if (!s) return -1;
        s->sample_value = sample_value(s->sample_mode, value);
        s->h.flags |= DLG_F_CHANGED | DLG_F_RESET;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_SAMPLE, &it);
    DlgSample* s = dlg_as<DlgSample>(it);
    s->sample_mode = mode;
    s->sample_value = sample_value(mode, value);
    return i;
}

int dlg_add_progress(DialogForm** form, int percent, int width, int index)
{
    // Clamped ahead of the branch, so added and changed bars alike hold 0 to 100.
    percent = clamp_int(percent, 0, 100);
    if (index >= 0) {
        DlgProgress* p = dlg_as<DlgProgress>(existing(*form, index, DLG_PROGRESS, DLG_PROGRESS));
        if (!p) return -1;
        p->percent = percent;
        p->h.flags |= DLG_F_CHANGED;
        return index;
    }
    DialogItem* it;
    int i = append(form, DLG_PROGRESS, &it);
    DlgProgress* p = dlg_as<DlgProgress>(it);
    p->width = width < 1 ? 1 : width;
    p->percent = percent;
    return i;
}

// Hangs a label or sample onto a host item by storing the guest's byte position in the host. Both
// must already be in the form. A host names one guest, so attaching another replaces the first,
// but a guest can be a host itself and so form a chain.
int dlg_attach_label(DialogForm** form, int guest_index, int host_index)
{
    DialogItem* guest = dlg_item_at(*form, guest_index);
    DialogItem* host = dlg_item_at(*form, host_index);
    if (!guest || !host || guest == host) return -1;
    if (guest->kind != DLG_LABEL && guest->kind != DLG_SAMPLE) return -1;
    int hk = host->kind;
    if (hk != DLG_LABEL && !dlg_is_button(hk) && hk != DLG_SAMPLE) return -1;
    int position = dlg_item_pos(*form, guest);
    if (position > 0xFFFF) return -1;   // beyond what a guest offset can name
    // Indents are in cells: a label reserves its length plus one, so a text_length of 4 gives 5.
    if (guest->kind == DLG_LABEL) host->guest_indent = (int16_t)(dlg_as<DlgLabel>(guest)->text_length + 1);
    else host->guest_indent = dlg_as<DlgSample>(guest)->sample_mode == 1 ? 5 : 7;
    host->guest_offset = (uint16_t)position;
    host->flags |= DLG_F_CHANGED;
    guest->x = -1;
    return 1;
}

int dlg_guest_indent(DialogForm* form, const DialogItem* item, int* has_colour_guest)
{
    int cells = 0, steps = 0;
    if (has_colour_guest) *has_colour_guest = 0;
    // A guest offset of 0 ends the chain, as no record lies at position 0. The step limit stops
    // the walk if guests refer to each other in a circle.
    for (const DialogItem* it = item; it && it->guest_offset && steps < DLG_MAX_ITEMS; steps++) {
        // Each guest costs its indent plus one cell. A check box with a 4-character label adds 6,
        // and a mode 1 sample hung on that label adds 6 more, 12 in all.
        cells += it->guest_indent + 1;
        it = dlg_item_at_pos(form, it->guest_offset);
        if (it && it->kind == DLG_SAMPLE && dlg_as<DlgSample>(it)->sample_mode == 1 && has_colour_guest)
            *has_colour_guest = 1;
    }
    return cells;
}

// ------------------------------------------------------------ string lists

// Appends text behind length bytes of the list.  A full block grows by whole
// steps, or with geometric growth by at least half its capacity, which keeps
// the copying of a long list linear in its length.
static int strlist_append(char** list, const char* text, int step, int geometric, int* capacity, int* length)
{
    // The closing NUL is counted and stored, as it separates the entries; an empty text still
    // takes one byte.
    int n = (int)strlen(text ? text : "") + 1;
    if (*length + n > *capacity) {
        int64_t grown = *capacity;
        while (*length + n > grown) {
            // With a step of 100, a full block of 1000 grows by 500 when geometric and by 100
            // otherwise. The sum is held in 64 bits so that it can be compared with the int limit
            // before it is narrowed.
            int64_t more = geometric && grown / 2 > step ? grown / 2 : step;
            grown += more;
        }
        if (grown > INT32_MAX) sys_out_of_memory();
        char* moved = (char*)realloc(*list, (size_t)grown);
        if (!moved) sys_out_of_memory();
        *list = moved;
        *capacity = (int)grown;
    }
    memcpy(*list + *length, text ? text : "", n);
    *length += n;
    return *length;
}

// One pair of counters serves all lists made by dlg_strlist_add and another those of
// dlg_strlist_add_big. Finish one list before starting the next in the same family, or use
// dlg_strlist_add_at, where the caller holds the counters.
static int list_capacity, list_length;
static int big_capacity, big_length;

int dlg_strlist_add(char** list, int index, const char* text)
{
    // Index 0 starts a new block and overwrites *list without looking at its old value. Any other
    // index just means append; its number is not used as a place.
    if (index == 0) {
        *list = (char*)malloc(DLG_BLOCK_STEP);
        if (!*list) sys_out_of_memory();
        list_capacity = DLG_BLOCK_STEP;
        list_length = 0;
    }
    return strlist_append(list, text, DLG_BLOCK_STEP, 0, &list_capacity, &list_length);
}

int dlg_strlist_add_big(char** list, int continue_flag, const char* text)
{
    if (!continue_flag) {
        *list = (char*)malloc(DLG_STRLIST_BIG_START);
        if (!*list) sys_out_of_memory();
        big_capacity = DLG_STRLIST_BIG_START;
        big_length = 0;
    }
    return strlist_append(list, text, DLG_STRLIST_BIG_START, 1, &big_capacity, &big_length);
}

int dlg_strlist_add_at(char** list, int continue_flag, const char* text, int* capacity, int* length)
{
    if (!continue_flag) {
        *list = (char*)malloc(DLG_BLOCK_STEP);
        if (!*list) sys_out_of_memory();
        *capacity = DLG_BLOCK_STEP;
        *length = 0;
    }
    return strlist_append(list, text, DLG_BLOCK_STEP, 0, capacity, length);
}

// Adds text unless an entry already agrees with it in the first DLG_STRLIST_UNIQUE_CMP characters.
// The count comes back either way, so a caller sees a duplicate by its not having grown.
int dlg_strlist_add_unique(char** list, int* count, const char* text)
{
    if (!text) text = "";
    const char* entry = *count > 0 ? *list : nullptr;
    for (int i = 0; i < *count; i++, entry += strlen(entry) + 1)
        if (!strncmp(entry, text, DLG_STRLIST_UNIQUE_CMP)) return *count;
    // The count doubles as the index, so an empty list gets its block here. It also draws on the
    // counters of dlg_strlist_add, so no other list may be begun there in between.
    dlg_strlist_add(list, *count, text);
    return ++*count;
}

// Steps over n strings to reach the entry, so count must not exceed what the list really holds.
// The pointer leads into the list and dies with its block.
const char* dlg_strlist_entry(const char* list, int count, int n)
{
    if (!list || n < 0 || n >= count) return nullptr;
    const char* p = list;
    for (int i = 0; i < n; i++) p += strlen(p) + 1;
    return p;
}
