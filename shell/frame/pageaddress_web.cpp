// The page's address through the browser's URLSearchParams, and a page of text through the DOM.
// Every text is set as text (textContent), never as markup.
#include <emscripten/val.h>

#include <string>

#include "shell/frame/pageaddress.h"

using emscripten::val;

QStringList AddressArguments() {
    const val params = val::global("URLSearchParams").new_(val::global("location")["search"]);
    QStringList args;
    for (const char* name : {"lesson", "key"}) {
        if (!params.call<bool>("has", val(name))) continue;
        const QString value = QString::fromStdString(params.call<std::string>("get", val(name)));
        // Given as "--lesson=CODE", so that no code is ever taken for an option; an empty code
        // asks for it in the start form.
        args << QStringLiteral("--%1=%2").arg(QLatin1String(name), value);
    }
    return args;
}

bool ShowTextAsPage(const QString& title, const QString& text) {
    val document = val::global("document");
    val body = document["body"];
    body.set("innerHTML", val(""));
    document.set("title", val(title.toStdString()));
    val heading = document.call<val>("createElement", val("h1"));
    heading.set("textContent", val(title.toStdString()));
    val pre = document.call<val>("createElement", val("pre"));
    pre.set("textContent", val(text.toStdString()));
    pre["style"].set("fontSize", val("16px"));
    body.call<void>("appendChild", heading);
    body.call<void>("appendChild", pre);
    return true;
}
