// The message catalogue loader and the language-file names.
#include "core/msg_catalog.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "core/win_boxes.h"

// Loads a language file into one block of NUL-terminated texts and an array of their offsets, so
// that msg_text finds a message by index alone. msg_load chooses the path with the help of
// msg_lang_file and passes it to msg_load_file, which builds the new catalogue in local blocks and
// puts it in place at the end. Block, offsets and count must always change together, as msg_text
// checks n against the count only.
char* msg_text_buf;
int32_t* msg_offsets;
int32_t msg_count;

// With sys_lang 2 and a flag other than 0, "estr.*" becomes "estr.cz". Longer results are cut to
// fit MSG_NAME_SIZE.
void msg_lang_file(char* out, const char* pattern, int flag)
{
    int lang = flag ? sys_lang : 1;
    const char* star = strchr(pattern, '*');
    if (!star) {
        snprintf(out, MSG_NAME_SIZE, "%s", pattern);
        return;
    }
    snprintf(out, MSG_NAME_SIZE, "%.*s%s%s", (int)(star - pattern), pattern,
             lang == 2 ? "cz" : "en", star + 1);
}

int msg_load_file(const char* path)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    long length = _lseek(fd, 0, SEEK_END);
    _lseek(fd, 0, SEEK_SET);
    if (length < 0)
        length = 0;
    int32_t size = (int32_t)length + MSG_SPARE_BYTES;
    con_load_text(1, fd, size);
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;

    char* buf = (char*)malloc((size_t)size);
    int32_t capacity = MSG_OFFSETS_STEP;
    int32_t* offsets = (int32_t*)malloc(sizeof(int32_t) * (size_t)capacity);
    if (!buf || !offsets)
        sys_fatal_exit("*** Not swap space", 1);
    int32_t count = 0;
    int32_t used = 0;
    char line[CON_TOKEN_SIZE];
    for (;;) {
        con_read_token(CON_TOKEN_LINE, fd, line);
        // The end of the data also arrives as con_error, so it is cleared here and not left for
        // the next reader.
        if (con_error) {
            con_error = 0;
            sys_go_on = 1;
            break;
        }
        // "##" cuts the text there, so that a line beginning with it is an
        // empty message that still takes its number; a single '#' is text.
        char* hash = strchr(line, '#');
        if (hash && hash[1] == '#')
            *hash = 0;
        size_t len = strlen(line);
        // The loop includes the NUL, so cp_input_table must map 0 to 0 for the text to stay
        // terminated.
        for (size_t i = 0; i <= len; i++)
            line[i] = (char)cp_input_table[(unsigned char)line[i]];
        if (count >= capacity) {
            capacity += MSG_OFFSETS_STEP;
            int32_t* grown = (int32_t*)realloc(offsets, sizeof(int32_t) * (size_t)capacity);
            if (!grown)
                sys_fatal_exit("*** Not swap space", 1);
            offsets = grown;
        }
        // The NUL counts too: with size 2000 and used 1990, nine characters fit and ten end the
        // program.
        if (used + (int32_t)len + 1 > size)
            sys_fatal_exit("Quorlin error 121", 3);
        offsets[count++] = used;
        memcpy(buf + used, line, len + 1);
        used += (int32_t)len + 1;
    }
    _close(fd);
    con_load_text(0, fd, 0);

    // Pointers obtained from msg_text before a reload are invalid from here on.
    free(msg_text_buf);
    free(msg_offsets);
    msg_text_buf = buf;
    msg_offsets = offsets;
    msg_count = count;
    return 0;
}

void msg_load()
{
    char name[MSG_NAME_SIZE];
    char path[SYS_DIR_SIZE];
    msg_lang_file(name, "estr.*", 1);
    con_locate_file(name, path, 0);
    if (_access(path, 4) != 0) {
        msg_lang_file(name, "estr.*", 0);
        con_locate_file(name, path, 0);
    }
    if (msg_load_file(path) != 0) {
        char text[SYS_DIR_SIZE + 64];
        snprintf(text, sizeof text, "can't open %s or incorrect environment", path);
        win_fatal_box(text);
    }
}

const char* msg_text(int n)
{
    // Before the first load msg_count is 0, so every number gives the empty text.
    if (n < 0 || n >= msg_count || !msg_text_buf)
        return "";
    return msg_text_buf + msg_offsets[n];
}

const char* util_strchr(const char* text, int c)
{
    // strchr would find the terminating NUL for c 0, hence the test.
    return c ? strchr(text, c) : nullptr;
}

const char* util_strrchr(const char* text, int c)
{
    return c ? strrchr(text, c) : nullptr;
}
