#include "solidops/groups/link_part.h"

#include "command/cmd_loop.h"

int link_read_part(int from_file, int fd, const char* path, SolidRecord**, SolidGroup**)
{
    cmd_not_built(__func__, "(%d, %d, %s)", from_file, fd, path ? path : "");
    return -2;
}

int link_write_part(const char* path, SolidRecord*, SolidGroup*)
{
    cmd_not_built(__func__, "(%s)", path ? path : "");
    return -1;
}

void link_save_new_part(SolidRecord*, const char* path, SolidGroup*)
{
    cmd_not_built(__func__, "(%s)", path ? path : "");
}
