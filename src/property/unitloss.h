// Vacancy loss: for each covered property, the vacant units (status V) that
// have a date vacated, with the rent lost from that date to the end date the
// user gives (VACLOSS: potential rent / 30 per day), and the property's
// total loss.
//
//   Unit #         When Vacated         Potential Rent               Estimated Loss
//   1              11/01/88                    $900.00                    $1,350.00
//                                                                    --------------
//                                                        Total Loss:      $1,350.00
//
// Each line shows its loss in cents; the total adds the unrounded losses.
// The two total lines are not counted for paging.
#pragma once

void UNITLOSS();
