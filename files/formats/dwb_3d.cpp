#include "files/formats/dwb_3d.h"

#include <cstring>

#include "core/fio_writer.h"
#include "files/dwb/dwb_layout.h"

int32_t dwb_3d_header[32];
double dwb_3d_view[32] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
double dwb_3d_slots[128];

void dwb_3d_reset()
{
    std::memset(dwb_3d_header, 0, sizeof dwb_3d_header);
    std::memset(dwb_3d_view, 0, sizeof dwb_3d_view);
    std::memset(dwb_3d_slots, 0, sizeof dwb_3d_slots);
    dwb_3d_view[0] = dwb_3d_view[4] = dwb_3d_view[8] = 1;
}

int dwb_write_3d(int fd, int selected_only, int backup, int link_part)
{
    (void)selected_only;
    (void)backup;
    const int16_t head[3] = {32, 32, 8};
    fio_write_block(fd, head, sizeof head);
    int32_t header[32];
    std::memcpy(header, dwb_3d_header, sizeof header);
    for (int k = 0; k < 10; ++k)
        header[k] = 0;
    header[4] = 1;   // the next solid id and the next combination number
    header[5] = 1;
    header[6] = 1;   // the view slots hold valid data
    fio_write_block(fd, header, sizeof header);
    fio_write_block(fd, dwb_3d_view, sizeof dwb_3d_view);
    const int32_t no_groups = 0;
    fio_write_block(fd, &no_groups, sizeof no_groups);
    fio_write_block(fd, dwb_3d_slots, sizeof dwb_3d_slots);
    int32_t end[32] = {};
    if (link_part > 0)
        end[30] = link_part;
    fio_write_block(fd, end, sizeof end);
    return 0;
}

int dwb_read_3d(const char* name, DwbReader* r, int merge, int link_read)
{
    (void)name;
    (void)link_read;
    Dwb3dForm form;
    if (dwb_read_3d_form(r, &form) != DWB_3D_TAKEN)
        return -1;
    if (merge)
        return 0;
    std::memcpy(dwb_3d_header, form.header, sizeof dwb_3d_header);
    std::memcpy(dwb_3d_view, form.view, sizeof dwb_3d_view);
    std::memcpy(dwb_3d_slots, form.slots, sizeof dwb_3d_slots);
    if (!(dwb_3d_header[6] & 1)) {
        std::memset(dwb_3d_slots, 0, sizeof dwb_3d_slots);
        dwb_3d_header[6] |= 1;
    }
    return 0;
}
