/*
 * Shows the nine stored records of one symbol type as small drawings and copies them to and from
 * the caller's record. The slot files are read into memory once, before the event loop; store and
 * recall then work on those copies, and OK writes the slots marked as changed. The dialog sees
 * records as raw bytes of kind.record_size, so a record type has to be copyable with memcpy. The
 * weld and tolerance entry points supply a SymMemoryKind whose functions cast the bytes back to
 * their own struct.
 */
#include "symbols/sym_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/view_map.h"
#include "symbols/tol_geometry.h"
#include "symbols/weld_geometry.h"
#include "symbols/weld_service.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

struct Slot {
    // Sized to kind.record_size even for an empty slot, so the memcpy calls of store and preview
    // stay within it.
    std::vector<unsigned char> record;
    // filled allows preview and recall; to_write is set by a store alone, so OK leaves the files
    // of merely loaded slots untouched.
    bool filled = false, to_write = false;
    int canvas = -1, store = -1, recall = -1;
};

// Adds no separator between the two parts, so sys_config_dir has to end in one. Stem "weldmem" and
// k = 3 give the directory followed by "weldmem3.con".
void slot_path(const SymMemoryKind& kind, int k, char* out, size_t size)
{
    char name[64];
    snprintf(name, sizeof name, "%s%d.con", kind.stem, k);
    snprintf(out, size, "%s%s", sys_config_dir, name);
}

}  // namespace

void sym_memory_dialog(const SymMemoryKind& kind, void* current)
{
    // The canvas is created in whole pixels, while wr and hr keep the fractions for the
    // proportions of the preview window.
    const int w = (int)(20 * char_width), h = (int)(5.6 * char_height);
    const double wr = 20.0 * char_width, hr = 5.6 * char_height;
    // Index 0 stays unused so that an index is also the number in the file name.
    Slot slots[SYM_MEMORY_SLOTS + 1];
    std::vector<unsigned char> scratch(kind.record_size);

    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_label(&f, msg_text(MSG(6263)), -1, -1);
    dlg_add_row_break(&f);
    for (int k = 1; k <= SYM_MEMORY_SLOTS; ++k) {
        Slot& s = slots[k];
        s.record.assign(kind.record_size, 0);
        const int column = (k - 1) % 3;
        s.canvas = dlg_add_canvas(&f, w, h, 1, 0, 1, -1);
        dlg_set_item_column(f, s.canvas, column);
        // k - column is the first slot of the same row: for k = 6 the column is 2, so its canvas
        // lines up with that of slot 4.
        if (column > 0) dlg_align_item_row(f, s.canvas, slots[k - column].canvas);
        dlg_set_item_column(f, dlg_add_row_break(&f), column);
        s.store = dlg_add_button(&f, 3, msg_text(MSG(6233)), "", 0, 0, 2, 1, 0, -1);
        dlg_set_item_column(f, s.store, column);
        s.recall = dlg_add_button(&f, 3, msg_text(MSG(6234)), "", 0, 0, 2, 2, 0, -1);
        dlg_set_item_column(f, s.recall, column);
        dlg_set_item_column(f, dlg_add_row_break(&f), column);
    }
    int ok = dlg_add_button(&f, 3, msg_text(MSG(6160)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int leave = dlg_add_button(&f, 3, msg_text(MSG(6200)), "", 0, 0, 2, 2, 0, -1);

    inp_pending_key = 0;
    for (int k = 1; k <= SYM_MEMORY_SLOTS; ++k) {
        char path[SYS_DIR_SIZE + 64];
        slot_path(kind, k, path, sizeof path);
        // Cleared before each file, so no value of the previous slot is left in the buffer when a
        // file is short or its read fails.
        memset(scratch.data(), 0, scratch.size());
        if (kind.read(path, scratch.data()) == 1) {
            slots[k].record = scratch;
            slots[k].filled = true;
        }
    }

    auto previews = [&]() {
        for (int k = 1; k <= SYM_MEMORY_SLOTS; ++k) {
            if (!slots[k].filled) continue;
            dlg_canvas_select(f, 2, slots[k].canvas);
            dlg_canvas_select(f, 1, slots[k].canvas);
            // Has the canvas's own proportions, so that a preview is not stretched. With
            // characters of 8 by 16, wr is 160 and hr 89.6, which gives a window of 100 by 56.
            const ViewWindow v = {0, 0, 100, 100 * hr / wr};
            view_zoom_rect = view_zoom_req = view_canvas = view_zoom_copy = v;
            view_update_mapping();
            memset(scratch.data(), 0, scratch.size());
            // The preview functions set points and reset the record they are given, so they get a
            // copy; the slot must keep what was stored for recall and for its file.
            memcpy(scratch.data(), slots[k].record.data(), scratch.size());
            weld_add_mode = 0;
            kind.preview(scratch.data());
            dlg_canvas_select(f, 0, slots[k].canvas);
        }
        dlg_show_modeless(f);
    };

    int run = 2, item = -1, value = 0;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&run, f, &item, &value, text)) {
        for (int k = 1; k <= SYM_MEMORY_SLOTS; ++k) {
            Slot& s = slots[k];
            if (item == s.store) {
                memcpy(s.record.data(), current, kind.record_size);
                s.filled = s.to_write = true;
            } else if (item == s.recall && s.filled) {
                memcpy(current, s.record.data(), kind.record_size);
                // Recall ends the dialog without the writing under OK, so stores made earlier in
                // the same session do not reach their files.
                run = 0;
            }
        }
        if (item == ok) {
            for (int k = 1; k <= SYM_MEMORY_SLOTS; ++k) {
                if (!slots[k].to_write) continue;
                char path[SYS_DIR_SIZE + 64];
                slot_path(kind, k, path, sizeof path);
                kind.write(path, slots[k].record.data());
            }
            run = 0;
        } else if (item == leave) {
            run = 0;
        }
        if (run) previews();
        dlg_check_cancel(&run, item, leave, 1);
    }
}

