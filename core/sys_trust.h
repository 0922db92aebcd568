// Command lines that configuration files hand to the system to be run: the
// web browser of "browser.con", the spool commands of plotting and
// printing ("plt.con", "print.con", "lprn.con", the printer table).
//
// A configuration file is found through the working folder ("paths.con"
// there names the configuration directory, by default its "cfg\"), so a
// folder received from someone else can bring command lines with it.  Such
// a line is run only when the user has seen it and said so.  Promises:
//  1. A line is run as it stands when its file lies in the installation's
//     lib or lib\cfg folder, or in the user's own configuration directory,
//     or when the file is byte for byte the one the installation ships under
//     lib\cfg (the copy a first start makes), or when the file gives no line
//     (the program's built-in line).
//  2. The user's own configuration directory is the "-confpath" directory
//     when one was given, else the configuration directory named by the
//     installation's own "paths.con" (lib\paths.con, line 41) when that lies
//     outside the working folder (an absolute path, or one under the
//     installation).  A cfg\ named relative to the working folder is not.
//  3. Any other line is shown once in a question (default No); the answer
//     holds for that file's line for the rest of the run and is kept nowhere
//     else.  A line the user typed into the program's own dialog in this run
//     counts as answered Yes.  Without a question (no user interface) such a
//     line is not run and a line in the error log says so.
#pragma once

// 1 when the line read from the configuration file path may be run now
// (asking the user where promise 3 says so), 0 when it must not.
int sys_command_allowed(const char* path, const char* line);

// The line, written by the user into path through the program's own dialog
// in this run, is theirs: it runs without a question for the rest of the run.
void sys_command_accept(const char* path, const char* line);

// The question, filled by the user interface: shows the line and the file
// and returns 1 when the user chose to run it.
extern int (*sys_command_ask)(const char* path, const char* line);

// 1 when the folder of path is the installation's or the user's own
// configuration (promises 1 and 2), without looking at the file itself.
int sys_config_is_own(const char* path);

// Tests: forgets every answer of this run.
void sys_command_forget();
