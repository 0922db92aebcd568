// Reading "tmp0.fbw": both layouts, the published inputs, bad files.
#include "pp_test_util.h"

#include <string>

// What a body saw of its inputs.
struct Seen {
    int ran;
    int mode, units, new_layout, dim_count, capacity, sel_count;
    std::vector<double> dims;
    std::vector<std::string> sels;
    int c1[8];  // the eight group counts
    std::vector<int32_t> ints;
    std::vector<std::string> texts, notes;
};
// The body is a plain function without arguments, so it hands over what it saw through this
// static.
static Seen seen;

static int record_inputs()
{
    seen.ran = 1;
    seen.mode = part_mode;
    seen.units = part_units_mm;
    seen.new_layout = part_new_layout;
    seen.dim_count = part_dim_count();
    seen.capacity = part_dim_capacity;
    seen.sel_count = part_sel_count;
    // The values and strings are copied, so the checks made after the run do not read the
    // runtime's own arrays.
    for (int i = 0; i < part_dim_count(); i++) seen.dims.push_back(part_dims[i]);
    for (int i = 0; i < part_sel_count; i++) seen.sels.push_back(part_sel[i]);
    // This order, both groups of doubles, integers and texts, then selections and notes, is the
    // one the expected count tables below rely on.
    const int32_t counts[8] = {part_dim_count1,  part_dim_count2,  part_int_count1,
                               part_int_count2,  part_text_count1, part_text_count2,
                               part_sel_count,   part_note_count};
    memcpy(seen.c1, counts, sizeof counts);
    // The two groups lie one after the other in a single array, so the sum of their counts bounds
    // the loop.
    for (int i = 0; i < part_int_count1 + part_int_count2; i++) seen.ints.push_back(part_ints[i]);
    for (int i = 0; i < part_text_count1 + part_text_count2; i++) seen.texts.push_back(part_texts[i]);
    for (int i = 0; i < part_note_count; i++) seen.notes.push_back(part_notes[i]);
    return 0;
}

static void run_seen(const std::vector<uint8_t>& tmp0)
{
    // Clearing first matters twice: the vectors are appended to, and ran must stay 0 when the body
    // is never called.
    seen = Seen();
    run_bytes(record_inputs, tmp0);
}

TEST(PartInput, CurrentLayoutPublishesValuesCodesModeAndUnits)
{
    PphInput in = input_2d({20, 47, 14.5}, {0, 3, 10});
    run_seen(pph_tmp0_bytes(in));
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.new_layout, 1);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.units, 1);
    EXPECT_EQ(seen.dims, (std::vector<double>{20, 47, 14.5}));
    // A code becomes a one-character string, the character 48 + code: 0 gives "0", and 10 gives
    // 58, which is ":".
    EXPECT_EQ(seen.sels, (std::vector<std::string>{"0", "3", ":"}));
    // The current layout delivers its doubles as group 2, so group 1 is empty and the index of a
    // value equals its position in the file.
    const int counts[8] = {0, 3, 0, 0, 0, 0, 3, 0};
    for (int i = 0; i < 8; i++) EXPECT_EQ(seen.c1[i], counts[i]) << "count " << i;
}

TEST(PartInput, ACodeAtTheEndOfTheIntegerRangeIsTakenByItsLowByte)
{
    PphInput in = input_2d({20}, {2147483647, -2147483647 - 1});
    run_seen(pph_tmp0_bytes(in));
    ASSERT_TRUE(seen.ran);
    // The low byte of the largest integer is 255, and 48 + 255 = 303 wraps to character 47. The
    // smallest integer has low byte 0 and so gives "0".
    EXPECT_EQ(seen.sels, (std::vector<std::string>{std::string(1, (char)(48 + 255)), "0"}));
}

TEST(PartInput, ModeAndUnitsFields)
{
    struct Case {
        int32_t mode;
        bool with_units;
        int32_t units;
        int want_mode, want_units;
    } cases[] = {
        {2, true, 1, 0, 1},  {3, true, 1, 1, 1}, {5, true, 1, 0, 1}, {0, true, 1, 0, 1},
        {2, true, 0, 0, 0},  {2, true, 7, 0, 1}, {2, true, -1, 0, 1},
        {2, false, 0, 0, 1},  // a file ending after the codes: millimetres
    };
    // Among the modes tried, only 3 is published as 1. For units, 0 stays 0 and any other value
    // tried, even -1, counts as millimetres.
    for (const Case& c : cases) {
        PphInput in = input_2d({1}, {2});
        in.mode = c.mode;
        in.with_units = c.with_units;
        in.units = c.units;
        run_seen(pph_tmp0_bytes(in));
        ASSERT_TRUE(seen.ran) << "mode " << c.mode;
        EXPECT_EQ(seen.mode, c.want_mode) << "mode " << c.mode;
        EXPECT_EQ(seen.units, c.want_units) << "units " << c.units << " present " << c.with_units;
    }
}

