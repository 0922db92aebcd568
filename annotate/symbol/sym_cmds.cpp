/*
 * Defines, inserts, edits and deletes symbols, each held as one entity record with a list of coded
 * elements. sym_define turns selected entities into such a record through sym_build_record and the
 * add_ functions, which share one Builder and its running positions; sym_insert leads from a
 * library entry to a previewed and stored copy. An element's integers, reals and string lie in
 * three separate arrays that are read in step, so code that adds or skips an element has to move
 * on in all of them alike. Back, Cancel and the switches arrive through the shared input flags.
 */
#include "annotate/symbol/sym_cmds.h"

#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_place.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_select.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

using namespace ed_input;

// The factor with which sym_insert first builds a symbol. It goes back to 1 once it is worked into
// the built record, and again when the command ends.
double sym_insert_scale = 1.0;

namespace {

enum {
    MARK_BASE = 32500,          // 32501.. the further base points
    MARK_PREVIEW = 32001,
    MAX_POINTS = 33,
    OWNER_DEFINE = 12101,
    OWNER_DELETE = 12102,
    SYM_KINDS = 0x7E,           // lines, arcs, symbols, arrow lines, hatches, texts
};

// ------------------------------------------------------------ the record builder

struct Builder {
    // The record is filled from the front, and i, r and t become its counts at the end. Room is
    // tested by the add_ functions before they write; put_int and put_real test nothing.
    EntityRecord* e;
    int multi;     // elements carry colour and line type
    int i;         // next free integer
    int r;         // reals used
    int t;         // text bytes used
    bool full = false;

