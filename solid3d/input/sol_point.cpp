/*
 * Turns keys and pointer positions in the 3D view into a point, either snapped to the edge under
 * the pointer or constructed from typed values and other points. sol_input_point loops over
 * v3d_get_key and hands each key to sol_snap_feature or sol_point_construct; the latter calls
 * sol_input_point again for its helper points, so the input nests. Snapping reads the shared
 * sol_hover, which must therefore stay set until the point is computed. The outcome travels in
 * sys_go_on, with inp_break and inp_back telling how an input was left.
 */
#include "solid3d/input/sol_point.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// ------------------------------------------------------------ keys

int v3d_get_key(int* x, int* y, int* key)
{
    // These survive the rounds of the loop: armed is a letter waiting for the next printable key,
    // snap replaces the next space, and offset is added to the next code.
    int armed = 0, snap = 0, offset = 0, result = 0;
    for (;;) {
        sol_option_items(2, 0, 0);
        int code = 0;
        result = v3d_get_pointer(x, y, &code, HOVER_EDGE_TAG);
        sol_option_items(0, 0, 0);
        // Any printable key now only confirms the position and yields the armed letter; other
        // codes, such as Enter or Esc, pass through unchanged. Pending text is not looked at in
        // this round.
        if (armed) {
            *key = code >= 32 && code <= 126 ? armed : code;
            return result;
        }
        // A key delivered as command text: "}b" returns 'b' at once with the current position,
        // while "}b+" arms it and waits for another pointer event.
        if (cmd_pending_text[0] == '}' && cmd_pending_text[1]) {
            int letter = (unsigned char)cmd_pending_text[1];
            bool plus = cmd_pending_text[2] == '+';
            cmd_pending_text[0] = 0;
            inp_break = 0, inp_key_ready = 0, sys_go_on = 1;
            if (!plus) {
                *key = letter;
                return result;
            }
            armed = letter;
            continue;
        }
        if (cmd_pending_text[0] == '~') {
            char* end = nullptr;
            long n = strtol(cmd_pending_text + 1, &end, 10);
            // Without digits n becomes -1, and the text is dropped without returning a key.
            if (end == cmd_pending_text + 1) n = -1;
            cmd_pending_text[0] = 0;
            sys_go_on = 1, inp_break = 0;
            // The character codes of '@', 'c', 'e', 'm' and 'o', the letters sol_snap_feature
            // takes. They are held for the next space instead of being returned.
            if (n == 64 || n == 99 || n == 101 || n == 109 || n == 111) {
                snap = (int)n;
                continue;
            }
            if (n == -1) continue;
            *key = (int)n;
            return result;
        }
        if (code == ' ' && snap) code = snap;
        // A digit 1 to 6 is a prefix: '3' sets 384, and a following 'a' (97) returns 481. With an
        // offset set the sum lies above '6', so a second digit is returned as a key and not taken
        // as another prefix.
        int sum = code + offset;
        static const int digits[6] = {512, 256, 384, 768, 1024, 1536};
        if (sum >= '1' && sum <= '6') {
            offset = digits[sum - '1'];
            continue;
        }
        *key = sum;
        return result;
    }
}

// ------------------------------------------------------------ markers

int v3d_marker(int number, int add, int type, const Point3D* points)
{
    // Zero removes the marker and repaints its area, -1 removes it without repainting, and other
    // values create one, for which number is ignored.
    if (add != 0 && add != -1) {
        int largest = 0;
        for (Marker3D* m = v3d_markers; m; m = m->next) largest = m->number > largest ? m->number : largest;
        Marker3D* m = (Marker3D*)calloc(1, sizeof(Marker3D));
        if (!m) return 0;
        // One above the largest in use, so markers 1, 2 and 5 are followed by 6. Numbers made here
        // start at 1, which leaves 0 free to report a failed allocation.
        m->number = largest + 1;
        m->type = type;
        // Types 2 and 3 read two entries from points, the others one.
        m->count = type == 2 || type == 3 ? 2 : 1;
        for (int i = 0; i < m->count; i++) m->world[i] = points[i];
        if (!v3d_markers) {
            v3d_markers = m;
        } else {
            // A later marker goes in behind the head, so the first one stays at the front of the
            // list.
            m->next = v3d_markers->next;
            v3d_markers->next = m;
        }
        v3d_marker_project(m);
        v3d_marker_draw(m);
        win_flush();
        return m->number;
    }
    if (!v3d_markers) return 0;
    int kept_partial = v3d_partial;
    Marker3D** link = &v3d_markers;
    while (*link && (*link)->number != number) link = &(*link)->next;
    if (!*link) return 0;
    Marker3D* m = *link;
    int32_t rect[4] = {0, 0, 0, 0};
    // The rectangle has to be measured before the marker is freed. With -1 it stays empty, which
    // also skips the repaint below.
    if (add == 0) {
        v3d_marker_project(m);
        v3d_marker_rect(m, rect);
    }
    *link = m->next;
    free(m);
    if (add == 0 && rect[2] > rect[0] && rect[3] > rect[1]) {
        // The marker's area is cleared and the picture drawn again over it;
        // the rest of the screen is left as it is.
        if (scr_x_drawable && !((v3d_gl_flags & 1) && v3d_display_mode != 0))
            XClearArea(scr_x_display, scr_x_drawable, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1], 0);
        // The marker is already unlinked here, so the redraw cannot bring it back.
        v3d_redraw(-1, 0);
        win_flush();
    }
    v3d_partial = kept_partial;
    return 0;
}

