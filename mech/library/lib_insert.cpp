/*
 * Reads a part from the result file as entity records in template coordinates, lets the user place
 * it as often as wanted, and stores each placement as member entities followed by one block
 * record. The reader validates and normalises everything first, so the later steps work on a
 * complete part or none. One placement, made of offset, angle and scale, drives the drag image,
 * the stored entities and the re-anchoring, so all three must use the same transform. The loop
 * talks to the input routines through globals such as sys_go_on and the switch and drag flags,
 * which have to be reset around each call. When a 3D view is active the whole job goes to the 3D
 * import instead.
 */
#include "mech/library/lib_insert.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "annotate/hatch/hatch_fill.h"
#include "annotate/text/text_place.h"
#include "catalog/attributes/attr_form.h"
#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_transform.h"
#include "files/dwb/dwb_layout.h"
#include "mech/library/lib_import3d.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"

// Holds the user's scale without the unit factor between insertions. While a 2D insertion runs it
// is multiplied by that factor, and it is divided by it again at the end.
double lib_insert_scale = 1.0;

namespace {

constexpr double kInchMm = 25.4;
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Also keeps the length within what the casts to unsigned and int around _read can hold.
constexpr int32_t kFileMax = 64 * 1024 * 1024;
constexpr int kSplitPoints = ENT_MAX_REALS / 2;  // a polyline this long is stored as two

// A bounds-checked cursor over a buffer it does not own. The invariant is at <= n: the subtraction
// in take is unsigned and would wrap if a reader were started beyond the end. A failed read leaves
// the cursor and the output as they were.
struct Bytes {
    const uint8_t* p;
    size_t n, at = 0;
    bool take(void* out, size_t k)
    {
        if (k > n - at) return false;
        memcpy(out, p + at, k);
        at += k;
        return true;
    }
    bool i16(int16_t* v)
    {
        // Low byte first: the bytes 34 12 (hex) give 0x1234.
        uint8_t b[2];
        if (!take(b, 2)) return false;
        *v = (int16_t)(b[0] | (b[1] << 8));
        return true;
    }
    bool f64(double* v)
    {
        uint8_t b[8];
        if (!take(b, 8)) return false;
        uint64_t u = 0;
        // Shifts the bytes in from the last to the first, as the lowest byte comes first in the
        // file; the bit pattern is then copied, not converted, into the double.
        for (int i = 7; i >= 0; i--) u = (u << 8) | b[i];
        memcpy(v, &u, 8);
        return true;
    }
};

// The braces zero the whole record, and the pointer frees it on every way out of the caller.
std::unique_ptr<EntityRecord> new_record() { return std::unique_ptr<EntityRecord>(new EntityRecord{}); }

// False with *missing set means the file could not be opened; false without it means it was too
// large or could not be read in full. The two give different messages in the reader.
bool read_file(const char* path, std::vector<uint8_t>* bytes, bool* missing)
{
    *missing = false;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        *missing = true;
        return false;
    }
    long length = _filelength(fd);
    bool ok = length >= 0 && length <= kFileMax;
    if (ok) {
        bytes->resize((size_t)length);
        // An empty file counts as read, and the caller's size test has to deal with it. A short
        // read is a failure, so a partly filled buffer is never parsed.
        ok = length == 0 || _read(fd, bytes->data(), (unsigned)length) == (int)length;
    }
    _close(fd);
    return ok;
}

// Sends a template point through lib_place_record as a point entity, so the block's insertion
// point follows exactly the transform of its geometry.
void to_world(double* x, double* y, const LibPlacement& pl, double px, double py)
{
    EntityRecord pt{};
    pt.type = ENT_POINT;
    pt.n_reals = 2;
    pt.reals[0] = *x, pt.reals[1] = *y;
    lib_place_record(&pt, pl, px, py);
    *x = pt.reals[0], *y = pt.reals[1];
}

