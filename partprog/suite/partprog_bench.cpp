// partprog_bench: how long one part-program run takes, process start under
// Wine included, as the main program pays it: write "tmp0.fbw", start the
// program, wait for it, read "tmp1.fbw".
//
//   partprog_bench [--runs N] [--each M] [--limit K]
//
// Prints the mean time of one run over N runs (default 200) of hexnut01
// view '0', sprocket01 with 10 teeth, ballbearing10 in 3D with 25 balls and
// bearing11 in 3D with 25 rollers, and of a start without "tmp0.fbw" (start
// and exit only); then every program of the build on its first size row, 2D
// and 3D, M runs each (default 5), or only the first K programs of the list.
// Every run is followed by a start and exit alone, so that both see the same
// load; the body share of a run is its mean less theirs.  Target: every
// mean at most 1.1 x the mean of its starts and exits alone.  Exit code 1
// when a run fails.
#include "partprog/harness/pph_harness.h"
#include "partprog/suite/pps_rows.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A run's mean against its starts and exits alone, with the verdict.
static void print_ratio(double run, double empty)
{
    const double ratio = empty > 0 ? run / empty : 0;
    printf("   %.2f x a start alone (target at most 1.1 x: %s)\n", ratio, ratio <= 1.1 ? "met" : "NOT met");
}

static double now_ms()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)freq.QuadPart;
}

static int s_failures = 0;

// One run in ms: with in, write "tmp0.fbw", run, read "tmp1.fbw"; without,
// start the program where no "tmp0.fbw" is (it ends at once).  -1 when the
// run failed.
static double one_run(const std::string& exe, const std::string& dir, const std::vector<uint8_t>* tmp0)
{
    std::vector<uint8_t> out;
    double t0 = now_ms();
    bool ok;
    if (tmp0) {
        ok = pph_run_part(exe, dir, *tmp0, &out);
    } else {
        DeleteFileA((dir + "/tmp0.fbw").c_str());
        ok = pph_run_program(exe, dir) == 0;
    }
    double t = now_ms() - t0;
    if (ok) return t;
    fprintf(stderr, "run of %s failed: %s\n", exe.c_str(), pph_last_failure().c_str());
    s_failures++;
    return -1;
}

struct Timing {
    double run = 0, empty = 0;  // means of the runs and of the empty runs between them
};

// n runs of exe on in, each followed by an empty run of empty_exe, so that
// both means see the same load on the machine; the body share is their
// difference.
static Timing measure(const std::string& exe, const std::string& empty_exe, const std::string& dir,
                      const PphInput& in, int n)
{
    std::vector<uint8_t> tmp0 = pph_tmp0_bytes(in);
    Timing t;
    for (int i = 0; i < n; i++) {
        double a = one_run(exe, dir, &tmp0), b = one_run(empty_exe, dir, nullptr);
        if (a < 0 || b < 0) return {-1, -1};
        t.run += a / n;
        t.empty += b / n;
    }
    return t;
}

static PphInput input(int mode, const std::vector<double>& values, const std::vector<int32_t>& codes)
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = codes;
    return in;
}

int main(int argc, char** argv)
{
    int runs = 200, each = 5, limit = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--runs")) runs = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--each")) each = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--limit")) limit = atoi(argv[i + 1]);
    }
    if (runs < 1 || each < 1 || limit < 1) {
        fputs("usage: partprog_bench [--runs N] [--each M] [--limit K]\n", stderr);
        return 2;
    }
    std::map<std::string, std::string> built = pps_built_programs();
    std::string bad;
    std::vector<PpsRow> rows = pps_read_rows(&bad);
    if (built.empty() || rows.empty()) {
        fprintf(stderr, "no programs list or size rows (%s)\n", bad.c_str());
        return 1;
    }
    std::string dir = pph_scratch_dir("bench");

    struct Case {
        const char* label;
        const char* program;
        int mode;
        std::vector<double> values;
        std::vector<int32_t> codes;
    };
    // sprocket01: 10 teeth of form '0' with their hatch.  ballbearing10 and
    // bearing11: thin sections whose element count reaches the cap of 25.
    const Case cases[] = {
        {"hexnut01 view '0'", "hexnut01", 2, {10, 8, 16, 8.376}, {0}},
        {"sprocket01 z 10", "sprocket01", 2, {10, 60, 70, 8, 52, 12, 0.5, 1}, {0}},
        {"ballbearing10 3D, 25 balls", "ballbearing10", 3,
         {150, 190, 20, 1.1, 157.4, 182.6, 0, 0, 0, 0, 0, 0, 162, 178, 0.6, 186.2, 198, 2.46, 2.1, 4.9}, {0}},
        {"bearing11 3D, 25 rollers", "bearing11", 3, {100, 110, 12}, {0}},
    };

    printf("part-program runs under Wine, process start included: mean of %d runs, each\n"
           "followed by a start and exit alone (no tmp0.fbw); body share = the difference\n", runs);
    auto empty_exe = built.find("hexnut01");
    if (empty_exe == built.end()) empty_exe = built.begin();
    double empty_all = 0;
    int n_cases = 0;
    for (const Case& c : cases) {
        auto exe = built.find(c.program);
        if (exe == built.end()) {
            printf("  %-30s    not built\n", c.label);
            continue;
        }
        Timing t = measure(exe->second, empty_exe->second, dir, input(c.mode, c.values, c.codes), runs);
        printf("  %-30s %8.2f ms   body share %6.2f ms", c.label, t.run, t.run - t.empty);
        print_ratio(t.run, t.empty);
        empty_all += t.empty;
        n_cases++;
    }
    if (n_cases) printf("  %-30s %8.2f ms\n", "start and exit alone", empty_all / n_cases);

    // Every program on its first row.
    Timing sum2, sum3;
    int n = 0;
    std::vector<std::pair<double, std::string>> slowest;
    std::string missing;
    for (const auto& b : built) {
        if (n == limit) break;
        const PpsRow* first = nullptr;
        for (const PpsRow& r : rows)
            if (r.program == b.first) {
                first = &r;
                break;
            }
        if (!first) {
            missing += " " + b.first;
            continue;
        }
        std::vector<int32_t> codes = pps_code_combinations(*first, true)[0];
        Timing t2 = measure(b.second, empty_exe->second, dir, input(2, first->values, codes), each);
        Timing t3 = measure(b.second, empty_exe->second, dir, input(3, first->values, codes), each);
        sum2.run += t2.run;
        sum2.empty += t2.empty;
        sum3.run += t3.run;
        sum3.empty += t3.empty;
        n++;
        slowest.push_back({std::max(t2.run - t2.empty, t3.run - t3.empty), b.first});
    }
    std::sort(slowest.rbegin(), slowest.rend());
    printf("%d programs on their first size row, %d runs each:\n", n, each);
    if (n) {
        printf("  2D: %8.2f ms a run   body share %6.2f ms", sum2.run / n, (sum2.run - sum2.empty) / n);
        print_ratio(sum2.run, sum2.empty);
        printf("  3D: %8.2f ms a run   body share %6.2f ms", sum3.run / n, (sum3.run - sum3.empty) / n);
        print_ratio(sum3.run, sum3.empty);
        printf("  largest body shares:");
        for (size_t i = 0; i < slowest.size() && i < 5; i++)
            printf(" %s %.2f ms%s", slowest[i].second.c_str(), slowest[i].first, i + 1 < 5 ? "," : "");
        printf("\n");
    }
    if (!missing.empty()) printf("  without a size row:%s\n", missing.c_str());
    return s_failures ? 1 : 0;
}