    void put_int(int v) { e->ints[i++] = (int16_t)v; }
    void put_real(double v) { e->reals[r++] = v; }
    void put_pen(int colour, int line_type)
    {
        // Without multi the elements take the pen of the whole symbol and the two integers are
        // left out. Readers tell the two kinds apart by the -1 after the marker 4.
        if (!multi) return;
        put_int(colour);
        put_int(line_type);
    }
    bool put_string(const char* s, int len)
    {
        // Text is limited to 500 bytes including the closing NULs; a string that does not fit is
        // not written at all.
        if (t + len + 1 > 500) return false;
        std::memcpy(e->text + t, s, (size_t)len);
        e->text[t + len] = 0;
        t += len + 1;
        return true;
    }
};

int reals_of(const EntityRecord& s) { return s.n_reals < 0 ? 0 : (s.n_reals > ENT_MAX_REALS ? ENT_MAX_REALS : s.n_reals); }

// The next NUL-ended string of a text area from *off.
const char* next_string(const EntityRecord& s, int* off, int* len)
{
    // The string may lack its NUL where it runs to the end of the text area, so callers have to go
    // by *len. From the end on the result is an empty string, so a record with too few strings
    // yields blanks.
    int n = s.n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : s.n_text;
    if (*off >= n) {
        *len = 0;
        return "";
    }
    const char* p = s.text + *off;
    int l = (int)strnlen(p, (size_t)(n - *off));
    *off += l + 1;
    *len = l;
    return p;
}

bool add_line(Builder& b, const EntityRecord& s)
{
    // An odd last real has no partner and is dropped: 7 reals give 3 points.
    int nr = reals_of(s) & ~1;
    if (b.i + 3 > 250 || b.r + nr > 500) return false;
    b.put_int(1);
    b.put_int(nr / 2);
    b.put_int(s.n_ints > 1 ? s.ints[1] : 0);
    b.put_pen(s.colour, s.line_type);
    for (int k = 0; k < nr; k++) b.put_real(s.reals[k]);
    return true;
}

bool add_arc(Builder& b, const EntityRecord& s)
{
    // An arc with fewer than five reals is passed over and the build goes on; false stands for a
    // full record.
    if (b.i + 1 > 250 || b.r + 5 > 500 || reals_of(s) < 5) return b.i + 1 <= 250 && b.r + 5 <= 500;
    b.put_int(2);
    b.put_pen(s.colour, s.line_type);
    for (int k = 0; k < 5; k++) b.put_real(s.reals[k]);
    return true;
}

bool add_arrow(Builder& b, const EntityRecord& s)
{
    int nr = reals_of(s);
    if (b.i + 3 > 250 || b.r + nr > 500) return false;
    // An arrow line has two reals more than its counted points need: 8 reals give a count of 3 and
    // are all copied, 9 give 3 as well and the last is dropped. add_symbol reads code 5 by the
    // same rule, 2n + 2.
    if (nr < 2) return true;
    b.put_int(5);
    b.put_int((nr - 2) / 2);
    b.put_int(s.n_ints > 1 ? s.ints[1] : 0);
    b.put_pen(s.colour, s.line_type);
    for (int k = 0; k < 2 * ((nr - 2) / 2) + 2; k++) b.put_real(s.reals[k]);
    return true;
}

bool add_hatch(Builder& b, const EntityRecord& s)
{
    int nr = reals_of(s);
    if (b.i + 2 > 250 || b.r + nr > 500) return false;
    // A positive ints[0] is the point count, else half the reals. It is then cut to what is there,
    // so a count of 10 with 12 reals becomes 6.
    int n = s.n_ints > 0 && s.ints[0] > 0 ? s.ints[0] : nr / 2;
    if (2 * n > nr) n = nr / 2;
    b.put_int(6);
    b.put_int(n);
    b.put_pen(s.colour, s.line_type);
    for (int k = 0; k < 2 * n; k++) b.put_real(s.reals[k]);
    return true;
}

bool add_text(Builder& b, const EntityRecord& s)
{
    int lines = s.n_ints > 1 && s.ints[1] > 0 ? s.ints[1] : 0;
    int nt = s.n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : (s.n_text < 0 ? 0 : s.n_text);
    // Room is tested for all lines before the first is written, and generously: seven reals a
    // line, where six are used.
    if (b.t + nt > 500 || b.r + 7 * lines > 500 || b.i + 6 * lines > 233) return false;
    if (reals_of(s) < 7) return true;
    int off = 0;
    // Each line of the text becomes an element 3 of its own, with its own string and position. A
    // line needs both coordinates, reals 7 + 2k and 8 + 2k, so a text that claims more lines than
    // it has positions ends early.
    for (int k = 0; k < lines && 8 + 2 * k < reals_of(s); k++) {
        int len;
        const char* str = next_string(s, &off, &len);
        if (!b.put_string(str, len)) return false;
        b.put_int(3);
        b.put_int(s.n_ints > 3 ? s.ints[3] : 1);
        b.put_pen(s.colour, s.line_type);
        b.put_real(s.reals[7 + 2 * k]);
        b.put_real(s.reals[8 + 2 * k]);
        // Reals 2 to 5 apply to the whole text and are repeated for each line, because the new
        // elements stand alone.
        for (int q = 2; q <= 5; q++) b.put_real(s.reals[q]);
    }
    return true;
}

// The elements 1, 2, 3, 5 and 6 of a symbol; its own colours where it has
// them, else the symbol's.
bool add_symbol(Builder& b, const EntityRecord& s)
{
    // Dissolves the symbol: its elements are copied into the new record one by one, while its base
    // points, name and second text are dropped. The result therefore holds no symbol within a
    // symbol.
    int ni = s.n_ints > ENT_MAX_INTS ? ENT_MAX_INTS : s.n_ints;
    int nr = reals_of(s);
    int h = ni > 0 && s.ints[0] > 0 ? s.ints[0] : 0;
    // The elements' reals start after the h base points and the two reals that follow them, which
    // sym_build_record sets to 1.0 and 0.0. With two base points that is index 6.
    int r = 2 * h + 2;
    int own = ni > 4 && s.ints[3] == 4 && s.ints[4] == -1;
    int off = 0, len;
    next_string(s, &off, &len);   // its name
    int k = 3;
    while (k < ni) {
        int code = s.ints[k];
        if (code == 0) break;
        if (code == 4) {
            k += 2;
            continue;
        }
        if (code == 10) {
            // The second text is not copied, but its string has to be read past, or each later
            // text element would get the string before its own.
            next_string(s, &off, &len);
            k += 2;
            continue;
        }
        // The integers after the code, without the pen: two for codes 1 and 5, one for 3 and 6,
        // none for 2. An unknown code ends the walk, as its length cannot be told.
        int counts = code == 1 || code == 5 ? 2 : (code == 3 || code == 6 ? 1 : (code == 2 ? 0 : -1));
        if (counts < 0) break;
        if (k + counts + (own ? 2 : 0) >= ni + 1) break;
        int n = counts > 0 ? s.ints[k + 1] : 0;
        if (n < 0) n = 0;
        // Elements of a source without pens take the pen of the source symbol. put_pen leaves both
        // numbers out again when the new symbol keeps none.
        int colour = own ? s.ints[k + 1 + counts] : s.colour;
        int lt = own ? s.ints[k + 2 + counts] : s.line_type;
        int need = code == 1 || code == 6 ? 2 * n : (code == 2 ? 5 : (code == 3 ? 6 : 2 * n + 2));
        int limit = code == 1 ? 247 : (code == 2 || code == 3 ? 249 : (code == 5 ? 245 : 248));
        // Reals missing from the source end the walk and keep what was copied so far. A lack of
        // room in the new record returns false instead, which stops the whole build.
        if (r + need > nr) break;
        if (b.i > limit || b.r + need > 500) return false;
        if (code == 3) {
            const char* str = next_string(s, &off, &len);
            if (!b.put_string(str, len)) return false;
        }
        b.put_int(code);
        for (int q = 1; q <= counts; q++) b.put_int(s.ints[k + q]);
        b.put_pen(colour, lt);
        for (int q = 0; q < need; q++) b.put_real(s.reals[r + q]);
        // Both positions move by what the element used: a line of 4 points with its pen takes 8
        // reals and 5 integers.
        r += need;
        k += 1 + counts + (own ? 2 : 0);
    }
    return true;
}

// ------------------------------------------------------------ element walk for the texts

// Calls visit(code, index of the code) for the elements from ints[5] up to
// the 0 code (the marker at ints[3] is stepped over); string offsets follow.
template <class V> void walk_elements(const EntityRecord* e, V visit)
{
    int ni = e->n_ints > ENT_MAX_INTS ? ENT_MAX_INTS : e->n_ints;
    int multi = ni > 4 && e->ints[3] == 4 && e->ints[4] == -1;
    // The walk begins on the marker itself, so visit gets code 4 first and has to return true for
    // it to reach the elements.
    int k = 3;
    while (k < ni) {
        int code = e->ints[k];
        // size includes the code: a line takes 3 integers, or 5 with its pen. A code without a
        // size, 0 among them, is handed to visit once and then ends the walk.
        int size;
        switch (code) {
        case 1: case 5: size = 3 + (multi ? 2 : 0); break;
        case 2: size = 1 + (multi ? 2 : 0); break;
        case 3: case 6: size = 2 + (multi ? 2 : 0); break;
        case 4: case 10: size = 2; break;
        default: size = 0; break;
        }
        if (!visit(code, k)) return;
        if (size == 0) return;
        k += size;
    }
}

std::string name_of(const SymbolEntry* s)
{
    // head[6] is the length of the text area, whose first string is the name. The length is
    // bounded by it, since the NUL may be missing.
    if (!s->text || s->head[6] <= 0) return "";
    return std::string(s->text, strnlen(s->text, (size_t)s->head[6]));
}

// ------------------------------------------------------------ markers and previews

// What the pointer's moves do while a symbol is placed.
std::function<void(double, double)>* sym_following = nullptr;

// inp_motion_hook is a plain function pointer and cannot carry the captured variables of
// sym_insert, so this function hands the move on to whatever sym_following points to. A null
// pointer makes it do nothing.
void sym_follow_pointer(double x, double y)
{
    if (sym_following) (*sym_following)(x, y);
}

// n counts the points. The first has the mark MARK_BASE and is erased whatever n is; the others
// follow as MARK_BASE + k.
void erase_point_marks(int n)
{
    scr_mark_delete(MARK_BASE);
    for (int k = 1; k < n; k++) scr_mark_delete(MARK_BASE + k);
}

void show_preview(const EntityRecord* e, double x, double y)
{
    scr_mark_delete(MARK_PREVIEW);
    // The draw mode, the pen and ent_true_colour are changed for the preview alone and put back
    // after scr_mark_end. A return in between would leave them changed for later drawing.
    scr_set_draw_mode(0);
    scr_set_pen(scr_temp_colour, 1);
    scr_mark_set_origin(x, y);
    ent_true_colour = 0;
    scr_mark_begin(MARK_PREVIEW, 0);
    ent_draw_record(e);
    scr_mark_end();
    ent_true_colour = 1;
    scr_set_draw_mode(1);
    scr_restore_colour();
}

double paper_scale() { return text_paper_scale(); }

bool library_writable()
{
    // Mode 0 asks whether the file exists and mode 2 whether it may be written. A library that is
    // not on disk yet counts as writable.
    if (_access(sym_lib_file, 0) != 0) return true;
    return _access(sym_lib_file, 2) == 0;
}

// Opens and loads the library for a symbol command: false when the command
// is to end.
bool open_library()
{
    if (!sym_lib_open) {
        sys_go_on = 1;
        sym_choose_library();
        if (!sys_go_on || !sym_lib_open) return false;
    }
    return true;
}

// ------------------------------------------------------------ define

// The base points: false when the command ends.
bool ask_points(std::vector<double>* pts)
{
    // pts holds x, y pairs, and the first is the point the symbol is later placed by. Enter ends
    // the list after at least one point; at MAX_POINTS it ends by itself.
    pts->clear();
    double x = 0, y = 0;
    get_point(MSG(1192), 1, &x, &y);
    if (!sys_go_on) return false;
    pts->push_back(x), pts->push_back(y);
    scr_mark_box(MARK_BASE, x, y);
    for (;;) {
        if ((int)pts->size() / 2 >= MAX_POINTS) return true;
        inp_enter_ends = 1;
        get_point(MSG(1193), 1, &x, &y);
        // Enter is recognised by the value 2 and looked at ahead of Back and Cancel, so that it
        // closes the list and is not taken for either.
        int ended = inp_enter_ends == 2;
        inp_enter_ends = 0;
        if (ended) {
            sys_go_on = 1;
            return true;
        }
        if (stepped_back()) {
            // Back takes away the last point with its mark. When just the first is left, the
            // questions start over from the beginning.
            int n = (int)pts->size() / 2;
            if (n == 1) {
                erase_point_marks(1);
                return ask_points(pts);
            }
            scr_mark_delete(MARK_BASE + n - 1);
            pts->resize(pts->size() - 2);
            continue;
        }
        if (!sys_go_on) {
            erase_point_marks((int)pts->size() / 2);
            return false;
        }
        int n = (int)pts->size() / 2;
        pts->push_back(x), pts->push_back(y);
        scr_mark_plus(MARK_BASE + n, x, y);
    }
}

// The number of a library symbol: 0 when the command ends.
int ask_number(int* own_colours, int* replacing)
{
    *replacing = 0;
    int row = 0;
    for (;;) {
        // The number offered is one past the highest in use, so accepting it adds a new symbol.
        int number = sym_max_number + 1;
        scr_prompt_clear();
        prompt_print(msg_text(*own_colours ? MSG(1196) : MSG(1197)));
        prompt_append(msg_text(*own_colours ? MSG(2612) : MSG(2611)));
        sys_go_on = 1;
        inp_switch_allowed = inp_switch2_allowed = 1;
        prompt_read_int(1, 1, &number);
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (took_switch()) {
            number = sym_choose_symbol(&row);
            // Leaving the list is not yet the end of the command: resume decides whether the
            // number is asked for again.
            if (!sys_go_on) {
                if (!resume()) return 0;
                continue;
            }
        } else if (took_switch2()) {
            *own_colours = !*own_colours;
            // The prompt is picked by the same flag, so the next turn shows the changed setting.
            continue;
        } else if (!sys_go_on) {
            return 0;
        }
        // A number further than one past the highest is refused. Since numbers start at 1, the
        // return of 0 is free to mean that the command ends.
        if (number < 1 || number > sym_max_number + 1) {
            scr_beep();
            continue;
        }
        SymbolEntry* s;
        if (sym_find(number, &s)) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, msg_text(MSG(1199)));
            if (!sys_go_on) {
                if (!resume()) return 0;
                continue;
            }
            // No leads back to the question with *replacing still 0; it becomes 1 just for a
            // number that is in use and was confirmed.
            if (!yes) continue;
            *replacing = 1;
        }
        return number;
    }
}

