// Macros: every record kind written as its line and read back, the reader's
// errors, and recorded files played into the real inputs on the drawing
// window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "command/tests/cmd_fixture.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/file_safe.h"
#include "core/msg_format.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// ------------------------------------------------------------ helpers

std::string test_dir()
{
    // With QUORLIN_TEST_DIR unset, the macro files land in the current directory.
    const char* d = getenv("QUORLIN_TEST_DIR");
    std::string s = d ? d : ".";
    // Callers append a bare file name to the result, so it has to end in a separator. "d:\out"
    // becomes "d:\out\", while a path already ending in either slash is kept as it is.
    if (s.back() != '\\' && s.back() != '/') s += '\\';
    return s;
}

// A recording buffer without a file: the records added by body.
std::string recorded_text(const std::function<void()>& body)
{
    // An earlier buffer is dropped first, so the text holds nothing but what body records.
    // Recording is switched on through the flag instead of mac_record_ctl, so no file is opened or
    // written.
    mac_buf_free();
    mac_recording = 1;
    sys_go_on = 1;
    // A break, a step back or a key left by an earlier test is cleared before body runs.
    inp_break = inp_back = inp_pending_key = 0;
    body();
    mac_recording = 0;
    // Formatting reads mac_buf up to mac_buf_pos. Of the path given here, the header shows the
    // file name alone, "demo.mcr".
    std::string text = mac_format_records(mac_buf, mac_buf_pos, "c:\\macros\\demo.mcr");
    return text;
}

// Cuts off the header so that a case can compare its own lines alone. "# x
// demo.mcr\r\n\r\nInt;+;1;7\r\n" gives "Int;+;1;7\r\n"; a text without an empty line comes back
// whole.
std::string body_of(const std::string& text)
{
    // After the header line and its empty line.
    size_t at = text.find("\r\n\r\n");
    return at == std::string::npos ? text : text.substr(at + 4);
}

// A playback record, as the reader leaves it.
struct Played {
    // The flag is 1 for a line marked "+" and 0 for "-" or another word, such as the "no" in
    // "Str;no;typed".
    int kind, flag;
    // Meaningful for records made of numbers. For a text record these words are its characters
    // taken four at a time, so such cases read data instead.
    std::vector<int32_t> words;   // the data as int32 words
    // Points into mac_buf and owns nothing: it is good until the buffer is freed or the next text
    // is parsed.
    const uint8_t* data;
    // Takes a byte offset, since reals follow a varying number of int32 words. The copy is needed
    // because an offset such as 4 is not a multiple of eight, so a double could not be read there
    // directly.
    double real(int byte_at) const
    {
        double v;
        memcpy(&v, data + byte_at, 8);
        return v;
    }
};

// Walks the playback buffer: an int32 holding the bytes in use, then records one after another,
// each with length, kind and flag as int32 and then its data. The buffer must exist, so this is
// called after a parse that succeeded.
std::vector<Played> played_records()
{
    std::vector<Played> out;
    int32_t used;
    memcpy(&used, mac_buf, 4);
    // The bytes in use are counted from the start of the buffer, its first word included. The loop
    // runs only while a full 12-byte record head still fits, so a buffer without records gives an
    // empty list.
    for (int at = 4; at + 12 <= used;) {
        int32_t len, kind, flag;
        memcpy(&len, mac_buf + at, 4);
        memcpy(&kind, mac_buf + at + 4, 4);
        memcpy(&flag, mac_buf + at + 8, 4);
        Played p{kind, flag, {}, mac_buf + at + 12};
        // The length covers the head, so data words start at 12. A record of 24 bytes gives three
        // words; one of 18 bytes gives one word, and its last two bytes are reached through data
        // alone.
        for (int w = 12; w + 4 <= len; w += 4) {
            int32_t v;
            memcpy(&v, mac_buf + at + w, 4);
            p.words.push_back(v);
        }
        out.push_back(p);
        at += len;
    }
    return out;
}

// Returns 0 when the whole text was read, otherwise the number of the line the reader stopped at.
// The records are left in mac_buf for played_records.
int parse(const std::string& text, MacStartValues* start = nullptr)
{
    int bad = 0;
    int ok = mac_parse_text(text.data(), (int)text.size(), start, &bad);
    return ok ? 0 : bad;
}

// Passes ints and reals but no 16-bit values, so the "Short" case calls mac_record_event itself.
// The vectors are taken by value, which lets a case write them as plain lists.
void ev(int kind, int count, const char* text, std::vector<int> ints, std::vector<double> reals)
{
    mac_record_event(kind, count, text, nullptr, ints.data(), reals.data());
}

// ------------------------------------------------------------ the file

