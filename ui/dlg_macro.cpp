// Dialog answers in macros: replaying a recorded answer into a form,
// recording the answer of a turn, the active numbers that name answerable
// items, the null-safe calls of the macro host and the small source that
// fills the host until the macro subsystem does.
#include "ui/dlg_macro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/drw_slots.h"
#include "ui/dlg_internal.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// ------------------------------------------------------------ the host

int dlg_mac_seek_kind(int kind) { return dlg_macro_host.seek_kind ? dlg_macro_host.seek_kind(kind) : -1; }
const int32_t* dlg_mac_take_record() { return dlg_macro_host.take_record ? dlg_macro_host.take_record() : nullptr; }

// A missing host function gives 0 and leaves text and ints untouched, so a caller must test the
// result before reading them.
int dlg_mac_next_event(int kind, char* text, int32_t* ints)
{
    return dlg_macro_host.next_event ? dlg_macro_host.next_event(kind, text, nullptr, ints, nullptr) : 0;
}

// Without a host function the given result comes back unchanged.
int dlg_mac_confirm_stop(int result)
{
    return dlg_macro_host.confirm_stop ? dlg_macro_host.confirm_stop(result) : result;
}

void dlg_mac_stop_playing()
{
    // The fallback clears the flag directly, so playback ends even when the host has no control
    // function.
    if (dlg_macro_host.play_ctl) dlg_macro_host.play_ctl(0, nullptr);
    else mac_playing = 0;
}

void dlg_mac_record_event(int kind, const void* data, const int32_t* ints, int count)
{
    if (dlg_macro_host.record_event) dlg_macro_host.record_event(kind, count, data, nullptr, ints, nullptr);
}

void dlg_mac_record_note(const char* message, const char* text1, const char* text2)
{
    if (dlg_macro_host.record_note) dlg_macro_host.record_note(message, text1 ? text1 : "", text2 ? text2 : "");
}

void dlg_mac_record_break(int kind)
{
    if (dlg_macro_host.record_break) dlg_macro_host.record_break(kind);
}

int dlg_mac_next_values(int kind, char* text, int32_t* ints, double* reals)
{
    return dlg_macro_host.next_event ? dlg_macro_host.next_event(kind, text, nullptr, ints, reals) : 0;
}

void dlg_mac_record_values(int kind, int count, const void* text, const int32_t* ints, const double* reals)
{
    if (dlg_macro_host.record_event) dlg_macro_host.record_event(kind, count, text, nullptr, ints, reals);
}

int dlg_mac_buf_pos() { return dlg_macro_host.buf_pos ? dlg_macro_host.buf_pos() : -1; }

// Without a host function the mark is dropped and recording simply ends.
void dlg_mac_record_end_at(int mark)
{
    if (dlg_macro_host.record_end_at) dlg_macro_host.record_end_at(mark);
    else mac_recording = 0;
}

const char* dlg_mac_file_name()
{
    const char* name = dlg_macro_host.file_name ? dlg_macro_host.file_name() : nullptr;
    return name ? name : "";
}

// ------------------------------------------------------------ the small source

namespace {

// A byte string to which whole 32-bit words are appended in the machine's own byte order; word_at
// reads them back the same way.
struct Buffer {
    std::string bytes;
    void word(int32_t v) { bytes.append((const char*)&v, 4); }
};

Buffer play;        // records from byte 0 (the used-bytes word is implied)
// Byte offset in play of the next unread record. source_seek leaves it on the record it found;
// pass_record moves it on.
size_t play_pos;
// Recorded records have an 8-byte header (length, kind), while those in play have 12 bytes
// (length, kind, a word of 1). dlg_macro_source_replay converts one form to the other.
Buffer recorded;
std::string notes;
const char source_name[] = "test macro";

// Reads through memcpy, so the offset need not be aligned. Fewer than four bytes left gives 0
// rather than a read past the end.
int32_t word_at(const std::string& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, b.data() + at, 4);
    return v;
}

void pass_record()
{
    int32_t len = word_at(play.bytes, play_pos);
    // Moves at least the 12 header bytes, so a zero or negative length cannot hold source_seek in
    // its loop.
    play_pos += len > 12 ? (size_t)len : 12;
}

