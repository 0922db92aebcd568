// The reader of "tmp0.fbw" and the inputs it publishes to the body.
//
// The file is read whole and parsed with checks: a file that ends before
// what its own counts announce, a negative count, or an older-layout group-1
// count above 2 makes the file bad, and a bad file is treated as a missing
// one (the body does not run, nothing is written).  Strings of the older
// layout are cut at 127 characters.
#include "partprog/runtime/part_internal.h"

#include <cstdlib>

// Loads the whole input file into memory, walks it with a bounds-checked cursor and publishes the
// values as globals. The first integer selects one of two layouts, and each reader checks the
// announced counts before it allocates or copies. Array pointers and their allocation counts are
// stored as soon as they exist, so after any failure part_input_release can free whatever was
// built. That function also puts the globals back to their defaults, on which the next read
// relies.
double* part_dims = nullptr;
int32_t part_dim_capacity = 0;
char** part_sel = nullptr;
int32_t part_sel_count = 0;
int32_t part_mode = 0;
int32_t part_units_mm = 1;
int32_t part_new_layout = 0;
int32_t* part_ints = nullptr;
char** part_texts = nullptr;
char** part_notes = nullptr;
int32_t part_dim_count1 = 0, part_dim_count2 = 0;
int32_t part_int_count1 = 0, part_int_count2 = 0;
int32_t part_text_count1 = 0, part_text_count2 = 0;
int32_t part_note_count = 0;

// Entries actually allocated, for the release (the published counts of the
// current layout are 0 while the filler arrays hold 32 entries).
static int s_texts_alloc = 0;
static int s_notes_alloc = 0;

static const char k_input_name[] = "tmp0.fbw";
static const int k_legacy_group1_max = 2;  // the older writer's fixed arrays
static const int k_legacy_string_max = 127;

double part_dim(int i)
{
    // The bound is the capacity, not the delivered count. An index in between reads 0.0, or
    // whatever the body stored there with part_set_dim.
    if (!part_dims || i < 0 || i >= part_dim_capacity) return PART_DIM_DEFAULT;
    return part_dims[i];
}

int part_set_dim(int i, double v)
{
    if (!part_dims || i < 0 || i >= part_dim_capacity) return 0;
    part_dims[i] = v;
    return 1;
}

// Counts what the file delivered; values added with part_set_dim do not change it.
int part_dim_count()
{
    return part_dim_count1 + part_dim_count2;
}

char part_sel_char(int k)
{
    // The default stands for a missing string only. A string that is present but empty yields its
    // terminator, character 0.
    if (!part_sel || k < 0 || k >= part_sel_count || !part_sel[k]) return PART_SEL_DEFAULT;
    return part_sel[k][0];
}

const char* part_sel_str(int k)
{
    // Static, so the returned pointer stays valid after the call.
    static const char k_default[2] = {PART_SEL_DEFAULT, 0};
    if (!part_sel || k < 0 || k >= part_sel_count || !part_sel[k]) return k_default;
    return part_sel[k];
}

// ---------------------------------------------------------------- parsing

struct InputCursor {
    const uint8_t* p;
    size_t left;
};

static bool read_i32(InputCursor* c, int32_t* v)
{
    // On failure neither the cursor nor the target is touched.
    if (c->left < 4) return false;
    *v = le_get_i32(c->p);
    c->p += 4;
    c->left -= 4;
    return true;
}

static bool read_f64(InputCursor* c, double* v)
{
    if (c->left < 8) return false;
    *v = le_get_f64(c->p);
    c->p += 8;
    c->left -= 8;
    return true;
}

// A NUL-terminated string of the older layout into buffer (PART_SEL_SIZE
// bytes), cut at 127 characters; false when the file ends before its NUL.
static bool read_cstring(InputCursor* c, char* buffer)
{
    int n = 0;
    while (c->left > 0) {
        uint8_t b = *c->p++;
        c->left--;
        if (b == 0) {
            buffer[n] = 0;
            return true;
        }
        // Characters past the limit are still consumed up to the NUL, so the next field starts at
        // the right byte. A string of 200 characters uses 201 bytes and keeps 127.
        if (n < k_legacy_string_max) buffer[n++] = (char)b;
    }
    return false;
}

// A count that is negative or announces more items (each at least size
// bytes) than the file still holds.
static bool count_ok(int32_t n, size_t size, const InputCursor* c)
{
    // The sign is tested before the cast, and dividing instead of multiplying cannot overflow.
    // With 20 bytes left and size 8, n = 2 passes and n = 3 does not.
    return n >= 0 && (size_t)n <= c->left / size;
}

static char** alloc_strings(int n)
{
    // Zero strings still give a non-null vector, so null means only that the heap is exhausted.
    char** v = (char**)part_alloc(sizeof(char*) * (size_t)(n > 0 ? n : 1));
    if (!v) return nullptr;
    for (int i = 0; i < n; i++) {
        v[i] = (char*)part_alloc(PART_SEL_SIZE);
        // The entries not reached are null from part_alloc, so free_strings can run over the full
        // count.
        if (!v[i]) return v;  // released by the caller through its count
    }
    return v;
}

