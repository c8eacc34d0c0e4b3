// Our side: an indexed file of the engine, records added with CDUPADD.
#pragma once

#include <memory>

#include "store.h"

namespace bench {

// How a load's writes are journaled against a kill (engine/journal.h).
enum class Journal { On, Off, Synced };

// A store on the engine; loads run in exclusive mode under write policy
// `policy` (0 ... 3), set with CSETFILE right after CCREATE, with the
// rollback journal as given (by default on, not synced, as the programs
// run).
std::unique_ptr<Store> ENGINESTORE(int policy, Journal journal = Journal::On);

}  // namespace bench
