// Pixel caches and cache picking.  An entity on the screen keeps its image
// as a stream of 16-bit words in canvas coordinates, recorded while it is
// drawn: pen words, runs of points, piece words of polylines, arc and centre
// blocks.  The cache redraws the view after a zoom or pan inside the canvas
// without the entity data, erases the entity (replay in the background
// colour), highlights and unhighlights it, and finds the entity under the
// cursor by testing its cached segments against a pick box.
//
// Owns the cache format, the recording buffer, replay, the display actions,
// freeing, the pick search and its index.  Promises:
//  - word 0 of a cache is the full pen word 0xE000 | (line type << 8) |
//    colour; a point entity's cache is exactly six words (the pen word, a run
//    count of 2, the point twice);
//  - a cache and a temporary mark are never recorded at the same time, and
//    recording never nests (a second scr_cache_begin is ignored);
//  - a cache that a job of the band workers records for a drawing read
//    (scr_cache_defer_end) is word for word, box for box, the one the main
//    thread records for the same entity; the jobs write only their own
//    buffers, and the main thread gives the nodes their caches after them;
//  - scr_pick_first and scr_pick_next return exactly the node that a walk of
//    the entity list from the newest node would return; an index over the
//    pixel boxes finds the candidates (every node with a cache is in it
//    outside a hold of the index).  A
//    caller that exchanges the entity list as a whole (drawing slots) calls
//    scr_pick_index_rebuild afterwards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct EntityNode;
struct EntityRecord;
struct ScrJob;

enum {
    SCR_CACHE_CAP_START = 4080,   // words; the buffer is 16 words larger
    SCR_CACHE_RUN_MAX = 2047,
    SCR_PEN_WORD = 0x8000, SCR_PEN_COLOUR = 0x4000, SCR_PEN_LINETYPE = 0x2000, SCR_PEN_FULL = 0xE000,
    SCR_PIECE_WORD = 0x1000, SCR_ARC_BLOCK = 0x0800, SCR_CENTRE_BLOCK = 0x1800,
    SCR_COLOUR_HIGHLIGHT = 0x40,
};

// Items of a cache, in the order they come.
enum { SCR_ITEM_END, SCR_ITEM_PEN, SCR_ITEM_RUN, SCR_ITEM_PIECE, SCR_ITEM_ARC, SCR_ITEM_CENTRE };

// Replay modes.
enum { SCR_REPLAY_ERASE, SCR_REPLAY_OWN, SCR_REPLAY_TEMP, SCR_REPLAY_HIGHLIGHT, SCR_REPLAY_UNHIGHLIGHT };

// Recording state.
extern EntityNode* scr_cache_ent;
extern uint16_t* scr_cache_words;
extern int32_t scr_cache_len;    // index of the last word written
extern int32_t scr_cache_cap;    // capacity in words

// Pick state.
extern int32_t scr_pick_box[4];  // canvas x0, y0, x1, y1
extern int32_t scr_pick_filter;  // kind filter word
extern uint8_t scr_pick_centres; // 1: centre blocks count
extern uint8_t scr_pick_searching;
extern int32_t scr_piece;        // segment counter: after a hit in a polyline the 1-based segment number
extern int32_t scr_pick_tested;  // segments examined by the last run test
extern uint8_t scr_pick_index_on;   // 0: the pick walks the whole list (the index's reference)

// The item at word pos of a cache of count words and its length in words;
// SCR_ITEM_END past the last item or at a word that starts no item (or an
// item cut short).
inline int scr_cache_item(const uint16_t* c, int32_t count, int32_t pos, int32_t* len)
{
    *len = 0;
    if (!c || pos < 0 || pos >= count) return SCR_ITEM_END;
    const uint16_t w = c[pos];
    int kind;
    if (w & SCR_PEN_WORD) {
        kind = SCR_ITEM_PEN;
        *len = 1;
    } else if ((w & 0xF800) == 0) {
        kind = SCR_ITEM_RUN;
        *len = 1 + 2 * w;
    } else if ((w & 0xFC00) == SCR_PIECE_WORD) {
        kind = SCR_ITEM_PIECE;
        *len = 1;
    } else if (w == SCR_ARC_BLOCK) {
        kind = SCR_ITEM_ARC;
        *len = 7;
    } else if (w == SCR_CENTRE_BLOCK) {
        kind = SCR_ITEM_CENTRE;
        *len = 5;
    } else {
        return SCR_ITEM_END;
    }
    if (pos + *len > count) {
        *len = 0;
        return SCR_ITEM_END;
    }
    return kind;
}

// Puts the recorder of caches and marks into the output routing and the
// drop hooks into the view mapping.
void scr_cache_install();

