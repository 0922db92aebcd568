/*
 * Polls the dialog and window state until a dialog or pop-up has appeared, then answers it with
 * clicks and keys posted to its window. A Shown carries the window, which receives the input, and
 * the form, whose items are read. item_of turns a kind and a text into an index, and click_item
 * turns such an index into a click in the middle of the item's box. After a wait has run out the
 * form may be null, so the form readers accept null and give an empty or "not found" answer.
 */
#include "draft2d/tests/dialog_user.h"

#include <windows.h>

#include <cstring>

#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"

Shown dialogs_open(int count)
{
    // The wait may end without success, so the count is tested again and the form stays null when
    // too few dialogs are open.
    XDrawableRec* w = wait_dialogs(count);
    return {w, dlg_count() >= count ? newest_form() : nullptr};
}

Shown dialog_where(const std::function<bool(DialogForm*)>& takes)
{
    // The count is tested first, so the predicate is not called while no dialog is open. It runs
    // once per round and should only read the form.
    eventually([&] { return dlg_count() > 0 && takes(newest_form()); });
    Sleep(10);
    // After a timeout this is still the newest dialog, even though the predicate refused it.
    return {newest_dialog(), dlg_count() > 0 ? newest_form() : nullptr};
}

void answer_popup(int key)
{
    auto newest_popup = [] {
        // Scanned from the end of the registry, so the last of several pop-ups is taken; slot 0 is
        // not looked at.
        for (int i = win_registry_count - 1; i >= 1; --i)
            if (win_registry[i].kind == WIN_KIND_POPUP) return win_registry[i].window;
        return (XDrawableRec*)nullptr;
    };
    eventually([&] { return newest_popup() != nullptr; });
    Sleep(20);
    // Looked up again because the pop-up may have gone during the sleep; then no key is posted.
    if (XDrawableRec* w = newest_popup()) post_char(w, key);
    // Keys typed while the pop-up closes would be dropped with it.
    eventually([&] { return newest_popup() == nullptr; });
    Sleep(50);
}

bool eventually(const std::function<bool()>& holds)
{
    for (int i = 0; i < 4000; ++i) {
        if (holds()) return true;
        Sleep(5);
    }
    // One more test after the last sleep, so a condition that came true during it still counts.
    return holds();
}

int item_of(DialogForm* form, int kind, const std::string& text)
{
    if (!form) return -1;
    // Counts items of other kinds too, so the result is a position in the whole form and fits
    // dlg_item_at.
    int i = 0;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it), ++i) {
        if (it->kind != kind) continue;
        const char* t = "";
        switch (kind) {
        case DLG_FIELD: t = reinterpret_cast<DlgField*>(it)->label; break;
        case DLG_PUSH: t = reinterpret_cast<DlgButton*>(it)->caption; break;
        case DLG_CHECK: case DLG_RADIO: {
            // A box shows its text, or its caption where it has no text.
            const DlgButton* b = reinterpret_cast<DlgButton*>(it);
            t = *b->text ? b->text : b->caption;
            break;
        }
        case DLG_LABEL: t = reinterpret_cast<DlgLabel*>(it)->text; break;
        case DLG_TEXT: t = reinterpret_cast<DlgText*>(it)->line1; break;
        case DLG_CHOICE_LIST: t = reinterpret_cast<DlgChoiceList*>(it)->title; break;
        default: break;
        }
        // The conditional takes the whole chain of comparisons as its test: three kinds match by
        // their start, the others must be equal. An empty text therefore matches the first choice
        // list, which pick_entry relies on.
        if (kind == DLG_LABEL || kind == DLG_TEXT || kind == DLG_CHOICE_LIST ? std::strncmp(t, text.c_str(), text.size()) == 0 : text == t)
            return i;
    }
    return -1;
}

std::string field_shown(DialogForm* form, const std::string& label)
{
    int i = item_of(form, DLG_FIELD, label);
    // The marker tells a missing field from one that is present but empty.
    return i < 0 ? "<none>" : reinterpret_cast<DlgField*>(dlg_item_at(form, i))->text;
}

std::string label_shown(DialogForm* form, int index)
{
    DialogItem* it = form ? dlg_item_at(form, index) : nullptr;
    return it && it->kind == DLG_LABEL ? reinterpret_cast<DlgLabel*>(it)->text : "";
}

std::string form_text(DialogForm* form)
{
    std::string out;
    if (!form) return out;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it)) {
        std::string t;
        if (it->kind == DLG_LABEL) t = reinterpret_cast<DlgLabel*>(it)->text;
        if (it->kind == DLG_TEXT)
            t = std::string(reinterpret_cast<DlgText*>(it)->line1) + " " + reinterpret_cast<DlgText*>(it)->line2;
        if (t.empty()) continue;
        out += (out.empty() ? "" : " ") + t;
    }
    return out;
}

void click_item(const Shown& d, int index)
{
    DialogItem* it = d.form ? dlg_item_at(d.form, index) : nullptr;
    if (!it) return;
    DlgBox b = it->kind == DLG_FIELD ? reinterpret_cast<DlgField*>(it)->box : reinterpret_cast<DlgButton*>(it)->box;
    post_click(d.window, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}

void press(const Shown& d, const std::string& caption)
{
    int i = item_of(d.form, DLG_PUSH, caption);
    if (i < 0) i = item_of(d.form, DLG_CHECK, caption);
    if (i < 0) i = item_of(d.form, DLG_RADIO, caption);
    click_item(d, i);
}

void act_and_wait_closed(const std::function<void(const Shown&)>& act)
{
    Shown d = dialogs_open(1);
    // Read before acting, so a dialog that closes at once is still seen as a change of the
    // counter.
    long closed = win_closes_done;
    act(d);
    eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
}

void press_and_wait_closed(const std::string& caption)
{
    act_and_wait_closed([&](const Shown& d) { press(d, caption); });
}

void pick_entry(const Shown& d, int n)
{
    int i = d.form ? item_of(d.form, DLG_CHOICE_LIST, "") : -1;
    if (i < 0) return;
    DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(d.form, i));
    HitRect hits[DLG_MAX_HITS];
    int count = 0, id = -1;
    // A list that has just taken a row (a child dialog closed) shows it
    // at its next painting, which also lays the row out in the window's
    // hit table: until then the row's place is not known.
    eventually([&] {
        win_hit_table_get(d.window, hits, &count);
        // With first row id 10, top 2 and entry 4 the id is 12, the third visible row.
        id = l->first_row_id + n - l->top;
        return n < l->entry_count && id >= l->first_row_id && id <= l->last_row_id && id < count;
    });
    if (id < 0 || id >= count) return;
    post_click(d.window, (hits[id].x1 + hits[id].x2) / 2, (hits[id].y1 + hits[id].y2) / 2);
}

void enter(const Shown& d, const std::string& label, const std::string& text)
{
    click_item(d, item_of(d.form, DLG_FIELD, label));
    post_key(d.window, VK_END);
    // Clears up to 40 characters before the cursor, so the old text may be no longer than that.
    for (int k = 0; k < 40; ++k) post_char(d.window, 8);
    post_text(d.window, text.c_str());
    post_char(d.window, 13);
}
