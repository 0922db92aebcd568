/*
 * Exports the drawing as an IGES file of 80-column lines, with an optional text report beside it.
 * iges_export gives each section its own work file and walks the entity list, while iges_emit adds
 * directory and parameter lines in step and keeps the counters that link them. The start, global
 * and terminate sections follow the walk, since the last one records the line counts of the
 * others. Joining the five files is the final step. The map functions find the running export
 * through iges_current and give defaults when there is none.
 */
#include "files/exchange/iges_export.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "files/exchange/iges_file.h"
#include "files/exchange/iges_settings.h"
#include "files/exchange/iges_writer.h"
#include "core/file_safe.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_cmds.h"
#include "ui/dlg.h"
#include "core/util_text.h"

IgesHost iges_host;
// Points at a local of iges_export, so it is valid only during the entity walk and must be null
// again before that function returns.
IgesWriter* iges_current = nullptr;

void iges_msg_box(const char* text)
{
    if (iges_host.msg_box) iges_host.msg_box(text);
    else sys_log("message box: %s\n", text);
}

// ------------------------------------------------------------ maps

int iges_colour(int colour)
{
    // Colours are numbered from 1 and table rows from 0, hence the range check before the index is
    // lowered by one.
    if (!iges_current || colour < 1 || colour > 9) return 5;
    return iges_current->s->maps.colour_rows[colour - 1][1];
}

int iges_line_font(int line_type)
{
    if (!iges_current || line_type < 1 || line_type > 7) return 1;
    return iges_current->s->maps.linefont_rows[line_type - 1][1];
}

// Turns a pen width into a count of gradations, rounded down: with a gradation of 0.25, a width of
// 0.6 gives 2.4 and so weight 2.
int iges_line_weight(int colour)
{
    if (!iges_current || colour < 1 || colour > 9) return 1;
    double g = iges_current->grad_width;
    double w = iges_current->s->maps.weight_rows[colour - 1].width;
    // Without a usable gradation every line takes the thinnest weight.
    if (!(g > 0) || !std::isfinite(g) || !std::isfinite(w)) return 1;
    double v = w / g;
    // Both limits are applied while the value is still a double, because converting one that is
    // out of range for int is undefined.
    if (v < 1) v = 1;
    if (v > 32760) v = 32760;
    return (int)v;
}

// ------------------------------------------------------------ records

int iges_status(const char* digits) { return atoi(digits); }

// Puts two digits for blank before the six given ones: 1 and "010100" make "01010100", which
// becomes the number 1010100. The lost leading zero shows as a space in the 8-column field.
int iges_status_of(int blank, const char* six)
{
    char text[12];
    snprintf(text, sizeof text, "%02d%s", blank, six);
    return iges_status(text);
}

// Nine fields of 8 columns plus D and a 7-digit sequence number make 80 characters, so out needs
// at least 81 bytes. A field of -1 is left blank, and a label, if given, takes the place of the
// eighth field.
void iges_de_record(char* out, const int fields[9], const char* label, int seq)
{
    char* o = out;
    for (int i = 0; i < 9; i++) {
        if (label && i == 7) o += sprintf(o, "%-8.8s", label);
        else if (fields[i] == -1) o += sprintf(o, "        ");
        else o += sprintf(o, "%8d", fields[i]);
    }
    sprintf(o, "D%7d", seq);
}

// Splits a record into pieces of at most 60 characters, preferably after the last comma that fits,
// so that a value stays on one line. An H marks a string as open until the next comma. At most max
// pieces are stored, so the caller must size the array for the whole text.
void iges_cut_text(const std::string& text, int hollerith_end, std::string* pieces, int* count, int max)
{
    *count = 0;
    size_t len = text.size();
    if (len <= 59) {
        if (max > 0) pieces[(*count)++] = text;
        return;
    }
    size_t start = 0;
    while (start < len && *count < max) {
        size_t end = 0;
        long last_comma = -1;
        bool holl = false;
        size_t i = start;
        for (; i < len && i < start + 60; i++) {
            char c = text[i];
            if (c == 'H') holl = true;
            if (c == ',') {
                holl = false;
                last_comma = (long)i;
            }
            // The last character of the text cannot lie inside a string, so a closing semicolon
            // counts even when a string value comes right before it.
            if (i == len - 1) holl = false;
            if (c == ';' && !holl && i <= start + 58) {
                end = i + 1;
                break;
            }
            // With hollerith_end set, a string still open at the 59th character is cut there and
            // fills the line, instead of moving whole to the next line from the last comma.
            if (hollerith_end && i == start + 58 && holl) {
                end = i + 1;
                break;
            }
        }
        // No semicolon or string cut was found: fall back to the last comma, then to the end of
        // the text, then to a hard cut. Each choice moves end past start, which keeps the outer
        // loop advancing.
        if (end == 0) {
            if (last_comma >= (long)start) end = (size_t)last_comma + 1;
            else if (i >= len) end = len;
            else end = start + 60;   // one value longer than a line: cut where the line ends
        }
        pieces[(*count)++] = text.substr(start, end - start);
        start = end;
        if (end > 0 && text[end - 1] == ';' && end >= len) break;
    }
}

