#pragma once
// Pictures handed to the toolkit as file bytes, decoded for GDI+.
#include <windows.h>
// After windows.h, which it needs.
#include <gdiplus.h>

#include <memory>
#include <string>

#include "toolkit/toolkit.h"

namespace tk {

// The picture as 32-bit pixels, or null for empty or undecodable bytes.
std::shared_ptr<Gdiplus::Bitmap> decode_picture(const Picture& picture);
// The GDI+ encoder of the MIME type (L"image/png", ...); false when it has none.
bool picture_encoder(const std::wstring& mime, CLSID& found);

}  // namespace tk
