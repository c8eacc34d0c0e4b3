// Our side: an indexed file of the engine, records added with CDUPADD.
#pragma once

#include <memory>

#include "store.h"

namespace bench {

// A store on the engine; loads run in exclusive mode under write policy
// `policy` (0 ... 3), set with CSETFILE right after CCREATE.
std::unique_ptr<Store> ENGINESTORE(int policy);

}  // namespace bench
