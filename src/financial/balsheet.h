// Balance sheet with the current earnings charged to the "EARN" account.
#pragma once

void BALSHEET();

// Reads the "EARN" setting into account (EARNLEN bytes): 0, or nonzero when missing.
constexpr int EARNLEN = 21;
int FINDEARN(char* account);