// The first and the last strings of a record's text.
void first_last(const EntityRecord& e, char* first, char* last, size_t size)
{
    // The stored count is not relied on: it is clamped to the array, and strnlen keeps every scan
    // inside it even when the closing NUL is absent.
    int n = e.n_text < 0 ? 0 : e.n_text > (int)ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : e.n_text;
    std::string a(e.text, strnlen(e.text, (size_t)n));
    std::string b = a;
    int at = 0;
    // Empty strings are stepped over, so the last one that has characters wins. "12", "12", "DIA"
    // gives first "12" and last "DIA"; a text with a single string gives that string for both.
    while (at < n) {
        size_t len = strnlen(e.text + at, (size_t)(n - at));
        if (len) b.assign(e.text + at, len);
        at += (int)len + 1;
    }
    snprintf(first, size, "%s", a.c_str());
    snprintf(last, size, "%s", b.c_str());
}

}  // namespace

// ------------------------------------------------------------ reading

int lib_read_tmp1_2d(const char* path, std::vector<EntityRecord>* out)
{
    // Returns 0 or a message number. Every failure after this point also leaves the list empty, so
    // a damaged file never yields half a part.
    out->clear();
    std::vector<uint8_t> bytes;
    bool missing;
    if (!read_file(path, &bytes, &missing)) return missing ? MSG(1252) : MSG(1253);
    const uint8_t* h = bytes.data();
    // The size is tested first, so the header bytes are not touched in a buffer that is too short.
    if (bytes.size() < LIB_TMP1_MIN || h[0] != 2 || h[3] != 0 || h[4] || h[5] || h[6] || h[7] || h[8] || h[9])
        return MSG(1253);
    Bytes in{bytes.data(), bytes.size(), 16};
    auto rec = new_record();
    for (;;) {
        EntityRecord& e = *rec;
        // The same record serves every pass; without the clearing, values of a longer earlier
        // record would remain behind a shorter one.
        memset(&e, 0, sizeof e);
        // Eight 16-bit words lead each record: type, colour, line type, level, one word not read
        // here, then the counts of integers, text bytes and reals. The data follow in the order of
        // those counts.
        int16_t head[8];
        for (int16_t& v : head)
            if (!in.i16(&v)) {
                out->clear();
                return MSG(1253);
            }
        int type = head[0];
        // Only this end record finishes the file properly; running out of bytes before it is
        // reported as damage.
        if (type == 0) break;
        const int ni = head[5], nt = head[6], nr = head[7];
        // Polylines of the runtime's longest kind are split below; every
        // other record must fit the store as it stands.
        const bool long_polyline = type == ENT_LINE && nr == ENT_MAX_REALS;
        // The counts come from the file and become loop limits over fixed arrays, so they are
        // checked before anything is copied.
        if (ni < 0 || nt < 0 || nr < 0 || ni >= ENT_MAX_INTS || nt >= ENT_MAX_TEXT ||
            (nr >= ENT_MAX_REALS && !long_polyline)) {
            out->clear();
            return MSG(1253);
        }
        bool ok = true;
        for (int i = 0; i < ni && ok; i++) ok = in.i16(&e.ints[i]);
        ok = ok && in.take(e.text, (size_t)nt);
        for (int i = 0; i < nr && ok; i++) ok = in.f64(&e.reals[i]);
        // The finiteness check receives only the record, so the count has to be in it before the
        // call.
        e.n_reals = (int16_t)nr;
        if (!ok || !dwb_reals_finite(&e)) {   // a value that is not a number is damage
            out->clear();
            return MSG(1253);
        }
        // These low-byte codes become types above 29 and are dropped by the test below, like every
        // other type outside 1 to 29. The data have been read by then, so the cursor already
        // stands at the next record.
        const int low = type & 0xFF;
        if (low == 0xFF) type = 33;
        else if (low == 0xFE) type = 34;
        else if (low == 0xFD) type = 32;
        if (type < 1 || type >= 30) continue;
        e.type = (int16_t)type;
        // Colours 1 to 9 are looked up in the part palette, 1 taking entry 0; other values pass
        // through unchanged.
        e.colour = head[1] >= 1 && head[1] <= 9 ? pal_part_colours[head[1] - 1] : head[1];
        e.line_type = head[2] == 0 ? 1 : head[2];
        e.level = head[3];
        e.flags = 0;
        e.n_links = 0;
        e.n_ints = (int16_t)ni, e.n_text = (int16_t)nt, e.n_reals = (int16_t)nr;
        if (long_polyline) {
            // Two polylines sharing the middle point.
            const int n = nr / 2, k = n / 2;
            // Copied before the counts of e are cut down. With n = 10 points, k is 5: the first
            // half keeps points 0 to 5 (6 points), the second takes 5 to 9 (5 points), and point 5
            // is in both so the line has no gap.
            EntityRecord second = e;
            e.n_reals = (int16_t)(2 * (k + 1));
            if (e.n_ints > 0) e.ints[0] = (int16_t)(k + 1);
            second.n_reals = (int16_t)(2 * (n - k));
            memmove(second.reals, e.reals + 2 * k, sizeof(double) * 2 * (size_t)(n - k));
            if (second.n_ints > 0) second.ints[0] = (int16_t)(n - k);
            out->push_back(e);
            out->push_back(second);
            continue;
        }
        out->push_back(e);
    }
    return 0;
}