void weld_memory_dialog(WeldSymbolState* s)
{
    static const SymMemoryKind weld = {
        "weldmem", sizeof(WeldSymbolState),
        [](const char* path, void* r) { return weld_settings_read(path, (WeldSymbolState*)r); },
        [](const char* path, void* r) { return weld_settings_write(path, (WeldSymbolState*)r); },
        [](void* r) {
            WeldSymbolState* w = (WeldSymbolState*)r;
            // Fixed end points inside the 100-wide preview window, since the stored ones may lie
            // anywhere in the drawing.
            w->point1 = {1, 1};
            w->point2 = {10, 20};
            weld_state_reset(w, WELD_RESET_PREVIEW);
            weld_build_symbol(*w);
        },
    };
    sym_memory_dialog(weld, s);
}

void tol_memory_dialog(TolFrameState* s)
{
    static const SymMemoryKind tol = {
        "tolmem", sizeof(TolFrameState),
        [](const char* path, void* r) { return tol_settings_read(path, (TolFrameState*)r); },
        [](const char* path, void* r) { return tol_settings_write(path, (TolFrameState*)r); },
        [](void* r) {
            TolFrameState* t = (TolFrameState*)r;
            // Other kinds keep their stored coordinates; a frame gets a short leader near the
            // window's lower left corner.
            if (t->kind == TOL_FRAME) {
                static const double lx[4] = {1, 10, 15, 15}, ly[4] = {0.4, 4, 4, 4.8};
                for (int i = 0; i < 4; ++i) t->leader_x[i] = lx[i], t->leader_y[i] = ly[i];
                t->leader_x[9] = 7;
                t->leader_count = 20;
                // Lies to the right of the leader's end at x = 15, whose last segment runs
                // straight up from y = 4 to 4.8.
                t->frame_x = 200;
                t->frame_y = 16;
            }
            tol_state_reset(t, TOL_RESET_FROM_INCH);
            tol_build_symbol(t);
        },
    };
    sym_memory_dialog(tol, s);
}
