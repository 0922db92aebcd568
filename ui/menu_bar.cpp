// The menu bar, its pull-downs and the menu walk that follows the pointer
// from a pressed title through the cascade until a command is released on.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/util_text.h"

// ------------------------------------------------------------ blocks and items

static int32_t block_int(const char* block, int off) { return menu_get_int(block, off); }

// Unpacks a packed item into a view. The memset supplies the final zero of both texts, as strncpy
// copies at most one byte less than each field holds and adds none to a text that fills it.
static void view_of(MenuItemView* v, const char* item)
{
    memset(v, 0, sizeof *v);
    v->type = block_int(item, MENU_ITEM_TYPE);
    v->enabled = block_int(item, MENU_ITEM_ENABLED);
    v->hot = block_int(item, MENU_ITEM_HOT);
    const char* label = item + MENU_ITEM_LABEL;
    size_t n = strlen(label);
    strncpy(v->label, label, sizeof v->label - 1);
    // The target text follows directly behind the label's terminating zero, so the full length of
    // the label counts here, even when the copy above was cut.
    strncpy(v->target, label + n + 1, sizeof v->target - 1);
    int32_t link = block_int(item, MENU_ITEM_LINK);
    // The link is an offset from the start of menu_area. One outside the area leaves sub null, and
    // the rest of the code then treats the item as one without a pull-down.
    if (v->type == 1 && link >= 0 && link < menu_area_size) v->sub = menu_area + link;
}

// Calls f(item, index) for every item of a block; f returns false to stop.
template <class F> static void each_item(const char* block, F f)
{
    if (!block) return;
    int32_t size = block_int(block, MENU_BLOCK_SIZE), pos = block_int(block, MENU_BLOCK_FIRST);
    int32_t count = block_int(block, MENU_BLOCK_COUNT);
    for (int i = 0; i < count && pos < size - 4; i++) {
        const char* item = block + pos;
        int32_t step = block_int(item, MENU_ITEM_SIZE);
        // Items are chained by their own sizes; a size of zero or less would hold the walk in
        // place or send it backwards.
        if (step <= 0) return;
        if (!f(item, i)) return;
        pos += step;
    }
}

// Steps through a block with the position kept in statics, so there is one walk at a time. A call
// with n <= 0 drops the position; reaching the end does so too and returns 0.
int menu_next_item(MenuItemView* view, const char* block, int n)
{
    static const char* current;
    static int32_t pos;
    if (n <= 0 || !block) {
        current = nullptr;
        return 0;
    }
    // The position restarts only when the block pointer differs from the last one. A walk over the
    // same block that stopped halfway would therefore go on from there unless it is reset first.
    if (current != block) current = block, pos = block_int(block, MENU_BLOCK_FIRST);
    int32_t size = block_int(block, MENU_BLOCK_SIZE);
    int32_t step = pos < size - 4 ? block_int(block + pos, MENU_ITEM_SIZE) : 0;
    if (step <= 0) {
        current = nullptr;
        return 0;
    }
    view_of(view, block + pos);
    pos += step;
    return 1;
}

// Finds the item that belongs to entry k of a hit table, which has entries for enabled items
// alone. An enabled type 3 item adds one and takes it off again before the test. With A enabled, a
// separator enabled, B disabled and C enabled, the sums are 1, 1, 1, 2, so k = 1 gives C. Returns
// -1 when the block has no such item.
int menu_item_at(MenuItemView* view, const char* block, int k)
{
    int sum = 0, found = -1;
    each_item(block, [&](const char* item, int) {
        if (block_int(item, MENU_ITEM_ENABLED)) sum++;
        if (block_int(item, MENU_ITEM_TYPE) == 3) sum--;
        if (sum == k + 1) {
            view_of(view, item);
            found = 1;
            return false;
        }
        return true;
    });
    return found;
}

// ------------------------------------------------------------ drawing

