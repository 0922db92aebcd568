// cadselect: selection, pick, delete and redraw.
//
// The selection lives in the WorkFile: byte 2 of every vertex record is its
// mark, and an entity counts as selected through its vertices.  Owns
// SelectedCount (recounted by every redraw), the found text and the last
// closing record that a selection changed.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"

extern int32_t SelectedCount;
extern char FoundText[256];
extern CadRecord LastChangedClosing;

struct EntitySnapshot {
  uint8_t kind;
  EntityBuffer ent;
};

void SetAllSelection(int mode);
void SelectVerticesInWindow(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int mode);
void ToggleNearestVertex(int32_t x, int32_t y);
bool SelectEntities(uint32_t kind_mask, int32_t x, int32_t y, bool first_only, int mode,
                    int32_t half_height, int32_t half_width);
bool PickEntity(int32_t* x, int32_t* y, int32_t half_width, uint8_t kind, int32_t half_height);
bool PickPolyline(int32_t* x, int32_t* y, int32_t half_width, int32_t half_height);
bool FindEntity(int32_t* x, int32_t* y, int32_t* start_index, uint8_t* kind, int32_t skip_index);
bool FindEntitySnapshot(EntitySnapshot* snap, int32_t* x, int32_t* y, uint8_t* kind,
                        int32_t skip_index, int32_t* start_index);
void DeleteSelected(TCanvas* canvas);
// The count and the confirmation text of ConfirmAndDeleteSelected; OK runs
// DeleteSelected.  The window asks through the hook; without one nothing is
// deleted.
typedef bool (*TConfirm)(const char* text, const char* caption);
extern TConfirm ConfirmShower;
void ConfirmAndDeleteSelected(TCanvas* canvas);
void RedrawAll(TCanvas* canvas, bool full, bool marks, int32_t pen_mode);
void DrawBufferedArrow(TCanvas* canvas);
void DrawBufferedLine(TCanvas* canvas);
