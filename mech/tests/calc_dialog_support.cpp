/*
 * Plays the user of a modal dialog from a second thread while the command under test runs on the
 * test's own thread. run_with_user starts both; the user's part finds a dialog by its title, looks
 * up items by label or caption, and posts mouse and key messages to the dialog's window. After
 * each input settle waits until the command has consumed it, so that the dialog's items can be
 * read straight from the engine's memory. Whatever goes wrong on the user's side is collected as a
 * fault and does not stop the run.
 */
#include "mech/tests/calc_dialog_support.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/tests/dlg_support.h"
#include "ui/ui_neighbours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// Input is posted, as the system posts it.  A marker posted after it tells
// when the command's thread has taken everything before it from its queue
// (a hook on that thread sees the marker go by).
const UINT MARKER = WM_APP + 0x3C7;
// Set together with the hook at the first run_with_user and kept from then on, so every later run
// has to come from the same thread.
DWORD command_thread;
HHOOK marker_hook;
volatile LONG markers_seen;
// Each wait that depends on the command also tests this flag, so that the user does not sit out
// the full time once the command has returned.
volatile LONG command_running;

LRESULT CALLBACK watch_markers(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = (const MSG*)lp;
    // The hook is also called when a message is only peeked at and left in the queue. Counting
    // removals alone keeps it at one count for each marker.
    if (code == HC_ACTION && wp == PM_REMOVE && m->message == MARKER)
        InterlockedIncrement(&markers_seen);
    return CallNextHookEx(marker_hook, code, wp, lp);
}

void send(XDrawableRec* w, unsigned message, WPARAM wp, LPARAM lp)
{
    // Without a window the input is dropped quietly; the fault was already recorded when the
    // dialog was not found.
    if (w)
        PostMessageA(w->hwnd, message, wp, lp);
}

DlgButton* dlg_as_button(DialogItem* it)
{
    return reinterpret_cast<DlgButton*>(it);
}

int hit_id_of(DialogItem* it)
{
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: return dlg_as_button(it)->hit_id;
    case DLG_FIELD: return reinterpret_cast<DlgField*>(it)->hit_id;
    // Labels and lists have no hit id of their own; the -1 makes click_at record a fault.
    default: return -1;
    }
}

} // namespace

static std::mutex fault_lock;
static std::vector<std::string> faults;

void user_fault(const std::string& what)
{
    std::lock_guard<std::mutex> g(fault_lock);
    faults.push_back(what);
}

std::vector<std::string> take_user_faults()
{
    std::lock_guard<std::mutex> g(fault_lock);
    std::vector<std::string> out;
    // The swap leaves the list empty, so the faults of one test are not reported again by the
    // next.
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
        // The target is taken before the marker is posted, so a marker that goes by at once still
        // counts: with 7 seen, the wait is for 8.
        LONG wanted = markers_seen + 1;
        PostThreadMessageA(command_thread, MARKER, 0, 0);
        for (int i = 0; i < 4000 && markers_seen < wanted && command_running; ++i)
            Sleep(1);
        // Equal head and tail mean that the event ring is empty.
        for (int i = 0; i < 4000 && x_event_head != x_event_tail && command_running; ++i)
            Sleep(1);
        DWORD_PTR result;
        // The window may have closed on the very input being waited for, hence the check. The time
        // limit keeps a command that no longer looks for messages from blocking the user for good.
        if (d.window && command_running && IsWindow(d.window->hwnd))
            SendMessageTimeoutA(d.window->hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result);
    }
}

static DialogSeen wait_for(const std::string& title, DialogForm* not_this)
{
    for (int i = 0; i < 4000; ++i) {
        DialogForm* f = newest_form();
        // Only the newest form is looked at, and only the first 31 characters of the titles count,
        // so a longer title from the catalogue matches one cut at that length. Excluding a form
        // lets a second dialog with the same title be awaited above the first.
        if (f && f != not_this && title.compare(0, 31, f->title, 0, 31) == 0) {
            DialogSeen d{newest_dialog(), f};
            settle(d);
            return d;
        }
        Sleep(5);
    }
    user_fault("no dialog \"" + title + "\"");
    // After about 20 seconds an empty DialogSeen is returned. The lookups answer it with -1 or an
    // empty text, so the user's part can run on to its end.
    return {};
}

