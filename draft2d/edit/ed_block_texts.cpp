/*
 * Edits what the head record of a block or group holds: its two texts and, for a block, its base
 * point. The text command works on a copy of the record, asks for both texts in turn and then
 * stores the members and the head anew, while the base point is written straight into the stored
 * node after an undo save. Both commands go back to picking after each head until the input ends.
 * The mode menu is separate and shares just the input state, such as sys_go_on and inp_back, with
 * them.
 */
#include "draft2d/edit/ed_block_texts.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_select.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

enum { OWNER_MEMBERS = 14601, MARK_BASE = 32760, TEXT_MAX = 80, SEPARATE_SEGMENTS = 0x08 };

// Edits one text on the prompt line from its stored value: true when taken.
bool edit_text(int msg, char* buf)
{
    scr_prompt_clear();
    prompt_append(msg_text(msg));
    // Set before reading, so that the result speaks for this text alone and not for an input that
    // ended earlier.
    sys_go_on = 1;
    prompt_read_text(1, buf);
    // Cuts the text to 80 characters, so buf needs at least 81 bytes.
    buf[TEXT_MAX] = 0;
    return sys_go_on != 0;
}

// Stores the new texts: the head and every member stored anew, the head in
// front of its members again.
void store_texts(EntityNode* head, const char* first, const char* second)
{
    ++ent_undo_step;
    static EntityRecord rec, m;
    ent_get(&rec, head);
    ed_block_set_texts(&rec, first, second);
    // Has to come before ed_block_drop_head, which overwrites the type and state of this node.
    ent_undo_save(head);
    // The members are gathered before any is replaced, because the loop below adds and deletes
    // entities while getb3 would still be walking over them.
    std::vector<EntityNode*> members;
    EntityNode* n = head;
    while (getb3(0, &n, OWNER_MEMBERS)) members.push_back(n);
    for (EntityNode* e : members) {
        ent_get(&m, e);
        ent_add(0, 1, &m);
        ent_delete(e, 1, 1);
    }
    ent_add(0, 1, &rec);
    // The old head goes last; after this the caller's head pointer must not be used.
    ed_block_drop_head(head);
    ent_draw_visible(ent_list_head);
}

}  // namespace

void ed_block_drop_head(EntityNode* head)
{
    // Turned into a plain point first, so that ent_delete treats the node as a single entity and
    // not as a head with members.
    head->type = ENT_POINT;
    head->state = 0;
    scr_cache_free_words(head);
    head->sel_tag = 0;
    ent_delete(head, 1, 1);
}

void ed_block_head_texts(const EntityRecord* head, char* first, char* second)
{
    first[0] = second[0] = 0;
    // The stored count is forced into 0 to ENT_MAX_TEXT, so a bad count cannot lead the reads
    // outside the array.
    int n = head->n_text > ENT_MAX_TEXT ? ENT_MAX_TEXT : (head->n_text < 0 ? 0 : head->n_text);
    // With the bytes "AB", NUL, "CD", NUL and n = 6, a is 2 and the second text starts at 3. The
    // offset uses the full length a and not the cut length la, so a long first text does not shift
    // the second.
    int a = (int)strnlen(head->text, (size_t)n);
    int la = a > TEXT_MAX ? TEXT_MAX : a;
    std::memcpy(first, head->text, (size_t)la);
    first[la] = 0;
    // Nothing follows the first text, or it has no NUL within n; the second stays empty.
    if (a + 1 >= n) return;
    int b = (int)strnlen(head->text + a + 1, (size_t)(n - a - 1));
    int lb = b > TEXT_MAX ? TEXT_MAX : b;
    std::memcpy(second, head->text + a + 1, (size_t)lb);
    second[lb] = 0;
}

void ed_block_set_texts(EntityRecord* head, const char* first, const char* second)
{
    int a = (int)strnlen(first, TEXT_MAX), b = (int)strnlen(second, TEXT_MAX);
    std::memcpy(head->text, first, (size_t)a);
    head->text[a] = 0;
    std::memcpy(head->text + a + 1, second, (size_t)b);
    head->text[a + 1 + b] = 0;
    // Both NULs count: "AB" and "CDE" give 2 + 3 + 2 = 7. With two texts of 80 characters it
    // reaches 162, which the array has to hold.
    head->n_text = (int16_t)(a + b + 2);
}

