// The nine memory slots of a symbol command: one dialog shows the slots as
// small previews of the records stored in them, with a store and a recall
// button under each.  Slot k is a settings file of its own ("<stem>k.con")
// in the user's configuration directory, written only when the dialog is
// accepted after a store into that slot.  The dialog is one implementation
// over the record type; a SymMemoryKind says how a record of the type is
// read, written and previewed.
#pragma once
#include <cstddef>

struct WeldSymbolState;

struct SymMemoryKind {
    const char* stem;       // "weldmem": slot files weldmem1.con .. weldmem9.con
    size_t record_size;
    // Reader and writer of the settings file format: 1 done, 0 not.
    int (*read)(const char* path, void* record);
    int (*write)(const char* path, void* record);
    // Prepares a scratch copy for its preview and draws it (only drawn).
    void (*preview)(void* scratch);
};

enum { SYM_MEMORY_SLOTS = 9 };

// The dialog over the caller's current record: store copies it into a slot,
// recall replaces it with a slot and closes.
void sym_memory_dialog(const SymMemoryKind& kind, void* current);

void weld_memory_dialog(WeldSymbolState* s);
