#include "engine/undo.h"

#include <cstring>
#include <vector>

#include "engine/internal.h"
#include "engine/journal.h"

using namespace fmt;

namespace {

// The operation under way: at most one at a time, as the engine is used by
// one thread and a write operation never starts another file's.
struct Op {
  const CFILE* file = nullptr;
  bool restoring = false;
  std::vector<int16_t> nodes;   // kept nodes, in the order first written
  std::vector<uint8_t> images;  // their contents, NODESIZE bytes each, in that order
  std::vector<char> kept;       // per node number: already kept
  // Block fields the operation may change.
  int16_t root = 0, height = 0, nextnode = 0;
  int16_t lpos[CTYPES], lnode[CTYPES], ctype[CTYPES];
  uint8_t deleted[CTYPES], cseg[CTYPES];
  char ckey[CTYPES][CMAXKEY + 1];  // only the keys of the types in `keyed`
  uint32_t keyed = 0;               // bit t: ckey[t] kept
  int32_t cnum[CTYPES];
  char locked[CTYPES];
};

Op OP;
static_assert(CTYPES <= 32, "one bit of Op::keyed per type");

void forget() {
  for (int16_t n : OP.nodes) OP.kept[static_cast<size_t>(n)] = 0;
  OP.nodes.clear();
  OP.file = nullptr;
}

}  // namespace

int UNDODEPTH = 0;

void UNDOBEGIN(CFILE* f) {
  if (UNDODEPTH++ > 0) return;
  if (OP.kept.empty()) OP.kept.assign(MAXNODE + 1, 0);
  forget();
  OP.file = f;
  OP.root = f->root;
  OP.height = f->height;
  OP.nextnode = f->nextnode;
  std::memcpy(OP.lpos, f->lpos, sizeof OP.lpos);
  std::memcpy(OP.lnode, f->lnode, sizeof OP.lnode);
  std::memcpy(OP.ctype, f->ctype, sizeof OP.ctype);
  std::memcpy(OP.deleted, f->deleted, sizeof OP.deleted);
  std::memcpy(OP.cseg, f->cseg, sizeof OP.cseg);
  OP.keyed = 0;
  std::memcpy(OP.cnum, f->cnum, sizeof OP.cnum);
  std::memcpy(OP.locked, f->locked, sizeof OP.locked);
}

void UNDOKEYKEEP(CFILE* f, int t) {
  if (UNDODEPTH == 0 || OP.restoring || OP.file != f || t < 0 || t >= CTYPES) return;
  const uint32_t bit = uint32_t{1} << t;
  if (OP.keyed & bit) return;
  std::memcpy(OP.ckey[t], f->ckey[t], sizeof OP.ckey[t]);
  OP.keyed |= bit;
}

void UNDONOTE(CFILE* f, int16_t n) {
  if (UNDODEPTH == 0 || OP.restoring || OP.file != f || n < 0 || n > MAXNODE) return;
  if (OP.kept[static_cast<size_t>(n)]) return;
  // Room for one more image; the buffer only grows (images of earlier
  // operations are not cleared, only overwritten).
  const size_t at = OP.nodes.size() * NODESIZE;
  if (OP.images.size() < at + NODESIZE) OP.images.resize(2 * (at + NODESIZE));
  uint8_t* img = OP.images.data() + at;
  // A node beyond the end of the file holds nothing yet: it goes back to
  // zeros, as pre-extension would have written it; so does one whose zeros
  // pre-extension has yet to write.
  if (ZEROOWED(f->handle, n) || NODEREAD(f, img, n) != 0) std::memset(img, 0, NODESIZE);
  OP.kept[static_cast<size_t>(n)] = 1;
  OP.nodes.push_back(n);
}

int16_t UNDOEND(CFILE* f, bool failed) {
  if (UNDODEPTH == 0 || --UNDODEPTH > 0) return 0;
  int16_t err = 0;
  if (failed && OP.file == f && !OP.nodes.empty()) {
    OP.restoring = true;
    for (size_t i = 0; i < OP.nodes.size(); ++i) {
      int16_t r = NODEWRTE(f, OP.images.data() + i * NODESIZE, OP.nodes[i]);
      if (r && !err) err = r;
    }
    NODEAFORGET();
    const bool moved = f->root != OP.root || f->height != OP.height || f->nextnode != OP.nextnode;
    f->root = OP.root;
    f->height = OP.height;
    f->nextnode = OP.nextnode;
    std::memcpy(f->lpos, OP.lpos, sizeof OP.lpos);
    std::memcpy(f->lnode, OP.lnode, sizeof OP.lnode);
    std::memcpy(f->ctype, OP.ctype, sizeof OP.ctype);
    std::memcpy(f->deleted, OP.deleted, sizeof OP.deleted);
    std::memcpy(f->cseg, OP.cseg, sizeof OP.cseg);
    for (int t = 0; t < CTYPES; ++t)
      if (OP.keyed & (uint32_t{1} << t)) std::memcpy(f->ckey[t], OP.ckey[t], sizeof OP.ckey[t]);
    std::memcpy(f->cnum, OP.cnum, sizeof OP.cnum);
    std::memcpy(f->locked, OP.locked, sizeof OP.locked);
    f->hdrdirty = 1;
    // A header written during the operation (a node allocation under a
    // policy that writes it at once) is written back the same way.
    if (moved && (SINGLE ? f->policy >= 3 : f->policy >= 1)) {
      int16_t r = HDRUPDTE(f);
      if (r && !err) err = CIOERR;
    }
    OP.restoring = false;
    if (err) JRNLBROKEN(f);  // the file on disk is neither old nor new
  }
  forget();
  return err;
}
