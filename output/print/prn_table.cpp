// The printer table "prns.def", the printer chooser, and the wrappers
// through which the print command and the plot primitives reach the chosen
// printer's driver slots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_trust.h"
#include "core/sys_start.h"
#include "core/file_safe.h"
#include "output/plot/plot.h"
#include "output/print/prn.h"
#include "output/print/prn_raster.h"
#include "output/print/prn_text.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

PrinterDef* prn_printers;
int32_t prn_printer_count;
PrinterDef* prn_current;
int32_t prn_ready;
int32_t prn_job_open;
char prn_out_name[PRN_TEXT_SIZE];
int32_t prn_printers_changed;
PrintDriver prn_driver;
int32_t prn_loaded;

// ---- the file ----------------------------------------------------------------

void prn_parse_printers(const char* text, size_t length, std::vector<PrinterDef>* out)
{
    out->clear();
    PrnLines lines(text, length);
    std::string line;
    size_t pos = 0;
    int32_t n = 0;
    if (!lines.next(&line) || !prn_field_int(line, &pos, &n)) {
        if (!lines.fault || length) sys_log("Error in prns.def.\n");
        return;
    }
    for (int32_t k = 0; k < n; k++) {
        PrinterDef p{};
        snprintf(p.document_name, sizeof p.document_name, "None");
        std::string name, def;
        int32_t len = 0;
        bool ok = lines.next(&name) && prn_put_text(p.name, con_line_text(name.c_str()));
        pos = 0;
        ok = ok && lines.next(&line) && prn_field_int(line, &pos, &p.driver_type) &&
             prn_field_text(line, &pos, &def) && prn_put_text(p.definition_file, def) &&
             prn_put_text(p.command, prn_field_rest(line, pos));
        pos = 0;
        ok = ok && lines.next(&line) && prn_field_int(line, &pos, &p.to_file) && prn_field_int(line, &pos, &len) &&
             len >= 0 && len <= 65535;
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; ok && i < (len + 7) / 8; i++) {
            ok = lines.next(&line);
            pos = 0;
            for (int j = 0; ok && j < 8 && (int32_t)bytes.size() < len; j++) {
                int32_t v = 0;
                ok = prn_field_int(line, &pos, &v);
                bytes.push_back((uint8_t)(v & 0xff));
            }
        }
        if (!ok) {
            sys_log("Error in prns.def.\n");
            return;
        }
        if (len > 0) {
            p.context.option_bytes = (uint8_t*)malloc((size_t)len);
            memcpy(p.context.option_bytes, bytes.data(), (size_t)len);
        }
        p.context.option_length = len;
        out->push_back(p);
    }
}

std::string prn_format_printers(const PrinterDef* list, int count)
{
    std::string s;
    auto add = [&](const std::string& line) { s += line + "\r\n"; };
    for (int n = MSG(6336); n <= MSG(6342); n++) add(msg_text(n));
    add("");
    char text[3 * PRN_TEXT_SIZE];
    snprintf(text, sizeof text, "%d;", count);
    add(text);
    for (int k = 0; k < count; k++) {
        const PrinterDef& p = list[k];
        add("");
        char name[PRN_TEXT_SIZE + 2];
        con_text_line(p.name, name, sizeof name);
        add(name);
        snprintf(text, sizeof text, "%d;%s;%s", p.driver_type, p.definition_file, p.command);
        add(text);
        snprintf(text, sizeof text, "%d; %d;", p.to_file, p.context.option_length);
        add(text);
        for (int32_t i = 0; i < p.context.option_length; i += 8) {
            std::string row;
            for (int j = 0; j < 8; j++) {
                int v = i + j < p.context.option_length ? p.context.option_bytes[i + j] : 0;
                snprintf(text, sizeof text, j ? " %d;" : "%d;", v);
                row += text;
            }
            add(row);
        }
    }
    add("");
    return s;
}

void prn_free_printers()
{
    for (int k = 0; k < prn_printer_count; k++) {
        PrintDriverContext& c = prn_printers[k].context;
        free(c.option_bytes);
        int type = prn_printers[k].driver_type;
        if (type >= PRN_DRIVER_ROWS && type <= PRN_DRIVER_COL24X2) {
            prn_raster_release(&c);
            continue;
        }
        if (type != PRN_DRIVER_WINDOWS && c.driver_data) prn_def_free((PrnDefinition*)c.driver_data);
        free(c.driver_data);
    }
    free(prn_printers);
    prn_printers = nullptr;
    prn_printer_count = 0;
}

