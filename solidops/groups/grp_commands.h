// The group commands of the dispatch table: 390 named groups, 398 hide or
// show, 399 shaded or wire, 400 suppress or free, 284 show hidden solids,
// 395 take an identical copy out of its copy group, 411 merged groups; and
// the assembly links, 402-410.
#pragma once

void grp_manager_cmd();
void grp_hide_cmd();
void grp_display_cmd();
void grp_restrict_cmd();
void grp_unhide_cmd();
void grp_unlink_copy_cmd();
void grp_merged_cmd();