// The name and the second text: false when the command ends.
bool ask_names(int library, int number, std::string* name, std::string* second, bool* with_second)
{
    *with_second = false;
    for (;;) {
        char buf[ENT_MAX_TEXT + 1] = "";
        scr_prompt_clear();
        prompt_append(msg_text(library ? MSG(1200) : MSG(1201)));
        sys_go_on = 1;
        inp_switch_allowed = 1;
        prompt_read_text(1, buf);
        inp_switch_allowed = 0;
        if (took_switch()) {
            *with_second = !*with_second;
            continue;
        }
        if (!sys_go_on) return false;
        // The name is cut to 80 characters, the limit that sym_build_record applies too.
        buf[80] = 0;
        if (library && buf[0]) {
            SymbolEntry* s;
            // A name may stand once in the library, but the symbol being replaced can keep its
            // own. An empty name is not tested, so several symbols may go without one.
            if (sym_find_name(buf, &s) && s->number != number) {
                if (!refuse(MSG(1202))) return false;
                continue;
            }
        }
        *name = buf;
        break;
    }
    // The second text is asked for when the switch was pressed an odd number of times at the name;
    // otherwise *second is not touched.
    if (*with_second) {
        char buf[ENT_MAX_TEXT + 1] = "";
        scr_prompt_clear();
        prompt_append(msg_text(MSG(1203)));
        sys_go_on = 1;
        prompt_read_text(1, buf);
        if (!sys_go_on) return false;
        buf[80] = 0;
        *second = buf;
    }
    return true;
}

}  // namespace