// Finds the next record for the wanted kind. Returns 1 with the record still unread at play_pos, 0
// when playback has ended, -1 when nothing is playing or a 12/13 record did not fit, -2 when kind
// 8 was wanted but something else is next. For a record of kind 20 it returns that record's first
// payload word.
int source_seek(int wanted)
{
    if (!mac_playing) return -1;
    for (;;) {
        if (play_pos + 12 > play.bytes.size()) {
            mac_playing = 0;
            return 0;
        }
        int c = word_at(play.bytes, play_pos + 4);
        // A record of kind 20 ends the search whatever was wanted, and is not consumed here. The
        // caller must take or pass it, or the next search meets it again.
        if (c == 20) return word_at(play.bytes, play_pos + 12);
        // A 12 or 13 that was not asked for is dropped. If the other of the pair was wanted the
        // search ends with -1; otherwise it goes on to the next record.
        if ((c == 12 || c == 13) && c != wanted) {
            pass_record();
            if (wanted == 12 || wanted == 13) return -1;
            continue;
        }
        // Kind 25 answers a request for kind 8 and is skipped for other requests.
        if (c == 25) {
            if (wanted != 8) {
                pass_record();
                continue;
            }
            c = 8;
        }
        // The foreign record stays in place for a later request of its own kind, and playback goes
        // on.
        if (wanted == 8 && c != 8) return -2;
        // Kind 8 records are optional: a request for another kind steps over them.
        if (c == 8 && wanted != 8) {
            pass_record();
            continue;
        }
        // Any other mismatch means macro and program are out of step, so playback stops before the
        // message is shown.
        if (c != wanted) {
            mac_playing = 0;
            char line[160];
            msg_format(line, sizeof line, MSG(3555), "s", source_name);
            dlg_message(line, 0);
            return 0;
        }
        return 1;
    }
}

// Returns a pointer into play's own storage, so it holds only until play is changed. Moving
// play_pos does not disturb it. The cast to words relies on the padding that keeps record lengths
// a multiple of four.
const int32_t* source_take()
{
    if (play_pos + 12 > play.bytes.size()) return nullptr;
    const int32_t* r = (const int32_t*)(play.bytes.data() + play_pos);
    pass_record();
    return r;
}

int source_next_event(int kind, char* text, int16_t*, int32_t* ints, double*)
{
    int r = source_seek(kind);
    if (r == 1) {
        const int32_t* rec = source_take();
        int len = rec[0];
        // A length of 16 is the 12-byte header plus one payload word; anything shorter leaves
        // ints[0] as the caller set it.
        if (kind == 8 && ints && len >= 16) ints[0] = rec[3];
        if (kind == 11 && ints && len >= 16) ints[0] = rec[3];   // a pop-up choice
        // The caller's text buffer must hold 180 bytes; longer text is cut.
        if ((kind == 2 || kind == 6 || kind == 14) && text) snprintf(text, 180, "%s", (const char*)(rec + 3));
        return 1;
    }
    // Codes from a kind 20 record. All are consumed here, but only 4 and 5 end the turn, as a
    // break or a step back; 6 to 8 are just returned.
    if (r >= 4 && r <= 8) {
        pass_record();
        if (r == 4 || r == 5) {
            sys_go_on = 0;
            if (r == 4) inp_break = 1;
            else inp_back = 1;
        }
    }
    return r;
}

int source_confirm_stop(int result) { return result; }

int source_play_ctl(int mode, const char*)
{
    if (mode == 0) mac_playing = 0;
    return 1;
}

// Records are padded to whole words, so that every record starts aligned.
int padded(int bytes) { return (bytes + 3) & ~3; }

// The length word counts header and padding. Five payload bytes pad to eight, so the length is 16
// and three zero bytes follow the data.
void add_recorded(int kind, const void* data, int bytes)
{
    recorded.word(8 + padded(bytes));
    recorded.word(kind);
    if (bytes) recorded.bytes.append((const char*)data, bytes);
    recorded.bytes.append(padded(bytes) - bytes, '\0');
}

void source_record_break(int kind)
{
    if (!mac_recording) return;
    // The first word is 2 for a step back and 1 otherwise; dlg_macro_source_replay turns these
    // into the playback codes 5 and 4. The second word keeps the kind that was interrupted.
    int32_t d[2] = {inp_back ? 2 : 1, kind};
    add_recorded(20, d, sizeof d);
}