void ed_edit_block_names()
{
    for (;;) {
        EntityNode* head = nullptr;
        double px, py;
        if (!ed_pick(MSG(1004), 0x5800, 0x4000, &head, &px, &py)) return;
        if (!ent_is_head(head)) continue;
        ed_highlight(head, 1);
        static EntityRecord rec;
        ent_get(&rec, head);
        char first[TEXT_MAX + 1], second[TEXT_MAX + 1];
        ed_block_head_texts(&rec, first, second);
        char a[PROMPT_EDIT_SIZE + 2], b[PROMPT_EDIT_SIZE + 2];
        bool stored = false, ended = false;
        for (;;) {
            // Both buffers are filled from the stored texts on each round, so stepping back from
            // the second text also discards what was typed for the first.
            std::strcpy(a, first);
            std::strcpy(b, second);
            if (!edit_text(MSG(1005), a)) {
                ed_highlight(head, 0);
                // Stepping back from the first text leaves just the inner loop, and another head
                // can be picked.
                if (stepped_back()) break;
                ended = true;
                break;
            }
            if (!edit_text(MSG(1006), b)) {
                if (stepped_back()) continue;
                ed_highlight(head, 0);
                ended = true;
                break;
            }
            // No highlight is switched off here, since the highlighted node is deleted by this
            // call.
            store_texts(head, a, b);
            stored = true;
            break;
        }
        if (ended) return;
        (void)stored;
    }
}

void ed_block_base_point()
{
    for (;;) {
        EntityNode* head = nullptr;
        double px, py;
        if (!ed_pick(MSG(1008), 0x4800, 0x4000, &head, &px, &py)) return;
        // Groups can be picked too but are passed over; the base point is handled for blocks
        // alone.
        if ((head->type & ~ENT_HIDDEN) != ENT_BLOCK) continue;
        ed_highlight(head, 1);
        double x = ent_real(head, 0), y = ent_real(head, 1);
        scr_mark_plus(MARK_BASE, x, y);
        get_point(MSG(1009), 1, &x, &y);
        bool go_on = false;
        if (sys_go_on) {
            ++ent_undo_step;
            // The node is changed in place, so its old state is saved before the two reals are
            // written, and drw_modified is set by hand. The members are not touched.
            ent_undo_save(head);
            ent_set_real(head, 0, x);
            ent_set_real(head, 1, y);
            ent_undo_stamp_created(head);
            drw_modified = 1;
            go_on = true;
        } else if (stepped_back()) {
            go_on = true;
        }
        scr_mark_delete(MARK_BASE);
        ed_highlight(head, 0);
        if (!go_on) return;
    }
}

// For example 135 becomes -45, the same line in the other direction, while 90 stays 90. Values
// below -90 pass through unchanged.
double ed_lines_offered_angle(double deg) { return deg > 90.0 ? deg - 180.0 : deg; }

void ed_lines_mode_menu(uint8_t* mode, double* angle)
{
    sys_go_on = 1;
    for (;;) {
        *mode = 0;
        const bool separate = (sys_settings[18] & SEPARATE_SEGMENTS) != 0;
        const int items[5] = {MSG(990), MSG(991), MSG(992), MSG(1610), separate ? MSG(2691) : MSG(2690)};
        int choice = ngmenu1(5, 0, items);
        if (choice >= '1' && choice <= '5') choice -= '0';
        if (!sys_go_on) break;
        // While the cursor is constrained or stepping, choices 3 and 4 are refused with a message
        // and the menu opens again.
        const bool constrained = inp_cursor_mode > 0 || inp_step_on;
        if (choice == 1) break;
        if (choice == 2) {
            *mode = 1;
            break;
        }
        if (choice == 3 || choice == 4) {
            if (constrained) {
                dlg_message(msg_text(choice == 3 ? MSG(993) : MSG(994)), 0);
                if (inp_break) break;
                sys_go_on = 1, inp_back = 0;
                continue;
            }
            if (choice == 4) {
                *mode = 3;
                break;
            }
            *mode = 2;
            double deg = ed_lines_offered_angle(*angle * 57.29577951308232);
            for (;;) {
                inp_switch_hit = 0;
                inp_switch_allowed = 1;
                read_reals(MSG(995), 1, &deg);
                inp_switch_allowed = 0;
                if (inp_switch_hit) {
                    inp_switch_hit = 0;
                    sys_go_on = 1;
                    double measured = deg;
                    inp_get_angle(&measured);
                    // The finite check also protects the two loops below, which would never end on
                    // an infinite angle.
                    if (sys_go_on && std::isfinite(measured)) {
                        // A direction and its opposite give the same steps.
                        while (measured > 90.0) measured -= 180.0;
                        while (measured < -90.0) measured += 180.0;
                        deg = measured;
                        break;
                    }
                    if (inp_break) break;
                    sys_go_on = 1, inp_back = 0;
                    continue;
                }
                if (!sys_go_on) break;
                if (deg >= -90.0 && deg <= 90.0) break;
                scr_beep();
            }
            *angle = deg * 0.017453292519943295;
            break;
        }
        if (choice == 5) {
            // The menu closes after the flip; its fifth item shows the other wording the next time
            // it opens.
            sys_settings[18] ^= SEPARATE_SEGMENTS;
            *mode = 0;
            break;
        }
    }
    // Stepping back is turned into a normal return, so the caller goes on with its input; from the
    // menu itself that means mode 0.
    if (!sys_go_on && inp_back && !inp_break) {
        inp_back = 0;
        sys_go_on = 1;
    }
}
