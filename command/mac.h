// Macros: the recorder collects what the user types, clicks and answers
// while working and writes it, one line an input, to a macro text file
// (".mcr"); the player reads such a file and hands the answers back to the
// same inputs, which then do not wait for the user.  "!name" plays a macro,
// command 154 starts and ends a recording.
//
// Owns the record buffer, the recorder and the player below, and fills the
// user interface's macro host (dlg_macro_host) with them (mac_connect).
// Promises: a written file reads back to the same records (reals are written
// as the shortest text that reads back to the same double); a file that does
// not read whole plays nothing; playback that meets a record it cannot use
// ends with a message and leaves the running input to the user; nothing is
// recorded while a macro plays.
//
// Record buffer (int32 words in the machine's order, doubles 8 bytes, texts
// NUL-terminated, every record padded to whole words):
//  - recording: from byte 0, records of length (of the whole record), kind,
//    then the kind's recorded data;
//  - playback: the number of bytes used at byte 0, records from byte 4 of
//    length, kind, play flag (1 "+"), then the kind's playback data.
// Kinds and their data (recorded / played back):
//   1 Char      character / character
//   2 Str, 6 File, 7 Level, 14 IFile, 26 DLevel (read only): text
//   3 Short     count, count int16 / count, count int32
//   4 Int       count, ints;  5 Double: count, doubles
//   8 Y-N       answer, default / answer;  25 PY-N (read only): answer
//   9 Cmd       table index or -1, interrupting flag, text /
//               sub-kind (3 by name, 2 by index), text or index
//  24 ICmd      (recorded as 9 with the flag 1) / sub-kind (1 name, 0 index)
//  10 Panel     active number, value, bytes of the parts, number of parts
//               (the first included), parts / the same with the number of
//               parts after the first
//  11 Menu      the chosen row's digit value
//  12 Wt0, 13 Wt: nothing
//  15 CoordP    pixel x, y, key, world x, y /
//               0 key x y ("CoordP") or 1 x y ("CoordR")
//  16 Ang       key, world x, y
//  17 SegR      key, world x, y / 0 key x y ("SegR") or 1 n ("SegN")
//  18 Seg1R     key, world x, y / 0 key x y ("Seg1R") or 1 n x y ("Seg1N")
//  19 Set       7, cursor mode, step flag, aperture, area width, height,
//               x step, y step (applied when read, not kept)
//  20 key       how an input ended: 0 none, 1 Esc, 2 step back, 3 Enter,
//               the input's kind / 4 Esc, 5 step back, 6 Enter, 7 F4, 8 F3
//  21 Zoom      switch value, x0 y0 x1 y1;  22 Region: x0 y0 x1 y1
//  23 Glib      preset flag, kind, value, name / kind (-1 none), value, name
//  32 Transf    value, twelve doubles
// 128 note      text (written as a comment, skipped by the reader)
#pragma once
#include <cstdint>
#include <string>

enum {
    MAC_NAME_SIZE = 180,
    MAC_LINE_MAX = 4095,        // characters of a line of a macro file
    MAC_VALUES_MAX = 120,       // values of one Short, Int or Double record
    MAC_VALUES_READ_MAX = 127,  // ... accepted by the reader
    MAC_STREAM_MAX = 4096,      // bytes of a dialog answer's parts
    MAC_PARTS_REFUSED = 3988,   // parts this long end the recording
    MAC_BUF_STEP = 4096,
    MAC_TEXT_OUT = 256,         // bytes of a name or command text handed to an input
};

enum MacKind {
    MAC_CHAR = 1, MAC_STR = 2, MAC_SHORT = 3, MAC_INT = 4, MAC_DOUBLE = 5, MAC_FILE = 6, MAC_LEVEL = 7,
    MAC_YES_NO = 8, MAC_CMD = 9, MAC_PANEL = 10, MAC_MENU = 11, MAC_WAIT_KEY = 12, MAC_WAIT_BOX = 13,
    MAC_IFILE = 14, MAC_POINT = 15, MAC_SEGMENT = 16, MAC_SELECT = 17, MAC_PICK = 18, MAC_SET = 19,
    MAC_KEY = 20, MAC_ZOOM = 21, MAC_REGION = 22, MAC_GLIB = 23, MAC_ICMD = 24, MAC_PYES_NO = 25,
    MAC_DLEVEL = 26, MAC_TRANSF = 32, MAC_NOTE = 128,
};

// The buffer.
extern uint8_t* mac_buf;
extern int mac_buf_cap, mac_buf_pos;
extern char mac_file_name[MAC_NAME_SIZE];
extern int mac_pause_secs;       // seconds of each pause point of a playback, 0 none
extern int mac_step_mode;        // 1: a key at each pause point
extern int mac_end_mark;         // -1, or where two Esc presses cut the recording
struct MacSavedCursor {
    int saved;
    int cursor_mode;
    uint8_t step_on;
    int aperture;
    double step[2];
};
extern MacSavedCursor mac_saved_cursor;