static void draw_label(int x, int baseline, const char* label, int enabled, int hot)
{
    char text[80];
    strncpy(text, label, sizeof text - 1);
    // strncpy leaves a label of 79 or more characters without an end, so the terminator is set by
    // hand.
    text[sizeof text - 1] = 0;
    XGcRec* gc = enabled ? scr_gc_text : win_gc_menu_text;
    util_draw_string_cp(x_display, cur_drawable, gc, x, baseline, text, (int)strlen(text));
    if (!hot) return;
    for (int i = 0; text[i]; i++) {
        int c = (unsigned char)text[i], h = hot;
        // Case is ignored only when both characters are below 128; national letters have to match
        // exactly.
        if (c < 128 && h < 128) c = tolower(c), h = tolower(h);
        if (c != h) continue;
        // The column is the character index times char_width, which holds for a fixed-width font.
        // The first match alone is underlined, with two lines for a thicker stroke.
        int x0 = x + i * char_width, y = baseline + char_descent;
        XDrawLine(x_display, cur_drawable, gc, x0, y, x0 + char_width - 2, y);
        XDrawLine(x_display, cur_drawable, gc, x0, y - 1, x0 + char_width - 2, y - 1);
        break;
    }
}

void menu_draw_arrow(const HitRect& r, int raised)
{
    int a = r.x2 - char_width, c = (r.y1 + r.y2) / 2;
    // Swapping the two contexts turns the raised arrow into a sunken one; the shape stays the
    // same. The second set of lines, one pixel inside the first, doubles the edge.
    XGcRec* light = raised ? win_gc_light : win_gc_dark;
    XGcRec* dark = raised ? win_gc_dark : win_gc_light;
    XDrawableRec* d = cur_drawable;
    XDrawLine(x_display, d, light, a - 2, c - 4, a - 2, c + 4);
    XDrawLine(x_display, d, light, a - 2, c - 4, a + 6, c);
    XDrawLine(x_display, d, dark, a - 2, c + 4, a + 6, c);
    XDrawLine(x_display, d, light, a - 1, c - 3, a - 1, c + 3);
    XDrawLine(x_display, d, light, a - 1, c - 3, a + 5, c);
    XDrawLine(x_display, d, dark, a - 1, c + 3, a + 5, c);
}

// The bar's mode title: its last title when that is exactly "2d", "3d",
// "2D" or "3D".
static bool is_mode_title(const char* label)
{
    return strlen(label) == 2 && (label[0] == '2' || label[0] == '3') && (label[1] == 'd' || label[1] == 'D');
}

static void frame_again(const WindowRecord& r)
{
    // A repaint has wiped the highlight, so it is drawn again from the rectangle that
    // menu_highlight_item recorded in the window record.
    if (r.frame_state) dlg_draw_frame_state(r.framed_item, 1, r.window);
}

// Mode 2 takes the bar's block from menu_area and builds the hit table anew. Other modes repaint
// from the stored block and leave the table as it is, which is enough while the menu itself has
// not changed.
void menu_draw_bar(int mode)
{
    int slot = win_slot_of(menu_bar_window);
    if (slot < 0) return;
    WindowRecord& r = win_registry[slot];
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(menu_bar_window);
    XFillRectangle(x_display, menu_bar_window, win_gc_face, 0, 0, r.width, r.height);
    win_draw_bevel(0, 0, r.width - 1, r.height - 1, 1, 1);
    if (mode == 2) {
        free(r.hit_table);
        // Cleared at once, because a bar without enabled titles gets no new table and would
        // otherwise keep a pointer to freed memory.
        r.hit_table = nullptr;
        r.object = menu_area_size > 0 ? menu_area : nullptr;
        r.kind = WIN_KIND_MENU_BAR;
        r.hit_count = 0;
        r.frame_state = 0;
    }
    const char* bar = (const char*)r.object;
    int titles = 0;
    bool mode_title = false;
    each_item(bar, [&](const char* item, int) {
        titles++;
        // Overwritten for each title, so the value that remains is that of the last one.
        mode_title = is_mode_title(item + MENU_ITEM_LABEL);
        return true;
    });
    HitRect hits[MENU_TITLES_MAX];
    int n = 0, x = char_width, baseline = char_ascent + 8;
    each_item(bar, [&](const char* item, int i) {
        if (i >= MENU_TITLES_MAX) return false;
        MenuItemView v;
        view_of(&v, item);
        int w = (int)strlen(v.label) * char_width;
        // The mode title is set against the right end. With a width of 800, characters 8 wide and
        // "2d", x becomes 799 - 16 - 8 = 775.
        if (mode_title && i == titles - 1) x = (r.width - 1) - w - char_width;
        draw_label(x, baseline, v.label, v.enabled, v.hot);
        // Disabled titles get no rectangle, so an index into the table counts enabled titles, as
        // menu_item_at expects. Each rectangle reaches half a character past its text, which
        // leaves one character of gap between neighbours.
        if (v.enabled) hits[n++] = {x - char_width / 2, 4, x + w + char_width / 2, char_height + 12};
        x += w + 2 * char_width;
        return true;
    });
    if (mode == 2 && n) {
        r.hit_table = (HitRect*)malloc(sizeof(HitRect) * n);
        memcpy(r.hit_table, hits, sizeof(HitRect) * n);
        r.hit_count = n;
    }
    win_flush();
    if (mode != 2) frame_again(r);
    win_set_drawable(kept);
}