void prn_load_printers()
{
    prn_undo_choice();
    prn_free_printers();
    prn_job_open = 0;
    prn_loaded = 1;
    char path[SYS_DIR_SIZE];
    con_locate_file("prns.def", path, 1);
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd < 0) {
        sys_log("Canot open prns.def\n");
        return;
    }
    std::string text;
    bool read = prn_read_all(fd, &text, -1);
    _close(fd);
    if (!read) {
        sys_log("Canot open prns.def\n");
        return;
    }
    std::vector<PrinterDef> list;
    prn_parse_printers(text.data(), text.size(), &list);
    if (list.empty()) return;
    prn_printers = (PrinterDef*)calloc(list.size(), sizeof(PrinterDef));
    if (!prn_printers) return;
    memcpy(prn_printers, list.data(), list.size() * sizeof(PrinterDef));
    prn_printer_count = (int32_t)list.size();
    for (int k = 0; k < prn_printer_count; k++) prn_printers[k].context.printer = &prn_printers[k];
}

int prn_save_printers(int mode)
{
    if (mode == 1) {
        prn_printers_changed = 1;
        return 0;
    }
    if (mode == 0 && !prn_printers_changed) return 0;
    std::string body = prn_format_printers(prn_printers, prn_printer_count);
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("prns.def"));
    FileSafe f;
    int ok = path[0] && file_safe_open(&f, path);
    if (ok) ok = file_safe_finish(&f, _write(f.fd, body.data(), (unsigned)body.size()) == (int)body.size());
    if (!ok) {
        sys_log("Canot write prns.def\n");
        plot_say(MSG(2617), path[0] ? path : "prns.def");
        return -1;
    }
    prn_printers_changed = 0;
    return 0;
}

// ---- slots and the chooser -----------------------------------------------------

int prn_fill_slots(int type)
{
    if (type == PRN_DRIVER_WINDOWS) prn_driver = win_print_driver;
    else if (type == PRN_DRIVER_VECTOR) prn_driver = prn_vector_driver;
    else if (type >= PRN_DRIVER_ROWS && type <= PRN_DRIVER_COL24X2) prn_driver = prn_raster_driver(type);
    else {
        prn_driver = PrintDriver{};
        return 0;
    }
    return 1;
}

void prn_undo_choice()
{
    if (prn_ready && prn_current && prn_current->driver_type == PRN_DRIVER_WINDOWS) {
        int32_t* flag = (int32_t*)prn_current->context.driver_data;
        if (flag && *flag && prn_driver.abort_doc) prn_driver.abort_doc(&prn_current->context);
    }
    if (prn_job_open && prn_current && prn_current->driver_type != PRN_DRIVER_WINDOWS &&
        prn_current->context.output_fd > 0) {
        _close(prn_current->context.output_fd);
        prn_current->context.output_fd = 0;
    }
    prn_ready = 0;
    prn_job_open = 0;
    prn_current = nullptr;
    prn_driver = PrintDriver{};
}

static bool readable(const std::string& path)
{
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) return false;
    _close(fd);
    return true;
}

std::string prn_definition_path(const char* name)
{
    if (readable(name)) return name;
    std::string here = std::string("cfg\\printers\\") + name;
    if (readable(here)) return here;
    return std::string(sys_lib_dir) + "cfg\\printers\\" + name;
}

int prn_open_printer(PrinterDef* p)
{
    if (!prn_fill_slots(p->driver_type)) return 0;
    prn_current = p;
    prn_ready = 1;
    if (p->driver_type == PRN_DRIVER_WINDOWS) {
        // Opens on the default printer; without one the document is started
        // again when the extents are asked for.
        prn_driver.open(&p->context);
        p->opened = 1;
        return 1;
    }
    if (p->opened) return 1;
    std::string path = prn_definition_path(p->definition_file);
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    int ok = 0;
    if (fd >= 0) {
        p->context.definition_fd = fd;
        ok = prn_driver.open(&p->context);
        _close(fd);
        p->context.definition_fd = 0;
    }
    if (!ok) {
        prn_ready = 0;
        prn_current = nullptr;
        prn_driver = PrintDriver{};
        return 0;
    }
    p->opened = 1;
    return 1;
}