void source_record_event(int kind, int, const void* data, const int16_t*, const int32_t* ints, const double*)
{
    if (!mac_recording) return;
    // A turn that was broken off has no valid answer, so a break record takes its place.
    if (!sys_go_on) return source_record_break(kind);
    if (kind == 10) {
        // The answer, then its parts; parts beyond the bound are refused.
        int bytes = ints[2];
        if (bytes >= MAC_PARTS_LIMIT) {
            sys_log("%s\n", msg_text(MSG(3551)));
            return;
        }
        // The payload is the four words of ints (number, value, size of the parts, count) followed
        // by the parts themselves.
        std::string d((const char*)ints, 16);
        d.append((const char*)data, bytes);
        add_recorded(10, d.data(), (int)d.size());
        return;
    }
    // Kind 8 keeps two words, though a replay passes on only the first.
    if (kind == 8) return add_recorded(8, ints, 8);
    if (kind == 11) return add_recorded(11, ints, 4);
    if ((kind == 6 || kind == 14) && data) return add_recorded(kind, data, (int)strlen((const char*)data) + 1);
    // Remaining kinds leave a bare header; whatever data came with them is not kept.
    add_recorded(kind, nullptr, 0);
}

void source_record_note(const char* message, const char* t1, const char* t2)
{
    if (!mac_recording) return;
    std::string line = message ? message : "";
    // Joins only the non-empty texts: "Saved", "a" and "" give "Saved ; a". The line goes to notes
    // and also into a record of kind 128.
    for (const char* t : {t1, t2})
        if (t && t[0]) line += std::string(line.empty() ? "" : " ; ") + t;
    notes += line;
    notes += '\n';
    add_recorded(128, line.c_str(), (int)line.size() + 1);
}

const char* source_file_name() { return source_name; }

}   // namespace

DlgMacroHost dlg_macro_host = {source_seek,         source_take,        source_next_event,  source_confirm_stop,
                               source_play_ctl,     source_record_event, source_record_note, source_record_break,
                               source_file_name,    nullptr,            nullptr,            nullptr};

void dlg_macro_source_install()
{
    // The old hide_rows is read before the table is overwritten, so a function installed there by
    // someone else survives.
    dlg_macro_host = {source_seek,         source_take,        source_next_event,  source_confirm_stop,
                      source_play_ctl,     source_record_event, source_record_note, source_record_break,
                      source_file_name,    dlg_macro_host.hide_rows, nullptr,  nullptr};
}

void dlg_macro_source_clear()
{
    play.bytes.clear();
    recorded.bytes.clear();
    notes.clear();
    play_pos = 0;
    // Playback stops with the emptied buffer; mac_recording is left as it is.
    mac_playing = 0;
}

// Appends one playable record. A four-byte payload gives length 16, the smallest length from which
// source_next_event reads a value.
void dlg_macro_source_add(int kind, const void* data, int bytes)
{
    play.word(12 + padded(bytes));
    play.word(kind);
    play.word(1);
    if (bytes) play.bytes.append((const char*)data, bytes);
    play.bytes.append(padded(bytes) - bytes, '\0');
}

void dlg_macro_source_play()
{
    play_pos = 0;
    mac_playing = 1;
}

// The pointer is valid only until something more is recorded or the source is cleared.
const uint8_t* dlg_macro_source_recorded(int* bytes)
{
    *bytes = (int)recorded.bytes.size();
    return (const uint8_t*)recorded.bytes.data();
}

const char* dlg_macro_source_notes() { return notes.c_str(); }

