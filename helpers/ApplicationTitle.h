#pragma once

#include <QString>

// The product's name as the window caption shows it.
inline constexpr const char *ProductName = "Valdremo";

// The caption of every message box that names no caption of its own.
QString ApplicationTitle();

// Sets the application title from the product name (start-up calls it once).
void SetApplicationTitle();

// The title made from a product name: the name without its last word, cut again until it is at
// most 40 characters long. A name without a blank has no word to drop and is kept whole; a title
// that has no blank left to cut at is clipped to 40 characters.
QString ApplicationTitleFor(const QString &productName);
