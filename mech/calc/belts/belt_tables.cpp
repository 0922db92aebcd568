// Readers of the belt drive tables: "023179.dat" (profiles and the two
// diameter series), "023111.dat" (types, chart, rated powers, factor tables)
// and "023110.dat" (standard lengths).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "mech/calc/belts/belt_drive.h"
#include "mech/calc/calc_table.h"

namespace {

// A count no table reaches; larger ones are bad data.
const int MAX_COUNT = 10000;

// An open file loaded whole into the reader; -1 when it cannot be opened.
int open_table(const char* path)
{
    // Binary mode keeps the bytes as stored, so the size from _fstat matches what is read. An
    // empty path counts as a file that cannot be opened.
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd < 0)
        return -1;
    struct _stat st;
    long size = _fstat(fd, &st) == 0 ? (long)st.st_size : 0;
    con_load_text(1, fd, (int32_t)size + 8);
    return fd;
}

void close_table(int fd)
{
    con_load_text(0, fd, 0);
    _close(fd);
}

// A count line: 0 to MAX_COUNT, else con_error.
int read_count(int fd)
{
    // The value starts as the unread mark, so that calc_check_value can tell a field that was not
    // filled from a real count. The upper limit also keeps products such as 3 * triple_count (at
    // most 30000) within int.
    int32_t n = CALC_UNREAD_INT;
    getcval(fd, "d", &n);
    calc_check_value((int)n);
    if (!con_error && (n < 0 || n > MAX_COUNT))
        con_error = 1;
    return con_error ? 0 : n;
}

double read_real_line(int fd)
{
    double v = calc_unread_real();
    getcval(fd, "f", &v);
    calc_check_value(v);
    return v;
}

// A list line of n reals into a new block (null on an error).  An empty list
// has no line: the reader passes over blank lines.
double* read_list(int fd, int n)
{
    // The one zeroed element keeps an empty list apart from a failure, which can return null. The
    // caller owns the block in either case and frees it.
    if (n == 0)
        return (double*)calloc(1, sizeof(double));
    char line[CON_LINE_SIZE];
    con_read_line(0, fd, line);
    if (con_error)
        return nullptr;
    double* v = (double*)calloc(n > 0 ? n : 1, sizeof(double));
    if (!v) {
        con_error = 1;
        return nullptr;
    }
    int pos = 0;
    // A bad field ends the loop but the block is still returned, at full size and with zeros after
    // the failure. Callers therefore have to test con_error, not just the pointer.
    for (int k = 0; k < n && !con_error; k++) {
        v[k] = calc_unread_real();
        con_field_real(line, &pos, ';', &v[k]);
        calc_check_value(v[k]);
    }
    return v;
}

void copy_name(char* out, const char* text)
{
    // Names are cut to 7 characters plus the terminator. Profile and type names pass through the
    // same cut, so a longer name still matches between the two tables.
    snprintf(out, 8, "%.7s", text);
}

void read_profiles(int fd, BeltTables* t)
{
    int n = read_count(fd);
    if (con_error)
        return;
    t->profiles = (BeltProfile*)calloc(n > 0 ? n : 1, sizeof(BeltProfile));
    if (!t->profiles) {
        con_error = 1;
        return;
    }
    for (int k = 0; k < n && !con_error; k++) {
        BeltProfile& p = t->profiles[k];
        // The count is raised before the row is read, so that calc_belt_free_tables also reaches
        // the triples of a row that fails halfway. The block is zeroed, so a row without triples
        // holds null there.
        t->profile_count = k + 1;
        char name[CON_LINE_SIZE] = "";
        for (double& v : p.values)
            v = calc_unread_real();
        getcval(fd, "sffffff", name, &p.values[0], &p.values[1], &p.values[2], &p.values[3], &p.values[4],
                &p.values[5]);
        for (double v : p.values)
            calc_check_value(v);
        if (!name[0])
            con_error = 1;
        copy_name(p.name, name);
        p.triple_count = read_count(fd);
        if (!con_error)
            p.triples = read_list(fd, 3 * p.triple_count);
        if (!con_error)
            p.d_min = read_real_line(fd);
    }
    for (int s = 0; s < 2 && !con_error; s++) {
        int m = read_count(fd);
        if (!con_error) {
            // The pointer is stored even when a field was bad, so that it gets freed, but the
            // count stays 0 and look-ups see an empty series.
            t->series[s].values = read_list(fd, m);
            t->series[s].count = con_error ? 0 : m;
        }
    }
}

