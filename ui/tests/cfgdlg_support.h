// Answers for the settings dialogs, given by the texts a user reads: while
// a command runs, each turn of a dialog (message boxes included) takes the
// next answer through the macro player, which finds the item by its text
// in the dialog shown then.  What each dialog showed is kept.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct DialogForm;

struct CfgAnswer {
    // The item: a push button's caption, a radio button's or check box's
    // text, a field's label, a choice list's title, a label's text, or
    // "slider" for a slider, "list" for a choice list; "#n" after it takes
    // the n-th match (from 1).
    std::string item;
    int value = 1;
    std::vector<std::pair<std::string, std::string>> fields;   // label, text
    std::string text;   // the answer's own text (a field answered with Enter)
    int ending = 0;     // 4 the dialog is cancelled, 5 a step back
};

// Runs command with the answers; false when one did not match (what went
// wrong in *fault).  The dialogs left unanswered are cancelled.
bool cfg_run_answered(void (*command)(), const std::vector<CfgAnswer>& answers, std::string* fault = nullptr);
template <class F> bool cfg_run_answered(F command, const std::vector<CfgAnswer>& answers, std::string* fault = nullptr);

// The texts of each dialog as it was answered: its labels, two-line texts,
// buttons and field labels, joined by " | "; a checked button's text is
// followed by "[x]", a field's label by "=" and its text, a slider by "="
// and its value, a disabled item by "(off)".
const std::vector<std::string>& cfg_seen();
// True when a dialog showed the text of message n.
bool cfg_saw(int n);

// Shortcuts: press an item; Enter in a field with its new text; the OK of
// a message box; set fields, then press.
CfgAnswer press(const std::string& item, int value = 1);
CfgAnswer enter(const std::string& field, const std::string& text);
CfgAnswer box_ok();
CfgAnswer with_fields(const std::string& item, std::vector<std::pair<std::string, std::string>> fields);
CfgAnswer cancelled();
CfgAnswer stepped_back();

// The text of message n.
std::string m(int n);

// ------------------------------------------------------------ details

void cfg_answers_begin(const std::vector<CfgAnswer>& answers);
bool cfg_answers_end(std::string* fault);

template <class F> bool cfg_run_answered(F command, const std::vector<CfgAnswer>& answers, std::string* fault)
{
    cfg_answers_begin(answers);
    command();
    return cfg_answers_end(fault);
}
