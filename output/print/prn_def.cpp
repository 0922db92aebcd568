// Printer definition files: the reader, the option bytes, the geometry of
// the chosen options, the control strings of the codes and their escapes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "core/sys_start.h"
#include "output/print/prn.h"
#include "output/print/prn_text.h"

// Turns the text of a printer definition into a flat array of items, converts the user's picks to
// and from option bytes, and derives the dot geometry and the control strings from both. Items
// refer to one another by their index in def->items, so option bytes have meaning only beside the
// definition they were made for. Geometry and control strings take the same path:
// prn_options_decode gives the list of picks and in_force tells which items count. Control strings
// stay text with backslash escapes until prn_send_control decodes and writes them.
int prn_def_parse(const char* text, size_t length, PrnDefinition* def)
{
    *def = PrnDefinition{};
    PrnLines lines(text, length);
    std::string line;
    std::vector<PrnDefItem> items;
    int32_t sections = 0, group = 0;
    size_t pos = 0;
    bool ok = lines.next(&line) && prn_field_int(line, &pos, &sections);
    for (int32_t s = 0; ok && s < sections; s++) {
        int32_t code = 0, count = 0;
        pos = 0;
        ok = lines.next(&line) && prn_field_int(line, &pos, &code) && prn_field_int(line, &pos, &count);
        if (!ok) break;
        // Section code 0 holds the paper record, one line of nine values, and adds no items. A
        // value that fails to read clears ok, which ends the section loop at its next test.
        if (code == 0) {
            pos = 0;
            ok = lines.next(&line) && prn_field_real(line, &pos, &def->paper_w) &&
                 prn_field_real(line, &pos, &def->paper_h) && prn_field_int(line, &pos, &def->dpi_x) &&
                 prn_field_int(line, &pos, &def->dpi_y) && prn_field_real(line, &pos, &def->margin_h1) &&
                 prn_field_real(line, &pos, &def->margin_h2) && prn_field_real(line, &pos, &def->margin_v1) &&
                 prn_field_real(line, &pos, &def->margin_v2) && prn_field_int(line, &pos, &def->pen_flag);
            continue;
        }
        // The group number runs on across sections and is not reset, so the last group of one
        // section and the first of the next stay distinct. group_first and the options dialog find
        // the edges of a group by comparing neighbours.
        for (int32_t g = 0; ok && g < count; g++, group++) {
            int32_t type = 0, n = 0;
            pos = 0;
            ok = lines.next(&line) && prn_field_int(line, &pos, &type) && prn_field_int(line, &pos, &n) && n >= 0;
            if (!ok) break;
            std::string title = prn_field_rest(line, pos);
            for (int32_t k = 0; ok && k < n; k++) {
                PrnDefItem it{};
                it.code = code;
                it.type = type;
                it.group = group;
                prn_put_text(it.group_title, title);
                pos = 0;
                ok = lines.next(&line) && prn_field_int(line, &pos, &it.kind) &&
                     prn_field_real(line, &pos, &it.x_value) && prn_field_real(line, &pos, &it.y_value);
                if (!ok) break;
                prn_put_text(it.label, prn_field_rest(line, pos));
                // An item takes two lines: the numbers with the label, then the template, which is
                // kept as the whole line.
                ok = lines.next(&line);
                if (!ok) break;
                prn_put_text(it.templ, line);
                // Items gather in a vector first, so a failure further down leaves no allocated
                // array behind.
                items.push_back(it);
            }
        }
    }
    // A failure discards everything, even a paper record that was read correctly, and the caller
    // gets an empty definition.
    if (!ok) {
        fputs("Error in printer definition file.\n", stderr);
        sys_log("Error in printer definition file.\n");
        *def = PrnDefinition{};
        return 0;
    }
    if (!items.empty()) {
        // The array comes from malloc because prn_def_free releases it with free. The byte copy
        // needs PrnDefItem to stay a plain type without owning members such as std::string.
        def->items = (PrnDefItem*)malloc(items.size() * sizeof(PrnDefItem));
        // item_count is still 0 here, so loops over the items do not touch the null pointer.
        if (!def->items) return 0;
        memcpy(def->items, items.data(), items.size() * sizeof(PrnDefItem));
    }
    // A definition without items is valid: the pointer stays null and the count is 0.
    def->item_count = (int32_t)items.size();
    return 1;
}

