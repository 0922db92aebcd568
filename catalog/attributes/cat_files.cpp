/*
 * Provides the file, reader and dialog helpers that the catalogue's editors build on. A text file
 * is written between cat_text_begin and one of its two end calls, with write errors gathered in
 * fio_write_err and judged once at the end. A nested read parks the global reader state in a
 * CatReaderSave and gives it back in cat_read_end. The dialog helpers pass a step back or a break
 * through sys_go_on, inp_back and inp_break, which the calling loops test after each round.
 */
#include "catalog/attributes/cat_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/file_safe.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// Since there is a single record, a text file has to be ended before the next is begun.
FileSafe text_file;   // the one text file being written

}   // namespace

int cat_text_begin(const char* path)
{
    if (!path || !path[0] || !file_safe_open(&text_file, path)) return -1;
    fio_out_fd = text_file.fd;
    fio_text_buffer(1);
    // In soft mode the writes in between are not checked one by one; the end calls look at
    // fio_write_err instead.
    fio_write_err = FIO_ERR_SOFT;
    return 0;
}

int cat_text_end(const char* /*path*/)
{
    // The flush comes before the test, so that an error in the last buffered bytes still counts.
    fio_text_newline(fio_out_fd, 1);
    bool ok = fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    return file_safe_finish(&text_file, ok) ? 0 : -1;
}

int cat_text_close(const char* /*path*/)
{
    fio_flush_text();
    bool ok = fio_write_err != FIO_ERR_FAILED;
    fio_text_buffer(0);
    return file_safe_finish(&text_file, ok) ? 0 : -1;
}

int cat_binary_replace(const char* path, const void* head, int32_t head_len, const void* body,
                       int32_t body_len)
{
    FileSafe f;
    if (!path || !path[0] || !file_safe_open(&f, path)) return -1;
    bool ok = true;
    const void* parts[2] = {head, body};
    int32_t lengths[2] = {head_len, body_len};
    for (int k = 0; k < 2 && ok; k++) {
        const char* p = (const char*)parts[k];
        // Writes at most 65536 bytes at a time and advances by what was really written: 150000
        // bytes go out as 65536, 65536 and 18928 when no write falls short. A part of length 0 is
        // skipped, so its pointer is not read.
        for (int32_t left = lengths[k]; left > 0 && ok;) {
            int n = _write(f.fd, p, (unsigned)(left > 65536 ? 65536 : left));
            ok = n > 0;
            if (ok) p += n, left -= n;
        }
    }
    return file_safe_finish(&f, ok) ? 0 : -1;
}

int cat_remove_file(const char* path)
{
    if (_access(path, 0) != 0)
        return 0;
    return _unlink(path) == 0 ? 0 : -1;
}

CatReaderSave cat_reader_save()
{
    CatReaderSave s{con_mem_active, con_error, sys_go_on, con_mem_buf, con_mem_pos, con_mem_size, con_line_no};
    // Detaches the outer buffer, so that loading the nested file cannot act on it; until the
    // restore, only the saved record points to it.
    con_mem_active = 0;
    con_mem_buf = nullptr;
    return s;
}

// The saved error and go_on values are not put back here; cat_read_end sets both to a fresh state.
void cat_reader_restore(const CatReaderSave& s)
{
    con_mem_active = s.active;
    con_mem_buf = s.buf;
    con_mem_pos = s.pos;
    con_mem_size = s.size;
    con_line_no = s.line_no;
}

// On -1 nothing has been saved or changed, so cat_read_end must not be called then.
int cat_read_path(const char* path, int32_t limit, CatReaderSave* saved)
{
    if (!path[0] || _access(path, 4) != 0)
        return -1;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    *saved = cat_reader_save();
    con_load_text(1, fd, limit);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    return fd;
}

int cat_read_begin(const char* name, int32_t limit, CatReaderSave* saved)
{
    con_locate_file(name, con_path_buf, 1);
    return cat_read_path(con_path_buf, limit, saved);
}

void cat_read_end(int fd, const CatReaderSave& saved)
{
    _close(fd);
    // The nested text is dropped before the restore; in the other order this call would meet the
    // outer file's buffer.
    con_load_text(0, fd, 0);
    con_error = 0;
    sys_go_on = 1;
    cat_reader_restore(saved);
}

bool cat_name_line_ok(const char* name)
{
    return name[0] && name[0] != '#' && !strchr(name, ';');
}

// The target needs room for CAT_NAME_SIZE bytes, the terminator included.
void cat_copy_name(char* out, const char* in)
{
    snprintf(out, CAT_NAME_SIZE, "%s", in);
}

void cat_trim_right(char* text)
{
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
}

// Only '\' counts as a divider, and a path that ends in one gives an empty text.
const char* cat_after_backslash(const char* path)
{
    const char* b = strrchr(path, '\\');
    return b ? b + 1 : path;
}

std::string cat_msg(int n, const char* text)
{
    char line[600];
    msg_format(line, sizeof line, n, "s", text);
    return line;
}

void cat_show(int n)
{
    dlg_message(msg_text(n), 0);
}

void cat_show_path(int n, const char* path)
{
    dlg_message(cat_msg(n, path).c_str(), 0);
}

// A break wins over a step back: with both flags set the result is false and neither flag is
// cleared.
bool cat_take_back()
{
    if (!inp_back || inp_break) return false;
    sys_go_on = 1;
    inp_back = 0;
    return true;
}

int cat_add_chooser(DialogForm** f, int button_msg, const char* text, int length, int* button)
{
    *button = dlg_add_button(f, 3, msg_text(button_msg), "", 0, 0, 1, 1, 0, -1);
    const int label = dlg_add_label(f, text, length, -1);
    dlg_attach_label(f, label, *button);
    return label;
}

CatDialogEnd cat_dialog_end(DialogForm** f)
{
    return cat_dialog_end(f, MSG(2853), dlg_default_flag(*f));
}

CatDialogEnd cat_dialog_end(DialogForm** f, int first_msg, int first_flags)
{
    CatDialogEnd b;
    b.ok = dlg_add_button(f, 3, msg_text(first_msg), "", 0, 0, 3, 1, first_flags, -1);
    b.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    return b;
}

bool cat_dialog_round(int* mode, int item, int value, const CatDialogEnd& b)
{
    // A value of -1 means that no item fired; the dialog then ends only if sys_go_on was cleared
    // meanwhile.
    if (value == -1) {
        if (!sys_go_on) *mode = 0;
        return true;
    }
    if (item == b.cancel || item == b.back) {
        sys_go_on = 0;
        (item == b.cancel ? inp_break : inp_back) = 1;
        *mode = 0;
        return true;
    }
    return false;
}

void cat_dialog_round_end(int* mode, int item, const CatDialogEnd& b)
{
    // A mode already 0 is left alone. Otherwise a cleared sys_go_on ends the dialog, unless it
    // came from a step back out of a message box, which cat_take_back uses up.
    if (*mode && !sys_go_on && !(item != b.back && cat_take_back())) *mode = 0;
}

void cat_dialog_loop(DialogForm* f, const CatDialogEnd& b,
                     const std::function<void(int item, int value, const char* text, int* mode)>& act)
{
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, b)) continue;
        act(item, value, text, &mode);
        cat_dialog_round_end(&mode, item, b);
    }
}
