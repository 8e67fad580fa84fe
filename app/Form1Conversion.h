#pragma once

class ConversionRun;
class Form1;

// The run behind "Start Converting" of this window (it emits finished() when a run ends).
ConversionRun *ConversionRunOf(const Form1 &window);