// Size of a pull-down for a block.
static void pulldown_size(const char* block, int* width, int* height)
{
    // These row heights have to agree with the steps in paint_pulldown. With a char_height of 16,
    // three text rows and one separator give 4 + 3 * 24 + 2 = 78. An item with a pull-down of its
    // own counts one character more, for its arrow.
    int m = 0, h = 4;
    each_item(block, [&](const char* item, int) {
        MenuItemView v;
        view_of(&v, item);
        int len = (int)strlen(v.label) + (v.type == 1 && v.sub ? 1 : 0);
        if (len > m) m = len;
        h += v.type == 3 ? 2 : char_height + 8;
        return true;
    });
    *width = (m + 2) * char_width;
    *height = h;
}

// Draws a pull-down's contents into the current drawable and, with hits,
// gives its hit table.
static int paint_pulldown(const char* block, int width, int height, HitRect* hits)
{
    win_fill_box(0, 0, width, height);
    win_draw_bevel(0, 0, width - 1, height - 1, 1, 1);
    int baseline = char_ascent + 6, n = 0, drawn = 0;
    MenuItemView v;
    // A walk left unfinished elsewhere would make this one start in the middle.
    menu_next_item(&v, block, 0);
    while (menu_next_item(&v, block, 1)) {
        int top = baseline - char_ascent;
        if (v.type == 3) {
            XDrawLine(x_display, cur_drawable, win_gc_dark, 2, top - 4, width - 2, top - 4);
            XDrawLine(x_display, cur_drawable, win_gc_light, 2, top - 3, width - 2, top - 3);
            baseline += 2;
            continue;
        }
        // Rows past the limit are not drawn and get no rectangle, but the baseline still moves on.
        if (drawn++ < MENU_TITLES_MAX) {
            draw_label(char_width, baseline, v.label, v.enabled, v.hot);
            HitRect h = {2, top - 4, width - 3, baseline + char_descent + 4};
            // A repaint passes null for hits. Disabled rows are drawn without an entry, which
            // keeps the index in step with menu_item_at.
            if (v.enabled && hits && n < MENU_ITEMS_MAX) hits[n++] = h;
            if (v.type == 1 && v.sub) menu_draw_arrow(h, 1);
        }
        baseline += char_height + 8;
    }
    return n;
}

// Repaints an open pull-down. The hit table made when it was opened stays valid, because block and
// size are the same, so none is asked for here.
void menu_draw_pulldown(int slot)
{
    WindowRecord& r = win_registry[slot];
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(r.window);
    paint_pulldown((const char*)r.object, r.width, r.height, nullptr);
    frame_again(r);
    win_set_drawable(kept);
}

int menu_open_window(int x, int y, int width, int height, int kind)
{
    WindowPlacement d = {};
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    d.colour = pal_panel_colour;
    d.flags = 0x40;
    int slot = win_register_window(d);
    if (slot >= 0) win_registry[slot].kind = kind;
    return slot;
}

