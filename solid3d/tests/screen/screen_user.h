// What the tests of the 3D commands on the drawing window ask as the user
// would see it: the prompt area, the messages and the solids there are.
#pragma once
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "draft2d/tests/dialog_user.h"
#include "solid3d/model/sol_record.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"

namespace screen_user {

inline std::string m(int n) { return msg_text(n); }

inline bool prompt_shows(const std::string& text)
{
    for (const auto& line : prompt_lines)
        if (strstr(line, text.c_str())) return true;
    return false;
}

inline int solids()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) n++;
    return n;
}

// Answers the message box that opens over the dialog; its text.
inline std::string answer_message()
{
    Shown box = dialogs_open(2);
    std::string text = form_text(box.form);
    post_char(box.window, 13);
    eventually([] { return dlg_count() == 1; });
    return text;
}

}  // namespace screen_user