// ------------------------------------------------------------ placement rules

double lib_unit_factor(int library_units)
{
    // Units 1 means inches and any other value millimetres. The factor turns library lengths into
    // drawing lengths: 2 inches in a millimetre drawing become 2 * 25.4 = 50.8.
    const int inch = drw_is_inch() ? 1 : 0;
    const int lib_inch = library_units == 1 ? 1 : 0;
    if (inch == lib_inch) return 1.0;
    return lib_inch ? kInchMm : 1.0 / kInchMm;
}

// Moves the template by P, then turns and scales it about M = P - offset, so template point t ends
// at M + s R(a)(t + offset). With P (10,0) and offset (2,0), M is (8,0); point (1,0) moves to
// (11,0), a turn of 90 degrees takes it to (8,3) and scale 2 to (8,6). The callers add the offset
// to the given point, which makes M the given point itself.
void lib_place_record(EntityRecord* e, const LibPlacement& pl, double px, double py)
{
    const double mx = px - pl.offset[0], my = py - pl.offset[1];
    ed_ent_translate(e, px, py);
    if (pl.rotate) ed_ent_rotate(e, mx, my, pl.angle);
    if (pl.scaled) ed_ent_scale(e, mx, my, pl.scale);
}

void lib_reanchor(LibPlacement* pl, double px, double py, double qx, double qy)
{
    // The picked point Q of the part placed at P came from the template
    // point R(-a)(Q - M)/s - B, M = P - B; that point must land on the next
    // given point: the new offset is B - R(-a)(Q - M)/s.
    const double mx = px - pl->offset[0], my = py - pl->offset[1];
    // Angle and scale count only when their flags are set, as in lib_place_record; a scale of 0 is
    // taken as 1 to avoid the division by zero.
    const double a = pl->rotate ? -pl->angle * kDeg : 0.0;
    const double s = pl->scaled && pl->scale != 0 ? pl->scale : 1.0;
    // Continuing the numbers of lib_place_record: M (8,0), Q (8,6), 90 degrees and scale 2 give r
    // = (3,0), so the offset goes from (2,0) to (-1,0). Template point (1,0) then falls exactly on
    // M.
    const double dx = qx - mx, dy = qy - my;
    const double rx = (dx * std::cos(a) - dy * std::sin(a)) / s;
    const double ry = (dx * std::sin(a) + dy * std::cos(a)) / s;
    pl->offset[0] -= rx;
    pl->offset[1] -= ry;
}

