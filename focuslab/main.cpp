// The thin-lens stand: one window, the title page first.
#include "focuslab/mainUnit.h"
#include "shell/frame/startup.h"

int main(int argc, char** argv) {
    return RunLabProgram(argc, argv,
                         {QStringLiteral("focuslab"), QStringLiteral("Оптическая сила линзы"), 669,
                          [] { return std::make_unique<focuslab::TForm1>(); }});
}
