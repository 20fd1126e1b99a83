#include "LDProfileFileWriter.h"