TEST(MacroFile, EveryRecordKindIsWrittenAsItsLineAndReadBack)
{
    // Commands are written by their number in the table ("LINE" becomes CmdN 0) and the comment
    // lines come from the catalogue, so both must be loaded before anything is recorded.
    cmd_load_language_tables();
    // Long, yet within what the reader takes for one line; ScanErrorsNameTheirLine has 4100
    // characters refused.
    const std::string long_text(3000, 'x');
    // The values run from -7 to 118993 and no two are alike, so a value lost or moved shows up.
    std::vector<int> many(120);
    for (int i = 0; i < 120; i++) many[i] = i * 1000 - 7;
    // Has no finite decimal or binary form, so it comes back equal only if enough digits were
    // written.
    const double third = -1.0 / 3;

    // The parts of a dialog answer: its text, then two fields.
    std::string parts;
    // Appends the raw four bytes of a number, the way the parts of an answer are stored.
    auto word = [&parts](int32_t v) { parts.append((const char*)&v, 4); };
    // A part begins with its own length, counting the length word: 4 bytes for it and 6 for
    // "Title" with its closing zero make 10.
    word(5 + 5), parts.append("Title", 6);
    // A text field has three words (length, 1 for text, the field's number) before its characters:
    // 12 + 4 for "abc" and its zero is 16, written here as 13 + 3.
    word(13 + 3), word(1), word(2), parts.append("abc", 4);
    // An empty text still has its closing zero, hence 13 bytes. In the file it appears as
    // ">Text;4;;", with one more semicolon where the text would be.
    word(13), word(1), word(4), parts.append("", 1);

    // One round trip: what to record, the lines it must produce and what the reader must make of
    // them.
    struct Case {
        std::function<void()> record;
        // Empty together with a kind other than 0 means the written text is not compared, just
        // read back. With kind 0 an empty string is a real expectation: nothing may be written.
        std::string lines;    // written
        // 0 stands for lines that leave no playback record.
        int kind;             // read back
        // May be null; then the kind and the flag are the whole check.
        std::function<void(const Played&)> check;
    };
    std::vector<Case> cases = {
        {[] { ev(1, 1, nullptr, {65}, {}); }, "Char;+;65\r\n", 1,
         [](const Played& p) { EXPECT_EQ(p.words[0], 65); }},
        {[] { ev(2, 0, "a text; with a semicolon", {}, {}); }, "Str;+;a text; with a semicolon\r\n", 2,
         [](const Played& p) { EXPECT_STREQ((const char*)p.data, "a text; with a semicolon"); }},
        {[long_text] { ev(2, 0, long_text.c_str(), {}, {}); }, "Str;+;" + long_text + "\r\n", 2,
         [long_text](const Played& p) { EXPECT_EQ((const char*)p.data, long_text); }},
        {[] {
             // The 16-bit values go in through the fourth argument, which ev leaves null. They
             // read back as int32 words after their count.
             int16_t s[3] = {1, -2, 3};
             mac_record_event(3, 3, nullptr, s, nullptr, nullptr);
         },
         "Short;+;3;1;-2;3\r\n", 3,
         [](const Played& p) { EXPECT_EQ(p.words, (std::vector<int32_t>{3, 1, -2, 3})); }},
        {[many] { ev(4, 130, nullptr, many, {}); }, "", 4,   // cut to 120 values, one long line
         [many](const Played& p) {
             // Word 0 is the count, so 120 values make 121 words and the last value stands at
             // index 120.
             ASSERT_EQ(p.words.size(), 121u);
             EXPECT_EQ(p.words[0], 120);
             EXPECT_EQ(p.words[120], many[119]);
         }},
        {[third] { ev(5, 4, nullptr, {}, {0.1, 1e-300, 2.5, third}); }, "", 5,
         [third](const Played& p) {
             // The count takes bytes 0 to 3, so real number i starts at byte 4 + 8 * i: 4, 12, 20
             // and 28.
             EXPECT_EQ(p.words[0], 4);
             EXPECT_EQ(p.real(4), 0.1);
             EXPECT_EQ(p.real(12), 1e-300);
             EXPECT_EQ(p.real(20), 2.5);
             EXPECT_EQ(p.real(28), third);   // exactly: the shortest text that reads back
         }},
        {[] { ev(6, 0, "c:\\x\\a.dwb", {}, {}); }, "File;+;c:\\x\\a.dwb\r\n", 6,
         [](const Played& p) { EXPECT_STREQ((const char*)p.data, "c:\\x\\a.dwb"); }},
        {[] { ev(7, 0, "walls", {}, {}); }, "Level;+;walls\r\n", 7, nullptr},
        {[] { ev(8, 2, nullptr, {1, 0}, {}); }, "Y-N;+;1\r\n", 8,
         [](const Played& p) { EXPECT_EQ(p.words[0], 1); }},
        {[] { mac_record_command("LINE", -1, 0); },
         std::string("\r\n") + msg_text(MSG(3549)) + " line\r\n\r\nCmdN;+;0\r\n", 9,
         [](const Played& p) { EXPECT_EQ(p.words[0], 2); EXPECT_EQ(p.words[1], 0); }},
        {[] { mac_record_command("!other", -1, 0); },
         std::string("\r\n") + msg_text(MSG(3549)) + " !other\r\n\r\nCmd;+;!other\r\n", 9,
         [](const Played& p) {
             // Word 0 tells how a command was named: 2 for CmdN and 3 for Cmd, 0 for ICmdN and 1
             // for ICmd. After it comes either the number or, from byte 4 on, the name.
             EXPECT_EQ(p.words[0], 3);
             EXPECT_STREQ((const char*)p.data + 4, "!other");
         }},
        {[] { mac_record_command("", 5, 1); },
         std::string("\r\n") + msg_text(MSG(3548)) + " " + cmd_table[5].name + "\r\nICmdN;+;5\r\n", 24,
         [](const Played& p) { EXPECT_EQ(p.words[0], 0); EXPECT_EQ(p.words[1], 5); }},
        {[parts] {
             // The third value is the size of the parts in bytes, 10 + 16 + 13 = 39, and the
             // fourth counts the parts with the title. The line counts fields alone, hence the 2
             // after "Panel;+;".
             int ints[4] = {3, 1, (int)parts.size(), 3};
             mac_record_event(10, 4, parts.data(), nullptr, ints, nullptr);
         },
         "Panel;+;2;3;1;Title\r\n>Text;2;abc\r\n>Text;4;;\r\n", 10,
         [parts](const Played& p) {
             EXPECT_EQ(p.words[0], 3);
             EXPECT_EQ(p.words[1], 1);
             EXPECT_EQ(p.words[2], (int)parts.size());
             EXPECT_EQ(p.words[3], 2);   // parts after the title
             // Four words, 16 bytes, come before the parts, which must return byte for byte,
             // lengths and closing zeros included.
             EXPECT_EQ(std::string((const char*)p.data + 16, parts.size()), parts);
         }},
        {[] { ev(11, 1, nullptr, {3}, {}); }, "Menu;+;3\r\n", 11,
         [](const Played& p) { EXPECT_EQ(p.words[0], 3); }},
        {[] { ev(11, 1, nullptr, {12}, {}); }, "Menu;+;12\r\n", 11,
         [](const Played& p) { EXPECT_EQ(p.words[0], 12); }},
        {[] { ev(12, 0, nullptr, {}, {}); }, "Wt0;+\r\n", 12, nullptr},
        {[] { ev(13, 0, nullptr, {}, {}); }, "Wt;+\r\n", 13, nullptr},
        {[] { ev(14, 0, "lib.bkb", {}, {}); }, "IFile;+;lib.bkb\r\n", 14, nullptr},
        {[] { mac_record_point(10, 20, ' ', 1.5, 2.25); }, "CoordP;+;_;1.5;2.25\r\n", 15,
         [](const Played& p) {
             // The blank letter is written as "_" and stays "_" when read. The screen position 10,
             // 20 is not in the line; the reals follow two words, so they start at bytes 8 and 16.
             EXPECT_EQ(p.words[0], 0);
             EXPECT_EQ(p.words[1], '_');
             EXPECT_EQ(p.real(8), 1.5);
             EXPECT_EQ(p.real(16), 2.25);
         }},
        {[] { ev(16, 0, nullptr, {'L'}, {3, 4}); }, "Ang;+;L;3;4\r\n", 16,
         [](const Played& p) { EXPECT_EQ(p.words[0], 'L'); EXPECT_EQ(p.real(4), 3); }},
        {[] { mac_record_pick(' ', 5, 6); }, "Seg1R;+;_;5;6\r\n", 18,
         [](const Played& p) { EXPECT_EQ(p.words[0], 0); EXPECT_EQ(p.words[1], '_'); }},
        {[] { ev(17, 0, nullptr, {'I'}, {7, 8}); }, "SegR;+;I;7;8\r\n", 17,
         [](const Played& p) { EXPECT_EQ(p.words[1], 'I'); EXPECT_EQ(p.real(16), 8); }},
        {[] { ev(20, 0, nullptr, {1, 15}, {}); }, "ESC;CoordP\r\n", 20,
         [](const Played& p) { EXPECT_EQ(p.words[0], 4); }},
        {[] { ev(20, 0, nullptr, {2, 4}, {}); }, "BS;Int\r\n", 20,
         [](const Played& p) { EXPECT_EQ(p.words[0], 5); }},
        {[] { ev(20, 0, nullptr, {3, 2}, {}); }, "RET;Str\r\n", 20,
         [](const Played& p) { EXPECT_EQ(p.words[0], 6); }},
        {[] { ev(21, 0, nullptr, {2}, {0, 0, 100.5, 50}); }, "Zoom;+;2;0;0;100.5;50\r\n", 21,
         [](const Played& p) { EXPECT_EQ(p.words[0], 2); EXPECT_EQ(p.real(20), 100.5); }},
        {[] { ev(22, 4, nullptr, {}, {1, 2, 3, 4.75}); }, "Region;+;1;2;3;4.75\r\n", 22,
         [](const Played& p) { EXPECT_EQ(p.real(24), 4.75); }},
        {[] { ev(23, 0, "sym", {1, 1, 7}, {}); }, "Glib;+;S;sym;7\r\n", 23,
         [](const Played& p) {
             // With "S" the record is 1, the number 7 and the name from byte 8 on. The line with
             // zeros in the next case reads back as -1.
             EXPECT_EQ(p.words[0], 1); EXPECT_EQ(p.words[1], 7);
             EXPECT_STREQ((const char*)p.data + 8, "sym");
         }},
        {[] { ev(23, 0, "", {0, 0, 0}, {}); }, "Glib;+;0;0;0\r\n", 23,
         [](const Played& p) { EXPECT_EQ(p.words[0], -1); }},
        {[] { ev(32, 0, nullptr, {3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.5}); },
         "Transf;+;3;1;2;3;4;5;6;7;8;9;10;11;0.5\r\n", 32,
         [](const Played& p) { EXPECT_EQ(p.words[0], 3); EXPECT_EQ(p.real(4 + 88), 0.5); }},
        // Written only: a comment, and keys that ended by a switch.
        {[] { mac_record_note("a note", "", ""); }, "#  a note\r\n", 0, nullptr},
        {[] { ev(20, 0, nullptr, {4, 15}, {}); }, "", 0, nullptr},
    };

    for (size_t i = 0; i < cases.size(); i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        std::string text = recorded_text(c.record);
        std::string body = body_of(text);
        // Guards the subtraction below: size() is unsigned, and a body shorter than four
        // characters would wrap round to a huge position.
        ASSERT_GE(body.size(), 4u);
        EXPECT_EQ(body.substr(body.size() - 4), "\r\n\r\n");   // two more line ends
        body.resize(body.size() - 4);
        // Lets a case with a kind but no lines skip the comparison, while a case that expects
        // nothing written is still compared with the empty string.
        if (!c.lines.empty() || !c.kind) {
            EXPECT_EQ(body, c.lines);
        }
        // The whole text is parsed, header included, which also shows that the comment lines and
        // empty lines leave no records.
        ASSERT_EQ(parse(text), 0) << text;
        std::vector<Played> back = played_records();
        if (!c.kind) {
            EXPECT_TRUE(back.empty());
            continue;
        }
        // Stops the test here on a wrong count, as back[0] must exist for the checks below.
        ASSERT_EQ(back.size(), 1u) << text;
        EXPECT_EQ(back[0].kind, c.kind);
        // Holds for key lines such as "ESC;CoordP" too, which carry no flag of their own.
        EXPECT_EQ(back[0].flag, 1);
        if (c.check) c.check(back[0]);
    }
    // The records in back point into this buffer, so it is freed after the last check.
    mac_buf_free();
}