int prn_select_printer(const char* document, int reuse)
{
    size_t len = strlen(document);
    if (len + 4 > PRN_LINE_MAX) {
        plot_say(MSG(6363));
        return 0;
    }
    snprintf(prn_out_name, sizeof prn_out_name, "%s.prn", document);
    if (reuse && prn_ready) return 1;
    prn_undo_choice();
    char* names = nullptr;
    for (int k = 0; k < prn_printer_count; k++) dlg_strlist_add(&names, k, prn_printers[k].name);
    DialogForm* f = dlg_new(msg_text(MSG(6334)));
    int l_list = dlg_add_choice_list(&f, names ? names : "", msg_text(MSG(6335)), 31, 8, 0, prn_printer_count, 0,
                                     0, 0, -1);
    int b_setup = dlg_add_button(&f, 3, msg_text(MSG(6333)), "", 0, 0, 0, 0, DLG_F_DISABLED, -1);
    dlg_add_row_break(&f);
    int b_file = dlg_add_button(&f, 2, "", msg_text(MSG(6343)), 0, 0, 0, 0, DLG_F_DISABLED, -1);
    int t_label = dlg_add_label(&f, "", 30, -1);
    int f_text = dlg_add_field(&f, "", "", 30, 0, 0, 0, DLG_F_DISABLED, -1);
    CfgButtons row = prn_add_closing_row(&f, MSG(2853), DLG_F_DISABLED);
    int b_ok = row.ok, b_back = row.back, b_cancel = row.cancel;

    // The field and its label for the chosen printer: the output file when
    // it prints to a file, else its command.
    auto show_target = [&](PrinterDef* p) {
        dlg_set_button(f, p->to_file ? DLG_F_CHECKED : 0, b_file);
        dlg_add_label(&f, msg_text(p->to_file ? MSG(6332) : MSG(6331)), 30, t_label);
        dlg_add_field(&f, "", p->to_file ? prn_out_name : p->command, 30, 0, 0, 0, 0, f_text);
        dlg_set_item_flags(f, f_text, 0);
    };
    auto no_target = [&]() {
        dlg_add_label(&f, "", 30, t_label);
        dlg_add_field(&f, "", "", 30, 0, 0, 0, 0, f_text);
        dlg_set_button(f, DLG_F_DISABLED, b_file);
        dlg_set_item_flags(f, f_text, DLG_F_DISABLED);
    };
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE], field[DLG_TEXT_SIZE];
    int32_t v;
    int confirmed = 0, typed = 0;
    while (dlg_run(&mode, f, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        if (prn_ready && prn_current && prn_current->driver_type != PRN_DRIVER_WINDOWS) {
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_text);
            if (prn_current->to_file) snprintf(prn_out_name, sizeof prn_out_name, "%s", field);
            else if (strcmp(prn_current->command, field) != 0) {
                snprintf(prn_current->command, sizeof prn_current->command, "%s", field);
                typed = 1;
            }
        }
        if (fired == -1) {
            dlg_check_cancel(&mode, fired, b_back, 1);
            continue;
        }
        if (item == b_cancel) {
            sys_go_on = 0, inp_break = 1, mode = 0;
        } else if (item == b_back) {
            sys_go_on = 0, inp_back = 1, mode = 0;
            prn_save_printers(1);
        } else if (item == b_ok) {
            if (!prn_ready) continue;
            confirmed = 1;
            mode = 0;
            prn_save_printers(1);
        } else if (item == l_list && value >= 0 && value < prn_printer_count) {
            prn_undo_choice();
            PrinterDef* p = &prn_printers[value];
            snprintf(p->document_name, sizeof p->document_name, "%s", document);
            if (prn_open_printer(p)) {
                dlg_set_item_flags(f, b_ok, DLG_F_FOCUS);
                dlg_set_item_flags(f, b_setup, 0);
                if (p->driver_type == PRN_DRIVER_WINDOWS) no_target();
                else {
                    dlg_set_button(f, 0, b_file);
                    show_target(p);
                }
            } else {
                dlg_set_item_flags(f, b_ok, DLG_F_DISABLED);
                dlg_set_item_flags(f, b_setup, DLG_F_DISABLED);
                no_target();
            }
        } else if (item == b_file && prn_ready && prn_current && prn_current->driver_type != PRN_DRIVER_WINDOWS) {
            prn_current->to_file = !prn_current->to_file;
            show_target(prn_current);
        } else if (item == b_setup && prn_ready && prn_current && prn_driver.setup) {
            int r = prn_driver.setup(&prn_current->context);
            if (prn_current->driver_type != PRN_DRIVER_WINDOWS) sys_go_on = 1, inp_back = inp_break = 0;
            if (!r) sys_go_on = 0, inp_break = 1, mode = 0;
        }
        if (mode != 0) dlg_check_cancel(&mode, fired, b_back, 1);
    }
    free(names);
    if (!confirmed || !sys_go_on) {
        prn_undo_choice();
        confirmed = 0;
    }
    prn_save_printers(0);
    // A command the user typed here is theirs to run.
    if (confirmed && sys_go_on && typed && prn_current && !prn_current->to_file) {
        char path[SYS_DIR_SIZE];
        con_locate_file("prns.def", path, 1);
        sys_command_accept(path, prn_current->command);
    }
    return confirmed && sys_go_on ? 1 : 0;
}

