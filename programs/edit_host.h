// The annotation services the drafting commands and the lower layers reach
// through their seams, as the program connects them: the text placement,
// dimension text and text parameters of the text edit commands, the symbol
// library's writing at program end and its graphic-panel entries, the
// dimension values of the stretches and the offset's contour builder.
#pragma once

void connect_edit_services();
