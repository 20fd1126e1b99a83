#include "LDPtfWriter.h"
