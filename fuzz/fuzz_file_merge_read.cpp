// Inserting a drawing or block file into the drawing: the same bytes read
// in each of the four forms, placed (scaled, moved and drawn) as an
// inserted drawing is and stored undrawn as a block file is.
#include "files/formats/dwb_block.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const suffix[4] = {".dwb", ".dwa", ".bkb", ".bka"};
    for (int form = FILE_FORM_DWB; form <= FILE_FORM_BKA; form++) {
        const char* name = fuzz_input_file(data, size, suffix[form]);
        if (!name) return 0;
        FileMerge m = {};
        m.form = form;
        // Drawings are inserted as the insertion command does it, block
        // files as the block command reads them.
        if (form == FILE_FORM_DWB || form == FILE_FORM_DWA) {
            m.place = 1;
            m.convert = 1;
            m.base_x = 12.5, m.base_y = -40;
            m.add_flags = 0x10;
        }
        fuzz_model_reset();
        file_merge_read(name, &m);
        std::remove(name);
    }
    fuzz_model_reset();
    return 0;
}
