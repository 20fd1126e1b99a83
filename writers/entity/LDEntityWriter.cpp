#include "LDEntityWriter.h"
