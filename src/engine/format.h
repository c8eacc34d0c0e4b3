// The on-disk layout of an indexed file. This comment is the one place the
// format is described; every other unit of the engine refers to it.
//
// FILE
//   A file is a 1024-byte header block followed by 1024-byte nodes. Node n
//   (n = 0 ... 32766, an int16) lives at file offset 1024 * (n + 1). All
//   integers are little-endian. Nodes are allocated in increasing numbers and
//   never freed or reused.
//
// HEADER BLOCK (offset 0, 1024 bytes)
//   The first 28 bytes are the header record. The eight letters of
//   "VALIDATE" are interleaved with its fields and identify the file:
//
//     off  width   field
//      0   1       'V'
//      1   int16   root      node number of the root
//      3   1       'A'
//      4   2       reserved, written as zero, never read
//      6   1       'L'
//      7   2       reserved, written as zero, never read
//      9   1       'I'
//     10   int16   height    levels of the tree; 1 while the root is a leaf
//     12   1       'D'
//     13   int16   nextnode  node number the next allocation takes
//     15   1       'A'
//     16   int32   spare     1 at creation, carried unchanged afterwards
//     20   1       'T'
//     21   int16   extent    nodes written by pre-extension (0 in a new file)
//     23   1       'E'
//     24   uint32  updcount  +1 (wrapping) at every header write
//
//   Bytes 28 ... 1023 are zero in a file we create and are never read, except:
//     byte 1        the file lock: a shared user locks this one-byte region
//                   while it works on the file (the byte itself is untouched)
//     512 ... 639   user slots: each shared user keeps one byte locked
//     1020          uint16 commit marker: 0x33BD while a shared user commits
//                   a grown file, 0 otherwise
//
// NODE (1024 bytes)
//     off  width   field
//      0   int16   level     0 for a leaf; parent = children's level + 1
//      2   int16   count     entries in the node (never more than 150)
//      4   int16   free      1012 minus the bytes the entries take
//      6   int16   first     index node: child holding keys before entry 1;
//                            leaf: 0
//      8   int16   next      next node of the same level, -1 for the last
//     10   int16   prev      previous node of the same level, -1 for the first
//     12   1012    entries back to back in ascending order, then zeros; a
//                  length byte of 0 where an entry would start ends them
//
//   While a node is being changed it sits in a 1280-byte work buffer, so its
//   entry area may briefly hold up to 1012 + 255 + 1 bytes (free < 0) before
//   it is split.
//
// ENTRY (1 + L bytes, L = 1 ... 255)
//     1 byte     L, the number of bytes that follow
//     k+1 bytes  key: record type byte (1 ... 20, never 0), the key string,
//                a zero byte; k = 1 + length of the key string
//     int32      number chosen by the caller (not a file position)
//     1 byte     segment byte: bits 0-6 sequence number, bit 7 last segment
//     L-k-6      payload: leaf, the bytes of this data segment (maybe none);
//                index node, the child node number (int16)
//
//   SEGMENTS. A record is the run of leaf entries sharing key and number with
//   sequence 0, 1, 2 ... and bit 7 set on the last; their payloads
//   concatenated are its data. A record without data, or whose data fits in
//   one segment, is one entry with segment byte 0x80. A segment carries at
//   most 248 - s data bytes (s = length of the key string), a record at most
//   16318 bytes, a key string at most 99 characters.
//
// ORDERING (KEYCMP, entry against probe)
//   1. key bytes (type byte first) as unsigned bytes up to the terminator; a
//      prefix is smaller;
//   2. else the sign of (entry number - probe number) taken as a wrapping
//      32-bit difference;
//   3. else, only when the probe's sequence (bits 0-6) is not 0, the sign of
//      (entry segment byte - probe segment byte);
//   4. else equal.
//   A probe of sequence 0 is equal to every segment of its record; a probe of
//   sequence q finds segment q, or the last one when the record is shorter.
//
// INDEX ROUTING
//   An index entry is a separator: the key, number and segment byte of the
//   last entry of the left node of a split, plus the right node's number.
//   With first child C0 and entries (K1,C1) ... (Kn,Cn), a probe P goes to Ci
//   for the largest i with Ki < P, else to C0. If every Ki < P and the node
//   has a next node, the scan continues there. A split index node keeps the
//   separator as its own last entry, so its last child is also the first
//   child of its right sibling.
#pragma once

#include <cstdint>
#include <cstring>

namespace fmt {

constexpr int NODESIZE = 1024;      // bytes of a node and of the header block
constexpr int HDRSIZE = 28;         // header record
constexpr int NODEHDR = 12;         // node header in front of the entry area
constexpr int AREASIZE = 1012;      // entry area of a node
constexpr int WORKSIZE = 1280;      // work buffer: a node plus one overflowing entry
constexpr int MAXCOUNT = 150;       // entries a node may hold
constexpr int MAXNODE = 32766;      // highest node number
constexpr int MAXLEVELS = 20;       // PATH entries: levels 0 ... 19
constexpr int MAXENTRY = 255;       // largest L
constexpr int SEGBASE = 248;        // segment payload = SEGBASE - key string length
constexpr uint8_t LASTSEG = 0x80;   // segment byte: last segment
constexpr uint8_t SEQMASK = 0x7F;   // segment byte: sequence number
constexpr int LOCKBYTE = 1;         // file lock region
constexpr int SLOTBASE = 512;       // user slot regions 512 ... 639
constexpr int NSLOTS = 128;
constexpr int MARKEROFF = 1020;     // commit marker
constexpr uint16_t MARKER = 0x33BD;

// Header record offsets.
constexpr int H_ROOT = 1, H_HEIGHT = 10, H_NEXTNODE = 13, H_SPARE = 16, H_EXTENT = 21,
              H_UPDCOUNT = 24;
// Letters of "VALIDATE" and where they stand in the header record.
constexpr char LETTERS[8] = {'V', 'A', 'L', 'I', 'D', 'A', 'T', 'E'};
constexpr int LETTEROFF[8] = {0, 3, 6, 9, 12, 15, 20, 23};

// Node header offsets.
constexpr int N_LEVEL = 0, N_COUNT = 2, N_FREE = 4, N_FIRST = 6, N_NEXT = 8, N_PREV = 10;

inline uint16_t getu16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t get16(const uint8_t* p) { return static_cast<int16_t>(getu16(p)); }
inline uint32_t getu32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t get32(const uint8_t* p) { return static_cast<int32_t>(getu32(p)); }
inline void putu16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put16(uint8_t* p, int16_t v) { putu16(p, static_cast<uint16_t>(v)); }
inline void putu32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void put32(uint8_t* p, int32_t v) { putu32(p, static_cast<uint32_t>(v)); }

// Node header fields of a node buffer.
inline int16_t level(const uint8_t* n) { return get16(n + N_LEVEL); }
inline int16_t count(const uint8_t* n) { return get16(n + N_COUNT); }
inline int16_t freeb(const uint8_t* n) { return get16(n + N_FREE); }
inline int16_t first(const uint8_t* n) { return get16(n + N_FIRST); }
inline int16_t next(const uint8_t* n) { return get16(n + N_NEXT); }
inline int16_t prev(const uint8_t* n) { return get16(n + N_PREV); }

}  // namespace fmt

