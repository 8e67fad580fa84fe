/*
 * Reports that paths on this platform follow Windows rules.
 */
#include "core/PathHelpers.h"

PathStyle nativePathStyle()
{
    return PathStyle::Windows;
}
