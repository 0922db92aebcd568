// The dialog toolkit of quorlin: every form, message box and yes/no
// question of the program is described here, shown by the engine dlg_run,
// answered item by item and closed.
//
// A DialogForm is one growable heap block: the header below and, behind it,
// the items as variable-length records in the order they were added
// (dlg_form.cpp).  The adders append with index -1 and return the new item's
// index, or rewrite the item an index names (of the same kind, else -1).
// The engine lays the form out in character cells of the screen font
// (dlg_layout.cpp), draws it (dlg_draw.cpp, dlg_list.cpp), runs one input
// turn per call (dlg_run.cpp), takes clicks and keys from the registry
// dispatch (dlg_input.cpp) and replays and records answers for macros
// (dlg_macro.cpp).  Boxes, the progress window and the number checks are
// built on it (dlg_boxes.cpp, dlg_progress.cpp).
//
// Owns the run state (dlg_last_kind ...), the progress state and the
// program-wide string-list builders.  Promises:
//  - a form carries no callbacks: callers learn everything through dlg_run's
//    item, value and text and the access operations;
//  - an adder never writes outside the block and never rewrites an item of
//    another kind; a text longer than its field is cut;
//  - only the newest dialog takes input; older ones stay visible;
//  - closing a form closes every window opened after it and frees the form;
//    the caller's pointer must not be used again;
//  - the engine never ends the program but for a null form.
#pragma once
#include <cstdint>

struct XDrawableRec;
struct HitRect;

// ------------------------------------------------------------ records

enum DlgKind {
    DLG_LABEL = 1, DLG_TEXT = 2, DLG_CHECK = 3, DLG_RADIO = 4, DLG_PUSH = 5, DLG_TEXT_LIST = 6,
    DLG_CHOICE_LIST = 7, DLG_PICTURE = 8, DLG_SLIDER = 9, DLG_FIELD = 10, DLG_SAMPLE = 11,
    DLG_CANVAS = 12, DLG_ROW_BREAK = 13, DLG_PROGRESS = 14,
};

// Item flag bits.
enum {
    DLG_F_LOST_FOCUS = 0x1,
    DLG_F_FOCUS = 0x2,
    DLG_F_CHECKED = 0x4,
    DLG_F_CHANGED = 0x8,
    DLG_F_FIRED = 0x10,
    DLG_F_DISABLED = 0x20,
    DLG_F_STATE_CLEARED = 0x40,
    DLG_F_LIST_MOVED = 0x80,
    DLG_F_SLIDER_MOVED = 0x100,
    DLG_F_RESET = 0x200,
    DLG_F_CONTENTS = 0x400,
    DLG_F_NEW_CHILD = 0x800,
    DLG_F_SELECTION = 0x2000,
    // Bits the drawing pass clears after drawing an item.
    DLG_F_REDRAW_BITS = 0x1 | 0x8 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800,
};

enum {
    DLG_MAX_ITEMS = 120,      // items the engine lays out
    DLG_MAX_HITS = 1024,      // hit ids of one form
    DLG_MAX_GROUPS = 128,     // layout groups of one form
    DLG_BLOCK_START = 4096,   // capacity of a new form
    DLG_BLOCK_STEP = 2048,    // growth of a form
    DLG_TEXT_SIZE = 256,      // dlg_run's text buffer
    DLG_FIELD_KEEP = 253,     // characters the field editor keeps
    DLG_COLUMNS = 8,
    DLG_ITEM_CANCEL = 1024,   // answers of a form with dialog_flags bit 2
    DLG_ITEM_BACK = 2048,
};

struct DlgColumnTable {
    int32_t count;
    int32_t entry[DLG_MAX_ITEMS + 1][2];   // column, align_to (other index + 1, 0 none)
};