TEST(MacroFile, TheHeaderAndStartValuesLeadTheFile)
{
    cmd_load_language_tables();
    // The event has its whole numbers and reals in separate lists, but the line mixes them: the
    // two steps, 2.5 and 5, stand between the aperture 4 and the area 800 by 600.
    std::string text = recorded_text([] { ev(19, 0, nullptr, {7, 1, 0, 4, 800, 600}, {2.5, 5}); });
    std::string expected = std::string(msg_text(MSG(3546))) + " demo.mcr\r\n\r\n" + msg_text(MSG(3547)) +
                           "\r\nSet;7;1;0;4;2.5;5;800;600\r\n\r\n\r\n\r\n";
    EXPECT_EQ(text, expected);
    // The reader skips lines that begin with "#". Without it the header from the catalogue would
    // be read as a record line.
    EXPECT_EQ(msg_text(MSG(3546))[0], '#');
    MacStartValues start;
    ASSERT_EQ(parse(text, &start), 0);
    EXPECT_TRUE(start.present);
    EXPECT_EQ(start.cursor_mode, 1);
    EXPECT_EQ(start.aperture, 4);
    EXPECT_EQ(start.width, 800);
    EXPECT_EQ(start.height, 600);
    EXPECT_EQ(start.step[0], 2.5);
    // Start values go to the caller's MacStartValues and leave no record for an input to take.
    EXPECT_TRUE(played_records().empty());
    mac_buf_free();
}

TEST(MacroFile, LinesOnlyTheReaderKnowsAndItsFlags)
{
    ASSERT_EQ(parse("CoordR;+;1;2\r\nSegN;+;1\r\nSeg1N;-;2;3;4\r\nPY-N;+;1\r\nDLevel;+;x y\r\n"
                    "ICmd;+;redraw\r\nF4;\r\nF3\r\nStr;no;typed\r\n# comment\r\n   \r\nCoordP;+;_;1.23457;2\r\n"
                    "Panel;+;1;2;0;;\r\n>RText;5;7\r\n"),
              0);
    std::vector<Played> r = played_records();
    // The comment and the line of blanks give nothing, and ">RText" becomes part of its Panel
    // record, so eleven are left.
    ASSERT_EQ(r.size(), 11u);
    // CoordR has 1 in word 0 and no letter, so its reals start at byte 4, whereas those of CoordP
    // start at byte 8.
    EXPECT_EQ(r[0].kind, 15); EXPECT_EQ(r[0].words[0], 1); EXPECT_EQ(r[0].real(4), 1);
    EXPECT_EQ(r[1].kind, 17); EXPECT_EQ(r[1].words[0], 1); EXPECT_EQ(r[1].words[1], 1);
    EXPECT_EQ(r[2].kind, 18); EXPECT_EQ(r[2].flag, 0); EXPECT_EQ(r[2].words[1], 2); EXPECT_EQ(r[2].real(8), 3);
    EXPECT_EQ(r[3].kind, 25); EXPECT_EQ(r[3].words[0], 1);
    EXPECT_EQ(r[4].kind, 26); EXPECT_STREQ((const char*)r[4].data, "x y");
    EXPECT_EQ(r[5].kind, 24); EXPECT_EQ(r[5].words[0], 1); EXPECT_STREQ((const char*)r[5].data + 4, "redraw");
    // Key lines share kind 20 and differ in their code: 4 for ESC, 5 for BS, 6 for RET, 7 for F4
    // and 8 for F3.
    EXPECT_EQ(r[6].kind, 20); EXPECT_EQ(r[6].words[0], 7);
    EXPECT_EQ(r[7].kind, 20); EXPECT_EQ(r[7].words[0], 8);
    EXPECT_EQ(r[8].kind, 2); EXPECT_EQ(r[8].flag, 0);
    EXPECT_EQ(r[9].kind, 15); EXPECT_EQ(r[9].real(8), 1.23457);   // files written with "%g" read as before
    EXPECT_EQ(r[10].kind, 10); EXPECT_EQ(r[10].words[3], 1);
    // The empty title, then the value part {16, 2, ordinal, value}.
    EXPECT_EQ(r[10].words[2], 5 + 16);
    EXPECT_EQ(r[10].words[4], 5);
    int32_t part[4];
    // The value part starts 16 + 5 = 21 bytes into the data, which is not a multiple of four, so
    // it is copied out before being compared.
    memcpy(part, r[10].data + 16 + 5, 16);
    EXPECT_EQ(std::vector<int32_t>(part, part + 4), (std::vector<int32_t>{16, 2, 5, 7}));
    mac_buf_free();
}