// Rewrites what was recorded into playable form and starts it from the first record. Earlier
// contents of play are lost; the recording itself is kept.
void dlg_macro_source_replay()
{
    std::string rec = recorded.bytes;
    play.bytes.clear();
    for (size_t at = 0; at + 8 <= rec.size();) {
        int32_t len = word_at(rec, at), kind = word_at(rec, at + 4);
        // A length below the header size or past the end stops the conversion; the records
        // converted so far are still played.
        if (len < 8 || at + len > rec.size()) break;
        const char* d = rec.data() + at + 8;
        int n = len - 8;
        if (kind == 10 && n >= 16) {
            int32_t head[4];
            memcpy(head, d, 16);
            // Recording counts the answer's own text as a part, playback counts only the field
            // parts after it. An answer with two fields is recorded as 3 and played as 2.
            head[3] = head[3] > 0 ? head[3] - 1 : 0;
            std::string data((const char*)head, 16);
            data.append(d + 16, n - 16);
            dlg_macro_source_add(10, data.data(), (int)data.size());
        } else if (kind == 8 && n >= 8) {
            dlg_macro_source_add(8, d, 4);
        } else if (kind == 20 && n >= 4) {
            int32_t code = word_at(rec, at + 8);
            int32_t played = code == 2 ? 5 : code == 3 ? 6 : 4;
            dlg_macro_source_add(20, &played, 4);
        } else if (kind != 128) {
            // Notes are left out because source_seek would take kind 128 for a mismatch and stop
            // the macro.
            dlg_macro_source_add(kind, d, n);
        }
        at += len;
    }
    dlg_macro_source_play();
}

// ------------------------------------------------------------ active numbers

int dlg_active_no(DialogForm* form, int index, int* number)
{
    int n = 0, i = 0;
    *number = 0;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it), i++) {
        if (dlg_is_answerable(it->kind)) n++;
        if (i == index) {
            *number = dlg_is_answerable(it->kind) ? n : 0;
            return *number;
        }
    }
    return 0;
}

// The inverse of dlg_active_no. On failure only index is set, to -1; kind and position are left
// unwritten.
DialogItem* dlg_item_by_active_no(DialogForm* form, int number, int* kind, int* index, int* position)
{
    *index = -1;
    if (number <= 0) return nullptr;
    int n = 0, i = 0;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it), i++) {
        // The order of the tests matters: n grows only for answerable items.
        if (!dlg_is_answerable(it->kind) || ++n != number) continue;
        *kind = it->kind;
        *index = i;
        *position = dlg_item_pos(form, it);
        return it;
    }
    return nullptr;
}

// ------------------------------------------------------------ playback

static void playback_error(int message)
{
    dlg_mac_stop_playing();
    char line[200];
    msg_format(line, sizeof line, message, "s*", dlg_mac_file_name());
    dlg_message(line, 0);
}

// The entry of a choice list whose text matches; -1 none.
static int matching_entry(const DlgChoiceList* c, const char* text)
{
    // With mode bit 2 set, entries carry two leading characters that are not part of the name.
    // They are skipped in comparison, and only such lists get the looser second pass.
    bool prefix = (c->l.mode & 2) != 0;
    // The exact pass runs over the whole list first, so "part.a" prefers its own entry and falls
    // back to "part.b" only when it has none.
    for (int pass = 0; pass < (prefix ? 2 : 1); pass++)
        for (int e = 0; e < c->l.entry_count; e++) {
            const char* entry = dlg_strlist_entry(c->l.entries, c->l.entry_count, e);
            if (!entry) break;
            // strnlen keeps the skip inside an entry shorter than two characters.
            if (prefix) entry += strnlen(entry, 2);
            if (pass == 0) {
                if (!strcmp(entry, text)) return e;
                continue;
            }
            // Names compared again without everything from their first '.'.
            size_t a = strcspn(entry, "."), b = strcspn(text, ".");
            if (a == b && !strncmp(entry, text, a)) return e;
        }
    return -1;
}

