#pragma once

class QWidget;

// The keyboard focus shown on the white window: a 2-pixel dark frame drawn over a focused button,
// inset by the given number of pixels. The style's own focus hint is a faint tint that the white
// window all but hides. Call at the end of the widget's paintEvent.
void DrawFocusFrame(QWidget *widget, int inset);
