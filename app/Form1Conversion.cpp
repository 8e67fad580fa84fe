#include "app/Form1.h"

// Placeholder until the conversion run lands.
void Form1::connectConversionHandlers() {}
void Form1::PushButton2_Click() {}
