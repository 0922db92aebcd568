/*
 * Opens one of a numbered table of web addresses in a browser, and reads, edits and saves which
 * browser that is. The table and the browser settings live in globals that are filled from two
 * settings files on first use and replaced by built-in values when a file cannot be read. Opening
 * a page picks a command line, either the system's registered one or the configured one, splits it
 * into words, puts the address in and starts the program. A configured command line must first
 * pass a permission check tied to the file it came from. The dialog changes the same globals,
 * writes them out and records the new command line as accepted, so its next use matches what was
 * approved.
 */
#include "command/web_pages.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_trust.h"
#include "files/dwb/dwb_convert.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Heap table of web_page_count rows, owned here. Each reload frees it, so a pointer to a row must
// not be kept across web_read_inet or web_read_browser.
char (*web_pages)[WEB_TEXT_SIZE];
int web_page_count;
// Nonzero asks for the browser registered with the system first; the program and arguments below
// are then the fallback.
int web_use_default = 1;
char web_program[WEB_TEXT_SIZE] = "netscape";
char web_arguments[WEB_TEXT_SIZE];
// The "browser.con" the program and arguments came from; empty for the
// built-in ones.
static char browser_source[SYS_DIR_SIZE];

namespace {

const char* const builtin_pages[WEB_BUILTIN_PAGES] = {
    "http://www.quorlin.example/",          "http://www.quorlin.example/prices.htm",
    "http://www.quorlin.example/news.htm",  "http://www.quorlin.example/download.htm",
    "http://www.quorlin.example/feedback.htm", "http://www.quorlin.example/faq.htm",
};

// Set as soon as web_read_browser starts, so a failed read is not repeated by read_settings each
// time a page is opened.
bool settings_read = false;

void use_builtin_pages()
{
    free(web_pages);
    // If the allocation fails the count becomes 0, and the range test in web_open_page then turns
    // every page number away.
    web_pages = (char(*)[WEB_TEXT_SIZE])calloc(WEB_BUILTIN_PAGES, WEB_TEXT_SIZE);
    web_page_count = web_pages ? WEB_BUILTIN_PAGES : 0;
    for (int i = 0; i < web_page_count; i++) snprintf(web_pages[i], WEB_TEXT_SIZE, "%s", builtin_pages[i]);
}

void diagnose(const char* text)
{
    fputs(text, stderr);
    fflush(stderr);
}

// An empty path gives -1 just like a file that cannot be opened, so callers need only one failure
// test.
int open_read(const char* path) { return path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1; }

// Reads one whole line into out (cut to WEB_TEXT_SIZE - 1); false at an error.
bool read_line(int fd, char* out)
{
    char line[CON_LINE_SIZE] = "";
    getcval(fd, "S", line);
    if (con_error) return false;
    snprintf(out, WEB_TEXT_SIZE, "%s", line);
    return true;
}

// Callers that use the settings go through here first; the files are read on the first call and
// not at startup.
void read_settings()
{
    if (!settings_read) web_read_browser();
}

}   // namespace