// n must be the count passed to alloc_strings, not the published count, or strings would leak.
static void free_strings(char** v, int n)
{
    if (!v) return;
    for (int i = 0; i < n; i++) free(v[i]);
    free(v);
}

static bool alloc_dims(int delivered)
{
    // 40 delivered values give room for 80; 10 give the minimum of 64.
    int cap = delivered * 2;
    if (cap < PART_DIMS_MIN_CAPACITY) cap = PART_DIMS_MIN_CAPACITY;
    part_dims = (double*)part_alloc(sizeof(double) * (size_t)cap);
    if (!part_dims) return false;
    part_dim_capacity = cap;
    return true;
}

static bool fill_current_layout_fillers()
{
    part_ints = (int32_t*)part_alloc(sizeof(int32_t) * PART_FILLER_COUNT);
    part_texts = alloc_strings(PART_FILLER_COUNT);
    // Set before the failure test, so that a partly built vector is released as well.
    s_texts_alloc = PART_FILLER_COUNT;
    part_notes = alloc_strings(PART_FILLER_COUNT);
    s_notes_alloc = PART_FILLER_COUNT;
    // Must stand before the copies: after a failed allocation a vector or one of its strings may
    // be null.
    if (part_out_of_memory) return false;
    for (int i = 0; i < PART_FILLER_COUNT; i++) {
        strcpy(part_texts[i], "     ");
        strcpy(part_notes[i], "     ");
    }
    return true;
}

static bool read_current_layout(InputCursor* c)
{
    int32_t mode, nd, ns;
    part_new_layout = 1;
    if (!read_i32(c, &mode) || !read_i32(c, &nd) || !read_i32(c, &ns)) return false;
    if (!count_ok(nd, 8, c)) return false;
    // The two arrays must also fit together. With 40 bytes left, nd = 4 and ns = 3 each fit alone,
    // but 12 bytes exceed the 8 left after the doubles. The check of nd above keeps the
    // subtraction from wrapping.
    if (!count_ok(ns, 4, c) || (size_t)ns * 4 > c->left - (size_t)nd * 8) return false;
    part_mode = mode == 3 ? 1 : 0;

    if (!alloc_dims(nd)) return false;
    // The results need no test, because the counts were checked against the bytes left.
    for (int i = 0; i < nd; i++) read_f64(c, &part_dims[i]);
    part_dim_count1 = 0;
    part_dim_count2 = nd;

    int n_sel = ns > 0 ? ns : 1;
    part_sel = alloc_strings(n_sel);
    part_sel_count = n_sel;
    if (part_out_of_memory) return false;
    // With no choices delivered, one string "0" is made; its terminator comes from the zeroed
    // block.
    if (ns == 0) {
        part_sel[0][0] = '0';
    } else {
        // Code 3 becomes '3' and code 10 becomes ':', the character ten places after '0'.
        for (int i = 0; i < ns; i++) {
            int32_t code = 0;
            read_i32(c, &code);
            // The code's low byte after '0', whatever the code (no overflow).
            part_sel[i][0] = (char)(uint8_t)(48u + (uint32_t)code);
        }
    }

    int32_t units;
    // The units field is optional: a file that ends here keeps the default, millimetres.
    if (read_i32(c, &units)) part_units_mm = units != 0 ? 1 : 0;
    return fill_current_layout_fillers();
}

static bool read_strings(InputCursor* c, char** v, int from, int n)
{
    for (int i = 0; i < n; i++)
        if (!read_cstring(c, v[from + i])) return false;
    return true;
}

