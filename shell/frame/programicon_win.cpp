// The .exe's own icon resource, in every size Windows draws it at.
#include <windows.h>

#include <QImage>
#include <QPixmap>

#include "shell/frame/programfile.h"

QIcon ProgramFileIcon() {
    QIcon icon;
    // IDI_ICON1 of the .rc; each size Windows draws it at: title bar, taskbar, Alt+Tab.
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        HANDLE h = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size,
                              LR_DEFAULTCOLOR);
        if (!h) continue;
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(static_cast<HICON>(h))));
        DestroyIcon(static_cast<HICON>(h));
    }
    return icon;
}