// Plays one recorded answer into the form and reports item, value and text. Returns 1 when an
// answer was played, 4 or 5 for a break or step back, and 0 or less when there is none; the
// outputs are set only with 1. Text must hold DLG_TEXT_SIZE bytes.
int dlg_play_answer(DialogForm* form, int* item, int* value, char* text)
{
    int r = dlg_mac_seek_kind(10);
    if (r <= 0) return r;
    if (r == 4 || r == 5) {
        // The seek left the break record unread, so it is consumed here.
        dlg_mac_take_record();
        sys_go_on = 0;
        if (r == 4) inp_break = 1;
        else inp_back = 1;
        return r;
    }
    if (r != 1) {
        playback_error(MSG(3558));
        return 0;
    }
    const int32_t* rec = dlg_mac_take_record();
    // 28 bytes are the three header words and the four answer words; the parts start right after
    // them.
    if (!rec || rec[0] < 28) {
        playback_error(MSG(3558));
        return 0;
    }
    int32_t length = rec[0];
    int32_t number = rec[3], answer = rec[4], bytes = rec[5], parts = rec[6];
    const char* stream = (const char*)(rec + 7);
    // An implausible size is replaced by the rest of the record. With length 48 and size 30, 28 +
    // 30 exceeds 48, so 20 is used.
    if (bytes < 5 || 28 + bytes > length) bytes = length - 28;
    int kind, index, position;
    DialogItem* it = dlg_item_by_active_no(form, number, &kind, &index, &position);
    if (!it) {
        playback_error(MSG(3560));
        return 0;
    }
    // The first part: the answer's text.
    char answer_text[DLG_TEXT_SIZE] = "";
    int32_t first;
    // Parts are packed without padding, so their words may lie at odd offsets and are copied out
    // instead of read through a pointer.
    memcpy(&first, stream, 4);
    // The length counts its own four bytes and the terminator: "ab" has length 7, and the next
    // part starts at byte 7.
    if (first < 5 || first > bytes) first = bytes;
    snprintf(answer_text, sizeof answer_text, "%.*s", (int)(first - 4), stream + 4);
    // The field parts.
    int at = first;
    for (int p = 0; p < parts && at + 12 <= bytes; p++) {
        int32_t plen, type, target;
        memcpy(&plen, stream + at, 4);
        memcpy(&type, stream + at + 4, 4);
        memcpy(&target, stream + at + 8, 4);
        // A bad length ends the walk without an error; the parts already applied stay in the form.
        if (plen < 12 || at + plen > bytes) break;
        int pk, pi, pp;
        DialogItem* t = dlg_item_by_active_no(form, target, &pk, &pi, &pp);
        if (!t) {
            playback_error(MSG(3560));
            return 0;
        }
        // Type 1 may only name a field and type 2 only a choice list; anything else means the
        // macro does not suit this form.
        if ((type == 1 && pk != DLG_FIELD) || (type == 2 && pk != DLG_CHOICE_LIST) || (type != 1 && type != 2)) {
            playback_error(MSG(3559));
            return 0;
        }
        if (type == 1) {
            char field_text[DLG_TEXT_SIZE];
            snprintf(field_text, sizeof field_text, "%.*s", (int)(plen - 12), stream + at + 12);
            // Passes the index of the existing item, and of its old flags only focus and disabled.
            dlg_add_field(&form, nullptr, field_text, 0, 0, 0, 0, t->flags & (DLG_F_FOCUS | DLG_F_DISABLED), pi);
        } else if (plen >= 16) {
            int32_t top;
            memcpy(&top, stream + at + 12, 4);
            DlgList* l = dlg_as<DlgList>(t);
            int max_top = l->entry_count - l->rows;
            // Keeps the first visible row in range. With 10 entries and 4 rows the limit is 6, so
            // 9 becomes 6; a list shorter than its window gets 0.
            l->top = top < 0 ? 0 : top > max_top ? (max_top > 0 ? max_top : 0) : top;
            t->flags |= DLG_F_CHANGED | DLG_F_LIST_MOVED;
        }
        at += plen;
    }
    // The item answers as a click or key would have left it.
    switch (kind) {
    case DLG_CHECK: case DLG_RADIO:
        it->state = answer ? 1 : 0;
        if (answer) it->flags |= DLG_F_CHECKED;
        else it->flags &= ~DLG_F_CHECKED;
        it->flags |= DLG_F_CHANGED;
        break;
    case DLG_CHOICE_LIST: {
        int e = matching_entry(dlg_as<DlgChoiceList>(it), answer_text);
        // The text outweighs the recorded index, so a macro still finds its entry after the list
        // has changed order. The index counts only when no text matches.
        if (e >= 0) answer = e;
        it->state = answer;
        it->flags |= DLG_F_CHANGED | DLG_F_RESET;
        const char* entry = dlg_strlist_entry(dlg_as<DlgList>(it)->entries, dlg_as<DlgList>(it)->entry_count, answer);
        // The caller gets the entry as the list holds it, including any leading characters the
        // recording left out.
        if (entry) snprintf(answer_text, sizeof answer_text, "%s", entry);
        break;
    }
    case DLG_SLIDER: {
        DlgSlider* s = dlg_as<DlgSlider>(it);
        if (answer < s->minimum) answer = s->minimum;
        if (answer > s->maximum) answer = s->maximum;
        // Both copies of the value are set together, after the clamp to the slider's range.
        s->value = s->h.state = answer;
        it->flags |= DLG_F_CHANGED | DLG_F_SLIDER_MOVED;
        break;
    }
    case DLG_FIELD:
        snprintf(dlg_as<DlgField>(it)->text, 256, "%s", answer_text);
        it->flags |= DLG_F_CHANGED;
        break;
    // Other kinds, such as push buttons, have no state to set; reporting index and value is
    // enough.
    default: break;
    }
    *item = index;
    *value = answer;
    snprintf(text, DLG_TEXT_SIZE, "%s", answer_text);
    return 1;
}

