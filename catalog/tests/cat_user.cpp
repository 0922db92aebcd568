/*
 * Plays the user of a dialog command in tests. with_user runs the command on the calling thread
 * while a second thread acts as the user: the await functions find a dialog, the lookup functions
 * read its form, and click, type and key post input to its window. The form belongs to the
 * command's thread, so each input ends in settle, which waits until the command has taken it. What
 * goes wrong on the user's thread is collected by fault, and the test fetches it with take_faults.
 */
#include "catalog/tests/cat_user.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "core/con_reader.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

std::mutex faults_lock;
std::vector<std::string> faults;
// Set while the command runs. settle gives up its waits once it is 0, as a command that has
// returned takes no more messages.
volatile LONG running;

// A marker posted to the command's thread after the user's input: once the
// thread has taken it from its queue, everything posted before it has been
// taken too (a hook on that thread counts the markers going by).
const UINT MARKER = WM_APP + 0x3C9;
DWORD command_thread;
HHOOK marker_hook;
// Raised by the hook on the command's thread and read by settle on the user's. It only grows, so
// settle waits for a value and never resets it.
volatile LONG markers_seen;

LRESULT CALLBACK watch_markers(int code, WPARAM wp, LPARAM lp)
{
    const MSG* msg = (const MSG*)lp;
    // Only a removed message counts: a peek that leaves the marker in the queue passes through the
    // hook too and would count it early.
    if (code == HC_ACTION && wp == PM_REMOVE && msg->message == MARKER) InterlockedIncrement(&markers_seen);
    return CallNextHookEx(marker_hook, code, wp, lp);
}

DialogItem* at(const Seen& d, int index)
{
    return d ? dlg_item_at(d.form, index) : nullptr;
}

// The id under which the item can be clicked, or -1 for kinds without one of their own; click_hit
// reports -1 as a fault.
int hit_of(DialogItem* it)
{
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: return reinterpret_cast<DlgButton*>(it)->hit_id;
    case DLG_FIELD: return reinterpret_cast<DlgField*>(it)->hit_id;
    default: return -1;
    }
}

// The table is read afresh for each click, since the id is an index into it and the window may
// have changed. The click goes to the middle of the rectangle: edges 10 and 30 give 20.
void click_hit(const Seen& d, int id)
{
    HitRect hits[DLG_MAX_HITS];
    int count = 0;
    win_hit_table_get(d.window, hits, &count);
    if (id < 0 || id >= count) {
        fault("no hit " + std::to_string(id));
        return;
    }
    int x = (hits[id].x1 + hits[id].x2) / 2, y = (hits[id].y1 + hits[id].y2) / 2;
    POINT p = {x, y};
    ClientToScreen(d.window->hwnd, &p);
    SetCursorPos(p.x, p.y);   // the engine follows a held button
    post_click(d.window, x, y);
    settle(d);
}

}   // namespace

void fault(const std::string& what)
{
    std::lock_guard<std::mutex> g(faults_lock);
    faults.push_back(what);
}

// The swap empties the list under the lock, so a fault is handed out once and does not reach the
// next test.
std::vector<std::string> take_faults()
{
    std::lock_guard<std::mutex> g(faults_lock);
    std::vector<std::string> out;
    out.swap(faults);
    return out;
}

void settle(const Seen& d)
{
    // The input taken from the queue, its events from the ring, and the
    // command back to waiting (a message sent is handled only then); a few
    // rounds cover an input that makes the command look for more.
    for (int round = 0; round < 3 && running; round++) {
        LONG wanted = markers_seen + 1;
        PostThreadMessageA(command_thread, MARKER, 0, 0);
        for (int i = 0; i < 4000 && markers_seen < wanted && running; i++) Sleep(1);
        for (int i = 0; i < 4000 && x_event_head != x_event_tail && running; i++) Sleep(1);
        DWORD_PTR r;
        // The input may have closed the window. The time limit keeps a command that does not
        // answer from holding the user's thread for good.
        if (d.window && running && IsWindow(d.window->hwnd))
            SendMessageTimeoutA(d.window->hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &r);
    }
}

bool eventually(const std::function<bool()>& test)
{
    for (int i = 0; i < 1000; i++) {
        if (test()) return true;
        Sleep(5);
    }
    return test();
}

// Waits at least 20 seconds (4000 times 5 ms) before the fault. The count is checked again after
// settle, and the dialog looked up anew, because the command may have closed or replaced it
// meanwhile.
Seen await(int count)
{
    for (int i = 0; i < 4000; i++) {
        if (dlg_count() >= count) {
            Seen d{newest_dialog(), newest_form()};
            settle(d);
            if (dlg_count() >= count) return Seen{newest_dialog(), newest_form()};
        }
        Sleep(5);
    }
    fault("no dialog number " + std::to_string(count));
    return {};
}

Seen await_with(const std::string& text)
{
    for (int i = 0; i < 4000; i++) {
        Seen d{newest_dialog(), newest_form()};
        if (d && item_of(d, text) >= 0) {
            settle(d);
            return Seen{newest_dialog(), newest_form()};
        }
        Sleep(5);
    }
    fault("no dialog with \"" + text + "\"");
    return {};
}

// Searches the joined texts for a part, so text may run across two labels with a space between
// them; await_with needs the whole text of one item.
Seen await_label(const std::string& text)
{
    for (int i = 0; i < 4000; i++) {
        Seen d{newest_dialog(), newest_form()};
        if (d && labels(d).find(text) != std::string::npos) {
            settle(d);
            return Seen{newest_dialog(), newest_form()};
        }
        Sleep(5);
    }
    fault("no dialog saying \"" + text + "\"");
    return {};
}

