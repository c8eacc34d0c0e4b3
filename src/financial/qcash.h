// Quick cash of the current property, on the message line, and the
// consolidated quick cash of every property of the group.
#pragma once

void QCASH();
void QCONCASH();
