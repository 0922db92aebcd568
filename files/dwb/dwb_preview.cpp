#include "files/dwb/dwb_preview.h"

#include <io.h>

#include <cmath>
#include <cstring>

#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_convert.h"
#include "files/dwb/dwb_layout.h"

PreviewRect preview_last_view = {0, 0, 10, 10};
PreviewRect preview_prev_view = {0, 0, 10, 10};
PreviewRect preview_extents = {0, 0, 0, 0};
double preview_window[4] = {0, 0, 1, 1};
PreviewDisplay preview_display;

namespace {

const double FAR = 1e38;
const double HUGE_COORD = 1e10;   // lines beyond this are construction marks, not extents

// Settings block: zoom rectangle, 8 view memories, spare values, state block.
enum { VIEW_MEMORIES_BYTES = 128, SPARE_BYTES = 32, STATE_BYTES = 128 };

bool readable(const char* path)
{
    return path[0] && _access(path, 4) == 0;
}

void four_floats(uint32_t* words, int swap, PreviewRect* out)
{
    double v[4];
    fio_pack_doubles(words, v, 4, -1, -1, 0, swap);
    *out = {v[0], v[1], v[2], v[3]};
}

struct LocalExtents {
    double x0, y0, x1, y1;
};

// Panel pictures measure the extents of their line entities for region
// picking; only as many points as the record holds reals are taken.
void add_line_points(const EntityRecord& rec, LocalExtents* e)
{
    int points = rec.ints[0];
    if (points > rec.n_reals / 2)
        points = rec.n_reals / 2;
    for (int i = 0; i < points; ++i) {
        double x = rec.reals[2 * i], y = rec.reals[2 * i + 1];
        if (std::fabs(x) >= HUGE_COORD || std::fabs(y) >= HUGE_COORD)
            continue;
        if (x < e->x0) e->x0 = x;
        if (y < e->y0) e->y0 = y;
        if (x > e->x1) e->x1 = x;
        if (y > e->y1) e->y1 = y;
    }
}

// The zoom request of the mode, from the saved zoom, the drawing values
// and the remembered views; moves the last view to the previous one.
PreviewRect requested_view(int mode, const PreviewRect& saved, const double* values)
{
    PreviewRect request = saved;
    if (mode == PREVIEW_SHEET) {
        // A scale of 0 has no sheet: the saved zoom is kept.
        if (values[1] != 0)
            request = {0, 0, values[2] / values[1], values[3] / values[1]};
    } else if (mode == PREVIEW_EXTENTS) {
        request = preview_extents;
    } else if (mode == PREVIEW_PREVIOUS) {
        request = preview_prev_view;
    }
    PreviewRect last = preview_last_view;
    preview_prev_view = last;
    if (mode == PREVIEW_WINDOW) {
        double w = last.x1 - last.x0, h = last.y1 - last.y0;
        request = {last.x0 + w * preview_window[0], last.y0 + h * preview_window[1],
                   last.x0 + w * preview_window[2], last.y0 + h * preview_window[3]};
    }
    return request;
}

// Draws the entity chunks up to the end chunk, a bad or cut chunk, or a
// break; in panel mode also measures the lines.
void walk_entities(DwbReader* r, bool panel, LocalExtents* ext)
{
    const PreviewDisplay& d = preview_display;
    static unsigned char scratch[FIO_COORDS_SCRATCH];
    static EntityRecord rec;
    while (dwb_read_chunk(r, scratch, &rec) > 0) {
        if (panel && (rec.type & ENT_TYPE_MASK) == ENT_LINE)
            add_line_points(rec, ext);
        if (!(rec.type & 0x400) && d.draw_entity)
            d.draw_entity(&rec);
        if (!sys_go_on)
            break;
    }
}

// Factors between the panel picture's view and its lines' extents; 1 where
// there are no lines or the extent is flat (nothing to divide by).
void panel_factors(const PreviewRect& view, const LocalExtents& ext)
{
    const PreviewDisplay& d = preview_display;
    double* f = d.panel_factor;
    if (!f)
        return;
    f[0] = f[1] = 1;
    double tol = d.tol_point ? *d.tol_point : 0;
    if (std::fabs(ext.x0) >= HUGE_COORD || std::fabs(ext.y0) >= HUGE_COORD ||
        std::fabs(ext.x1) >= HUGE_COORD || std::fabs(ext.y1) >= HUGE_COORD)
        return;
    if (ext.x1 - ext.x0 > tol)
        f[0] = (view.x1 - view.x0) / (ext.x1 - ext.x0);
    if (ext.y1 - ext.y0 > tol)
        f[1] = (view.y1 - view.y0) / (ext.y1 - ext.y0);
}

} // namespace

