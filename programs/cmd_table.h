// The command dispatch table: runs command number 0..445 with its fixed
// arguments (numbers outside do nothing).  The command loop reaches it
// through cmd_host.run.
#pragma once

void cmd_table_run(int number);
