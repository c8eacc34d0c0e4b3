// The exception report: for a period, what needs attention at each
// property, in this order:
//
//   Insurance Policy # MC-1001           Due to expire on 06/20/88
//   John Smith                         Unit 101     Lease Due to Expire 06/30/88
//   John Smith                         Unit 101     Lease Adjustment Date 06/15/88
//   Jane Smith                         Unit 108     Rent Overdue. Day Due: 15
//   Unit #109     Will be available on 06/25/88
//   Unit #109     Will be vacant on 06/15/88
//
// each line followed by an empty line: the property's insurance policy, then
// every tenant of the property (lease expiring, lease adjusting, and an
// unposted rent whose due day lies between the days of the month of the two
// dates), then every unit (available, vacated). A date is in the period when
// it is set and lies between the two dates, both included. On the printer a
// page is broken before a tenant or unit when the page holds more than 55
// lines, and after the units when it holds more than 50. There is no end
// footing.
#pragma once

void TENEXP();