struct DialogForm {
    int32_t item_count;
    int32_t capacity;
    int32_t used;
    int32_t window_slot;
    char title[32];
    XDrawableRec* saved_drawable;
    XDrawableRec* saved_drawing_window;
    DlgColumnTable* column_table;
    int32_t dialog_flags;   // 1: a step back does not close; 2: cancel and back answer as items
    int32_t reserved;
};

struct DialogItem {
    int32_t length;
    int32_t kind;
    int16_t guest_indent;
    uint16_t guest_offset;
    int32_t flags;
    int32_t state;
    int32_t x, y;
};

// A rectangle of window pixels, inclusive: x0, y0, x1, y1.
struct DlgBox {
    int32_t x0, y0, x1, y1;
};

struct DlgLabel {
    DialogItem h;
    char text[80];
    int32_t drawn_length;
    int32_t text_length;
};

struct DlgText {
    DialogItem h;
    int32_t x2, y2;
    char line1[80];
    char line2[80];
    int32_t wrap_column;
    int32_t drawn_length1, drawn_length2;
};

struct DlgButton {   // kinds 3, 4, 5
    DialogItem h;
    int32_t text_x, text_y;
    int32_t caption_x, caption_y;
    int32_t stack_count;
    int32_t row_count;
    int32_t row_position;
    int32_t requested_flags;
    char caption[40];
    char text[40];
    int32_t hit_id;
    int32_t stack_position;
    DlgBox box;   // layout: the button's rectangle, or the mark's square
};

struct DlgList {   // kinds 6 and 7 share these fields
    DialogItem h;
    int32_t width;
    int32_t rows;
    const char* entries;
    int32_t top;
    int32_t entry_count;
    int32_t hit_id;
    int32_t first_row_id;
    int32_t last_row_id;
    int32_t mode;
};

struct DlgTextList {
    DlgList l;
    char* text_out;
    int32_t list_slot;
    int32_t link_count;   // rich rows: links recorded by the last painting
};

struct DlgChoiceList {
    DlgList l;
    int32_t drawn_title_length;
    char title[40];
    int32_t row_count;
    int32_t row_position;
    int32_t name_mode;
    int32_t linked_field;
    int32_t title_y;      // layout: baseline of the title
};

struct DlgPicture {   // kinds 8 and 12 share the first fields
    DialogItem h;
    int32_t width, height;
    XDrawableRec* child_window;
    int32_t centred;
    int32_t child_slot;
    int32_t picture_flags;
    char file_name[80];
};

struct DlgCanvas {
    DialogItem h;
    int32_t width, height;
    XDrawableRec* child_window;
    int32_t centred;
    int32_t child_slot;
    int32_t canvas_flags;
};

struct DlgSlider {
    DialogItem h;
    int32_t length;
    int32_t minimum, maximum, value;
    char label[40];
    int32_t hit_id;
    int32_t step;
    int32_t divisor;
    int32_t row_count;
    int32_t row_position;
    int32_t value_x, value_y, track_x, track_y;
    char value_text[10];
    int32_t knob_x;
};

struct DlgField {
    DialogItem h;
    int32_t width;
    int32_t value;
    int32_t label_length;
    int32_t row_count;
    int32_t row_position;
    int32_t field_x;
    char label[40];
    int32_t hit_id;
    int32_t label_x;
    int32_t drawn_label_length;
    int32_t scroll;
    int32_t cursor;
    int32_t select_from, select_to;
    char text[256];
    int32_t click_ticks[2];
    DlgBox box;   // layout: the input box
};

struct DlgSample {
    DialogItem h;
    int32_t x2, y2;
    int32_t sample_mode;    // 1 colour, 2 line type, 3 line end shape
    int32_t sample_value;
};

struct DlgProgress {
    DialogItem h;
    int32_t width;
    int32_t percent;
};

// ------------------------------------------------------------ descriptions (dlg_form.cpp)