TEST(MacroFile, ScanErrorsNameTheirLine)
{
    // One value more than the 127 a line may count. All 128 are really there, so the count is what
    // gets refused and not a missing value.
    std::string values = "Int;+;128";
    for (int i = 0; i < 128; i++) values += ";1";
    const struct {
        std::string text;
        int line;
        int message = 3554;   // what the user is told
    } cases[] = {
        {"Char;+;1\r\n" + values + "\r\n", 2, 3556},         // a count above 127
        {"\r\nStr;+;" + std::string(4100, 'a') + "\r\n", 2},  // a line too long
        {"Str\r\n", 1},                                        // no flag
        {"CoordP;+;_;1\r\n", 1},                               // a missing real
        {"Char;+;x\r\n", 1},                                   // not a number
        {"Panel;+;2;1;0;t\r\n>Text;1;a\r\nStr;+;b\r\n", 3},   // not a field line
        {"Panel;+;1;1;0;t\r\n", 1},                            // the field line missing
        {"Whatever;1;2\r\n", 1},                               // read as start values
        {"Int;+;2;1\r\n", 1},                                  // fewer values than counted
        // Start values the cursor settings cannot hold.
        {"\r\nSet;7;4;0;4;1;1;800;600\r\n", 2},               // no such constraint mode
        {"Set;7;1;2;4;1;1;800;600\r\n", 1},                     // a step flag other than 0 or 1
        {"Set;7;1;0;0;1;1;800;600\r\n", 1},                     // no aperture
        {"Set;7;1;0;4;1;1;0;600\r\n", 1},                       // no drawing area
        {"Set;7;1;0;4;-1;1;800;600\r\n", 1},                    // a negative step
        {"Set;7;1;0;4;1;inf;800;600\r\n", 1},                   // an endless step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(parse(c.text), c.line);
        EXPECT_EQ(mac_parse_failure, c.message);
        // Records read before the bad line are dropped as well: in the first case "Char;+;1" is
        // correct and still does not remain.
        EXPECT_EQ(mac_buf, nullptr);   // nothing stays to play
    }
}

TEST(MacroFile, RealsAreTheShortestTextsThatReadBack)
{
    char t[40];
    const struct {
        double v;
        const char* text;
    } cases[] = {{0, "0"}, {10, "10"}, {0.1, "0.1"}, {-2.5e-7, "-2.5e-07"}, {123456.789, "123456.789"},
                 {1.0 / 3, "0.3333333333333333"}, {1e300, "1e+300"}, {NAN, "0"}};
    for (const auto& c : cases) {
        mac_format_real(c.v, t, sizeof t);
        EXPECT_STREQ(t, c.text);
        // NAN is written as "0", which cannot compare equal to it, so reading back is checked for
        // finite values alone.
        if (std::isfinite(c.v)) {
            EXPECT_EQ(strtod(t, nullptr), c.v);
        }
    }
}

// ------------------------------------------------------------ playing into the inputs

// Answers the dialogs the program shows: Enter into the newest one, count
// times, from another thread.
class DialogAnswers {
public:
    // then: typed into the prompt area once the dialogs are answered.
    explicit DialogAnswers(int count, const char* then = "") : thread_([count, then] {
        // With a count of 0 no dialog is waited for and the thread goes straight on to the typing.
        for (int n = 0; n < count; n++) {
            // Looks from the end of the registry towards slot 1, so the dialog opened last is
            // found first, and tries again about every millisecond, up to 10000 times.
            XDrawableRec* w = nullptr;
            for (int i = 0; i < 10000 && !w; i++) {
                for (int s = win_registry_count - 1; s >= 1 && !w; s--)
                    if (win_registry[s].kind == WIN_KIND_DIALOG) w = win_registry[s].window;
                if (!w) Sleep(1);
            }
            // No dialog came in time: the thread ends without typing, so the join in the
            // destructor still returns.
            if (!w) return;
            Sleep(50);
            // Posted and not sent, so this thread does not wait for the window's own thread to
            // handle the key.
            PostMessageA(w->hwnd, WM_CHAR, '\r', 1);
            // Waits until this dialog has left the registry. Otherwise the next round could find
            // the same window and spend its Enter on it.
            for (int i = 0; i < 5000; i++) {
                bool open = false;
                for (int s = win_registry_count - 1; s >= 1; s--)
                    if (win_registry[s].kind == WIN_KIND_DIALOG && win_registry[s].window == w) open = true;
                if (!open) break;
                Sleep(1);
            }
        }
        // The pointer is captured, not the characters, so the text must outlive the thread; the
        // callers pass literals.
        if (then[0]) {
            Sleep(50);
            ui_type(then);
        }
    }) {}
    // Joining makes the closing brace of a scope wait for the answers. That is why the tests open
    // a block holding both this object and the call that blocks on the dialog.
    ~DialogAnswers() { thread_.join(); }

private:
    // Starts as soon as the object is constructed, so the object must be made before the blocking
    // call and on another thread than the one that shows the dialog.
    std::thread thread_;
};

// Sets up the drawing window for macros and makes sure that neither a playback nor a recording
// passes from one test to the next.
class MacroPlay : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        mac_connect();
        mac_play_ctl(0, nullptr);
        mac_recording = 0;
        // A grid step of 10 in both directions, which the clicked points, such as 40, 50, fall on.
        inp_snap_grid[0] = inp_snap_grid[1] = 10;
    }
    void TearDown() override
    {
        // Playing and recording are stopped while the window of the base fixture still exists; the
        // base is taken down last.
        mac_play_ctl(0, nullptr);
        // A test that fails halfway through a recording leaves it running, and the next test would
        // then record as well.
        if (mac_recording) mac_record_ctl(0, nullptr);
        dlg_macro_source_install();
        ScreenInput::TearDown();
    }
    // Writes the text as a macro file and starts playing it.
    static std::string play(const std::string& name, const std::string& text)
    {
        std::string path = test_dir() + name;
        // Binary mode keeps the line ends as given; in text mode Windows would turn "\r\n" into
        // "\r\r\n".
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_EQ(mac_play_ctl(1, path.c_str()), 1);
        return path;
    }
    static std::string file_text(const std::string& path) { return ui_file_text(path.c_str()); }
};

