// Cash flow statement.
#pragma once

void CASHF1();