// The angle in degrees of a segment, or of its perpendicular when turned, reversed by 180 where
// needed to point to the chosen side. The direction in which the segment was drawn therefore does
// not matter, except when it lies on the border between two sides.
double lib_align_angle(const double* seg, int side, int turned)
{
    // atan2 gives -180 to 180, and the quarter turn can raise that to 270; this is why the up case
    // also tests for angles above 180.
    double a = std::atan2(seg[3] - seg[1], seg[2] - seg[0]) / kDeg;
    if (turned) a += 90;
    switch (side) {
    case INP_SIDE_LEFT:
        // Left: 45 degrees becomes -135 and -30 becomes 150, while exactly 90 or -90 stays as it
        // is.
        if (a > -90 && a <= 0) a += 180;
        else if (a > 0 && a < 90) a -= 180;
        break;
    case INP_SIDE_RIGHT:
        if (a > 90) a -= 180;
        else if (a < -90) a += 180;
        break;
    case INP_SIDE_UP:
        if (a < 0) a += 180;
        else if (a > 180) a -= 180;
        break;
    case INP_SIDE_DOWN:
        if (a > 0 && a < 180) a -= 180;
        break;
    default: break;
    }
    return a;
}

// Fills all but the position, reals 0, 1, 7 and 8, which the caller must set. The text is value,
// value, name: "12" and "DIA" take 2 * 2 + 3 + 3 = 10 bytes with their NULs. first_last reads the
// same layout back.
void lib_make_attribute(EntityRecord* e, const char* name, const char* value)
{
    char v[ENT_MAX_TEXT];
    snprintf(v, sizeof v, "%s", value);
    // Trailing blanks are cut before the lengths are compared, so padding from a form field does
    // not use up the room.
    size_t n = strlen(v);
    while (n > 0 && v[n - 1] == ' ') v[--n] = 0;
    size_t m = strlen(name);
    // Value, value and name must fit the record's text with their NULs.
    if (2 * n + m + 3 > (size_t)ENT_MAX_TEXT - 1) {
        // A value that does not fit is dropped whole rather than cut, and the name is kept; only a
        // name too long by itself is shortened.
        n = 0;
        v[0] = 0;
        if (m + 3 > (size_t)ENT_MAX_TEXT - 1) m = (size_t)ENT_MAX_TEXT - 4;
    }
    e->type = ENT_ATTRIBUTE;
    e->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    e->line_type = 1;
    e->level = (int16_t)drw_header[DRW_HDR_LEVEL];
    e->flags = 0;
    e->n_links = 0;
    e->n_ints = 7;
    const int16_t ints[7] = {3, 1, (int16_t)(n + 3), (int16_t)(drw_header[DRW_HDR_TEXT_FONT] & 0xFFFF), 0, 2, -1};
    memcpy(e->ints, ints, sizeof ints);
    e->n_reals = 9;
    e->reals[2] = text_height;
    e->reals[3] = text_angle;
    e->reals[4] = text_slant;
    e->reals[5] = 1.0;
    e->reals[6] = text_spacing;
    char* t = e->text;
    memcpy(t, v, n), t += n, *t++ = 0;
    memcpy(t, v, n), t += n, *t++ = 0;
    memcpy(t, name, m), t += m, *t++ = 0;
    e->n_text = (int16_t)(t - e->text);
}

