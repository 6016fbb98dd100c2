/*
 * Holds the dialog base's constructors and its fixed yes to IsADialog.
 */
#include "framework/stage/StageDialog.h"

StageDialog::StageDialog() = default;

StageDialog::StageDialog(Cast* cast, int x, int y, int priority) : CastMember(cast, x, y, priority) {}

StageDialog::~StageDialog() = default;

bool StageDialog::IsADialog()
{
    return true;
}