// The integers hold the number of base points, the text length, the integer count plus one, the
// marker 4 with -1 or 1, an optional 10 with the second text's length, the elements and a closing
// 0. The reals hold the base points, 1.0, 0.0 and the elements' values; the text holds the name,
// the second text and the elements' strings. On -1 an element did not fit: out is half filled and
// not to be used.
int sym_build_record(EntityRecord* out, const std::vector<double>& points, const std::vector<EntityRecord>& sources,
                     int library, int own_colours, const char* name, const char* second)
{
    EntityRecord& e = *out;
    // The caller has set the type, colour, line type, level and flags beforehand; they are carried
    // over the clearing of the record.
    int16_t keep[5] = {e.type, e.colour, e.line_type, e.level, e.flags};
    std::memset(&e, 0, sizeof e);
    e.type = keep[0], e.colour = keep[1], e.line_type = keep[2], e.level = keep[3], e.flags = keep[4];
    // A symbol in the drawing gets a pen for each element, whatever own_colours says.
    Builder b{&e, library ? own_colours : 1, 0, 0, 0};
    int h = (int)points.size() / 2;
    // Without a point the symbol still gets one base point, at (0, 0); points past MAX_POINTS are
    // ignored.
    if (h < 1) h = 1;
    if (h > MAX_POINTS) h = MAX_POINTS;
    double bx = points.size() >= 2 ? points[0] : 0, by = points.size() >= 2 ? points[1] : 0;
    // A library symbol is kept relative to its first base point. With that at (100, 50), a further
    // point (110, 50) is stored as (10, 0), and a line from (100, 50) to (120, 50) as (0, 0) to
    // (20, 0). In the drawing the coordinates stay as they are.
    double ox = library ? bx : 0, oy = library ? by : 0;
    b.put_int(h);
    // These two places are held for the text length and the integer count, which are known after
    // the last element.
    b.put_int(0);
    b.put_int(0);
    b.put_int(4);
    b.put_int(b.multi ? -1 : 1);
    int nlen = (int)strnlen(name ? name : "", 80);
    b.put_string(name ? name : "", nlen);
    if (second) {
        int slen = (int)strnlen(second, 80);
        // The second text is entered ahead of the elements and its string right after the name, so
        // that codes and strings keep the same order for next_string.
        b.put_int(10);
        b.put_int(slen + 1);
        b.put_string(second, slen);
    }
    for (int k = 0; k < h; k++) {
        b.put_real(2 * k + 1 < (int)points.size() ? points[2 * k] - ox : 0);
        b.put_real(2 * k + 1 < (int)points.size() ? points[2 * k + 1] - oy : 0);
    }
    b.put_real(1.0);
    b.put_real(0.0);
    for (const EntityRecord& src : sources) {
        // A copy is moved, so the caller's sources keep their place.
        EntityRecord s = src;
        if (library) ed_ent_translate(&s, -bx, -by);
        bool ok = true;
        switch (s.type & ENT_TYPE_MASK) {
        case ENT_LINE: ok = add_line(b, s); break;
        case ENT_ARC: ok = add_arc(b, s); break;
        case ENT_ARROW: ok = add_arrow(b, s); break;
        case ENT_HATCH: ok = add_hatch(b, s); break;
        case ENT_TEXT: ok = add_text(b, s); break;
        case ENT_SYMBOL: ok = add_symbol(b, s); break;
        // Entities of other kinds are left out without an error.
        default: break;
        }
        if (!ok) return -1;
    }
    b.put_int(0);
    e.n_ints = (int16_t)b.i;
    e.n_text = (int16_t)b.t;
    e.n_reals = (int16_t)b.r;
    e.ints[1] = (int16_t)b.t;
    e.ints[2] = (int16_t)(b.i + 1);
    return 0;
}

// Both targets need ENT_MAX_TEXT + 1 bytes, as one string can fill the whole text area. second
// stays empty when the record has no element 10.
void sym_record_texts(const EntityRecord* e, char* name, char* second)
{
    name[0] = second[0] = 0;
    int off = 0, len;
    const char* s = next_string(*e, &off, &len);
    std::memcpy(name, s, (size_t)len);
    name[len] = 0;
    walk_elements(e, [&](int code, int) {
        // A text element owns one string; reading it here keeps off in step for an element 10
        // further on.
        if (code == 3) next_string(*e, &off, &len);
        if (code == 10) {
            const char* t = next_string(*e, &off, &len);
            std::memcpy(second, t, (size_t)len);
            second[len] = 0;
            return false;
        }
        return code != 0;
    });
}