// Stores one placed copy and returns the number of its members, or -1 when nothing was stored. The
// templates stay untouched, as every change is made on a copy, so the same list serves any number
// of placements.
int lib_place_block(const std::vector<EntityRecord>& templates, const LibPlacement& pl, double px, double py,
                    const AttributeForm* form)
{
    auto c = new_record(), work = new_record(), head = new_record();
    double ins[2] = {0, 0};
    to_world(&ins[0], &ins[1], pl, px, py);
    std::vector<double> refs;
    int members = 0, attrs = 0;
    const int16_t level = (int16_t)drw_header[DRW_HDR_LEVEL];
    // The block needs 2 * refs + 4 reals. Were ENT_MAX_REALS 100, the limit would be 47 points and
    // 98 reals; points beyond the limit are left out.
    const int refs_max = (ENT_MAX_REALS - 1 - 4) / 2;  // room for the insertion point and the two constants
    for (size_t i = templates.size(); i-- > 0;) {
        *c = templates[i];
        const int type = c->type & ENT_TYPE_MASK;
        lib_place_record(c.get(), pl, px, py);
        switch (type) {
        case ENT_POINT:
            // Points do not become entities of their own: their placed positions go into the block
            // record as reference pairs.
            if ((int)refs.size() / 2 < refs_max) refs.insert(refs.end(), {c->reals[0], c->reals[1]});
            break;
        case ENT_LINE:
        case ENT_ARC:
        case ENT_TEXT:
            c->level = level;
            if (ent_add(1, 1, c.get()) == 0) members++;
            break;
        case ENT_HATCH_BOUNDARY: {
            c->level = level;
            // Marks the newest entity before the fill, so that those added by it can be counted
            // from the list head back to this one.
            EntityNode* before = ent_list_head;
            memset(work.get(), 0, sizeof *work);
            hatch_fill_lines(1, 2, 1, 1, work.get(), c.get(), nullptr, 0, 0);
            // Whatever the fill did to the flag must not end the insertion loop.
            sys_go_on = 1;
            // A long hatch is stored as several entities: each is a member.
            for (EntityNode* n = ent_list_head; n && n != before; n = n->older) members++;
            break;
        }
        default:
            // Attributes also fall through here; they are added after the geometry, since their
            // place depends on their number and not on the template.
            break;
        }
    }
    // Attributes below the insertion point, one line each.
    auto add_attr = [&](const char* name, const char* value) {
        memset(c.get(), 0, sizeof *c);
        lib_make_attribute(c.get(), name, value);
        // Each line drops by text height times spacing: at height 3 and spacing 1.5 the third
        // attribute, with attrs at 2, lies 9 below the insertion point.
        const double down = attrs * c->reals[2] * c->reals[6];
        c->reals[0] = c->reals[7] = ins[0];
        c->reals[1] = c->reals[8] = ins[1] - down;
        attrs++;
        // An attribute that is refused gives its line back, so the next one leaves no gap.
        if (ent_add(0, 1, c.get()) == 0) members++;
        else attrs--;
    };
    if (form)
        for (const AttributeFormField& f : form->fields) add_attr(f.name, f.text);
    for (size_t i = templates.size(); i-- > 0;) {
        if ((templates[i].type & ENT_TYPE_MASK) != ENT_ATTRIBUTE) continue;
        char value[ENT_MAX_TEXT], name[ENT_MAX_TEXT];
        first_last(templates[i], value, name, sizeof value);
        // Passed in exchanged order on purpose: the text holds the value first and the name last,
        // while add_attr wants the name first.
        add_attr(name, value);
    }
    if (members == 0) return -1;
    // Built last because its counts are known only now. Member counts include the attributes,
    // which are also counted separately.
    EntityRecord& b = *head;
    b.type = ENT_BLOCK;
    b.colour = 1, b.line_type = 1, b.level = level, b.flags = 0, b.n_links = 0;
    const int pairs = 1 + (int)refs.size() / 2;
    b.n_ints = 5;
    b.ints[0] = (int16_t)pairs;
    b.ints[1] = (int16_t)members;
    b.ints[2] = (int16_t)attrs;
    const char* name = form ? form->name : "";
    size_t len = strnlen(name, ATTR_FORM_TEXT_SIZE - 1);
    memcpy(b.text, name, len);
    b.text[len] = 0, b.text[len + 1] = 0;
    b.n_text = (int16_t)(len + 2);
    b.reals[0] = ins[0], b.reals[1] = ins[1];
    for (size_t k = 0; k < refs.size(); k++) b.reals[2 + k] = refs[k];
    // The two constants follow the last pair: with two reference points pairs is 3, the points
    // fill reals 0 to 5, and 0 and 1 go to reals 6 and 7, 8 in all.
    b.reals[2 * pairs] = 0.0;
    b.reals[2 * pairs + 1] = 1.0;
    b.n_reals = (int16_t)(2 * pairs + 2);
    ent_add(0, 0, &b);
    scr_set_pen(scr_temp_colour, 1);
    return members;
}

