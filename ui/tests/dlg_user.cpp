/*
 * Drives the program's dialogs from a second thread while the command under test runs on the
 * calling one. run_with_user sets up the shared state, starts the user thread and then runs the
 * command; the user waits for a dialog, looks up items by text, and clicks or types. Input is
 * posted and then settled: a marker message is followed through the command thread's queue by a
 * hook, so the dialog records are read after the command has caught up. Failures on the user's
 * side are collected under a lock for the test to take afterwards.
 */
#include "ui/tests/dlg_user.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// Input is posted, as the system posts it.  A marker posted after it tells
// when the command's thread has taken everything before it from its queue
// (a hook on that thread sees the marker go by).
const UINT MARKER = WM_APP + 0x3C7;
// Set together with marker_hook by the first run_with_user and kept from then on, so later runs
// must come from that same thread.
DWORD command_thread;
HHOOK marker_hook;
// Counted up by the hook on the command thread and polled by settle on the user's.
volatile LONG markers_seen;
// Nonzero while the command runs; the waits in settle and field_text_changed test it to stop early
// once the command has ended.
volatile LONG command_running;

std::mutex fault_lock;
std::vector<std::string> faults;

LRESULT CALLBACK watch_markers(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = (const MSG*)lp;
    // Just removals count: a peek that leaves the marker in the queue would otherwise count it a
    // second time.
    if (code == HC_ACTION && wp == PM_REMOVE && m->message == MARKER)
        InterlockedIncrement(&markers_seen);
    return CallNextHookEx(marker_hook, code, wp, lp);
}

// Gives null for an empty dialog or a negative index, so the -1 of a failed search can be passed
// straight to the readers and to click.
DialogItem* item_at(const DialogSeen& d, int index)
{
    return d && index >= 0 ? dlg_item_at(d.form, index) : nullptr;
}

// Kinds without a hit id here give -1, which click_at reports as a fault instead of clicking.
int hit_id_of(DialogItem* it)
{
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: return reinterpret_cast<DlgButton*>(it)->hit_id;
    case DLG_FIELD: return reinterpret_cast<DlgField*>(it)->hit_id;
    default: return -1;
    }
}

// Returns the position of the first match in the form's item order, the index that item_at takes.
int find(const DialogSeen& d, const std::function<bool(DialogItem*)>& match)
{
    if (!d) return -1;
    int i = 0;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it), ++i)
        if (match(it)) return i;
    return -1;
}

// The dialog's choice list number which, 0 the first (with text_lists_too
// its text lists count as well).
DlgList* first_list(const DialogSeen& d, bool text_lists_too, int which = 0)
{
    // which counts down only on lists of an accepted kind, because && skips the decrement for
    // other items. With which 1, the first list compares 1 and leaves 0, and the second matches.
    int i = find(d, [&](DialogItem* it) {
        return (it->kind == DLG_CHOICE_LIST || (text_lists_too && it->kind == DLG_TEXT_LIST)) && which-- == 0;
    });
    return i < 0 ? nullptr : reinterpret_cast<DlgList*>(dlg_item_at(d.form, i));
}

// The newest dialog once takes holds for it, settled; empty with the fault
// what after 20 s.
DialogSeen wait_for(const std::function<bool(const DialogSeen&)>& takes, const std::string& what)
{
    // 4000 rounds of 5 ms make the 20 s. The dialog is looked up and tested again after settling,
    // because input still under way may have closed it or opened another over it.
    for (int i = 0; i < 4000; ++i) {
        DialogSeen d{newest_dialog(), newest_form()};
        if (d && takes(d)) {
            settle(d);
            DialogSeen now{newest_dialog(), newest_form()};
            if (now && takes(now)) return now;
        }
        Sleep(5);
    }
    user_fault(what);
    return {};
}

void click_at(const DialogSeen& d, int id)
{
    HitRect hits[DLG_MAX_HITS];
    int count = 0;
    win_hit_table_get(d.window, hits, &count);
    // The table is read afresh for each click, and an id outside it becomes a fault rather than an
    // index out of range.
    if (id < 0 || id >= count) {
        user_fault("hit " + std::to_string(id) + " of " + std::to_string(count));
        return;
    }
    int x = (hits[id].x1 + hits[id].x2) / 2, y = (hits[id].y1 + hits[id].y2) / 2;
    // The engine follows the pointer while a button is held, so the pointer
    // goes where the click is.
    POINT screen = {x, y};
    ClientToScreen(d.window->hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    post_click(d.window, x, y);
    settle(d);
}

}   // namespace

void user_fault(const std::string& what)
{
    std::lock_guard<std::mutex> g(fault_lock);
    faults.push_back(what);
}

std::vector<std::string> take_user_faults()
{
    std::lock_guard<std::mutex> g(fault_lock);
    std::vector<std::string> out;
    // The swap leaves the shared list empty, so each fault is handed out once and does not carry
    // over into a later check.
    out.swap(faults);
    return out;
}

std::string msg(int n)
{
    return msg_text(n);
}

int dialogs_open()
{
    return dlg_count();
}