void sym_set_texts(EntityRecord* e, const char* name, const char* second)
{
    int nt = e->n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : (e->n_text < 0 ? 0 : e->n_text);
    // The text area is edited as one string with the NULs inside it, so its size is the length of
    // the area and not of the name.
    std::string text(e->text, (size_t)nt);
    size_t old_name = strnlen(e->text, (size_t)nt);
    std::string new_name(name);
    // A name that would make the area too long is not taken and the old one stays; the second text
    // is dealt with all the same.
    if (text.size() - old_name + new_name.size() <= 499) {
        text.replace(0, old_name, new_name);
    }
    // Where the second text's string starts and what element holds it.
    size_t off = strnlen(text.c_str(), text.size()) + 1;
    int at10 = -1, end0 = -1;
    size_t off10 = 0;
    // Passes the strings of the text elements met on the way, so off10 is where the second text
    // starts. The new name has to be in place before this, as its length shifts all that follows.
    walk_elements(e, [&](int code, int k) {
        if (code == 3) off += strnlen(text.c_str() + (off < text.size() ? off : text.size()), text.size() - (off < text.size() ? off : text.size())) + 1;
        if (code == 10) {
            at10 = k;
            off10 = off;
            return false;
        }
        if (code == 0) {
            end0 = k;
            return false;
        }
        return true;
    });
    std::string sec(second);
    if (at10 >= 0) {
        size_t len = off10 < text.size() ? strnlen(text.c_str() + off10, text.size() - off10) : 0;
        if (sec.empty()) {
            // The element and its string go.
            text.erase(off10, len + 1 <= text.size() - off10 ? len + 1 : text.size() - off10);
            int ni = e->n_ints;
            // Closes the gap of two integers left by the code 10 and its length; the closing 0
            // moves down with the rest.
            for (int k = at10; k + 2 < ni; k++) e->ints[k] = e->ints[k + 2];
            e->n_ints = (int16_t)(ni - 2);
        } else if (text.size() - len + sec.size() <= 500) {
            text.replace(off10, len, sec);
            e->ints[at10 + 1] = (int16_t)(sec.size() + 1);
        }
    } else if (!sec.empty() && end0 >= 0 && e->n_ints < 250 && text.size() + sec.size() + 1 <= 500) {
        // There is no second text yet, so the closing 0 is overwritten and set anew two places on:
        // for "AB" the integers end in 10, 3, 0, the 3 counting the NUL. The string may go to the
        // end of the text because its element is the last.
        e->ints[end0] = 10;
        e->ints[end0 + 1] = (int16_t)(sec.size() + 1);
        e->ints[end0 + 2] = 0;
        e->n_ints = (int16_t)(e->n_ints + 2);
        text += sec;
        text.push_back(0);
    }
    std::memset(e->text, 0, sizeof e->text);
    std::memcpy(e->text, text.data(), text.size() > ENT_MAX_TEXT ? ENT_MAX_TEXT : text.size());
    e->n_text = (int16_t)(text.size() > ENT_MAX_TEXT ? ENT_MAX_TEXT : text.size());
    // The totals kept inside the record have to follow the new sizes, by the same rule as in
    // sym_build_record.
    e->ints[1] = e->n_text;
    e->ints[2] = (int16_t)(e->n_ints + 1);
}

// Each pass defines one symbol, until an input is ended. For the library the selected entities
// stay in the drawing; otherwise the symbol takes their place.
void sym_define(int library)
{
    if (library) {
        if (!open_library()) return;
        // A library that cannot be written is reported, but the definition goes on.
        if (!library_writable()) dlg_message(msg_text(MSG(4905)), 0);
        sys_go_on = 1;
        sym_lib_read();
        if (!sys_go_on) return;
    }
    int own_colours = 0;
    std::vector<double> pts;
    for (;;) {
        inp_point_state = 0;
        if (!ask_points(&pts)) break;
        int n_points = (int)pts.size() / 2;
        // Counted up once a pass, ahead of the changes, so that deleting the sources and adding
        // the symbol belong to one step.
        ++ent_undo_step;
        if (!ed_select(library ? MSG(1194) : MSG(1195), SYM_KINDS, 0)) {
            erase_point_marks(n_points);
            break;
        }
        std::vector<EntityNode*> nodes = ed_selection(0, OWNER_DEFINE);
        int number = 0, replacing = 0;
        std::string name, second;
        bool with_second = false;
        bool go = true;
        if (library) {
            number = ask_number(&own_colours, &replacing);
            go = number > 0;
        }
        if (go) go = ask_names(library, number, &name, &second, &with_second);
        if (!go) {
            ent_unselect_repaint();
            erase_point_marks(n_points);
            break;
        }
        std::vector<EntityRecord> sources(nodes.size());
        for (size_t k = 0; k < nodes.size(); k++) ent_get(&sources[k], nodes[k]);
        static EntityRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.type = ENT_SYMBOL;
        ent_head_set_attr(&rec);
        // Set again so that the type holds whatever ent_head_set_attr wrote; sym_build_record then
        // carries these fields over.
        rec.type = ENT_SYMBOL;
        rec.flags = 0;
        if (sym_build_record(&rec, pts, sources, library, own_colours, name.c_str(),
                             with_second ? second.c_str() : nullptr) != 0) {
            // A symbol that does not fit changes nothing in the drawing or the library, and the
            // command starts again with the base points unless inp_break is set.
            dlg_message(msg_text(MSG(1204)), 1);
            ent_unselect_repaint();
            erase_point_marks(n_points);
            if (inp_break) break;
            sys_go_on = 1, inp_back = 0;
            continue;
        }
        double scale = paper_scale();
        // Reals 0 and 1 are the first base point, which stays fixed. sym_insert starts from the
        // inverse factor: at a paper scale of 2 a line of 10 enters the library as 20 and comes
        // back as 10. A difference of up to 0.01 counts as none.
        if (std::fabs(scale - 1.0) > 0.01) ed_ent_scale(&rec, rec.reals[0], rec.reals[1], scale);
        if (library) {
            SymbolEntry* old;
            // The old entry goes before the new one is added, or the number would stand in the
            // list twice.
            if (replacing && sym_find(number, &old)) sym_lib_free_entry(&old);
            sym_lib_add_entry(&rec, number);
            if (number > sym_max_number) sym_max_number = number;
            if (!sys_go_on) dlg_message(msg_text(MSG(1205)), 0);
            ent_unselect_repaint();
        } else {
            for (EntityNode* n : ed_selection(1, OWNER_DEFINE)) ent_delete(n, 0, 0);
            ent_add(1, 1, &rec);
        }
        erase_point_marks(n_points);
        sys_go_on = 1;
    }
    inp_enter_ends = 0;
    if (library) sym_lib_flush();
}

