// Vacant units: for each covered property, the units whose status is V with
// their description and the date they become available.
//
//   Unit #              Description                                 When Available
//   101                 Corner unit                                 01/01/89
#pragma once

void UNITVAC();
