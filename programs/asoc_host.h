// Fills the hook records of the parameter-group commands (inputs, dialogs,
// dimension creators) and the evaluator's parameter mode.
#pragma once

void asoc_host_install();
