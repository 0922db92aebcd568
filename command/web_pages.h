// The pages of the product's web site in the user's web browser (commands
// 439 to 443 and 445) and the choice of the browser (command 438).
//
// Owns web_pages and the browser settings.  The page addresses come from
// "inet.con" of the installation (six built-in pages when it is missing or
// bad), the browser from the user's "browser.con"; both are read on first
// use.  Promises: the browser is started as a process of its own, never
// through the command interpreter: its command line is split into words,
// the page address is one word of its own (in place of a word's "%1", else
// after the others), and the words reach the browser as they are.
#pragma once

enum { WEB_TEXT_SIZE = 128, WEB_BUILTIN_PAGES = 6 };

extern char (*web_pages)[WEB_TEXT_SIZE];
extern int web_page_count;
extern int web_use_default;               // 1 the system's default browser
extern char web_program[WEB_TEXT_SIZE];
extern char web_arguments[WEB_TEXT_SIZE];

void web_read_inet();
void web_read_browser();                  // inet.con first, then browser.con
// 1 written; 0 when the file cannot be written (logged and said; the
// settings stay as they are for the rest of the run).
int web_write_browser();
void web_browser_dialog();                // command 438
void web_open_page(int n);

// Splits a command line at blanks; double quotes switch quoting on and off
// (not copied), blanks inside them are copied.  Every blank outside quotes
// ends an argument, so two in a row give an empty one.  The number of
// arguments (0 for an empty text) and a null-terminated vector that
// web_free_args frees.
int web_split_args(const char* line, char*** argv);
void web_free_args(char** argv);

// The command line of the system's default browser: 1 filled in, 0 none.
int win_default_browser(char* buffer, int size);

// The words the browser starts with: the command line split (without the
// empty words), the address in place of "%1" or after them.  Null for an
// empty command line; web_free_args frees it.
char** web_browser_words(const char* command_line, const char* address);