// ------------------------------------------------------------ the insertion

namespace {

// The state of one insertion: the unplaced templates, the current placement and the drag image.
// `last` is the P of the image, offset included, and means something only once an image was built.
// A hidden image still exists and can be shown again without drawing.
struct Insertion {
    std::vector<EntityRecord> templates;
    LibPlacement pl;
    AttributeForm* form = nullptr;
    bool marker = false, hidden = false;
    double last[2] = {0, 0};

    void build_marker(double px, double py)
    {
        scr_mark_delete(LIB_MARKER_ID);
        auto c = new_record(), work = new_record();
        scr_set_draw_mode(0);
        // The origin is M, the given point, so show_at can move the finished image by its origin
        // alone. Angle and scale are drawn into it, and a change of either needs a rebuild.
        scr_mark_set_origin(px - pl.offset[0], py - pl.offset[1]);
        ent_true_colour = 0;
        scr_mark_begin(LIB_MARKER_ID, 0);
        for (const EntityRecord& t : templates) {
            const int type = t.type & ENT_TYPE_MASK;
            // Points and attributes are not drawn in the image.
            if (type == ENT_POINT || type == ENT_ATTRIBUTE) continue;
            *c = t;
            lib_place_record(c.get(), pl, px, py);
            if (type == ENT_HATCH_BOUNDARY) {
                hatch_fill_lines(0, 0, 0, 0, work.get(), c.get(), nullptr, 0, 0);
                sys_go_on = 1;
            } else {
                ent_draw_record(c.get());
            }
        }
        // The image has to be closed before the colour and draw mode go back to normal, as the
        // drawing above depends on both.
        scr_mark_end();
        ent_true_colour = 1;
        scr_set_draw_mode(1);
        scr_restore_colour();
        marker = true;
        hidden = false;
        last[0] = px, last[1] = py;
    }

    void show_at(double px, double py)
    {
        // Moved before it is shown, so it does not appear at its old position.
        scr_mark_move_to(LIB_MARKER_ID, px - pl.offset[0], py - pl.offset[1]);
        if (hidden) scr_mark_show(LIB_MARKER_ID, 1);
        hidden = false;
        last[0] = px, last[1] = py;
    }

    void hide()
    {
        if (marker && !hidden) scr_mark_show(LIB_MARKER_ID, 0);
        // Set even when there is no image; build_marker clears it again.
        hidden = true;
    }

    void place(double px, double py)
    {
        hide();
        sys_go_on = 1;
        // One step for each placement, taken before its entities are added.
        ent_undo_step++;
        lib_place_block(templates, pl, px, py, form);
    }

    // One point; false when the input ended without one (Esc, step back,
    // Enter while dragging: *confirmed tells).
    bool point(int msg, double* x, double* y, bool* confirmed)
    {
        uint8_t flag = 1;
        inp_point_state = 0;
        sys_go_on = 1;
        inp_drag_state = marker && !hidden ? 1 : 0;
        inp_get_point(msg_text(msg), 1, &flag, x, y);
        // Saved before the reset below, since the value 2 left by the input is what tells a
        // confirmation from an Esc.
        const int drag = inp_drag_state;
        inp_drag_state = 0;
        *confirmed = !sys_go_on && drag == 2;
        return sys_go_on != 0;
    }

