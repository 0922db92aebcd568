// The drawing model of the fuzz targets that read into it: started once,
// and emptied to a new drawing's state before and after every input.
#pragma once

void fuzz_model_start();
void fuzz_model_reset();
