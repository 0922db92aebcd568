// Program entry, start-up sequence, usage text and the fatal exit.
#include "core/sys_start.h"

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/win_boxes.h"

#include <windows.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

char sys_version_text[8] = "6.2-0.3";
int sys_version_number = 6203;
int sys_menu_version = 6200;
int sys_upgrade_version = 6200;
int sys_build_date = 19980824;
int sys_file_mode = 384;
int sys_flags = 0;
int scr_native_dash = 1;

uint8_t opt_noblock;
uint8_t opt_noasoc;
uint8_t opt_nopalette;
char sys_conf_path[SYS_PATH_MAX + 1];
char file_open_name[SYS_PATH_MAX + 1];
uint8_t sys_start_mode = 1;
int sys_argc;
char** sys_argv;
FILE* sys_error_log;
int sys_lang;

HINSTANCE win_instance;
SysStartSteps sys_start_steps;

static const char* const usage_text[] = {
    "usage : quorlin [-noblock] [-noasoc] [-nopalette] [-help]\n",
    "        [-confdir directory] [filename]\n",
    "\n",
    "-noblock : destroy all blocks in first loaded drawing\n",
    "-noasoc : destroy all parametrical bindings and 3D in first \n",
    "          loaded drawing\n",
    "-nopalette : don't create quorlin color palette\n",
    "-confdir directory : load configurations from directory\n",
    "-help : print this messages\n",
    "filename : name of first loaded file\n",
};

// ---------------------------------------------------------------- entry

// One word of the command text from p: its decoded length, the word itself
// into out when out is not null, and in *end the blank or NUL that ended it.
// Backslashes are literal except before a double quote, where 2n of them
// give n and the quote opens or closes a quoted run, and 2n+1 give n and a
// literal quote: the way Windows programs quote their arguments, so that a
// quoted directory ending in '\' comes through whole.
static size_t scan_word(const char* p, char* out, const char** end)
{
    size_t n = 0;
    auto put = [&](char c, size_t times) {
        for (size_t i = 0; i < times; i++, n++)
            if (out) out[n] = c;
    };
    bool quoted = false;
    while (*p != '\0') {
        if (*p == '\\') {
            size_t k = strspn(p, "\\");
            p += k;
            if (*p != '"') {
                put('\\', k);
                continue;
            }
            put('\\', k / 2);
            if (k % 2 == 0) continue;  // the quote opens or closes a run
            put('"', 1);
            p++;
            continue;
        }
        if (*p == '"') {
            quoted = !quoted;
            p++;
            continue;
        }
        if (*p == ' ' && !quoted) break;
        put(*p++, 1);
    }
    *end = p;
    return n;
}

char** sys_split_command(const char* cmd_text, int* argc)
{
    int count = 1;
    if (cmd_text && cmd_text[0] != '\0') {
        const char* p = cmd_text;
        for (;;) {
            scan_word(p, nullptr, &p);
            count++;
            if (*p == '\0') break;
            p++;  // the blank: another word follows, possibly empty
        }
    }
    char** argv = static_cast<char**>(calloc(count + 1, sizeof(char*)));
    if (!argv) sys_fatal_exit("*** Not swap space", 1);
    argv[0] = strdup("Quorlin");
    const char* p = cmd_text;
    for (int i = 1; i < count; i++) {
        const char* end;
        size_t n = scan_word(p, nullptr, &end);
        argv[i] = static_cast<char*>(malloc(n + 1));
        if (!argv[i]) sys_fatal_exit("*** Not swap space", 1);
        scan_word(p, argv[i], &end);
        argv[i][n] = '\0';
        p = *end ? end + 1 : end;
    }
    *argc = count;
    return argv;
}

void win_entry(HINSTANCE instance, HINSTANCE, const char* cmd_text, int)
{
    if (sys_start_steps.reset_events) sys_start_steps.reset_events();
    win_instance = instance;
    int argc = 0;
    char** argv = sys_split_command(cmd_text, &argc);
    sys_main(argc, argv);
}

// ---------------------------------------------------------------- start-up

int win_version_is_nt()
{
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    if (GetVersionExA(&v)) {
        if (v.dwPlatformId == VER_PLATFORM_WIN32s) win_fatal_box("Quorlin canot run on Win32s.");
        if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) return 1;
        if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return 0;
    }
    win_warning_box("Canot get Windows version.");
    return 1;
}

// The first line (none with null), then the usage text.
[[noreturn]] static void usage_exit(const std::string& first_line)
{
    fputs(first_line.c_str(), stdout);
    for (const char* line : usage_text) fputs(line, stdout);
    fflush(stdout);
    exit(0);
}

void sys_usage(int flag, const char* text)
{
    usage_exit(flag == 1 ? "unknown argument " + std::string(text ? text : "") + "\n" : std::string());
}

// An argument that does not fit where it goes is refused whole: a cut
// drawing name or directory would name another file.
static void check_length(const char* arg, size_t max)
{
    if (strlen(arg) > max) usage_exit("argument too long: " + std::string(arg, 40) + "...\n");
}

