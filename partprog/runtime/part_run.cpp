// One run of a part program: input, body, all-or-nothing output.
#include "partprog/runtime/part_internal.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>

// Drives one run from start to finish and supplies the allocator, the refusal log and the output
// file steps that the other modules use. part_run resets all state, removes old output, reads the
// input, runs the body and then finishes either the 2D stream or the node list. An allocation
// failure is remembered in part_out_of_memory, which is tested after the body to discard the
// result. The rest splits a command line and reads the system clock.
int32_t part_refused_count = 0;
int32_t part_alloc_budget = -1;
int32_t part_out_of_memory = 0;

static const char k_output_name[] = "tmp1.fbw";
// Same folder as "tmp1.fbw", so that the final rename never crosses volumes.
static const char k_output_temp[] = "tmp1.fbw.new";

void* part_alloc(size_t n)
{
    // A budget of 2 lets two allocations succeed and fails the third; a negative one is never
    // counted down.
    if (part_alloc_budget == 0) {
        part_out_of_memory = 1;
        return nullptr;
    }
    // A request for 0 bytes still gets a block, so callers can read null as failure.
    void* p = calloc(1, n ? n : 1);
    if (!p) {
        part_out_of_memory = 1;
        return nullptr;
    }
    if (part_alloc_budget > 0) part_alloc_budget--;
    return p;
}

void part_refuse(const char* what)
{
    part_refused_count++;
    fprintf(stderr, "part program: %s refused\n", what);
}

bool part_all_finite(const double* v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

FILE* part_output_begin()
{
    return fopen(k_output_temp, "wb");
}

void part_output_abandon(FILE* f)
{
    if (f) {
        fclose(f);
        remove(k_output_temp);
    }
}

void part_output_commit(FILE* f)
{
    if (!f) return;
    // The writers do not test their fwrite calls; the stream's error flag and the flush reveal
    // here whether one failed.
    bool ok = fflush(f) == 0 && !ferror(f);
    // fclose stands first so that the file is closed even when ok is already false.
    ok = fclose(f) == 0 && ok;
    if (ok) {
        // On Windows rename fails if the target exists.
        remove(k_output_name);
        ok = rename(k_output_temp, k_output_name) == 0;
    }
    if (!ok) remove(k_output_temp);
}

static void finish_2d()
{
    if (!out_file) return;
    FILE* f = out_file;
    // Cleared first, so out_file never refers to a closed stream.
    out_file = nullptr;
    if (part_out_of_memory) {
        part_output_abandon(f);
        return;
    }
    uint8_t zeros[16] = {};
    fwrite(zeros, 1, 16, f);
    uint8_t header[16] = {};
    // The header is written after all records and the end record, so its 2 marks a finished file.
    header[0] = 2;
    fseek(f, 0, SEEK_SET);
    fwrite(header, 1, 16, f);
    part_output_commit(f);
}

int part_run(PartBody body)
{
    part_refused_count = 0;
    part_out_of_memory = 0;
    out_2d_reset();
    nodes_reset();
    geom_reset();

    // An earlier run's output must never pass for this run's part.
    remove(k_output_name);
    remove(k_output_temp);

    out_record = (OutRecord*)part_alloc(sizeof(OutRecord));
    // The old output is already gone here, so even this early exit leaves none behind.
    if (!out_record) return 0;

    if (part_input_read()) {
        if (part_mode == 0) {
            out_file = part_output_begin();
            if (out_file) {
                uint8_t zeros[16] = {};
                // Reserves the header's place; finish_2d seeks back and overwrites it.
                fwrite(zeros, 1, 16, out_file);
            }
        }
        if (body) body();
        if (part_mode == 0) {
            finish_2d();
        } else if (part_out_of_memory) {
            nodes_free();
        } else {
            nodes_write();
        }
    }
    // Finds an empty list after nodes_write, but is needed when the body did not get that far or
    // the input was bad.
    nodes_free();
    part_input_release();
    free(out_record);
    out_record = nullptr;
    return 0;
}

// ---------------------------------------------------------------- entry helpers

static const int k_arg_max = 255;

char** part_split_command_line(const char* line, int* argc)
{
    if (!line) line = "";
    int n = 1;
    if (*line) {
        n++;
        for (const char* p = line; *p; p++)
            if (*p == ' ') n++;
    }
    char** argv = (char**)part_alloc(sizeof(char*) * (size_t)(n + 1));
    if (!argv) return nullptr;
    argv[0] = (char*)part_alloc(sizeof "Quorlin");
    if (!argv[0]) {
        // Entries not yet filled are null from part_alloc, so the full count can be passed.
        part_free_args(n, argv);
        return nullptr;
    }
    strcpy(argv[0], "Quorlin");
    const char* p = line;
    for (int i = 1; i < n; i++) {
        const char* end = strchr(p, ' ');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        size_t keep = len > (size_t)k_arg_max ? (size_t)k_arg_max : len;
        argv[i] = (char*)part_alloc(keep + 1);
        if (!argv[i]) {
            part_free_args(n, argv);
            return nullptr;
        }
        memcpy(argv[i], p, keep);
        // Advances by the uncut length, so the tail of a shortened piece does not turn up in the
        // next one. Two blanks in a row give an empty piece, which matches the count made above.
        p += len + (end ? 1 : 0);
    }
    argv[n] = nullptr;
    *argc = n;
    return argv;
}

void part_free_args(int argc, char** argv)
{
    if (!argv) return;
    for (int i = 0; i < argc; i++) free(argv[i]);
    free(argv);
}

void no_op()
{
}

void tick_time(int* seconds, int* microseconds)
{
    // A tick count of 12345 gives 12 seconds and 345000 microseconds.
    DWORD t = GetTickCount();
    *seconds = (int)(t / 1000);
    *microseconds = (int)((t % 1000) * 1000);
}