// The index counts from 0 over all items, also those of kinds that cannot match, so that it fits
// dlg_item_at.
int item_of(const Seen& d, const std::string& text)
{
    if (!d) return -1;
    int i = 0;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it), i++) {
        switch (it->kind) {
        case DLG_PUSH:
            if (text == reinterpret_cast<DlgButton*>(it)->caption) return i;
            break;
        case DLG_CHECK: case DLG_RADIO:
            if (text == reinterpret_cast<DlgButton*>(it)->text) return i;
            break;
        case DLG_FIELD:
            if (text == reinterpret_cast<DlgField*>(it)->label) return i;
            break;
        case DLG_LABEL:
            if (text == reinterpret_cast<DlgLabel*>(it)->text) return i;
            break;
        default:
            break;
        }
    }
    return -1;
}

std::string label(const Seen& d, int index)
{
    DialogItem* it = at(d, index);
    return it && it->kind == DLG_LABEL ? reinterpret_cast<DlgLabel*>(it)->text : "";
}

std::vector<std::string> rows(const Seen& d)
{
    std::vector<std::string> out;
    if (!d) return out;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it)) {
        if (it->kind != DLG_CHOICE_LIST) continue;
        DlgList* l = reinterpret_cast<DlgList*>(it);
        // The entries lie one behind the other, each ended by a zero, so the next begins strlen +
        // 1 further on. In mode 3 the first two characters are not part of the text returned.
        const char* p = l->entries;
        for (int k = 0; k < l->entry_count; k++, p += strlen(p) + 1)
            out.push_back(l->mode == 3 && strlen(p) >= 2 ? p + 2 : p);
        break;
    }
    return out;
}

std::string labels(const Seen& d)
{
    std::string out;
    if (!d) return out;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it))
        if (it->kind == DLG_LABEL || it->kind == DLG_TEXT) {
            const char* t = it->kind == DLG_LABEL ? reinterpret_cast<DlgLabel*>(it)->text
                                                  : reinterpret_cast<DlgText*>(it)->line1;
            if (!out.empty()) out += ' ';
            out += t;
            if (it->kind == DLG_TEXT && reinterpret_cast<DlgText*>(it)->line2[0])
                out += std::string(" ") + reinterpret_cast<DlgText*>(it)->line2;
        }
    return out;
}

bool checked(const Seen& d, int index)
{
    DialogItem* it = at(d, index);
    return it && (it->flags & DLG_F_CHECKED);
}

void click(const Seen& d, int index)
{
    DialogItem* it = at(d, index);
    if (!it) {
        fault("no item " + std::to_string(index));
        return;
    }
    click_hit(d, hit_of(it));
}

void press(const Seen& d, const std::string& caption)
{
    int i = item_of(d, caption);
    if (i < 0) {
        fault("no button \"" + caption + "\"");
        return;
    }
    click(d, i);
}

// row counts from the start of the list, while hit ids exist only for the rows in view: with top
// at 10, row 12 is first_row_id + 2. The list is not scrolled; a row out of view is a fault.
void pick(const Seen& d, int row)
{
    for (DialogItem* it = d ? dlg_first_item(d.form) : nullptr; it; it = dlg_next_item(d.form, it)) {
        if (it->kind != DLG_CHOICE_LIST) continue;
        DlgList* l = reinterpret_cast<DlgList*>(it);
        if (row < l->top || row >= l->top + l->rows) {
            fault("row " + std::to_string(row) + " not shown");
            return;
        }
        click_hit(d, l->first_row_id + row - l->top);
        return;
    }
    fault("no choice list");
}

void type(const Seen& d, int field, const std::string& text, bool enter)
{
    DialogItem* it = at(d, field);
    if (!it || it->kind != DLG_FIELD) {
        fault("no field for \"" + text + "\"");
        return;
    }
    click(d, field);
    // Backspace deletes to the left, so the cursor must stand at the end first.
    post_key(d.window, VK_END);
    // The field keeps more than it shows: everything goes.
    for (int i = 0; i < DLG_FIELD_KEEP + 3; i++) post_char(d.window, 8);
    post_text(d.window, text.c_str());
    if (enter) post_char(d.window, 13);
    settle(d);
}

void key(const Seen& d, int c)
{
    post_char(d.window, c);
    settle(d);
}

void with_user(const std::function<void()>& command, const std::function<void()>& user)
{
    // The hook is set once and stays on the thread of the first call, so later calls must come
    // from that same thread.
    if (!marker_hook) {
        command_thread = GetCurrentThreadId();
        marker_hook = SetWindowsHookExA(WH_GETMESSAGE, watch_markers, nullptr, command_thread);
    }
    int before = dlg_count();
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    // Must be set before the thread starts, or settle would return without waiting.
    running = 1;
    std::thread t([&] {
        user();
        // If the user leaves dialogs open, Escape goes to the newest one, up to 50 times, so that
        // the command can return and the test does not hang.
        for (int i = 0; i < 50 && dlg_count() > before; i++) {
            if (XDrawableRec* w = newest_dialog()) PostMessageA(w->hwnd, WM_CHAR, 27, 1);
            Sleep(50);
        }
    });
    command();
    // Cleared before the join, so that a user still in settle stops waiting and the thread can
    // end.
    running = 0;
    t.join();
}