DialogForm* dlg_new(const char* title);
int dlg_add_label(DialogForm** form, const char* text, int length, int index);
int dlg_add_text(DialogForm** form, const char* text, int wrap_column, int index);
// type 1 check box, 2 radio button, 3 push button.
int dlg_add_button(DialogForm** form, int type, const char* caption, const char* text, int stack_count,
                   int stack_position, int row_count, int row_position, int flags, int index);
int dlg_add_text_list(DialogForm** form, const char* entries, int width, int rows, int top, int entry_count,
                      int mode, char* text_out, int index);
int dlg_add_choice_list(DialogForm** form, const char* entries, const char* title, int width, int rows,
                        int top, int entry_count, int mode, int row_count, int row_position, int index);
int dlg_add_slider(DialogForm** form, const char* label, int minimum, int maximum, int value, int length,
                   int redraw, int step, int divisor, int row_count, int row_position, int index);
int dlg_add_field(DialogForm** form, const char* label, const char* text, int width, int value,
                  int row_count, int row_position, int flags, int index);
int dlg_add_picture(DialogForm** form, const char* file_name, int width, int height, int centred,
                    int in_cells, int flags, int index);
int dlg_add_canvas(DialogForm** form, int width, int height, int centred, int in_cells, int flags,
                   int index);
int dlg_add_row_break(DialogForm** form);
int dlg_add_sample(DialogForm** form, int mode, int value, int index);
int dlg_add_progress(DialogForm** form, int percent, int width, int index);
int dlg_attach_label(DialogForm** form, int guest_index, int host_index);

// Item by index (null when missing), its index from a block position, the
// first item and the next one in block order.
DialogItem* dlg_item_at(DialogForm* form, int index);
DialogItem* dlg_item_at_pos(DialogForm* form, int position);
int dlg_item_pos(const DialogForm* form, const DialogItem* item);
int dlg_index_of(DialogForm* form, const DialogItem* item);
DialogItem* dlg_first_item(DialogForm* form);
DialogItem* dlg_next_item(DialogForm* form, DialogItem* item);

// String lists: NUL-terminated entries end to end in one heap block.
// dlg_strlist_add and dlg_strlist_add_at grow the block in steps of 2,048
// bytes; dlg_strlist_add_big starts at 16,378 bytes and grows in proportion
// to its size, so that lists of a million rows take no quadratic copying.
enum {
    DLG_STRLIST_BIG_START = 16378,   // first block of dlg_strlist_add_big
    DLG_STRLIST_UNIQUE_CMP = 239,    // characters dlg_strlist_add_unique compares
};
int dlg_strlist_add(char** list, int index, const char* text);
int dlg_strlist_add_big(char** list, int continue_flag, const char* text);
int dlg_strlist_add_at(char** list, int continue_flag, const char* text, int* capacity, int* length);
// Appends text unless one of the first *count entries agrees with it in its
// first DLG_STRLIST_UNIQUE_CMP characters (case counts); *count 0 starts the
// list.  Returns the new count.
int dlg_strlist_add_unique(char** list, int* count, const char* text);
// Entry n of a string list of count entries, or null.
const char* dlg_strlist_entry(const char* list, int count, int n);

// ------------------------------------------------------------ item access (dlg_access.cpp)

enum { DLG_WHAT_TOP = 1, DLG_WHAT_TEXT = 2, DLG_WHAT_STATE = 3, DLG_WHAT_POSITION = 32, DLG_WHAT_RESET = 0x40 };

int dlg_get_value(DialogForm* form, int32_t* out, char* text, int what, int index);
void dlg_set_button(DialogForm* form, int flags, int index);
void dlg_switch_radio(DialogForm* form, int new_index, int* current);
int dlg_set_item_flags(DialogForm* form, int index, int flags);
void dlg_clear_focus_except(DialogForm* form, int position);
int dlg_default_item(DialogForm* form);
// The flags for the default button of a common button row: DLG_F_FOCUS while
// no push button or entry field of the form holds the focus, else 0, so that
// the row never takes the focus from the field (or button) a dialog gave it.
int dlg_default_flag(DialogForm* form);
int dlg_focus_next_field(DialogForm* form, int wrap);
int dlg_check_cancel(int* mode, int fired, int back_index, int has_back);
int dlg_check_text_field(DialogForm* form, int fired, int field, const char* message, char* text, int advance);
int dlg_check_real_field(DialogForm* form, int fired, int field, const char* name, double* out,
                         const char* range_message, char* text, double minimum, double maximum, int bounds,
                         int advance, int restore);
