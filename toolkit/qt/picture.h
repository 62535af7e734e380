#pragma once
// Pictures handed to the toolkit as file bytes, decoded for Qt.
#include <QPixmap>

#include "toolkit/toolkit.h"

namespace tk {

// The picture, or a null pixmap for empty or undecodable bytes.
QPixmap decode_picture(const Picture& picture);

}  // namespace tk
