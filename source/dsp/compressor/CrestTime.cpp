#include "dsp/compressor/CrestTime.h"
