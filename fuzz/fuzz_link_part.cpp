// The part drawings of assembly links: a part drawing's content read into
// the assembly as on reload (from the file, and from the rewritten section
// behind the first one as opening the assembly finds it), then the part
// written back into the same file as a save does and read once more.
#include <fcntl.h>
#include <unistd.h>

#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"
#include "solid3d/model/sol_groups.h"
#include "solidops/groups/link_part.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return 0;
}

// The groups a read handed to its caller to delete go, as the reload
// deletes them.
static void drop_later_groups()
{
    for (SolidGroup* g = grp_head; g;) {
        SolidGroup* next = g->next;
        if (g->state_flags & GRP_DELETE_LATER) grp_delete(g);
        g = next;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".dwb");
    if (!name) return 0;
    fuzz_model_reset();
    int fd = open(name, O_RDONLY);
    if (fd >= 0) {
        SolidRecord* content = nullptr;
        SolidGroup* group = nullptr;
        link_read_part(0, fd, nullptr, &content, &group);
        close(fd);
        drop_later_groups();
        fuzz_model_reset();
    }
    SolidRecord* content = nullptr;
    SolidGroup* group = nullptr;
    if (link_read_part(1, -1, name, &content, &group) == 0 && content && group) {
        drop_later_groups();
        if (link_write_part(name, content, group) == 0) {
            fuzz_model_reset();
            link_read_part(1, -1, name, &content, &group);
            drop_later_groups();
        }
    }
    fuzz_model_reset();
    return 0;
}

// The Boolean tree's relinking of the content's chain to its operands
// belongs to the 3D operations, not to the reader: the chain is kept as
// read.
#include "solidops/bool_tree.h"
void bool_relink_variants(SolidRecord*) {}