// Grows the buffer so that bytes more (and 32 spare) fit after mac_buf_pos.
void mac_buf_reserve(int bytes);
// Appends a record head: playback (flag text "+" gives 1) or recording
// (flag null) layout.  Returns the record's offset; the caller appends the
// data and mac_buf_end_record sets the length.
int mac_buf_add_head(int kind, const char* flag);
void mac_buf_put_int(int32_t v);
void mac_buf_put_real(double v);
void mac_buf_put_text(const char* text);
void mac_buf_put_bytes(const void* data, int n);
void mac_buf_end_record(int offset);
void mac_buf_free();

// ------------------------------------------------------------ the file

// The code of a keyword among those the reader knows ("Set" for any other).
int mac_keyword_code(const char* keyword);
// Start values read from a "Set" line.
struct MacStartValues {
    int present;
    int cursor_mode, step_on, aperture, width, height;
    double step[2];
};
// Reads file text into the playback buffer (mac_buf); 1 on success; 0 with
// the number of the line that failed, the buffer freed, and in
// mac_parse_failure the message that tells it: 3556 for a "Short", "Int" or
// "Double" line counting more than MAC_VALUES_READ_MAX values, 3554 for any
// other line that does not scan.
int mac_parse_text(const char* text, int length, MacStartValues* start, int* bad_line);
extern int mac_parse_failure;
// The file text of the recorded records up to end (header with name without
// its directory, start values, a line or more a record), CR LF line ends and
// two more at the end.
std::string mac_format_records(const uint8_t* buf, int end, const char* file_name);
// The shortest text that reads back to v (at most 17 significant digits).
void mac_format_real(double v, char* out, int size);

// ------------------------------------------------------------ the player

int mac_read_file(const char* name);
// 1 loads name and starts playing (0 when it cannot be read or parsed); 0
// ends playing (returns 1).
int mac_play_ctl(int mode, const char* name);
// A command text beginning with "!": plays the named macro.
void mac_run_command(const char* text);
// The matching step alone: 1 the record answers, 4..8 a key record, -1 the
// user answers, -2 take the default (a yes/no question), -3 none for a
// level choice, -4 an interrupting command switched the input, 0 playback
// ended.
int mac_seek_kind(int kind);
// The record at the read position (playback layout), and passes it; null
// when none.
const int32_t* mac_take_record();
// The player's answer for an input of the kind, its data in the output that
// suits the kind (texts of kind 2 at most MAC_LINE_MAX + 1 bytes, of the
// other kinds at most MAC_TEXT_OUT; values of kinds 3, 4 and 5 at most
// MAC_VALUES_READ_MAX).
int mac_next_event(int kind, char* text, int16_t* shorts, int* ints, double* reals);
// Called by every input after it asked the player (and maybe the user).
int mac_confirm_stop(int result);
// A pause point of the playback: after view commands and drawings read.
void mac_step_pause();

// ------------------------------------------------------------ the recorder

// 1 starts recording into name; 0 ends it and writes the file (0 when the
// file could not be written).
int mac_record_ctl(int mode, const char* name);
// Command 154.
void mac_toggle_recording();
void mac_record_event(int kind, int count, const void* text, const int16_t* shorts, const int* ints,
                      const double* reals);
void mac_record_break(int kind);
// Key codes: a key record for Esc, step back and Enter; true for 32..126.
bool mac_record_key(int code, int kind);
void mac_record_command(const char* text, int index, int hot);
// Returns the record's offset, -1 when none was made now.
int mac_record_point(int px, int py, int key, double x, double y);
// The final point of a point input into its record (offset from
// mac_record_point).
void mac_record_point_final(int offset, double x, double y);
void mac_record_segment(int px, int py, int key);
void mac_record_selection(int px, int py, int key);
void mac_record_pick(int key, double x, double y);
void mac_record_note(const char* message, const char* text1, const char* text2);

// ------------------------------------------------------------ playback hooks

struct EntityNode;
int mac_replay_point(int* px, int* py, int* key, double* x, double* y);
int mac_replay_segment(int* px, int* py, int* key);
int mac_replay_selection(int* px, int* py, int* key, EntityNode** entity);
int mac_replay_pick(int* px, int* py, int* key, EntityNode** entity, double* x, double* y);
void mac_replay_zoom(double x, double y);
// Whether a played answer (played, key as a replay hook gave them) is the
// input switch of an interrupting command of the macro: the input then ends
// as the switch key ends it, leaving neither a break nor a pending key.
bool mac_played_switch(int played, int key);

// Fills the user interface's macro host with the player and recorder.
void mac_connect();