int iges_param_lines(FILE* f, const std::string& text, int de, int first_seq, std::string* lines_out)
{
    // Full lines hold about 60 characters, so one slot per 20 leaves slack for lines cut early at
    // a comma.
    int room = (int)text.size() / 20 + 4;
    std::string* pieces = new std::string[room];
    int n = 0;
    iges_cut_text(text, 1, pieces, &n, room);
    char line[100];
    for (int i = 0; i < n; i++) {
        // 64 columns of text, 8 for the number of the owning directory entry, then P and 7 digits:
        // 80 columns before the line end.
        snprintf(line, sizeof line, "%-64.64s%8dP%7d\r\n", pieces[i].c_str(), de, first_seq + i);
        if (f) fputs(line, f);
        if (lines_out) {
            // The report gets the line without its CR and LF, and a bare newline only between
            // lines.
            lines_out->append(line, strlen(line) - 2);
            if (i + 1 < n) lines_out->append("\n");
        }
    }
    delete[] pieces;
    return n;
}

// Writes one entity and returns its directory number, by which other entities can refer to it. The
// parameter lines go first because the second directory line must state how many there are. Write
// errors only set w.failed, which ends the walk in iges_export.
int iges_emit(IgesWriter& w, int type, const IgesPen& pen, const char* label, int subscript,
              const std::string& params, IgesMembers* list)
{
    int s = w.de;
    std::string plines;
    int count = iges_param_lines(w.p, params, s, w.pn, w.report ? &plines : nullptr);
    const int f1[9] = {type, w.pn, 0, pen.font, pen.level, 0, 0, 0, pen.status};
    const int f2[9] = {type, pen.weight, pen.colour, count, 0, -1, -1, 0, subscript};
    char l1[100], l2[100];
    iges_de_record(l1, f1, nullptr, s);
    iges_de_record(l2, f2, label, s + 1);
    if (fprintf(w.d, "%s\r\n%s\r\n", l1, l2) < 0) w.failed = 1;
    if (ferror(w.p)) w.failed = 1;
    if (w.report) fprintf(w.report, "\n%s\n%s \n\n%s \n", l1, l2, plines.c_str());
    // Each entity takes two directory lines, so its number is always that of the first: 1, 3, 5
    // and so on.
    w.de += 2;
    w.pn += count;
    if (list) list->add(s);
    return s;
}

// ------------------------------------------------------------ sections

static int write_lines(const char* section_file, const std::string* pieces, int n, char letter, int width)
{
    FILE* f = fopen(section_file, "wb");
    if (!f) return -1;
    for (int i = 0; i < n; i++) fprintf(f, "%-*.*s%c%7d\r\n", width, width, pieces[i].c_str(), letter, i + 1);
    return fclose(f) == 0 ? n : -1;
}

int iges_write_start(const char* text, const char* section_file)
{
    std::string t = text ? text : "";
    int n = (int)t.size() / 60 + 1;   // an empty text and a multiple of 60 end with a blank line
    std::string* pieces = new std::string[n];
    for (int i = 0; i < n; i++) pieces[i] = t.substr(std::min(t.size(), (size_t)i * 60), 60);
    int r = write_lines(section_file, pieces, n, 'S', 72);
    delete[] pieces;
    return r;
}

// Prefixes a string with its length, as IGES strings require: 5.3 becomes 3H5.3.
static std::string hollerith(const std::string& s) { return std::to_string(s.size()) + "H" + s; }

