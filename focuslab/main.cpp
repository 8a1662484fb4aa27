// The thin-lens stand: one window, the title page first.
#include "mainUnit.h"
#include "startup.h"

int main(int argc, char** argv) {
    return RunLabProgram(argc, argv,
                         {QStringLiteral("focuslab"), QStringLiteral("Оптическая сила линзы"), 669,
                          [] { return std::make_unique<focuslab::TForm1>(); }});
}