// ---- the wrappers ----------------------------------------------------------------

// The output of the document open for the printer's command.
static SpoolOutput spool_out;

int prn_start_doc(double width_in, double height_in)
{
    if (!prn_ready || !prn_current || !prn_driver.start_doc) return 0;
    PrinterDef* p = prn_current;
    if (p->driver_type != PRN_DRIVER_WINDOWS) {
        spool_output_drop(&spool_out);
        if (!p->to_file) {
            spool_output_begin(&spool_out, "tmp.prn");
            snprintf(prn_out_name, sizeof prn_out_name, "%s", spool_out.name[0] ? spool_out.name : "tmp.prn");
        }
        int fd = p->to_file || spool_out.name[0]
                     ? _open(prn_out_name, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                             sys_file_mode ? sys_file_mode : (_S_IREAD | _S_IWRITE))
                     : -1;
        if (fd < 0) {
            plot_say(MSG(2617), p->to_file ? prn_out_name : "tmp.prn");
            spool_output_drop(&spool_out);
            return 0;
        }
        p->context.output_fd = fd;
    }
    prn_job_open = 1;
    return prn_driver.start_doc(&p->context, width_in, height_in);
}

void prn_start_page()
{
    if (prn_job_open && prn_driver.start_page) prn_driver.start_page(&prn_current->context);
}

void prn_end_page()
{
    if (prn_job_open && prn_driver.end_page) prn_driver.end_page(&prn_current->context);
}

void prn_move(int32_t x, int32_t y)
{
    if (prn_job_open && prn_driver.move) prn_driver.move(&prn_current->context, x, y);
}

void prn_line(int32_t x, int32_t y)
{
    if (prn_job_open && prn_driver.line) prn_driver.line(&prn_current->context, x, y);
}

int prn_set_pen(int32_t width, int red, int green, int blue, int pen)
{
    if (!prn_job_open || !prn_driver.pen) return 0;
    prn_driver.pen(&prn_current->context, width, red, green, blue, pen);
    return 1;
}

static void close_output(PrinterDef* p)
{
    if (p->driver_type == PRN_DRIVER_WINDOWS || p->context.output_fd <= 0) return;
    _close(p->context.output_fd);
    p->context.output_fd = 0;
}

int prn_end_doc()
{
    if (!prn_ready || !prn_job_open || !prn_current) return 0;
    PrinterDef* p = prn_current;
    prn_job_open = 0;
    int r = prn_driver.end_doc ? prn_driver.end_doc(&p->context) : 0;
    if (p->driver_type != PRN_DRIVER_WINDOWS) {
        close_output(p);
        if (!p->to_file) {
            char path[SYS_DIR_SIZE];
            con_locate_file("prns.def", path, 1);
            spool_output_send(&spool_out, path, p->command);
        }
    }
    return r;
}

int prn_abort_doc()
{
    if (!prn_ready || !prn_current) return 0;
    PrinterDef* p = prn_current;
    if (!prn_job_open) {
        // A Windows document the chooser started is given up as well.
        int32_t* flag = (int32_t*)p->context.driver_data;
        if (p->driver_type == PRN_DRIVER_WINDOWS && flag && *flag && prn_driver.abort_doc)
            return prn_driver.abort_doc(&p->context);
        return 0;
    }
    prn_job_open = 0;
    int r = prn_driver.abort_doc ? prn_driver.abort_doc(&p->context) : 0;
    close_output(p);
    spool_output_drop(&spool_out);
    return r;
}

void prn_get_extents(int32_t* dpi_x, int32_t* dpi_y, int32_t* width, int32_t* height, int32_t* pen_flag)
{
    *dpi_x = *dpi_y = *width = *height = *pen_flag = 0;
    if (prn_ready && prn_current && prn_driver.extents)
        prn_driver.extents(&prn_current->context, dpi_x, dpi_y, width, height, pen_flag);
}