int fio_preview_drawing(const char* name, int mode)
{
    const PreviewDisplay& d = preview_display;
    if (name[0] == '*') {
        if (d.zoom_extents)
            d.zoom_extents(name[1] == '*' ? 2 : 1);
        return 0;
    }
    bool panel = d.panel_active && *d.panel_active;
    char path[SYS_DIR_SIZE];
    if (std::strlen(name) >= sizeof path)
        return 0;
    std::strcpy(path, name);
    if (panel && !readable(path)) {
        con_locate_file(name, path, 0);
        if (!readable(path))
            return 0;
    }

    DwbReader r;
    if (!dwb_open_read(&r, path))
        return 0;
    int32_t stored = 0;
    dwb_read_magic(&r, &stored);
    if (stored != DWB_MAGIC) {
        dwb_close_read(&r);
        if (file_convert_old(1, 1, path) == -1)
            return -1;
        if (!dwb_open_read(&r, path))
            return 0;
        if (!dwb_read_magic(&r, &stored)) {
            dwb_close_read(&r);
            return 0;
        }
    }

    if (!panel && d.batch_end)
        d.batch_end(0);
    if (d.set_pen)
        d.set_pen(2, 2);

    int32_t header[DWB_HEADER_WORDS] = {};
    double values[DWB_VALUE_COUNT] = {};
    uint32_t zoom_words[4] = {};
    uint32_t state_words[STATE_BYTES / 4] = {};
    bool ok = dwb_read_header(&r, header) && dwb_read_values(&r, values) &&
              dwb_skip_conslines(&r, header) && dwb_skip_levels(&r, header) &&
              dwb_take(&r, zoom_words, sizeof zoom_words) &&
              dwb_skip(&r, VIEW_MEMORIES_BYTES + SPARE_BYTES) &&
              dwb_take(&r, state_words, sizeof state_words);
    // A file that ends before its view settings shows nothing and leaves the
    // remembered views as they were.
    if (ok) {
        PreviewRect saved, window;
        four_floats(zoom_words, r.swap, &saved);
        four_floats(state_words, r.swap, &window);
        PreviewRect request = requested_view(mode, saved, values);
        PreviewRect fitted = request;
        if (d.fit_zoom)
            d.fit_zoom(&request, &fitted);
        preview_last_view = fitted;
        if (window.x1 - window.x0 < 0.01 || window.y1 - window.y0 < 0.01) {
            double w = fitted.x1 - fitted.x0, h = fitted.y1 - fitted.y0;
            window = {fitted.x0 - w / 2, fitted.y0 - h / 2, fitted.x1 + w / 2, fitted.y1 + h / 2};
        }
        if (d.set_window)
            d.set_window(&window);

        LocalExtents ext = {FAR, FAR, -FAR, -FAR};
        if (!panel && d.track_extents)
            d.track_extents(1);
        walk_entities(&r, panel, &ext);
        if (panel) {
            panel_factors(fitted, ext);
        } else {
            if (d.track_extents)
                d.track_extents(0);
            if (d.tracked_extents)
                d.tracked_extents(&preview_extents);
        }
    }

    if (!panel && d.batch_end)
        d.batch_end(1);
    dwb_close_read(&r);
    if (d.flush)
        d.flush();
    return 0;
}
