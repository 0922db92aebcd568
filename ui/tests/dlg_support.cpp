/*
 * Finds the program's open dialogs in the window registry, feeds them posted mouse and keyboard
 * messages, and reads back what they show as pixels or as a list of layout faults. The dialog in
 * the highest registry slot counts as the newest, and waiting for a dialog means polling that
 * registry. Input is posted, not sent, so the posting calls return before the window has handled
 * anything; a caller that needs the effect must wait for it. The layout check turns items into
 * rectangles in client coordinates and compares them with the window's edges and with each other.
 */
#include "ui/tests/dlg_support.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ui/dlg_internal.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

int dlg_count()
{
    int n = 0;
    for (int i = 1; i < win_registry_count; i++)
        if (win_registry[i].kind == WIN_KIND_DIALOG) n++;
    return n;
}

// Searches from the top slot down and stops before slot 0, as dlg_count does. A found slot is
// therefore at least 1, which is why the callers can test s > 0 for success.
static int newest_slot()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG) return i;
    return -1;
}

XDrawableRec* newest_dialog()
{
    int s = newest_slot();
    return s > 0 ? win_registry[s].window : nullptr;
}

DialogForm* newest_form()
{
    int s = newest_slot();
    return s > 0 ? (DialogForm*)win_registry[s].object : nullptr;
}

static void post(XDrawableRec* w, unsigned message, WPARAM wp, LPARAM lp)
{
    // A null window drops the message, so the result of newest_dialog can be passed on unchecked.
    if (w) PostMessageA(w->hwnd, message, wp, lp);
}

// The cast to uint8_t keeps a negative char from being sign-extended: -23 arrives as 0xE9, not as
// a huge WPARAM.
void post_char(XDrawableRec* w, int c) { post(w, WM_CHAR, (WPARAM)(uint8_t)c, 1); }
void post_key(XDrawableRec* w, unsigned vk) { post(w, WM_KEYDOWN, vk, 1); }
// Packs x into the low 16 bits and y into the high ones: (10, 20) becomes 0x0014000A. Both must be
// client coordinates and not negative, since a negative x would overwrite the y half.
void post_press(XDrawableRec* w, int x, int y) { post(w, WM_LBUTTONDOWN, MK_LBUTTON, (LPARAM)(y << 16 | x)); }
void post_release(XDrawableRec* w, int x, int y) { post(w, WM_LBUTTONUP, 0, (LPARAM)(y << 16 | x)); }
void post_click(XDrawableRec* w, int x, int y)
{
    post_press(w, x, y);
    post_release(w, x, y);
}
void post_close(XDrawableRec* w) { post(w, WM_CLOSE, 0, 0); }
void post_text(XDrawableRec* w, const char* text)
{
    for (const char* p = text; *p; p++) post_char(w, *p);
}

// Gives up after 20000 sleeps and still returns the newest dialog, which may be null or one of
// fewer than count.
XDrawableRec* wait_dialogs(int count)
{
    for (int i = 0; i < 20000 && dlg_count() < count; i++) Sleep(1);
    Sleep(10);   // the window's first drawing
    return newest_dialog();
}

Turn dlg_turn(DialogForm* form, int mode)
{
    Turn t = {};
    char text[DLG_TEXT_SIZE];
    t.mode = mode;
    // dlg_run gets the address of t.mode, so the Turn returned holds the mode as the call left it,
    // not necessarily the one passed in.
    t.result = dlg_run(&t.mode, form, &t.item, &t.value, text);
    t.text = text;
    return t;
}

