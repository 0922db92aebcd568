// Test harness for part programs (see pph_harness.h).
#include "partprog/harness/pph_harness.h"

#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------- bytes

static void put_i32(std::vector<uint8_t>* b, int32_t v)
{
    // The value goes out low byte first, whatever the host's byte order; the cast makes a negative
    // number a plain bit pattern, so -1 becomes ff ff ff ff and 3 becomes 03 00 00 00.
    for (int i = 0; i < 4; i++) b->push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

static void put_f64(std::vector<uint8_t>* b, double v)
{
    // memcpy takes over the bits of the double unchanged, so NaN and negative zero survive too;
    // the shifts then fix the byte order as in put_i32.
    uint64_t u;
    memcpy(&u, &v, 8);
    for (int i = 0; i < 8; i++) b->push_back((uint8_t)(u >> (8 * i)));
}

static void put_cstring(std::vector<uint8_t>* b, const std::string& s)
{
    // No length is stored: the closing NUL is all that separates one string from the next, and an
    // empty string is a single 0 byte.
    b->insert(b->end(), s.begin(), s.end());
    b->push_back(0);
}

std::vector<uint8_t> pph_tmp0_bytes(const PphInput& in)
{
    // The size is 16 + 8 * values + 4 * codes, plus 4 with the units field. One value and one code
    // give 32 bytes, or 28 without units.
    std::vector<uint8_t> b;
    put_i32(&b, -1);
    put_i32(&b, in.mode);
    put_i32(&b, (int32_t)in.values.size());
    put_i32(&b, (int32_t)in.codes.size());
    for (double v : in.values) put_f64(&b, v);
    for (int32_t c : in.codes) put_i32(&b, c);
    if (in.with_units) put_i32(&b, in.units);
    return b;
}

std::vector<uint8_t> pph_tmp0_legacy_bytes(const PphLegacyInput& in)
{
    std::vector<uint8_t> b;
    // Five counts come first, but those of sels and notes belong to strings that are written at
    // the very end, after the second group.
    put_i32(&b, (int32_t)in.ints1.size());
    put_i32(&b, (int32_t)in.texts1.size());
    put_i32(&b, (int32_t)in.dims1.size());
    put_i32(&b, (int32_t)in.sels.size());
    put_i32(&b, (int32_t)in.notes.size());
    for (int32_t v : in.ints1) put_i32(&b, v);
    for (const auto& s : in.texts1) put_cstring(&b, s);
    for (double v : in.dims1) put_f64(&b, v);
    // The second group has its own three counts, placed between the data of the two groups, so a
    // reader must get through the first group before it can find them.
    put_i32(&b, (int32_t)in.ints2.size());
    put_i32(&b, (int32_t)in.texts2.size());
    put_i32(&b, (int32_t)in.dims2.size());
    for (int32_t v : in.ints2) put_i32(&b, v);
    for (const auto& s : in.texts2) put_cstring(&b, s);
    for (double v : in.dims2) put_f64(&b, v);
    for (const auto& s : in.sels) put_cstring(&b, s);
    for (const auto& s : in.notes) put_cstring(&b, s);
    return b;
}

bool pph_write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write; it
    // also flushes, so a late write error shows up here.
    return fclose(f) == 0 && ok;
}

bool pph_read_file(const std::string& path, std::vector<uint8_t>* bytes)
{
    // Cleared before the open, so a failed open never leaves the caller with bytes of an earlier
    // file. An empty file gives true and no bytes.
    bytes->clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
    fclose(f);
    return true;
}

