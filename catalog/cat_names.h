// The small questions of the catalogue manager: the name of a new item (a
// drawing, a directory of drawings or a heading text), the name of a
// catalogue file, and a pair of directories.  Each answers in the caller's
// buffer and reports an interrupted input through sys_go_on, inp_back and
// inp_break.
#pragma once
#include <cstddef>
#include <string>

enum { CAT_PATH_SIZE = 180 };

// kind 0 a drawing or a text line, 1 also a directory, 2 a drawing file for
// an item without one (name holds the item), 3 a text line (name holds the
// present text).  1 when a whole directory was chosen: name then holds the
// int32 count and the list pointer of the file dialog (the caller frees
// the list).  name holds at least CAT_PATH_SIZE bytes.
int cat_choose_item_name(char* name, int kind);
// The file name offered for an item without a drawing: its text without a
// leading '_' or '*', blanks and dots made '_' (one for a run of them, none
// at the start).
std::string cat_item_file_proposal(const char* item_name);
// 1 when the accepted name differs from current, else 0 (also on Esc).
// same_ok: the current name is taken without the overwrite question.
int cat_choose_archive_name(const char* current, char* out, int same_ok);
// Two directories, each ending in '\'.  sys_go_on cleared when left.
void cat_dir_pair_dialog(char* first, char* second);
// The directory text with a trailing '\' (none added to an empty one).
std::string cat_dir_with_slash(const char* dir);
