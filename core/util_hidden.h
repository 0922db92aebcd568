// Command words that are in no command table, menu or list.  The dispatcher
// hands a word it found no command for to sys_run_hidden_keyword before it
// reports an unknown command.
#pragma once

// The clean-up passes the words run, installed by the editing commands: each
// starts at the newest entity of the current drawing, with no selection and
// the option value given.  A null member does nothing.
struct HiddenKeywordActions {
    void (*merge_arcs)(int option);    // ed_merge_arcs: overlapping arcs of one circle
    void (*merge_lines)(int option);   // ed_merge_lines: overlapping collinear pieces
};
extern HiddenKeywordActions sys_hidden_actions;

// 1 when word (compared exactly) is "e01", "e02", "elmo" or "elmc" and was
// handled, else 0.
int sys_run_hidden_keyword(const char* word);