bool pph_file_exists(const std::string& path)
{
    // Only the attributes are asked for, so a directory of that name counts as existing as well.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---------------------------------------------------------------- running

static std::string env_or(const char* name, const char* fallback)
{
    const char* v = getenv(name);
    // A variable that is set but empty counts as unset; otherwise the paths built from it would
    // start at the root.
    return v && *v ? v : fallback;
}

std::string pph_program_path(const char* family, const char* name)
{
    return env_or("QUORLIN_BINARY_DIR", ".") + "/partprog/" + family + "/" + name + ".exe";
}

std::string pph_scratch_dir(const char* name)
{
    std::string dir = env_or("QUORLIN_TEST_DIR", ".") + "/" + name;
    // The result is ignored because the call also fails when the directory is already there. It
    // creates one level only, so the parent must exist.
    CreateDirectoryA(dir.c_str(), nullptr);
    // Just these two files are removed; anything else in a reused directory stays.
    DeleteFileA((dir + "/tmp0.fbw").c_str());
    DeleteFileA((dir + "/tmp1.fbw").c_str());
    return dir;
}

// Shared by all runs: pph_run_program clears it at its start and pph_run_part may overwrite it, so
// the text must be fetched before the next run.
static std::string s_last_failure;

std::string pph_last_failure()
{
    return s_last_failure;
}

int pph_run_program(const std::string& exe, const std::string& dir, unsigned timeout_ms)
{
    s_last_failure.clear();
    // The quotes keep a path with blanks together as the program's first argument.
    std::string cmd = "\"" + exe + "\"";
    // CreateProcessA takes the command line as a writable buffer, so it gets a copy of its own,
    // ended by the NUL pushed next.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    PROCESS_INFORMATION pi = {};
    // Under Wine a new process now and then dies before its start-up is
    // complete (the fixed address of its shared user data is already taken
    // in its randomly laid out address space) and CreateProcess fails with
    // ERROR_INTERNAL_ERROR: no code of the program has run, so the start is
    // tried again.  Any other error (a missing file) is final.
    const int k_start_attempts = 4;
    for (int attempt = 1;; attempt++) {
        // Built afresh for each attempt, so that nothing of a failed start is carried over.
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           dir.c_str(), &si, &pi))
            break;
        DWORD err = GetLastError();
        // The fourth ERROR_INTERNAL_ERROR ends the loop like any other error; no process exists at
        // this point, so there are no handles to close.
        if (err != ERROR_INTERNAL_ERROR || attempt == k_start_attempts) {
            s_last_failure = "CreateProcess failed, error " + std::to_string(err) + " (attempt " +
                             std::to_string(attempt) + ")";
            return -1;
        }
        fprintf(stderr, "pph_run_program: start of %s failed (error %lu), tried again\n",
                exe.c_str(), (unsigned long)err);
        // The pause grows with each attempt: 50, 100, then 150 ms, so the retries add at most 300
        // ms of sleeping.
        Sleep(50 * attempt);
    }
    // -1 stays in place unless an exit code is actually read below.
    int rc = -1;
    // Used for the messages only. The differences are unsigned, so they stay right when the tick
    // count wraps round.
    DWORD t0 = GetTickCount();
    DWORD w = WaitForSingleObject(pi.hProcess, timeout_ms);
    if (w == WAIT_OBJECT_0) {
        DWORD code = 0;
        // Codes above the int range turn negative: 0xC0000005, an access violation, is returned as
        // -1073741819, while the message shows the unsigned number.
        if (GetExitCodeProcess(pi.hProcess, &code)) rc = (int)code;
        if (rc != 0)
            s_last_failure = "exit code " + std::to_string(code) + " after " +
                             std::to_string(GetTickCount() - t0) + " ms";
    } else {
        // Reached on a timeout and also when the wait itself fails; the wait result in the message
        // tells them apart (258 is a timeout).
        s_last_failure = "no end after " + std::to_string(GetTickCount() - t0) + " ms (wait " +
                         std::to_string(w) + ")";
        // TerminateProcess returns before the process is really gone, hence the second wait, which
        // is limited to five seconds.
        TerminateProcess(pi.hProcess, 1);
        // A killed run must not go on writing into the next run's directory.
        WaitForSingleObject(pi.hProcess, 5000);
    }
    // CreateProcessA hands over both handles, and both must be closed here on the normal and the
    // timeout path alike.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}