int prn_def_read(int fd, PrnDefinition* def)
{
    std::string text;
    if (fd < 0 || !prn_read_all(fd, &text, -1)) {
        *def = PrnDefinition{};
        sys_log("Error in printer definition file.\n");
        return 0;
    }
    return prn_def_parse(text.data(), text.size(), def);
}

void prn_def_free(PrnDefinition* def)
{
    // The reset that follows clears the pointer, so a second call passes null to free, which does
    // nothing.
    free(def->items);
    *def = PrnDefinition{};
}

// ---- option bytes ------------------------------------------------------------

// The first item of the group of item i.
static int group_first(const PrnDefinition* def, int i)
{
    while (i > 0 && def->items[i - 1].group == def->items[i].group) i--;
    // Works because the parser stores the items of a group side by side. With group numbers 0, 0,
    // 1, 1, 1 item 4 leads back to item 2.
    return i;
}

// An entry is a 16-bit item index, low byte first, followed by data whose form depends on the
// item's type: a state byte, a 16-bit chosen index or a zero-terminated text. The bytes 03 00 01
// with a switch at index 3 give item 3 with state 1. Bytes that do not fit the definition give an
// empty list, not the defaults.
std::vector<PrnOption> prn_options_decode(const uint8_t* bytes, int32_t length, const PrnDefinition* def)
{
    std::vector<PrnOption> list;
    if (!bytes || length <= 0) {
        // Without bytes the defaults apply: switches off, the first item of a choice group chosen,
        // and a text equal to its label. A choice group has one entry, filed under its first item.
        for (int i = 0; i < def->item_count; i++) {
            const PrnDefItem& it = def->items[i];
            if (it.type == PRN_ITEM_SWITCH) list.push_back({i, 0, -1, ""});
            else if (it.type == PRN_ITEM_CHOICE && group_first(def, i) == i) list.push_back({i, -1, i, ""});
            else if (it.type == PRN_ITEM_TEXT) list.push_back({i, -1, -1, it.label});
        }
        return list;
    }
    int32_t p = 0;
    while (p < length) {
        if (p + 2 > length) return {};
        int index = bytes[p] | bytes[p + 1] << 8;
        p += 2;
        // The index is built from two unsigned bytes and cannot be negative, so the upper limit is
        // the one to test.
        if (index >= def->item_count) return {};
        PrnOption o{index, -1, -1, ""};
        switch (def->items[index].type) {
        case PRN_ITEM_SWITCH:
            if (p + 1 > length) return {};
            o.state = bytes[p++];
            break;
        case PRN_ITEM_CHOICE:
            if (p + 2 > length) return {};
            // The chosen index is taken as read, so code that uses it to reach an item has to
            // check its range first.
            o.chosen = bytes[p] | bytes[p + 1] << 8;
            p += 2;
            break;
        case PRN_ITEM_TEXT: {
            int32_t e = p;
            while (e < length && bytes[e]) e++;
            if (e >= length) return {};   // a text without its end
            o.text.assign((const char*)bytes + p, (size_t)(e - p));
            p = e + 1;
            break;
        }
        // Fixed items offer nothing to pick and have no entry, so an index that leads to one
        // rejects the bytes.
        default:
            return {};
        }
        list.push_back(o);
    }
    return list;
}

std::vector<uint8_t> prn_options_encode(const std::vector<PrnOption>& list, const PrnDefinition* def)
{
    std::vector<uint8_t> out;
    for (const PrnOption& o : list) {
        // The item's type is looked up next, so an entry outside the definition has to be skipped
        // before that.
        if (o.item < 0 || o.item >= def->item_count) continue;
        out.push_back((uint8_t)(o.item & 0xff));
        out.push_back((uint8_t)(o.item >> 8 & 0xff));
        switch (def->items[o.item].type) {
        // States other than 1 are stored as 0, which matches in_force, where only 1 counts as on.
        case PRN_ITEM_SWITCH: out.push_back((uint8_t)(o.state == 1)); break;
        case PRN_ITEM_CHOICE:
            out.push_back((uint8_t)(o.chosen & 0xff));
            out.push_back((uint8_t)(o.chosen >> 8 & 0xff));
            break;
        case PRN_ITEM_TEXT:
            // The text must not contain a zero byte, because the decoder ends it at the first one.
            out.insert(out.end(), o.text.begin(), o.text.end());
            out.push_back(0);
            break;
        }
    }
    return out;
}

