// The drawing pass of a shown form: each item by its kind, the slider knob,
// the entry field's text, selection and cursor, pictures and canvases.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/util_text.h"
#include "files/dwb/dwb_preview.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg_internal.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// ------------------------------------------------------------ small helpers

void dlg_text(int x, int baseline, const char* text, int length, XGcRec* gc)
{
    // A negative length means the whole string. With a length given, the text need not end there,
    // which lets dlg_field_draw paint just the marked part of a field.
    if (length < 0) length = (int)strlen(text);
    if (length <= 0) return;
    util_draw_string_cp(x_display, cur_drawable, gc, x, baseline, text, length);
}

void dlg_blank(int x, int baseline, int n)
{
    if (n <= 0) return;
    char blanks[256];
    // At most 255 cells are blanked per call; a request for 300 clears the first 255.
    if (n > 255) n = 255;
    memset(blanks, ' ', n);
    util_draw_string_cp(x_display, cur_drawable, scr_gc_text, x, baseline, blanks, n);
}

XGcRec* dlg_text_gc(const DialogItem* item)
{
    return item && (item->flags & DLG_F_DISABLED) ? win_gc_menu_text : scr_gc_text;
}

void dlg_line(int x0, int y0, int x1, int y1, XGcRec* gc) { XDrawLine(x_display, cur_drawable, gc, x0, y0, x1, y1); }

void dlg_rect_outline(const DlgBox& b, XGcRec* gc)
{
    dlg_line(b.x0, b.y0, b.x1, b.y0, gc);
    dlg_line(b.x1, b.y0, b.x1, b.y1, gc);
    dlg_line(b.x1, b.y1, b.x0, b.y1, gc);
    dlg_line(b.x0, b.y1, b.x0, b.y0, gc);
}