void menu_open_pulldown(const char* block, MenuLevel* levels, int* depth)
{
    if (*depth + 1 >= MENU_LEVELS_MAX) return;
    MenuLevel& cur = levels[*depth];
    int x, y;
    // The level's rect is relative to its window and x, y is that window's place in the main
    // window. From the bar the pull-down opens under the title, from a deeper level at the right
    // edge of the item.
    if (*depth == 0) x = cur.rect.x1 + cur.x, y = cur.rect.y2 + cur.y;
    else x = cur.rect.x2 + cur.x, y = cur.rect.y1 + cur.y;
    int width, height;
    pulldown_size(block, &width, &height);
    // A pull-down that would stick out is moved left or up until it ends at the edge of the main
    // window.
    if (x + width > main_width) x = main_width - width;
    if (y + height > main_height) y = main_height - height;
    int slot = menu_open_window(x, y, width, height, WIN_KIND_PULLDOWN);
    if (slot < 0) return;
    WindowRecord& r = win_registry[slot];
    r.object = (void*)block;
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(r.window);
    HitRect hits[MENU_ITEMS_MAX];
    int n = paint_pulldown(block, width, height, hits);
    win_flush();
    win_set_drawable(kept);
    MenuLevel& next = levels[*depth + 1];
    next = {};
    // The level and the window record each get their own copy, since menu_close_pulldown frees the
    // level's copy itself. The size is at least one entry, so an empty pull-down does not ask for
    // zero bytes.
    next.hits = (HitRect*)malloc(sizeof(HitRect) * (n ? n : 1));
    memcpy(next.hits, hits, sizeof(HitRect) * n);
    if (n) {
        r.hit_table = (HitRect*)malloc(sizeof(HitRect) * n);
        memcpy(r.hit_table, hits, sizeof(HitRect) * n);
    }
    r.hit_count = n;
    next.count = n;
    next.x = x;
    next.y = y;
    next.block = block;
    next.window = r.window;
    next.slot = slot;
    // Raised only after the window exists. When opening fails, depth still names the deepest open
    // level, and callers can tell by comparing it.
    ++*depth;
}

// Level has to be the deepest open one: depth drops by one whatever level is passed, so closing
// out of order would leave an open window above depth.
void menu_close_pulldown(MenuLevel* level, int* depth)
{
    free(level->hits);
    level->hits = nullptr;
    win_close_window(level->window);
    level->window = nullptr;
    --*depth;
}

// Turns the frame of level->rect on or off and does nothing when it is already in that state.
// Turning off uses the same rect, so it has to happen before rect is given another item. The
// record keeps the frame as well, for a repaint during the walk.
void menu_highlight_item(MenuLevel* level, int on)
{
    int slot = win_slot_of(level->window);
    if (on && !level->highlighted) {
        const int rect[4] = {level->rect.x1, level->rect.y1, level->rect.x2, level->rect.y2};
        dlg_draw_frame_state(rect, 1, level->window);
        if (slot >= 0) {
            memcpy(win_registry[slot].framed_item, rect, sizeof rect);
            win_registry[slot].frame_state = 1;
        }
        level->highlighted = 1;
    } else if (!on && level->highlighted) {
        const int rect[4] = {level->rect.x1, level->rect.y1, level->rect.x2, level->rect.y2};
        dlg_draw_frame_state(rect, 0, level->window);
        if (slot >= 0) win_registry[slot].frame_state = 0;
        level->highlighted = 0;
    }
    win_flush();
}

// ------------------------------------------------------------ the walk

namespace {

enum { EV_KEY, EV_PRESS, EV_RELEASE, EV_NONE };

// The walk from the bar down. Level 0 is the bar, depth the deepest open level and cur the level
// of the current item, never above depth. The walk ends when over is set; result is 0 if a command
// or a control key ended it and stays -1 otherwise.
struct Walk {
    MenuLevel levels[MENU_LEVELS_MAX] = {};
    int depth = 0, cur = 0;
    int printable = 0;
    int result = -1;
    bool over = false;