TEST(PartInput, NoCodesGiveTheSingleSelectionZero)
{
    run_seen(pph_tmp0_bytes(input_2d({1, 2}, {})));
    ASSERT_TRUE(seen.ran);
    // An empty code list is replaced by one "0", so a body can read the first selection. The older
    // layout makes no such replacement.
    EXPECT_EQ(seen.sels, (std::vector<std::string>{"0"}));
    EXPECT_EQ(seen.sel_count, 1);
}

TEST(PartInput, AccessorsAreBoundsCheckedWithOneDefault)
{
    static int ok;
    // The checks run inside the body and would pass unnoticed if it were never called; ok becomes
    // 1 only at its end.
    ok = 0;
    run_body(
        []() -> int {
            // Room for twice the delivered values, zero beyond them, writable.
            EXPECT_GE(part_dim_capacity, 2 * part_dim_count());
            EXPECT_EQ(part_dim(0), 5.0);
            // Only two values were delivered. Index 2 is still within the capacity and reads as 0,
            // while an index outside the capacity gives the default.
            EXPECT_EQ(part_dim(2), 0.0);
            EXPECT_EQ(part_dim(-1), PART_DIM_DEFAULT);
            EXPECT_EQ(part_dim(part_dim_capacity), PART_DIM_DEFAULT);
            EXPECT_EQ(part_set_dim(3, 9.5), 1);
            EXPECT_EQ(part_dim(3), 9.5);
            // The capacity is the first index out of range. The setter reports 0 for it, and 1 for
            // a stored value.
            EXPECT_EQ(part_set_dim(part_dim_capacity, 1.0), 0);
            EXPECT_EQ(part_sel_char(0), '1');
            EXPECT_EQ(part_sel_char(1), PART_SEL_DEFAULT);
            EXPECT_EQ(part_sel_char(-1), PART_SEL_DEFAULT);
            EXPECT_STREQ(part_sel_str(7), "0");
            // The selection strings are the body's to change.
            strcpy(part_sel[0], "changed");
            EXPECT_EQ(part_sel_char(0), 'c');
            ok = 1;
            return 0;
        },
        input_2d({5, 6}, {1}));
    EXPECT_EQ(ok, 1);
}

TEST(PartInput, CurrentLayoutFillers)
{
    static int ints_zero, texts_blank;
    run_body(
        []() -> int {
            // Set to 1 here rather than before the run, so that a body that never runs leaves 0
            // and fails the test. Each &= then lets a single wrong entry clear the flag.
            ints_zero = texts_blank = 1;
            // The input delivers no integers, texts or notes, yet this many entries of each array
            // can be read.
            for (int i = 0; i < PART_FILLER_COUNT; i++) {
                ints_zero &= part_ints[i] == 0;
                texts_blank &= strcmp(part_texts[i], "     ") == 0 &&
                               strcmp(part_notes[i], "     ") == 0;
            }
            return 0;
        },
        input_2d({1}));
    EXPECT_EQ(ints_zero, 1);
    EXPECT_EQ(texts_blank, 1);
}