// ---- what the options choose -------------------------------------------------

// Whether item i is in force: a switch that is on, the chosen item of a
// choice, every text and fixed item; *text the text of a text item's entry
// (has_entry 0 without one).
static bool in_force(const std::vector<PrnOption>& list, const PrnDefinition* def, int i, const PrnOption** entry)
{
    const PrnDefItem& it = def->items[i];
    *entry = nullptr;
    switch (it.type) {
    case PRN_ITEM_SWITCH:
        // The first entry for the item decides, and a switch without an entry is off.
        for (const PrnOption& o : list)
            if (o.item == i) return o.state == 1;
        return false;
    case PRN_ITEM_CHOICE: {
        // The pick is filed under the group's first item, so other members have to look there. In
        // a group of items 4 to 6 with 5 chosen, item 5 is in force and 4 and 6 are not.
        int first = group_first(def, i);
        for (const PrnOption& o : list)
            if (o.item == first) return o.chosen == i;
        return false;
    }
    case PRN_ITEM_TEXT:
        // The loop does not stop at a match, so the last entry for the item is the one handed out.
        for (const PrnOption& o : list)
            if (o.item == i) *entry = &o;
        return true;
    case PRN_ITEM_FIXED: return true;
    }
    return false;
}

static void geometry(const std::vector<PrnOption>& list, const PrnDefinition* def, int32_t* print_w,
                     int32_t* print_h, int32_t* doc_w, int32_t* doc_h, int32_t* dpi_x, int32_t* dpi_y)
{
    int32_t rx = def->dpi_x, ry = def->dpi_y;
    const PrnOption* entry;
    for (int i = 0; i < def->item_count; i++) {
        // Resolution items count whatever their code is, and the last one in force wins. Without
        // one the definition's own resolution stays.
        if (def->items[i].kind != PRN_ITEM_RESOLUTION || !in_force(list, def, i, &entry)) continue;
        rx = (int32_t)def->items[i].x_value;
        ry = (int32_t)def->items[i].y_value;
    }
    *dpi_x = rx, *dpi_y = ry;
    *doc_w = (int32_t)(def->doc_w * rx);
    *doc_h = (int32_t)(def->doc_h * ry);
    *print_w = (int32_t)((def->paper_w - def->margin_h1 - def->margin_h2) * rx);
    *print_h = (int32_t)((def->paper_h - def->margin_v1 - def->margin_v2) * ry);
}

void prn_def_geometry(const uint8_t* bytes, int32_t length, const PrnDefinition* def, int32_t* print_w,
                      int32_t* print_h, int32_t* doc_w, int32_t* doc_h, int32_t* dpi_x, int32_t* dpi_y)
{
    // When the bytes do not decode, the list is empty and no switch or choice is in force, so just
    // fixed and text items can still change the resolution.
    geometry(prn_options_decode(bytes, length, def), def, print_w, print_h, doc_w, doc_h, dpi_x, dpi_y);
}