    // The next event of the menu mode of the input routine.
    int next(int* key)
    {
        int x, y, k, w = 0;
        int res = evt_get_input(7, &x, &y, &k, &w);
        *key = k;
        if (res == 2) return EV_RELEASE;
        // A press arrives as key 32, the same code as the space bar; the state of the button tells
        // them apart.
        if (res == 1 && k == 32 && evt_button1_down) return EV_PRESS;
        if (res == 1) return EV_KEY;
        Sleep(4);   // no event: look again shortly
        return EV_NONE;
    }

    // Gives the pointer relative to the level's window. px and py are set only when the window is
    // still registered, so test the answer before using them.
    bool inside(int level, int* px, int* py)
    {
        const MenuLevel& l = levels[level];
        int slot = win_slot_of(l.window);
        if (slot < 0) return false;
        evt_query_pointer(l.window, px, py);
        return *px >= 0 && *py >= 0 && *px < win_registry[slot].width && *py < win_registry[slot].height;
    }

    void key(int code)
    {
        // A printable key does not stop the walk. It is remembered, and menu_walk returns 1 for it
        // if nothing is chosen.
        if ((code >= 32 && code < 127) || code >= 128) {
            printable = 1;
            return;
        }
        // Any other code ends the walk and the running input. Esc and step back have flags of
        // their own; the rest is left for the command loop in inp_pending_key.
        sys_go_on = 0;
        if (code == 27) inp_break = 1;
        else if (code == 127) inp_back = 1;
        else inp_pending_key = (uint8_t)code;
        result = 0;
        over = true;
    }

    void close_below(int level)
    {
        while (depth > level) menu_close_pulldown(&levels[depth], &depth);
    }

    // Step 3: one event (or none) while no item is being entered; on a hit
    // the item becomes current and true is returned.
    bool track(int ev, int code)
    {
        if (ev == EV_RELEASE) {
            over = true;
            return false;
        }
        if (ev == EV_KEY) {
            key(code);
            return false;
        }
        // Looks from the bar downwards for the first window under the pointer. A spot in it
        // without an enabled item stops the search, so deeper windows are not tried.
        for (int l = 0; l <= depth; l++) {
            int px, py;
            if (!inside(l, &px, &py)) continue;
            int h = win_hit_test(levels[l].hits, levels[l].count, px, py);
            if (h < 0) break;
            close_below(l);
            cur = l;
            // The old frame goes before rect is replaced, as it is erased at the position rect
            // still holds.
            menu_highlight_item(&levels[l], 0);
            levels[l].rect = levels[l].hits[h];
            return true;
        }
        // A press that meets no item, beside the menus or on a separator, ends the walk.
        if (ev == EV_PRESS) over = true;
        return false;
    }

