// The B+-tree of an indexed file (layout in format.h): search from the root
// (TREESRCH, filling PATH), moving along the leaves, insertion of one entry
// with node splits, separators and new roots (ADDKEY), pre-extension of the
// file ahead of splits (EXTEND), deletion of a record's segments (DELSEG),
// and the upkeep of the per-type cursors. Declarations live in internal.h.
//
// Splits keep about 520 bytes of entries in the left node, or about 1000
// when the node is the last of its level, so ascending loads leave full
// leaves. Nodes are never merged or freed; empty leaves stay on the chain.
#pragma once
#include "engine/internal.h"