// ------------------------------------------------------------ snaps

static void apply_own(const SolidRecord* s, Point3D* p) { sol_xf_apply_own_point(s, &p->x, &p->y, &p->z); }

void sol_edge_range_of(const SolidRecord* s, int n, int* first, int* last, int* code, int* tag);

int sol_snap_feature(int code, double* x, double* y, double* z, int px, int py)
{
    // The edge comes from the hover state, not from the arguments; the index is checked against
    // the solid's present edge list before use.
    SolidRecord* s = sol_hover.solid;
    int n = sol_hover.edge_index;
    if (!s || !s->edges || n < 0 || n >= s->edges->n_edges) return 0;
    const EdgeList* e = s->edges;
    // Edges belong to the hovered solid, but their vertex indices refer to the vertices of its
    // root.
    SolidRecord* root = sol_root_of(s);
    if (!root->vertices) return 0;
    int first, last, range, tag;
    sol_edge_range_of(s, n, &first, &last, &range, &tag);
    bool curve = range == 1;
    // On a curve the tag indexes the solid's frame points: tag itself serves '@', tag + 1 serves
    // 'e' and tag + 2 serves 'm'. A missing point makes the snap fail with x, y and z untouched.
    auto frame = [&](int k, Point3D* out) {
        if (!s->frame_points || k < 0 || k >= s->frame_point_count) return false;
        *out = s->frame_points[k];
        return true;
    };
    const Point3D& a = root->vertices[e->edges[n].from_vertex];
    const Point3D& b = root->vertices[e->edges[n].to_vertex];
    Point3D p;
    switch (code) {
    case '@':
        if (!curve || !frame(tag, &p)) return 0;
        break;
    case 'c':
        if (curve) {
            Point3D sum = {0, 0, 0};
            int count = 0;
            // Averages both ends of each segment in the range. On a closed curve each vertex
            // counts twice and so equally; on an open one A-B-C the result is (A + 2B + C) / 4.
            for (int i = first; i <= last; i++) {
                const Point3D& u = root->vertices[e->edges[i].from_vertex];
                const Point3D& v = root->vertices[e->edges[i].to_vertex];
                sum.x += u.x + v.x, sum.y += u.y + v.y, sum.z += u.z + v.z;
                count += 2;
            }
            p = Point3D{sum.x / count, sum.y / count, sum.z / count};
        } else {
            p = Point3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
        }
        break;
    case 'e':
        if (curve) {
            if (!frame(tag + 1, &p)) return 0;
        } else if (e->pixels) {
            // Four screen values per edge, x and y of both ends. The end nearer the pointer wins,
            // and a tie goes to the second one.
            const int16_t* q = e->pixels + 4 * n;
            double d1 = (double)(q[0] - px) * (q[0] - px) + (double)(q[1] - py) * (q[1] - py);
            double d2 = (double)(q[2] - px) * (q[2] - px) + (double)(q[3] - py) * (q[3] - py);
            p = d1 < d2 ? a : b;
        } else {
            p = b;
        }
        break;
    case 'm':
        if (curve) {
            if (!frame(tag + 2, &p)) return 0;
        } else {
            p = Point3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
        }
        break;
    case 'o': {
        // The start vertex is the answer when there are no screen positions or the edge is seen
        // end-on and too short to divide by.
        p = a;
        if (e->pixels) {
            const int16_t* q = e->pixels + 4 * n;
            double dx = q[2] - q[0], dy = q[3] - q[1];
            double L = std::hypot(dx, dy);
            if (L > geo_tol_coarse) {
                // The pointer is projected onto the edge on the screen and the same fraction is
                // taken in space. For an edge from (100, 100) to (300, 100) and a pointer at (150,
                // 110), t = 50 * 200 / 40000 = 0.25.
                double t = ((px - q[0]) * dx + (py - q[1]) * dy) / (L * L);
                p = Point3D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
            }
        }
        break;
    }
    default: return 0;
    }
    // All branches leave p in the solid's stored coordinates; its own transform is applied once,
    // here.
    apply_own(s, &p);
    *x = p.x, *y = p.y, *z = p.z;
    return 1;
}

