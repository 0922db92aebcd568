// Fixtures of the part library tests: library texts, and "tmp1.fbw" files
// written byte by byte as a part program writes them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/sys_paths.h"
#include "model2d/scr_font.h"

// Texts drawn in the stroke fonts of the build: the font folder dir (with
// its closing '\\') and the names of the eight fonts.
inline void lib_test_fonts(const std::string& dir)
{
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", dir.c_str());
    const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
    for (int i = 0; i < 8; i++) snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
}

// A library with every section: three rows, a choice and its follower, a
// typed and a 3D-typed value, an option variable and a text variable.
inline std::string lib_text_full()
{
    return "# A test library of hex nuts\n"
           "<exe>\nhexnut01;exe\n<endsec>\n"
           "<draw>\n0;31;16\n1;32;7\n9;11;8;8\n14;0\n<endsec>\n"
           "<select>\nSize\nM10 M12\nM16-2RS\n<endsec>\n"
           "<opt>\nView\nFront\nSide\nTop\n<endsec>\n"
           "<opt2>\nDetail\nPlain\nChamfered\n<endsec>\n"
           "<name>\nNut <>x<m> <v>\n-;1\n<endsec>\n"
           "<attrib>\nLength;<m>\nMaterial;steel\nCode;<>\n<endsec>\n"
           "<var>\nF;d;Thread diameter\nC;m;Height\nA;s;m;Width across flats\nR;k;Chamfer\nB;b;Depth\n"
           "D;v;View;View\nT;t;Finish\n<endsec>\n"
           "<data>\n"
           "M10\n10 8 9 <> 16 17 <> 1 <>\nplain steel\n"
           "M12\n12 10 11\n12 <> 18 19 20 <> 2 3 <> zinc plated\n"
           "M16-2RS\n16,5 2E3 5e <> 24 25 <> 1 2 3 <>\nblack\n"
           "<endsec>\n";
}

// F (16), C (20 25 30), A following C (12 14 16), B, D (3 of a group of three).
inline std::string lib_text_small(const char* program = "hexnut01", int units = 0)
{
    return std::string("<exe>\n") + program + ";exe\n<endsec>\n<units>\n" + std::to_string(units) +
           "\n<endsec>\n<select>\nSizes\nR1\n<endsec>\n<opt>\nKind\nOne\nTwo\nThree\n<endsec>\n"
           "<var>\nF;f;Fixed\nC;c;Choice\nA;a;c;Follower\nB;b;Depth\nD;d;Kind;Kind\n<endsec>\n"
           "<data>\nR1\n16 20 25 30 <> 12 14 16 <> 3 <>\n<endsec>\n";
}

// "tmp1.fbw" of 2D records.
struct Tmp1Writer {
    std::vector<uint8_t> bytes;
    Tmp1Writer() { bytes.assign(16, 0), bytes[0] = 2; }
    void i16(int v)
    {
        bytes.push_back((uint8_t)(v & 0xFF));
        bytes.push_back((uint8_t)((v >> 8) & 0xFF));
    }
    void f64(double v)
    {
        uint64_t u;
        memcpy(&u, &v, 8);
        for (int i = 0; i < 8; i++) bytes.push_back((uint8_t)(u >> (8 * i)));
    }
    void record(int type, int pen, int line_type, const std::vector<int>& ints, const std::string& text,
                const std::vector<double>& reals)
    {
        for (int v : {type, pen, line_type, 0, 0, (int)ints.size(), (int)text.size(), (int)reals.size()}) i16(v);
        for (int v : ints) i16(v);
        bytes.insert(bytes.end(), text.begin(), text.end());
        for (double v : reals) f64(v);
    }
    void end() { bytes.insert(bytes.end(), 16, 0); }
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};

// A reference point, a polyline, an arc, a text and a hatched square.
inline std::string tmp1_part()
{
    Tmp1Writer w;
    w.record(1, 7, 1, {}, "", {5, 0});
    w.record(2, 3, 0, {3, 0}, "", {0, 0, 10, 0, 10, 10});
    w.record(3, 12, 1, {}, "", {0, 0, 4, 0, 180});
    w.record(7, 7, 1, {3, 1, 4, 1, -1}, std::string("M10", 4), {0, -5, 2.5, 0, 0, 1, 1, 0, -5});
    w.record(10, 7, 1, {0, 0, 2, 5, 0}, "", {45, 1, 20, 0, 30, 0, 30, 10, 20, 10, 20, 0});
    w.record(0xFE, 7, 1, {}, std::string("note", 5), {});
    w.end();
    return w.str();
}