void settle(const DialogSeen& d)
{
    // Everything posted before a marker has left the command thread's queue
    // once the marker has, its events have left the ring, and a message sent
    // then is handled when the command looks for input again.  The engine
    // also looks for input while it follows a held button, so three rounds
    // let the command get back to waiting.  A command that has ended takes
    // nothing more.
    for (int round = 0; round < 3 && command_running; ++round) {
        // The target is worked out before the marker is posted; read afterwards, the count might
        // already include this marker, and the loop would wait for one that never comes.
        LONG wanted = markers_seen + 1;
        PostThreadMessageA(command_thread, MARKER, 0, 0);
        for (int i = 0; i < 4000 && markers_seen < wanted && command_running; ++i)
            Sleep(1);
        // Equal head and tail mean the event ring is empty.
        for (int i = 0; i < 4000 && x_event_head != x_event_tail && command_running; ++i)
            Sleep(1);
        DWORD_PTR result;
        // WM_NULL has no effect of its own; its return shows that the window's thread is handling
        // sent messages again. IsWindow comes first because the input may have closed the dialog,
        // and the time limit keeps a stuck command from blocking the user forever.
        if (d.window && command_running && IsWindow(d.window->hwnd))
            SendMessageTimeoutA(d.window->hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result);
    }
}

bool eventually(const std::function<bool()>& test)
{
    for (int i = 0; i < 1000; ++i) {
        if (test()) return true;
        Sleep(5);
    }
    // One more try, for a change that came during the last sleep.
    return test();
}

DialogSeen wait_dialog(const std::string& title)
{
    // Just the first 31 characters of both are compared, so a 40-character message still finds a
    // form whose title holds its first 31.
    return wait_for([&](const DialogSeen& d) { return title.compare(0, 31, d.form->title, 0, 31) == 0; },
                    "no dialog \"" + title + "\"");
}

DialogSeen wait_dialog_over(const DialogSeen& below, const std::string& title)
{
    // The title alone would match the dialog underneath, so the form must differ too.
    return wait_for([&](const DialogSeen& d) {
        return d.form != below.form && title.compare(0, 31, d.form->title, 0, 31) == 0;
    }, "no dialog \"" + title + "\" over the first");
}

DialogSeen await_dialogs(int count)
{
    return wait_for([&](const DialogSeen&) { return dlg_count() >= count; },
                    "no dialog number " + std::to_string(count));
}

DialogSeen await_item(const std::string& text)
{
    return wait_for([&](const DialogSeen& d) { return item_of(d, text) >= 0; }, "no dialog with \"" + text + "\"");
}

DialogSeen await_box(const std::string& text)
{
    // box_text joins the lines with blanks, so text may run across a line break in the box.
    return wait_for([&](const DialogSeen& d) { return box_text(d).find(text) != std::string::npos; },
                    "no dialog saying \"" + text + "\"");
}

// The match is exact and the first item in form order wins, whatever its kind; use field_of or
// button_of where a label and a field share a text.
int item_of(const DialogSeen& d, const std::string& text)
{
    return find(d, [&](DialogItem* it) {
        switch (it->kind) {
        case DLG_PUSH: return text == reinterpret_cast<DlgButton*>(it)->caption;
        case DLG_CHECK: case DLG_RADIO: return text == reinterpret_cast<DlgButton*>(it)->text;
        case DLG_FIELD: return text == reinterpret_cast<DlgField*>(it)->label;
        case DLG_LABEL: return text == reinterpret_cast<DlgLabel*>(it)->text;
        default: return false;
        }
    });
}

int field_of(const DialogSeen& d, const std::string& label)
{
    return find(d, [&](DialogItem* it) { return it->kind == DLG_FIELD && label == reinterpret_cast<DlgField*>(it)->label; });
}

int button_of(const DialogSeen& d, const std::string& caption)
{
    return find(d, [&](DialogItem* it) {
        if (it->kind == DLG_PUSH) return caption == reinterpret_cast<DlgButton*>(it)->caption;
        if (it->kind == DLG_CHECK || it->kind == DLG_RADIO) return caption == reinterpret_cast<DlgButton*>(it)->text;
        return false;
    });
}

// Compares as many characters as start has, so an empty start matches the first label.
int label_of(const DialogSeen& d, const std::string& start)
{
    return find(d, [&](DialogItem* it) {
        return it->kind == DLG_LABEL && std::strncmp(reinterpret_cast<DlgLabel*>(it)->text, start.c_str(), start.size()) == 0;
    });
}

// An index that is missing or not a label gives an empty string, the same as an empty label.
std::string label_text(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    return it && it->kind == DLG_LABEL ? reinterpret_cast<DlgLabel*>(it)->text : "";
}

std::string field_text(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    return it && it->kind == DLG_FIELD ? reinterpret_cast<DlgField*>(it)->text : "";
}

std::string field_text_changed(const DialogSeen& d, int index, const std::string& old)
{
    std::string now = field_text(d, index);
    // Also stops when the command ends, since nothing will fill the field after that.
    for (int i = 0; i < 1000 && now == old && command_running; ++i) {
        Sleep(5);
        now = field_text(d, index);
    }
    return now;
}