DialogSeen wait_dialog(const std::string& title)
{
    return wait_for(title, nullptr);
}

DialogSeen wait_dialog_over(const DialogSeen& below, const std::string& title)
{
    return wait_for(title, below.form);
}

static int find(const DialogSeen& d, const std::function<bool(DialogItem*)>& match)
{
    if (!d) return -1;
    // The index counts items of every kind, which is how dlg_item_at is given it later. The first
    // match wins.
    int i = 0;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it), ++i)
        if (match(it)) return i;
    return -1;
}

int field_of(const DialogSeen& d, const std::string& label)
{
    return find(d, [&](DialogItem* it) { return it->kind == DLG_FIELD && label == reinterpret_cast<DlgField*>(it)->label; });
}

int button_of(const DialogSeen& d, const std::string& caption)
{
    return find(d, [&](DialogItem* it) {
        // Push buttons keep their wording in another member than check boxes and radio buttons.
        if (it->kind == DLG_PUSH) return caption == dlg_as_button(it)->caption;
        if (it->kind == DLG_CHECK || it->kind == DLG_RADIO) return caption == dlg_as_button(it)->text;
        return false;
    });
}

int label_of(const DialogSeen& d, const std::string& start)
{
    return find(d, [&](DialogItem* it) {
        return it->kind == DLG_LABEL && std::strncmp(reinterpret_cast<DlgLabel*>(it)->text, start.c_str(), start.size()) == 0;
    });
}

std::string label_text(const DialogSeen& d, int index)
{
    DialogItem* it = d ? dlg_item_at(d.form, index) : nullptr;
    return it && it->kind == DLG_LABEL ? reinterpret_cast<DlgLabel*>(it)->text : "";
}

std::string field_text(const DialogSeen& d, int index)
{
    DialogItem* it = d ? dlg_item_at(d.form, index) : nullptr;
    return it && it->kind == DLG_FIELD ? reinterpret_cast<DlgField*>(it)->text : "";
}

std::string field_text_changed(const DialogSeen& d, int index, const std::string& old)
{
    std::string now = field_text(d, index);
    // Gives up after about 5 seconds and then returns the old text without a fault; the caller has
    // to compare.
    for (int i = 0; i < 1000 && now == old && command_running; ++i) {
        Sleep(5);
        now = field_text(d, index);
    }
    return now;
}

bool item_disabled(const DialogSeen& d, int index)
{
    DialogItem* it = d ? dlg_item_at(d.form, index) : nullptr;
    return it && (it->flags & DLG_F_DISABLED);
}

bool item_focused(const DialogSeen& d, int index)
{
    DialogItem* it = d ? dlg_item_at(d.form, index) : nullptr;
    return it && (it->flags & DLG_F_FOCUS);
}

std::vector<std::string> list_entries(const DialogSeen& d)
{
    std::vector<std::string> out;
    int i = find(d, [](DialogItem* it) { return it->kind == DLG_TEXT_LIST || it->kind == DLG_CHOICE_LIST; });
    if (i < 0) return out;
    DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(d.form, i));
    const char* p = l->entries;
    // The entries lie one behind another, each closed by a zero byte: after "ab" the next one
    // starts 3 bytes on.
    for (int k = 0; k < l->entry_count; ++k, p += std::strlen(p) + 1)
        out.push_back(p);
    return out;
}

std::string box_text(const DialogSeen& d)
{
    std::string out;
    if (!d) return out;
    for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it))
        if (it->kind == DLG_LABEL) {
            // A message spread over several labels is joined with single spaces, so it can be
            // compared with the catalogue's text.
            if (!out.empty()) out += ' ';
            out += reinterpret_cast<DlgLabel*>(it)->text;
        }
    return out;
}

