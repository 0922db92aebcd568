// The assembly link commands of the dispatch table (402-410) and the
// filling of the link hooks at start-up; the links themselves:
// link_groups.h.
#pragma once

void link_create_cmd();          // 402 link a solid to a part drawing
void link_define_part_cmd();     // 403 this drawing supplies a part
void link_undefine_part_cmd();   // 404
void link_open_part_cmd();       // 405 open the part drawing of a linked solid
void link_break_cmd();           // 406 break one link
void link_reassign_part_cmd();   // 407 another solid is the part
void link_break_all_cmd();       // 408
void link_reload_cmd();          // 409
void link_options_dlg();         // 410
// Fills the drawing file's and the drawing slots' link hooks.
void link_host_install();
