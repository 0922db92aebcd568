// Dialogs of the catalogue answered by played records, as a macro answers
// them: message boxes by their acknowledgement records, dialogs by answer
// records naming the active item (buttons, fields and lists counted from 1
// in the order they were added) with the value and the texts it gives.
#pragma once
#include <cstring>
#include <functional>
#include <string>

#include "core/con_reader.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"

// Runs fn with playback on; the message boxes it shows take records (a
// few spare ones keep an unexpected box from waiting for a person).  The
// number of boxes shown.
inline int play_messages(int expected, const std::function<void()>& fn)
{
    const int spare = 4;
    dlg_macro_source_clear();
    for (int i = 0; i < expected + spare; i++) dlg_macro_source_add(13, nullptr, 0);
    dlg_macro_source_play();
    fn();
    int left = 0;
    while (dlg_mac_seek_kind(13) == 1 && dlg_mac_take_record()) left++;
    dlg_macro_source_clear();
    sys_go_on = 1;
    return expected + spare - left;
}

// One dialog answer: the active item, its value, the text of the answer
// and the texts of fields.
struct Answer {
    std::string bytes;
    int parts = 0;
    void word(int32_t v) { bytes.append((const char*)&v, 4); }
    explicit Answer(const char* text = "")
    {
        word((int32_t)std::strlen(text) + 5);
        bytes.append(text, std::strlen(text) + 1);
    }
    Answer& field(int number, const char* text)
    {
        word((int32_t)std::strlen(text) + 13);
        word(1);
        word(number);
        bytes.append(text, std::strlen(text) + 1);
        parts++;
        return *this;
    }
    void add(int number, int value = 0)
    {
        std::string d;
        int32_t head[4] = {number, value, (int32_t)bytes.size(), parts};
        d.append((const char*)head, 16);
        d += bytes;
        dlg_macro_source_add(10, d.data(), (int)d.size());
    }
};

inline void play_message_ack() { dlg_macro_source_add(13, nullptr, 0); }
inline void play_yes_no(int yes)
{
    int32_t v = yes;
    dlg_macro_source_add(8, &v, 4);
}