    // A point outside the drag, asked again after a step back; false after Esc.
    bool plain_point(int msg, double* x, double* y)
    {
        // Drag input is switched off for this point and put back on every way out, including Esc.
        const int kept = inp_drag_input;
        inp_drag_input = 0;
        for (;;) {
            uint8_t flag = 1;
            inp_point_state = 0;
            sys_go_on = 1;
            inp_drag_state = 0;
            inp_get_point(msg_text(msg), 1, &flag, x, y);
            if (sys_go_on) break;
            if (inp_back && !inp_break) {
                inp_back = 0;
                continue;
            }
            break;
        }
        inp_drag_input = (uint8_t)kept;
        return sys_go_on != 0;
    }

    // The menu of the first switch: rotation, scale, alignment, the user
    // origin.  True when the part is to be placed at *px, *py at once.
    bool menu(double* px, double* py)
    {
        hide();
        static const int items[5] = {MSG(1255), MSG(1256), MSG(1257), MSG(1623), MSG(1724)};
        sys_go_on = 1;
        const int c = ngmenu1(5, 0, items);
        if (marker) {
            scr_mark_show(LIB_MARKER_ID, 1);
            hidden = false;
        }
        if (!sys_go_on) return false;
        if (c == '5') {
            *px = pl.offset[0] + view_user_origin[0];
            *py = pl.offset[1] + view_user_origin[1];
            // Gives the loop an image and a valid `last` to go on from after this placement.
            if (!marker) build_marker(*px, *py);
            return true;
        }
        if (c == '1') {
            scr_prompt_clear();
            prompt_append(msg_text(MSG(1258)));
            double a = pl.angle;
            inp_switch_allowed = 1;
            sys_go_on = 1;
            prompt_read_real(0, 1, &a);
            inp_switch_allowed = 0;
            if (inp_switch_hit) {
                // The switch here asks for the angle to be picked instead of typed. Left set, the
                // flag would be taken by run as a new call for the menu.
                inp_switch_hit = 0;
                sys_go_on = 1;
                a = pl.angle;
                inp_get_angle(&a);
            }
            // The placement is changed only after this test, so a cancelled input keeps the old
            // angle.
            if (!sys_go_on) return false;
            pl.angle = a;
            pl.rotate = 1;
        } else if (c == '2') {
            const double f = pl.factor;
            // The user sees and types the scale without the unit factor: for an inch library in a
            // millimetre drawing, typing 2 stores 2 * 25.4 = 50.8, and the next prompt offers 2
            // again.
            double v = lib_insert_scale / f;
            for (;;) {
                scr_prompt_clear();
                prompt_append(msg_text(MSG(1259)));
                sys_go_on = 1;
                prompt_read_real(1, 1, &v);
                if (!sys_go_on) return false;
                // The lower limit also keeps zero and negative scales out of the placement.
                if (v >= 0.0001) break;
                scr_beep();
            }
            lib_insert_scale = v * f;
            pl.scale = lib_insert_scale;
            pl.scaled = 1;
        } else if (c == '3' || c == '4') {
            int side = 0;
            sys_go_on = 1;
            inp_pick_segment_side(msg_text(c == '3' ? MSG(1260) : MSG(1261)), &side);
            if (!sys_go_on) return false;
            // Item 3 aligns across the picked segment, item 4 along it.
            pl.angle = lib_align_angle(inp_picked_segment, side, c == '3');
            pl.rotate = 1;
        }
        // The old image was drawn with the former angle and scale, so it is made anew at the same
        // point.
        if (marker) build_marker(last[0], last[1]);
        return false;
    }

