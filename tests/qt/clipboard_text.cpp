// The clipboard's text on Qt.
#include "tests/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brisklet::test {

std::string clipboard_text() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace brisklet::test
