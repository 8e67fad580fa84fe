#include "helpers/Dialogs.h"

#include "helpers/QtDialogs.h"

namespace {
Dialogs *replacementInUse = nullptr;
}

Dialogs &dialogs()
{
    static QtDialogs qtDialogs;
    return replacementInUse ? *replacementInUse : qtDialogs;
}

void setDialogs(Dialogs *replacement)
{
    replacementInUse = replacement;
}