    // Re-anchoring: a point P, the part placed there for a moment, then the
    // point Q of the part that is to land on the next given points.
    void reanchor()
    {
        double x, y;
        hide();
        if (!plain_point(MSG(1262), &x, &y)) return;
        const double px = x + pl.offset[0], py = y + pl.offset[1];
        // The trial copy consists of real entities, so everything newer than this one is deleted
        // once Q has been asked for.
        EntityNode* before = ent_list_head;
        lib_place_block(templates, pl, px, py, form);
        double qx = 0, qy = 0;
        // The answer is only kept here and used after the deletion, so the trial copy disappears
        // after an Esc as well.
        bool got = plain_point(MSG(1263), &qx, &qy);
        while (ent_list_head && ent_list_head != before) ent_delete(ent_list_head, 1, 1);
        // The image belongs to the old offset; without one, the next point in run builds it
        // afresh.
        scr_mark_delete(LIB_MARKER_ID);
        marker = false;
        hidden = false;
        if (got) lib_reanchor(&pl, px, py, qx, qy);
    }

    // The first point only builds the image, further points move it, and a confirmation stores the
    // part at the last of them. Esc, or a step back at the point input itself, ends the loop.
    void run()
    {
        const uint8_t kept_drag = inp_drag_input;
        inp_drag_input = 1;
        while (sys_go_on) {
            double x = 0, y = 0;
            bool confirmed;
            // The switches are open for this input only, so that a key pressed in another prompt
            // does not open the menu or the re-anchoring.
            inp_switch_allowed = inp_switch2_allowed = 1;
            bool got = point(MSG(1254), &x, &y, &confirmed);
            inp_switch_allowed = inp_switch2_allowed = 0;
            if (inp_switch_hit) {
                inp_switch_hit = 0;
                sys_go_on = 1;
                double px, py;
                if (menu(&px, &py)) place(px, py);
                if (!sys_go_on && inp_back && !inp_break) {
                    // A step back inside the menu's inputs returns to the point input.
                    inp_back = 0;
                    sys_go_on = 1;
                }
                continue;
            }
            if (inp_switch2_hit) {
                inp_switch2_hit = 0;
                sys_go_on = 1;
                reanchor();
                continue;
            }
            if (confirmed) {
                // Placing hides the image, so a second confirmation without a new point does not
                // store the part twice on the same spot.
                if (marker && !hidden) place(last[0], last[1]);
                sys_go_on = 1;
                continue;
            }
            if (!got) break;
            const double px = x + pl.offset[0], py = y + pl.offset[1];
            // The image is hidden after a placement, so the same point given again must still
            // bring it back.
            if (!marker) build_marker(px, py);
            else if (hidden || px != last[0] || py != last[1]) show_at(px, py);
        }
        inp_drag_input = kept_drag;
    }
};

}  // namespace

char lib_result_path[300] = "tmp1.fbw";

void lib_insert_2d(AttributeForm* form, int library_units, int placement)
{
    if (v3d_active) {
        lib_import_3d(form, library_units, placement);
        return;
    }
    Insertion ins;
    ins.form = form;
    ins.pl.factor = lib_unit_factor(library_units);
    ins.pl.scale = ins.pl.factor;
    // The exact comparison holds because lib_unit_factor returns the literal 1.0 when the units
    // agree.
    ins.pl.scaled = ins.pl.factor != 1.0;
    // Undone by the division at the end, which both the failed and the finished insertion reach; a
    // return in between would leave the unit factor in the remembered scale.
    lib_insert_scale *= ins.pl.factor;
    const int err = lib_read_tmp1_2d(lib_result_path, &ins.templates);
    if (err) {
        dlg_message(msg_text(err), 0);
        sys_go_on = 0;
    } else {
        scr_prompt_clear();
        sys_go_on = 1;
        ins.run();
        _unlink(lib_result_path);
        scr_mark_delete(LIB_MARKER_ID);
    }
    ins.templates.clear();
    scr_mark_clear_all();
    ent_true_colour = 1;
    scr_restore_colour();
    // The hook is optional and may be null.
    if (cmd_host.autosave) cmd_host.autosave(nullptr);
    lib_insert_scale /= ins.pl.factor;
}