static std::string date_text(const struct tm* t)
{
    char buf[20];
    // tm_year counts from 1900 and tm_mon from 0, so 105 is written as 05 and month 0 as 01.
    snprintf(buf, sizeof buf, "%02d%02d%02d.%02d%02d%02d", t->tm_year % 100, t->tm_mon + 1, t->tm_mday, t->tm_hour,
             t->tm_min, t->tm_sec);
    return buf;
}

// Builds the global record, whose fields are known by position alone, so their order must not
// change. Settings equal to iges_by_system are filled in here; other texts are copied as they
// stand and must already carry their length prefix. The unit fields of g are overwritten from the
// drawing.
int iges_write_global(IgesGlobalParams* g, const char* section_file, const char* output_name)
{
    auto by_system = [](const char* v) { return strcmp(v, iges_by_system) == 0; };
    time_t now = time(nullptr);
    // Copied because localtime returns a shared buffer; both date fields then use the same moment.
    struct tm local = *localtime(&now);
    g->units_flag = drw_is_inch() ? 1 : 2;
    snprintf(g->units_name, sizeof g->units_name, "%s", drw_is_inch() ? "4HINCH" : "2HMM");

    std::string t;
    t += std::string(g->param_delim) + ",";
    t += std::string(g->record_delim) + ",";
    t += std::string(g->sender_id) + ",";
    if (by_system(g->file_name)) {
        const char* base = strrchr(output_name, '\\');
        t += hollerith(base ? base + 1 : output_name) + ",";
    } else {
        t += std::string(g->file_name) + ",";
    }
    if (by_system(g->native_system)) t += hollerith(std::string("Quorlin ") + sys_version_text) + ",";
    else t += std::string(g->native_system) + ",";
    if (by_system(g->preproc_version)) t += hollerith("5.3") + ",";
    else t += std::string(g->preproc_version) + ",";
    t += util_format("%d,%d,%d,%d,%d,", g->int_bits, g->single_power, g->single_digits, g->double_power,
             g->double_digits);
    t += std::string(g->receiver_id) + ",";
    t += util_format("%f,", g->model_scale);
    t += util_format("%d,", g->units_flag);
    t += std::string(g->units_name) + ",";
    t += util_format("%d,", g->weight_grads);
    t += util_format("%f,", g->max_weight);
    if (by_system(g->gen_date)) t += hollerith(date_text(&local)) + ",";
    else t += std::string(g->gen_date) + ",";
    t += util_format("%f,%f,", g->min_resolution, g->max_coord);
    t += std::string(g->author) + ",";
    t += std::string(g->organization) + ",";
    t += util_format("%d,%d,", g->version_flag, g->drafting_std);
    if (by_system(g->model_date)) t += hollerith(date_text(&local)) + ";";
    else t += std::string(g->model_date) + ";";

    int room = (int)t.size() / 20 + 4;
    std::string* pieces = new std::string[room];
    int n = 0;
    iges_cut_text(t, 0, pieces, &n, room);
    int r = write_lines(section_file, pieces, n, 'G', 72);
    delete[] pieces;
    return r;
}

// Four counts of 8 columns, 40 blanks, then T and 7 digits again give 80 columns.
int iges_write_terminate(const char* section_file, int start_lines, int global_lines, int de_lines, int p_lines,
                         int one)
{
    FILE* f = fopen(section_file, "wb");
    if (!f) return -1;
    fprintf(f, "S%7dG%7dD%7dP%7d%40sT%7d\r\n", start_lines, global_lines, de_lines, p_lines, "", one);
    return fclose(f) == 0 ? 1 : -1;
}

// ------------------------------------------------------------ the report

void iges_report_rule(FILE* f)
{
    if (f) fprintf(f, "%s\n", std::string(80, '=').c_str());
}

const char* iges_kind_name(int kind)
{
    if (kind >= 1 && kind <= 8) return msg_text(MSG_SPAN(6777, 8) + kind - 1);
    if (kind == ENT_BLOCK) return msg_text(MSG(6785));
    if (kind == ENT_GROUP) return msg_text(MSG(6786));
    if (kind == ENT_ATTRIBUTE) return msg_text(MSG(6897));
    return "";
}

