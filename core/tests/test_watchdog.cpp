// Linked into every test program: a program still running after its limit
// (QUORLIN_TEST_LIMIT seconds, a little less than ctest's timeout) names the
// test it is in on the error output and ends with a failure, instead of
// being killed by ctest without a word (the output of a program killed under
// Wine reaches nobody).  A test waiting for input that never came is the
// usual cause.  A fault no handler takes (an access violation, say) ends the
// program with a failure and the test's name too: under Wine such a program
// could end with status 0, and ctest took the crashed test for passed.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    Watchdog()
    {
        const char* s = std::getenv("QUORLIN_TEST_LIMIT");
        int v = s ? std::atoi(s) : 0;
        limit_ = v > 0 ? v : 285;
    }

    // A program that ends in the middle of a test (exit) never reaches the
    // program end: its watch is left to the process end.
    ~Watchdog() override
    {
        if (thread_.joinable()) thread_.detach();
    }

    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        thread_ = std::thread([this] { watch(); });
    }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        name_ = "(between tests)";
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void watch()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_);
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_until(lock, deadline, [this] { return done_; })) return;
        std::fprintf(stderr, "\nThe tests have run for %d s; stopped in %s (it may wait for input that never came)\n",
                     limit_, name_.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        note_hang();
        TerminateProcess(GetCurrentProcess(), 3);
    }

    // tools/test.sh lists the hangs of a run at its end, also those of tests
    // that passed when ctest ran them again.
    void note_hang()
    {
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        if (!bin) return;
        char exe[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, exe, sizeof exe);
        const char* base = exe;
        for (const char* p = exe; *p; p++)
            if (*p == '\\' || *p == '/') base = p + 1;
        if (FILE* f = std::fopen((std::string(bin) + "/hung-tests.txt").c_str(), "a")) {
            std::fprintf(f, "%s: %s, after %d s\n", base, name_.c_str(), limit_);
            std::fclose(f);
        }
    }

    int limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::string name_ = "(before the first test)";
    bool done_ = false;
};

// The return addresses from the faulting frame outwards, unwound through
// the program's unwind tables (the program's symbols name their functions).
// The walk stays inside the thread's stack, so that a damaged stack ends it
// instead of faulting again.
void print_callers(const CONTEXT* at)
{
#if defined(_M_X64) || defined(__x86_64__)
    const NT_TIB* tib = (const NT_TIB*)NtCurrentTeb();
    const DWORD64 low = (DWORD64)tib->StackLimit, high = (DWORD64)tib->StackBase;
    CONTEXT c = *at;
    std::fprintf(stderr, "Called from:");
    for (int depth = 0; depth < 40 && c.Rip && c.Rsp >= low && c.Rsp + 8 <= high; depth++) {
        std::fprintf(stderr, " %p", (void*)c.Rip);
        DWORD64 base = 0;
        PRUNTIME_FUNCTION f = RtlLookupFunctionEntry(c.Rip, &base, nullptr);
        if (!f) {
            // A leaf function: its return address is on top of the stack.
            c.Rip = *(DWORD64*)c.Rsp;
            c.Rsp += 8;
            continue;
        }
        void* data = nullptr;
        DWORD64 frame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, c.Rip, f, &c, &data, &frame, nullptr);
    }
    std::fprintf(stderr, "\n");
#else
    (void)at;
#endif
}

LONG WINAPI on_fault(EXCEPTION_POINTERS* e)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "(outside the tests)";
    std::fprintf(stderr, "\nThe test program stopped on a fault (exception 0x%08lx at %p) in %s\n",
                 e && e->ExceptionRecord ? (unsigned long)e->ExceptionRecord->ExceptionCode : 0ul,
                 e && e->ExceptionRecord ? e->ExceptionRecord->ExceptionAddress : nullptr, name.c_str());
    if (e && e->ExceptionRecord && e->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
        e->ExceptionRecord->NumberParameters >= 2)
        std::fprintf(stderr, "%s address %p\n", e->ExceptionRecord->ExceptionInformation[0] == 1 ? "Writing" : "Reading",
                     (void*)e->ExceptionRecord->ExceptionInformation[1]);
    std::fflush(stdout);
    std::fflush(stderr);
    if (e && e->ContextRecord) print_callers(e->ContextRecord);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 4);
    return EXCEPTION_EXECUTE_HANDLER;
}

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    SetUnhandledExceptionFilter(on_fault);
    return true;
}();

}  // namespace
