#include "codec/PcxHeader.h"
