#include "console/convert.h"
