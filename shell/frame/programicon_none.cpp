// A Linux program file or a page carries no icon: the window's icon comes from the form.
#include "shell/frame/programfile.h"

QIcon ProgramFileIcon() {
    return QIcon();
}