// ------------------------------------------------------------ point input

void sol_input_point_prompt(const char* text)
{
    scr_prompt_clear();
    prompt_append(text);
    prompt_append(msg_text(MSG(4148)));
    // These letters must match the keys sol_input_point handles.
    prompt_print(" O E M C B K D P G @");
    scr_prompt_cursor_off();
}

static void read_reals(int msg, int n, double* v)
{
    scr_prompt_clear();
    prompt_append(msg_text(msg));
    // Set before reading so that callers can take a zero afterwards as an abandoned entry.
    sys_go_on = 1;
    prompt_read_real(1, n, v);
}

static double distance(const Point3D& a, const Point3D& b) { return std::hypot(b.x - a.x, std::hypot(b.y - a.y, b.z - a.z)); }

int sol_point_construct(int up, double* x, double* y, double* z, double* along, const Point3D* base)
{
    // Static, so the numbers of the last entry are still in the arrays at the next one.
    static double typed[3], offset[3];
    bool done = false;
    // 'D' asks for its starting point only when the caller gives no base; with one it goes
    // straight to the offsets further down.
    if (up == 'B' || (up == 'D' && !base) || up == 'G') {
        sol_hover_mark(0, 0, 0, 0);
        Point3D a;
        int first_msg = up == 'B' ? MSG(4156) : up == 'D' ? MSG(4153) : MSG(4158);
        sol_input_point(msg_text(first_msg), &a.x, &a.y, &a.z);
        // When this input is abandoned no marker exists yet, so returning at once leaves nothing
        // behind. After the next line each path must reach the removal of m1.
        if (!sys_go_on) return 0;
        int m1 = v3d_marker(0, 1, 1, &a);
        if (up == 'D') {
            read_reals(MSG(4155), 3, offset);
            if (sys_go_on) *x = a.x + offset[0], *y = a.y + offset[1], *z = a.z + offset[2], done = true;
        } else {
            Point3D b;
            sol_input_point(msg_text(up == 'B' ? MSG(4157) : MSG(4159)), &b.x, &b.y, &b.z);
            if (sys_go_on && up == 'B') {
                *x = (a.x + b.x) / 2, *y = (a.y + b.y) / 2, *z = (a.z + b.z) / 2;
                done = true;
            } else if (sys_go_on) {
                double L = distance(a, b);
                // Two coinciding points give no direction and would divide by zero.
                if (L > geo_tol_coarse) {
                    int m2 = v3d_marker(0, 1, 1, &b);
                    read_reals(MSG(4160), 1, along);
                    if (sys_go_on) {
                        // The typed distance is measured from a towards b: with L = 20 and 5
                        // typed, t = 0.25. A negative value or one above L lands outside the pair.
                        double t = *along / L;
                        *x = a.x + t * (b.x - a.x), *y = a.y + t * (b.y - a.y), *z = a.z + t * (b.z - a.z);
                        done = true;
                    }
                    v3d_marker(m2, 0, 0, nullptr);
                } else {
                    sol_message(MSG(4161), 1);
                    // Keeps the failure from looking like a cancel, so the caller's loop asks
                    // again.
                    sys_go_on = 1;
                }
            }
        }
        v3d_marker(m1, 0, 0, nullptr);
    } else if (up == 'D') {
        read_reals(MSG(5861), 3, offset);
        if (sys_go_on) *x = base->x + offset[0], *y = base->y + offset[1], *z = base->z + offset[2], done = true;
    } else if (up == 'K') {
        read_reals(MSG(4154), 3, typed);
        if (sys_go_on) *x = typed[0], *y = typed[1], *z = typed[2], done = true;
    } else if (up == 'P') {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(MSG(4162)), &s, 2, 0);
        // Frame point 4 is used, so at least five are needed. It is stored in the solid's
        // coordinates and moved by its own transform.
        if (sys_go_on && s && s->frame_points && s->frame_point_count > 4) {
            Point3D p = s->frame_points[4];
            sol_xf_apply_own_point(s, &p.x, &p.y, &p.z);
            *x = p.x, *y = p.y, *z = p.z;
            done = true;
        } else if (sys_go_on) {
            sol_beep();
        }
    }
    // On 0 the caller looks at sys_go_on: still set means ask again, cleared means the user left
    // the input.
    return done ? 1 : 0;
}