int dlg_check_int_field(DialogForm* form, int fired, int field, const char* name, int32_t* out,
                        const char* range_message, char* text, int32_t minimum, int32_t maximum, int bounds,
                        int advance, int restore);
int dlg_link_list_field(DialogForm* form, int list_index, int field_index);
int dlg_find_registry_slot(int* slot, DialogForm* form);
void dlg_set_item_column(DialogForm* form, int index, int column);
void dlg_align_item_row(DialogForm* form, int index, int other_index);
void dlg_set_form_flag(DialogForm* form, int which);
void dlg_canvas_select(DialogForm* form, int mode, int index);
void dlg_hide_all(int show, XDrawableRec** saved_drawable, XDrawableRec** saved_drawing_window);
void dlg_map_window(DialogForm* form, XDrawableRec** saved_pair, int show);

// ------------------------------------------------------------ engine (dlg_run.cpp, dlg_layout.cpp, dlg_draw.cpp)

extern int32_t dlg_last_kind;
extern int32_t dlg_track_mode;
extern int32_t dlg_last_item_pos;
extern int dlg_overwrite;     // the field editor overwrites instead of inserting

// Modes: 2 show, 1 one turn, 7 one look at the input, 8 no input, 5 draw
// all, 4 draw changes, 6 draw changes of a form left open, 0 close.
int dlg_run(int* mode, DialogForm* form, int* item, int* value, char* text);
int dlg_close(DialogForm* form);

DialogItem* dlg_item_by_hit_id(DialogForm* form, int id, int* kind, int* part, int* position);
int dlg_guest_indent(DialogForm* form, const DialogItem* item, int* has_colour_guest);
void dlg_slider_draw(DlgSlider* slider, const HitRect* track, int movement, int mode);
void dlg_field_draw(DlgField* field, int cursor_request, int what, int first_changed);
void dlg_field_select(DlgField* field, int from, int to, int options);
void dlg_field_cursor(const char* visible, int box_x, int baseline, int old_column, int new_column);
void dlg_list_thumb(int* top, int* bottom, int track_top, int track_bottom, const DlgList* list);

int dlg_field_edit_key(DlgField* field, int key);
int dlg_play_answer(DialogForm* form, int* item, int* value, char* text);
int dlg_record_answer(DialogForm* form, int item, int value, const char* text);
DialogItem* dlg_item_by_active_no(DialogForm* form, int number, int* kind, int* index, int* position);
int dlg_active_no(DialogForm* form, int index, int* number);

// Keyboard focus of a form: next (forward 1) or previous focusable item;
// -1 when the form has none.
int dlg_focus_step(DialogForm* form, int forward);

// ------------------------------------------------------------ frames and lists (dlg_list.cpp)

void dlg_draw_frame_state(const int* rect, int code, XDrawableRec* window);
void dlg_draw_frame_code(const int* rect, int code);
void dlg_check_square(int x, int y, int* rect);
void dlg_draw_outline(const int* rect, int on, XDrawableRec* window);
int dlg_label_extent(int right, const char* text, int x);
void dlg_list_clip(int on, int x, int y, int width, int rows);
void dlg_draw_list(int frame, int mode, int selected, int offset, int first, int count, int row_kind,
                   int width, int rows, int x, int y, const char* entries, HitRect* hits, int hit_start,
                   DialogItem* item);
