#include "core/util_hidden.h"

#include <cstring>

HiddenKeywordActions sys_hidden_actions;

int sys_run_hidden_keyword(const char* word)
{
    // "e01" and "e02" are accepted and do nothing.
    if (std::strcmp(word, "e01") == 0 || std::strcmp(word, "e02") == 0)
        return 1;
    if (std::strcmp(word, "elmo") == 0) {
        if (sys_hidden_actions.merge_arcs)
            sys_hidden_actions.merge_arcs(1);
        return 1;
    }
    if (std::strcmp(word, "elmc") == 0) {
        if (sys_hidden_actions.merge_lines)
            sys_hidden_actions.merge_lines(1);
        return 1;
    }
    return 0;
}