void sys_take_options(int argc, char** argv)
{
    bool last_is_dir = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        check_length(a, SYS_ARG_MAX);
        if (strcmp(a, "-noblock") == 0) {
            opt_noblock = 1;
        } else if (strcmp(a, "-noasoc") == 0) {
            opt_noasoc = 1;
        } else if (strcmp(a, "-nopalette") == 0) {
            opt_nopalette = 1;
        } else if (strcmp(a, "-confpath") == 0) {
            if (i == argc - 1) sys_usage(0, "");
            i++;
            check_length(argv[i], SYS_PATH_MAX);
            strcpy(sys_conf_path, argv[i]);
            last_is_dir = i == argc - 1;
        } else if (strcmp(a, "-help") == 0) {
            sys_usage(0, "");
        } else if (a[0] == '-') {
            sys_usage(1, a);
        }
    }
    if (argc > 1 && !last_is_dir) {
        const char* last = argv[argc - 1];
        if (last[0] != '\0' && last[0] != '-') {
            check_length(last, SYS_PATH_MAX);
            strcpy(file_open_name, last);
            sys_start_mode = 2;
        }
    }
}

int sys_read_lang()
{
    char path[SYS_DIR_SIZE];
    con_locate_file("lang.con", path, 1);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return 0;
    con_load_text(1, fd, 1024);
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
    char word[SYS_DIR_SIZE];
    con_read_line(0, fd, word);
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 0;
    int lang = -1;
    sscanf(word, "%d", &lang);
    return lang >= 0 && lang <= 2 ? lang : 1;
}

void sys_startup_stop_here(const char* stage)
{
    sys_log("start-up stopped before %s: not built yet\n", stage);
    fflush(stdout);
    if (sys_error_log) fclose(sys_error_log);
    sys_error_log = nullptr;
    exit(0);
}

void sys_main(int argc, char** argv)
{
    // 1. The version values, sys_file_mode and sys_flags have their values
    // where they are defined.
    // 2. The 3D record sizes and the start values of the 3D model.
    if (sys_start_steps.init_3d) sys_start_steps.init_3d();
    // 3.
    scr_native_dash = win_version_is_nt();

    // 4.
    char cwd[256];
    if (!_getcwd(cwd, sizeof cwd) || _access(cwd, 6) != 0)
        win_fatal_box("Current directory is not read/write able");

    // 5.
    sys_go_on = 1;
    opt_noblock = opt_noasoc = opt_nopalette = 0;
    file_open_name[0] = '\0';
    sys_conf_path[0] = '\0';
    sys_start_mode = 1;

    // 6.
    sys_take_options(argc, argv);

    // 7. From here on every log line goes to "errors".
    sys_error_log = freopen("errors", "w", stderr);

    // 8. to 10.
    sys_find_install();
    con_read_paths(1);
    sys_check_dirs(0);

    // 11. The level table is allocated here once the drawing model is
    // written.
    sys_argc = argc;
    sys_argv = argv;
    if (sys_start_steps.clear_drawing) sys_start_steps.clear_drawing();

    // 12.
    sys_set_defaults();

    // 13.
    sys_lang = sys_read_lang();

    // 14.
    con_line_no = 0;
    if (sys_start_steps.clear_model) sys_start_steps.clear_model();
    con_error = 0;
    if (sys_start_steps.clear_input) sys_start_steps.clear_input();
    sys_go_on = 1;

    // 15.
    msg_load();

    // 16. Without a log the user is told on standard output where it failed.
    printf("\n");
    if (_access("errors", 0) != 0)
        printf("%s\n%s\n%s %s\n\n", msg_text(MSG(2639)), msg_text(MSG(2640)), msg_text(MSG(2641)), cwd);

    // 17.
    printf("%s %s\n%s\n", msg_text(MSG(2032)), sys_version_text, msg_text(MSG(2834)));
    fflush(stdout);

    // 18.
    con_load_commands();
    con_load_menus();
    con_read_imenu();

    // 19. A missing default font ends the program (message 60).
    if (sys_start_steps.clear_model) sys_start_steps.clear_model();
    if (sys_start_steps.load_fonts) sys_start_steps.load_fonts();
    if (sys_start_steps.clear_selection) sys_start_steps.clear_selection();

    // 20.
    if (sys_start_steps.start_screen) sys_start_steps.start_screen();

    // 21.
    if (!sys_start_steps.run) sys_startup_stop_here("the command loop");
    sys_start_steps.run();
    fflush(stdout);
    if (sys_error_log) fclose(sys_error_log);
    sys_error_log = nullptr;
    exit(0);
}

// ---------------------------------------------------------------- endings

void sys_log(const char* format, ...)
{
    if (!sys_error_log) return;
    va_list ap;
    va_start(ap, format);
    vfprintf(sys_error_log, format, ap);
    va_end(ap);
    fflush(sys_error_log);
}

void sys_fatal_message(int message, const char* fallback, int kind)
{
    const char* text = msg_text(message);
    sys_fatal_exit(text[0] ? text : fallback, kind);
}

void sys_out_of_memory() { sys_fatal_message(MSG(3429), "Out of memory", 1); }

void sys_fatal_exit(const char* text, int kind)
{
    int k = kind & 0xff;
    // Every kind leaves its reason in the log: a program that ends on an
    // error must not look like one that ended well.
    sys_log("%s\n\n", text);
    if (sys_error_log) fclose(sys_error_log);
    sys_error_log = nullptr;
    if (k <= 3) win_fatal_box(text);
    exit(k);
}
