// Macro files: the text reader that fills the playback buffer.
#include "command/mac.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MacStartValues start;
    int bad_line = 0;
    mac_parse_text((const char*)data, (int)size, &start, &bad_line);
    mac_buf_free();
    return 0;
}
