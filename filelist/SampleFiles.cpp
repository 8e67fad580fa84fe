#include "filelist/SampleFiles.h"

// Placeholder until the sample files land.
void RecordSampleFiles() {}