TEST(PartInput, OlderLayoutPublishesGroupsAsRead)
{
    PphLegacyInput in;
    in.ints1 = {7, 8};
    in.ints2 = {9};
    in.texts1 = {"alpha"};
    in.texts2 = {"beta", "gamma"};
    in.dims1 = {1.5};
    in.dims2 = {2.5, 3.5};
    in.sels = {"12", "x"};
    in.notes = {"**key", "a|b"};
    run_seen(pph_tmp0_legacy_bytes(in));
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.new_layout, 0);
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.units, 1);
    // Group 2 follows group 1 directly, so 2.5 is at index 1 here. With another group 1 count it
    // would move.
    EXPECT_EQ(seen.dims, (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(seen.ints, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // Selections are whole strings in this layout, not single characters made from codes.
    EXPECT_EQ(seen.sels, (std::vector<std::string>{"12", "x"}));
    EXPECT_EQ(seen.notes, (std::vector<std::string>{"**key", "a|b"}));
    const int counts[8] = {1, 2, 2, 1, 1, 2, 2, 2};
    for (int i = 0; i < 8; i++) EXPECT_EQ(seen.c1[i], counts[i]) << "count " << i;
}

TEST(PartInput, OlderLayoutCutsLongStringsAndMayHaveNoSelection)
{
    PphLegacyInput in;
    in.sels = {std::string(300, 'a')};
    in.notes = {std::string(128, 'n')};
    run_seen(pph_tmp0_legacy_bytes(in));
    ASSERT_TRUE(seen.ran);
    ASSERT_EQ(seen.sels.size(), 1u);
    // At most 127 characters are kept. The note of 128 characters tests the edge, losing just its
    // last one.
    EXPECT_EQ(seen.sels[0], std::string(127, 'a'));
    EXPECT_EQ(seen.notes[0], std::string(127, 'n'));

    in = PphLegacyInput();
    in.dims2 = {4};
    run_seen(pph_tmp0_legacy_bytes(in));
    ASSERT_TRUE(seen.ran);
    // With no selections in the file the count really is 0, so a body must check it before reading
    // part_sel.
    EXPECT_EQ(seen.sel_count, 0);
    EXPECT_TRUE(seen.sels.empty());
}

// A bad file is treated as a missing one: no body, no output.
static void expect_refused(const std::vector<uint8_t>& tmp0, const std::string& what)
{
    seen = Seen();
    // Starts as true so that only a run that reports a missing output file can clear it.
    bool exists = true;
    run_bytes(record_inputs, tmp0, &exists);
    EXPECT_FALSE(seen.ran) << what;
    EXPECT_FALSE(exists) << what;
}

TEST(PartInput, OlderLayoutCountsOutsideTheArraysAreRefused)
{
    PphLegacyInput in;
    // Two integers in group 1 are accepted above; the third is one too many. The file is refused
    // rather than cut to fit.
    in.ints1 = {1, 2, 3};
    expect_refused(pph_tmp0_legacy_bytes(in), "three group-1 integers");
    in = PphLegacyInput();
    in.dims1 = {1, 2, 3};
    expect_refused(pph_tmp0_legacy_bytes(in), "three group-1 doubles");

    std::vector<uint8_t> b = pph_tmp0_legacy_bytes(PphLegacyInput());
    b[4] = 0xff, b[5] = 0xff, b[6] = 0xff, b[7] = 0xff;  // T1 = -1
    expect_refused(b, "negative text count");
    b = pph_tmp0_legacy_bytes(PphLegacyInput());
    // The bytes are little-endian, so this makes the largest positive 32-bit count, which no file
    // of this length can satisfy.
    b[12] = 0xff, b[13] = 0xff, b[14] = 0xff, b[15] = 0x7f;  // S huge
    expect_refused(b, "selection count past the end");

    in = PphLegacyInput();
    in.sels = {"abc"};
    b = pph_tmp0_legacy_bytes(in);
    // There are no notes, so the NUL of the only selection is the last byte of the file. The
    // reader must not run past the end looking for it.
    b.pop_back();  // the string's NUL
    expect_refused(b, "string without its NUL");
}

TEST(PartInput, EveryTruncationOfTheCurrentLayoutIsRefused)
{
    std::vector<uint8_t> full = pph_tmp0_bytes(input_2d({20, 47}, {1, 2}));
    // Cutting the units field leaves a valid file; cutting more does not.
    for (size_t n = 0; n < full.size() - 4; n++) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + (long)n);
        expect_refused(cut, "cut at " + std::to_string(n));
    }
    // Also covers a units field cut to 1, 2 or 3 bytes: the body still runs.
    for (size_t n = full.size() - 4; n <= full.size(); n++) {
        seen = Seen();
        run_bytes(record_inputs, std::vector<uint8_t>(full.begin(), full.begin() + (long)n));
        EXPECT_TRUE(seen.ran) << "cut at " << n;
    }
}

TEST(PartInput, NegativeAndOversizedCountsAreRefused)
{
    std::vector<uint8_t> b = pph_tmp0_bytes(input_2d({1}, {1}));
    std::vector<uint8_t> neg = b;
    // The count of doubles is at offset 8 and the count of codes at offset 12, both little-endian.
    neg[8] = neg[9] = neg[10] = neg[11] = 0xff;  // nD = -1
    expect_refused(neg, "nD -1");
    std::vector<uint8_t> big = b;
    // Only the top byte changes. At 4 bytes per code, the size needed no longer fits in 32 bits,
    // so a length check that wrapped round could let the file through.
    big[15] = 0x40;  // nS = 2^30
    expect_refused(big, "nS 2^30");
}

TEST(PartInput, RandomFilesNeverCrash)
{
    // A fixed seed makes each run use the same files, so a failure can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 200; round++) {
        std::vector<uint8_t> b;
        int n = (int)(state % 64);
        for (int i = 0; i < n; i++) {
            state = state * 1103515245u + 12345u;
            b.push_back((uint8_t)(state >> 16));
        }
        // Odd rounds begin with a first word of -1, so the reader meets random data behind that
        // start as well as without it.
        if (round % 2) b.insert(b.begin(), {0xff, 0xff, 0xff, 0xff});
        seen = Seen();
        run_bytes(record_inputs, b);
        // Whether the body ran is not checked, since random bytes may form a valid file; returning
        // from the run is the whole test.
        SUCCEED();
    }
}
