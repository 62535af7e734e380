/*
 * Turns picture file bytes into 32-bit bitmaps and finds GDI+ encoders by MIME type. Bytes
 * starting with "P6" go to the pixmap reader, others to GDI+ through a memory stream. Either way
 * the result needs neither the bytes nor the stream afterwards.
 */
#include "toolkit/win32/picture.h"

#include <shlwapi.h>

#include <sstream>
#include <vector>

namespace tk {
namespace {

// A binary portable pixmap ("P6"), which GDI+ does not read.
std::shared_ptr<Gdiplus::Bitmap> decode_pixmap(const Picture& picture) {
  std::istringstream in(picture);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();  // the one white space before the pixels
  // For "P6 2 1 255" and one white space, start is 11 and 2 * 1 * 3 = 6 bytes must follow. After a
  // failed read tellg gives -1, but !in rejects that before the subtraction.
  const size_t start = size_t(in.tellg());
  if (magic != "P6" || width <= 0 || height <= 0 || depth != 255 || !in ||
      picture.size() - start < size_t(width) * size_t(height) * 3)
    return nullptr;
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  const auto* p = reinterpret_cast<const unsigned char*>(picture.data() + start);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, p += 3) bitmap->SetPixel(x, y, Gdiplus::Color(255, p[0], p[1], p[2]));
  return bitmap;
}

// A copy that owns its pixels: a decoded GDI+ bitmap keeps reading its stream.
std::shared_ptr<Gdiplus::Bitmap> own_copy(Gdiplus::Bitmap& decoded) {
  auto copy =
      std::make_shared<Gdiplus::Bitmap>(int(decoded.GetWidth()), int(decoded.GetHeight()), PixelFormat32bppARGB);
  Gdiplus::Graphics g(copy.get());
  g.DrawImage(&decoded, 0, 0, int(decoded.GetWidth()), int(decoded.GetHeight()));
  return copy;
}

}  // namespace

std::shared_ptr<Gdiplus::Bitmap> decode_picture(const Picture& picture) {
  if (picture.empty()) return nullptr;
  if (picture.starts_with("P6")) return decode_pixmap(picture);
  IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(picture.data()), UINT(picture.size()));
  if (!stream) return nullptr;
  std::shared_ptr<Gdiplus::Bitmap> result;
  {
    // Scoped so that the decoded bitmap is gone before the stream it reads from is released.
    Gdiplus::Bitmap decoded(stream);
    if (decoded.GetLastStatus() == Gdiplus::Ok && decoded.GetWidth() > 0) result = own_copy(decoded);
  }
  stream->Release();
  return result;
}

bool picture_encoder(const std::wstring& mime, CLSID& found) {
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  // Sized in bytes, not in structures: the block also holds the strings the structures point to.
  // The CLSID is copied out because the block dies on return.
  std::vector<char> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, bytes, encoders);
  for (UINT i = 0; i < count; ++i)
    if (mime == encoders[i].MimeType) {
      found = encoders[i].Clsid;
      return true;
    }
  return false;
}

}  // namespace tk
