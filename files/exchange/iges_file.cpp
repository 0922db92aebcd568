#include "files/exchange/iges_file.h"

#include <windows.h>
#include <io.h>

#include <cstdio>
#include <cstring>

#include "core/file_unique.h"
#include "core/msg_catalog.h"
#include "files/exchange/iges_export.h"
#include "core/msg_format.h"

int iges_unique_beside(const char* target, const char* tag, char* out)
{
    // Made here by exclusive create, the name is this run's alone: a file
    // that appears under it meanwhile is never written over.
    char head[IGES_PATH_SIZE];
    int len = snprintf(head, sizeof head, "%s.%s", target, tag);
    if (len <= 0 || len >= IGES_PATH_SIZE) {
        out[0] = 0;
        return -1;
    }
    return file_unique_make(head, ".tmp", FILE_UNIQUE_FILE, out, IGES_PATH_SIZE, nullptr) ? 0 : -1;
}

int iges_copy_to_fd(int fd, const char* section)
{
    FILE* in = fopen(section, "rb");
    if (!in) return -1;
    static char buf[1 << 16];
    size_t n;
    int ok = 1;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        if (_write(fd, buf, (unsigned)n) != (int)n) ok = 0;
    if (ferror(in)) ok = 0;
    fclose(in);
    return ok ? 0 : -1;
}

void iges_name_message(int n, const char* name)
{
    char text[400];
    msg_format(text, sizeof text, n, "s*", name);
    iges_msg_box(text);
}