void web_read_inet()
{
    free(web_pages);
    web_pages = nullptr;
    web_page_count = 0;
    char path[SYS_DIR_SIZE] = "";
    // The shipped file lies with the default settings of the installation.
    char name[64];
    // The separator is put between the subdirectory and the file name only, so con_cfg_subdir is
    // used as it stands.
    snprintf(name, sizeof name, "%s%sinet.con", con_cfg_subdir, sys_dir_sep);
    con_locate_file(name, path, 0);
    int fd = open_read(path);
    if (fd < 0) {
        diagnose("Canot open inet.con\n");
        use_builtin_pages();
        return;
    }
    // sys_go_on and con_error are shared with the rest of the program. The flag is saved and put
    // back on the way out, and the error is cleared, so a bad file here leaves no trace for later
    // readers.
    uint8_t go_on = sys_go_on;
    sys_go_on = 1;
    con_error = 0;
    int32_t count = 0;
    getcval(fd, "d", &count);
    // The count comes from the file, so it is held to 1 through 1000 before it sizes the
    // allocation. A count of 0 is treated as an error and brings in the built-in pages.
    bool ok = !con_error && count > 0 && count <= 1000;
    if (ok) {
        web_pages = (char(*)[WEB_TEXT_SIZE])calloc((size_t)count, WEB_TEXT_SIZE);
        ok = web_pages != nullptr;
        // The first bad line ends the loop. The partly filled table is then freed by
        // use_builtin_pages, and web_page_count stays 0 until all lines have been read.
        for (int i = 0; ok && i < count; i++) ok = read_line(fd, web_pages[i]);
    }
    _close(fd);
    sys_go_on = go_on;
    con_error = 0;
    if (!ok) {
        diagnose("Error in inet.con.\n");
        use_builtin_pages();
        return;
    }
    web_page_count = count;
}

void web_read_browser()
{
    settings_read = true;
    web_read_inet();
    char path[SYS_DIR_SIZE] = "";
    con_locate_file("browser.con", path, 1);
    browser_source[0] = 0;
    int fd = open_read(path);
    if (fd < 0) {
        diagnose("Canot open browser.con\n");
        snprintf(web_program, sizeof web_program, "netscape");
        web_use_default = 1;
        return;
    }
    uint8_t go_on = sys_go_on;
    sys_go_on = 1;
    con_error = 0;
    int32_t flag = 1;
    getcval(fd, "d", &flag);
    // Read into a local first, so that web_program and browser_source change only once the flag
    // and the program have both been read.
    char program[WEB_TEXT_SIZE] = "";
    bool ok = !con_error && read_line(fd, program);
    if (!ok) {
        diagnose("Error in browser.con.\n");
        snprintf(web_program, sizeof web_program, "netscape");
        web_use_default = 1;
    } else {
        web_use_default = flag;
        snprintf(browser_source, sizeof browser_source, "%s", path);
        snprintf(web_program, sizeof web_program, "%s", program);
        // The arguments may be left out (an empty line is no line).
        if (!read_line(fd, web_arguments)) web_arguments[0] = 0;
    }
    _close(fd);
    sys_go_on = go_on;
    con_error = 0;
}

int web_write_browser()
{
    const char* path = con_user_path("browser.con");
    std::string body;
    // Message numbers of the explanatory lines that go at the top of the file.
    static const int comments[4] = {MSG(6732), MSG(6733), MSG(6734), MSG(6924)};
    for (int m : comments) {
        // The texts are printf formats: "%%" stands for one per cent sign.
        std::string line = msg_text(m);
        // Stepping past the sign that was kept stops it from pairing with the next one: "%%%%"
        // becomes "%%", not "%".
        for (size_t at = 0; (at = line.find("%%", at)) != std::string::npos; at++) line.erase(at, 1);
        body += line + "\r\n";
    }
    // The order flag, program, arguments must match the order in which web_read_browser reads
    // them.
    body += std::to_string(web_use_default) + "\r\n" + web_program + "\r\n" + web_arguments + "\r\n";
    // Written beside the old file and put in its place only when whole.
    if (file_safe_write_all(path, body.data(), (unsigned)body.size())) return 1;
    diagnose("Canot write browser.con\n");
    char text[SYS_DIR_SIZE + 100];
    msg_format(text, sizeof text, MSG(6925), "s", path);
    dlg_message(text, 0);
    return 0;
}

