// The help viewer: the manual, the 3D manual, the information page and the
// page of changes in a dialog with a scrolling list, opened at the section
// of the running command ("##O n") or input ("##C n"); links followed by a
// click, searches, a step back through the positions shown and a plain-text
// copy of the help file.  The help files are read from the help directory
// in the language of the program.
//
// Owns the two search records, help_match_mark, help_last_line and
// help_last_man3.  Inside the loaded text lines are NUL-separated; bytes 1
// to 31 are formatting codes that searches and columns skip; link targets
// stand between the byte pairs 22, 2 and 2, 22 or between two bytes 19.
#pragma once

enum { HELP_SEARCH_MAX = 80, HELP_ROWS = 20, HELP_WIDTH = 65, HELP_HISTORY = 1024 };

struct HelpSearch {
    int direction = 1;      // 1 forward, 0 backward
    int match_case = 0;     // 1 match case
    int scope = 0;          // 0 anywhere, 1 whole word, 2 word start
    int from_page = 1;      // 1 start at the page shown, 0 at the top
    int position = 0;       // byte where the next search starts
    int match_line = 0;
    char text[HELP_SEARCH_MAX + 1] = "";
};

struct HelpMatchMark {
    int shown, two_lines;
    int first_line, last_line;   // byte offsets of the lines
    int start_column, end_column;
};
extern HelpMatchMark help_match_mark;
extern int help_last_line;
extern int help_last_man3;

// 0 manual, 1 at "##O number", 2 at "##C number", 3 information page, 4
// page of changes, 5 3D manual, 6 the manual last shown where it was left.
void help_show(int type, int number);
void help_show_upgrades();
// 0 the section of the running command, 1 of the running input.
void help_context(int what);

int help_search_dialog(HelpSearch* search);
int help_find_text(const char* text, HelpSearch* search, int bytes);
// mode 1 link target, 2 topic marker: 0 not found, 22 a target between 22, 2
// and 2, 22, 33 one between two bytes 19, 1 a marker; *line one above the
// line that holds it (0 on the first line).
int help_find_topic(const char* text, int mode, const char* key, int* line, int bytes);
// 0 written; -1 when the source cannot be read or the target written.
int help_copy_file(const char* target, const char* source);
// Message 5954 for the version: its leading digits and its last three.
void help_version_line(char* out, int size, int version);