    // Step 2: the current item of the current level is entered and waited
    // on; returns with over set, or after handing an event to track().
    int enter()
    {
        // Returns 1 when another item became current and is to be entered, 2 when follow() should
        // look for one, and 0 once over is set; run() steers by these numbers.
        MenuLevel& l = levels[cur];
        menu_highlight_item(&l, 1);
        MenuItemView v = {};
        int k = -1;
        // The level stores the rectangle of its item, not the index, so the index is found again
        // by comparing rectangles.
        for (int i = 0; i < l.count; i++)
            if (!memcmp(&l.hits[i], &l.rect, sizeof(HitRect))) k = i;
        if (k < 0 || menu_item_at(&v, l.block, k) < 0) {
            over = true;
            return 0;
        }
        bool has_sub = v.type == 1 && v.sub;
        if (has_sub && depth == cur) menu_open_pulldown(v.sub, levels, &depth);
        int widen = 0;
        for (;;) {
            int code = 0, ev = next(&code), px, py;
            bool in_window = inside(cur, &px, &py);
            bool in_rect = in_window && px >= l.rect.x1 && px <= l.rect.x2 + widen && py >= l.rect.y1 &&
                           py <= l.rect.y2;
            // Pressing or releasing on an item with a pull-down leaves it open, so a plain click
            // on a title does not end the walk. From then on the item counts as two pixels wider
            // on the right.
            if ((ev == EV_PRESS || ev == EV_RELEASE) && in_rect && has_sub) {
                widen = 2;
                continue;
            }
            if (ev == EV_NONE && in_rect) continue;
            // The pointer left the item but is still in the same window: the pull-down belonging
            // to the item closes before the next item is looked for.
            if (!in_rect && in_window && has_sub && ev != EV_KEY) {
                menu_highlight_item(&l, 0);
                close_below(cur);
                if (track(ev, code)) return 1;
                if (over) return 0;
                return 2;
            }
            if (ev == EV_RELEASE) {
                // The two tests above took every release inside the item's window, so here the
                // pointer is outside it. The pull-down becomes the current level, with its first
                // entry framed, and the walk goes on.
                if (has_sub) {
                    if (depth == cur) menu_open_pulldown(v.sub, levels, &depth);
                    cur = depth;
                    if (levels[cur].count) {
                        levels[cur].rect = levels[cur].hits[0];
                        menu_highlight_item(&levels[cur], 1);
                    }
                    return 2;
                }
                // A type 2 item hands its target text over as the pending command. Other types
                // without a pull-down just end the walk, with result still -1.
                if (v.type == 2) {
                    strncpy(cmd_pending_text, v.target, CMD_PENDING_SIZE - 1);
                    cmd_pending_text[CMD_PENDING_SIZE - 1] = 0;
                    evt_choice_made = 1;
                    result = 0;
                }
                over = true;
                return 0;
            }
            if (ev == EV_KEY) {
                key(code);
                if (over) return 0;
                continue;
            }
            if (track(ev, code)) return 1;
            if (over) return 0;
            return 2;
        }
    }

    void run()
    {
        int step = 1;
        while (!over && step) step = step == 1 ? enter() : follow();
    }

    // Step 3 as a loop of its own, until an item is entered or the walk ends.
    int follow()
    {
        while (!over) {
            int code = 0, ev = next(&code);
            if (track(ev, code)) return 1;
        }
        return 0;
    }
};

}   // namespace

// Runs the walk for enabled title k of the bar; the three numbers before it are not needed, except
// k itself. Returns 0 after a choice or a control key, 1 when only printable keys came, and -1 for
// nothing or a bad k.
int menu_walk(XDrawableRec* window, int, int, int k)
{
    int slot = win_slot_of(window);
    if (slot < 0 || k < 0 || k >= win_registry[slot].hit_count) return -1;
    Walk w;
    MenuLevel& bar = w.levels[0];
    const WindowRecord& r = win_registry[slot];
    bar.count = r.hit_count;
    // The walk works on a copy of the bar's rectangles. Level 0 is not closed like a pull-down, so
    // the copy is freed at the end of this function.
    bar.hits = (HitRect*)malloc(sizeof(HitRect) * r.hit_count);
    memcpy(bar.hits, r.hit_table, sizeof(HitRect) * r.hit_count);
    bar.rect = bar.hits[k];
    bar.window = window;
    bar.block = (const char*)r.object;
    bar.slot = slot;
    w.run();
    // Closes the pull-downs but not level 0, whose window is the bar itself and stays.
    w.close_below(0);
    menu_highlight_item(&w.levels[0], 0);
    free(bar.hits);
    if (w.result == 0) return 0;
    return w.printable ? 1 : -1;
}

// ------------------------------------------------------------ hooks

static int bar_click(int slot, int x, int y, int)
{
    HitRect hits[MENU_TITLES_MAX];
    int count;
    if (win_hit_table_get(win_registry[slot].window, hits, &count) < 0) return 1;
    int k = win_hit_test(hits, count, x, y);
    if (k < 0) return 1;
    return menu_walk(win_registry[slot].window, x, y, k);
}

// Mode 1 repaints and keeps the hit table, which a walk in progress was started from.
static void bar_paint(int) { menu_draw_bar(1); }

void menu_install_bar_hooks()
{
    evt_kind_painter[WIN_KIND_MENU_BAR] = bar_paint;
    evt_kind_click[WIN_KIND_MENU_BAR] = bar_click;
    evt_kind_painter[WIN_KIND_PULLDOWN] = menu_draw_pulldown;
}