// Splits at spaces outside double quotes and drops the quotes, so "C:\My Apps\b.exe" -new %1 gives
// three words, the first with its space intact. Two spaces in a row give an empty word between
// them. The caller frees the result with web_free_args.
int web_split_args(const char* line, char*** argv)
{
    std::vector<std::string> words;
    if (line && *line) {
        words.emplace_back();
        bool quoted = false;
        for (const char* p = line; *p; p++) {
            if (*p == '"') quoted = !quoted;
            else if (*p == ' ' && !quoted) words.emplace_back();
            else words.back() += *p;
        }
    }
    // The extra zeroed entry is the null that ends the list; web_free_args has no count and stops
    // there.
    char** v = (char**)calloc(words.size() + 1, sizeof(char*));
    if (!v) {
        *argv = nullptr;
        return 0;
    }
    for (size_t i = 0; i < words.size(); i++) v[i] = strdup(words[i].c_str());
    *argv = v;
    return (int)words.size();
}

void web_free_args(char** argv)
{
    if (!argv) return;
    for (char** p = argv; *p; p++) free(*p);
    free(argv);
}

// Builds the null-terminated argument list for one page, to be freed with web_free_args. Returns
// null when the line holds no usable word.
char** web_browser_words(const char* command_line, const char* address)
{
    char** split = nullptr;
    int n = web_split_args(command_line, &split);
    std::vector<std::string> words;
    bool placed = false;
    for (int i = 0; i < n; i++) {
        std::string w = split[i];
        if (w.empty()) continue;
        // The address goes in after splitting, so it stays within one argument whatever spaces or
        // quotes it holds. A word such as -url=%1 keeps its prefix.
        for (size_t at; (at = w.find("%1")) != std::string::npos;) {
            w.replace(at, 2, address);
            placed = true;
        }
        words.push_back(w);
    }
    web_free_args(split);
    if (words.empty() || words[0].empty()) return nullptr;
    // A command line without %1 gets the address as its last argument.
    if (!placed) words.push_back(address);
    char** v = (char**)calloc(words.size() + 1, sizeof(char*));
    if (!v) return nullptr;
    for (size_t i = 0; i < words.size(); i++) v[i] = strdup(words[i].c_str());
    return v;
}

int win_default_browser(char* buffer, int size)
{
    if (size <= 0) return 0;
    buffer[0] = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        diagnose("Canot find default browser (1).\n");
        return 0;
    }
    // One byte is held back because a registry string may be stored without its terminating zero,
    // which is added below.
    DWORD length = (DWORD)size - 1, type = 0;
    LONG r = RegQueryValueExA(key, nullptr, nullptr, &type, (BYTE*)buffer, &length);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) {
        buffer[0] = 0;
        fprintf(stderr, "Canot find default browser (2) - %ld.\n", (long)r);
        fflush(stderr);
        return 0;
    }
    buffer[length < (DWORD)size ? length : (DWORD)size - 1] = 0;
    return 1;
}

// The command line of the browser program and its arguments as "browser.con"
// gives them: true, or false with line empty when it names no program.
static bool browser_line(char* line, size_t size)
{
    if (web_arguments[0]) snprintf(line, size, "\"%s\" %s", web_program, web_arguments);
    else if (web_program[0]) snprintf(line, size, "\"%s\"", web_program);
    else line[0] = 0;
    return line[0] != 0;
}

void web_open_page(int n)
{
    read_settings();
    if (n < 0 || n >= web_page_count) return;
    char line[1024] = "";
    bool configured = false;
    // The registered browser is tried only when asked for. If it is missing or its entry is empty,
    // the configured program takes over, and configured records that the permission check applies.
    if (!web_use_default || !win_default_browser(line, sizeof line) || !line[0]) {
        configured = browser_line(line, sizeof line);
    }
    char** words = line[0] ? web_browser_words(line, web_pages[n]) : nullptr;
    if (!words) {
        dlg_message(msg_text(MSG(6736)), 0);
        return;
    }
    // The line of a "browser.con" that is not the user's own runs only when
    // the user says so.
    if (configured && !sys_command_allowed(browser_source, line)) {
        web_free_args(words);
        return;
    }
    fflush(nullptr);
    if (file_start_program(words[0], words, 0) < 0) {
        scr_prompt_clear();
        dlg_message(msg_text(MSG(6727)), 0);
    }
    web_free_args(words);
}

