#pragma once

#include <QString>

class QWidget;

// The optional skin beside the program, a Qt style sheet.
QString SkinFilePath();

// When the skin file exists: paints the window and its option buttons, check boxes, frames and
// labels in the desktop's button-face colour, then applies the style sheet to the window.
// Without the file nothing is touched. Throws Failure when the file cannot be read.
void ApplySkin(QWidget *window);
