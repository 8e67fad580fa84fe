#pragma once

#include "core/PathHelpers.h"

#include <QtCore/QString>
