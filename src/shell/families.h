// The report families entered from the main menu: letter A the financial
// reports (FREPORTS), B the tenant or member reports (TREPORTS), C the
// vendor reports (VREPORTS), D the property reports (PREPORTS).
#pragma once

// Runs the menu of the family of main-menu letter 'A' ... 'D' until the user
// leaves it; a family whose menu is not built yet returns at once.
void FAMILY(int letter);
