// The macro player and recorder as the dialogs and boxes reach them.
//
// The macro subsystem lies above the user interface; it fills
// dlg_macro_host with its own operations.  Until it does, the record is
// filled with a small source of our own that plays records laid out as the
// player keeps them and collects what is recorded, which the tests of the
// user interface use to answer dialogs without a person and to replay what
// was recorded.
//
// Record layouts (int32 words in the machine's order):
//  - playback: a buffer that starts with the number of bytes used; records
//    from byte 4, each length, kind, play flag, then the kind's data:
//      8  the answer (non-zero yes);
//      10 active number, value, byte count of the parts, number of parts
//         after the first, then the parts: {length (text + 5), text, NUL},
//         then {length (text + 13), 1, field's active number, text, NUL} or
//         {16, 2, list's active number, top};
//      13 nothing;
//      20 the ending key: 4 Esc, 5 step back, 6 Enter, 7 F4, 8 F3.
//  - recording: records of length, kind, data: 8 {answer, default},
//    10 {active number, value, byte count, number of parts (the first
//    included), parts}, 13 nothing, 20 {how it ended: 1 Esc, 2 step back,
//    the kind of the input}, 128 a note's text.
#pragma once
#include <cstdint>

enum { MAC_PARTS_LIMIT = 3988 };   // bytes of the parts of one dialog answer

struct DlgMacroHost {
    // Advances playback to the next record usable for the kind (10 dialog
    // answers): -1 playback supplies none, 0 or less nothing usable, 1 an
    // answer record, 4 a recorded cancel, 5 a step back, other values a
    // record of another kind.
    int (*seek_kind)(int kind);
    // The record at the read position (playback layout, from its length
    // word); the position passes it.  Null when there is none.
    const int32_t* (*take_record)();
    // The next recorded input of the kind into the matching output; as
    // mac_next_event: 1 or more delivered, 0 none, -1 playback interrupted,
    // -2 take the default.
    int (*next_event)(int kind, char* text, int16_t* shorts, int32_t* ints, double* reals);
    int (*confirm_stop)(int result);
    int (*play_ctl)(int mode, const char* file_name);
    void (*record_event)(int kind, int count, const void* data, const int16_t* shorts, const int32_t* ints,
                         const double* reals);
    void (*record_note)(const char* message, const char* text1, const char* text2);
    void (*record_break)(int kind);
    const char* (*file_name)();      // the macro file being played or recorded
    const uint8_t* hide_rows;        // cat_hide_rows: marked rows 1, 1 are not shown
    int (*buf_pos)();                // the recording's position (two Esc presses cut it there)
    void (*record_end_at)(int mark); // ends the recording, its file cut at the mark
};
extern DlgMacroHost dlg_macro_host;

// Null-safe calls of the host.
int dlg_mac_seek_kind(int kind);
const int32_t* dlg_mac_take_record();
int dlg_mac_next_event(int kind, char* text, int32_t* ints);
int dlg_mac_confirm_stop(int result);
void dlg_mac_stop_playing();
void dlg_mac_record_event(int kind, const void* data, const int32_t* ints, int count);
void dlg_mac_record_note(const char* message, const char* text1, const char* text2);
void dlg_mac_record_break(int kind);
const char* dlg_mac_file_name();
// The typed inputs: texts, ints and reals both ways (values of kinds 3, 4
// and 5 at most 127; texts at most 4096 bytes).
int dlg_mac_next_values(int kind, char* text, int32_t* ints, double* reals);
void dlg_mac_record_values(int kind, int count, const void* text, const int32_t* ints, const double* reals);
// Two Esc presses while recording: the position of the first, and the end
// of the recording there (-1 if the host has no recording).
int dlg_mac_buf_pos();
void dlg_mac_record_end_at(int mark);

// ------------------------------------------------------------ the small source

// Fills dlg_macro_host with the source (the start-up value).
void dlg_macro_source_install();
// Empties both buffers and stops playing.
void dlg_macro_source_clear();
// Appends one playback record of the kind with bytes of data.
void dlg_macro_source_add(int kind, const void* data, int bytes);
// Starts playing what was added (mac_playing).
void dlg_macro_source_play();
// The recorded records and their size in bytes.
const uint8_t* dlg_macro_source_recorded(int* bytes);
// The recorded notes, one line each.
const char* dlg_macro_source_notes();
// Turns what was recorded into playback records and starts playing them.
void dlg_macro_source_replay();