// A return of 1 may be a real number or stand for no choice, after Back or Cancel for instance, so
// callers have to test sys_go_on before they use it. *row is the row to start on and changes when
// a choice was made.
int sym_choose_symbol(int* row)
{
    if (!sym_lib_open) {
        scr_beep();
        return sys_go_on ? 0 : 1;
    }
    std::vector<const SymbolEntry*> entries;
    for (const SymbolEntry* e = sym_lib_list; e && entries.size() < 1023; e = e->next) entries.push_back(e);
    // Lowest number first: the reverse of the list order.
    std::vector<std::string> rows;
    // Row k shows entry size - 1 - k, so with 5 entries row 0 shows entries[4]. The return at the
    // end turns the index round in the same way, and the two have to agree.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const SymbolEntry* e = *it;
        std::string name = name_of(e);
        char cell[128];
        if (name.empty()) msg_format(cell, sizeof cell, MSG(1218), "d", (int)e->number);
        else msg_format(cell, sizeof cell, MSG(1217), "ds", (int)e->number, name.c_str());
        std::string line(cell);
        for (char& c : line)
            if ((unsigned char)c < 32) c = ' ';
        // The first part is filled or cut to 22 characters so that the second texts stand in a
        // column; after two blanks, 19 characters of those fit into the 43.
        line.resize(22, ' ');
        line += "  ";
        EntityRecord rec;
        static char nm[ENT_MAX_TEXT + 1], sec[ENT_MAX_TEXT + 1];
        sym_entry_to_record(e, &rec);
        sym_record_texts(&rec, nm, sec);
        std::string s2(sec);
        for (char& c : s2)
            if ((unsigned char)c < 32) c = ' ';
        line += s2;
        if (line.size() > 43) line.resize(43);
        rows.push_back(line);
    }
    std::vector<const char*> texts;
    // The pointers are taken once rows is complete, because a growing vector moves its strings.
    for (const std::string& s : rows) texts.push_back(s.c_str());
    if (texts.empty()) return 1;
    // The library may have become shorter since the last call, so a row past its end starts at the
    // top.
    int index = *row >= 0 && *row < (int)texts.size() ? *row : 0;
    char out[256];
    sys_go_on = 1;
    dlg_choose_string(out, msg_text(MSG(2613)), (int)texts.size(), texts.data(), &index);
    if (!sys_go_on) return 1;
    if (index < 0 || index >= (int)texts.size()) return 1;
    *row = index;
    // The chosen entry's own number: rows and numbers part where a library
    // has gaps or a number twice.
    return entries[entries.size() - 1 - (size_t)index]->number;
}

// Returns 1 when the entry was changed or deleted. The change is made in memory, and the caller
// sees to writing the library.
int sym_edit_symbol(int number)
{
    SymbolEntry* s;
    if (!sym_find(number, &s)) return 0;
    static EntityRecord rec;
    sym_entry_to_record(s, &rec);
    static char name[ENT_MAX_TEXT + 1], second[ENT_MAX_TEXT + 1];
    sym_record_texts(&rec, name, second);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6145)), 60, -1);
    dlg_add_row_break(&f);
    int f_name = dlg_add_field(&f, msg_text(MSG(6146)), name, 30, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int f_second = dlg_add_field(&f, msg_text(MSG(6147)), second, 30, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    int del = dlg_add_button(&f, 3, msg_text(MSG(6148)), "", 0, 0, 4, 1, 0, -1);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 4, 2, 0, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int mode = 2, item = 0, value = 0, changed = 0;
    char reply[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1) continue;
        if (item == cancel || item == DLG_ITEM_CANCEL) {
            sys_go_on = 0, inp_break = 1, mode = 0;
        } else if (item == back || item == DLG_ITEM_BACK) {
            mode = 0;   // back to the list
        } else if (item == f_name) {
            dlg_focus_next_field(f, 1);
        } else if (item == f_second) {
            // Finishing the second field counts as OK: the item is exchanged here, and the tests
            // below act on it.
            item = ok;
        }
        if (item == del && mode) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, msg_text(MSG(6149)));
            // Whatever way the question was left, the flags are cleared, so that without a yes the
            // dialog simply goes on.
            sys_go_on = 1, inp_back = 0, inp_break = 0;
            if (!yes) continue;
            mode = 0;
            // s is not to be used after this call; with mode 0 the loop ends without coming back
            // to it.
            sym_lib_delete(s);
            changed = 1;
        } else if (item == ok && mode) {
            char n1[DLG_TEXT_SIZE] = "", n2[DLG_TEXT_SIZE] = "";
            int32_t v;
            dlg_get_value(f, &v, n1, 2, f_name);
            dlg_get_value(f, &v, n2, 2, f_second);
            n1[80] = n2[80] = 0;
            // Unchanged texts leave sym_lib_changed alone, so looking at a symbol does not count
            // as a change.
            if (std::strcmp(n1, name) || std::strcmp(n2, second)) {
                sym_set_texts(&rec, n1, n2);
                // The lengths may differ now, so both arrays are replaced, and head[5] and head[6]
                // set to match, as name_of and others go by them. The entry's reals stay, since
                // sym_set_texts does not alter any.
                delete[] s->ints;
                delete[] s->text;
                s->ints = rec.n_ints > 0 ? new int16_t[rec.n_ints] : nullptr;
                s->text = rec.n_text > 0 ? new char[rec.n_text] : nullptr;
                if (s->ints) std::memcpy(s->ints, rec.ints, sizeof(int16_t) * rec.n_ints);
                if (s->text) std::memcpy(s->text, rec.text, (size_t)rec.n_text);
                s->head[5] = rec.n_ints;
                s->head[6] = rec.n_text;
                sym_lib_changed = 1;
                changed = 1;
            }
            mode = 0;
        }
    }
    return changed;
}