// False for a missing item as well, so a test expecting false should first make sure that the
// index is not -1.
bool checked(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    return it && (it->flags & DLG_F_CHECKED);
}

bool item_disabled(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    return it && (it->flags & DLG_F_DISABLED);
}

bool item_focused(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    return it && (it->flags & DLG_F_FOCUS);
}

std::vector<std::string> list_entries(const DialogSeen& d)
{
    std::vector<std::string> out;
    DlgList* l = first_list(d, true);
    const char* p = l ? l->entries : nullptr;
    // The entries lie end to end, each closed by a zero byte: in "ab\0c\0" the second starts at 0
    // + 2 + 1 = 3. entry_count, not a terminator, ends the walk.
    for (int k = 0; l && k < l->entry_count; ++k, p += std::strlen(p) + 1)
        out.push_back(p);
    return out;
}

std::vector<std::string> rows(const DialogSeen& d, int which)
{
    std::vector<std::string> out;
    DlgList* l = first_list(d, false, which);
    const char* p = l ? l->entries : nullptr;
    for (int k = 0; l && k < l->entry_count; ++k, p += std::strlen(p) + 1)
        out.push_back(l->mode == 3 && std::strlen(p) >= 2 ? p + 2 : p);
    return out;
}

std::string box_text(const DialogSeen& d)
{
    std::string out;
    if (!d) return out;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it)) {
        if (it->kind != DLG_LABEL && it->kind != DLG_TEXT) continue;
        if (!out.empty()) out += ' ';
        if (it->kind == DLG_LABEL) {
            out += reinterpret_cast<DlgLabel*>(it)->text;
            continue;
        }
        const DlgText* t = reinterpret_cast<DlgText*>(it);
        out += t->line1;
        if (t->line2[0]) out += std::string(" ") + t->line2;
    }
    return out;
}

void click(const DialogSeen& d, int index)
{
    DialogItem* it = item_at(d, index);
    if (!it) {
        user_fault("no item " + std::to_string(index));
        return;
    }
    click_at(d, hit_id_of(it));
}

void press(const DialogSeen& d, const std::string& caption)
{
    int b = button_of(d, caption);
    if (b < 0) {
        user_fault("no button \"" + caption + "\"");
        return;
    }
    click(d, b);
}

void key_char(const DialogSeen& d, int c)
{
    post_char(d.window, c);
    settle(d);
}

void type(const DialogSeen& d, int field, const std::string& text, bool enter)
{
    DialogItem* it = item_at(d, field);
    if (!it || it->kind != DLG_FIELD) {
        user_fault("no field for \"" + text + "\"");
        return;
    }
    click(d, field);
    // The caret goes to the end first, so that the backspaces that follow have the whole old text
    // before them.
    post_key(d.window, VK_END);
    // The field keeps more than it shows: everything goes.
    for (int i = 0; i < DLG_FIELD_KEEP + 3; ++i)
        post_char(d.window, 8);
    post_text(d.window, text.c_str());
    // 13 is Enter; without it the new text stays in the field and the caller decides what happens
    // next.
    if (enter)
        post_char(d.window, 13);
    settle(d);
}

void pick(const DialogSeen& d, int entry, int which)
{
    DlgList* l = first_list(d, false, which);
    if (!l) {
        user_fault("no choice list");
        return;
    }
    // Pages down until entry is in view, at most 50 times. Settling after each key matters because
    // l->top is read again by the loop test. It does not page up, so an entry above l->top ends in
    // the fault below.
    for (int tries = 0; tries < 50 && entry >= l->top + l->rows; ++tries) {
        post_key(d.window, VK_NEXT);
        settle(d);
    }
    if (entry < l->top || entry >= l->top + l->rows) {
        user_fault("entry " + std::to_string(entry) + " not shown");
        return;
    }
    // Row ids count from the first visible row: with first_row_id 7 and top 20, entry 23 has id 7
    // + 23 - 20 = 10.
    click_at(d, l->first_row_id + entry - l->top);
}

void run_with_user(const std::function<void()>& command, const std::function<void()>& user)
{
    if (!marker_hook) {
        command_thread = GetCurrentThreadId();
        marker_hook = SetWindowsHookExA(WH_GETMESSAGE, watch_markers, nullptr, command_thread);
    }
    // Dialogs open before the command are not the user's to close; the clean-up stops at this
    // number.
    int before = dlg_count();
    // The flags as the command loop leaves them before every command.
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    // Set before the thread starts, or an early settle would take the command for ended and return
    // at once.
    command_running = 1;
    // The user starts before the command, so it has to wait for a dialog before acting on it.
    std::thread t([&] {
        user();
        // Whatever the user left open is closed, so that the command ends.
        for (int i = 0; i < 50 && dlg_count() > before; ++i) {
            if (XDrawableRec* w = newest_dialog())
                post_char(w, 27);
            Sleep(50);
        }
    });
    command();
    // Cleared before the join, so that a settle still waiting on the user's thread gives up
    // instead of holding the join until its time runs out.
    command_running = 0;
    t.join();
}
