#include "ui/ui_neighbours.h"

#include <cstring>

#include "core/con_reader.h"
#include "core/util_text.h"
#include "ui/evt_input.h"
#include "ui/prompt.h"
#include "ui/xlayer/xlayer.h"

// Stand-ins for names other modules own: each definition here goes when
// its owner's module defines the name.

int win_coord_mode = 1;

uint8_t inp_break;
uint8_t inp_back;
uint8_t inp_pending_key;
uint8_t inp_key_ready;
uint8_t inp_interrupted;
uint8_t inp_enter_ends;
uint8_t inp_drag_input;
uint8_t inp_point_active;
uint8_t inp_measuring;
int inp_context;
int inp_track_flags;
char cmd_pending_text[CMD_PENDING_SIZE];
uint8_t cmd_startup_interrupted;
uint8_t cmd_imenu_reloaded;
int cmd_nested;
int mac_playing;
int mac_recording;

int cmd_run_hot_key(int) { return 0; }
void cmd_quit_or_close(int) { sys_go_on = 0; }

int inp_wait_key()
{
    int x, y, key, window = 0;
    evt_get_input(1, &x, &y, &key, &window);
    return key & 0xff;
}

int inp_translate_key(const XEventRec* e, int release, int state)
{
    int sym = (int)e->word[5];
    if (sym >= 1 && sym <= 254) {
        if (release) return 0;
        if ((state & X_CONTROL_MASK) && sym == 8) return 127;
        if ((state & X_CONTROL_MASK) && ((sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z')))
            return (sym | 0x20) - 'a' + 1;
        return sym >= 128 ? cp_input_table[sym] : sym;
    }
    for (int i = 0; i < INP_KEYS; i++) {
        if (inp_keysym_table[i] != sym) continue;
        int code = inp_keycode_table[i];
        if (code >= 256) return 0;
        if (code >= 187 && code <= 196) {
            static const int ctrl_alt[8] = {195, 220, 196, 221, 199, 207, 211, 210};
            if ((state & X_CONTROL_MASK) && code <= 194) return ctrl_alt[code - 187];
            if (state & X_SHIFT_MASK) return code + 25;
        }
        return code;
    }
    return 0;
}

int inp_is_text_key(int code) { return (code >= 32 && code <= 126) || (code >= 128 && code <= 185); }

void dlg_message(const char* text, int)
{
    scr_prompt_clear();
    prompt_print(text);
    prompt_wait_key();
}

uint8_t drw_modified;
uint8_t scr_clear_suppressed;
double ed_last_x;
double ed_last_y;
double ed_last_radius;
int v3d_active;
uint8_t asoc_state_flags;
double inp_pointer_world[2];
double view_user_origin[2];