TEST_F(MacroPlay, StartValuesAreHeldToWhatTheSettingsAccept)
{
    int kept = inp_pick_aperture, kept_setting = cursor_size;
    // Each number is readable but out of range for the settings: the aperture 2000000000 is held
    // to 7, the step 1e300 to 10000 and the step 0 to 0.001. The Str record keeps something left
    // to play.
    play("held.mcr", "Set;7;-2;1;2000000000;1e300;0;1;600\r\nStr;+;x\r\n");
    EXPECT_EQ(inp_pick_aperture, 7);
    EXPECT_EQ(cursor_size, kept_setting);   // the stored setting is not the macro's
    EXPECT_EQ(inp_cursor_mode, -2);
    EXPECT_EQ(inp_step_on, 1);
    EXPECT_EQ(inp_step_xy[0], 10000);
    EXPECT_EQ(inp_step_xy[1], 0.001);
    // Ending the playback is what restores the settings, so the check below has to come after it.
    mac_play_ctl(0, nullptr);
    EXPECT_EQ(inp_pick_aperture, kept);   // the settings before the playback come back
}

TEST_F(MacroPlay, EachRecordAnswersTheInputItWasRecordedFrom)
{
    // The order of creation matters: "SegN;+;1" picks the entity made last, and the two picks
    // further down tell the lines apart by their y, 100 and 200.
    EntityNode* first = line(100, 100, 300, 100);
    EntityNode* newest = line(100, 200, 300, 200);
    (void)first;
    // Records are taken strictly in turn, so their order here is the order of the calls below; a
    // call added or moved needs its record moved too.
    play("answers.mcr",
         "Int;+;2;5;6\r\nDouble;+;1;0.1\r\nStr;+;hello\r\nChar;+;65\r\nWt0;+\r\n"
         "CoordP;+;i;12;34\r\nESC;CoordP\r\nY-N;+;0\r\nMenu;+;2\r\nRegion;+;30;40;1;2\r\n"
         "SegN;+;1\r\nRET;SegR\r\nSeg1R;+;_;150;100\r\nAng;+;L;200;200\r\n");
    // The record counts two values and three are asked for, so the presets show which places were
    // filled.
    int ints[3] = {1, 2, 3};
    prompt_read_int(1, 3, ints);
    EXPECT_EQ(ints[0], 5); EXPECT_EQ(ints[1], 6); EXPECT_EQ(ints[2], 3);   // the third keeps its value
    double real = 0;
    prompt_read_real(1, 1, &real);
    EXPECT_EQ(real, 0.1);
    char text[256] = "default";
    EXPECT_EQ(prompt_read_text(1, text), 1);
    EXPECT_STREQ(text, "hello");
    uint8_t ch = 'x';
    prompt_read_key(0, &ch);
    EXPECT_EQ(ch, 'A');
    prompt_wait_key();
    EXPECT_EQ(sys_go_on, 1);

    double x = 0, y = 0;
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(x, 12); EXPECT_DOUBLE_EQ(y, 34);
    get_point(&x, &y);   // the recorded Esc
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    // The recorded Esc left the break set; it is taken back by hand before the next input is
    // asked.
    inp_break = 0;

    // Preset to yes, so the 0 can only come from the "Y-N;+;0" record.
    uint8_t answer = 1;
    dlg_ask_yes_no(1, &answer, "Question?");
    EXPECT_EQ(answer, 0);
    const char* rows[4] = {"", "one", "two", "three"};   // the title first
    // Row 2 comes back as the character '2', the key a user would press, not as the number.
    EXPECT_EQ(menu_popup_choice(3, 0, rows), '2');

    double world[4];
    int pixels[4];
    inp_get_rectangle(world, pixels, 0, 1, 0, 0, 0);
    EXPECT_EQ(sys_go_on, 1);
    // The record gives the corner 30, 40 first and 1, 2 second; the rectangle comes back with the
    // smaller corner first.
    EXPECT_EQ(world[0], 1); EXPECT_EQ(world[1], 2); EXPECT_EQ(world[2], 30); EXPECT_EQ(world[3], 40);

    // "SegN" 1 selects the newest entity of the drawing; Enter ends.
    inp_select_entities("Select:");
    EXPECT_EQ(ent_selected_count, 1);
    EXPECT_TRUE(newest->state & ENT_SELECTED);
    ent_unselect_repaint();

    uint8_t flag = 1;
    int result = 0;
    double rect[4];
    EntityNode* picked = nullptr;
    inp_pick_entity("Pick:", 0, &flag, &result, rect, &x, &y, &picked);
    EXPECT_EQ(result, 1);
    // The recorded place 150, 100 lies on the lower line, which is found by position although the
    // other line is newer.
    EXPECT_EQ(picked, first);
    EXPECT_EQ(x, 150);

    int side = 0;
    inp_pick_segment_side("Segment:", &side);
    EXPECT_EQ(sys_go_on, 1);
    // The letter L of the Ang record gives the side, and its place 200, 200 the upper line, whose
    // y is checked next.
    EXPECT_EQ(side, INP_SIDE_LEFT);
    EXPECT_EQ(inp_picked_segment[1], 200);
    EXPECT_EQ(mac_playing, 1);   // all records used, the end not met yet
}

TEST_F(MacroPlay, AMinusFlagHandsOneInputToTheUserAndPlayingGoesOn)
{
    play("minus.mcr", "Str;-;recorded\r\nInt;+;1;7\r\n");
    char text[256] = "";
    {
        // The block ends before the checks, so the typing thread is done by then. No dialog is
        // expected, hence the count of 0.
        DialogAnswers user(0, "typed\r");   // once the input waits: the player drains keys typed ahead
        prompt_read_text(0, text);
    }
    EXPECT_STREQ(text, "typed");
    // The record marked "-" is used up although its text is not, and the next input gets the 7
    // from the file again.
    EXPECT_EQ(mac_playing, 1);
    int v = 0;
    prompt_read_int(1, 1, &v);
    EXPECT_EQ(v, 7);
}

TEST_F(MacroPlay, AYesNoAnswerBeforeAPointWaitsForTheNextQuestion)
{
    play("pyn.mcr", "PY-N;+;1\r\nCoordP;+;i;5;5\r\nInt;+;1;2\r\n");
    double x, y;
    // The point passes over the yes/no record in front of it, and the answer is kept for later.
    get_point(&x, &y);
    EXPECT_EQ(x, 5);
    uint8_t answer = 0;
    // The next record is an Int, so the yes can only be the answer kept from before the point; the
    // preset 0 shows that it was set.
    dlg_ask_yes_no(0, &answer, "Question?");
    EXPECT_EQ(answer, 1);
}

TEST_F(MacroPlay, AMenuRowTheMenuDoesNotHaveEndsPlayback)
{
    play("menu.mcr", "Menu;+;3\r\nInt;+;1;9\r\n");
    const char* rows[3] = {"", "one", "two"};
    int got;
    {
        DialogAnswers user(1);   // message 3557; then the user chooses
        // The delay leaves time for the message to be closed first, so that the '2' reaches the
        // menu, which is asked on the drawing window.
        std::thread chooser([] {
            Sleep(1500);
            PostMessageA(drawing_window->hwnd, WM_CHAR, '2', 1);
        });
        got = menu_popup_choice(2, 0, rows);
        chooser.join();
    }
    EXPECT_EQ(got, '2');
    EXPECT_EQ(mac_playing, 0);
}

