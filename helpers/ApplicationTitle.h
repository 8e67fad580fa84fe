#pragma once

#include "core/ApplicationTitle.h"

#include <QString>

// The caption of every message box that names no caption of its own.
QString ApplicationTitle();

// Sets the application title from the product name (start-up calls it once).
void SetApplicationTitle();
