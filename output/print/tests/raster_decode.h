// Decoders of the two printer languages the raster tests read back, written
// from the published command definitions only: each turns a byte stream into
// the dots it prints.
//  - PCL raster graphics: ESC E (reset), ESC &l#X (copies) and the other
//    ESC &l / ESC *c / ESC &f commands (kept by name), ESC *t#R (resolution),
//    ESC *r#A (start raster), ESC *b#W (one row of data), ESC *rB (end).
//  - ESC/P bit images: ESC @ (reset), ESC C (page length), ESC 0 / 2 / 3 n /
//    A n / + n (line spacing), ESC * m nL nH (8-dot or 24-dot columns), CR,
//    LF and FF.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace raster_test {

using Dots = std::set<std::pair<int, int>>;   // (x, y), y down the page

struct PclStream {
    bool ok = true;              // every byte belonged to a command
    std::string error;
    int copies = 0, dpi = 0;
    int resets = 0, starts = 0, ends = 0;
    std::vector<std::string> commands;   // every command, e.g. "&l2X", "*b0W"
    std::vector<std::string> rows;       // data of each row, in order
    Dots dots;                           // x = bit across the row, y = row
};

inline PclStream pcl_decode(const std::string& s)
{
    PclStream p;
    size_t i = 0, n = s.size();
    int row = 0;
    bool raster = false;
    while (i < n) {
        if (s[i] != '\x1b') {
            p.ok = false;
            p.error = "byte outside a command at " + std::to_string(i);
            return p;
        }
        if (i + 1 < n && s[i + 1] == 'E') {
            p.resets++;
            p.commands.push_back("E");
            i += 2;
            continue;
        }
        if (i + 2 >= n) {
            p.ok = false;
            p.error = "cut command";
            return p;
        }
        char family = s[i + 1], group = s[i + 2];
        i += 3;
        // Value fields, each ended by a parameter letter: lower case goes on
        // with the same group, upper case ends the command.
        for (;;) {
            std::string value;
            while (i < n && (isdigit((unsigned char)s[i]) || s[i] == '-' || s[i] == '+' || s[i] == '.')) value += s[i++];
            if (i >= n) {
                p.ok = false;
                p.error = "command without its letter";
                return p;
            }
            char letter = s[i++];
            char upper = (char)toupper((unsigned char)letter);
            std::string name = std::string(1, family) + group + value + upper;
            p.commands.push_back(name);
            int v = value.empty() ? 0 : atoi(value.c_str());
            if (family == '&' && group == 'l' && upper == 'X') p.copies = v;
            else if (family == '*' && group == 't' && upper == 'R') p.dpi = v;
            else if (family == '*' && group == 'r' && upper == 'A') raster = true, p.starts++;
            else if (family == '*' && group == 'r' && upper == 'B') raster = false, p.ends++;
            else if (family == '*' && group == 'b' && upper == 'W') {
                if (i + (size_t)v > n) {
                    p.ok = false;
                    p.error = "row data cut";
                    return p;
                }
                std::string data = s.substr(i, (size_t)v);
                i += (size_t)v;
                if (!raster) {
                    p.ok = false;
                    p.error = "row outside raster graphics";
                    return p;
                }
                for (int k = 0; k < v; k++)
                    for (int b = 0; b < 8; b++)
                        if ((uint8_t)data[(size_t)k] & (0x80 >> b)) p.dots.insert({k * 8 + b, row});
                p.rows.push_back(data);
                row++;
            }
            if (letter >= 'A' && letter <= 'Z') break;
        }
    }
    return p;
}

struct EscpLine {
    int mode, columns, bytes;   // bytes of image data
};

struct EscpStream {
    bool ok = true;
    std::string error;
    int resets = 0, form_feeds = 0;
    int page_length = -1;               // ESC C: lines (-1 not set)
    std::vector<int> spacings;          // line spacing set, in 1/2160 inch
    std::vector<EscpLine> lines;        // each bit image
    std::vector<Dots> pages;            // x = column, y = dot row of the image's density
};

// Vertical dot pitch of an image mode in 1/2160 inch: 8-dot images print at
// 72 dots an inch, 24-dot images at 180.
inline int escp_pins(int mode)
{
    switch (mode) {
    case 0: case 1: case 2: case 3: case 4: case 6: return 8;
    case 32: case 33: case 38: case 39: case 40: case 71: case 72: case 73: return 24;
    }
    return 0;
}

inline EscpStream escp_decode(const std::string& s)
{
    EscpStream e;
    size_t i = 0, n = s.size();
    int spacing = 360;   // 1/6 inch after a reset
    int y = 0;           // 1/2160 inch from the top of the page
    e.pages.emplace_back();
    auto need = [&](size_t k) {
        if (i + k > n) {
            e.ok = false;
            e.error = "cut command at " + std::to_string(i);
            return false;
        }
        return true;
    };
    while (i < n && e.ok) {
        uint8_t c = (uint8_t)s[i++];
        if (c == '\r') continue;
        if (c == '\n') {
            y += spacing;
            continue;
        }
        if (c == '\x0c') {
            e.form_feeds++;
            y = 0;
            e.pages.emplace_back();
            continue;
        }
        if (c != 0x1b) {
            e.ok = false;
            e.error = "byte outside a command at " + std::to_string(i - 1);
            break;
        }
        if (!need(1)) break;
        char cmd = s[i++];
        switch (cmd) {
        case '@': e.resets++, spacing = 360; break;
        case '0': spacing = 270, e.spacings.push_back(spacing); break;
        case '2': spacing = 360, e.spacings.push_back(spacing); break;
        case '3':
            if (!need(1)) break;
            spacing = (uint8_t)s[i++] * 10, e.spacings.push_back(spacing);
            break;
        case 'A':
            if (!need(1)) break;
            spacing = (uint8_t)s[i++] * 30, e.spacings.push_back(spacing);
            break;
        case '+':
            if (!need(1)) break;
            spacing = (uint8_t)s[i++] * 6, e.spacings.push_back(spacing);
            break;
        case 'C':
            if (!need(1)) break;
            if (s[i] == 0) {
                if (!need(2)) break;
                e.page_length = -(uint8_t)s[i + 1];
                i += 2;
            } else {
                e.page_length = (uint8_t)s[i++];
            }
            break;
        case '*': {
            if (!need(3)) break;
            int mode = (uint8_t)s[i], cols = (uint8_t)s[i + 1] | (uint8_t)s[i + 2] << 8;
            i += 3;
            int pins = escp_pins(mode);
            if (!pins) {
                e.ok = false;
                e.error = "unknown bit-image mode " + std::to_string(mode);
                break;
            }
            int per = pins / 8, pitch = pins == 8 ? 30 : 12;
            if (!need((size_t)cols * per)) break;
            if (y % pitch) {
                e.ok = false;
                e.error = "print line off the dot grid";
                break;
            }
            for (int x = 0; x < cols; x++)
                for (int b = 0; b < per; b++) {
                    uint8_t v = (uint8_t)s[i + (size_t)x * per + b];
                    for (int bit = 0; bit < 8; bit++)
                        if (v & (0x80 >> bit)) e.pages.back().insert({x, y / pitch + b * 8 + bit});
                }
            i += (size_t)cols * per;
            e.lines.push_back({mode, cols, cols * per});
            break;
        }
        default:
            e.ok = false;
            e.error = std::string("unknown command ESC ") + cmd;
        }
    }
    return e;
}

}   // namespace raster_test
