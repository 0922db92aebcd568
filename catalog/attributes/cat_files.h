// What the catalogue's files share: their writing through the drawing
// files' safe replacement (a failed write leaves the previous file whole),
// the saved state of the one text reader around a nested read, the rule for
// names kept on a line of their own, the frame of the entry dialogs, and
// message texts with a value.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Text files: opens the temporary file and the text writer (soft error
// mode); -1 when it cannot be created.  cat_text_end flushes with the final
// line end and puts the file in place: 0, or -1 with the old file kept.
int cat_text_begin(const char* path);
int cat_text_end(const char* path);
// The same end without the final line end.
int cat_text_close(const char* path);
// Binary files: the head bytes then the body bytes, replaced the same way.
int cat_binary_replace(const char* path, const void* head, int32_t head_len, const void* body,
                       int32_t body_len);
// Removes a file; 0 also when there was none.
int cat_remove_file(const char* path);

// The text reader's state, kept while another file is read in between.
struct CatReaderSave {
    uint8_t active, error, go_on;
    char* buf;
    int32_t pos, size, line_no;
};
CatReaderSave cat_reader_save();
void cat_reader_restore(const CatReaderSave& s);

// Opens name (located with mode 1) for the text reader: the descriptor, or
// -1 when the path in con_path_buf is not readable.  cat_read_end closes it.
int cat_read_begin(const char* name, int32_t limit, CatReaderSave* saved);
int cat_read_path(const char* path, int32_t limit, CatReaderSave* saved);
void cat_read_end(int fd, const CatReaderSave& saved);

enum { CAT_NAME_MAX = 79, CAT_NAME_SIZE = 80 };
// A name a file keeps on a line of its own reads back only when it is not
// empty, does not begin with '#' and holds no ';'.
bool cat_name_line_ok(const char* name);
// Copies at most CAT_NAME_MAX characters.
void cat_copy_name(char* out, const char* in);
// Removes trailing blanks in place.
void cat_trim_right(char* text);
// The part after the last '\' (the whole text without one).
const char* cat_after_backslash(const char* path);

// A step back (not a break) taken: sys_go_on set again and the flag
// cleared; true when there was one.
bool cat_take_back();

struct DialogForm;
// A push button with a label after it that names what the button chose:
// the label is the button's guest, so that it stands beside the button.
// The label's item index; the button's in *button.
int cat_add_chooser(DialogForm** form, int button_msg, const char* text, int length, int* button);

// The end of an entry dialog: OK, Back and Cancel in a row of their own;
// OK is the default unless an item of the form already holds the focus.
struct DialogForm;
struct CatDialogEnd {
    int ok, back, cancel;
};
CatDialogEnd cat_dialog_end(DialogForm** form);
// The same row with another first button (caption message, flags).
CatDialogEnd cat_dialog_end(DialogForm** form, int first_msg, int first_flags);
// The first part of a round: true when the round is done (nothing fired,
// or back or cancel, which end the dialog as not confirmed).
bool cat_dialog_round(int* mode, int item, int value, const CatDialogEnd& b);
// The last part: a message box left with a step back keeps the dialog, left
// otherwise it ends.
void cat_dialog_round_end(int* mode, int item, const CatDialogEnd& b);

// A whole entry dialog: each round in which an item other than Back and
// Cancel fired goes to act (item, value, text, mode); setting *mode to 0
// closes the dialog.
void cat_dialog_loop(DialogForm* form, const CatDialogEnd& b,
                     const std::function<void(int item, int value, const char* text, int* mode)>& act);

// Message n formatted with one text, and shown in a message box.
std::string cat_msg(int n, const char* text);
void cat_show(int n);
void cat_show_path(int n, const char* path);
