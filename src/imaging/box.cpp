#include "imaging/box.h"
