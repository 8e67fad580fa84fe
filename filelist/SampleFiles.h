#pragma once

// The sample images shipped in the Samples folder beside the program.

// Records the sample files' paths in the "Snapshot" setting (start-up calls it while that setting is empty).
void RecordSampleFiles();