// ------------------------------------------------------------ recording

static void put_word(std::string& s, int32_t v) { s.append((const char*)&v, 4); }

// The note of an answered item: message n with the item's texts (one longer
// than 59 characters left out).
static void note_item(int n, const char* a, const char* b = nullptr)
{
    // A missing or overlong text becomes empty, so the message is still written without it.
    auto usable = [](const char* t) { return t && strlen(t) <= 59 ? t : ""; };
    char line[200];
    // A null second text selects the message form with one text, even for check and radio items.
    if (b) msg_format(line, sizeof line, n, "ss*", usable(a), usable(b));
    else msg_format(line, sizeof line, n, "s*", usable(a));
    dlg_mac_record_note(line, "", "");
}

// Records the answer that ended a turn: first a readable note, then a kind 10 record that
// dlg_play_answer can read back. Returns 1 in each case, including when nothing is recorded.
int dlg_record_answer(DialogForm* form, int item, int value, const char* text)
{
    if (mac_recording != 1) return 1;
    if (!sys_go_on) {
        dlg_mac_record_break(10);
        return 1;
    }
    DialogItem* it = dlg_item_at(form, item);
    if (!it || !dlg_is_answerable(it->kind)) return 1;
    switch (it->kind) {
    case DLG_CHECK: case DLG_RADIO: note_item(MSG(3585), dlg_as<DlgButton>(it)->caption, dlg_as<DlgButton>(it)->text); break;
    case DLG_PUSH: note_item(MSG(3586), dlg_as<DlgButton>(it)->caption); break;
    case DLG_CHOICE_LIST: note_item(MSG(3587), dlg_as<DlgChoiceList>(it)->title); break;
    case DLG_SLIDER: note_item(MSG(3588), dlg_as<DlgSlider>(it)->label); break;
    case DLG_FIELD: note_item(MSG(3589), dlg_as<DlgField>(it)->label); break;
    }
    const char* answer = text ? text : "";
    // Drops the two leading characters, matching how matching_entry compares entries on playback.
    if (it->kind == DLG_CHOICE_LIST && (dlg_as<DlgList>(it)->mode & 2)) answer += strnlen(answer, 2);
    std::string parts;
    int n = (int)strlen(answer);
    // Four bytes for the length word and one for the terminator: "Yes" gives 8.
    put_word(parts, n + 5);
    parts.append(answer, n + 1);
    int count = 1, i = 0;
    // The texts of the form's fields go along with whichever item was answered, so playback
    // restores what was typed before a button was pressed.
    for (DialogItem* f = dlg_first_item(form); f; f = dlg_next_item(form, f), i++) {
        if (f->kind != DLG_FIELD) continue;
        int number;
        dlg_active_no(form, i, &number);
        const char* t = dlg_as<DlgField>(f)->text;
        int len = (int)strlen(t);
        // Twelve bytes of header words and the terminator: "ab" gives 15.
        put_word(parts, len + 13);
        put_word(parts, 1);
        put_word(parts, number);
        parts.append(t, len + 1);
        count++;
    }
    int number;
    dlg_active_no(form, item, &number);
    // The size is the unpadded byte count, and count includes the answer's text as the first part.
    int32_t ints[4] = {number, value, (int32_t)parts.size(), count};
    dlg_mac_record_event(10, parts.data(), ints, 4);
    return 1;
}
