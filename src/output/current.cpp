/*
 * Holds the one definition of PROPERTY, which starts out empty.
 */
#include "output/current.h"

char PROPERTY[PROPLEN];