void read_main(int fd, BeltTables* t)
{
    int n = read_count(fd);
    if (!con_error && n < 1)
        con_error = 1;
    if (con_error)
        return;
    t->types = (BeltType*)calloc(n, sizeof(BeltType));
    if (!t->types) {
        con_error = 1;
        return;
    }
    // Set as soon as the zeroed block exists: from here on a failure leaves types whose unread
    // parts are null pointers and zero counts, which calc_belt_free_tables can walk.
    t->type_count = n;
    char line[CON_LINE_SIZE];
    con_read_line(0, fd, line);
    int pos = 0;
    for (int k = 0; k < n && !con_error; k++) {
        char name[CON_LINE_SIZE] = "";
        con_field_text(line, &pos, ';', name);
        if (!name[0])
            con_error = 1;
        copy_name(t->types[k].name, name);
    }
    // The last type has no chart row in the file, so 5 types come with 4 rows. Its chart keeps the
    // zeros from calloc.
    for (int k = 0; k < n - 1 && !con_error; k++) {
        double* r = t->types[k].chart;
        for (int q = 0; q < 5; q++)
            r[q] = calc_unread_real();
        getcval(fd, "fffff", &r[0], &r[1], &r[2], &r[3], &r[4]);
        for (int q = 0; q < 5; q++)
            calc_check_value(r[q]);
    }
    for (int k = 0; k < n && !con_error; k++) {
        BeltType& bt = t->types[k];
        int G = read_count(fd);
        if (con_error)
            break;
        bt.groups = (PowerTableGroup*)calloc(G > 0 ? G : 1, sizeof(PowerTableGroup));
        if (!bt.groups) {
            con_error = 1;
            break;
        }
        // Groups are counted before they are filled, for the same reason as the types: a break
        // below must leave their blocks reachable for freeing.
        bt.group_count = G;
        for (int g = 0; g < G && !con_error; g++) {
            PowerTableGroup& grp = bt.groups[g];
            grp.d_g = read_real_line(fd);
            int K = read_count(fd);
            if (!con_error && K < 1)
                con_error = 1;
            if (con_error)
                break;
            grp.speeds = read_list(fd, K);
            grp.speed_count = con_error ? 0 : K;
            int R = read_count(fd);
            if (!con_error && R < 1)
                con_error = 1;
            if (con_error)
                break;
            grp.ratios = (double*)calloc(R, sizeof(double));
            // The product is formed in size_t, since R and K can each be 10000.
            grp.powers = (double*)calloc((size_t)R * K, sizeof(double));
            if (!grp.ratios || !grp.powers) {
                con_error = 1;
                break;
            }
            grp.row_count = R;
            for (int r = 0; r < R && !con_error; r++) {
                // A row holds its ratio and then K powers. With K = 3, row 2 puts its first real
                // into ratios[2] and the other three into powers[6] to powers[8].
                double* row = read_list(fd, K + 1);
                if (row) {
                    grp.ratios[r] = row[0];
                    memcpy(grp.powers + (size_t)r * K, row + 1, K * sizeof(double));
                    free(row);
                }
            }
        }
    }
    // The wrap and belt-count tables have the same layout, a count and then one line of key and
    // factor per point, so one loop reads both in file order.
    FactorPoint** tables[2] = {&t->wrap, &t->belts};
    int* counts[2] = {&t->wrap_count, &t->belts_count};
    for (int q = 0; q < 2 && !con_error; q++) {
        int m = read_count(fd);
        if (con_error)
            break;
        *tables[q] = (FactorPoint*)calloc(m > 0 ? m : 1, sizeof(FactorPoint));
        if (!*tables[q]) {
            con_error = 1;
            break;
        }
        *counts[q] = m;
        for (int k = 0; k < m && !con_error; k++) {
            double* row = read_list(fd, 2);
            if (row) {
                (*tables[q])[k] = {row[0], row[1]};
                free(row);
            }
        }
    }
}

