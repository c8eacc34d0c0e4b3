// Management fees: for each covered property, the management company's
// address, the month's and the year's management income up to an end date,
// and the fees the property's terms give on them (property field 31: a
// percentage of income plus a fixed monthly fee, feeterms.h).
//
//             Prairie Property Management             field 26
//             400 Main Street                         field 27
//             Springfield, IL 62704                   fields 28 and 29
//
//   MTD Income:      $8,050.00                         YTD Income:     $24,300.00
//
//   4.50%              $362.25                         4.50%            $1,093.50
//   Fixed Fee:          $75.00                         Fixed Fee:         $225.00
//               --------------                                     --------------
//   MTD Fees:          $437.25                         YTD Fees:        $1,318.50
//
// The year's fixed fee is the monthly one for every month of the fiscal
// year up to the end date's month. The end date must lie in the fiscal year
// that holds today, on whose stored monthly amounts the figures are built.
// A property without a record shows empty address lines and no fees. No end
// footing is written.
#pragma once

void MGTFEE();