// Joins the templates of the items in force that carry this code, in definition order. A text item
// first has its question marks replaced by the user's text; then the marks ?1 to ?9 in the result
// become numbers. The outcome is still escaped text.
void prn_def_control_string(std::string* out, int code, const uint8_t* bytes, int32_t length,
                            const PrnDefinition* def)
{
    out->clear();
    std::vector<PrnOption> list = prn_options_decode(bytes, length, def);
    int32_t pw, ph, dw, dh, rx, ry;
    geometry(list, def, &pw, &ph, &dw, &dh, &rx, &ry);
    char num[64];
    for (int i = 0; i < def->item_count; i++) {
        const PrnDefItem& it = def->items[i];
        const PrnOption* entry;
        if (it.code != code || !in_force(list, def, i, &entry)) continue;
        std::string part = it.templ;
        if (it.type == PRN_ITEM_TEXT) {
            // With a text item present, missing bytes would have produced a default entry, so an
            // empty list means the bytes did not decode and the text is left out.
            if (list.empty()) continue;
            if (entry) {
                std::string t;
                // Replaces a question mark even before a digit: the template A?1 with the text x
                // gives Ax1. Marks inside the user's text are expanded by the loop below.
                for (char c : part) {
                    if (c == '?') t += entry->text;
                    else t += c;
                }
                part = t;
            }
        }
        for (size_t k = 0; k < part.size(); k++) {
            char c = part[k];
            if (c != '?' || k + 1 >= part.size() || part[k + 1] < '1' || part[k + 1] > '9') {
                *out += c;
                if (c == '?' && k + 1 < part.size()) *out += part[++k];
                continue;
            }
            switch (part[++k]) {
            // Rounds up to whole bytes: 2401 dots give 301.
            case '1': snprintf(num, sizeof num, "%d", (dw + 7) / 8); break;
            // This and the next mark write the low and high byte of the width as escapes. A width
            // of 2400 gives \x60 here and \x09 there, with the two digits prn_escape_decode
            // expects.
            case '2': snprintf(num, sizeof num, "\\x%.2x", dw & 0xff); break;
            case '3': snprintf(num, sizeof num, "\\x%.2x", (dw / 256) & 0xff); break;
            case '4': snprintf(num, sizeof num, "%d", def->cur_x); break;
            // Measures the vertical position from the opposite edge: height 3000 and position 1000
            // give 2000.
            case '5': snprintf(num, sizeof num, "%d", dh - def->cur_y); break;
            case '6': snprintf(num, sizeof num, "%d", def->pen_number); break;
            // Converts dots to millimetres: 3 dots at 300 per inch give 0.254000. A zero
            // resolution yields 0 instead of a division by zero.
            case '7': snprintf(num, sizeof num, "%f", rx ? def->pen_width / (double)rx * 25.4 : 0.0); break;
            case '8': snprintf(num, sizeof num, "%d", dw); break;
            default: snprintf(num, sizeof num, "%d", dh); break;
            }
            *out += num;
        }
    }
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool prn_escape_decode(const std::string& text, std::string* bytes)
{
    bytes->clear();
    size_t n = text.size();
    for (size_t k = 0; k < n; k++) {
        char c = text[k];
        if (c != '\\') {
            *bytes += c;
            continue;
        }
        if (k + 1 >= n) break;   // cut off at the end: dropped
        char e = text[++k];
        switch (e) {
        case 'E': case 'e': *bytes += '\x1b'; break;
        case 'F': case 'f': *bytes += '\x0c'; break;
        case 'N': case 'n': *bytes += '\n'; break;
        case 'R': case 'r': *bytes += '\r'; break;
        case '\\': *bytes += '\\'; break;
        case 'x': {
            // Counts the characters left after the x. Missing digits stand in as 0, so a present
            // character that is no hex digit fails, while an escape that merely ends too soon is
            // dropped below.
            int have = (int)(n - (k + 1));
            int d1 = have >= 1 ? hex_digit(text[k + 1]) : 0;
            int d2 = have >= 2 ? hex_digit(text[k + 2]) : 0;
            if (d1 < 0 || d2 < 0) {
                bytes->clear();
                return false;
            }
            if (have < 2) return true;   // cut off at the end: dropped
            *bytes += (char)(d1 * 16 + d2);
            // Moves to the second digit; the loop's own step then goes past it.
            k += 2;
            break;
        }
        default:
            bytes->clear();
            return false;
        }
    }
    return true;
}

int prn_send_control(int fd, const std::string& text)
{
    if (text.empty()) return 0;
    std::string bytes;
    // The whole text is decoded before anything is written, so a bad escape sends nothing at all.
    if (!prn_escape_decode(text, &bytes)) return 0;
    if (bytes.empty() || fd < 0) return 0;
    // A partial write counts as failure.
    return _write(fd, bytes.data(), (unsigned)bytes.size()) == (int)bytes.size();
}
