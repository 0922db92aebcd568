#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "ui/inp_state.h"
#include "ui/xlayer/xlayer.h"

static int code_of(intptr_t symbol, int state = 0)
{
    XEventRec e = {};
    e.word[0] = X_KEY_PRESS;
    e.word[5] = symbol;
    return inp_translate_key(&e, 0, state);
}

TEST(InputKeys, KeyEventsGiveTheProgramsCodes)
{
    const int shift = X_SHIFT_MASK, ctrl = X_CONTROL_MASK;
    struct Case { intptr_t symbol; int state; int code; } cases[] = {
        {'a', ctrl, 1},      {'A', ctrl, 1},      {'z', ctrl, 26},     {'a', 0, 'a'},
        {'1', ctrl, '1'},    {12, ctrl, 12},       // the character Ctrl+L already gives
        {0xFFC9, 0, 127},    {0xFF08, ctrl, 127},  {127, 0, 127},       // F12, Ctrl+Backspace
        {0xFF08, 0, 8},      {0xFFFF, 0, 211},     // Delete is no step back
        {0xFFBE, 0, 187},    {0xFFC7, 0, 196},     {0xFFBE, shift, 212}, {0xFFCA, 0, 212},  // F13
        {0xFFC7, shift, 221},
        {0xFFBE, ctrl, 195}, {0xFFBF, ctrl, 220},  {0xFFC0, ctrl, 196}, {0xFFC1, ctrl, 221},
        {0xFFC2, ctrl, 199}, {0xFFC5, ctrl, 210},  {0xFFC6, ctrl, 195},  // Ctrl+F9 stays F9
        {0xFF50, 0, 199},    {0xFF51, 0, 203},     {0xFF56, 0, 208},    {0xFF55, 0, 209},
        {0xFFE1, 0, 0},      {0xFFE3, ctrl, 0},    {0xFFE9, 0, 0},       // Shift, Control, Alt
        {0x1008FF11, 0, 0},                                               // a multimedia key
        {0xFF0D, 0, 13},     {0xFFAA, 0, 42},      {0xFFB0, 0, 48},     // keypad * and 0
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(c.symbol, c.state), c.code) << std::hex << c.symbol;
}

TEST(InputKeys, NationalLettersAndTheThirdLanguage)
{
    // With the output code page the code is the letter's place in the table.
    uint8_t kept[256];
    for (int i = 0; i < 256; i++) kept[i] = cp_output_table[i];
    uint8_t kept_active = cp_output_active;
    cp_output_table[130] = 233;
    cp_output_active = 1;
    EXPECT_EQ(code_of(233), 130);
    EXPECT_EQ(code_of(200), 200);   // not in the table: itself
    cp_output_active = 0;
    EXPECT_EQ(code_of(233), 233);
    for (int i = 0; i < 256; i++) cp_output_table[i] = kept[i];
    cp_output_active = kept_active;

    int kept_lang = sys_lang;
    sys_lang = 2;
    EXPECT_EQ(code_of(173), 126);
    sys_lang = 1;
    EXPECT_EQ(code_of(173), 173);
    sys_lang = kept_lang;
}

TEST(InputKeys, TextKeys)
{
    for (int code : {32, (int)'a', 126, 128, 185}) EXPECT_EQ(inp_is_text_key(code), 1) << code;
    for (int code : {0, 8, 13, 27, 31, 127, 186, 187, 196, 199, 203, 207, 210, 211, 212, 221, 255})
        EXPECT_EQ(inp_is_text_key(code), 0) << code;
}

// A Cyrillic letter typed on a Cyrillic layout comes as its Unicode key
// symbol: with the Cyrillic font as the text font it is that font's letter
// (code page 866), also past the national letters, which are then text.
TEST(InputKeys, CyrillicLettersInTheCyrillicFont)
{
    char kept_names[SCR_FONT_COUNT][SCR_FONT_NAME_SIZE];
    memcpy(kept_names, scr_font_names, sizeof kept_names);
    int32_t kept_font = drw_header[DRW_HDR_TEXT_FONT];
    snprintf(scr_font_names[5], sizeof scr_font_names[5], "azbuka");
    snprintf(scr_font_names[0], sizeof scr_font_names[0], "block");
    drw_header[DRW_HDR_TEXT_FONT] = 6;
    struct Case { unsigned letter; int code; } cases[] = {
        {0x041F, 143}, {0x0410, 128}, {0x042F, 159},   // Pe, A, Ya
        {0x0430, 160}, {0x043F, 175},                  // a, pe
        {0x0440, 224}, {0x0442, 226}, {0x044F, 239},   // er, te, ya
        {0x0401, 240}, {0x0451, 241},                  // Yo, yo
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(X_KEY_UNICODE + c.letter), c.code) << std::hex << c.letter;
    EXPECT_EQ(code_of('a'), 'a');
    EXPECT_TRUE(inp_is_text_key(224));
    EXPECT_TRUE(inp_is_text_key(241));
    EXPECT_FALSE(inp_is_text_key(242));
    EXPECT_FALSE(inp_is_text_key(186));
    EXPECT_FALSE(inp_is_text_key(187));
    // Another font has no Cyrillic letters: the key is what the code page
    // makes of it, and 224 stays no text key.
    drw_header[DRW_HDR_TEXT_FONT] = 1;
    EXPECT_EQ(code_of(X_KEY_UNICODE + 0x041F), '?');
    EXPECT_FALSE(inp_is_text_key(224));
    EXPECT_TRUE(inp_is_text_key(185));
    drw_header[DRW_HDR_TEXT_FONT] = kept_font;
    memcpy(scr_font_names, kept_names, sizeof kept_names);
}