void sym_delete_list()
{
    // An open library is closed first, so that the one to delete from is chosen afresh.
    if (sym_lib_open) sym_lib_close();
    sys_go_on = 1;
    sym_choose_library();
    if (!sys_go_on || !sym_lib_open) return;
    sym_lib_read();
    if (!sys_go_on || !sym_lib_list) {
        if (sys_go_on) dlg_message(msg_text(MSG(6144)), 0);
        sym_lib_close();
        return;
    }
    int row = 0, changed = 0;
    while (sys_go_on && sym_lib_list) {
        int number = sym_choose_symbol(&row);
        if (!sys_go_on) {
            if (inp_back && !inp_break) {
                // Back shows the list again; a break leaves the loop and goes on to the question
                // about saving.
                sys_go_on = 1, inp_back = 0;
                continue;
            }
            break;
        }
        SymbolEntry* s;
        if (!sym_find(number, &s)) {
            dlg_message(msg_text(MSG(1211)), 0);
            continue;
        }
        changed |= sym_edit_symbol(number);
    }
    if (changed) {
        // The question needs clear flags to run, so the state in which the loop ended is put aside
        // and restored afterwards.
        uint8_t brk = inp_break, back = inp_back, go = sys_go_on;
        inp_break = inp_back = 0;
        sys_go_on = 1;
        uint8_t yes = 1;
        dlg_ask_yes_no(1, &yes, msg_text(MSG(6150)));
        inp_break = brk, inp_back = back, sys_go_on = go;
        if (yes) {
            if (!sym_lib_list) {
                // With the last symbol gone the file is removed instead of being written empty.
                std::remove(sym_lib_file);
                sym_lib_changed = 0;
                sym_lib_open = 0;
            } else {
                sym_lib_write();
            }
        } else {
            // Clearing the flag before the closing drops the refused changes: they no longer count
            // as waiting to be written.
            sym_lib_changed = 0;
        }
    } else {
        sym_lib_changed = 0;
    }
    sym_lib_close();
}