void dlg_draw_list_row(int text_x, int baseline, const char* text, int entry, int row, int clear_x,
                       int row_top, int clear_width, int row_height, int mode, int row_kind,
                       DialogItem* item, int last_row, int offset);
void dlg_draw_rich_line(DialogItem* item, const char* text, int x, int baseline, int offset);
void dlg_draw_marked_line(const char* text, int x, int baseline);
// A search result underlined in a rich-text list: the entry and its first
// and last column (characters shown, control bytes not counted); entry -1
// none.  A match over two rows takes both marks.  Each is drawn once, with
// the next painting of its row, and then cleared.
struct DlgSearchMark {
    int entry, first, last;
};
extern DlgSearchMark dlg_search_marks[2];
int dlg_list_scroll(int code, HitRect* hits, DlgList* list, int pointer_y);

// ------------------------------------------------------------ forms that stay open, progress (dlg_progress.cpp)

extern int32_t progress_open;
// Set by the long operations that draw into the drawing area as they go
// (the evaluation of combined solids, the interference check, the export
// and printing) while their progress window is open.  While both are set
// the drawing area is not repainted: what it shows is the operation's.
// Under any other progress window it repaints as usual.
extern int32_t op_busy;
extern int32_t progress_total;
extern int32_t progress_step;
extern int32_t progress_next;
extern DialogForm* progress_form;
extern int32_t progress_bar_item;
extern int32_t progress_stop_item;
extern int32_t progress_with_stop;
extern int32_t progress_place_flag;

void dlg_show_modeless(DialogForm* form);
void dlg_close_all();
void dlg_progress_open(int with_stop, const char* text);
int dlg_progress_step(int step);
int dlg_progress_update(int mode, int percent);

// ------------------------------------------------------------ boxes and number checks (dlg_boxes.cpp)

int dlg_info_lines(const char* l1, const char* l2 = nullptr, const char* l3 = nullptr,
                   const char* l4 = nullptr, const char* l5 = nullptr, const char* l6 = nullptr,
                   const char* l7 = nullptr, const char* l8 = nullptr);
int dlg_message_lines(int n, const char* const* lines);
int dlg_message_list(const char* text, const char* const* lines, int width, int rows, int count);
// The same box under a title of its own.
int dlg_message_list_titled(const char* title, const char* text, const char* const* lines, int width, int rows,
                            int count);
// mode 1: on the prompt line, waiting for a key; any other mode: a box.
int dlg_message(const char* text, int mode);
// default 1 makes yes the default button, 0 no, anything else neither.
int dlg_ask_yes_no(int default_answer, uint8_t* answer, const char* text);
// The same question with the count lines (file names, a command line) listed
// under the text.
int dlg_ask_yes_no_list(int default_answer, uint8_t* answer, const char* text, const char* const* lines, int count);
// The same for a question whose answer deletes or keeps files, and a
// message that has to be read: only the box's own buttons and keys (Esc
// among them) close it.  A menu or panel choice, a control key or a new size
// of the main window that ends it shows it again, the choice dropped and
// inp_interrupt_pending set.
int dlg_ask_yes_no_firm(int default_answer, uint8_t* answer, const char* text);
int dlg_message_firm(const char* text);
int dlg_parse_int(const char* text, int32_t* out, const char* field_name);
int dlg_parse_real(const char* text, double* out, const char* field_name);

// ------------------------------------------------------------ hit tables (win_hits.cpp)

// Copies the hit table of a registered window into buffer: its registry
// index, or -1 (count 0) for a window without one or of a kind that never
// answers.
int win_hit_table_get(XDrawableRec* window, HitRect* buffer, int* count);
void win_hit_table_put(XDrawableRec* window, const HitRect* buffer);
int win_hit_test(const HitRect* table, int count, int x, int y);

// Installs the dialog painter and the click and key handlers into the input
// routine's kind tables (done by the first form shown).
void dlg_install_hooks();