void web_browser_dialog()
{
    read_settings();
    int use_default = web_use_default ? 1 : 0;
    DialogForm* f = dlg_new(msg_text(MSG(6728)));
    dlg_add_label(&f, msg_text(MSG(6735)), -1, -1);
    dlg_add_row_break(&f);
    int off = use_default ? DLG_F_DISABLED : 0;
    int program = dlg_add_field(&f, msg_text(MSG(6729)), web_program, 33, 0, 2, 1, (use_default ? 0 : DLG_F_FOCUS) | off, -1);
    // The item numbers returned here are passed back later to change these same fields instead of
    // adding new ones.
    int arguments = dlg_add_field(&f, msg_text(MSG(6923)), web_arguments, 33, 0, 2, 2, off, -1);
    dlg_add_row_break(&f);
    int check = dlg_add_button(&f, 1, "", msg_text(MSG(6731)), 0, 0, 1, 1, use_default ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(6730)), 20, -1);
    char* entries = nullptr;
    for (int i = 0; i < web_page_count; i++) dlg_strlist_add(&entries, i, web_pages[i]);
    dlg_add_text_list(&f, entries, 43, 5, 0, web_page_count, 0, nullptr, -1);
    dlg_add_row_break(&f);
    CfgButtons b = cfg_add_buttons(&f);
    // With both fields disabled, the focus has to start on a button.
    if (use_default) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
    bool ok = false;
    char program_text[DLG_TEXT_SIZE] = "", arguments_text[DLG_TEXT_SIZE] = "";
    auto take_fields = [&] {
        dlg_get_value(f, nullptr, program_text, DLG_WHAT_TEXT, program);
        dlg_get_value(f, nullptr, arguments_text, DLG_WHAT_TEXT, arguments);
    };
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == check) {
            use_default = value != 0;
            int flags = use_default ? DLG_F_DISABLED : 0;
            // The typed text is fetched first because the fields are set again together with their
            // new flags; otherwise the user's edits would be lost on toggling the check box.
            take_fields();
            dlg_add_field(&f, nullptr, program_text, 0, 0, 0, 0, flags, program);
            dlg_add_field(&f, nullptr, arguments_text, 0, 0, 0, 0, flags, arguments);
            return;
        }
        take_fields();
        // Confirming the program field moves on to the arguments, and confirming those moves on to
        // the OK button. An empty program name brings up the message instead.
        if (!use_default && item == program) {
            if (program_text[0]) dlg_add_field(&f, nullptr, arguments_text, 0, 0, 0, 0, DLG_F_FOCUS, arguments);
            else dlg_message(msg_text(MSG(6736)), 0);
        } else if (!use_default && item == arguments) {
            dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        } else if (item == b.ok) {
            if (!use_default && !program_text[0]) {
                dlg_message(msg_text(MSG(6736)), 0);
                return;
            }
            // Only this path sets ok; on any other way out the globals and the file stay as they
            // were.
            ok = true;
            *mode = 0;
        }
    });
    free(entries);
    if (!ok) return;
    web_use_default = use_default;
    // With the default browser chosen, the earlier program and arguments are kept and still
    // written to the file.
    if (!use_default) {
        snprintf(web_program, sizeof web_program, "%s", program_text);
        snprintf(web_arguments, sizeof web_arguments, "%s", arguments_text);
    }
    // What the user typed here is theirs to run.
    if (web_write_browser()) {
        snprintf(browser_source, sizeof browser_source, "%s", con_user_path("browser.con"));
        char line[1024];
        // The line is built by the same function and with the same buffer size as in
        // web_open_page, so the accepted text equals the text checked there.
        if (browser_line(line, sizeof line)) sys_command_accept(browser_source, line);
    }
}