void dlg_fill(int x0, int y0, int x1, int y1, XGcRec* gc)
{
    // Both corners belong to the area, so x from 2 to 5 fills 4 pixels. The test is needed because
    // X takes width and height as unsigned, and a reversed box would become an enormous one.
    if (x1 < x0 || y1 < y0) return;
    XFillRectangle(x_display, cur_drawable, gc, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

static int text_len(const char* s) { return (int)strlen(s); }

// Draws text where a longer one stood: the old length in blanks first.
static void redraw_text(int x, int y, const char* text, int32_t* drawn, XGcRec* gc)
{
    // The old length is what stands on the screen. Going from 12 to 5 characters writes 12 blanks
    // and then the 5; a text as long or longer simply covers the old one.
    int n = text_len(text);
    if (*drawn > n) dlg_blank(x, y, *drawn);
    dlg_text(x, y, text, n, gc);
    *drawn = n;
}

// Passes the address of x0 as a row of four coordinates, so DlgBox must keep x0, y0, x1, y1 next
// to each other in this order.
static void bevel(const DlgBox& b, int raised) { win_draw_bevel_rect(&b.x0, 1, raised); }

static DlgBox outside(const DlgBox& b, int d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

// ------------------------------------------------------------ check boxes and buttons

static void draw_mark(DlgButton* b, int pressed)
{
    const DlgBox& s = b->box;
    int rect[4] = {s.x0, s.y0, s.x1, s.y1};
    bool checked = (b->h.flags & DLG_F_CHECKED) != 0;
    int shape = b->h.kind == DLG_RADIO ? 0x80 : 0;
    int mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
    // The code joins the shape bit with 2 for checked or pressed and 1 otherwise: a checked radio
    // button gives 0x82, an unchecked check box 1. While pressed, the tick or dot is not drawn.
    dlg_draw_frame_code(rect, shape | (checked || pressed ? 2 : 1));
    if (!checked || pressed) return;
    XGcRec* gc = dlg_text_gc(&b->h);
    if (b->h.kind == DLG_CHECK) {
        // A tick: down to the lower middle, then up to the right.
        for (int k = 0; k < 2; k++) {
            dlg_line(s.x0 + 2, my - 1 + k, mx - 1, s.y1 - 3 + k, gc);
            dlg_line(mx - 1, s.y1 - 3 + k, s.x1 - 2, s.y0 + 2 + k, gc);
        }
    } else {
        // A 3 by 3 square with a cross 5 pixels long over it makes a small round dot.
        dlg_fill(mx - 1, my - 1, mx + 1, my + 1, gc);
        dlg_line(mx, my - 2, mx, my + 2, gc);
        dlg_line(mx - 2, my, mx + 2, my, gc);
    }
}

void dlg_draw_button_state(DlgButton* b, int pressed)
{
    if (b->h.kind == DLG_PUSH) {
        bevel(b->box, pressed ? 0 : 1);
    } else {
        draw_mark(b, pressed);
    }
    // Flushed at once so that the press shows while the mouse button is still being handled, not
    // at the end of a later drawing pass.
    win_flush();
}

static void draw_check(DlgButton* b, bool all)
{
    XGcRec* gc = dlg_text_gc(&b->h);
    if (b->caption[0]) dlg_text(b->caption_x, b->caption_y, b->caption, -1, gc);
    if (b->text[0]) dlg_text(b->text_x, b->text_y, b->text, -1, gc);
    // A partial pass draws over a box already on the screen, so an old tick or dot is filled away
    // first; draw_mark adds one but does not remove it for an unchecked button.
    if (!all) dlg_fill(b->box.x0, b->box.y0, b->box.x1, b->box.y1, win_gc_face);
    draw_mark(b, 0);
    b->h.flags &= ~DLG_F_STATE_CLEARED;
}

static void draw_push(WindowRecord* slot, int index, DlgButton* b)
{
    dlg_text(b->caption_x, b->caption_y, b->caption, -1, dlg_text_gc(&b->h));
    bevel(b->box, 1);
    DlgBox frame = outside(b->box, 1);
    // The focus frame lies one pixel outside the button. A button that lost the focus has the same
    // frame painted in the face colour, which removes it without touching the bevel.
    if (b->h.flags & DLG_F_FOCUS) {
        dlg_rect_outline(frame, scr_gc_text);
        if (slot) slot->focus_item = index;
    } else if (b->h.flags & DLG_F_LOST_FOCUS) {
        dlg_rect_outline(frame, win_gc_face);
    }
}

// ------------------------------------------------------------ slider

static int slider_usable(const DlgSlider* s) { return s->length * char_width - 26; }

static int round_to_step(const DlgSlider* s, int v)
{
    // Steps count from zero, not from the minimum: with step 5, 47 becomes 45 and 48 becomes 50.
    // The two ends are exempt, so a maximum of 98 can still be reached. Steps of 0 and 1 leave the
    // value alone.
    if (s->step > 1 && v > s->minimum && v < s->maximum) {
        v = s->step * ((v + s->step / 2) / s->step);
        if (v < s->minimum) v = s->minimum;
        if (v > s->maximum) v = s->maximum;
    }
    return v;
}

static void knob(DlgSlider* s, bool erase)
{
    int y0 = s->track_y + 2, y1 = s->track_y + 16;
    if (erase) {
        // The knob covers 26 pixels, knob_x to knob_x + 25, the same 26 that slider_usable takes
        // off the track length.
        dlg_fill(s->knob_x, y0, s->knob_x + 25, y1, win_gc_face);
        return;
    }
    dlg_fill(s->knob_x + 2, y0 + 2, s->knob_x + 23, y1 - 2, win_gc_face);
    win_draw_bevel(s->knob_x, y0, s->knob_x + 25, y1, 1, 1);
}

static void value_text(DlgSlider* s, bool erase)
{
    // Erasing relies on the text and position of the last drawing, so it must run before either is
    // changed.
    if (erase) {
        dlg_blank(s->value_x, s->value_y, text_len(s->value_text));
        return;
    }
    // Step 0 marks a slider with fractions: value 25 with divisor 10 shows as 2.5. The text is
    // then cut to six characters.
    if (s->step) snprintf(s->value_text, sizeof s->value_text, "%d", s->value);
    else snprintf(s->value_text, sizeof s->value_text, "%g", (double)s->value / s->divisor);
    s->value_text[6] = 0;
    int n = text_len(s->value_text);
    // With a step the number is centred on the knob's middle. Without one it starts three
    // characters to the left, so its beginning does not jump as the number of digits changes.
    s->value_x = s->step ? s->knob_x + 13 - n * char_width / 2 : s->knob_x + 13 - 3 * char_width;
    if (s->value_x < 0) s->value_x = 0;
    dlg_text(s->value_x, s->value_y, s->value_text, n, dlg_text_gc(&s->h));
}

void dlg_slider_draw(DlgSlider* s, const HitRect*, int movement, int mode)
{
    int usable = slider_usable(s);
    // The travel is a divisor below, so a track no wider than the knob must not bring it to zero.
    if (usable < 1) usable = 1;
    int span = s->maximum - s->minimum;
    int start = s->track_x + 2;
    // Mode 1 places the knob from the value. With range 0 to 100, a travel of 134 pixels and value
    // 50, it stands 67 pixels from the start.
    if (mode == 1) {
        s->value = round_to_step(s, s->value);
        s->knob_x = start + (span > 0 ? (int)lround((double)(s->value - s->minimum) / span * usable) : 0);
        knob(s, false);
        value_text(s, false);
        return;
    }
    // The number and the knob are erased at their old place before knob_x changes; afterwards that
    // place would no longer be known.
    value_text(s, true);
    knob(s, true);
    int k = s->knob_x + movement;
    if (k < start) k = start;
    if (k > start + usable) k = start + usable;
    s->knob_x = k;
    // The way back from pixels to value: 40 of 134 pixels over a span of 100 give 30. The value
    // may then snap to a step, while the knob stays where it was dragged.
    int v = span > 0 ? (int)lround((double)(k - start) / usable * span) + s->minimum : s->minimum;
    s->value = round_to_step(s, v);
    s->h.state = s->value;
    s->h.flags |= DLG_F_FIRED;
    knob(s, false);
    value_text(s, false);
    win_flush();
}

static void draw_slider(DlgSlider* s, bool all)
{
    XGcRec* gc = dlg_text_gc(&s->h);
    if (all || !(s->h.flags & DLG_F_SLIDER_MOVED)) {
        dlg_text(s->h.x, s->h.y, s->label, -1, gc);
        win_draw_bevel(s->track_x, s->track_y, s->track_x + s->length * char_width, s->track_y + 18, 1, 0);
    } else {
        // When only the value moved, knob_x and the text still describe what is on the screen, so
        // both can be erased before mode 1 works out the new place. Label and track stay as they
        // are.
        value_text(s, true);
        knob(s, true);
    }
    dlg_slider_draw(s, nullptr, 0, 1);
}

// ------------------------------------------------------------ entry fields

static int field_text_x(const DlgField* f) { return f->field_x + char_width / 2 + 2; }
// Two cells of the width are kept free; the text still gets at least one cell, however narrow the
// field.
static int visible_chars(const DlgField* f) { return f->width - 2 > 0 ? f->width - 2 : 1; }

// The pair 0, 0 stands for the whole text, -1, -1 for no selection, and from below to for a part.
// An empty range at 0 can therefore not be expressed.
static bool whole_marked(const DlgField* f) { return f->select_from == 0 && f->select_to == 0; }

void dlg_field_cursor(const char* visible, int box_x, int baseline, int old_column, int new_column)
{
    // The cursor is a bar in the lowest two pixel rows of the character cell. With height 16 and
    // ascent 12 these are the rows 2 and 3 below the baseline.
    int dsc = char_height - char_ascent;
    int n = text_len(visible);
    if (old_column >= 0) {
        int x = box_x + old_column * char_width;
        dlg_fill(x, baseline + dsc - 2, x + char_width - 1, baseline + dsc - 1, win_gc_face);
        // The character is drawn again after the bar is erased, because its descender may reach
        // into the same rows.
        if (old_column < n) dlg_text(x, baseline, visible + old_column, 1, scr_gc_text);
    }
    if (new_column >= 0) {
        int x = box_x + new_column * char_width;
        dlg_fill(x, baseline + dsc - 2, x + char_width - 1, baseline + dsc - 1, scr_gc_text);
    }
}

void dlg_field_draw(DlgField* f, int cursor_request, int, int)
{
    int vis = visible_chars(f);
    int len = text_len(f->text);
    // The text may have become shorter since the last drawing, and a scroll beyond its end would
    // read past the terminator.
    if (f->scroll > len) f->scroll = len;
    if (f->scroll < 0) f->scroll = 0;
    char shown[256];
    snprintf(shown, sizeof shown, "%.*s", vis, f->text + f->scroll);
    int n = text_len(shown);
    int x = field_text_x(f), y = f->h.y;
    XGcRec* gc = dlg_text_gc(&f->h);
    // One cell more than the visible text is cleared, since the cursor can stand behind the last
    // character.
    dlg_blank(x, y, vis + 1);
    int dsc = char_height - char_ascent;
    dlg_fill(x, y + dsc - 2, x + (vis + 1) * char_width - 1, y + dsc - 1, win_gc_face);
    dlg_text(x, y, shown, n, gc);
    bool focused = (f->h.flags & DLG_F_FOCUS) != 0;
    // A fully marked text appears inverse only while the field has the focus; a marked part is
    // shown without it too.
    if (focused && whole_marked(f) && len) {
        dlg_text(x, y, shown, n, win_gc_text_inverse);
    } else if (f->select_from >= 0 && f->select_from < f->select_to) {
        // The selection is shifted to visible columns and clipped: with scroll 10, a selection
        // from 8 to 14 becomes columns 0 to 4.
        int a = f->select_from - f->scroll, b = f->select_to - f->scroll;
        if (a < 0) a = 0;
        if (b > n) b = n;
        if (a < b) dlg_text(x + a * char_width, y, shown + a, b - a, win_gc_text_inverse);
    }
    // A request of -2 or less draws no cursor. With -1, or with a negative f->cursor, it goes
    // behind the visible text; otherwise it follows f->cursor less the scroll.
    if (!focused || cursor_request <= -2) return;
    int column = cursor_request == -1 || f->cursor < 0 ? n : f->cursor - f->scroll;
    if (column < 0) column = 0;
    if (column > vis) column = vis;
    dlg_field_cursor(shown, x, y, -1, column);
}

void dlg_field_select(DlgField* f, int from, int to, int options)
{
    bool mark = whole_marked(f) || (f->select_from >= 0 && f->select_from < f->select_to);
    // Option 4 keeps an existing mark, and 0, 0 counts as one. Option 2 changes the selection only
    // if there is one, and is ignored when 4 is set. Option 1 redraws at once, with the cursor
    // behind the visible text.
    if (options & 4) {
        if (mark) return;
    } else if (options & 2) {
        if (f->select_from < 0) return;
    }
    f->select_from = from;
    f->select_to = to;
    if (from == -1 && to == -1) f->h.flags &= ~DLG_F_SELECTION;
    else f->h.flags |= DLG_F_SELECTION;
    if (options & 1) dlg_field_draw(f, -1, 0, 0);
}

static void draw_field(WindowRecord* slot, int index, DlgField* f)
{
    XGcRec* gc = dlg_text_gc(&f->h);
    int n = text_len(f->label);
    if (f->drawn_label_length > n) dlg_blank(f->label_x, f->h.y, f->drawn_label_length);
    dlg_text(f->label_x, f->h.y, f->label, n, gc);
    f->drawn_label_length = n;
    bevel(f->box, 0);
    DlgBox frame = outside(f->box, 1);
    if (f->h.flags & DLG_F_FOCUS) {
        dlg_rect_outline(frame, scr_gc_text);
        if (slot) slot->focus_item = index;
    } else {
        dlg_rect_outline(frame, win_gc_face);
    }
    // Comes after the bevel and frame, and also draws the cursor if the field has the focus.
    dlg_field_draw(f, f->cursor < 0 ? -1 : 0, 0, 0);
}

// ------------------------------------------------------------ samples

static void line_type_run(int x0, int x1, int y, int type, XGcRec* gc)
{
    // A type outside 0 to 7 would index past the pattern tables, so it is drawn as type 1, a solid
    // line.
    if (type < 0 || type > 7) type = 1;
    int n = win_linetypes.step_count[type];
    const uint8_t* steps = win_linetypes.steps[type];
    bool solid = n <= 2 || type <= 1;
    if (solid) {
        dlg_line(x0, y, x1, y, gc);
        return;
    }
    int start = -1;
    // Each pixel takes one step of the pattern, which repeats after n steps; start holds the first
    // pixel of the open dash, or -1 between dashes.
    for (int x = x0, i = 0; x <= x1; x++, i = (i + 1) % n) {
        uint8_t s = steps[i];
        if (s && start < 0) start = x;
        // A zero step ends the dash one pixel earlier, a 5 ends it with its own pixel, and the
        // last pixel closes an open one. Steps 1 1 1 0 from x 10 draw 10 to 12 and begin the next
        // dash at 14.
        if ((s == 5 || !s || x == x1) && start >= 0) {
            dlg_line(start, y, s ? x : x - 1, y, gc);
            start = -1;
        }
    }
}

static void draw_sample(DlgSample* s)
{
    int top = s->h.y - 1 - char_ascent;
    DlgBox b = {s->h.x, top, s->x2, s->y2};
    int mid = (b.y0 + b.y1) / 2;
    dlg_fill(b.x0, b.y0, b.x1, b.y1, win_gc_face);
    if (s->sample_mode == 1) {
        dlg_rect_outline(b, scr_gc_text);
        // Both masks keep the indexes within 0 to 255.
        XGcRec* gc = win_gc_cell[pal_cell_of_colour[s->sample_value & 0xff] & 0xff];
        dlg_fill(b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2, gc);
        return;
    }
    int wide = char_height > 16 ? 2 : 1;
    if (s->sample_mode == 2) {
        for (int k = 0; k < wide; k++) line_type_run(b.x0, b.x1, mid + k, s->sample_value, scr_gc_text);
        return;
    }
    // Line end shapes 1..5 at the right end of a line.
    int shape = s->sample_value, end = b.x1 - 2, cw = char_width;
    // Shapes 1 and 5 end the line early: with characters 8 wide and the end at 100, it stops at 84
    // and 96.
    int stop = shape == 1 ? end - 2 * cw : shape == 5 ? end - cw / 2 : end;
    XGcRec* gc = scr_gc_text;
    for (int k = 0; k < wide; k++) dlg_line(b.x0 + 2, mid + k, stop, mid + k, gc);
    int h = (b.y1 - b.y0) / 3;
    // Shape 2 is an open arrow, 3 a slash across the end and 4 a filled arrow. Shape 5 and unknown
    // values get just the line.
    switch (shape) {
    case 1:
        dlg_line(end - 2 * cw + 3, mid - h, end - 2 * cw + 3, mid + h, gc);
        dlg_line(end - cw, mid - h, end - cw, mid + h, gc);
        break;
    case 2:
        dlg_line(end, mid, end - cw, mid - h, gc);
        dlg_line(end, mid, end - cw, mid + h, gc);
        break;
    case 3: dlg_line(end - h, mid + h, end + h - 2, mid - h, gc); break;
    case 4: {
        XPointRec p[3] = {{(int16_t)end, (int16_t)mid}, {(int16_t)(end - cw), (int16_t)(mid - h)},
                          {(int16_t)(end - cw), (int16_t)(mid + h)}};
        XFillPolygon(x_display, cur_drawable, gc, p, 3, 0, 0);
        break;
    }
    default: break;
    }
}

// ------------------------------------------------------------ pictures and canvases

static void install_preview_display()
{
    PreviewDisplay& d = preview_display;
    // Each hook is set only when empty, so one installed elsewhere is kept and later calls change
    // nothing.
    if (!d.fit_zoom)
        d.fit_zoom = [](PreviewRect* request, PreviewRect* fitted) {
            ViewWindow r = {request->x0, request->y0, request->x1, request->y1};
            view_normalise_rect(&r);
            view_zoom_req = r;
            view_fit_aspect();
            *fitted = {view_zoom_rect.x0, view_zoom_rect.y0, view_zoom_rect.x1, view_zoom_rect.y1};
        };
    if (!d.set_window)
        d.set_window = [](const PreviewRect* w) {
            ViewWindow r = {w->x0, w->y0, w->x1, w->y1};
            view_set_window(&r);
        };
    if (!d.set_pen) d.set_pen = scr_set_pen;
    if (!d.draw_entity) d.draw_entity = ent_draw_record;
    if (!d.batch_end) d.batch_end = scr_batch_end;
    if (!d.track_extents)
        d.track_extents = [](int on) {
            scr_track_ext = (uint8_t)on;
            // The limits start reversed, lows at 1e38 and highs at -1e38, so that the first point
            // drawn replaces both. If nothing is drawn they stay reversed.
            if (on) scr_extents[0] = scr_extents[1] = 1e38, scr_extents[2] = scr_extents[3] = -1e38;
        };
    if (!d.tracked_extents)
        d.tracked_extents = [](PreviewRect* out) { *out = {scr_extents[0], scr_extents[1], scr_extents[2], scr_extents[3]}; };
    if (!d.flush) d.flush = [] { scr_line_flush(0, 0, 0); };
}

static int preview_option(int flags)
{
    // The first bit found wins: flags 0x60 give 1, not 2.
    if (flags & 0x20) return 1;
    if (flags & 0x40) return 2;
    if (flags & 0x80) return 4;
    if (flags & 0x100) return 8;
    return 0;
}

// The child window of a picture or canvas inside its frame.
static void make_child(DialogForm* form, int slot, DlgPicture* p, int index, int clickable, int colour)
{
    WindowPlacement d = {};
    d.x = p->h.x;
    d.y = p->h.y;
    d.width = p->width;
    d.height = p->height;
    d.colour = colour;
    d.flags = 3;
    d.parent = slot;
    int child = win_register_window(d);
    // Without a window the picture keeps no child; draw_picture notices this and leaves just the
    // empty frame.
    if (child < 0) return;
    WindowRecord& r = win_registry[child];
    r.kind = WIN_KIND_CANVAS;
    r.object = form;
    r.focus_item = index;
    // The single hit area covers the whole child in the child's own coordinates, so a click
    // anywhere on it counts. A child that is not clickable gets no table.
    if (clickable) {
        r.hit_table = (HitRect*)malloc(sizeof(HitRect));
        *r.hit_table = {0, 0, p->width - 1, p->height - 1};
        r.hit_count = 1;
    }
    p->child_window = r.window;
    p->child_slot = child;
}

static WindowRecord* child_record(DlgPicture* p)
{
    // The slot is looked up from the window each time instead of using child_slot, so a child that
    // has been closed gives null and not a record that may serve another window by now.
    int slot = win_slot_of(p->child_window);
    return slot > 0 ? &win_registry[slot] : nullptr;
}

static void keep_back_buffer(WindowRecord* r)
{
    if (!r) return;
    // The pixmap is created once and reused; each call copies the window's present contents over
    // the older ones.
    if (!r->has_back_buffer) {
        r->back_buffer = XCreatePixmap(x_display, r->window, r->width, r->height, pal_display_depth);
        r->has_back_buffer = 1;
    }
    XCopyArea(x_display, r->window, r->back_buffer, scr_gc, 0, 0, r->width, r->height, 0, 0);
}

static void draw_preview(DlgPicture* p)
{
    WindowRecord* r = child_record(p);
    if (!r) return;
    install_preview_display();
    // Output still waiting belongs to the dialog, so it has to go out before the drawable changes;
    // otherwise it would land in the preview window.
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    void* context = malloc(drw_slot_record_size);
    DrwScreenSlot screen;
    // The preview uses the same drawing and view state as the open drawing. Both saves must come
    // before the file is read, and both restores after the last output.
    drw_slot_save_restore(context, 0, 0);
    drw_slot_screen(&screen, 0);
    XClearWindow(x_display, r->window);
    win_set_drawable(r->window);
    drawing_window = r->window;
    view_set_area(p->width - 1, p->height - 1);
    fio_preview_drawing(p->file_name, preview_option(p->picture_flags));
    // The preview's own waiting output must reach the child window before the back buffer is
    // copied and the state restored.
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    win_flush();
    keep_back_buffer(r);
    drw_slot_save_restore(context, 1, 0);
    drw_slot_screen(&screen, 1);
    free(context);
}

static void draw_picture(DialogForm* form, int slot, DialogItem* it, int index)
{
    DlgPicture* p = dlg_as<DlgPicture>(it);
    bool canvas = it->kind == DLG_CANVAS;
    int flags = canvas ? dlg_as<DlgCanvas>(it)->canvas_flags : p->picture_flags;
    // Kept because creating the child and drawing the preview both change the current drawable,
    // while the items that follow must again be drawn in the dialog.
    XDrawableRec* dialog = cur_drawable;
    win_draw_bevel(it->x - 2, it->y - 2, it->x + p->width + 1, it->y + p->height + 1, 1, 0);
    // The child window comes with the first drawing only: a form whose
    // children were closed (it is closing) is not given new ones.
    bool fresh = (it->flags & DLG_F_NEW_CHILD) && !child_record(p);
    if (fresh) {
        int colour = canvas || (flags & 2) ? pal_panel_colour : 0;
        make_child(form, slot, p, index, canvas || (flags & 8), colour);
        win_set_drawable(dialog);
    }
    if (!child_record(p)) return;
    if (canvas) {
        // A canvas is cleared when it is new or its contents are marked as changed; in other
        // passes what it shows is left alone. Clearing also resets its back buffer.
        if (fresh || (it->flags & DLG_F_CONTENTS)) {
            WindowRecord* r = child_record(p);
            if (r) {
                XClearWindow(x_display, r->window);
                keep_back_buffer(r);
            }
        }
    } else if (fresh || (it->flags & DLG_F_CONTENTS)) {
        draw_preview(p);
    }
    win_set_drawable(dialog);
}

// ------------------------------------------------------------ the pass

void dlg_draw_item(DialogForm* form, int slot, DialogItem* it, bool all)
{
    WindowRecord* r = slot > 0 ? &win_registry[slot] : nullptr;
    int index = dlg_index_of(form, it);
    switch (it->kind) {
    case DLG_LABEL: {
        DlgLabel* l = dlg_as<DlgLabel>(it);
        redraw_text(it->x, it->y, l->text, &l->drawn_length, dlg_text_gc(it));
        break;
    }
    case DLG_TEXT: {
        DlgText* t = dlg_as<DlgText>(it);
        redraw_text(it->x, it->y, t->line1, &t->drawn_length1, dlg_text_gc(it));
        // An empty second line is still handled when something was drawn there before, so that the
        // old text is blanked out.
        if (t->line2[0] || t->drawn_length2 > 0) {
            if (!t->y2) t->y2 = it->y + char_height + 2;
            if (t->drawn_length2 < 0) t->drawn_length2 = 0;
            redraw_text(t->x2, t->y2, t->line2, &t->drawn_length2, dlg_text_gc(it));
        }
        break;
    }
    case DLG_CHECK: case DLG_RADIO: draw_check(dlg_as<DlgButton>(it), all); break;
    case DLG_PUSH: draw_push(r, index, dlg_as<DlgButton>(it)); break;
    case DLG_TEXT_LIST: case DLG_CHOICE_LIST: dlg_draw_list_item(form, slot, dlg_as<DlgList>(it), all); break;
    case DLG_PICTURE: case DLG_CANVAS: draw_picture(form, slot, it, index); break;
    case DLG_SLIDER: draw_slider(dlg_as<DlgSlider>(it), all); break;
    case DLG_FIELD: draw_field(r, index, dlg_as<DlgField>(it)); break;
    case DLG_SAMPLE: draw_sample(dlg_as<DlgSample>(it)); break;
    case DLG_ROW_BREAK: {
        // Across the window, or within its column (x to state) when the
        // layout found items of another column beside it.
        int x0 = it->state > it->x ? it->x : 0;
        // With x 40 and state 300 the line runs from 40 to 299; otherwise it ends at the last
        // pixel of the window.
        int x1 = it->state > it->x ? it->state - 1 : (r ? r->width : 0) - 1;
        dlg_line(x0, it->y, x1, it->y, win_gc_dark);
        dlg_line(x0, it->y + 1, x1, it->y + 1, win_gc_light);
        break;
    }
    case DLG_PROGRESS: {
        DlgProgress* p = dlg_as<DlgProgress>(it);
        DlgBox frame = {it->x, it->y, it->x + p->width * char_width + 4, it->y + 18};
        bevel(frame, 0);
        int ix0 = frame.x0 + 2, ix1 = frame.x1 - 2;
        dlg_fill(ix0, frame.y0 + 2, ix1, frame.y1 - 2, win_gc_face);
        // The bar fills its share of the inner width. With 20 characters of 8 pixels the inside is
        // 161 pixels, so 50 percent gives 80. Below 6 pixels the bevel would have no room, so even
        // 0 percent shows a short block.
        int block = (int)(p->percent * 0.01 * (ix1 - ix0 + 1));
        if (block < 6) block = 6;
        if (block > ix1 - ix0 + 1) block = ix1 - ix0 + 1;
        win_draw_bevel(ix0, frame.y0 + 2, ix0 + block - 1, frame.y1 - 2, 1, 1);
        break;
    }
    default: break;
    }
}

void dlg_draw_form(DialogForm* form, int slot, bool all)
{
    int count = 0;
    WindowRecord* r = slot > 0 ? &win_registry[slot] : nullptr;
    for (DialogItem* it = dlg_first_item(form); it && count < DLG_MAX_ITEMS; it = dlg_next_item(form, it), count++) {
        // An item that has the focus but has not changed may not be drawn in this pass, so its
        // number is noted here; changed buttons and fields note it as they are drawn.
        if ((it->flags & DLG_F_FOCUS) && !(it->flags & DLG_F_CHANGED) && r) r->focus_item = count;
        if (all || (it->flags & DLG_F_CHANGED)) dlg_draw_item(form, slot, it, all);
        // The redraw bits go after the drawing, which still reads the item's flags, and they go
        // for items that were skipped as well.
        it->flags &= ~DLG_F_REDRAW_BITS;
    }
    win_flush();
}
