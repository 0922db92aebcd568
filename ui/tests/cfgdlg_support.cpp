/*
 * Plays a list of prepared answers into dialogs through the hooks of the macro player.
 * cfg_answers_begin fills the queue and installs the hooks; at each turn seek notes what the
 * newest form shows, takes the next answer and builds a playback record, which take then hands
 * over. cfg_answers_end stops the playback and reports the first fault, with answers left over
 * counting as one. The queue, the notes, the fault and the record are shared by the whole process,
 * so runs cannot be nested or overlap.
 */
#include "ui/tests/cfgdlg_support.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/dlg.h"
#include "ui/dlg_internal.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"

namespace {

std::deque<CfgAnswer> queue;
std::vector<std::string> seen;
std::string fault_text;
// take returns a pointer into this string, so the pointer holds only until the next seek clears or
// refills it.
std::string record;   // the playback record being handed over

// Returns nullptr for kinds without a text here; describe then leaves the item out and find_item
// does not match it by text. The result points into the item itself.
const char* text_of(DialogItem* it)
{
    switch (it->kind) {
    case DLG_LABEL: return dlg_as<DlgLabel>(it)->text;
    case DLG_TEXT: return dlg_as<DlgText>(it)->line1;
    case DLG_PUSH: return dlg_as<DlgButton>(it)->caption;
    case DLG_CHECK: case DLG_RADIO: return dlg_as<DlgButton>(it)->text;
    case DLG_FIELD: return dlg_as<DlgField>(it)->label;
    case DLG_CHOICE_LIST: return dlg_as<DlgChoiceList>(it)->title;
    case DLG_SLIDER: return "slider";
    default: return nullptr;
    }
}

// The item of the form named by spec ("text" or "text#n"), -1 when none.
int find_item(DialogForm* f, const std::string& spec)
{
    // "slider#2" is split into "slider" and 2. A "#" at the very end has no number after it and
    // stays part of the text.
    std::string want = spec;
    int nth = 1;
    size_t hash = spec.rfind('#');
    if (hash != std::string::npos && hash + 1 < spec.size()) {
        want = spec.substr(0, hash);
        nth = atoi(spec.c_str() + hash + 1);
    }
    int i = 0;
    // The index counts every item, matching or not, because dlg_active_no is given a position in
    // the whole form.
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it), i++) {
        const char* t = text_of(it);
        // Labels and two-line texts are passed over, so a heading with the same words as a button
        // does not use up one of the n matches.
        bool match = t && it->kind != DLG_LABEL && it->kind != DLG_TEXT && want == t;
        if (want == "list") match = it->kind == DLG_CHOICE_LIST;
        if (match && --nth == 0) return i;
    }
    return -1;
}

std::string describe(DialogForm* f)
{
    std::string out;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it)) {
        const char* t = text_of(it);
        if (!t || !*t) continue;
        if (!out.empty()) out += " | ";
        out += t;
        if (it->kind == DLG_TEXT && dlg_as<DlgText>(it)->line2[0]) out += std::string(" ") + dlg_as<DlgText>(it)->line2;
        // The marks are added in a fixed order, "[x]" or "=" with the value first and "(off)"
        // last. The tests search for joined forms such as "=3.75(off)", so changing the order
        // would break them.
        if ((it->kind == DLG_CHECK || it->kind == DLG_RADIO) && ((it->flags & DLG_F_CHECKED) || it->state)) out += "[x]";
        if (it->kind == DLG_FIELD) out += "=" + std::string(dlg_as<DlgField>(it)->text);
        if (it->kind == DLG_SLIDER) out += "=" + std::to_string(dlg_as<DlgSlider>(it)->value);
        if (it->flags & DLG_F_DISABLED) out += "(off)";
    }
    return out;
}

void word(std::string& s, int32_t v) { s.append((const char*)&v, 4); }

void fail(const std::string& why)
{
    // The first fault is kept, as later ones are often just its consequences.
    if (fault_text.empty()) fault_text = why;
}