TEST_F(MacroPlay, ARecordOfAnotherKindEndsPlaybackWithItsMessage)
{
    // The input asks for a whole number while a text is next. The Int after it would fit, but
    // playback ends instead of searching on for it.
    play("other.mcr", "Str;+;text\r\nInt;+;1;9\r\n");
    int v = 4;
    {
        DialogAnswers user(1, "8\r");   // message 3555, then the user types
        prompt_read_int(1, 1, &v);
    }
    EXPECT_EQ(mac_playing, 0);
    EXPECT_EQ(v, 8);   // typed by the user after all
}

TEST_F(MacroPlay, APointOutsideTheViewMovesTheViewToIt)
{
    // Kept for its width, which must not change when the view moves, and for putting the view back
    // at the end.
    ViewWindow before = view_zoom_rect;
    play("far.mcr", "CoordP;+;i;5000;5000\r\n");
    double x, y;
    get_point(&x, &y);
    EXPECT_NEAR(x, 5000, 1); EXPECT_NEAR(y, 5000, 1);
    EXPECT_NEAR((view_zoom_rect.x0 + view_zoom_rect.x1) / 2, 5000, 1e-6);
    EXPECT_NEAR(view_zoom_rect.x1 - view_zoom_rect.x0, before.x1 - before.x0, 1e-6);
    ViewWindow v = before;
    view_set_window(&v);
}