void read_lengths(int fd, BeltTables* t)
{
    int n = read_count(fd);
    // The lengths attach to types that read_main has already made, so the main file must be read
    // first and both files must list the types in the same order.
    if (!con_error && n != t->type_count)
        con_error = 1;
    for (int k = 0; k < n && !con_error; k++) {
        BeltType& bt = t->types[k];
        char name[CON_LINE_SIZE] = "";
        getcval(fd, "s", name);
        // The line only has to contain the type name, so further text around it is accepted.
        if (!con_error && !strstr(name, bt.name))
            con_error = 1;
        int L = read_count(fd);
        if (!con_error && L < 1)
            con_error = 1;
        if (con_error)
            break;
        // Three parallel lines describe the lengths: 1000 in the first, 2 in the second and 0.9 in
        // the third make the entry {1000, 2, 0.9}. After an error the remaining lists stay null,
        // which free accepts.
        double* lengths = read_list(fd, L);
        double* marks = con_error ? nullptr : read_list(fd, L);
        double* factors = con_error ? nullptr : read_list(fd, L);
        if (!con_error) {
            bt.lengths = (StandardLength*)calloc(L, sizeof(StandardLength));
            if (!bt.lengths)
                con_error = 1;
        }
        if (!con_error) {
            bt.length_count = L;
            for (int q = 0; q < L; q++)
                bt.lengths[q] = {lengths[q], (int)marks[q], factors[q]};
        }
        free(lengths);
        free(marks);
        free(factors);
    }
}

// Runs a reader over path; status as given on success, bad otherwise.
void read_file(const char* path, BeltTables* t, void (*reader)(int, BeltTables*), int* status, int no_file,
               int bad)
{
    // The flag is shared by the readers, so it is cleared here and again at the end. The caller
    // learns of bad data from the status alone.
    con_error = 0;
    int fd = open_table(path);
    if (fd < 0) {
        *status = no_file;
        return;
    }
    reader(fd, t);
    if (con_error) {
        *status = bad;
        sys_go_on = 1;
    }
    close_table(fd);
    con_error = 0;
}

} // namespace

int calc_belt_read_profiles(const char* path, BeltTables* t, int* status)
{
    // The status is written only on a failure, so the caller must set it to 1 beforehand. The
    // table set must come in empty, because the readers put new blocks over its pointers without
    // freeing them.
    read_file(path, t, read_profiles, status, -1, -2);
    return *status == -1 ? 0 : t->profile_count;
}

int calc_belt_read_tables(const char* lengths_path, const char* main_path, BeltTables* t, int* status)
{
    read_file(main_path, t, read_main, status, -1, -2);
    // The lengths are read only if the main file left the status at 1. The type count is returned
    // even when the lengths fail, so success has to be judged by *status.
    if (*status == 1)
        read_file(lengths_path, t, read_lengths, status, -3, -4);
    return t->type_count;
}

int calc_belt_check_profiles(const BeltTables* t)
{
    for (int k = 0; k < t->type_count; k++)
        if (!calc_belt_find_profile(t, t->types[k].name))
            return 0;
    return 1;
}

// Works on a partly loaded set, since the counts cover just what was allocated. The final memset
// makes a second call harmless and leaves the set ready for loading again.
void calc_belt_free_tables(BeltTables* t)
{
    for (int k = 0; k < t->profile_count; k++)
        free(t->profiles[k].triples);
    free(t->profiles);
    for (int s = 0; s < 2; s++)
        free(t->series[s].values);
    for (int k = 0; k < t->type_count; k++) {
        BeltType& bt = t->types[k];
        for (int g = 0; g < bt.group_count; g++) {
            free(bt.groups[g].speeds);
            free(bt.groups[g].ratios);
            free(bt.groups[g].powers);
        }
        free(bt.groups);
        free(bt.lengths);
    }
    free(t->types);
    free(t->wrap);
    free(t->belts);
    memset(t, 0, sizeof *t);
}

int calc_belt_load_message(int profile_status, int table_status, const char* profiles_path,
                           const char* lengths_path, const char* main_path, const char** path,
                           const char** second_path)
{
    *second_path = nullptr;
    // A profile failure hides any table failure. With profiles at 1 and tables at -3, the result
    // is message 5638 with the lengths path.
    if (profile_status != 1) {
        *path = profiles_path;
        return profile_status == -1 ? MSG(5638) : profile_status == -2 ? MSG(5639) : MSG(5640);
    }
    switch (table_status) {
    case 1:
        *path = nullptr;
        return 0;
    case -1:
        *path = main_path;
        return MSG(5638);
    case -2:
        *path = main_path;
        return MSG(5639);
    case -3:
        *path = lengths_path;
        return MSG(5638);
    case -4:
        *path = lengths_path;
        return MSG(5639);
    default:
        *path = lengths_path;
        *second_path = main_path;
        return MSG(5640);
    }
}

// Call this only for a nonzero message: with message 0 the path is null and would go to a "%s".
void calc_belt_load_text(int message, const char* path, const char* second_path, char* out, int size)
{
    if (second_path)
        msg_format(out, (size_t)size, MSG(7940), "sss", msg_text(message), path, second_path);
    else
        std::snprintf(out, (size_t)size, "%s %s", msg_text(message), path);
}