void iges_report_entity(IgesWriter& w, const EntityRecord* e)
{
    if (!w.report) return;
    FILE* f = w.report;
    fprintf(f, "\n");
    iges_report_rule(f);
    // The unsigned cast keeps a type with bit 0x8000 set from turning into a negative number in
    // the report.
    int type = (uint16_t)e->type;
    fprintf(f, "\n %s %d ( %d", msg_text(MSG(6890)), type & ENT_TYPE_MASK, type);
    if (type & 0x800) fprintf(f, " bo");
    if (type & 0x8000) fprintf(f, " bk");
    if (type & 0x80) fprintf(f, " insb");
    if (type & 0x1000) fprintf(f, " ln");
    fprintf(f, " )   %s\n", iges_kind_name(type & ENT_TYPE_MASK));
}

// ------------------------------------------------------------ the export

void iges_export_3d(const char*) { iges_msg_box(msg_text(MSG(7053))); }

// Returns 0 whichever way it goes; the outcome reaches the user through the messages of the called
// functions.
int iges_export_cmd(const char* path)
{
    if (ent_host.view_3d && ent_host.view_3d()) iges_export_3d(path);
    else iges_export(path);
    return 0;
}

namespace {

// The section files of one run, deleted on every path.
struct WorkFiles {
    char section[5][IGES_PATH_SIZE] = {};   // S, G, D, P, T
    // Runs at every return of iges_export, so the streams on these files must be closed by then:
    // Windows does not delete a file that fopen still holds open.
    ~WorkFiles()
    {
        for (auto& s : section)
            if (s[0]) DeleteFileA(s);
    }
};

void copy_settings_text(FILE* report, const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) return;
    // An int, so that a byte of 0xFF is not taken for EOF.
    int c;
    while ((c = fgetc(f)) != EOF) fputc(c, report);
    fclose(f);
}

}  // namespace