TEST_F(MacroPlay, ALevelChoiceLeavesOtherRecordsToTheLevelDialog)
{
    play("level.mcr", "BS;Panel\r\nDLevel;+;walls\r\n");
    char name[MAC_LINE_MAX + 1] = "";
    // Asking for a level while a step back is next takes nothing: the call returns 0 and leaves
    // sys_go_on set, so the level dialog can open and meet that record itself.
    EXPECT_EQ(mac_next_event(MAC_DLEVEL, name, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(sys_go_on, 1);
    // 5 is the code of the BS key. Seeking leaves the record in place, so mac_take_record has to
    // remove it before the level's name can be reached.
    EXPECT_EQ(mac_seek_kind(MAC_PANEL), 5);   // the step back is still there for the dialog
    mac_take_record();
    // -2 is returned along with the name, as the test expects for a level taken straight from the
    // macro.
    EXPECT_EQ(mac_next_event(MAC_DLEVEL, name, nullptr, nullptr, nullptr), -2);
    EXPECT_STREQ(name, "walls");
}

TEST_F(MacroPlay, CommandsFileNamesAndMessageBoxesTakeTheirRecords)
{
    // From here on, commands that are run are noted in cmd_ran, where the interrupting command is
    // looked for below.
    cmd_record_runs();
    std::string long_name(300, 'n');
    play("cmds.mcr", "CmdN;+;4\r\nCmd;+;" + long_name + "\r\nICmdN;+;224\r\nInt;+;1;3\r\nWt;+\r\n"
                     "File;+;c:\\d\\a.dwb\r\nInt;+;1;4\r\n");
    // Eight bytes longer than the command loop's own buffer, so that writing past CMD_TEXT_SIZE
    // would show in the tail.
    char text[CMD_TEXT_SIZE + 8] = "x";
    int ints[4] = {-1, 0, 0, 0};
    EXPECT_EQ(mac_next_event(MAC_CMD, text, nullptr, ints, nullptr), 1);
    EXPECT_EQ(ints[0], 4);
    EXPECT_STREQ(text, "");
    // Fills the tail with a known letter; the last byte must still be 'z' after the cut name was
    // copied in.
    memset(text, 'z', sizeof text);
    EXPECT_EQ(mac_next_event(MAC_CMD, text, nullptr, ints, nullptr), 1);
    // A command given by name has -1 for its number, while the one given by number above has an
    // empty text.
    EXPECT_EQ(ints[0], -1);
    EXPECT_EQ(strlen(text), (size_t)CMD_TEXT_SIZE - 1);   // cut to the loop's buffer
    EXPECT_EQ(text[CMD_TEXT_SIZE + 7], 'z');
    // The interrupting command runs while the number input asks.
    cmd_ran.clear();
    int v = 0;
    prompt_read_int(1, 1, &v);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(cmd_ran, std::vector<int>{224});
    // The Wt record answers the message box. No thread stands by to close it, so the call would
    // hang if it waited.
    dlg_message("Shown without waiting", 0);
    EXPECT_EQ(mac_playing, 1);
    char path[256] = "";
    EXPECT_EQ(dlg_file_select(0, path, "File:"), 1);
    EXPECT_STREQ(path, "c:\\d\\a.dwb");
}

TEST_F(MacroPlay, ADialogAnswerIsRecordedAndPlayedBackThroughTheFile)
{
    DialogForm* f = dlg_new("Played");
    int check = dlg_add_button(&f, 1, "", "box", 0, 0, 0, 0, 0, -1);               // active 1
    int field = dlg_add_field(&f, "Name", "typed; text", 10, 0, 0, 0, 0, -1);      // active 2
    std::string path = test_dir() + "panel.mcr";
    ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
    // The answer is the check box with value 1. The state of the text field is recorded along with
    // it, though it was not the item chosen.
    dlg_record_answer(f, check, 1, "");
    ASSERT_EQ(mac_record_ctl(0, nullptr), 1);
    std::string t = file_text(path);
    // One field line follows, the chosen item is active number 1 and its value is 1, then comes an
    // empty text. The semicolon inside "typed; text" does not end the field.
    EXPECT_NE(t.find("Panel;+;1;1;1;;\r\n>Text;2;typed; text\r\n"), std::string::npos) << t;

    // Both items are changed after the recording, so the checks below pass only if playing puts
    // the recorded state back.
    snprintf(reinterpret_cast<DlgField*>(dlg_item_at(f, field))->text, 256, "%s", "other");
    dlg_item_at(f, check)->flags &= ~DLG_F_CHECKED;
    ASSERT_EQ(mac_play_ctl(1, path.c_str()), 1);
    int item = -1, value = -1;
    char text[DLG_TEXT_SIZE];
    EXPECT_EQ(dlg_play_answer(f, &item, &value, text), 1);
    EXPECT_EQ(item, check);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(dlg_item_at(f, check)->flags & DLG_F_CHECKED);
    EXPECT_STREQ(reinterpret_cast<DlgField*>(dlg_item_at(f, field))->text, "typed; text");
    free(f);
}

// ------------------------------------------------------------ recording

TEST_F(MacroPlay, RecordedInputsPlayBackToTheSameAnswers)
{
    std::string path = test_dir() + "rec.mcr";
    // A file left by an earlier run could otherwise satisfy the searches below.
    remove(path.c_str());
    ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
    // Typed numbers and a text, a click, a typed point letter and Esc.
    double v[2] = {0, 0};
    // Typed ahead: the keys wait in the queue until the prompt on the next line reads them.
    ui_type("1.25,2\r");
    prompt_read_real(1, 2, v);
    char text[256] = "";
    ui_type("name\r");
    prompt_read_text(0, text);
    double x, y;
    click(40, 50);
    get_point(&x, &y);
    key(27);
    get_point(&x, &y);
    // The recorded Esc set the break; it is cleared so that the recording can be closed and played
    // from a clean state.
    inp_break = 0, sys_go_on = 1;
    // Ending the recording writes the file, so its text is read after this call.
    ASSERT_EQ(mac_record_ctl(0, nullptr), 1);
    std::string t = file_text(path);
    EXPECT_NE(t.find("Double;+;2;1.25;2\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Str;+;name\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("CoordP;+;i;40;50\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("ESC;CoordP\r\n"), std::string::npos) << t;
    // The prompt of the input is noted as a comment, which the reader skips when the file is
    // played.
    EXPECT_NE(t.find("#  Point:\r\n"), std::string::npos) << t;

    ASSERT_EQ(mac_play_ctl(1, path.c_str()), 1);
    // Presets that differ from the recorded values, so numbers left untouched would be noticed.
    double w[2] = {9, 9};
    prompt_read_real(1, 2, w);
    EXPECT_EQ(w[0], 1.25); EXPECT_EQ(w[1], 2);
    char back[256] = "";
    prompt_read_text(0, back);
    EXPECT_STREQ(back, "name");
    get_point(&x, &y);
    EXPECT_EQ(x, 40); EXPECT_EQ(y, 50);
    get_point(&x, &y);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(MacroPlay, DraggedClicksAreRecordedAsTheLastOne)
{
    std::string path = test_dir() + "drag.mcr";
    ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
    // While this is set, a new point takes the place of the one before it: of the three points, 3,
    // 3 remains.
    inp_drag_input = 1;
    mac_record_point(1, 1, 'i', 1, 1);
    mac_record_point(2, 2, 'i', 2, 2);
    mac_record_point(3, 3, 'i', 3, 3);
    inp_drag_input = 0;
    // A record of another kind after the drag, to show that the last point is kept and stands
    // before it.
    mac_record_command("line", -1, 0);
    ASSERT_EQ(mac_record_ctl(0, nullptr), 1);
    std::string t = file_text(path);
    EXPECT_EQ(t.find("CoordP;+;i;1;1"), std::string::npos) << t;
    EXPECT_EQ(t.find("CoordP;+;i;2;2"), std::string::npos) << t;
    size_t last = t.find("CoordP;+;i;3;3");
    EXPECT_NE(last, std::string::npos) << t;
    EXPECT_LT(last, t.find("CmdN;+;0"));
}

// A macro recorded again over an old one whose file cannot be put in place
// keeps the old macro whole (and says so); written whole it replaces it.
TEST_F(MacroPlay, AMacroRecordedAgainKeepsTheOldOneWhenItsWriteFails)
{
    std::string path = test_dir() + "again.mcr";
    const std::string old = "CmdN;+;12\r\n\r\n\r\n";
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        // The old macro is written anew in each pass, so the second pass does not depend on how
        // the first one ended.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(old.data(), 1, old.size(), f);
        fclose(f);
        ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
        mac_record_command("line", -1, 0);
        if (fails) {
            // Makes the step that puts the new file in place fail. It is set after the recording
            // has started, so it affects the closing write.
            file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
            DialogAnswers user(1);   // the message that it was not written
            EXPECT_EQ(mac_record_ctl(0, nullptr), 0);
        } else {
            EXPECT_EQ(mac_record_ctl(0, nullptr), 1);
        }
        // Reset in both passes; left set, it would make later files fail as well.
        file_safe_test_fail = 0;
        // One comparison serves both passes: the file must equal the old text when the write
        // failed and must differ from it when it succeeded.
        EXPECT_EQ(file_text(path) == old, fails) << file_text(path);
    }
}

TEST_F(MacroPlay, TwoEscPressesEndTheFileBeforeTheFirst)
{
    std::string path = test_dir() + "esc.mcr";
    ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
    int v = 0;
    ui_type("3\r");
    prompt_read_int(1, 1, &v);
    // Esc ends a number input (recorded as ESC;Int), a second Esc asks;
    // yes ends the recording.
    key(27);
    // The first Esc ends this input and is recorded; recording goes on, and the Esc after it
    // brings up the question.
    prompt_read_int(1, 1, &v);
    {
        DialogAnswers user(1);   // message 3553, preset yes
        key(27);
        prompt_read_int(1, 1, &v);
    }
    EXPECT_EQ(mac_recording, 0);
    std::string t = file_text(path);
    size_t last = t.rfind("Int;+;1;3\r\n");
    ASSERT_NE(last, std::string::npos) << t;
    // Neither Esc is in the file: after the last number come just the two line ends that close a
    // macro.
    EXPECT_EQ(t.substr(last), "Int;+;1;3\r\n\r\n\r\n") << t;
}

TEST_F(MacroPlay, TooLongADialogAnswerEndsTheRecordingKeepingWhatCameBefore)
{
    std::string path = test_dir() + "long.mcr";
    ASSERT_EQ(mac_record_ctl(1, path.c_str()), 1);
    // A record that fits, made first, to show that it is kept when the next one is refused.
    ev(8, 2, nullptr, {1, 1}, {});
    // Just the size matters here; the contents are not valid parts, as the record is refused for
    // its length.
    std::string parts(MAC_PARTS_REFUSED, 'a');
    int ints[4] = {1, 0, (int)parts.size(), 1};
    {
        DialogAnswers user(1);   // message 3551
        mac_record_event(10, 4, parts.data(), nullptr, ints, nullptr);
    }
    EXPECT_EQ(mac_recording, 0);
    std::string t = file_text(path);
    EXPECT_NE(t.find("Y-N;+;1\r\n\r\n\r\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("Panel"), std::string::npos);
}

TEST_F(MacroPlay, TheBangCommandsPlayWithTheirPacing)
{
    std::string dir = test_dir();
    // Used for writing the file; the playback it starts is stopped at once so that each command
    // below begins its own.
    play("pace.mcr", "Int;+;1;1\r\n");
    mac_play_ctl(0, nullptr);
    const struct {
        const char* prefix;
        int pause, step;
    } cases[] = {{"!", 0, 0}, {"!3!", 3, 0}, {"!!", 1, 0}, {"!$", 0, 1}};
    for (const auto& c : cases) {
        // The name is given without ".mcr", which mac_run_command adds. "!3!" followed by the name
        // means a pause of 3 seconds, "!!" a pause of 1, and "!$" stepping.
        std::string command = std::string(c.prefix) + dir + "pace";
        mac_run_command(command.c_str());
        EXPECT_EQ(mac_playing, 1) << command;
        EXPECT_EQ(mac_pause_secs, c.pause) << command;
        EXPECT_EQ(mac_step_mode, c.step) << command;
        EXPECT_STREQ(cmd_last_text, command.c_str());
        mac_play_ctl(0, nullptr);
    }
    {
        DialogAnswers user(1);   // message 1472
        mac_run_command("!no_such_macro");
    }
    EXPECT_EQ(mac_playing, 0);
}

// A translated catalogue whose text asks for other values than the program
// passes: the macro's error is still shown, without the text's conversions
// (nothing is read or written through them), and the refusal is logged.
TEST_F(MacroPlay, AMessageTextAskingForOtherValuesIsShownWithoutThem)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    std::string shipped = std::string(bin ? bin : ".") + "/lang/estr.en";
    std::string text = file_text(shipped);
    // Message n is the file's line n, counted from 0.
    size_t at = 0;
    for (int n = 0; n < 3554 && at != std::string::npos; n++) at = text.find('\n', at) + 1;
    ASSERT_NE(at, std::string::npos);
    size_t end = text.find('\r', at);
    ASSERT_NE(end, std::string::npos);
    // Makes sure the right message was found before it is overwritten; a shift in the catalogue
    // would otherwise spoil some other text.
    ASSERT_EQ(text.substr(at, 10), "Macro file") << text.substr(at, 40);
    // Replaced up to the line end and not beyond, so the messages after it keep their numbers.
    text.replace(at, end - at, "%s%s%s%n");
    std::string broken = test_dir() + "estr_bad.en";
    FILE* f = fopen(broken.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    ASSERT_EQ(msg_load_file(broken.c_str()), 0);
    EXPECT_STREQ(msg_text(3554), "%s%s%s%n");

    // The log may already hold entries from before, so its length is kept and only what is added
    // is searched.
    size_t before = ui_log_text().size();
    {
        DialogAnswers user(1);   // the macro's error
        std::string path = test_dir() + "broken.mcr";
        f = fopen(path.c_str(), "wb");
        fputs("Char;+;x\r\n", f);
        fclose(f);
        EXPECT_EQ(mac_play_ctl(1, path.c_str()), 0);
    }
    std::string log = ui_log_text().substr(before);
    // The shipped catalogue comes back before the remaining checks, since a failure there must not
    // leave the changed text to later tests.
    ASSERT_EQ(msg_load_file(shipped.c_str()), 0);
    EXPECT_EQ(mac_playing, 0);
    EXPECT_NE(log.find("%s%s%s%n"), std::string::npos) << log;
    char shown[200];
    // The text asks for four values and one number is passed, so the result is 0. The conversions
    // are left out and the number follows after a space, which gives " 1".
    EXPECT_EQ(msg_format_text(shown, sizeof shown, "%s%s%s%n", "d", 1), 0);
    EXPECT_STREQ(shown, " 1");
}

// A line counting more values than the reader takes is told as such, with its
// line, and the macro does not play; the program goes on.
TEST_F(MacroPlay, ALineOfTooManyValuesIsToldAndNothingPlays)
{
    std::string path = test_dir() + "many.mcr";
    std::string values = "Double;+;128";
    for (int i = 0; i < 128; i++) values += ";1.5";
    FILE* f = fopen(path.c_str(), "wb");
    fprintf(f, "Char;+;1\r\n%s\r\n", values.c_str());
    fclose(f);
    // The user reads the message box and closes it with Enter.
    std::string shown;
    // The box blocks the main thread, so a second one reads it. The texts are collected before
    // Enter is posted, while the form is still open.
    std::thread user([&shown] {
        XDrawableRec* w = wait_dialogs(1);
        DialogForm* form = newest_form();
        // Without a form the loop does not run, shown stays empty and the last check reports it.
        for (DialogItem* it = form ? dlg_first_item(form) : nullptr; it; it = dlg_next_item(form, it)) {
            if (it->kind == 1) shown += ((DlgLabel*)it)->text, shown += "\n";
            if (it->kind == 2) shown += ((DlgText*)it)->line1, shown += ((DlgText*)it)->line2, shown += "\n";
        }
        post_char(w, '\r');
    });
    EXPECT_EQ(mac_play_ctl(1, path.c_str()), 0);
    // shown is written by the other thread, so it is read only after the join.
    user.join();
    EXPECT_EQ(mac_playing, 0);
    char told[200];
    // The 2 is the line number: the counted values stand on the second line, after "Char;+;1".
    msg_format(told, sizeof told, MSG(3556), "d", 2);
    EXPECT_NE(std::string(told).find("more than 127 values"), std::string::npos) << told;
    EXPECT_NE(shown.find("more than 127 values"), std::string::npos) << shown;
}

}   // namespace

// The input switch played as an interrupting command ends a point input, a
// selection and a pick as the switch key does: the switch is taken, and
// neither a break nor a pending key is left for the next input to meet.
TEST_F(MacroPlay, ASwitchPlayedDuringAnInputEndsItWithoutABreak)
{
    line(100, 100, 300, 100);
    // Stands in for the command loop: the played number 221 does something only if it is the
    // number of "switch" in the command table.
    cmd_host.run = [](int number) {
        if (number == cmd_number("switch")) cmd_input_switch();
    };
    // Three kinds of input that wait on the drawing, each run with the same macro. The names are
    // there to tell which one failed.
    const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
        {"point", [] {
             double x = 0, y = 0;
             get_point(&x, &y);
         }},
        {"selection", [] { inp_select_entities("Select:"); }},
        {"pick", [] {
             uint8_t flag = 1;
             int result = 0;
             double rect[4], x = 0, y = 0;
             EntityNode* picked = nullptr;
             inp_pick_entity("Pick:", 0, &flag, &result, rect, &x, &y, &picked);
         }},
    };
    for (const auto& input : inputs) {
        play("switch.mcr", "ICmdN;+;221\r\nInt;+;1;7\r\n");
        // Allowed for the length of the input alone and taken back right after it, before the
        // checks.
        inp_switch_allowed = 1;
        inp_switch_hit = 0;
        inp_break = inp_back = inp_pending_key = 0;
        input.second();
        inp_switch_allowed = 0;
        EXPECT_EQ(sys_go_on, 0) << input.first;
        EXPECT_EQ(inp_switch_hit, 1) << input.first;
        EXPECT_EQ(inp_break, 0) << input.first;
        EXPECT_EQ(inp_back, 0) << input.first;
        EXPECT_EQ(inp_pending_key, 0) << input.first;
        // The next input takes the next record.
        inp_switch_hit = 0;
        sys_go_on = 1;
        int v = 0;
        prompt_read_int(1, 1, &v);
        // The 7 shows that the ended input took the switch record and left the Int record alone.
        EXPECT_EQ(v, 7) << input.first;
        // Undoes any selection before the next kind of input starts.
        ent_unselect_repaint();
    }
}

// The prompt line shows at most 78 characters of a message: the way to end a
// recording stands before the macro file's path, which may be long.
TEST(MacroFile, TheRecordingPromptSaysHowToEndItBeforeThePath)
{
    const std::string path = "C:\\check\\work\\main\\build\\image\\quorlin\\macros\\a_longer_name.mcr";
    char text[400];
    msg_format(text, sizeof text, MSG(1471), "s*", path.c_str());
    // Cut to the width of the prompt line, so the check sees what a user would see even though the
    // whole text is longer.
    const std::string shown = std::string(text).substr(0, 78);
    EXPECT_NE(shown.find("command macro ends it"), std::string::npos) << shown;
}