void sym_insert()
{
    if (!open_library()) return;
    sys_go_on = 1;
    sym_lib_read();
    if (!sys_go_on) return;
    if (!sym_lib_list) {
        dlg_message(msg_text(MSG(1215)), 1);
        sym_lib_flush();
        return;
    }
    int row = 0;
    static EntityRecord base_rec, shown;
    for (;;) {
        // The symbol.
        SymbolEntry* s = nullptr;
        for (;;) {
            int number;
            sys_go_on = 1;
            // A preset number is used once in place of the list; with the flag cleared, the next
            // round asks.
            if (file_preset_active) {
                number = file_preset_value;
                file_preset_active = 0;
            } else {
                inp_switch2_allowed = 1;
                number = sym_choose_symbol(&row);
                inp_switch2_allowed = 0;
                if (took_switch2()) {
                    // The second switch asks for a name instead. sym_find_name sets s itself, so
                    // the number tests below are passed over.
                    char name[ENT_MAX_TEXT + 1] = "";
                    scr_prompt_clear();
                    prompt_append(msg_text(MSG(1209)));
                    prompt_read_text(0, name);
                    if (!sys_go_on) break;
                    if (!sym_find_name(name, &s)) {
                        if (!refuse(MSG(1210))) break;
                        continue;
                    }
                    break;
                }
                if (!sys_go_on) break;
            }
            if (number < 1 || number > sym_max_number) {
                if (!refuse(MSG(1208))) break;
                continue;
            }
            if (!sym_find(number, &s)) {
                if (!refuse(MSG(1211))) break;
                continue;
            }
            break;
        }
        if (!sys_go_on || !s) break;
        double scale = paper_scale();
        if (std::fabs(scale - 1.0) > 0.01) sym_insert_scale = 1.0 / scale;
        // The placement.
        bool have_preview = false, unit_rebuilt = false;
        // What is turned or scaled before a preview exists goes into base_rec; what comes later is
        // gathered apart and applied by placed() about the present point.
        double angle_before = 0, angle_after = 0, scale_after = 1;
        double first[2] = {0, 0}, last[2] = {0, 0};
        // Starts from the library entry each time, moves its first base point to x, y, and turns
        // and scales it about that point.
        auto build = [&](double x, double y) {
            sym_entry_to_record(s, &base_rec);
            ed_ent_translate(&base_rec, x - base_rec.reals[0], y - base_rec.reals[1]);
            if (angle_before != 0) ed_ent_rotate(&base_rec, x, y, angle_before);
            if (sym_insert_scale != 1.0) ed_ent_scale(&base_rec, x, y, sym_insert_scale);
        };
        auto placed = [&]() {
            // Works on a fresh copy, so base_rec stays as built and a long series of pointer moves
            // adds up no rounding errors.
            shown = base_rec;
            ed_ent_translate(&shown, last[0] - first[0], last[1] - first[1]);
            if (angle_after != 0) ed_ent_rotate(&shown, last[0], last[1], angle_after);
            if (scale_after != 1.0) ed_ent_scale(&shown, last[0], last[1], scale_after);
            return &shown;
        };
        // The preview follows the pointer from the start, so that Enter
        // stores the symbol where it is shown.
        auto take_point = [&](double x, double y) {
            if (!have_preview) {
                first[0] = x, first[1] = y;
                build(x, y);
                have_preview = true;
                if (!unit_rebuilt) sym_insert_scale = 1.0;
            }
            last[0] = x, last[1] = y;
            show_preview(placed(), x, y);
        };
        auto follow = [&](double x, double y) {
            take_point(x, y);
            // From the first move on there is something to store, so Enter is allowed even within
            // the input already running.
            inp_enter_ends = 1;
        };
        bool stepped = false, given = false;
        for (;;) {
            double x = last[0], y = last[1];
            inp_switch_allowed = inp_switch2_allowed = 1;
            inp_enter_ends = have_preview ? 1 : 0;
            // The earlier follower and hook are saved and put back after the input. The function
            // object has to live as long as get_point runs, and is deleted right after it.
            std::function<void(double, double)>* kept_follow = sym_following;
            void (*kept_hook)(double, double) = inp_motion_hook;
            // Until a point is given the preview follows the pointer; then the
            // one shown stays, as Enter stores it, until the next point.
            sym_following = given ? nullptr : new std::function<void(double, double)>(follow);
            if (!given) inp_motion_hook = sym_follow_pointer;
            get_point(MSG(1212), 1, &x, &y);
            delete sym_following;
            sym_following = kept_follow, inp_motion_hook = kept_hook;
            // Read before the flag is cleared and before the switches below start inputs of their
            // own.
            int entered = inp_enter_ends == 2;
            inp_enter_ends = 0;
            inp_switch_allowed = inp_switch2_allowed = 0;
            if (took_switch()) {
                double a = 0;
                inp_switch_allowed = 1;
                read_reals(MSG(1213), 1, &a);
                inp_switch_allowed = 0;
                // The switch pressed again at the angle hands the question to inp_get_angle.
                if (took_switch()) inp_get_angle(&a);
                if (!sys_go_on) {
                    if (!resume()) break;
                    continue;
                }
                if (!std::isfinite(a)) continue;
                if (have_preview) angle_after += a;
                else angle_before += a;
                if (have_preview) show_preview(placed(), last[0], last[1]);
                continue;
            }
            if (took_switch2()) {
                static const int items[] = {MSG(1175), MSG(6446)};
                int choice = ngmenu1(2, 0, items);
                if (!sys_go_on) {
                    if (!resume()) break;
                    continue;
                }
                if (choice == '1' || choice == 1) {
                    double f = 1.0;
                    read_reals(MSG(1214), 1, &f);
                    if (!sys_go_on) {
                        if (!resume()) break;
                        continue;
                    }
                    if (!(f > 0) || !std::isfinite(f)) {
                        scr_beep();
                        continue;
                    }
                    // With a preview the factors multiply, so 2 and then 3 give 6; before one, a
                    // new factor replaces the last.
                    if (have_preview) scale_after *= f;
                    else sym_insert_scale = f;
                } else if (choice == '2' || choice == 2) {
                    // 0.03937007874015748 is 1 / 25.4, so the choice turns millimetres into inches
                    // or the reverse. With a units header of 0 and a paper scale of 1, a length of
                    // 25.4 becomes 1.
                    sym_insert_scale = (drw_header[DRW_HDR_UNITS] == 0 ? 0.03937007874015748 : 25.4) / scale;
                    if (have_preview) {
                        // Rebuilt at the first point and not at the last, because placed() adds
                        // the way from first to last itself.
                        build(first[0], first[1]);
                        unit_rebuilt = true;
                    }
                }
                if (have_preview) show_preview(placed(), last[0], last[1]);
                continue;
            }
            if (entered && have_preview) {
                // The copy takes the preview's place; the next point shows
                // the preview again.
                scr_mark_delete(MARK_PREVIEW);
                EntityRecord* out = placed();
                ent_head_set_attr(out);
                out->type = ENT_SYMBOL;
                // Each copy is an undo step of its own. The loop goes on with the same symbol, its
                // turn and scale kept, and clearing given lets the preview follow the pointer
                // again.
                ++ent_undo_step;
                ent_add(1, 1, out);
                sys_go_on = 1;
                given = false;
                continue;
            }
            if (stepped_back()) {
                // Back leads to the choice of another symbol; without it the outer loop ends too.
                stepped = true;
                break;
            }
            if (!sys_go_on) break;
            take_point(x, y);
            given = true;
        }
        scr_mark_delete(MARK_PREVIEW);
        if (!stepped) break;
        sys_go_on = 1;
    }
    scr_mark_delete(MARK_PREVIEW);
    inp_switch_allowed = inp_switch2_allowed = 0;
    // Reset so that a factor chosen here does not carry over into the next insertion.
    sym_insert_scale = 1.0;
    sym_lib_flush();
}