bool pph_run_part(const std::string& exe, const std::string& dir,
                  const std::vector<uint8_t>& tmp0, std::vector<uint8_t>* tmp1)
{
    tmp1->clear();
    // Without this a tmp1.fbw from an earlier run could be read back as the result of a program
    // that wrote nothing.
    DeleteFileA((dir + "/tmp1.fbw").c_str());
    if (!pph_write_file(dir + "/tmp0.fbw", tmp0)) {
        // pph_run_program has not been called yet, so the reason has to be set here.
        s_last_failure = "tmp0.fbw not written";
        return false;
    }
    // Runs with the default time limit. Any exit code but 0 is a failure, even if the program left
    // a tmp1.fbw; the reason is already stored.
    if (pph_run_program(exe, dir) != 0) return false;
    if (!pph_read_file(dir + "/tmp1.fbw", tmp1)) {
        s_last_failure = "exit code 0 but tmp1.fbw not readable (errno " + std::to_string(errno) +
                         (pph_file_exists(dir + "/tmp1.fbw.new") ? ", tmp1.fbw.new left)" : ")");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- decoding

struct ByteReader {
    // Borrowed, not owned: the vector must outlive the reader and stay unchanged while pointers
    // from get_bytes are in use.
    const std::vector<uint8_t>* b;
    // Offset of the next unread byte, never greater than the size of the vector.
    size_t pos;
};

static bool get_bytes(ByteReader* r, size_t n, const uint8_t** p)
{
    // Comparing with what is left, rather than adding n to pos, cannot overflow. It relies on pos
    // never passing the end; on failure pos is not moved.
    if (r->b->size() - r->pos < n) return false;
    *p = r->b->data() + r->pos;
    r->pos += n;
    return true;
}

static bool get_i16(ByteReader* r, int16_t* v)
{
    const uint8_t* p;
    if (!get_bytes(r, 2, &p)) return false;
    *v = (int16_t)(p[0] | (p[1] << 8));
    return true;
}

static bool get_i32(ByteReader* r, int32_t* v)
{
    const uint8_t* p;
    if (!get_bytes(r, 4, &p)) return false;
    *v = (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                   ((uint32_t)p[3] << 24));
    return true;
}

static bool get_f64(ByteReader* r, double* v)
{
    const uint8_t* p;
    if (!get_bytes(r, 8, &p)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; i++) u |= (uint64_t)p[i] << (8 * i);
    // The inverse of put_f64: the bits are copied, not converted.
    memcpy(v, &u, 8);
    return true;
}

bool pph_decode_2d(const std::vector<uint8_t>& bytes, PphOutput2D* out)
{
    *out = PphOutput2D();
    ByteReader r = {&bytes, 0};
    const uint8_t* p;
    // The header is kept as it is and its content is not checked here; that is the job of
    // pph_2d_accepted.
    if (!get_bytes(&r, 16, &p)) return false;
    memcpy(out->header, p, 16);
    for (;;) {
        PphRecord rec;
        int16_t n_ints, n_text, n_reals;
        // The reads run from left to right and stop at the first failure, so their order here is
        // the order of the eight 16-bit fields in the file.
        if (!get_i16(&r, &rec.type) || !get_i16(&r, &rec.colour) ||
            !get_i16(&r, &rec.line_type) || !get_i16(&r, &rec.level) ||
            !get_i16(&r, &rec.flags) || !get_i16(&r, &n_ints) || !get_i16(&r, &n_text) ||
            !get_i16(&r, &n_reals))
            return false;
        // The end record is a full 16-byte head whose other fields are ignored, so the shortest
        // file that decodes has 16 + 16 = 32 bytes.
        if (rec.type == 0) break;
        for (int i = 0; i < n_ints; i++) {
            int16_t v;
            if (!get_i16(&r, &v)) return false;
            rec.ints.push_back(v);
        }
        // The test also keeps a negative count from becoming a huge size in the cast; for the ints
        // and reals a negative count simply runs no loop.
        if (n_text > 0) {
            if (!get_bytes(&r, (size_t)n_text, &p)) return false;
            rec.text.assign((const char*)p, (size_t)n_text);
        }
        for (int i = 0; i < n_reals; i++) {
            double v;
            if (!get_f64(&r, &v)) return false;
            rec.reals.push_back(v);
        }
        out->records.push_back(rec);
    }
    // Leftover bytes make the result false, although out then already holds all the records; on an
    // earlier failure it holds those completed so far.
    return r.pos == bytes.size();
}

bool pph_decode_3d(const std::vector<uint8_t>& bytes, PphOutput3D* out)
{
    *out = PphOutput3D();
    ByteReader r = {&bytes, 0};
    if (!get_i32(&r, &out->flags)) return false;
    for (;;) {
        PphNode n;
        int32_t nd, ni;
        // The count of doubles comes before the count of ints, and the data follow in that order,
        // whereas a 2D record stores its ints first.
        if (!get_i32(&r, &n.type) || !get_i32(&r, &n.cls) || !get_i32(&r, &nd) ||
            !get_i32(&r, &ni))
            return false;
        // The end node is also a whole 16-byte head, so the shortest valid file has 4 + 16 = 20
        // bytes.
        if (n.type == 0) break;
        // An element takes at least four bytes, so a count above the file size can't be right and
        // is refused before anything is read; smaller wrong counts fail in the loops.
        if (nd < 0 || ni < 0 || (size_t)nd > bytes.size() || (size_t)ni > bytes.size())
            return false;
        for (int i = 0; i < nd; i++) {
            double v;
            if (!get_f64(&r, &v)) return false;
            n.doubles.push_back(v);
        }
        for (int i = 0; i < ni; i++) {
            int32_t v;
            if (!get_i32(&r, &v)) return false;
            n.ints.push_back(v);
        }
        out->nodes.push_back(n);
    }
    return r.pos == bytes.size();
}

bool pph_2d_accepted(const std::vector<uint8_t>& bytes)
{
    // The size test must come first, as it makes the byte accesses here and below valid.
    if (bytes.size() < 20 || bytes[0] != 2) return false;
    for (int i = 3; i <= 9; i++)
        if (bytes[i] != 0) return false;
    return true;
}

// ---------------------------------------------------------------- dumps

std::string pph_num(double v)
{
    // Handled apart because the zero stripping below expects a decimal point; v != v is true for
    // NaN only.
    if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[64];
    snprintf(buf, sizeof buf, "%.6f", v);
    char* end = buf + strlen(buf);
    while (end > buf && end[-1] == '0') *--end = 0;
    // Once the zeros are gone a whole number still ends in its point: "360.000000" becomes "360."
    // and then "360".
    if (end > buf && end[-1] == '.') *--end = 0;
    // Negative zero and tiny negative values both arrive here as "-0": -0.0000001 prints as
    // "-0.000000" and is stripped to that.
    if (strcmp(buf, "-0") == 0) return "0";
    return buf;
}

static std::string point(const double* xy)
{
    return "(" + pph_num(xy[0]) + ", " + pph_num(xy[1]) + ")";
}

static std::string points(const double* xy, int n)
{
    std::string s;
    // Point i sits at xy[2 * i] and xy[2 * i + 1], so the caller must have checked that 2 * n
    // doubles are there.
    for (int i = 0; i < n; i++) s += " " + point(xy + 2 * i);
    return s;
}

static std::string arc_text(const double* a)
{
    // Needs five doubles: centre x and y, radius, then the two ends of the angle range.
    return "centre " + point(a) + " r " + pph_num(a[2]) + " " + pph_num(a[3]) + ".." +
           pph_num(a[4]);
}

static std::string pen_text(const PphRecord& r)
{
    return " c" + std::to_string(r.colour) + " t" + std::to_string(r.line_type) + " l" +
           std::to_string(r.level);
}

static std::string generic(const PphRecord& r)
{
    // The fallback for unknown types and for known ones whose counts don't fit, so that an odd
    // record still shows its numbers in the dump.
    std::string s = "record " + std::to_string(r.type) + pen_text(r) + " ints";
    for (int16_t v : r.ints) s += " " + std::to_string(v);
    s += " reals";
    for (double v : r.reals) s += " " + pph_num(v);
    return s;
}

static std::string text_of(const PphRecord& r)
{
    // The stored text includes its NUL; going through c_str() cuts there and keeps the NUL out of
    // the dump.
    return "\"" + std::string(r.text.c_str()) + "\"";
}

static std::string hatch_text(const PphRecord& r)
{
    if (r.ints.size() < 3 || r.reals.size() < 2) return generic(r);
    std::string s = "hatch" + pen_text(r) + " angle " + pph_num(r.reals[0]) + " spacing " +
                    pph_num(r.reals[1]);
    // i walks the ints and k the reals. Boundary elements start at index 2 in both, after the
    // angle and spacing in the reals.
    size_t i = 2, k = 2;
    while (i < r.ints.size() && r.ints[i] != 0) {
        // Kind 2 is a polyline: its point count follows, and it uses two reals a point. With 4
        // points k goes from 2 to 10 and i from 2 to 4.
        if (r.ints[i] == 2 && i + 1 < r.ints.size() && k + 2 * (size_t)r.ints[i + 1] <= r.reals.size()) {
            s += "\n  line" + points(&r.reals[k], r.ints[i + 1]);
            k += 2 * (size_t)r.ints[i + 1];
            i += 2;
        } else if (r.ints[i] == 3 && k + 5 <= r.reals.size()) {
            s += "\n  arc " + arc_text(&r.reals[k]);
            k += 5;
            i += 1;
        } else {
            // An unknown kind or too few reals drops the text built so far and prints the whole
            // record in the general form.
            return generic(r);
        }
    }
    return s;
}

std::string pph_dump_record(const PphRecord& r)
{
    // Each case checks the counts before it indexes; a mismatch breaks out to the general form at
    // the end.
    switch (r.type) {
    case 1:
        if (r.reals.size() == 2) return "point" + pen_text(r) + " " + point(r.reals.data());
        break;
    case 2:
        // ints[0] is the number of points, so a line with 2 points must have exactly 4 reals.
        if (r.ints.size() == 2 && r.reals.size() == 2 * (size_t)r.ints[0])
            return "line" + pen_text(r) + points(r.reals.data(), r.ints[0]);
        break;
    case 3:
        if (r.reals.size() == 5) return "arc" + pen_text(r) + " " + arc_text(r.reals.data());
        break;
    case 7:
        if (r.reals.size() == 9)
            return "text" + pen_text(r) + " " + text_of(r) + " at " + point(r.reals.data()) +
                   " height " + pph_num(r.reals[2]) + " angle " + pph_num(r.reals[3]) +
                   " width " + pph_num(r.reals[5]);
        break;
    case 10: return hatch_text(r);
    case -1: return "note-key " + text_of(r);
    case -2: return "note " + text_of(r);
    case -3: return "note-field " + text_of(r);
    }
    return generic(r);
}

std::string pph_dump_2d(const PphOutput2D& out)
{
    std::string s = "2d header " + std::to_string(out.header[0]) + "\n";
    for (const auto& r : out.records) s += pph_dump_record(r) + "\n";
    return s;
}

std::string pph_dump_node(const PphNode& n)
{
    std::string s = "class " + std::to_string(n.cls) + " ";
    const auto& d = n.doubles;
    const auto& i = n.ints;
    switch (n.type) {
    case 1:
        // Here the point count is the second int; the first is the contour number.
        if (i.size() == 2 && d.size() == 2 * (size_t)i[1])
            return s + "contour " + std::to_string(i[0]) + " line" + points(d.data(), i[1]);
        break;
    case 2:
        if (i.size() == 1 && d.size() == 5)
            return s + "contour " + std::to_string(i[0]) + " arc " + arc_text(d.data());
        break;
    case 3:
        if (i.size() == 4 && d.size() == 1)
            return s + "solid " + std::to_string(i[0]) + " kind " + std::to_string(i[1]) +
                   " contour " + std::to_string(i[2]) + " colour " + std::to_string(i[3]) +
                   " value " + pph_num(d[0]);
        break;
    case 4:
        if (i.size() == 1 && d.size() == 6)
            return s + "place " + std::to_string(i[0]) + " rotate (" + pph_num(d[0]) + ", " +
                   pph_num(d[1]) + ", " + pph_num(d[2]) + ") move (" + pph_num(d[3]) + ", " +
                   pph_num(d[4]) + ", " + pph_num(d[5]) + ")";
        break;
    case 5:
        if (i.size() == 3 && d.empty())
            return s + "swap-axes " + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " +
                   std::to_string(i[2]);
        break;
    case 6:
        if (i.size() == 3 && d.empty())
            return s + "combine op " + std::to_string(i[0]) + " target " + std::to_string(i[1]) +
                   " tool " + std::to_string(i[2]);
        break;
    }
    // s already starts with the class, so this form keeps the same prefix as the specific ones.
    s += "node " + std::to_string(n.type) + " ints";
    for (int32_t v : i) s += " " + std::to_string(v);
    s += " doubles";
    for (double v : d) s += " " + pph_num(v);
    return s;
}

std::string pph_dump_3d(const PphOutput3D& out)
{
    std::string s = "3d flags " + std::to_string(out.flags) + "\n";
    for (const auto& n : out.nodes) s += pph_dump_node(n) + "\n";
    return s;
}

std::string pph_dump_bytes(const std::vector<uint8_t>& bytes)
{
    // A 3D file starts with its flags word, which always holds class bit 1.
    bool looks_3d = bytes.size() >= 4 && (bytes[0] & 1);
    // The flags are stored low byte first, so bit 1 is in byte 0: 5 means 3D, while the 2 that
    // starts a 2D file has it clear. Only the chosen decoder is tried; input under four bytes goes
    // to the 2D one, which refuses it.
    if (looks_3d) {
        PphOutput3D o3;
        if (pph_decode_3d(bytes, &o3)) return pph_dump_3d(o3);
    } else {
        PphOutput2D o2;
        if (pph_decode_2d(bytes, &o2)) return pph_dump_2d(o2);
    }
    return "malformed\n";
}

std::vector<int> pph_count_types(const PphOutput2D& out)
{
    std::vector<int> counts(16, 0);
    // Types of 16 and above are left out like the negative ones, and counts[0] is always 0.
    for (const auto& r : out.records)
        if (r.type > 0 && r.type < 16) counts[(size_t)r.type]++;
    return counts;
}
