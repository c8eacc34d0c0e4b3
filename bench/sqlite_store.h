// The SQLite side: one WITHOUT ROWID table keyed like the engine's entries.
#pragma once

#include <memory>

#include "store.h"

namespace bench {

// A store on SQLite with its default page size, cache and journal.
std::unique_ptr<Store> SQLITESTORE();

}  // namespace bench
