// The tenant (member) range questions of the tenant reports.
#pragma once

constexpr int TENRANGE = 20;  // characters of a range answer

// "Enter Beginning Member or <Return> for first: " (condominium groups) or
// "... Tenant ...": out (TENRANGE + 1 bytes) empty for the first tenant.
void GETBEGTE(char* out);
// "Enter Ending Member or <Return> for last: " / "... Tenant ...": an empty
// answer becomes 19 bytes 127, above every tenant code.
void GETENDTE(char* out);