static void click_at(const DialogSeen& d, int id)
{
    HitRect hits[DLG_MAX_HITS];
    int count = 0;
    win_hit_table_get(d.window, hits, &count);
    if (id < 0 || id >= count) {
        user_fault("hit " + std::to_string(id) + " of " + std::to_string(count));
        return;
    }
    // The click goes to the middle of the hit rectangle: edges at 10 and 30 give 20.
    int x = (hits[id].x1 + hits[id].x2) / 2, y = (hits[id].y1 + hits[id].y2) / 2;
    // The engine follows the pointer while a button is held, so the pointer
    // goes where the click is.
    POINT screen = {x, y};
    ClientToScreen(d.window->hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    // The message carries client coordinates, y in the upper 16 bits and x in the lower.
    send(d.window, WM_LBUTTONDOWN, MK_LBUTTON, (LPARAM)(y << 16 | x));
    send(d.window, WM_LBUTTONUP, 0, (LPARAM)(y << 16 | x));
    settle(d);
}

void click(const DialogSeen& d, int index)
{
    DialogItem* it = d ? dlg_item_at(d.form, index) : nullptr;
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
    send(d.window, WM_CHAR, (WPARAM)(uint8_t)c, 1);
    settle(d);
}

void type(const DialogSeen& d, int field, const std::string& text, bool enter)
{
    if (field < 0) {
        user_fault("no field for \"" + text + "\"");
        return;
    }
    click(d, field);
    // With the caret at the end, one backspace for each character now in the field empties it,
    // whatever it held.
    send(d.window, WM_KEYDOWN, VK_END, 1);
    for (size_t i = field_text(d, field).size(); i > 0; --i)
        send(d.window, WM_CHAR, 8, 1);
    // The cast through uint8_t keeps characters above 127 from turning into negative codes.
    for (char c : text)
        send(d.window, WM_CHAR, (WPARAM)(uint8_t)c, 1);
    if (enter)
        send(d.window, WM_CHAR, 13, 1);
    settle(d);
}

void pick(const DialogSeen& d, int entry)
{
    int i = find(d, [](DialogItem* it) { return it->kind == DLG_CHOICE_LIST; });
    if (i < 0) {
        user_fault("no choice list");
        return;
    }
    DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(d.form, i));
    // Paging goes down only, and top is read anew after each page. An entry above the visible rows
    // ends in the fault below.
    for (int tries = 0; tries < 50 && entry >= l->top + l->rows; ++tries) {
        send(d.window, WM_KEYDOWN, VK_NEXT, 1);
        settle(d);
    }
    if (entry < l->top || entry >= l->top + l->rows) {
        user_fault("entry " + std::to_string(entry) + " not shown");
        return;
    }
    click_at(d, l->first_row_id + entry - l->top);
}

void run_with_user(const std::function<void()>& command, const std::function<void()>& user)
{
    if (!marker_hook) {
        command_thread = GetCurrentThreadId();
        marker_hook = SetWindowsHookExA(WH_GETMESSAGE, watch_markers, nullptr, command_thread);
    }
    // Dialogs open before the command are not the user's to close; only those above this count get
    // an Escape.
    int before = dlg_count();
    // The flags as the command loop leaves them before every command.
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    std::thread t([&] {
        user();
        // Whatever the user left open is closed, so that the command ends.
        for (int i = 0; i < 50 && dlg_count() > before; ++i) {
            if (XDrawableRec* w = newest_dialog())
                PostMessageA(w->hwnd, WM_CHAR, 27, 1);
            Sleep(50);
        }
    });
    command_running = 1;
    command();
    // Cleared before the join, so that a user still waiting for the command comes to an end. After
    // the join the notes can be read without a lock.
    command_running = 0;
    t.join();
}
