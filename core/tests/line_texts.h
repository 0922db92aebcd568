// Texts that a file with one text a line must give back as written: ones a
// reader would take for a comment, a blank line or the escape, beside plain
// ones.  The round-trip tests of every such file run over them.
#pragma once
#include <string>
#include <vector>

inline const std::vector<std::string>& line_texts()
{
    static const std::vector<std::string> texts = {
        "#1 office", "#", "# ", "", " ", "   ", ";", ";x", ";;", "plain", "  lead", "a;b", "x#",
    };
    return texts;
}
