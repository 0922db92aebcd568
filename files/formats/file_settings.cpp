/*
 * Sets tolerances by drawing unit and carries dimension settings between the drawing and
 * dim_settings_saved. Two index tables and two accessors pair each drawing slot with its saved
 * field, so storing and loading use the same order.
 */
#include "files/formats/file_settings.h"

#include <cstdint>

#include "core/dwformat.h"
#include "model2d/dim_style.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"

void file_set_tolerances()
{
    // Only the near and end tolerances are converted millimetre values; the other four are simply
    // a tenth of theirs.
    if (drw_is_inch()) {
        geo_tol_near = 0.01 / 25.4;
        geo_tol_end = 0.001 / 25.4;
        geo_tol_coarse = 0.001;
        geo_tol_point = 0.0001;
        sol_tol_dist = 1e-05;
        geo_tol_zero = 1e-06;
    } else {
        geo_tol_near = 0.01;
        geo_tol_end = 0.001;
        geo_tol_coarse = 0.01;
        geo_tol_point = 0.001;
        sol_tol_dist = 0.0001;
        geo_tol_zero = 1e-05;
    }
}

namespace {

// The fields of dim_settings_saved in their order.
const int header_words[13] = {6, 10, 14, 15, 16, 21, 24, 25, 26, 27, 28, 29, 30};
const int value_index[18] = {4, 5, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// Position k follows header_words: word 24 is at 6, so it lands in ints_b[1].
int32_t* saved_int(int k)
{
    DimSettingsSaved& d = dim_settings_saved;
    if (k < 5) return &d.ints_a[k];
    if (k < 8) return &d.ints_b[k - 5];
    if (k < 11) return &d.ints_c[k - 8];
    return &d.ints_d[k - 11];
}

double* saved_real(int k)
{
    DimSettingsSaved& d = dim_settings_saved;
    if (k < 16) return &d.reals[k / 4][k % 4];
    return &d.reals_last[k - 16];
}

// Only these values change with the unit; others, such as 14, are copied as they are.
bool is_length(int value)
{
    return value == 4 || value == 12 || value == 13 || (value >= 22 && value <= 26);
}

} // namespace

void file_take_saved_arrow_style()
{
    int style = dim_settings_saved.ints_b[1];   // the saved copy of header word 24
    if (style < 1 || style > 5) style = 3;
    drw_header[24] = style;
    dim_arrow_style = (int16_t)style;
}

void file_dim_settings_units(int mode)
{
    // An inch drawing stores 0.125 as 3.175 and loads it back as 0.125.
    double factor = 1.0;
    if (drw_is_inch() && mode == 0)
        factor = 25.4;
    else if (drw_is_inch() && mode == 1)
        factor = 1 / 25.4;
    if (mode == 0) {
        // Brings lengths to paper size for the copy; the call after the loops restores the
        // drawing.
        drw_scale_units(1);
        for (int k = 0; k < 13; ++k)
            *saved_int(k) = drw_header[header_words[k]];
        for (int k = 0; k < 18; ++k) {
            int v = value_index[k];
            *saved_real(k) = is_length(v) ? drw_values[v] * factor : drw_values[v];
        }
        drw_scale_units(0);
        return;
    }
    for (int k = 0; k < 13; ++k)
        drw_header[header_words[k]] = *saved_int(k);
    for (int k = 0; k < 18; ++k) {
        int v = value_index[k];
        drw_values[v] = is_length(v) ? *saved_real(k) * factor : *saved_real(k);
    }
}