void scr_cache_begin(EntityNode* node);
void scr_cache_end();
void scr_cache_free(EntityNode* node);
void scr_cache_drop(EntityNode* node);
void scr_cache_replay(int mode, EntityNode* node);
// Every valid cache of the entity list, oldest to newest, whose image meets
// the canvas rectangle cv (x0, y0, x1, y1) and whose box meets the world
// rectangle world (xmin, ymin, xmax, ymax); either may be null for no test;
// only_type >= 0 takes entities of that type alone.
void scr_cache_replay_list(const int32_t* cv, const double* world, int only_type);
// The same walk on the band workers of a raster frame, with the same
// pixels and the same state of batching after it: 0 (nothing drawn) where
// it does not take the walk (batching off, a frame of no bands, a short
// list, a pen that is not a solid batched colour); scr_cache_walk_on 0
// keeps every walk on the main thread.
int scr_cache_walk_parallel(const int32_t* cv, const double* world, int only_type);
extern uint8_t scr_cache_walk_on;
extern uint64_t scr_cache_walks;   // walks through the caches it made (a redraw that kept the last makes none)
// How long the stages of the last walk and drawing on the band workers
// took: wall time, and the time summed over the workers.
struct ScrCacheWalkTimes {
    double walk_s, walk_cpu_s, order_s, join_s, draw_s, draw_cpu_s;
};
extern ScrCacheWalkTimes scr_cache_walk_times;
size_t scr_cache_walk_bytes();   // the memory the walk keeps for the next redraw
void scr_cache_apply(EntityNode* node, int action);
// 1 when the image of the node (of a member, for a head) is drawn
// highlighted: a colour pen word of its cache carries the highlight bit.
int scr_cache_highlighted(EntityNode* node);
void scr_cache_grow();
// Frees the cache words whatever the valid bit says (copies that leave the
// pending-edit list).
void scr_cache_free_words(EntityNode* node);
// Frees every cache of the entity and undo lists without touching the screen.
void scr_cache_drop_all();
// The per-command reset: a recording buffer grown beyond 4096 words goes
// back to its start-up size.  Release: frees it at program end.
void scr_cache_shrink_buffer();
void scr_cache_release_buffer();

// A job's recorder (scr_output.h): a cache opened in the pen the job has,
// at the base returned, the points, words and boxes that follow.
int32_t scr_job_cache_begin(ScrJob* job);
void scr_job_cache_point(ScrJob* job, int16_t x, int16_t y, int start_run);
void scr_job_cache_word(ScrJob* job, uint16_t word);
void scr_job_cache_box(ScrJob* job, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Caches of a drawing being read, recorded on the band workers: begin
// says whether the output is as a read draws it (screen, figures off,
// nothing recorded, scr_cache_defer_on set); the reader then stores each
// entity that takes accepts without drawing it and hands the node to
// defer; end records them all and gives every node its cache and box (one
// a job could not draw is drawn on the main thread), the pick index held
// as the reader holds it.
extern uint8_t scr_cache_defer_on;
extern int64_t scr_cache_deferred;   // caches of the last read that jobs recorded
int scr_cache_defer_begin();
int scr_cache_defer_takes(const EntityRecord* e);
void scr_cache_defer(EntityNode* node);
void scr_cache_defer_end();

// cursor receives the node found or null; 1 when found.
int scr_pick_first(EntityNode** cursor);
int scr_pick_next(EntityNode** cursor);
// n points of (x, y) canvas pairs; 1 on a hit.
int scr_pick_run(int n, const int16_t* points);
int scr_pick_first_run(int piece, int n, const int16_t* points);

void scr_pick_index_remove(EntityNode* node);
// The nodes of the entity list with a cache whose image box meets the canvas
// box (x0, y0, x1, y1) and that keep (when given) takes by that image box,
// in no particular order, from the pick index; false (nothing found) while
// the index is held or off: the caller walks the list.  keep is also asked
// about the box a cell of the index can hold, and a cell it refuses is not
// read: it must take every box that holds one it takes.
bool scr_cache_meeting(const int16_t* box, std::vector<EntityNode*>* out,
                       bool (*keep)(const int16_t* image_box, const void* ctx) = nullptr, const void* ctx = nullptr);
// The same nodes (below an order bound, their image boxes meeting one of
// the boxes, four values each) handed to take newest first, until it returns false; nodes
// older than the last one taken are not read.  False (nothing handed)
// while the index is held or off.
bool scr_cache_newest_meeting(const int16_t* boxes, size_t n_boxes, uint32_t below,
                              bool (*keep)(const int16_t* image_box, const void* ctx), const void* ctx,
                              bool (*take)(EntityNode* node, void* take_ctx), void* take_ctx);
extern int64_t scr_cache_newest_read;   // index entries the last search newest first read
// A node in the index whose order changed, or every node's: the index
// puts its cells in order again when it reads them newest first.
void scr_pick_index_reordered(EntityNode* node);
void scr_pick_index_reordered_all();
// While held (the holds nest), caches recorded are indexed only at the
// first search after the last hold ends, all at once: a drawing read whole
// grows each cell once.  Nothing picks meanwhile.
void scr_pick_index_hold();
void scr_pick_index_release();
void scr_pick_index_clear();
void scr_pick_index_rebuild();
