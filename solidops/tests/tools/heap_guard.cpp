// A guarding allocator for the kernel's test program: every block ends at a
// page that cannot be touched and is taken away again when freed, so reading
// or writing past a block, or a block already freed, stops the program at
// the faulty access instead of damaging the heap somewhere else.  Blocks the
// C runtime made itself (strdup, stream buffers) go back to it.
//
// Addresses are never reused; each block costs at least two pages of
// address space and one mapping, so a process running thousands of large
// cases can run out of mappings: the check runs each case on its own.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "solid3d/mesh/mesh_data.h"
#include "solidops/kernel/bool_kernel.h"

namespace {

const size_t reserve_bytes = (size_t)1 << 35;
const size_t page = 4096;
char* volatile base;
volatile LONG64 used;
void (*crt_free)(void*);
void* (*crt_realloc)(void*, size_t);

struct Head {
    size_t size;
    size_t mark;
};
const size_t head_mark = 0x5a17c0de5a17c0deull;

void start()
{
    if (base) return;
    char* b = (char*)VirtualAlloc(nullptr, reserve_bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (InterlockedCompareExchangePointer((void* volatile*)&base, b, nullptr) != nullptr)
        VirtualFree(b, 0, MEM_RELEASE);
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    crt_free = (void (*)(void*))GetProcAddress(crt, "free");
    crt_realloc = (void* (*)(void*, size_t))GetProcAddress(crt, "realloc");
}

bool ours(const void* p) { return base && (const char*)p >= base && (const char*)p < base + reserve_bytes; }

size_t rounded(size_t n) { return n ? (n + 15) & ~(size_t)15 : 16; }
size_t pages_for(size_t n) { return (rounded(n) + sizeof(Head) + page - 1) / page; }

Head* head_of(void* p)
{
    Head* h = (Head*)p - 1;
    if (h->mark != head_mark) RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return h;
}

// The faces of a generated mesh and the work faces of the Boolean each in a
// block of their own, so that each is guarded too.
struct FacesApart {
    FacesApart()
    {
        mesh_face_batches = 0;
        bool_work_face_batches = 0;
    }
} faces_apart;

}  // namespace

extern "C" {

void* malloc(size_t n)
{
    start();
    size_t pages = pages_for(n);
    LONG64 at = InterlockedExchangeAdd64(&used, (LONG64)((pages + 1) * page));
    if ((size_t)at + (pages + 1) * page > reserve_bytes) return nullptr;
    char* first = base + at;
    if (!VirtualAlloc(first, pages * page, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
    char* p = first + pages * page - rounded(n);
    Head* h = (Head*)p - 1;
    h->size = n;
    h->mark = head_mark;
    return p;
}

void* calloc(size_t count, size_t size)
{
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = malloc(count * size);
    if (p) memset(p, 0, count * size);
    return p;
}

void free(void* p)
{
    if (!p) return;
    if (!ours(p)) {
        crt_free(p);
        return;
    }
    size_t n = head_of(p)->size;
    char* first = (char*)p + rounded(n) - pages_for(n) * page;
    VirtualFree(first, pages_for(n) * page, MEM_DECOMMIT);
}

void* realloc(void* p, size_t n)
{
    if (!p) return malloc(n);
    if (!ours(p)) return crt_realloc(p, n);
    size_t old = head_of(p)->size;
    void* q = malloc(n);
    if (!q) return nullptr;
    memcpy(q, p, old < n ? old : n);
    free(p);
    return q;
}

}  // extern "C"
