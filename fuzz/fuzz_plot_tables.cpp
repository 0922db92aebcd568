// The plotter and printer tables and the software line types: the same
// bytes read as "plotters.con", as a spool command file, as "dash.con" and
// as the printer table "prns.def", whose records are written again and
// must read back alike.  A line type kept is one the plot can draw.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "output/plot/plot.h"
#include "output/print/prn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".con");
    if (!name) return 0;
    PlotterEntry* plotters = nullptr;
    int bad_line = 0;
    int n = plot_read_plotters(name, &plotters, &bad_line);
    if (n < 0 || (n > 0 && !plotters)) std::abort();
    std::free(plotters);

    std::string command;
    spool_read_command(name, &command);

    DashPattern table[8] = {};
    if (plot_dash_read(name, table)) {
        for (const DashPattern& p : table) {
            if (p.count < 0 || p.count > 63) std::abort();
            for (int k = 0; k < p.count; k++)
                if (!std::isfinite(p.lengths[k]) || p.lengths[k] < 0.1) std::abort();
        }
    }

    // The records' option bytes are the reader's caller's to free.
    auto free_options = [](std::vector<PrinterDef>& list) {
        for (PrinterDef& p : list) std::free(p.context.option_bytes);
    };
    std::vector<PrinterDef> printers;
    prn_parse_printers((const char*)data, size, &printers);
    if (!printers.empty()) {
        std::string text = prn_format_printers(printers.data(), (int)printers.size());
        std::vector<PrinterDef> again;
        prn_parse_printers(text.data(), text.size(), &again);
        // (A name that starts with '#' or holds only blanks is written as a
        // line the reader passes over, and one of ";" alone is the empty
        // name's mark: such a table is not compared.)
        bool comparable = true;
        for (const PrinterDef& p : printers)
            comparable = comparable && p.name[0] != '#' && std::strcmp(p.name, ";") &&
                         (!p.name[0] || p.name[std::strspn(p.name, " \t\r")]);
        if (comparable && again.size() != printers.size()) std::abort();
        for (size_t k = 0; comparable && k < again.size(); k++)
            if (std::strcmp(again[k].name, printers[k].name) || again[k].driver_type != printers[k].driver_type)
                std::abort();
        free_options(again);
    }
    free_options(printers);
    return 0;
}

// ---- The plot and print commands around the readers (the plotter's
// state, the drivers, the dialogs and the spooler), never run here: each
// function ends the run as a finding.
#include "core/sys_paths.h"
#include "output/plot/plot_elements.h"
#include "output/print/prn_raster.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/win_screen.h"

double plot_range[2], plot_offset[2];
int32_t plot_origin_code, plot_dash_active;
char sys_lib_dir[SYS_DIR_SIZE];
const PrintDriver win_print_driver = {}, prn_vector_driver = {};

[[noreturn]] static void not_here() { std::abort(); }
void plot_say(int, const char*) { not_here(); }
CfgButtons prn_add_closing_row(DialogForm**, int, int) { not_here(); }
void prn_def_free(PrnDefinition*) { not_here(); }
PrintDriver prn_raster_driver(int) { not_here(); }
void prn_raster_release(PrintDriverContext*) { not_here(); }
int win_run_command_line(const char*) { not_here(); }
int sys_command_allowed(const char*, const char*) { not_here(); }
void sys_command_accept(const char*, const char*) {}
DialogForm* dlg_new(const char*) { not_here(); }
int dlg_add_label(DialogForm**, const char*, int, int) { not_here(); }
int dlg_add_choice_list(DialogForm**, const char*, const char*, int, int, int, int, int, int, int, int) { not_here(); }
int dlg_add_field(DialogForm**, const char*, const char*, int, int, int, int, int, int) { not_here(); }
int dlg_add_row_break(DialogForm**) { not_here(); }
int dlg_check_cancel(int*, int, int, int) { not_here(); }
int dlg_get_value(DialogForm*, int32_t*, char*, int, int) { not_here(); }
void dlg_set_button(DialogForm*, int, int) { not_here(); }
int dlg_set_item_flags(DialogForm*, int, int) { not_here(); }
int dlg_strlist_add(char**, int, const char*) { not_here(); }
