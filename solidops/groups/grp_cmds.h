// The commands of the groups of solids, for the dispatch table (kept apart
// from the group records so that the table needs nothing else of them).
#pragma once

void grp_unlink_copy_cmd();   // 395: takes an identical copy out of its copy group
