// The printer model lists of the raster printers ("printers.con" of the
// dot-matrix printers, "lprinters.con" of the laser printers): the same
// bytes read as both, and every model taken into the settings as the setup
// does when it is chosen.
#include <vector>

#include "fuzz/fuzz_file.h"
#include "output/print/prn_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".con");
    if (!name) return 0;
    int bad_line = 0;
    std::vector<MatrixPrinterModel> matrix = prn_read_matrix_models(name, &bad_line);
    for (size_t k = 0; k < matrix.size(); k++) prn_take_matrix_model(matrix[k], (int)k);
    std::vector<LaserPrinterModel> laser = prn_read_laser_models(name, &bad_line);
    for (size_t k = 0; k < laser.size(); k++) prn_take_laser_model(laser[k], (int)k);
    return 0;
}

// ---- The printer setup and print commands around the readers (their
// dialogs, drivers and spooler), never run here: each function ends the
// run as a finding.
#include <cstdlib>

#include "core/sys_paths.h"
#include "core/util_fname.h"
#include "output/plot/plot.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/win_screen.h"

double plot_range[2], plot_offset[2];
int32_t plot_origin_code;
char sys_prn_dir[SYS_DIR_SIZE], sys_las_dir[SYS_DIR_SIZE];

[[noreturn]] static void not_here() { std::abort(); }
CfgButtons cfg_add_buttons(DialogForm**, const char*) { not_here(); }
CfgRadios cfg_add_radios(DialogForm**, const char* const*, int, int, int) { not_here(); }
int cfg_add_switch(DialogForm**, const char*, bool, int) { not_here(); }
bool cfg_back_or_cancel(const CfgButtons&, int, int*) { not_here(); }
int dlg_add_choice_list(DialogForm**, const char*, const char*, int, int, int, int, int, int, int, int) { not_here(); }
int dlg_add_field(DialogForm**, const char*, const char*, int, int, int, int, int, int) { not_here(); }
int dlg_add_label(DialogForm**, const char*, int, int) { not_here(); }
int dlg_add_row_break(DialogForm**) { not_here(); }
int dlg_add_text(DialogForm**, const char*, int, int) { not_here(); }
int dlg_check_cancel(int*, int, int, int) { not_here(); }
int dlg_focus_next_field(DialogForm*, int) { not_here(); }
int dlg_get_value(DialogForm*, int32_t*, char*, int, int) { not_here(); }
DialogForm* dlg_new(const char*) { not_here(); }
int dlg_parse_int(const char*, int32_t*, const char*) { not_here(); }
int dlg_parse_real(const char*, double*, const char*) { not_here(); }
void dlg_set_button(DialogForm*, int, int) { not_here(); }
int dlg_set_item_flags(DialogForm*, int, int) { not_here(); }
void dlg_show_modeless(DialogForm*) { not_here(); }
int dlg_strlist_add(char**, int, const char*) { not_here(); }
void dlg_switch_radio(DialogForm*, int, int*) { not_here(); }
int fio_check_las_name(char*) { not_here(); }
int fio_check_prn_name(char*) { not_here(); }
void plot_notice(int) { not_here(); }
int plot_pen_row(DialogForm**, int, const char*, int, int*) { not_here(); }
void plot_propose_name(char*, const char*, const char*) { not_here(); }
int prn_escp_print(double, double, double, double, int, int, const char*) { not_here(); }
int prn_is_port_name(const char*) { not_here(); }
MatrixSettings prn_matrix_stored() { not_here(); }
int prn_pcl_print(double, double, double, double, int, int, const char*, int) { not_here(); }
int win_run_command_line(const char*) { not_here(); }
int sys_command_allowed(const char*, const char*) { not_here(); }
void plot_say(int, const char*) { not_here(); }
void sys_command_accept(const char*, const char*) {}
