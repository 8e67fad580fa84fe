#include "app/Form1.h"

// Placeholder until the file-list handlers land.
void Form1::connectFileListHandlers() {}
void Form1::PushButton1_Click() {}
void Form1::PushButton4_Click() {}
void Form1::PushButton6_Click() {}
void Form1::PushButton7_Click() {}
