// Pure operations on one node buffer (layout in format.h): entry fields,
// the KEYCMP ordering, checking a node's entry area, positions, child
// routing, inserting and removing an entry. No I/O, no engine state.
#pragma once

#include <cstdint>

#include "engine/format.h"

namespace node {

// A probe: key bytes (type byte then key string, no terminator), number and
// segment byte.
struct Probe {
  const uint8_t* key;
  int keylen;
  int32_t number;
  uint8_t seg;
};

// Offsets of the entries of a node, from its layout check.
struct Layout {
  int n = 0;                        // entries
  int used = 0;                     // bytes they take in the entry area
  int16_t off[fmt::MAXCOUNT + 1];   // offset of each entry's length byte in the buffer
};

// Entry fields; `e` points at a length byte of an entry that passed check().
int keylen(const uint8_t* e);                 // key bytes without terminator (type byte included)
int32_t number(const uint8_t* e);
uint8_t seg(const uint8_t* e);
const uint8_t* payload(const uint8_t* e);
int paylen(const uint8_t* e);
inline int size(const uint8_t* e) { return 1 + e[0]; }  // bytes incl. the length byte
int16_t child(const uint8_t* e);                         // index entry's child

// Sign of entry against probe by the ordering of format.h.
int KEYCMP(const uint8_t* e, const Probe& p);
// Probe made from an entry's own key, number and segment byte.
Probe probe_of(const uint8_t* e);
// Order of two stored entries: key, number, then whole segment byte.
int entry_order(const uint8_t* a, const uint8_t* b);
// True when both entries have the same key bytes and number.
bool same_record(const uint8_t* a, const uint8_t* b);

// Checks the entry area of `buf` (count <= 150, every entry well formed,
// index payloads at least 2 bytes, all within `limit` bytes of the buffer)
// and fills `lay`. Returns false on any fault.
bool check(const uint8_t* buf, int limit, Layout& lay);

// Position of the first entry not less than the probe (lay.n when none),
// searched from position `from` on (every entry before it is known to be
// less than the probe).
int lower_bound(const uint8_t* buf, const Layout& lay, const Probe& p, int from = 0);

// Index routing: child for the probe; sets `past_end` when every entry is
// less than the probe (the scan then goes on in the next node).
int16_t route(const uint8_t* buf, const Layout& lay, const Probe& p, bool& past_end);

// Inserts the `len` bytes of entry `e` before position `pos` of a work
// buffer (fmt::WORKSIZE bytes) and recomputes count and free. The caller
// guarantees that lay.used + len fits the work buffer.
void insert_at(uint8_t* buf, const Layout& lay, int pos, const uint8_t* e, int len);
// The layout check() gives after insert_at(buf, lay, pos, e, len) of a
// well-formed entry, made from lay without reading the buffer again; false,
// lay unchanged, when the entries would be more than fmt::MAXCOUNT (check()
// refuses such a node).
bool inserted(Layout& lay, int pos, int len);
// Removes the entry at `pos`, clears the freed bytes, updates count and free.
void remove_at(uint8_t* buf, const Layout& lay, int pos);

// Fills a fresh node header.
void init(uint8_t* buf, int16_t level, int16_t first, int16_t next, int16_t prev);

}  // namespace node