// Returns -1 when there is nothing to play, 1 when a record is ready, and 4 or 5 to cancel or step
// back.
int seek(int kind)
{
    if (!mac_playing) return -1;
    if (kind != 10) return -1;
    DialogForm* f = newest_form();
    if (!f) return -1;
    // Noted before the answer takes effect, so entry i shows the dialog as answer i found it, with
    // the effects of the earlier answers.
    seen.push_back(describe(f));
    if (queue.empty()) {
        fail("no answer left for: " + seen.back());
        // Cancelling lets the command come to an end, where an unanswered dialog would keep
        // waiting.
        return 4;
    }
    CfgAnswer a = queue.front();
    queue.pop_front();
    record.clear();
    if (a.ending) return a.ending;
    int index = find_item(f, a.item);
    if (index < 0) {
        fail("no item \"" + a.item + "\" in: " + seen.back());
        return 4;
    }
    int number = 0;
    dlg_active_no(f, index, &number);
    std::string parts;
    // The length counts its own four bytes, the text and the closing zero: for "10000" that is 5 +
    // 5 = 10.
    word(parts, (int32_t)a.text.size() + 5);
    parts.append(a.text.c_str(), a.text.size() + 1);
    int count = 0;
    for (auto& [label, text] : a.fields) {
        int fi = find_item(f, label), fn = 0;
        if (fi < 0) {
            fail("no field \"" + label + "\" in: " + seen.back());
            return 4;
        }
        dlg_active_no(f, fi, &fn);
        // Here three words come before the text, so the length is 12 + 1 more than the text: 14
        // for "0".
        word(parts, (int32_t)text.size() + 13);
        word(parts, 1);
        word(parts, fn);
        parts.append(text.c_str(), text.size() + 1);
        count++;
    }
    while (parts.size() % 4) parts += '\0';
    // The 28 bytes are the seven words of the header. An empty own text (5 bytes) and one field
    // "0" (14) make 19, padded to 20, so the record is 48 long. The padding has to come first
    // because both lengths include it.
    word(record, 28 + (int32_t)parts.size());
    word(record, 10);
    word(record, 1);
    word(record, number);
    word(record, a.value);
    word(record, (int32_t)parts.size());
    word(record, count);
    record += parts;
    return 1;
}

const int32_t* take() { return record.empty() ? nullptr : (const int32_t*)record.data(); }

// Message boxes and every other input are shown, so that their dialogs are
// answered like any other.
int next_event(int, char*, int16_t*, int32_t*, double*) { return 0; }
int confirm(int result) { return result; }

}   // namespace

void cfg_answers_begin(const std::vector<CfgAnswer>& answers)
{
    queue.assign(answers.begin(), answers.end());
    seen.clear();
    fault_text.clear();
    dlg_macro_host.seek_kind = seek;
    dlg_macro_host.take_record = take;
    dlg_macro_host.next_event = next_event;
    dlg_macro_host.confirm_stop = confirm;
    // Clears what a cancelled or stepped-back run left behind, which would otherwise end the next
    // command early.
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    mac_playing = 1;
}

bool cfg_answers_end(std::string* fault)
{
    // inp_break is left as the command set it, so a test can still look at it after the run.
    mac_playing = 0;
    dlg_macro_source_install();
    if (!queue.empty()) fail(std::to_string(queue.size()) + " answers not taken, first \"" + queue.front().item + "\"");
    queue.clear();
    if (fault) *fault = fault_text;
    return fault_text.empty();
}

// Serves plain functions; lambdas go to the template in the header, which takes the same three
// steps.
bool cfg_run_answered(void (*command)(), const std::vector<CfgAnswer>& answers, std::string* fault)
{
    cfg_answers_begin(answers);
    command();
    return cfg_answers_end(fault);
}

const std::vector<std::string>& cfg_seen() { return seen; }

bool cfg_saw(int n)
{
    std::string t = msg_text(n);
    // Finds the text anywhere in a note, so it may also be part of a longer one. Only the dialogs
    // of the latest run are searched.
    for (const std::string& s : seen)
        if (s.find(t) != std::string::npos) return true;
    return false;
}

// The value means on or off for a button or check box and the new position for a slider.
CfgAnswer press(const std::string& item, int value)
{
    CfgAnswer a;
    a.item = item;
    a.value = value;
    return a;
}

CfgAnswer enter(const std::string& field, const std::string& text)
{
    CfgAnswer a;
    a.item = field;
    a.value = 0;
    a.text = text;
    return a;
}

CfgAnswer box_ok() { return press(msg_text(MSG(2853))); }

CfgAnswer with_fields(const std::string& item, std::vector<std::pair<std::string, std::string>> fields)
{
    CfgAnswer a = press(item);
    a.fields = std::move(fields);
    return a;
}

CfgAnswer cancelled()
{
    CfgAnswer a;
    a.ending = 4;
    return a;
}

CfgAnswer stepped_back()
{
    CfgAnswer a;
    a.ending = 5;
    return a;
}

std::string m(int n) { return msg_text(n); }