void sol_input_point(const char* text, double* x, double* y, double* z)
{
    // Saved because this function can run inside itself or another input, whose context must come
    // back.
    int kept_context = inp_context;
    inp_context = 106;
    inp_set_cursor_kind(2);
    sys_go_on = 1;
    for (;;) {
        sol_input_point_prompt(text);
        int px, py, key;
        v3d_get_key(&px, &py, &key);
        // v3d_get_key returns an armed letter without reading the pending text, so another such
        // command may still wait here. It takes the place of the key and uses the same pointer
        // position.
        if (cmd_pending_text[0] == '}' && cmd_pending_text[1] && cmd_pending_text[2] == '+') {
            int letter = (unsigned char)cmd_pending_text[1];
            cmd_pending_text[0] = 0;
            inp_break = 0, sys_go_on = 1;
            key = letter;
        }
        // Changed before the tests below, where a code from 128 up would run as a hot key; as '2'
        // it asks for the '@' snap.
        if (key == 136) key = '2';
        // The pointer's y counts from the bottom and the edge pixels from the top: with a height
        // of 800, py = 200 becomes row 600.
        int wy = view_px_h - py;   // window rows
        int code = 0;
        switch (key) {
        case ' ': code = ' '; break;
        case 'O': case 'o': code = 'o'; break;
        case 'E': case 'e': code = 'e'; break;
        case 'M': case 'm': code = 'm'; break;
        case 'C': case 'c': code = 'c'; break;
        case '@': case '2': code = '@'; break;
        default: break;
        }
        if (code) {
            if (!sol_hover.solid || sol_hover.edge_index < 0) {
                sol_message(MSG(4149), 1);
                sys_go_on = 1;
                continue;
            }
            bool ok;
            // A space takes the snap point already found by the hover if there is one, otherwise
            // the place on the edge under the pointer.
            if (code == ' ' && sol_hover.tag_letter) {
                Point3D p = sol_hover.snap;
                sol_xf_apply_own_point(sol_hover.solid, &p.x, &p.y, &p.z);
                *x = p.x, *y = p.y, *z = p.z;
                ok = true;
            } else {
                ok = sol_snap_feature(code == ' ' ? 'o' : code, x, y, z, px, wy) != 0;
            }
            if (!ok) {
                sol_message(MSG(4150), 1);
                sys_go_on = 1;
                continue;
            }
            // Cleared only now, since the snap above reads the hovered solid and edge.
            sol_hover_mark(0, 0, 0, 0);
            sys_go_on = 1;
            break;
        }
        int up = key < 128 ? toupper(key) : key;
        bool nested = false, done = false;
        if (up == 'B' || up == 'D' || up == 'G' || up == 'K' || up == 'P') {
            // The last distance for 'G', shared by nested inputs and kept between calls.
            static double along = 10.0;
            nested = true;
            done = sol_point_construct(up, x, y, z, &along, nullptr) != 0;
        } else if (key == 13 || key == 10) {
            // Enter is accepted only where the caller allowed it; the value 2 tells that caller
            // the input ended this way without a point.
            if (inp_enter_ends) {
                inp_enter_ends = 2, sys_go_on = 0;
                break;
            }
            sol_beep();
            continue;
        } else if (key == 27) {
            sys_go_on = 0, inp_break = 1;
            break;
        } else if (key == 127) {
            sys_go_on = 0, inp_back = 1;
            break;
        } else if (key < 32) {
            // Another control key ends the input and is kept in inp_pending_key.
            sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)key;
            break;
        } else if (key >= 128) {
            // Codes built from a digit prefix also arrive here. The input goes on unless the hot
            // key cleared sys_go_on.
            inp_run_hot_key(key);
            if (!sys_go_on) break;
            continue;
        } else {
            sol_beep();
            continue;
        }
        if (done) {
            sys_go_on = 1;
            break;
        }
        // A step back inside a nested input undoes just that level: the flag is consumed and this
        // prompt is shown again.
        if (nested && inp_back) {
            inp_back = 0, sys_go_on = 1;
            continue;
        }
        // A nested cancel ends this input too; a construction that merely failed loops for another
        // key.
        if (!sys_go_on) break;
    }
    // Every way out of the loop passes here, and sys_go_on is left as the answer: 1 when x, y and
    // z hold a point.
    if (sol_hover.solid) sol_hover_mark(0, 0, 0, 0);
    inp_context = kept_context;
    inp_set_cursor_kind(0);
}