// The file holds group 1 (ints, texts, doubles), then the counts of group 2 and its data in the
// same order, then selections and notes. Neither part_mode nor part_units_mm is set here, so both
// keep their defaults, 2D and millimetres.
static bool read_legacy_layout(InputCursor* c, int32_t i1)
{
    int32_t t1, d1, ns, nn;
    part_new_layout = 0;
    if (!read_i32(c, &t1) || !read_i32(c, &d1) || !read_i32(c, &ns) || !read_i32(c, &nn))
        return false;
    // Must come before the reads below, which fill fixed arrays of this size.
    if (i1 < 0 || i1 > k_legacy_group1_max || d1 < 0 || d1 > k_legacy_group1_max) return false;
    // Even an empty string takes one byte for its NUL, so size 1 bounds the allocations;
    // read_strings still detects a file that ends too early.
    if (!count_ok(t1, 1, c) || !count_ok(ns, 1, c) || !count_ok(nn, 1, c)) return false;

    int32_t ints1[k_legacy_group1_max] = {};
    double dims1[k_legacy_group1_max] = {};
    for (int i = 0; i < i1; i++)
        if (!read_i32(c, &ints1[i])) return false;
    // Group 1 is held in temporaries, because the final arrays hold both groups and the size of
    // group 2 is known only after group 1 has been read.
    char** texts1 = alloc_strings(t1);
    bool ok = texts1 && !part_out_of_memory && read_strings(c, texts1, 0, t1);
    for (int i = 0; ok && i < d1; i++) ok = read_f64(c, &dims1[i]);

    int32_t i2 = 0, t2 = 0, d2 = 0;
    ok = ok && read_i32(c, &i2) && read_i32(c, &t2) && read_i32(c, &d2);
    ok = ok && count_ok(i2, 4, c) && count_ok(t2, 1, c) && count_ok(d2, 8, c);
    if (!ok) {
        // texts1 is local and out of reach of part_input_release, so each way out from here on has
        // to free it first.
        free_strings(texts1, t1);
        return false;
    }

    part_ints = (int32_t*)part_alloc(sizeof(int32_t) * (size_t)(i1 + i2 + 1));
    part_texts = alloc_strings(t1 + t2);
    s_texts_alloc = t1 + t2;
    // Source and target strings are both PART_SEL_SIZE bytes, and read_cstring stores at most 127
    // characters and a NUL.
    if (part_texts && !part_out_of_memory)
        for (int i = 0; i < t1; i++) strcpy(part_texts[i], texts1[i]);
    free_strings(texts1, t1);
    if (part_out_of_memory || !alloc_dims(d1 + d2)) return false;
    for (int i = 0; i < i1; i++) part_ints[i] = ints1[i];
    for (int i = 0; i < d1; i++) part_dims[i] = dims1[i];

    // The ints come first after the counts, so the check of i2 already proves that their bytes
    // exist.
    for (int i = 0; i < i2; i++) read_i32(c, &part_ints[i1 + i]);
    if (!read_strings(c, part_texts, t1, t2)) return false;
    for (int i = 0; i < d2; i++)
        if (!read_f64(c, &part_dims[d1 + i])) return false;

    part_sel = alloc_strings(ns);
    part_sel_count = ns;
    part_notes = alloc_strings(nn);
    s_notes_alloc = nn;
    if (part_out_of_memory) return false;
    if (!read_strings(c, part_sel, 0, ns) || !read_strings(c, part_notes, 0, nn)) return false;

    // The counts are published only once everything has been read; the release works from the
    // allocation counts instead.
    part_int_count1 = i1;
    part_int_count2 = i2;
    part_text_count1 = t1;
    part_text_count2 = t2;
    part_dim_count1 = d1;
    part_dim_count2 = d2;
    part_note_count = nn;
    return true;
}

static uint8_t* read_whole_file(const char* name, size_t* size)
{
    FILE* f = fopen(name, "rb");
    if (!f) return nullptr;
    uint8_t* data = nullptr;
    long n = -1;
    if (fseek(f, 0, SEEK_END) == 0) n = ftell(f);
    if (n >= 0 && fseek(f, 0, SEEK_SET) == 0) {
        // An empty file gives a non-null block and size 0, and is then rejected when its first
        // integer is read.
        data = (uint8_t*)part_alloc((size_t)n);
        if (data && fread(data, 1, (size_t)n, f) != (size_t)n) {
            free(data);
            data = nullptr;
        }
    }
    fclose(f);
    *size = (size_t)n;
    return data;
}

int part_input_read()
{
    size_t size = 0;
    uint8_t* data = read_whole_file(k_input_name, &size);
    if (!data) return 0;
    InputCursor c = {data, size};
    int32_t first;
    bool ok = read_i32(&c, &first);
    // A count cannot be negative, so -1 is free to mark the current layout; any other value is the
    // older layout's first count.
    if (ok) ok = first == -1 ? read_current_layout(&c) : read_legacy_layout(&c, first);
    // Everything published is a copy, so the raw bytes can go before the result is judged.
    free(data);
    if (!ok || part_out_of_memory) {
        part_input_release();
        return 0;
    }
    return 1;
}

void part_input_release()
{
    free(part_dims);
    part_dims = nullptr;
    part_dim_capacity = 0;
    // The strings go before their count is cleared. With all pointers null a second call does
    // nothing more, which matters because part_run calls this even after a failed read.
    free_strings(part_sel, part_sel_count);
    part_sel = nullptr;
    part_sel_count = 0;
    free(part_ints);
    part_ints = nullptr;
    free_strings(part_texts, s_texts_alloc);
    part_texts = nullptr;
    s_texts_alloc = 0;
    free_strings(part_notes, s_notes_alloc);
    part_notes = nullptr;
    s_notes_alloc = 0;
    part_mode = 0;
    part_units_mm = 1;
    part_new_layout = 0;
    part_dim_count1 = part_dim_count2 = 0;
    part_int_count1 = part_int_count2 = 0;
    part_text_count1 = part_text_count2 = 0;
    part_note_count = 0;
}
