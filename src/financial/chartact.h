// Chart of accounts: every entry of the chart, optionally with the stored
// month-to-date and current amounts; one chart per property.
#pragma once

void CHARTACT();