// w must not be null here, unlike in the posting functions.
Picture capture(XDrawableRec* w, const char* path)
{
    Picture p;
    HWND hwnd = w->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    p.width = r.right;
    p.height = r.bottom;
    HDC src = GetDC(hwnd), mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateCompatibleBitmap(src, p.width, p.height);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, p.width, p.height, src, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(mem, old);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = p.width;
    // A negative height asks for rows from the top down, which is the order Picture::at counts in.
    // The same header goes into the BMP file, so the file agrees with the pixels.
    bi.biHeight = -p.height;
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    p.pixels.assign((size_t)p.width * p.height, 0);
    GetDIBits(mem, bmp, 0, p.height, p.pixels.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    // The fourth byte of a 32-bit pixel carries no colour; clearing it lets pixels be compared
    // directly with gc_colour.
    for (uint32_t& px : p.pixels) px &= 0xFFFFFF;
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    if (path) {
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        // At 32 bits a pixel, rows need no padding, so the pixels follow the two headers as they
        // are: a 2 x 2 picture takes 14 + 40 + 16 = 70 bytes.
        fh.bfOffBits = sizeof fh + sizeof bi;
        fh.bfSize = fh.bfOffBits + (DWORD)(p.pixels.size() * 4);
        if (FILE* f = fopen(path, "wb")) {
            fwrite(&fh, sizeof fh, 1, f);
            fwrite(&bi, sizeof bi, 1, f);
            fwrite(p.pixels.data(), 4, p.pixels.size(), f);
            fclose(f);
        }
    }
    return p;
}

uint32_t gc_colour(XGcRec* gc)
{
    // Cells hold 0x02bbggrr; the captured pixels are 0x00rrggbb.
    uint32_t c = pal_colormap->cells[gc->foreground & 0xff];
    // Swaps red and blue and drops the top byte: 0x02112233 becomes 0x00332211.
    return (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff);
}

namespace {

// what is a borrowed pointer, to a literal or into the form's own items, so a rectangle must not
// outlive the form.
struct ItemRect {
    int item;
    const char* what;
    int x0, y0, x1, y1;   // x1, y1 exclusive
};

// Adds the rectangle a text covers, measured without trailing blanks; a text that is empty or all
// blanks adds none. A negative cells means the whole text, otherwise at most that many characters
// count: "Name  " with cells 5 is cut to 5, then trimmed to 4.
void text_rect(std::vector<ItemRect>* out, int item, const char* what, int x, int baseline, const char* text,
               int cells)
{
    int n = (int)strlen(text);
    if (cells >= 0 && n > cells) n = cells;
    while (n > 0 && text[n - 1] == ' ') n--;
    if (n > 0) out->push_back({item, what, x, baseline - char_ascent, x + n * char_width, baseline - char_ascent + char_height});
}

void item_rects(DialogForm* form, DialogItem* it, int item, std::vector<ItemRect>* out)
{
    switch (it->kind) {
    case DLG_LABEL: {
        DlgLabel* l = dlg_as<DlgLabel>(it);
        text_rect(out, item, "label", it->x, it->y, l->text, l->text_length);
        break;
    }
    case DLG_TEXT: {
        DlgText* t = dlg_as<DlgText>(it);
        text_rect(out, item, "text", it->x, it->y, t->line1, -1);
        if (t->line2[0]) text_rect(out, item, "text", t->x2, t->y2, t->line2, -1);
        break;
    }
    case DLG_PUSH: {
        DlgButton* b = dlg_as<DlgButton>(it);
        // The box corners are inclusive, hence the + 1 to make them exclusive.
        out->push_back({item, b->caption, b->box.x0, b->box.y0, b->box.x1 + 1, b->box.y1 + 1});
        break;
    }
    case DLG_CHECK: case DLG_RADIO: {
        DlgButton* b = dlg_as<DlgButton>(it);
        // The mark is an 11 x 11 square left of the text. With text_x 100 and char_width 8 it runs
        // from 82 up to, not including, 93.
        int bx = b->text_x - 10 - char_width;
        out->push_back({item, b->text, bx, b->text_y - char_ascent + 5, bx + 11, b->text_y - char_ascent + 16});
        text_rect(out, item, b->text, b->text_x, b->text_y, b->text, -1);
        if (b->caption[0]) text_rect(out, item, b->caption, b->caption_x, b->caption_y, b->caption, -1);
        break;
    }
    case DLG_FIELD: {
        DlgField* f = dlg_as<DlgField>(it);
        out->push_back({item, f->label[0] ? f->label : "field", f->box.x0, f->box.y0, f->box.x1 + 1, f->box.y1 + 1});
        if (f->label[0]) text_rect(out, item, f->label, f->label_x, it->y, f->label, -1);
        break;
    }
    case DLG_PICTURE: case DLG_CANVAS: {
        DlgPicture* p = dlg_as<DlgPicture>(it);
        out->push_back({item, it->kind == DLG_PICTURE ? "picture" : "canvas", it->x, it->y, it->x + p->width,
                        it->y + p->height});
        break;
    }
    case DLG_TEXT_LIST: case DLG_CHOICE_LIST: {
        DlgList* l = dlg_as<DlgList>(it);
        DlgListGeom g = dlg_list_geom(l);
        out->push_back({item, "list", g.x, g.y, g.bar_x + 10, g.y + g.height});
        if (it->kind == DLG_CHOICE_LIST) {
            DlgChoiceList* c = dlg_as<DlgChoiceList>(it);
            if (c->title[0]) text_rect(out, item, c->title, it->x, c->title_y, c->title, -1);
        }
        break;
    }
    default: break;
    }
    (void)form;
}

}   // namespace

std::string dlg_layout_faults(XDrawableRec* w, DialogForm* form)
{
    RECT r = {};
    GetClientRect(w->hwnd, &r);
    std::vector<ItemRect> rects;
    int index = 0;
    for (DialogItem* it = dlg_first_item(form); it && index < form->item_count; it = dlg_next_item(form, it), index++)
        item_rects(form, it, index, &rects);
    std::string faults;
    char line[300];
    for (size_t i = 0; i < rects.size(); i++) {
        const ItemRect& a = rects[i];
        if (a.x0 < 0 || a.y0 < 0 || a.x1 > r.right || a.y1 > r.bottom) {
            snprintf(line, sizeof line, "item %d \"%s\" (%d,%d)-(%d,%d) reaches past the window (%ld x %ld)\n", a.item,
                     a.what, a.x0, a.y0, a.x1, a.y1, r.right, r.bottom);
            faults += line;
        }
        for (size_t j = i + 1; j < rects.size(); j++) {
            const ItemRect& b = rects[j];
            // Parts of one item may overlap, as a field's label and box could; just different
            // items are compared.
            if (a.item == b.item) continue;
            // With exclusive ends, rectangles that merely touch do not overlap: 0 to 10 and 10 to
            // 20 fail the test 10 < 10.
            if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) {
                snprintf(line, sizeof line, "item %d \"%s\" (%d,%d)-(%d,%d) overlaps item %d \"%s\" (%d,%d)-(%d,%d)\n",
                         a.item, a.what, a.x0, a.y0, a.x1, a.y1, b.item, b.what, b.x0, b.y0, b.x1, b.y1);
                faults += line;
            }
        }
    }
    return faults;
}