int iges_export(const char* path)
{
    static IgesOutSettings settings;
    char con[IGES_PATH_SIZE] = "";
    iges_settings_locate(con);
    if (iges_settings_read(con, &settings) != 0) {
        iges_msg_box(msg_text(MSG(6823)));
        return 0;
    }
    WorkFiles work;
    static const char* const tags[5] = {"igss", "igsg", "igsd", "igsp", "igst"};
    for (int i = 0; i < 5; i++) {
        if (iges_unique_beside(path, tags[i], work.section[i]) != 0) {
            iges_name_message(MSG(2617), path);
            return 0;
        }
    }
    IgesWriter w;
    w.s = &settings;
    // A gradation count of zero or less gives width 0, which iges_line_weight answers with weight
    // 1.
    w.grad_width = settings.global.weight_grads > 0 ? settings.global.max_weight / settings.global.weight_grads : 0;
    w.d = fopen(work.section[2], "wb");
    if (!w.d) {
        iges_name_message(MSG(2617), work.section[2]);
        return 0;
    }
    w.p = fopen(work.section[3], "wb");
    if (!w.p) {
        fclose(w.d);
        iges_name_message(MSG(2617), work.section[3]);
        return 0;
    }
    // The report is not one of the work files, so it stays on disk after the export.
    std::string report_name = std::string(path) + ".txt";
    if (settings.maps.report == 1) {
        w.report = fopen(report_name.c_str(), "w");
        if (!w.report) {
            fclose(w.d);
            fclose(w.p);
            iges_name_message(MSG(2617), report_name.c_str());
            return 0;
        }
        FILE* r = w.report;
        iges_report_rule(r);
        fprintf(r, "\n   %s\n", msg_text(MSG(6884)));
        fprintf(r, "\n      %s %s\n", msg_text(MSG(6885)), path);
        fprintf(r, "      %s %s-%s\n", msg_text(MSG(6886)), "5.3", "31071998");
        time_t now = time(nullptr);
        fprintf(r, "      %s %s\n", msg_text(MSG(6887)), ctime(&now));
        iges_report_rule(r);
        fprintf(r, "\n %s \n\n", msg_text(MSG(6888)));
        iges_report_rule(r);
        fprintf(r, "\n");
        copy_settings_text(r, con);
        fprintf(r, "\n");
        iges_report_rule(r);
        fprintf(r, "\n");
    }
    iges_current = &w;

    double count = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) count++;
    if (w.report) fprintf(w.report, " %s %.0f\n", msg_text(MSG(6889)), count);
    int progress = count > 100;
    if (progress) {
        op_busy = 1;   // the drawing area is drawn again after the export
        dlg_progress_open(0, msg_text(MSG(6741)));
        progress_total = (int32_t)count;
        // Grows with the drawing: 1 below 10000 entities, 3 for 25000.
        progress_step = 1 + (int32_t)(count / 10000);
    }

    static EntityRecord e;
    for (EntityNode* n = ent_list_head; n && !w.failed; n = n->older) {
        w.steps++;
        if (progress && dlg_progress_step(w.steps)) break;
        ent_get(&e, n);
        // Must come before the hidden flag is cleared, so that the report shows the type as
        // stored.
        iges_report_entity(w, &e);
        // The flag moves from the type into blank; only the record in e changes, so
        // iges_write_entity sees a plain type.
        int blank = (e.type & ENT_HIDDEN) ? 1 : 0;
        e.type = (int16_t)(e.type & ~ENT_HIDDEN);
        iges_write_entity(w, &e, n, blank);
    }
    // The error flags have to be read before fclose. Below, fclose stands left of && so that it
    // runs even after an error, and its result counts because buffered data may fail only then.
    int d_ok = !ferror(w.d) && !w.failed;
    int p_ok = !ferror(w.p);
    d_ok = fclose(w.d) == 0 && d_ok;
    p_ok = fclose(w.p) == 0 && p_ok;
    iges_current = nullptr;
    int result = 1;
    if (!d_ok || !p_ok) {
        iges_name_message(MSG(1450), work.section[d_ok ? 3 : 2]);
        result = 0;
    }
    FILE* r = w.report;
    if (result && r) {
        fprintf(r, "\n");
        iges_report_rule(r);
        fprintf(r, "\n %s \n", msg_text(MSG(6891)));
    }
    int s_lines = 0, g_lines = 0;
    if (result) {
        s_lines = iges_write_start(settings.maps.start_text, work.section[0]);
        if (s_lines < 0) iges_name_message(MSG(1450), work.section[0]), result = 0;
    }
    if (result) {
        if (r) fprintf(r, " %s \n", msg_text(MSG(6892)));
        g_lines = iges_write_global(&settings.global, work.section[1], path);
        if (g_lines < 0) iges_name_message(MSG(1450), work.section[1]), result = 0;
    }
    if (result) {
        if (r) fprintf(r, " %s \n", msg_text(MSG(6893)));
        // Both counters hold the next free line and start at 1, so one less is the number written:
        // three entities leave w.de at 7, for 6 directory lines.
        if (iges_write_terminate(work.section[4], s_lines, g_lines, w.de - 1, w.pn - 1, 1) < 0)
            iges_name_message(MSG(1450), work.section[4]), result = 0;
    }
    // An export without entities is reported but not refused; the output file is still written.
    if (result && w.de == 1) {
        iges_msg_box(msg_text(MSG(6901)));
        if (r) fprintf(r, " %s \n\n", msg_text(MSG(6901)));
    }
    if (result) {
        // The sections go together into a file that takes the place of the
        // output only when all of it was written.
        if (r) fprintf(r, " %s \n\n", msg_text(MSG(6894)));
        FileSafe out;
        if (!file_safe_open(&out, path)) {
            iges_name_message(MSG(2617), path);
            result = 0;
        } else {
            int ok = 1;
            // The array order S, G, D, P, T is the order of the sections in the finished file, and
            // the first failed copy stops the loop.
            for (int i = 0; i < 5 && ok; i++) ok = iges_copy_to_fd(out.fd, work.section[i]) == 0;
            if (!file_safe_finish(&out, ok)) {
                iges_name_message(MSG(1450), path);
                result = 0;
            }
        }
    }
    if (r) {
        if (result) {
            fprintf(r, " %s \n\n", msg_text(MSG(6895)));
            iges_report_rule(r);
            fprintf(r, "\n      %s \n\n", msg_text(MSG(6896)));
            iges_report_rule(r);
            fprintf(r, "\n");
        }
        fclose(r);
    }
    // The early returns all come before op_busy is set, so this one place is enough to clear it.
    if (progress) {
        dlg_progress_update(0, 0);
        op_busy = 0;
        view_redraw();
    }
    return result;
}
