#pragma once

// The ids of the shell's stock dialogs, as their reports give them.
enum ShellDialogId {
    DialogIdPlayAs = 1,
    DialogIdEnterName = 2,
    DialogIdDeleteName = 3,
    DialogIdOptions = 4,
    DialogIdRules = 5,
    DialogIdHighDetail = 6,
    DialogIdUpdateNotice = 60,
};
