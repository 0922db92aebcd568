// Safe replacement of a file.  A writer never truncates the file it
// replaces: it writes a temporary file in the target's folder and the
// temporary takes the target's place only when every write, the flush to the
// disk and the close succeeded.  On any failure the temporary is deleted and
// the previous file stays exactly as it was.
//
// Use:
//     FileSafe f;
//     if (!file_safe_open(&f, name)) ... cannot be created (f.target_existed)
//     ... write through f.fd (the block buffer or the text writer) ...
//     if (!file_safe_finish(&f, no_write_failed)) ... not written, old file kept
//
// The temporary is "<folder>\~<base>.<number>.tmp", created exclusively, so
// two writers (or two programs) never share one.
#pragma once
#include <cstdint>

enum { FILE_SAFE_PATH = 600 };

struct FileSafeBehind;

struct FileSafe {
    int fd;                          // the temporary; -1 while not open
    uint8_t target_existed;          // the target was there when the write began
    char target[FILE_SAFE_PATH];
    char temp[FILE_SAFE_PATH];
    FileSafeBehind* behind;          // the flushing thread of file_safe_write_behind, or null
};

// Creates the temporary (write-only, binary, permission sys_file_mode) in the
// folder of target.  1 with f->fd open; 0 when it cannot be created or the
// target is a folder (nothing is left behind).
int file_safe_open(FileSafe* f, const char* target);

// Ends the write.  ok non-zero: flushes the temporary to the disk, closes it
// and puts it in the target's place; 1 when all of that succeeded.  ok 0, or
// any step failing: closes and deletes the temporary, leaves the target
// untouched and returns 0.
int file_safe_finish(FileSafe* f, int ok);

// The whole of a file written at once the same way: 1 when it took the
// target's place, 0 with the target left as it was.
int file_safe_write_all(const char* target, const void* data, unsigned size);

// For a writer of large files, called as it goes (after each large write):
// once another FILE_SAFE_BEHIND_BYTES have reached the temporary, a thread
// of its own flushes them to the disk while the writer goes on, so that the
// flush of file_safe_finish finds little left to write.  What that thread
// meets is left to the last flush, which finds any failure again.
enum { FILE_SAFE_BEHIND_BYTES = 16 << 20 };
void file_safe_write_behind(FileSafe* f);

// The seconds the last file_safe_finish waited for the disk to take the
// temporary: a time the disk and whatever else writes to it decide, shown
// beside a writer's own time by the benchmarks.
extern double file_safe_flush_seconds;

// Test hook: FILE_SAFE_FAIL_OPEN makes the next file_safe_open fail as a
// folder without write permission does, FILE_SAFE_FAIL_REPLACE the next
// replacement; each is cleared when used.  (fio_test_fail_write of the core
// fails a single write.)
enum { FILE_SAFE_FAIL_OPEN = 1, FILE_SAFE_FAIL_REPLACE = 2 };
extern int32_t file_safe_test_fail;
