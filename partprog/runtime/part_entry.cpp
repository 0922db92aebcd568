// The Windows entry of every part program: a thin wrapper over part_main.
// Kept apart from the rest of the runtime so that tests link the runtime
// without it (part programs pull it in by WinMain, see q_add_part_program).
#include "partprog/runtime/part_internal.h"

#include <windows.h>

int part_main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return part_run(part_program_body);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void)instance;
    (void)previous;
    (void)show;
    int argc = 0;
    // The arguments are not used: an exhausted heap here must not keep the
    // run from clearing an older "tmp1.fbw".
    char** argv = part_split_command_line(command_line, &argc);
    int rc = part_main(argc, argv);
    part_free_args(argc, argv);
    return rc;
}
