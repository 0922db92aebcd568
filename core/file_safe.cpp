/*
 * Writes new content to a temporary beside the target and renames it into place, so the target's
 * name leads to the old content or the complete new one. Between file_safe_open and
 * file_safe_finish the caller writes through fd and may call file_safe_write_behind, which starts
 * a flushing thread. file_safe_finish ends that thread, which works on the same file handle,
 * before it commits, closes and renames. A successful open needs one finish to release all this.
 */
#include "core/file_safe.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/file_unique.h"
#include "core/sys_start.h"

int32_t file_safe_test_fail;
double file_safe_flush_seconds;

namespace {

// Folder part of path (with its separator) and the base name.
void split_path(const char* path, char* folder, size_t folder_size, const char** base)
{
    // The last separator wins, and a drive colon counts as one: "C:a.txt" splits into "C:" and
    // "a.txt".
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            cut = p;
    size_t n = cut ? (size_t)(cut - path + 1) : 0;
    if (n >= folder_size)
        n = folder_size - 1;
    std::memcpy(folder, path, n);
    folder[n] = 0;
    *base = cut ? cut + 1 : path;
}

int take_fail(int which)
{
    if (file_safe_test_fail != which)
        return 0;
    file_safe_test_fail = 0;
    return 1;
}

} // namespace

struct FileSafeBehind {
    HANDLE file, wake, thread;
    volatile LONG stop;
    int64_t asked_at;   // the temporary's length at the last flush asked for
};

static DWORD WINAPI flush_behind(void* arg)
{
    FileSafeBehind* b = (FileSafeBehind*)arg;
    for (;;) {
        // The event resets itself on waking, so requests made during a flush merge into one more
        // round.
        WaitForSingleObject(b->wake, INFINITE);
        if (InterlockedCompareExchange(&b->stop, 0, 0))
            return 0;
        FlushFileBuffers(b->file);
    }
}

void file_safe_write_behind(FileSafe* f)
{
    if (f->fd < 0)
        return;
    int64_t at = _telli64(f->fd);
    FileSafeBehind* b = f->behind;
    // With no thread yet the count starts at 0: a first call at 20 MB starts one, and the next
    // flush is asked for at 36 MB.
    if (at - (b ? b->asked_at : 0) < FILE_SAFE_BEHIND_BYTES)
        return;
    if (!b) {
        b = new FileSafeBehind();
        b->file = (HANDLE)_get_osfhandle(f->fd);
        b->wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        b->thread = b->wake ? CreateThread(nullptr, 0, flush_behind, b, 0, nullptr) : nullptr;
        if (!b->thread) {
            // Without the thread the last flush does it all, as it always could.
            if (b->wake)
                CloseHandle(b->wake);
            delete b;
            return;
        }
        f->behind = b;
    }
    b->asked_at = at;
    SetEvent(b->wake);
}

// Stops the flushing thread, waiting for a flush it is in.
static void end_behind(FileSafe* f)
{
    FileSafeBehind* b = f->behind;
    if (!b)
        return;
    // Set before the event, so that the wake it causes finds stop set and the thread returns
    // without another flush.
    InterlockedExchange(&b->stop, 1);
    SetEvent(b->wake);
    WaitForSingleObject(b->thread, INFINITE);
    CloseHandle(b->thread);
    CloseHandle(b->wake);
    delete b;
    f->behind = nullptr;
}

int file_safe_open(FileSafe* f, const char* target)
{
    f->fd = -1;
    f->behind = nullptr;
    f->temp[0] = 0;
    std::snprintf(f->target, sizeof f->target, "%s", target);
    DWORD attributes = GetFileAttributesA(target);
    f->target_existed = attributes != INVALID_FILE_ATTRIBUTES;
    // A folder of that name could never be replaced: nothing is begun.
    if (f->target_existed && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    // The 40 bytes leave room for what the temporary's name adds: at most 23 characters, being
    // "~", a dot, two hex numbers of up to 8 digits, "_" and ".tmp".
    if (std::strlen(target) >= sizeof f->target - 40 || take_fail(FILE_SAFE_FAIL_OPEN))
        return 0;
    char folder[FILE_SAFE_PATH];
    const char* base;
    split_path(target, folder, sizeof folder, &base);
    char head[FILE_SAFE_PATH];
    std::snprintf(head, sizeof head, "%s~%s.", folder, base);
    if (file_unique_make(head, ".tmp", FILE_UNIQUE_FILE, f->temp, sizeof f->temp, &f->fd))
        return 1;
    f->temp[0] = 0;
    return 0;
}

int file_safe_finish(FileSafe* f, int ok)
{
    if (f->fd < 0)
        return 0;
    end_behind(f);
    auto flush_start = std::chrono::steady_clock::now();
    if (ok && _commit(f->fd) != 0)
        ok = 0;
    file_safe_flush_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - flush_start).count();
    // Closed even when ok is 0, since Windows would not rename or delete the file while this
    // descriptor holds it open.
    if (_close(f->fd) != 0)
        ok = 0;
    f->fd = -1;
    if (ok && !take_fail(FILE_SAFE_FAIL_REPLACE) &&
        MoveFileExA(f->temp, f->target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileA(f->temp);
    return 0;
}

int file_safe_write_all(const char* target, const void* data, unsigned size)
{
    FileSafe f;
    if (!target || !target[0] || !file_safe_open(&f, target))
        return 0;
    // A size of 0 skips the write and yields an empty target; a short write makes file_safe_finish
    // drop the temporary.
    bool ok = size == 0 || _write(f.fd, data, size) == (int)size;
    return file_safe_finish(&f, ok);
}
